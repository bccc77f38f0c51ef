#include "rreo/anexo11/RREO_ANX11_REC_DES.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <functional>

// Query plan: five statements outside São Paulo, six there.
//  - revenue: the forecast of the asset-sale revenue accounts, its changes and
//    the receipts up to the last day, each grouped by the first three digits
//    of the revenue code (221 movable, 222 immovable assets);
//  - expenses outside SP: the payments of the period drawn from the
//    asset-sale bank accounts (DESCON.TIPO 'AA'), grouped by the first three
//    characters of the commitment's class and by whether its entity is the
//    own pension regime (TABEMPRESA.TIPO 8);
//  - expenses in SP: the updated appropriation (as DESPESA_NIVEL gives it,
//    read from the appropriations and their changes) and the
//    liquidations up to the last day of the resource links of group "12...",
//    grouped the same way;
//  - the asset-sale bank accounts' opening balance.
// Dates reach every statement as bound values.

namespace rreo {

namespace {

enum class Regra { Formula, Receita, Despesa, Saldo };

struct DefinicaoLinha {
    int ordem;
    int grupo;
    const char *natu;
    const char *nome;
    const char *codigo;
    const char *exportar;
    int linhaMA;
    const char *sigap;
    Regra regra;
    const char *formula;  // Formula rows
    const char *condicao; // Receita and Despesa rows (as FILTRO and the reader state it)
    int indice;           // position in SomasAnx11
};

const DefinicaoLinha kLinhas[14] = {
    {1, 1, "C", "RECEITAS DE CAPITAL", "2000.00.00", "", 0, "0114010000000000", Regra::Formula, "3+4+", "", 0},
    {2, 1, "C", "   ALIENAÇÃO DE ATIVOS", "2210.00.00", "", 0, "0114010100000000", Regra::Formula, "3+4+", "", 0},
    {3, 1, "C", "     Alienação de Bens Móveis", "2210.00.00", "Al-Moveis", 13, "0114010101000000", Regra::Receita, "",
     " AND (RECDIS.CODRE LIKE '221%') ", 0},
    {4, 1, "C", "     Alienação de Bens Imóveis", "2220.00.00", "Al-Imoveis", 14, "0114010102000000", Regra::Receita, "",
     " AND (RECDIS.CODRE LIKE '222%') ", 1},
    {5, 2, "C", "TOTAL", "TOTAL     ", "", 0, "0000000000000000", Regra::Formula, "3+4+", "", 0},
    {6, 3, "D", "APLICAÇÃO DOS RECURSOS DA ALIENAÇÃO DE ATIVOS", "APLIC_RECUR", "", 0, "0114020100000000", Regra::Formula,
     "8+9+10+", "", 0},
    {7, 3, "D", "  Despesas de Capital", "4.0.00.00  ", "", 0, "0114020101000000", Regra::Formula, "8+9+10+", "", 0},
    {8, 3, "D", "    Investimentos", "4.4.00.00  ", "Investimen", 23, "0114020101010000", Regra::Despesa, "",
     " AND (DESPES.CATEC LIKE '4.4%') ", 0},
    {9, 3, "D", "    Inversões Financeiras", "4.5.00.00  ", "InversoesF", 24, "0114020101020000", Regra::Despesa, "",
     " AND (DESPES.CATEC LIKE '4.5%') ", 1},
    {10, 3, "D", "    Amortização da Dívida", "4.6.00.00  ", "Amortizaca", 25, "0114020101030000", Regra::Despesa, "",
     " AND (DESPES.CATEC LIKE '4.6%') ", 2},
    {11, 3, "D", "  Despesas Correntes dos Regimes de Previdência", "3.0.00.00  ", "", 0, "0114020102000000",
     Regra::Formula, "12+", "", 0},
    {12, 3, "D", "     Regime Próprio dos Servidores Públicos", "3.0.00.PR  ", "CorrenRPPS", 28, "0114020102020000",
     Regra::Despesa, "",
     " AND (DESPES.CATEC LIKE '3%') AND (DESDIS.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8)) ", 3},
    {13, 4, "D", "TOTAL", "TOTAL_DESPESA", "", 0, "0114030100000000", Regra::Formula, "7+11+", "", 0},
    {14, 5, "S", "SALDO FINANCEIRO A APLICAR", "SALDO_APLICAR", "", 32, "0114030000000000", Regra::Saldo, "", "", 0},
};

// The order the rows' formulas run in, after the rows they read.
const int kOrdemFormulas[] = {1, 2, 5, 7, 6, 11, 13};

const QString kCondicaoReceitas = QStringLiteral("(RECDIS.CODRE LIKE '221%' OR RECDIS.CODRE LIKE '222%')");

const QString kSqlPrevisao = QStringLiteral(
    "SELECT LEFT(RECDIS.CODRE, 3) AS CHAVE, SUM(RECDIS.TOTOR) AS VALOR FROM RECDIS"
    " WHERE %1 GROUP BY 1").arg(kCondicaoReceitas);
// The revenue accounts lead (few, through their code's index); their changes
// and receipts follow through the account's index.
const QString kSqlAlteracoes = QStringLiteral(
    "SELECT LEFT(RECDIS.CODRE, 3) AS CHAVE, SUM(RECALP.VALOR) AS VALOR FROM RECDIS"
    " INNER JOIN RECALP ON (RECALP.FICHA = RECDIS.FICHA)"
    " WHERE %1 AND RECALP.DTLAN <= :DATAF GROUP BY 1").arg(kCondicaoReceitas);
const QString kSqlRealizada = QStringLiteral(
    "SELECT LEFT(RECDIS.CODRE, 3) AS CHAVE, SUM(RECEIT.VAREC) AS VALOR FROM RECDIS"
    " INNER JOIN RECEIT ON (RECEIT.FICHA = RECDIS.FICHA)"
    " WHERE %1 AND RECEIT.DTLAN <= :DATAF GROUP BY 1").arg(kCondicaoReceitas);

const QString kClassesDespesa = QStringLiteral(
    "(%1.CATEC LIKE '4.4%' OR %1.CATEC LIKE '4.5%' OR %1.CATEC LIKE '4.6%' OR %1.CATEC LIKE '3%')");
// Whether the appropriation's entity is the own pension regime.
const QString kRpps = QStringLiteral("IIF(Z.EMPRESA IS NULL, 0, 1)");
const QString kJuntaRpps = QStringLiteral(" LEFT JOIN TABEMPRESA Z ON (Z.EMPRESA = DESDIS.EMPRESA AND Z.TIPO = 8)");

// Outside SP: what was paid in the period from the asset-sale accounts.
// The orders paid from those accounts are gathered first (few), and the
// year's payments meet them in one hash join (the "+ 0" keeps the order's
// index out of it): only their payments are then joined to their
// commitments, not every payment of the year one by one.
const QString kSqlPagamentos = QStringLiteral(
    "SELECT LEFT(DESPES.CATEC, 3) AS CHAVE, %1 AS RPPS, CAST(SUM(V.VAPAG) AS DOUBLE PRECISION) AS VALOR"
    " FROM VIEWVAPAG_ORDPG(:DATAI, :DATAF) V"
    " INNER JOIN (SELECT CHEQORD.ORDPG + 0 AS ORDPG FROM CHEQORD"
    " INNER JOIN DESCON ON (DESCON.CONTA = CHEQORD.CONTA) WHERE DESCON.TIPO = 'AA' GROUP BY 1) AA ON (AA.ORDPG = V.ORDPG)"
    " INNER JOIN DESPES ON (DESPES.PKEMP = V.PKEMP)"
    " INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)%2"
    " WHERE %3 GROUP BY 1, 2").arg(kRpps, kJuntaRpps, kClassesDespesa.arg(QStringLiteral("DESPES")));
// SP: the updated appropriation of the resource links of group "12...".
const QString kSqlDotacao = QStringLiteral(
    "SELECT LEFT(A.CATEC, 3) AS CHAVE, %1 AS RPPS, CAST(SUM(A.DOTAC + A.ALTDO) AS DOUBLE PRECISION) AS VALOR"
    " FROM %4 A"
    " INNER JOIN DESDIS ON (DESDIS.FICHA = A.FICHA)"
    " INNER JOIN VINCODIGO ON (VINCODIGO.VINGRUPO = A.VINGRUPO AND VINCODIGO.VINCODIGO = A.VINCODIGO)%2"
    " WHERE A.VINGRUPO LIKE '12%' AND %3 GROUP BY 1, 2")
        .arg(kRpps, kJuntaRpps, kClassesDespesa.arg(QStringLiteral("A")), DotacoesAte(QStringLiteral(":DATAF")));
// SP: what those links liquidated up to the last day. The commitments of
// the links, a small part of the year's, lead and each looks its
// liquidations up through their commitment index (the "+ 0" keeps DESPES's
// key out of it): grouping every liquidation of the year by commitment
// before meeting them took over twice as long. The classes are joined per
// commitment group.
const QString kSqlLiquidacoes = QStringLiteral(
    "SELECT LEFT(G.CATEC, 3) AS CHAVE, %1 AS RPPS, CAST(SUM(G.VADEM) AS DOUBLE PRECISION) AS VALOR"
    " FROM (SELECT DESPES.CATEC, DESPES.FICHA, DESPES.VINGRUPO, DESPES.VINCODIGO, SUM(L.VADEM) AS VADEM"
    " FROM DESPES INNER JOIN VIEWLIQ L ON (L.PKEMP = DESPES.PKEMP + 0)"
    " WHERE DESPES.VINGRUPO LIKE '12%' AND %3 AND L.DATAE <= :DATAF GROUP BY 1, 2, 3, 4) G"
    " INNER JOIN DESDIS ON (DESDIS.FICHA = G.FICHA)"
    " INNER JOIN VINCODIGO ON (VINCODIGO.VINGRUPO = G.VINGRUPO AND VINCODIGO.VINCODIGO = G.VINCODIGO)%2"
    " GROUP BY 1, 2").arg(kRpps, kJuntaRpps, kClassesDespesa.arg(QStringLiteral("DESPES")));
const QString kSqlSaldoAnterior = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(SALDOINICIAL), 0) AS DOUBLE PRECISION) AS VALOR FROM DESCON WHERE TIPO = 'AA'");

