#include "rreo/anexo03/RREO_ANX3_RCL.h"

#include "rreo/frame/AliasSql.h"
#include "rreo/frame/Formulas.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/text/NumberFormat.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>
#include <exception>
#include <future>
#include <map>
#include <optional>

// Query plan of GeraQuadro, per exercise, whatever the number of lines:
//   1. SELECT RREO_RCL_FUNDEB, EST, CGC FROM CADCLI (when the FUNDEB option or
//      the line-9 exclusion needs it);
//   2. the postings grouped first — by revenue record, deducted record and
//      month, the only full read of RECEIT — then, over those few hundred
//      groups joined to R (the posting's RECDIS) and T (the deducted one), one
//      SUM(CASE WHEN <line condition> ...) column per line by month, and one
//      per tax line 3-7 for its deduction postings (R and T swapped);
//   3. forecast changes: one statement over RECALP, one column per line;
//   4. initial forecast: one statement over RECDIS, one column per line;
//   5. only when line 40 is measured by personnel expense: liquidated
//      personnel expense by month, one statement.
// Each line condition goes into its CASE exactly as it would go into the
// WHERE of a per-line statement ("WHERE 1=1 <condition>"), and the database
// applies it, so every fragment, default or configured, selects the same
// postings as the per-line rule. Grouping first keeps the sums exact (VAREC is
// a fixed-point amount), so the amounts are those of the per-posting sums.
//
// CalculaRCL reads the two exercises at once (their databases are separate
// files, each on its own connection) and stores each table once.

