#include "rreo/anexo01/LeituraAnx1.h"

#include "rreo/frame/ConsultaSql.h"
#include "shell/ParametrosModulo.h"

#include "platform/text/NumberFormat.h"

#include <cmath>

// Statements of a reading, whatever the number of lines (those of a section
// not asked are left out):
//   1. the entity record and the RD option;
//   2. the revenue postings grouped by record and deducted record, with
//      their bimester and year-to-date sums, then by the two records' codes:
//      the only read of RECEIT (the revenue lines, the tax lines' deductions
//      and the expense section's surplus);
//   3. the forecast changes up to the last day, grouped the same way;
//   4. the initial forecast by code;
//   5. the credits opened from the financial surplus;
//   6. the appropriation by economic code, type and element;
//   7. the appropriation changes up to the last day, grouped by line first;
//   8. the commitments, bimester and year to date, grouped by code;
//   9. the liquidations, grouped by commitment first, then by code and by
//      their line's class (the expense lines and the revenue's deficit);
//  10. in the sixth bimester, the commitments not liquidated at the year's
//      end (one call of CALCULA_APAGAR), grouped by code, line class, date
//      and kind (the expense lines and the revenue's deficit).

namespace rreo::anx1 {

double arredonda(double v) { return w284::text::roundToDecimals(v, 2).toPlainString().toDouble(); }

namespace {

// Sums of cents are exact: these totals were the database's own sums.
qint64 centavos(double v) { return std::llround(v * 100); }

std::vector<GrupoLido> leGrupos(TSQLConnection &c, const QString &sql, int codigos, bool comExtra, int somas,
                                Anx1Estatisticas *est)
{
    std::vector<GrupoLido> r;
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        GrupoLido g;
        for (int i = 0; i < codigos; ++i)
            g.reg[size_t(i)] = TextoOuNulo(q.Fields()[i].get());
        int coluna = codigos;
        if (comExtra)
            g.orcamentaria = q.Fields()[coluna++]->AsString() == QLatin1String("N");
        g.a = ValorOuZero(q.Fields()[coluna].get());
        if (somas > 1)
            g.b = ValorOuZero(q.Fields()[coluna + 1].get());
        r.push_back(g);
    });
    return r;
}

} // namespace

namespace {

// The budgetary groups' amount `valor`, summed in cents.
template <typename Grupo>
double somaOrcamentaria(const std::vector<Grupo> &grupos, double Grupo::*valor)
{
    qint64 c = 0;
    for (const Grupo &g : grupos)
        if (g.orcamentaria)
            c += centavos(g.*valor);
    return double(c) / 100;
}

} // namespace

double LeituraAnx1::liquidadoOrcamentario() const { return somaOrcamentaria(liquidacoes, &GrupoLido::b); }

double LeituraAnx1::naoProcessadoOrcamentario() const
{
    return somaOrcamentaria(naoLiquidados, &GrupoNaoLiquidado::valor);
}

double LeituraAnx1::receitaOrcamentaria() const { return somaOrcamentaria(realizada, &GrupoLido::b); }