// Runs one grouped read and hands each row (key, pension flag, value) on.
void leGrupos(TSQLConnection &conexao, const QString &sql, const ParametrosAnx11 &p, Anx11Estatisticas *est,
              const std::function<void(const QString &, bool, double)> &recebe)
{
    TSQLQuery q(QStringLiteral("cdsClasse"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    if (sql.contains(QLatin1String(":DATAI")))
        q.ParamByName(QStringLiteral("DATAI")).SetAsDate(p.dataInicial);
    if (sql.contains(QLatin1String(":DATAF")))
        q.ParamByName(QStringLiteral("DATAF")).SetAsDate(p.dataFinal);
    q.Open();
    if (est)
        ++est->consultas;
    const bool temRpps = q.FindField(QStringLiteral("RPPS")) != nullptr;
    for (; !q.Eof(); q.Next()) {
        TField *valor = q.FieldByName(QStringLiteral("VALOR"));
        if (valor->IsNull())
            continue;
        const QString chave = q.FindField(QStringLiteral("CHAVE")) ? q.FieldByName(QStringLiteral("CHAVE"))->AsString()
                                                                   : QString();
        const bool rpps = temRpps && q.FieldByName(QStringLiteral("RPPS"))->AsInteger() == 1;
        recebe(chave, rpps, valor->AsFloat());
    }
    q.Close();
}

// Revenue groups: "221" row 3, "222" row 4.
std::function<void(const QString &, bool, double)> paraReceita(double (&destino)[2])
{
    return [&destino](const QString &chave, bool, double v) {
        if (chave == QLatin1String("221"))
            destino[0] += v;
        else if (chave == QLatin1String("222"))
            destino[1] += v;
    };
}

// Expense groups: "4.4", "4.5", "4.6" rows 8-10; a current class ("3...")
// of the pension regime row 12.
std::function<void(const QString &, bool, double)> paraDespesa(double (&destino)[4])
{
    return [&destino](const QString &chave, bool rpps, double v) {
        if (chave == QLatin1String("4.4"))
            destino[0] += v;
        else if (chave == QLatin1String("4.5"))
            destino[1] += v;
        else if (chave == QLatin1String("4.6"))
            destino[2] += v;
        else if (rpps && chave.startsWith(QLatin1Char('3')))
            destino[3] += v;
    };
}

double naUnidade(double reais, int divisor) { return ARREDONDA(2, reais / double(divisor > 0 ? divisor : 1)); }
double centavos(double v) { return ARREDONDA(2, v); }

} // namespace

ParametrosAnx11 ParametrosAnx11::exercicio(int ano, const QString &estado, int divisor)
{
    ParametrosAnx11 p;
    p.estado = estado;
    p.dataInicial = QDate(ano, 1, 1);
    p.dataFinal = QDate(ano, 12, 31);
    p.divisor = divisor;
    return p;
}

QString TRREO_ANX11_REC_DES::FiltroReceita(const QString &condicao, const QDate &dataFinal)
{
    return QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC), 0) AS ACUMULADA FROM RECEIT"
                          " INNER JOIN RECDIS ON (RECDIS.FICHA = RECEIT.FICHA)"
                          " WHERE (RECDIS.CODRE IS NOT NULL) AND (RECEIT.DTLAN <= '%1')")
               .arg(dataFinal.toString(QStringLiteral("dd.MM.yyyy"))) +
           condicao;
}