namespace rreo {

namespace {

const QString kTokenVinculo = QStringLiteral("PARAM_TCE_RO_PAC_PSF");

const QString C34a = QStringLiteral(" AND  ((R.CODRE LIKE '1210.29.01%') or ((R.CODRE LIKE '1210.29.07%' OR R.CODRE LIKE '1210.29.09%' OR R.CODRE LIKE '1210.29.11%') OR (R.CODRE LIKE '12%' AND R.TIPO='CS'))) ");
const QString C34b = QStringLiteral(" AND ((R.CODRE LIKE '1210.29.07%' OR R.CODRE LIKE '1210.29.09%' OR R.CODRE LIKE '1210.29.11%') OR (R.CODRE LIKE '12%' AND R.TIPO='CS')) ");
const QString C37a = QStringLiteral(" AND ((R.CODRE LIKE '1922.10%') OR (R.CODRE LIKE '12%' AND R.TIPO='CF'))");
const QString C37b = QStringLiteral(" AND ((R.CODRE LIKE '1922.10%') OR (R.CODRE LIKE '12%' AND R.TIPO='CF')) AND (NOT ((R.CODRE LIKE '1210.29.07%' OR R.CODRE LIKE '1210.29.09%' OR R.CODRE LIKE '1210.29.11%')))");
const QString C38 = QStringLiteral(" AND ((R.CODRE LIKE '97%') OR (R.CODRE LIKE '95%')) ");
const QString C1724 = QStringLiteral(" AND (R.CODRE LIKE '1724%') ");

double arredonda(double valor, int casas)
{
    return w284::text::roundedToDecimals(valor, casas);
}

QString digitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d.append(c);
    return d;
}

QString campoMes(int m) { return QStringLiteral("VALOR%1").arg(m); }
QString campo24(int m) { return QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')); }

// Month of 'dd.mm.yyyy' (quotes included): characters 5 and 6, trimmed.
QString textoMes(const QString &dataFinal)
{
    return dataFinal.mid(4, 2).trimmed();
}

struct Calculo {
    LinhaRcl linha;
    std::array<double, 12> meses{};
    double prev = 0;
    QString filtroTexto;
    bool condicaoEfetiva() const { return !linha.condicao.trimmed().isEmpty(); }
};

QString casoSoma(const QString &condicao, const QString &valor, int coluna)
{
    return QStringLiteral(", SUM(CASE WHEN (1=1 %1) THEN %2 ELSE 0 END) AS C%3").arg(condicao, valor).arg(coluna);
}

bool linhaDeducao(int seq)
{
    return seq == 30 || seq == 35 || seq == 36 || seq == 38 || seq == 39;
}

} // namespace

// --------------------------------------------------------------------- lines

std::vector<LinhaRcl> TRREO_ANX3_RCL::Linhas(const TRclParametros &p, bool fundeb, bool exclui1328)
{
    const QString uf = p.RCL_UF.trimmed().toUpper();
    const bool tce = p.RCL_ApuracaoTCE == QLatin1String("S");
    std::vector<LinhaRcl> l = {
        {1, "10        ", "RECCORRENT", "RECEITAS CORRENTES (I)", "0103010100000000", "", "2+8+9+10+11+12+13+22+23-"},
        {2, "11        ", "RECTRIBUTA", "   Receita Tributária", "0103010101000000", "", "3+4+5+6+7+"},
        {3, "1112.02   ", "IPTU", "      IPTU", "0103010101010000", " AND (R.CODRE LIKE '1112.02%') ", ""},
        {4, "11132.05   ", "ISS", "      ISS", "0103010101020000", " AND (R.CODRE LIKE '1113.05%') ", ""},
        {5, "1112.08   ", "ITBI", "      ITBI", "0103010101030000", " AND (R.CODRE LIKE '1112.08%') ", ""},
        {6, "1112.04   ", "", "      IRRF", "0103010101040000", " AND (R.CODRE LIKE '1112.04%') ", ""},
        {7, "1100.00   ", "", "      Outras Receitas Tributárias", "0103010101050000",
         " AND (R.CODRE LIKE '11%' AND R.CODRE NOT LIKE '1112.02%' AND R.CODRE NOT LIKE '1113.05%' AND R.CODRE NOT LIKE'1112.08%' AND R.CODRE NOT LIKE'1112.04%') ", ""},
        {8, "12        ", "RECCONTRIB", "   Receita de Contribuições", "0103010102000000", " AND (R.CODRE LIKE '12%') ", ""},
        {9, "13        ", "RECPATRIMO", "   Receita Patrimonial", "0103010103000000",
         exclui1328 ? " AND ((R.CODRE LIKE '13%') OR (T.CODRE LIKE '13%')) AND ((NOT T.CODRE LIKE '1328%') OR (T.CODRE IS NULL)) "
                    : " AND ((R.CODRE LIKE '13%') OR (T.CODRE LIKE '13%')) ", ""},
        {10, "14        ", "RECAGROPEC", "   Receita Agropecuária", "0103010104000000", " AND (R.CODRE LIKE '14%') ", ""},
        {11, "15        ", "RECINDUSTR", "   Receita Industrial", "0103010105000000", " AND (R.CODRE LIKE '15%') ", ""},
        {12, "16        ", "RECSERVICO", "   Receita de Serviço", "0103010106000000", " AND (R.CODRE LIKE '16%') ", ""},
        {13, "17        ", "TRANCORREN", "   Transferências Correntes", "0103010107000000", "", "SOMA(14:21)"},
        {14, "1721.01.02", "COTA-FPM", "      Cota-Parte do FPM", "0103010107010000", " AND (R.CODRE LIKE '1721.01.02%') ", ""},
        {15, "1722.01.01", "COTA-ICMS", "      Cota-Parte do ICMS", "0103010107020000", " AND (R.CODRE LIKE '1722.01.01%') ", ""},
        {16, "1722.01.02", "COTA-IPVA", "      Cota-Parte do IPVA", "0103010107030000", " AND (R.CODRE LIKE '1722.01.02%') ", ""},
        {17, "1721.01.05", "COTA-ITR", "      Cota Parte do ITR", "0103010107040000", " AND (R.CODRE LIKE '1721.01.05%') ", ""},
        {18, "1721.36.00", "LC 87/96", "      Transf. da LC 87/1996", "0103010107050000", " AND (R.CODRE LIKE '1721.36%') ", ""},
        {19, "1722.01.04", "LC 61/89", "      Transf. da LC 61/1989", "0103010107060000", " AND (R.CODRE LIKE '1722.01.04%') ", ""},
        {20, "FUNDEF    ", "TRANFUNDEF", "      Transferências do FUNDEB", "0103010107070000", " AND (R.CODRE LIKE '1724%') ", ""},
        {21, "17        ", "", "      Outras Transferências Correntes", "0103010107080000",
         " AND (R.CODRE LIKE '17%') AND (SUBSTRING(R.CODRE FROM 1 FOR 10) NOT IN('1721.01.02','1722.01.01','1722.01.02','1721.01.05','1722.01.04') AND R.CODRE NOT LIKE '1721.36%' AND R.CODRE NOT LIKE '1724%') ", ""},
        {22, "19        ", "RECOUTRAS", "   Outras Receitas Correntes", "0103010108000000", " AND (R.CODRE LIKE '19%') ", ""},
    };
    if (uf == QLatin1String("PR")) {
        l.push_back({23, "20        ", "RENUNCIA", "   (-) Renuncias/Restituições/Descontos", "0000000000000000",
                     " AND ((R.CODRE LIKE '9%')  AND (R.EXTRA = 'N') AND (NOT R.CODRE LIKE '97%') AND (NOT R.CODRE LIKE '95%')) ", ""});
        l.push_back({30, "97        ", "", "DEDUÇÕES (II)", "0103010200000000", C1724, "34+37+38+39+40+"});
        l.push_back({34, "1210.30.00", "CPSS-SERVI", "   Contrib. Plano de Seg. Social Servidor", "0103010201000000", C34a, ""});
        l.push_back({37, "1922.10   ", "COMPFINANC", "   Compensação Financ. entre Regimes Previd.", "0103010202000000", C37a, ""});
        l.push_back({38, "972       ", "DEDFUNDEF", "   Dedução da Receita para Formação do FUNDEB", "0103010203000000", C38, ""});
        l.push_back({39, "972       ", "", "   Acórdão TCE/PR 1509/06 e 870/07", "0000000000000000", "", ""});
        l.push_back({40, "972       ", "", "   IN 56/2011 TCE-PR", "0000000000000000", "", ""});
    } else if (uf == QLatin1String("MS") || uf == QLatin1String("RO") || uf == QLatin1String("PI")) {
        const QString f30 = uf == QLatin1String("MS") ? QStringLiteral("34+37+38+")
                            : uf == QLatin1String("RO") ? QStringLiteral("34+37+38+39+40+")
                                                        : QStringLiteral("34+37+38+40+");
        l.push_back({30, "97        ", "", "DEDUÇÕES ( II )", "0103010200000000", "", f30});
        l.push_back({34, "1210.29.  ", "PATRONAL", "  Contrib. Plano de Seguridade Social Servidor", "0103010201000000", C34b, ""});
        l.push_back({37, "1210.46   ", "COMPFINANC", "  Compensação Financ. entre Regimes Previd.", "0103010202000000", C37a, ""});
        l.push_back({38, "972       ", "DEDFUNDEF", "  Dedução da Receita para Formação do FUNDEB", "0103010203000000", C38, ""});
        if (uf == QLatin1String("RO") && tce) {
            // The exercise is compared as text, as the callers give it.
            const QString c39 = p.RCL_Ano < QLatin1String("2013")
                ? QStringLiteral(" AND (R.CODRE LIKE '1112.04.31%') ")
                : QStringLiteral(" AND (R.CODRE LIKE '1112.04.31.01%' OR R.CODRE LIKE '1112.04.31.02%' OR R.CODRE LIKE '1112.04.31.03%' OR R.CODRE LIKE '1112.04.31.04%' OR R.CODRE LIKE '1112.04.31.05%') ");
            l.push_back({39, "972       ", "", "  Receita do IRRF Pessoal ativo (TCE/RO)", "0103010204000000", c39, ""});
            l.push_back({40, "972       ", "", "  Receita do PACS/PSF (TCE/RO)", "0103010205000000", kTokenVinculo, ""});
        } else if (uf == QLatin1String("PI") && tce) {
            l.push_back({40, "972       ", "", "  Programas com Saúde(Acordão 1.153/2014 TCE-PI)", "0103010205000000", kTokenVinculo, ""});
        }
    } else {
        l.push_back({30, "97        ", "", "DEDUÇÕES (II)", "0103010200000000", C1724, "34+37+38+"});
        l.push_back({34, "1210.30.00", "SERVIDOR", "   Contrib. Plano de Seg. Social Servidor", "0000000000000000", C34b, ""});
        l.push_back({37, "1922.10   ", "COMPFINANC", "   Compensação Financ. entre Regimes Previd.", "0103010202000000", C37b, ""});
        if (fundeb)
            l.push_back({38, "972       ", "DEDFUNDEF", "   *Dedução da Receita para Formação do FUNDEB", "0103010203000000", C1724, ""});
        else
            l.push_back({38, "972       ", "DEDFUNDEF", "   Dedução da Receita para Formação do FUNDEB", "0103010203000000", C38, ""});
    }
    l.push_back({45, "10        ", "", "RECEITAS CORRENTE LÍQUIDA (III)=(I)-(II)", "0103010300000000", "", "1+30-"});

    // The court's link lines take the caller's link condition. An empty one
    // leaves the line without a condition (zero amounts): run bare, the
    // statement would select every posting of the month.
    for (LinhaRcl &linha : l) {
        if (linha.condicao == kTokenVinculo)
            linha.condicao = p.RCL_FiltroVinculo;
    }
    return l;
}

// --------------------------------------------------------------------- GeraQuadro

void TRREO_ANX3_RCL::DefineCamposDozeMeses(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    d.Add(QStringLiteral("CODRE"), ftString, 25);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    d.Add(QStringLiteral("ANO"), ftString, 4);
    for (int m = 1; m <= 12; ++m)
        d.Add(campoMes(m), ftFloat);
    d.Add(QStringLiteral("PREV_ATUAL"), ftFloat);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

namespace {

// One exercise as its database gives it: every line with its twelve months
// and forecast, signs, divisor, rounding and totals applied. Read without the
// store or any dataset, so that the two exercises can be read at once, each on
// its own connection and thread.
struct QuadroLido {
    std::vector<Calculo> linhas;
};

// The CASE column of a line over the grouped rows; `previa` (may be empty) is
// a condition of the statement itself that the line's fragment must not touch.
QString casoSomaGrupo(const QString &previa, const QString &condicao, int coluna)
{
    const QString quando = previa.isEmpty() ? QStringLiteral("(1=1 %1)").arg(condicao)
                                            : QStringLiteral("(%1) AND (1=1 %2)").arg(previa, condicao);
    return QStringLiteral(", SUM(CASE WHEN %1 THEN RECEIT.VAREC ELSE 0 END) AS C%2").arg(quando).arg(coluna);
}

// The postings of the exercise grouped by revenue record, deducted record and
// month: the only full read of RECEIT. The derived table keeps the name and
// columns of the postings (FICHA, FICHADEDUZ, VAREC), so that line fragments
// written against them keep their meaning.
const QString kLancamentosAgrupados = QStringLiteral(
    " FROM (SELECT FICHA, FICHADEDUZ, EXTRACT(MONTH FROM DTLAN) AS MES, SUM(VAREC) AS VAREC"
    " FROM RECEIT GROUP BY 1, 2, 3) RECEIT");

QuadroLido leQuadro(TSQLConnection &conexao, const TRclParametros &p, RclEstatisticas *est)
{
    // Entity record: the FUNDEB option and the line-9 exclusion.
    bool fundeb = false;
    bool exclui1328 = false;
    const bool precisaFundeb = p.RCL_CodDeducao == QLatin1String("1724");
    const QString cnpjExclusao = digitos(p.CnpjExclusao1328);
    if (precisaFundeb || !cnpjExclusao.isEmpty()) {
        PercorreConsulta(conexao, QStringLiteral("SELECT RREO_RCL_FUNDEB, EST, CGC FROM CADCLI"), est, [&](TSQLQuery &q) {
            const QString opcao = q.FieldByName(QStringLiteral("RREO_RCL_FUNDEB"))->AsString().trimmed();
            const QString uf = q.FieldByName(QStringLiteral("EST"))->AsString().trimmed();
            fundeb = precisaFundeb && uf == QLatin1String("SP") && opcao == QLatin1String("S");
            exclui1328 = !cnpjExclusao.isEmpty() &&
                         digitos(q.FieldByName(QStringLiteral("CGC"))->AsString()) == cnpjExclusao;
        });
    }

    QuadroLido quadro;
    std::vector<Calculo> &linhas = quadro.linhas;
    for (const LinhaRcl &l : TRREO_ANX3_RCL::Linhas(p, fundeb, exclui1328))
        linhas.push_back({l, {}, 0, {}});

    const bool despesa40 = p.IndicadorRD == QLatin1String("D") && p.RCL_ApuracaoTCE == QLatin1String("S");
    auto porDespesa = [&](const Calculo &c) { return despesa40 && c.linha.seq == 40; };

    // 2 and 3. Revenue by month, and the deduction postings of the tax lines,
    // from one grouped read. R is the posting's own revenue record, T the one
    // it deducts; a deduction posting (own record of class 9, not 95, 97 or
    // 99) counts for a tax line when the revenue it deducts passes the line's
    // condition, so there the fragment reads with R and T swapped.
    {
        QString sql = QStringLiteral("SELECT RECEIT.MES");
        std::vector<Calculo *> receita, deducao;
        int coluna = 0;
        for (Calculo &c : linhas)
            if (c.condicaoEfetiva() && !porDespesa(c)) {
                sql += casoSomaGrupo(QString(), c.linha.condicao, coluna++);
                receita.push_back(&c);
            }
        const QString propriaDeducao = QStringLiteral(
            "(R.CODRE LIKE '9%') AND (R.CODRE NOT LIKE '95%') AND (R.CODRE NOT LIKE '97%') AND (R.CODRE NOT LIKE '99%')");
        for (Calculo &c : linhas)
            if (c.linha.seq >= 3 && c.linha.seq <= 7 && c.condicaoEfetiva()) {
                const QString trocada = TrocaAliasSql(c.linha.condicao, {{QStringLiteral("R"), QStringLiteral("T")},
                                                                         {QStringLiteral("T"), QStringLiteral("R")}});
                sql += casoSomaGrupo(propriaDeducao, trocada, coluna++);
                deducao.push_back(&c);
            }
        sql += kLancamentosAgrupados +
               QStringLiteral(" INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                              " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                              " GROUP BY 1");
        if (coluna > 0)
            PercorreConsulta(conexao, sql, est, [&](TSQLQuery &q) {
                const int mes = q.Fields()[0]->AsInteger();
                if (mes < 1 || mes > 12)
                    return;
                size_t i = 1;
                for (Calculo *c : receita)
                    c->meses[size_t(mes - 1)] += ValorOuZero(q.Fields()[i++].get());
                // The line's amount minus the negated sum.
                for (Calculo *c : deducao) {
                    const double negada = -ValorOuZero(q.Fields()[i++].get());
                    c->meses[size_t(mes - 1)] -= negada;
                }
            });
    }
    // 6. Line 40 by liquidated personnel expense of the linked resources.
    if (despesa40) {
        for (Calculo &c : linhas) {
            if (c.linha.seq != 40 || !c.condicaoEfetiva())
                continue;
            const QString cond = TrocaAliasSql(c.linha.condicao, QStringLiteral("R"), QStringLiteral("B"));
            const QString sql =
                QStringLiteral("SELECT EXTRACT(MONTH FROM VIEWLIQ.DATAE) AS MES, SUM(VIEWLIQ.VADEM) AS VALOR"
                               " FROM VIEWLIQ INNER JOIN DESPES B ON (B.PKEMP = VIEWLIQ.PKEMP)"
                               " INNER JOIN DESDIS ON (DESDIS.FICHA = B.FICHA)"
                               " WHERE (DESDIS.EXTRA = 'N') AND (B.TPEM <> 'RD')"
                               " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0"
                               " AND Z.PKEMP = VIEWLIQ.PKEMP"
                               " AND Z.PKEMPA IN (SELECT X.PKEMP FROM DESPES X WHERE X.TPEM = 'RD'))"
                               " AND (B.CATEC LIKE '3.1%') ") +
                cond + QStringLiteral(" GROUP BY 1");
            PercorreConsulta(conexao, sql, est, [&](TSQLQuery &q) {
                const int mes = q.Fields()[0]->AsInteger();
                if (mes >= 1 && mes <= 12)
                    c.meses[size_t(mes - 1)] += ValorOuZero(q.Fields()[1].get());
            });
        }
    }
    // 4 and 5. Forecast: changes plus initial forecast, one column per line.
    {
        QString alt = QStringLiteral("SELECT 0 AS NADA");
        QString ini = QStringLiteral("SELECT 0 AS NADA");
        std::vector<Calculo *> cols;
        for (Calculo &c : linhas) {
            if (!c.condicaoEfetiva())
                continue;
            const QString condTotor = c.linha.seq == 9 ? QStringLiteral(" AND (R.CODRE LIKE '13%') ") : c.linha.condicao;
            alt += casoSoma(c.linha.condicao, QStringLiteral("RECALP.VALOR"), int(cols.size()));
            ini += casoSoma(condTotor, QStringLiteral("R.TOTOR"), int(cols.size()));
            c.filtroTexto = c.linha.seq == 9
                ? QStringLiteral("SELECT CAST(SUM(R.TOTOR) AS DOUBLE PRECISION) AS PREVISTO FROM RECDIS R WHERE  (NOT R.FICHA IS NULL)  AND (R.CODRE LIKE '13%') ")
                : QStringLiteral("SELECT CAST(SUM(R.TOTOR) AS DOUBLE PRECISION) AS PREVISTO FROM RECDIS R WHERE (NOT R.FICHA IS NULL) ") + c.linha.condicao;
            cols.push_back(&c);
        }
        alt += QStringLiteral(" FROM RECALP LEFT OUTER JOIN RECDIS R ON (R.FICHA = RECALP.FICHA)"
                              " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECALP.FICHA_DEDUZ)"
                              " WHERE (R.FICHA IS NOT NULL)");
        ini += QStringLiteral(" FROM RECDIS R WHERE (R.FICHA IS NOT NULL)");
        if (!cols.empty()) {
            auto soma = [&](TSQLQuery &q) {
                for (size_t i = 0; i < cols.size(); ++i)
                    cols[i]->prev += ValorOuZero(q.Fields()[i + 1].get());
            };
            PercorreConsulta(conexao, alt, est, soma);
            PercorreConsulta(conexao, ini, est, soma);
        }
    }

    // Signs, the court's IRRF line, the divisor and rounding.
    const bool pi = p.RCL_UF.trimmed().toUpper() == QLatin1String("PI");
    const int divisor = p.RCL_Divisor == 0 ? 1 : p.RCL_Divisor;
    for (Calculo &c : linhas) {
        if (linhaDeducao(c.linha.seq)) {
            auto ajusta = [pi](double v) {
                if (pi)
                    return v != 0.0 ? -v : v;
                return v < 0 ? std::fabs(v) : v;
            };
            for (double &v : c.meses)
                v = ajusta(v);
            c.prev = ajusta(c.prev);
        }
        if (c.linha.seq == 39 && p.RCL_ApuracaoTCE == QLatin1String("N")) {
            c.meses.fill(0.0);
            c.prev = 0;
        }
        for (double &v : c.meses)
            v = arredonda(v / divisor, 2);
        c.prev = arredonda(c.prev / divisor, 2);
    }

    // Totals, each after the lines it uses.
    auto soma = [&](qint64 first, qint64 last) {
        FormulaValues s(13, 0.0);
        for (const Calculo &c : linhas)
            if (c.linha.seq >= first && c.linha.seq <= last) {
                for (int m = 0; m < 12; ++m)
                    s[size_t(m)] += c.meses[size_t(m)];
                s[12] += c.prev;
            }
        return s;
    };
    for (int alvo : {2, 13, 1, 30, 45}) {
        for (Calculo &c : linhas) {
            if (c.linha.seq != alvo || c.linha.formula.isEmpty())
                continue;
            const FormulaValues r = evaluateRowFormula(parseRowFormula(c.linha.formula), 13, soma);
            for (int m = 0; m < 12; ++m)
                c.meses[size_t(m)] = arredonda(r[size_t(m)], 2);
            c.prev = arredonda(r[12], 2);
            break;
        }
    }
    return quadro;
}

// The twelve-month table, empty, with its fields.
void preparaQuadro(TClientDataSet &CDS)
{
    CDS.Close();
    if (CDS.FieldDefs().isEmpty())
        TRREO_ANX3_RCL::DefineCamposDozeMeses(CDS);
    CDS.CreateDataSet();
}

// Appends the lines read, advancing the progress once per line; the table ends
// indexed by SEQ.
void escreveQuadro(const QuadroLido &quadro, const TRclParametros &p, TClientDataSet &CDS, IProgresso *progresso)
{
    TField *fSeq = CDS.FieldByName(QStringLiteral("SEQ"));
    TField *fExportar = CDS.FieldByName(QStringLiteral("EXPORTAR"));
    TField *fCodre = CDS.FieldByName(QStringLiteral("CODRE"));
    TField *fNome = CDS.FieldByName(QStringLiteral("NOME"));
    TField *fAno = CDS.FieldByName(QStringLiteral("ANO"));
    std::array<TField *, 12> fMes{};
    for (int m = 1; m <= 12; ++m)
        fMes[size_t(m - 1)] = CDS.FieldByName(campoMes(m));
    TField *fPrev = CDS.FieldByName(QStringLiteral("PREV_ATUAL"));
    TField *fFiltro = CDS.FieldByName(QStringLiteral("FILTRO"));
    TField *fSigap = CDS.FieldByName(QStringLiteral("SIGAPLRF_RO"));
    for (const Calculo &c : quadro.linhas) {
        CDS.Append();
        fSeq->SetAsInteger(c.linha.seq);
        fExportar->SetAsString(c.linha.exportar);
        fCodre->SetAsString(c.linha.codre);
        fNome->SetAsString(c.linha.nome);
        fAno->SetAsString(p.RCL_Ano);
        for (int m = 0; m < 12; ++m)
            fMes[size_t(m)]->SetAsFloat(c.meses[size_t(m)]);
        fPrev->SetAsFloat(c.prev);
        fFiltro->SetAsString(c.filtroTexto);
        fSigap->SetAsString(c.linha.sigap);
        CDS.Post();
        if (progresso)
            progresso->Avanca();
    }
    CDS.SetIndexFieldNames(QStringLiteral("SEQ"));
}

// Keeps a connection open and on this thread while another thread reads
// through it: a connection that may close when idle would otherwise close
// between two statements and reconnect — running its connect handlers — on
// the reading thread. Statements already inside a transaction keep it.
class LeituraAberta {
public:
    explicit LeituraAberta(TSQLConnection &c) : m_c(c)
    {
        if (!m_c.Connected())
            m_c.Open();
        if (!m_c.InTransaction()) {
            m_t = m_c.BeginTransaction(xilREADCOMMITTED);
            m_tra = &m_t->Tra;
        }
    }
    ~LeituraAberta()
    {
        // Whoever else ended the transaction meanwhile (the store ends only
        // its own), it is not ended twice.
        if (!m_t || !m_c.InTransaction() || m_c.currentTransaction() != m_tra)
            return;
        try {
            m_c.CommitFreeAndNil(m_t);
        } catch (...) {
            try {
                m_c.RollbackFreeAndNil(m_t);
            } catch (...) {
            }
        }
    }
    LeituraAberta(const LeituraAberta &) = delete;
    LeituraAberta &operator=(const LeituraAberta &) = delete;

private:
    TSQLConnection &m_c;
    TDBXTransaction *m_t = nullptr;
    const fb::Transaction *m_tra = nullptr;
};

void somaEstatisticas(RclEstatisticas *destino, const RclEstatisticas &parte)
{
    if (destino)
        destino->consultas += parte.consultas;
}

} // namespace

void TRREO_ANX3_RCL::GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TRclParametros &p,
                               TClientDataSet &CDS, IProgresso *BARRAPROGRESSO, RclEstatisticas *est)
{
    if (est)
        *est = {};
    preparaQuadro(CDS);
    store.save(kAnx3Rcl, CDS);
    const QuadroLido quadro = leQuadro(conexao, p, est);
    escreveQuadro(quadro, p, CDS, BARRAPROGRESSO);
    store.save(kAnx3Rcl, CDS);
    if (BARRAPROGRESSO)
        BARRAPROGRESSO->Avanca();
}

// --------------------------------------------------------------------- CalcDig

namespace {

// CalcDig's printed table, in `print`, not stored.
void carregaDados(IStoredTables &store, TClientDataSet &print)
{
    if (!store.load(kAnx3Dados, print))
        throw EDatabaseError(QStringLiteral("A tabela %1 não foi encontrada. Abra o Anexo 3 para criá-la.").arg(kAnx3Dados));
}

// `print` holds the typed-data table as loaded.
void montaPrint(const TRclParametros &p, TClientDataSet &cdsRclAnt, TClientDataSet &cdsRcl, TClientDataSet &print)
{

    const QString uf = p.RCL_UF.trimmed().toUpper();
    auto acha = [&](int seq) { return print.Locate(QStringLiteral("SEQ"), {seq}); };
    if (acha(30)) {
        print.Edit();
        print.FieldByName(QStringLiteral("CALCULO"))
            ->SetAsString(uf == QLatin1String("MS") ? QStringLiteral("34+37+38+") : QStringLiteral("34+37+38+39+40+"));
        print.Post();
    }
    if (acha(34)) {
        print.Edit();
        print.FieldByName(QStringLiteral("CALCULO"))->SetAsString(QString());
        print.Post();
    }
    for (int seq : {35, 36})
        while (acha(seq))
            print.Delete();
    auto grava = [&](int seq, const char *codre, const char *recur, const QString &nocat, const char *sigap) {
        if (acha(seq)) {
            print.Edit();
        } else {
            print.Append();
            print.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq);
        }
        print.FieldByName(QStringLiteral("CODRE"))->SetAsString(QString::fromLatin1(codre));
        print.FieldByName(QStringLiteral("RECUR"))->SetAsString(QString::fromLatin1(recur));
        print.FieldByName(QStringLiteral("NOCAT"))->SetAsString(nocat);
        print.FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("00"));
        print.FieldByName(QStringLiteral("TPEM"))->SetAsString(QStringLiteral("VA"));
        print.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(QString::fromLatin1(sigap));
        print.Post();
    };
    if (uf == QLatin1String("RO")) {
        grava(39, "901       ", "00180", QStringLiteral(" Receita do IRRF Pessoal ativo (TCE/RO)"), "0103010204000000");
        grava(40, "902       ", "00190", QStringLiteral(" Receita do PACS/PSF (TCE/RO)"), "0103010205000000");
    } else if (uf == QLatin1String("PI")) {
        grava(40, "902       ", "00190", QStringLiteral(" Programas com Saúde(Acordão 1.153/2014 TCE-PI)"), "");
    }

