// RREO annex IX on the demo databases: the six rows against sums computed in
// SQL as the annex's rules state them (the balance procedure joined by
// commitment), in a bounded number of statements; the whole print run of
// bimesters 1 and 6 against golden dumps of the three stored tables and of
// AN11-560.TXT, with the PDF's text and the SIGAP copies; the workbook's
// cells; stored tables written only at the end of a print that went through.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo09/RREO09Impressao.h"
#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/anexo09/RelRREO09.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace rreo;
using testsupport::escalar;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

// The annex is checked at three depths: the calculated rows, their conversion into tables and
// fixed-width records, and whole print runs. A run is opened, its choices are set in the fields of
// c, and BtnImprimirClick then leaves results in the store, the ui and the context for inspection.
// The run's linhasReais stay in reais while the stored tables take the printed unit, so
// comparisons between the two divide first. Bimesters 1 and 6 are the parameters because the
// unprocessed balances count only in the last one.
constexpr int kAno = 2014;

// Goes to the first of the next month and one day back, which gives the right length for February:
// 1 becomes 1 February, 1 March, then 28 February 2014; 6 becomes 31 December.
QDate fimBimestre(int b) { return QDate(kAno, 2 * b, 1).addMonths(1).addDays(-1); }
// In a Qt date format two single quotes print one literal quote, so the result is already a quoted
// SQL literal such as '28.02.2014' and goes into the statements without further quoting.
QString sqlData(const QDate &d) { return d.toString(QStringLiteral("''dd.MM.yyyy''")); }

// The process's demo database, or a copy of its own for a test that changes data.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

// ---------------------------------------------------------------- the rows

class Anx9Linhas : public ::testing::TestWithParam<int> {};