SomasAnx11 TRREO_ANX11_REC_DES::Soma(TSQLConnection &conexao, const ParametrosAnx11 &p, Anx11Estatisticas *est)
{
    SomasAnx11 s;
    leGrupos(conexao, kSqlPrevisao, p, est, paraReceita(s.prevInicial));
    leGrupos(conexao, kSqlAlteracoes, p, est, paraReceita(s.alteracao));
    leGrupos(conexao, kSqlRealizada, p, est, paraReceita(s.realizada));
    if (p.estado.trimmed() == QLatin1String("SP")) {
        leGrupos(conexao, kSqlDotacao, p, est, paraDespesa(s.dotacao));
        leGrupos(conexao, kSqlLiquidacoes, p, est, paraDespesa(s.executada));
    } else {
        leGrupos(conexao, kSqlPagamentos, p, est, paraDespesa(s.executada));
    }
    leGrupos(conexao, kSqlSaldoAnterior, p, est, [&s](const QString &, bool, double v) { s.saldoAnterior += v; });
    return s;
}

LinhasAnx11 TRREO_ANX11_REC_DES::Monta(const SomasAnx11 &s, const ParametrosAnx11 &p, IProgresso *progresso)
{
    const bool sp = p.estado.trimmed() == QLatin1String("SP");
    const int div = p.divisor > 0 ? p.divisor : 1;
    auto avanca = [progresso] {
        if (progresso)
            progresso->Avanca();
    };
    LinhasAnx11 l;
    for (int i = 0; i < 14; ++i) {
        const DefinicaoLinha &d = kLinhas[i];
        LinhaAnx11 &r = l[size_t(i)];
        r.ordem = d.ordem;
        r.grupo = d.grupo;
        r.natu = QString::fromLatin1(d.natu);
        r.nome = QString::fromUtf8(d.nome);
        r.codigo = QString::fromLatin1(d.codigo);
        r.exportar = QString::fromLatin1(d.exportar);
        r.linhaMA = d.linhaMA;
        r.sigap = QString::fromLatin1(d.sigap);
        if (d.regra == Regra::Receita) {
            r.prevInicial = naUnidade(s.prevInicial[d.indice], div);
            r.alteracao = naUnidade(s.alteracao[d.indice], div);
            r.acumulada = naUnidade(s.realizada[d.indice], div);
            r.prevAtual = centavos(r.prevInicial + r.alteracao);
            r.saldo = centavos(r.prevAtual - r.acumulada);
            r.filtro = FiltroReceita(QString::fromLatin1(d.condicao), p.dataFinal);
        } else if (d.regra == Regra::Despesa) {
            r.acumulada = naUnidade(s.executada[d.indice], div);
            r.prevAtual = sp ? naUnidade(s.dotacao[d.indice], div) : 0.0;
            r.saldo = centavos(r.prevAtual - r.acumulada);
        }
        avanca();
    }

    // Heading and total rows: the shared row evaluator over the rows above.
    auto soma = [&l](qint64 primeira, qint64 ultima) {
        FormulaValues v(5, 0.0);
        for (const LinhaAnx11 &r : l)
            if (r.ordem >= primeira && r.ordem <= ultima) {
                v[0] += r.prevInicial;
                v[1] += r.alteracao;
                v[2] += r.prevAtual;
                v[3] += r.acumulada;
                v[4] += r.saldo;
            }
        return v;
    };
    for (int ordem : kOrdemFormulas) {
        LinhaAnx11 &r = l[size_t(ordem - 1)];
        const FormulaValues v = roundFormulaResult(
            evaluateRowFormula(parseRowFormula(QString::fromLatin1(kLinhas[ordem - 1].formula)), 5, soma), 2);
        r.prevInicial = v[0];
        r.alteracao = v[1];
        r.prevAtual = v[2];
        r.acumulada = v[3];
        r.saldo = v[4];
        avanca();
    }

    // The balance: brought from the previous exercise (h), revenue realised
    // less proceeds applied as stored (i) = (b - e), and what remains (j) = (h + i).
    LinhaAnx11 &saldo = l[13];
    saldo.prevAtual = naUnidade(s.saldoAnterior, div);
    saldo.acumulada = centavos(l[0].acumulada - l[5].acumulada);
    saldo.saldo = centavos(saldo.prevAtual + saldo.acumulada);
    avanca();
    return l;
}