    // Engine amounts added to the typed ones, previous exercise in months 1-12
    // and the current one in 13-24.
    auto soma = [&](TClientDataSet &fonte, int deslocamento, bool previsao) {
        if (!fonte.Active())
            return;
        TField *seq = fonte.FieldByName(QStringLiteral("SEQ"));
        for (fonte.First(); !fonte.Eof(); fonte.Next()) {
            if (!acha(seq->AsInteger()))
                continue;
            print.Edit();
            for (int m = 1; m <= 12; ++m) {
                TField *destino = print.FieldByName(campo24(m + deslocamento));
                const double v = ValorOuZero(destino) + ValorOuZero(fonte.FieldByName(campoMes(m)));
                destino->SetAsCurrency(arredonda(v, 4));
            }
            if (previsao)
                print.FieldByName(QStringLiteral("PREV_ATUAL"))
                    ->SetAsCurrency(arredonda(ValorOuZero(fonte.FieldByName(QStringLiteral("PREV_ATUAL"))), 4));
            print.Post();
        }
    };
    if (p.TemBancoAnterior)
        soma(cdsRclAnt, 0, false);
    soma(cdsRcl, 12, true);

    print.SetIndexFieldNames(QString());
}

} // namespace

void TRREO_ANX3_RCL::CalcDig(IStoredTables &store, const TRclParametros &p, TClientDataSet &cdsRclAnt,
                            TClientDataSet &cdsRcl)
{
    TClientDataSet print(QStringLiteral("cdsPrint"));
    carregaDados(store, print);
    montaPrint(p, cdsRclAnt, cdsRcl, print);
    store.save(kAnx3Print, print);
}