// Expected values are summed straight from the tables with the same cut-off date that Calcula
// receives. Initial amounts have no date filter, while alterations, receipts and liquidations stop
// at the end of the bimester.
TEST_P(Anx9Linhas, RowsMatchSqlSumsAndTheResultFollowsItsFormulas)
{
    const int b = GetParam();
    const QDate fim = fimBimestre(b);
    const QString df = sqlData(fim);
    auto c = conecta();
    Anx9Estatisticas est;
    const LinhasAnx9 l = TRREO_ANX9::Calcula(*c, fim, &est);
    // Six sums; the year-end balances only at the close of the exercise.
    EXPECT_EQ(est.consultas, b == 6 ? 7 : 6);

    const double recInicial = escalar(*c, QStringLiteral("SELECT SUM(TOTOR) FROM RECDIS WHERE CODRE LIKE '21%'"));
    const double recAlt = escalar(*c, QStringLiteral("SELECT SUM(A.VALOR) FROM RECALP A JOIN RECDIS R ON R.FICHA = A.FICHA"
                                                     " WHERE R.CODRE LIKE '21%' AND A.DTLAN <= %1").arg(df));
    const double realizada = escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                                        " WHERE R.CODRE LIKE '21%' AND E.DTLAN <= %1").arg(df));
    const double desInicial = escalar(*c, QStringLiteral("SELECT SUM(DOTAC) FROM DESORC WHERE CATEC LIKE '4%'"));
    const double desAlt = escalar(*c, QStringLiteral("SELECT SUM(A.VALOR) FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA"
                                                     " WHERE D.CATEC LIKE '4%' AND A.DTLAN <= %1").arg(df));
    // Liquidations carry no account filter of their own here: the capital category is read from
    // the commitment they belong to, joined by PKEMP, and the date is that of the liquidation.
    const double liquidada = escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM DESLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                                                        " WHERE E.CATEC LIKE '4%' AND L.DATAE <= %1").arg(df));
    // Per commitment, as the rule reads it: the balance procedure's rows of
    // the capital accounts of the budget.
    const double naoProcessados = escalar(*c, QStringLiteral(
        "SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR(%1) A JOIN DESPES E ON E.PKEMP = A.PKEMP"
        " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.EXTRA = 'N' AND D.CATEC LIKE '4%'").arg(df));
    // The demo has figures in every column the annex reads.
    EXPECT_GT(recInicial, 0);
    // These guards keep the comparisons below from passing merely because both sides are zero.
    EXPECT_GT(realizada, 0);
    EXPECT_GT(desInicial, 0);
    EXPECT_GT(liquidada, 0);
    // Only the close of the year uses this balance, so an empty result in bimester 1 is no
    // failure.
    if (b == 6) {
        EXPECT_GT(naoProcessados, 0);
    }

    // Rows are taken by position, which is one less than their ordem: 0 is the revenue, 1 the
    // capital expenses, 2 and 3 the rows expected at zero, 4 the net expenses and 5 the result.
    const LinhaAnx9 &rec = l[0], &des = l[1], &liq = l[4], &res = l[5];
    // Half a cent of tolerance absorbs floating-point differences between SQL's sums and the
    // engine's. prevInicial is optional, hence the dereference.
    EXPECT_NEAR(*rec.prevInicial, recInicial, 0.005);
    EXPECT_NEAR(rec.prevAtual, recInicial + recAlt, 0.005);
    // Revenue has no split between period and year-end: what was received up to the date is all in
    // acumulada.
    EXPECT_EQ(rec.periodo, 0.0);
    EXPECT_NEAR(rec.acumulada, realizada, 0.005);
    EXPECT_NEAR(rec.saldo, recInicial + recAlt - realizada, 0.005);

    EXPECT_NEAR(*des.prevInicial, desInicial, 0.005);
    EXPECT_NEAR(des.prevAtual, desInicial + desAlt, 0.005);
    EXPECT_NEAR(des.periodo, liquidada, 0.005);
    // In bimester 1 the expected balance is zero whatever the procedure returns. In bimester 6 it
    // adds to the liquidated amount: with 100 authorised, 60 liquidated and 10 unprocessed, saldo
    // is 30.
    const double f = b == 6 ? naoProcessados : 0.0;
    EXPECT_NEAR(des.acumulada, f, 0.005);
    EXPECT_NEAR(des.saldo, desInicial + desAlt - (liquidada + f), 0.005);

    // Rows 3 and 4 must hold plain zeros in these four columns; their initial forecast is not
    // checked here.
    for (int i : {2, 3}) {
        EXPECT_EQ(l[size_t(i)].prevAtual, 0.0);
        EXPECT_EQ(l[size_t(i)].periodo, 0.0);
        EXPECT_EQ(l[size_t(i)].acumulada, 0.0);
        EXPECT_EQ(l[size_t(i)].saldo, 0.0);
    }
    // (II) repeats the capital expenses; (III) = (I - II) column by column.
    EXPECT_EQ(liq.prevInicial, des.prevInicial);
    // Exact equality is meant here: with nothing to deduct in rows 3 and 4, the net row must carry
    // the same values, not recomputed ones that are merely close.
    EXPECT_EQ(liq.prevAtual, des.prevAtual);
    EXPECT_EQ(liq.periodo, des.periodo);
    EXPECT_EQ(liq.acumulada, des.acumulada);
    EXPECT_EQ(liq.saldo, des.saldo);
    EXPECT_DOUBLE_EQ(res.prevAtual, rec.prevAtual - liq.prevAtual);
    EXPECT_EQ(res.periodo, 0.0);
    // The result has one accumulated figure, so both expense columns are deducted from the
    // revenue: 100 received, 60 liquidated and 10 unprocessed give 30. Its own periodo therefore
    // stays at zero.
    EXPECT_DOUBLE_EQ(res.acumulada, rec.acumulada - (liq.periodo + liq.acumulada));
    EXPECT_DOUBLE_EQ(res.saldo, rec.saldo - liq.saldo);
    // The result's initial forecast is absent, which is different from zero: it ends up as a null
    // field in the stored table.
    EXPECT_FALSE(res.prevInicial.has_value());

    // The rows' identities, in order.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l[size_t(i)].ordem, i + 1);
    EXPECT_EQ(rec.filtro.contains(QLatin1String("RECEIT")), true);
    EXPECT_TRUE(des.filtro.contains(QLatin1String("CALCULA_APAGAR")));
}

// One bimester before the close and the close itself cover both branches of the year-end balance
// and of the statement count.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx9Linhas, ::testing::Values(1, 6));

