#include "rreo/anexo09/RREO_ANX9.h"

#include "platform/data/ClientDataSet.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

// Query plan: six statements, whatever the size of the exercise — three
// sums over the credit-operation revenue accounts (forecast, its changes,
// receipts), three over the capital expense accounts (appropriation, its
// changes, liquidations) and, only in the sixth bimester, the unprocessed
// unpaid commitments at 31 December. Earlier in the year that figure is not
// printed, so the balance procedure, which walks every commitment of the
// exercise, is not run; the row still records its query's text.
//
// The period's last day reaches every statement as a bound date.

namespace rreo {

namespace {

struct DefinicaoLinha {
    const char *natur;
    int grupo;
    int ordem;
    const char *codigo;
    const char *nome;
    const char *exportar;
    int linhaMA;
    const char *sigap;
};

const DefinicaoLinha kLinhas[6] = {
    {"C", 1, 1, "2100.00.00", "RECEITAS DE OPERAÇÃO DE CRÉDITO (I)", "OperCredit", 13, "0111010100000000"},
    {"D", 2, 2, "4.00.00.00", "DESPESAS DE CAPITAL", "Desp Capit", 20, "0111020200000000"},
    {"D", 2, 3, "4.00.00.01", " ( - ) Incentivos Fiscais a Contribuinte", "Ince Contr", 21, "0111020201000000"},
    {"D", 2, 4, "4.00.00.02", " ( - ) Incentivos Fiscais a Contribuinte por Instituições Financeiras", "Ince InFin", 22,
     "0111020202000000"},
    {"D", 2, 5, "4.00.00.00", "DESPESAS DE CAPITAL LÍQUIDA (II)", "", 0, "0111020300000000"},
    {"D", 3, 6, "DIFERENCA", "RESULTADO PARA APURAÇÃO DA REGRA DE OURO (III) = (I - II)", "", 0, "0111020400000000"},
};

const QString kSqlPrevisaoInicial = QStringLiteral("SELECT COALESCE(SUM(TOTOR), 0) AS INICIAL FROM RECDIS WHERE CODRE LIKE '21%'");
const QString kSqlAlteracoesReceita = QStringLiteral(
    "SELECT COALESCE(SUM(RECALP.VALOR), 0) AS ATUALIZA FROM RECALP"
    " INNER JOIN RECDIS ON (RECDIS.FICHA = RECALP.FICHA)"
    " WHERE RECDIS.CODRE LIKE '21%' AND RECALP.DTLAN <= :DATAF");
const QString kSqlRealizada = QStringLiteral(
    "SELECT COALESCE(SUM(RECEIT.VAREC), 0) AS ACUMULADO FROM RECEIT"
    " INNER JOIN RECDIS ON (RECDIS.FICHA = RECEIT.FICHA)"
    " WHERE RECDIS.CODRE LIKE '21%' AND RECEIT.DTLAN <= :DATAF");
const QString kSqlDotacaoInicial = QStringLiteral("SELECT COALESCE(SUM(DOTAC), 0) AS INICIAL FROM DESORC WHERE (CATEC LIKE '4%')");
const QString kSqlAlteracoesDespesa = QStringLiteral(
    "SELECT COALESCE(SUM(DESALD.VALOR), 0) AS ATUALIZA FROM DESALD"
    " INNER JOIN DESDIS ON (DESDIS.FICHA = DESALD.FICHA)"
    " WHERE DESDIS.CATEC LIKE '4%' AND DESALD.DTLAN <= :DATAF");
// The commitments drive the join ("+ 0" keeps the server from walking every
// liquidation and looking its commitment up): only the capital ones reach the
// liquidations' index, which is cheaper than the plain scan of them all.
const QString kSqlLiquidada = QStringLiteral(
    "SELECT COALESCE(SUM(VIEWLIQ.VADEM), 0) AS LIQUIDADO FROM DESPES"
    " INNER JOIN VIEWLIQ ON (VIEWLIQ.PKEMP = DESPES.PKEMP + 0)"
    " WHERE VIEWLIQ.DATAE <= :DATAF AND DESPES.CATEC LIKE '4%'");
// Summed as fixed point, then made a double: the total is exact in cents.
const QString kSqlNaoProcessados = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(A.NPROCESSADO), 0) AS DOUBLE PRECISION) AS NPROCESSADO"
    " FROM CALCULA_APAGAR(:DATAF) A"
    " INNER JOIN DESPES ON (DESPES.PKEMP = A.PKEMP)"
    " INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
    " WHERE DESDIS.EXTRA = 'N' AND DESDIS.CATEC LIKE '4%'");