// --------------------------------------------------------------------- passes

void TRREO_ANX3_RCL::CAMPOS_CALCULADOS_FORMULA(IStoredTables &store)
{
    TClientDataSet t(QStringLiteral("cdsFormula"));
    if (!store.load(kAnx3Print, t))
        return;
    calculaFormulasTabela(t, FormulaPass::Lines);
    store.save(kAnx3Print, t);
}

void TRREO_ANX3_RCL::CAMPOS_CALCULADOS_TITULOS(IStoredTables &store)
{
    TClientDataSet t(QStringLiteral("cdsFormula"));
    if (!store.load(kAnx3Print, t))
        return;
    calculaFormulasTabela(t, FormulaPass::Titles);
    store.save(kAnx3Print, t);
}

void TRREO_ANX3_RCL::CAMPOS_CALCULADOS(IStoredTables &store)
{
    TClientDataSet t(QStringLiteral("cdsFormula"));
    if (!store.load(kAnx3Print, t))
        return;
    calculaFormulasTabela(t);
    store.save(kAnx3Print, t);
}

// --------------------------------------------------------------------- totals

namespace {

// Positions the printed table on line 45, the net current revenue.
void linhaRcl(TClientDataSet &print)
{
    print.SetIndexFieldNames(QStringLiteral("SEQ"));
    if (!print.Locate(QStringLiteral("SEQ"), {45}))
        throw EDatabaseError(QStringLiteral("A linha 45 (Receita Corrente Líquida) não existe em %1.").arg(kAnx3Print));
}

// RCL_ExercicioAnterior from the printed table.
void rclExercicioAnterior(TClientDataSet &print, TRclParametros &p)
{
    linhaRcl(print);
    double total = 0;
    for (int m = 1; m <= 12; ++m)
        total += ValorOuZero(print.FieldByName(campo24(m)));
    p.RCL_ExercicioAnterior = arredonda(total, 4);
}

// RCL_Total12Meses from the printed table.
void rclDozeMeses(TClientDataSet &print, TRclParametros &p)
{
    linhaRcl(print);
    bool ok = false;
    const int mes = textoMes(p.RCL_DataFinal).toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        throw EDatabaseError(QStringLiteral("Data final do período inválida: %1").arg(p.RCL_DataFinal));
    const int ultima = 12 + mes;
    double total = 0;
    for (int c = ultima - 11; c <= ultima; ++c)
        total += ValorOuZero(print.FieldByName(campo24(c)));
    p.RCL_Total12Meses = arredonda(total, 4);
}

} // namespace