TEST(Anx9Linhas, TablesInThousandsAreDividedWithoutRounding)
{
    LinhasAnx9 l;
    for (int i = 0; i < 6; ++i) {
        // The group decides the table a row lands in: index 0 goes to the first, 1 to 4 to the
        // second and 5 to the third, hence the record counts 1, 4 and 1 below.
        l[size_t(i)].grupo = i == 0 ? 1 : i == 5 ? 3 : 2;
        l[size_t(i)].ordem = i + 1;
    }
    l[0].prevInicial = 1234.56;
    l[0].prevAtual = 1234567.89;
    // A negative amount has to keep its sign and its small fraction: -20.5 becomes -0.0205, which
    // rounding to cents would turn into -0.02.
    l[1].acumulada = -20.5;
    TClientDataSet r, d, a;
    TRREO_ANX9::PreencheTabelas(l, 1000, r, d, a);
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(d.RecordCount(), 4);
    EXPECT_EQ(a.RecordCount(), 1);
    r.First();
    EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat(), 1234567.89 / 1000);
    EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("PREV_INICIAL"))->AsFloat(), 1.23456);
    d.First();
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat(), -0.0205);
    a.First();
    // Dividing by the unit must not turn a missing amount into zero.
    EXPECT_TRUE(a.FieldByName(QStringLiteral("PREV_INICIAL"))->IsNull());
}

// ---------------------------------------------------------------- import records

TEST(Anx9Arquivo, RecAndDesRecordsAre85Characters)
{
    // The layout is 2 characters of annex, 3 of kind, 10 of name and 6 of year and month, 21 in
    // all, followed by four amounts of 16: 21 + 64 = 85. With two amounts given, the last 32
    // characters are blanks.
    const QDate fim(2014, 2, 28);
    const QString rec = RegistroAN11(QStringLiteral("Rec"), QStringLiteral("OperCredit"), fim, {1234.5, -20});
    ASSERT_EQ(rec.size(), 85);
    EXPECT_EQ(rec.left(21), QStringLiteral("11RecOperCredit201402"));
    // An amount is a sign and 15 digits in cents without a decimal point, so 1234.5 is written as
    // 123450 padded with zeros.
    EXPECT_EQ(rec.mid(21, 16), QStringLiteral("+000000000123450"));
    EXPECT_EQ(rec.mid(37, 16), QStringLiteral("-000000000002000"));
    EXPECT_EQ(rec.right(32), QString(32, QLatin1Char(' ')));
    // A name longer than 10 characters is cut, "Desp Capitais longo" to "Desp Capit", so the date
    // and the amounts keep their columns.
    const QString des = RegistroAN11(QStringLiteral("Des"), QStringLiteral("Desp Capitais longo"), fim, {1, 2, 3, 4});
    ASSERT_EQ(des.size(), 85);
    EXPECT_EQ(des.left(21), QStringLiteral("11DesDesp Capit201402"));
    EXPECT_EQ(des.right(16), FormataValorSinal(4));
}

// ---------------------------------------------------------------- the print run

using ContextoTeste = testsupport::ContextoMarcasRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO09Impressao, ContextoTeste>;

using testsupport::dumpStoredTable;

// The order of the three dumps is part of the golden text, so changing it breaks the comparison
// even when the data is the same.
QString dumpTabelas(TMemoryStoredTables &store)
{
    return dumpStoredTable(store, kAnx9Receitas) + dumpStoredTable(store, kAnx9Despesas) + dumpStoredTable(store, kAnx9Apuracao);
}

// Bimester 1 printed in reais, bimester 6 in thousands: the stored tables
// follow the printed unit, the import file stays in reais.
class Anx9Impressao : public ::testing::TestWithParam<int> {};