LinhasAnx11 TRREO_ANX11_REC_DES::Calcula(TSQLConnection &conexao, const ParametrosAnx11 &p, Anx11Estatisticas *est,
                                         IProgresso *progresso)
{
    return Monta(Soma(conexao, p, est), p, progresso);
}

void TRREO_ANX11_REC_DES::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("NATU"), ftString, 2);
    d.Add(QStringLiteral("CODIGO"), ftString, 25);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (const char *c : {"PREV_INICIAL", "ALTERACAO", "PREV_ATUAL", "ACUMULADA", "SALDO"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

void TRREO_ANX11_REC_DES::PreencheTabela(const LinhasAnx11 &linhas, TClientDataSet &cds)
{
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    for (const LinhaAnx11 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        cds.FieldByName(QStringLiteral("NATU"))->SetAsString(l.natu);
        cds.FieldByName(QStringLiteral("CODIGO"))->SetAsString(l.codigo);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        cds.FieldByName(QStringLiteral("PREV_INICIAL"))->SetAsFloat(l.prevInicial);
        cds.FieldByName(QStringLiteral("ALTERACAO"))->SetAsFloat(l.alteracao);
        cds.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsFloat(l.prevAtual);
        cds.FieldByName(QStringLiteral("ACUMULADA"))->SetAsFloat(l.acumulada);
        cds.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(l.saldo);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.Post();
    }
    cds.SetIndexFieldNames(QStringLiteral("NATU;GRUPO;ORDEM"));
    cds.First();
}

LinhasAnx11 TRREO_ANX11_REC_DES::GeraQuadro(TSQLConnection &conexao, const ParametrosAnx11 &p, TClientDataSet &cds,
                                            IProgresso *progresso, Anx11Estatisticas *est)
{
    LinhasAnx11 l = Calcula(conexao, p, est, progresso);
    PreencheTabela(l, cds);
    return l;
}

} // namespace rreo