void TRREO_ANX3_RCL::Calcula_RCL(IStoredTables &store, TRclParametros &p)
{
    TClientDataSet print(QStringLiteral("cdsPrint"));
    if (store.load(kAnx3Print, print))
        rclExercicioAnterior(print, p);
}

void TRREO_ANX3_RCL::CALCULA_RCL_TOT(IStoredTables &store, TRclParametros &p)
{
    TClientDataSet print(QStringLiteral("cdsPrint"));
    if (!store.load(kAnx3Print, print))
        throw EDatabaseError(QStringLiteral("A tabela %1 não foi calculada.").arg(kAnx3Print));
    rclDozeMeses(print, p);
}

void TRREO_ANX3_RCL::DefineCamposTotais(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ANO"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 40);
    for (int b = 1; b <= 6; ++b)
        d.Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    d.Add(QStringLiteral("SALD_ANT"), ftCurrency);
    for (int m = 1; m <= 12; ++m)
        d.Add(QStringLiteral("MES%1").arg(m), ftCurrency);
}

namespace {

// Appends the default rows of the two exercises the table lacks.
void linhasPadraoTotais(TClientDataSet &t, int exercicio)
{
    for (int ano : {exercicio - 1, exercicio}) {
        if (t.Locate(QStringLiteral("ANO"), {ano}))
            continue;
        t.Append();
        t.FieldByName(QStringLiteral("ANO"))->SetAsInteger(ano);
        t.FieldByName(QStringLiteral("NOME"))->SetAsString(kNomeTotalRcl);
        for (int b = 1; b <= 6; ++b)
            t.FieldByName(QStringLiteral("BIM%1").arg(b))->SetAsCurrency(0);
        t.FieldByName(QStringLiteral("SALD_ANT"))->SetAsCurrency(0);
        t.Post();
    }
}

void novaTabelaTotais(TClientDataSet &t)
{
    t.Close();
    TRREO_ANX3_RCL::DefineCamposTotais(t);
    t.CreateDataSet();
}

// A copy of `velha` with the full field list, values copied by field name.
void atualizaCamposTotais(TClientDataSet &velha, TClientDataSet &nova)
{
    novaTabelaTotais(nova);
    for (velha.First(); !velha.Eof(); velha.Next()) {
        nova.Append();
        for (const auto &f : velha.Fields())
            if (TField *destino = nova.FindField(f->FieldName()))
                destino->SetValue(f->Value());
        nova.Post();
    }
}

} // namespace