TEST_P(Anx9Impressao, StoredTablesImportFilePdfAndSigapCopies)
{
    const int b = GetParam();
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    TRREO09Impressao &run = x.abre();
    // The choice is a zero-based index, so bimester b is item b - 1.
    run.c.combomes = b - 1;
    // Item 1 prints in thousands and 0 in reais, matching the divisor used below.
    run.c.grunid = b == 6 ? 1 : 0;
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(x.ui.visualizacoes, 1);
    // Outside MS the TCE-MS box is hidden and ticked: the annex counts as made.
    EXPECT_FALSE(run.c.ckmsVisivel);
    EXPECT_TRUE(x.ctx.marcas[9]);

    // The stored tables against the engine's rows in the printed unit.
    const double div = b == 6 ? 1000.0 : 1.0;
    TClientDataSet d;
    ASSERT_TRUE(x.store.load(kAnx9Despesas, d));
    ASSERT_EQ(d.RecordCount(), 4);
    d.First();
    // The expense table begins at ORDEM 2 because row 1 lives in the revenue table; its first
    // record is therefore linhasReais[1].
    EXPECT_EQ(d.FieldByName(QStringLiteral("ORDEM"))->AsInteger(), 2);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat(), run.linhasReais[1].prevAtual / div);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PERIODO"))->AsFloat(), run.linhasReais[1].periodo / div);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("PREV_INICIAL"))->AsFloat(), *run.linhasReais[1].prevInicial / div);
    // Each SIGAP copy must equal its stored table. Both dumps are given the same key, so a
    // difference can only come from the contents.
    for (const auto &[chave, sufixo] : {std::pair{kAnx9Receitas, kSufixoSigapAnx9R}, std::pair{kAnx9Despesas, kSufixoSigapAnx9D},
                                        std::pair{kAnx9Apuracao, kSufixoSigapAnx9A}}) {
        TClientDataSet t, s;
        ASSERT_TRUE(x.store.load(chave, t));
        ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, sufixo), s)) << sufixo.toStdString();
        EXPECT_EQ(testsupport::dumpTable(s, chave), testsupport::dumpTable(t, chave));
    }

    // The import file in reais: the revenue line carries the initial forecast
    // in the first bimester and what was realised.
    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    const QStringList linhas = arquivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 5); // header, Rec, three Des
    const LinhaAnx9 &rec = run.linhasReais[0];
    // Amounts start at columns 21, 37, 53 and 69, each 16 wide. The first one of the revenue line
    // holds the initial forecast in bimester 1 and zero in bimester 6, although the stored row
    // keeps the forecast in both.
    EXPECT_EQ(linhas[1].mid(21, 16), FormataValorSinal(b == 1 ? *rec.prevInicial : 0.0));
    EXPECT_EQ(linhas[1].mid(37, 16), FormataValorSinal(rec.acumulada));
    EXPECT_NE(rec.acumulada, 0.0);
    const LinhaAnx9 &des = run.linhasReais[1];
    // The second amount of the expense line is the alteration alone, updated minus initial, not
    // the updated total held in the row.
    EXPECT_EQ(linhas[2].mid(37, 16), FormataValorSinal(des.prevAtual - *des.prevInicial));
    EXPECT_EQ(linhas[2].mid(69, 16), FormataValorSinal(des.acumulada));
    // Starts at 1 because the header is not held to the length of the amount records.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(linhas[i].size(), 85) << i;

    const QString dump = dumpTabelas(x.store) + QStringLiteral("# AN11-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo09/golden/RREO09_BIM%1.txt").arg(b)));

    // The PDF: titles, the three tables' rows and the result's amount.
    ASSERT_FALSE(run.ultimoPdf().isEmpty());
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX09%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf());
    for (const char *t : {"DEMONSTRATIVO DAS RECEITAS OP. CRÉDITO E DESPESA DE CAPITAL", "RECEITAS DE OPERAÇÃO DE CRÉDITO (I)",
                          "DESPESAS DE CAPITAL LÍQUIDA (II)", "RESULTADO PARA APURAÇÃO DA REGRA DE OURO (III) = (I - II)",
                          "PROCESSADOS", "(b)-(e+f)", "Notas:"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    // The PDF shows Brazilian separators, so 1234.5 is searched for as 1.234,50. In thousands the
    // figure is rounded to a whole number for display, while the stored table keeps its fraction.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const double resultado = run.linhasReais[5].acumulada / div;
    const QString texto = b == 6 ? br.toString(std::round(resultado), 'f', 0) : br.toString(resultado, 'f', 2);
    EXPECT_TRUE(pdf.contains(texto)) << texto.toStdString() << "\n" << pdf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx9Impressao, ::testing::Values(1, 6));

using testsupport::FormPlanilha;

// Creates an empty file, closed when f goes out of scope. It throws instead of using ASSERT_TRUE
// because fatal googletest assertions work only in functions that return void.
QString criaPlanilha(const QTemporaryDir &raiz)
{
    const QString xls = raiz.filePath(QStringLiteral("ma.xls"));
    QFile f(xls);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create the workbook");
    return xls;
}

TEST(Anx9Impressao, MaranhaoSheet11CellsReadBackFromTheTables)
{
    auto c = conecta();
    testsupport::ExecucaoPlanilhaRreo<TRREO09Impressao, ContextoTeste> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    ASSERT_TRUE(QDir().mkpath(x.raiz.path() + QStringLiteral("/exporta")));
    TRREO09Impressao &run = x.abre();
    // Item 5 is bimester 6, so the year-end balances are present and the F column has something to
    // compare.
    run.c.combomes = 5;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 11);

    TClientDataSet r, d;
    ASSERT_TRUE(x.store.load(kAnx9Receitas, r));
    ASSERT_TRUE(x.store.load(kAnx9Despesas, d));
    auto celula = [&](const char *n) { return x.celula(n); };
    r.First();
    EXPECT_EQ(celula("B13").toDouble(), r.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat());
    EXPECT_EQ(celula("D13").toDouble(), r.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat());
    d.First();
    // Sheet rows 20 to 22 take the first three expense records in order; d.Next() keeps both in
    // step, and the fourth record, the net expenses, is never reached.
    for (int linha : {20, 21, 22}) {
        const QString n = QString::number(linha);
        EXPECT_EQ(x.ui.p.celulas.at(QStringLiteral("B") + n).toDouble(), d.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat());
        EXPECT_EQ(x.ui.p.celulas.at(QStringLiteral("D") + n).toDouble(), d.FieldByName(QStringLiteral("PERIODO"))->AsFloat());
        EXPECT_EQ(x.ui.p.celulas.at(QStringLiteral("F") + n).toDouble(), d.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat());
        d.Next();
    }
    EXPECT_GT(celula("F20").toDouble(), 0.0); // the unprocessed unpaid of the close
    // Net capital expenses and the result have no workbook row.
    for (const char *n : {"B23", "B24", "B25", "D29"})
        EXPECT_FALSE(celula(n).isValid()) << n;
    EXPECT_EQ(celula("A3").toString(), run.cabecalho().clnt1);
    EXPECT_TRUE(celula("A7").toString().startsWith(QStringLiteral("PERIODO: Janeiro a Dezembro 2014")));
    EXPECT_EQ(celula("A29").toString(), run.cabecalho().fonteRel);
    // Two revenue cells, three rows of three expense cells and the texts in A3, A7 and A29 make
    // 14, so a cell written anywhere else fails the test.
    EXPECT_EQ(x.ui.p.celulas.size(), 14u);
}