double soma(TSQLConnection &conexao, const QString &sql, const QDate &dataFinal, Anx9Estatisticas *est)
{
    TSQLQuery q(QStringLiteral("cdsConsulta"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    if (sql.contains(QLatin1String(":DATAF")))
        q.ParamByName(QStringLiteral("DATAF")).SetAsDate(dataFinal);
    q.Open();
    if (est)
        ++est->consultas;
    const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
    q.Close();
    return v;
}

} // namespace

LinhasAnx9 TRREO_ANX9::Calcula(TSQLConnection &conexao, const QDate &dataFinal, Anx9Estatisticas *est)
{
    LinhasAnx9 l;
    for (int i = 0; i < 6; ++i) {
        const DefinicaoLinha &d = kLinhas[i];
        l[size_t(i)].natur = QString::fromLatin1(d.natur);
        l[size_t(i)].grupo = d.grupo;
        l[size_t(i)].ordem = d.ordem;
        l[size_t(i)].codigo = QString::fromLatin1(d.codigo);
        l[size_t(i)].nome = QString::fromUtf8(d.nome);
        l[size_t(i)].exportar = QString::fromLatin1(d.exportar);
        l[size_t(i)].linhaMA = d.linhaMA;
        l[size_t(i)].sigap = QString::fromLatin1(d.sigap);
    }

    // (I) credit operations: updated forecast (a), realised (b), not realised (c).
    LinhaAnx9 &rec = l[0];
    const double recInicial = soma(conexao, kSqlPrevisaoInicial, dataFinal, est);
    rec.prevInicial = recInicial;
    rec.prevAtual = soma(conexao, kSqlAlteracoesReceita, dataFinal, est) + recInicial;
    rec.acumulada = soma(conexao, kSqlRealizada, dataFinal, est);
    rec.periodo = 0;
    rec.saldo = rec.prevAtual - rec.acumulada;
    rec.filtro = kSqlRealizada;

    // Capital expenses: updated appropriation (d), liquidated (e), unprocessed
    // unpaid commitments at the close (f), not executed (g).
    LinhaAnx9 &des = l[1];
    const double desInicial = soma(conexao, kSqlDotacaoInicial, dataFinal, est);
    des.prevInicial = desInicial;
    des.prevAtual = soma(conexao, kSqlAlteracoesDespesa, dataFinal, est) + desInicial;
    des.periodo = soma(conexao, kSqlLiquidada, dataFinal, est);
    const bool encerramento = dataFinal.month() == 12 && dataFinal.day() == 31;
    des.acumulada = encerramento ? soma(conexao, kSqlNaoProcessados, dataFinal, est) : 0.0;
    des.saldo = des.prevAtual - (des.acumulada + des.periodo);
    des.filtro = kSqlNaoProcessados;

    // The two deductions are not kept by the family database.
    l[2].prevInicial = 0.0;
    l[3].prevInicial = 0.0;

    // (II) net capital expenses: the capital expenses less the deductions (0).
    LinhaAnx9 &liq = l[4];
    liq.prevInicial = des.prevInicial;
    liq.prevAtual = des.prevAtual;
    liq.periodo = des.periodo;
    liq.acumulada = des.acumulada;
    liq.saldo = des.saldo;

    // (III) = (I - II): (a-d), (b)-(e+f), (c-g).
    LinhaAnx9 &res = l[5];
    res.prevAtual = rec.prevAtual - liq.prevAtual;
    res.periodo = 0;
    res.acumulada = rec.acumulada - (liq.periodo + liq.acumulada);
    res.saldo = rec.saldo - liq.saldo;
    return l;
}

void TRREO_ANX9::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("NATUR"), ftString, 1);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("CODIGO"), ftString, 20);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "SALDO"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("BIM"), ftInteger);
}

void TRREO_ANX9::PreencheTabelas(const LinhasAnx9 &linhas, int divisor, TClientDataSet &cdsReceitas,
                                 TClientDataSet &cdsDespesas, TClientDataSet &cdsApuracao, int bimestre)
{
    for (TClientDataSet *t : {&cdsReceitas, &cdsDespesas, &cdsApuracao}) {
        t->Close();
        DefineCampos(*t);
        t->CreateDataSet();
    }
    const double div = divisor > 0 ? double(divisor) : 1.0;
    for (const LinhaAnx9 &l : linhas) {
        TClientDataSet &t = l.grupo == 1 ? cdsReceitas : l.grupo == 2 ? cdsDespesas : cdsApuracao;
        t.Append();
        t.FieldByName(QStringLiteral("NATUR"))->SetAsString(l.natur);
        t.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        t.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(l.codigo);
        t.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        t.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        if (l.prevInicial)
            t.FieldByName(QStringLiteral("PREV_INICIAL"))->SetAsFloat(*l.prevInicial / div);
        t.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsFloat(l.prevAtual / div);
        t.FieldByName(QStringLiteral("PERIODO"))->SetAsFloat(l.periodo / div);
        t.FieldByName(QStringLiteral("ACUMULADA"))->SetAsFloat(l.acumulada / div);
        t.FieldByName(QStringLiteral("SALDO"))->SetAsFloat(l.saldo / div);
        t.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        t.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        t.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        t.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(divisor > 0 ? divisor : 1);
        if (bimestre > 0)
            t.FieldByName(QStringLiteral("BIM"))->SetAsInteger(bimestre);
        t.Post();
    }
    for (TClientDataSet *t : {&cdsReceitas, &cdsDespesas, &cdsApuracao})
        t->First();
}

QString RegistroAN11(const QString &tipo, const QString &codigo, const QDate &dataFinal, std::initializer_list<double> valores)
{
    QString r = QStringLiteral("11") + tipo + EspacosDireita(10, codigo) +
                QStringLiteral("%1%2").arg(dataFinal.year(), 4, 10, QLatin1Char('0')).arg(dataFinal.month(), 2, 10, QLatin1Char('0'));
    for (double v : valores)
        r += FormataValorSinal(v);
    if (tipo == QLatin1String("Rec"))
        r += QString(32, QLatin1Char(' '));
    return r;
}

} // namespace rreo