void TRREO_ANX3_RCL::Conteudo_Anx3_TOT(IStoredTables &store, TClientDataSet &DataSet, int exercicio)
{
    DataSet.Close();
    if (!store.load(kAnx3Tot, DataSet))
        novaTabelaTotais(DataSet);
    linhasPadraoTotais(DataSet, exercicio);
    store.save(kAnx3Tot, DataSet);
    DataSet.Close();
}

void TRREO_ANX3_RCL::Cria_Tabela_Anx3_P407_Tot(IStoredTables &store, TClientDataSet &DataSet, int exercicio)
{
    if (!store.exists(kAnx3Tot)) {
        novaTabelaTotais(DataSet);
        store.save(kAnx3Tot, DataSet);
        DataSet.Close();
    }
    Conteudo_Anx3_TOT(store, DataSet, exercicio);
}

void TRREO_ANX3_RCL::Cria_Campos_Mes_RCL(IStoredTables &store)
{
    TClientDataSet velha(QStringLiteral("cdsVelha"));
    if (!store.load(kAnx3Tot, velha))
        return;
    TClientDataSet nova(QStringLiteral("cdsNova"));
    atualizaCamposTotais(velha, nova);
    store.save(kAnx3Tot, nova);
}

namespace {

// SALVA_RCL_TOT on the table as `store.load` gave it (`carregada`) or absent.
void salvaTotais(IStoredTables &store, TClientDataSet &tot, bool carregada, const TRclParametros &p, int exercicio)
{
    if (carregada) {
        if (!tot.FindField(QStringLiteral("MES1"))) {
            TClientDataSet nova(QStringLiteral("cdsNova"));
            atualizaCamposTotais(tot, nova);
            tot.Close();
            tot.SetData(nova.Data());
        }
    } else {
        novaTabelaTotais(tot);
        linhasPadraoTotais(tot, exercicio);
    }

    tot.SetIndexFieldNames(QString());
    if (tot.Locate(QStringLiteral("ANO"), {exercicio})) {
        tot.Edit();
    } else {
        tot.Append();
        tot.FieldByName(QStringLiteral("ANO"))->SetAsInteger(exercicio);
        tot.FieldByName(QStringLiteral("NOME"))->SetAsString(kNomeTotalRcl);
    }
    bool ok = false;
    const int mes = textoMes(p.RCL_DataFinal).toInt(&ok);
    if (ok && mes >= 1 && mes <= 12) {
        tot.FieldByName(QStringLiteral("MES%1").arg(mes))->SetAsCurrency(arredonda(p.RCL_Total12Meses, 4));
        if (mes % 2 == 0)
            tot.FieldByName(QStringLiteral("BIM%1").arg(mes / 2))->SetAsCurrency(arredonda(p.RCL_Total12Meses, 4));
        tot.FieldByName(QStringLiteral("SALD_ANT"))->SetAsCurrency(arredonda(p.RCL_ExercicioAnterior, 4));
    }
    tot.Post();
    store.save(kAnx3Tot, tot);
}

} // namespace