LeituraAnx1 LeAnx1(TSQLConnection &conexao, const QString &dataInicial, const QString &dataFinal, int secoes,
                   Anx1Estatisticas *est)
{
    TSQLConnection::Hold segura(&conexao);
    LeituraAnx1 l;
    l.dataInicial = dataInicial;
    l.dataFinal = dataFinal;
    l.sexto = dataFinal.mid(4, 2) == QLatin1String("12");
    const QString di = DataSql(dataInicial), df = DataSql(dataFinal);
    l.secoes = secoes;
    const bool receita = secoes & SecaoReceita, despesa = secoes & SecaoDespesa;

    // 1. The entity and the option.
    QString rd;
    PercorreConsulta(conexao,
                     QStringLiteral("SELECT (SELECT FIRST 1 CGC FROM CADCLI), (SELECT FIRST 1 MEXER FROM CADCLI),"
                                    " (SELECT FIRST 1 RD FROM PARAMEDU) FROM RDB$DATABASE"),
                     est, [&](TSQLQuery &q) {
                         l.cgc = q.Fields()[0]->AsString();
                         l.mexer = q.Fields()[1]->AsString().trimmed();
                         rd = q.Fields()[2]->AsString().trimmed();
                     });
    l.mostraRD = RD_MARCADO(rd);

    // 2. Realised revenue, grouped first.
    l.realizada = leGrupos(conexao,
        QStringLiteral("SELECT R.CODRE, T.CODRE AS CODRE_T, R.EXTRA, SUM(RECEIT.PER) AS PER, SUM(RECEIT.ACU) AS ACU"
                       " FROM (SELECT FICHA, FICHADEDUZ,"
                       " SUM(CASE WHEN DTLAN BETWEEN %1 AND %2 THEN VAREC ELSE 0 END) AS PER,"
                       " SUM(VAREC) AS ACU"
                       " FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2) RECEIT"
                       " INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                       " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                       " GROUP BY 1, 2, 3").arg(di, df), 2, true, 2, est);
    if (receita) {
        // 3. Forecast changes up to the last day.
        l.alteracoes = leGrupos(conexao,
            QStringLiteral("SELECT R.CODRE, T.CODRE AS CODRE_T, R.EXTRA, SUM(A.VALOR) AS VALOR"
                           " FROM (SELECT FICHA, FICHA_DEDUZ, SUM(VALOR) AS VALOR FROM RECALP"
                           " WHERE DTLAN <= %1 GROUP BY 1, 2) A"
                           " INNER JOIN RECDIS R ON (R.FICHA = A.FICHA)"
                           " LEFT OUTER JOIN RECDIS T ON (T.FICHA = A.FICHA_DEDUZ)"
                           " GROUP BY 1, 2, 3").arg(df), 2, true, 1, est);
        // 4. Initial forecast by code (every account, budgetary or not).
        l.previsao = leGrupos(conexao, QStringLiteral("SELECT CODRE, SUM(TOTOR) AS TOTOR FROM RECORC GROUP BY 1"), 1,
                              false, 1, est);
        // 5. The credits opened from the financial surplus.
        PercorreConsulta(conexao,
                         QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS VALOR FROM DESALD WHERE (IE = 3) AND (DTLAN <= %1)")
                             .arg(df),
                         est, [&](TSQLQuery &q) { l.superavitFinanceiro = ValorOuZero(q.Fields()[0].get()); });
    }

    if (despesa) {
        // 6-8. The reserve commitments left out: a commitment of no type is
        // an ordinary one, and a cancellation is left out with the 'RD'
        // commitment it refers to.
        l.dotacao = leGrupos(conexao, QStringLiteral("SELECT CATEC, TIPO, ELEMENTO, SUM(DOTAC) FROM DESDIS GROUP BY 1, 2, 3"),
                             3, false, 1, est);
        l.creditos = leGrupos(conexao,
            QStringLiteral("SELECT DESDIS.CATEC, DESDIS.TIPO, DESDIS.ELEMENTO, SUM(A.VALOR)"
                           " FROM (SELECT FICHA, SUM(VALOR) AS VALOR FROM DESALD WHERE DTLAN <= %1 GROUP BY 1) A"
                           " INNER JOIN DESDIS ON (DESDIS.FICHA = A.FICHA) GROUP BY 1, 2, 3").arg(df), 3, false, 1, est);
        // Without the reserve commitments, only a cancellation looks up the
        // commitment it refers to (the OR stops at a commitment's null
        // PKEMPA): one grouping by class, as with them, and one key lookup
        // per cancellation.
        const QString semRD = l.mostraRD ? QString()
            : QStringLiteral(" AND (COALESCE(D.TPEM, '') <> 'RD') AND (D.PKEMPA IS NULL OR NOT EXISTS"
                             " (SELECT 1 FROM DESPES X WHERE X.PKEMP = D.PKEMPA AND X.TPEM = 'RD'))");
        l.empenhos = leGrupos(conexao,
            QStringLiteral("SELECT D.CATEC, D.TIPO, D.ELEMENTO,"
                           " SUM(CASE WHEN D.DATAE BETWEEN %1 AND %2 THEN D.VADEM ELSE 0 END),"
                           " SUM(D.VADEM) FROM DESPES D WHERE (D.DATAE <= %2)%3 GROUP BY 1, 2, 3").arg(di, df, semRD),
            3, false, 2, est);
    }

    // 9. The liquidations are grouped by commitment, meet their commitments,
    // are grouped again by code and appropriation line, and only then is the
    // line's class joined: one lookup per line instead of one per commitment.
    // Up to August the groups come from a sort of the rows up to the day
    // ("PKEMP + 0"): walking the commitment index instead fetches every
    // liquidation of the year, in index order, to test its date; from
    // September on most of them are summed anyway and the walk saves the
    // sort. Up to April few commitments have been liquidated and each group
    // looks its commitment up by key; later a hash join (the "+ 0" on
    // DESPES's key) reads DESPES once instead.
    const int mesFinal = l.dataFinal.mid(4, 2).toInt();
    const bool poucosLiquidados = mesFinal <= 4;
    l.liquidacoes = leGrupos(conexao,
        QStringLiteral("SELECT G.CATEC, DESDIS.TIPO, DESDIS.ELEMENTO, DESDIS.EXTRA, SUM(G.PER), SUM(G.ACU)"
                       " FROM (SELECT DESPES.CATEC, DESPES.FICHA, SUM(L.PER) AS PER, SUM(L.ACU) AS ACU"
                       " FROM (SELECT PKEMP%4 AS PKEMP, SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                       " SUM(VADEM) AS ACU FROM VIEWLIQ WHERE DATAE <= %2 GROUP BY 1) L"
                       " INNER JOIN DESPES ON (DESPES.PKEMP%3 = L.PKEMP) GROUP BY 1, 2) G"
                       " INNER JOIN DESDIS ON (DESDIS.FICHA = G.FICHA) GROUP BY 1, 2, 3, 4")
            .arg(di, df, poucosLiquidados ? QString() : QStringLiteral(" + 0"),
                 mesFinal >= 9 ? QString() : QStringLiteral(" + 0")), 3, true, 2, est);

    // 10. The commitments not liquidated at the year's end. The revenue's
    // deficit takes every one of a budgetary line; the expense lines those
    // committed up to the last day, without the reserve ones unless they
    // count. Each commitment's class is looked up by key, then the rows are
    // grouped with their line before the line's class is joined: one lookup
    // of DESDIS per group instead of one per commitment.
    if (l.sexto)
        PercorreConsulta(conexao,
            QStringLiteral("SELECT G.CATEC, G.TIPO, G.ELEMENTO, X.EXTRA, G.ATE_FIM, G.RESERVA, SUM(G.NPROCESSADO)"
                           " FROM (SELECT D.CATEC, D.TIPO, D.ELEMENTO, A.FICHA,"
                           " CASE WHEN D.DATAE <= %2 THEN 1 ELSE 0 END AS ATE_FIM,"
                           " CASE WHEN COALESCE(D.TPEM, '') = 'RD' THEN 1 ELSE 0 END AS RESERVA,"
                           " SUM(A.NPROCESSADO) AS NPROCESSADO"
                           " FROM CALCULA_APAGAR('31.12.%1') A INNER JOIN DESPES D ON (D.PKEMP = A.PKEMP)"
                           " GROUP BY 1, 2, 3, 4, 5, 6) G"
                           " LEFT OUTER JOIN DESDIS X ON (X.FICHA = G.FICHA) GROUP BY 1, 2, 3, 4, 5, 6").arg(l.mexer, df),
            est, [&](TSQLQuery &q) {
                GrupoNaoLiquidado g;
                for (int i = 0; i < 3; ++i)
                    g.reg[size_t(i)] = TextoOuNulo(q.Fields()[i].get());
                g.orcamentaria = q.Fields()[3]->AsString() == QLatin1String("N");
                g.ateFim = q.Fields()[4]->AsInteger() == 1;
                g.reserva = q.Fields()[5]->AsInteger() == 1;
                g.valor = ValorOuZero(q.Fields()[6].get());
                l.naoLiquidados.push_back(g);
            });
    return l;
}

} // namespace rreo::anx1