TEST(Anx9Impressao, APrintThatFailsBeforeItsEndLeavesThePreviousTablesAndWritesNoHalf)
{
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    // A successful run of bimester 1 comes first: its tables and SIGAP copy are the state that the
    // failing run must leave untouched.
    x.abre().c.combomes = 0;
    ASSERT_TRUE(x.run.BtnImprimirClick());
    const QString antes = dumpTabelas(x.store);
    const QString sigapAntes = dumpStoredTable(x.store, TAnnexRun::chaveSigap(1, kSufixoSigapAnx9R));

    // Bimester 6 for an entity of MA whose workbook cannot be filled: the run
    // stops in the workbook step, after its preview.
    x.ctx.estado = QStringLiteral("MA");
    FormPlanilha ui;
    ui.caminho = criaPlanilha(x.raiz);
    ui.semPlanilha = true;
    // A second run over the same context, and so the same store, as the first; otherwise unchanged
    // tables would prove nothing. Only the ui differs.
    TRREO09Impressao run(x.ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 5;
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    // Queued before the click, since the question is asked during the print and needs its answer
    // waiting.
    mensagens->answerNext(w284::ui::mrYes); // export to the workbook
    EXPECT_FALSE(run.BtnImprimirClick());
    EXPECT_TRUE(mensagens->texts().join(QLatin1Char(' ')).contains(QStringLiteral("planilhas"))) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    // The preview did happen, which places the failure after it and shows that a preview alone
    // stores nothing.
    EXPECT_EQ(ui.visualizacoes, 1);
    EXPECT_EQ(dumpTabelas(x.store), antes);
    // Bimester 6 was never printed before, so its SIGAP keys must not exist at all, while the copy
    // of bimester 1 keeps its contents.
    EXPECT_FALSE(x.store.exists(TAnnexRun::chaveSigap(6, kSufixoSigapAnx9R)));
    EXPECT_FALSE(x.store.exists(TAnnexRun::chaveSigap(6, kSufixoSigapAnx9D)));
    EXPECT_EQ(dumpStoredTable(x.store, TAnnexRun::chaveSigap(1, kSufixoSigapAnx9R)), sigapAntes);

    // A store that refuses the second table: the print reports it, and the
    // third is not written either.
    TMemoryStoredTables recusa;
    // The second key in saving order is refused, which tells stopping at the failure from carrying
    // on with the third table. Whether the first table remains is not asserted.
    recusa.failSaveKey = kAnx9Despesas;
    ContextoTeste ctx2(*c, recusa, x.raiz.path());
    ctx2.sigap = false;
    TInterfaceLote ui2;
    TRREO09Impressao run2(ctx2, ui2);
    run2.FormCreate();
    run2.FormShow();
    run2.c.combomes = 0;
    EXPECT_FALSE(run2.BtnImprimirClick());
    EXPECT_FALSE(ui2.erros().isEmpty());
    EXPECT_FALSE(recusa.exists(kAnx9Apuracao));
}

TEST(Anx9Impressao, TceMsBoxShownOnlyForMsAndItsStateReachesTheFlag)
{
    auto c = conecta();
    Execucao x(*c);
    x.ctx.estado = QStringLiteral("MS");
    x.ctx.sigap = false;
    TRREO09Impressao &run = x.abre();
    EXPECT_TRUE(run.c.ckmsVisivel);
    // The box starts ticked in MS too, so it has to be cleared by hand below for the flag to come
    // out false.
    EXPECT_TRUE(run.c.ckms);
    run.c.ckms = false;
    // Item 2 is bimester 3; the state of the box must reach the flag outside the two parameterised
    // bimesters as well.
    run.c.combomes = 2;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
    EXPECT_FALSE(x.ctx.marcas.at(9));
}

TEST(Anx9Impressao, PiauiLayoutChoicePrintsTheCourtHeading)
{
    auto c = conecta();
    Execucao x(*c);
    x.ctx.estado = QStringLiteral("PI");
    TRREO09Impressao &run = x.abre();
    ASSERT_TRUE(run.c.rgVisivel);
    EXPECT_EQ(run.c.rgItens, (QStringList{QStringLiteral("ANEXO 9 STN"), QStringLiteral("ANEXO 32 TCE-PI")}));
    // Selects the second item, the court's layout; item 0 is the STN one.
    run.c.rg = 1;
    run.c.combomes = 1;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
    ASSERT_TRUE(x.ui.ultimoDocumento);
    // Read from the document handed to the preview, first page only, where the heading and the
    // reference period are printed; item 1 of the bimesters gives March and April.
    const QString texto = x.ui.ultimoDocumento->pageTexts(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANEXO XXXII")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Referência:  Março - Abril/2014")));
}

// Goes through the tool's catalogue on an installation of its own instead of building the run by
// hand. For bimester 1 it expects the PDF and two of the three tables to be reported by name.
TEST(Anx9Catalogo, HeadlessToolPrintsAnnexIX)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo9"), QStringLiteral("RREO9"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX091.PDF"),
         QStringLiteral("Tabela: RREO_ANEXO09_R.XML"),
         QStringLiteral("Tabela: RREO_ANEXO09_A.XML")});
}

} // namespace