void TRREO_ANX3_RCL::SALVA_RCL_TOT(IStoredTables &store, const TRclParametros &p, int exercicio)
{
    // Everything happens on one in-memory copy; the store is written once, at
    // the end, so a table that cannot be read or upgraded is never lost.
    TClientDataSet tot(QStringLiteral("cdsTot"));
    const bool carregada = store.load(kAnx3Tot, tot);
    salvaTotais(store, tot, carregada, p, exercicio);
}

void TRREO_ANX3_RCL::Acerto_Valores(IStoredTables &store, int divisor)
{
    TClientDataSet print(QStringLiteral("cdsPrint"));
    if (!store.load(kAnx3Print, print) || divisor == 0)
        return;
    QStringList campos;
    for (int m = 1; m <= 24; ++m)
        campos << campo24(m);
    campos << QStringLiteral("PREV_ATUAL");
    for (print.First(); !print.Eof(); print.Next()) {
        print.Edit();
        for (const QString &c : campos) {
            TField *f = print.FieldByName(c);
            if (!f->IsNull())
                f->SetAsCurrency(arredonda(f->AsFloat() / divisor, 4));
        }
        print.Post();
    }
    store.save(kAnx3Print, print);
}

// --------------------------------------------------------------------- IndicadorRD

QString TRREO_ANX3_RCL::CalculaIndicadorRD(TSQLConnection &atual, TSQLConnection *anterior,
                                          const QString &filtroVinculo, int mesInicialAnterior, int mesFinal,
                                          int exercicio)
{
    auto soma = [](TSQLConnection &c, const QString &sql) {
        double v = 0;
        PercorreConsulta(c, sql, nullptr, [&](TSQLQuery &q) { v += ValorOuZero(q.Fields()[0].get()); });
        return v;
    };
    const QString vinculoDespesa = TrocaAliasSql(filtroVinculo, QStringLiteral("R"), QStringLiteral("B"));
    auto despesa = [&](TSQLConnection &c, const QString &meses, int ano) {
        return soma(c, QStringLiteral("SELECT SUM(VIEWLIQ.VADEM) FROM VIEWLIQ INNER JOIN DESPES B ON (B.PKEMP = VIEWLIQ.PKEMP)"
                                      " INNER JOIN DESDIS ON (DESDIS.FICHA = B.FICHA)"
                                      " WHERE (DESDIS.EXTRA = 'N') AND (B.TPEM <> 'RD')"
                                      " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0 AND Z.PKEMP = VIEWLIQ.PKEMP"
                                      " AND Z.PKEMPA IN (SELECT X.PKEMP FROM DESPES X WHERE X.TPEM = 'RD'))"
                                      " AND EXTRACT(MONTH FROM VIEWLIQ.DATAE) %1 AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = %2"
                                      " AND (B.CATEC LIKE '3.1%') ")
                           .arg(meses)
                           .arg(ano) +
                       vinculoDespesa);
    };
    auto receita = [&](TSQLConnection &c, const QString &meses, int ano) {
        return soma(c, QStringLiteral("SELECT SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                                      " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                                      " WHERE EXTRACT(MONTH FROM RECEIT.DTLAN) %1 AND EXTRACT(YEAR FROM RECEIT.DTLAN) = %2 ")
                           .arg(meses)
                           .arg(ano) +
                       filtroVinculo);
    };
    double rec = 0, desp = 0;
    if (anterior && mesInicialAnterior <= 12) {
        const QString meses = QStringLiteral(">= %1").arg(mesInicialAnterior);
        desp += despesa(*anterior, meses, exercicio - 1);
        rec += receita(*anterior, meses, exercicio - 1);
    }
    const QString meses = QStringLiteral("<= %1").arg(mesFinal);
    desp += despesa(atual, meses, exercicio);
    rec += receita(atual, meses, exercicio);
    return rec >= desp ? QStringLiteral("D") : QStringLiteral("R");
}

// --------------------------------------------------------------------- whole calculation

void TRREO_ANX3_RCL::CalculaRCL(TSQLConnection *anterior, TSQLConnection &atual, IStoredTables &store,
                               TRclParametros &p, int exercicio, TClientDataSet &cdsRclAnt, TClientDataSet &cdsRcl,
                               IProgresso *progresso, RclEstatisticas *est)
{
    if (est)
        *est = {};
    // The saves below go through the same connection as the reads: keep it
    // from closing (and reconnecting with its checks) between them.
    TSQLConnection::Hold retemAtual(&atual), retemAnterior(anterior);
    p.TemBancoAnterior = anterior != nullptr;
    TRclParametros pAnt = p;
    pAnt.RCL_Ano = QString::number(exercicio - 1);
    p.RCL_Ano = QString::number(exercicio);
    if (anterior)
        preparaQuadro(cdsRclAnt);
    preparaQuadro(cdsRcl);

    // Both exercises at once: the previous one on a thread of its own. The
    // two stored tables the calculation reads are read meanwhile, in the same
    // transaction as the postings.
    std::optional<QuadroLido> lidoAnt, lidoAtual;
    std::exception_ptr erro, erroDados, erroTot;
    TClientDataSet print(QStringLiteral("cdsPrint")), tot(QStringLiteral("cdsTot"));
    bool totCarregada = false;
    {
        std::optional<LeituraAberta> abertaAnt;
        if (anterior)
            abertaAnt.emplace(*anterior);
        LeituraAberta abertaAtual(atual);
        RclEstatisticas estAnt, estAtual;
        std::future<QuadroLido> futuro;
        if (anterior)
            futuro = std::async(std::launch::async, [&] { return leQuadro(*anterior, pAnt, &estAnt); });
        try {
            lidoAtual = leQuadro(atual, p, &estAtual);
        } catch (...) {
            erro = std::current_exception();
        }
        // A stored table that cannot be read fails the step that reads it,
        // after the steps before it stored their tables.
        if (!erro) {
            try {
                carregaDados(store, print);
            } catch (...) {
                erroDados = std::current_exception();
            }
            try {
                totCarregada = store.load(kAnx3Tot, tot);
            } catch (...) {
                erroTot = std::current_exception();
            }
            // The table stored under the twelve-month key is the current
            // exercise's: it is written while the previous one is still read.
            try {
                escreveQuadro(*lidoAtual, p, cdsRcl, progresso);
                store.save(kAnx3Rcl, cdsRcl);
            } catch (...) {
                erro = std::current_exception();
            }
        }
        if (futuro.valid()) {
            try {
                lidoAnt = futuro.get();
            } catch (...) {
                // The previous exercise is read first by the step-by-step
                // calls: its error is the one they would report.
                erro = std::current_exception();
            }
        }
        somaEstatisticas(est, estAnt);
        somaEstatisticas(est, estAtual);
    }
    if (erro) {
        // As the step-by-step calls leave it: the run that failed had stored
        // its table empty.
        preparaQuadro(cdsRcl);
        store.save(kAnx3Rcl, cdsRcl);
        std::rethrow_exception(erro);
    }
    // The previous exercise's table is not stored: the step-by-step calls
    // store it under the same key and replace it at once with the current one.
    if (anterior) {
        escreveQuadro(*lidoAnt, pAnt, cdsRclAnt, progresso);
        if (progresso)
            progresso->Avanca();
    }
    if (progresso)
        progresso->Avanca();

    // The printed table through both formula passes, read for the two RCL
    // figures and stored once.
    if (erroDados)
        std::rethrow_exception(erroDados);
    montaPrint(p, cdsRclAnt, cdsRcl, print);
    calculaFormulasTabela(print, FormulaPass::Lines);
    calculaFormulasTabela(print, FormulaPass::Titles);
    store.save(kAnx3Print, print);
    rclExercicioAnterior(print, p);
    rclDozeMeses(print, p);
    if (erroTot)
        std::rethrow_exception(erroTot);
    salvaTotais(store, tot, totCarregada, p, exercicio);
}

} // namespace rreo
