// RREO annex V's print run on the demo databases: bimesters 1 and 6 for RO and
// for another state against golden dumps of the stored table, the Maranhão
// rows and AN06-560.TXT, with the AUX and SIGAP copies, the PDF's text and the
// goal (typed in thousands, stored in reais, printed in the unit); the goal's
// bad input and a damaged goal table; the warnings of a zero goal and of an
// empty account list; sheet 6 of a real workbook read back; the headless tool.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaTeste.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo05/RREO05Impressao.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/PlanilhaMA.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

using testsupport::kAno;

// A test that changes the database passes a directory for a private copy; the tests that only read
// pass nothing.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

using ContextoTeste = testsupport::ContextoRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO05Impressao>;

// Formats a value as the PDF prints it: 2345670 with two places gives 2.345.670,00.
QString brl(double v, int casas)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas);
}

// One print to check: bimestre counts from 1, and grunid is 0 for reais or 1 for thousands.
struct Caso {
    int bimestre;
    const char *uf;
    int grunid;
};

// Only the TEST_P below uses this fixture. The plain TESTs with the same suite name get no
// parameter, and the instantiation's prefix keeps the two suites apart in the test list.
class Anx5Impressao : public ::testing::TestWithParam<Caso> {};

// Follows one goal and one print through each output in turn: the stored table and its copies, the
// Maranhão rows, the import file, the golden dump and the PDF. Later checks reuse the tables
// loaded after the print, so the order matters.
TEST_P(Anx5Impressao, StoredCopiesMaranhaoRowsImportFileAndPdf)
{
    const Caso caso = GetParam();
    const QString uf = QString::fromLatin1(caso.uf);
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    x.ctx.estado = uf;
    TRREO05Impressao &run = x.abre();
    // The goal table is made on the first show, with its single row at zero.
    ASSERT_TRUE(x.store.exists(kAnx5Meta));
    EXPECT_EQ(run.valorMeta(), 0.0);
    // The combo counts from 0, so bimester 6 is index 5.
    run.c.combomes = caso.bimestre - 1;
    run.c.grunid = caso.grunid;
    // Typed while the unit shows: 2.345,67 thousands are R$ 2,345,670.00.
    ASSERT_TRUE(run.ConfirmaMeta(caso.grunid == 1 ? QStringLiteral("2.345,67") : QStringLiteral("2345670")));
    EXPECT_DOUBLE_EQ(run.valorMeta(), 2345670.0);
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(run.estatisticas.consultas, 2);
    EXPECT_EQ(x.ui.aguarde, QStringList{QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 05")});

    TClientDataSet t, aux, sigap, ma;
    ASSERT_TRUE(x.store.load(kAnx5, t));
    ASSERT_TRUE(x.store.load(kAnx5Aux, aux));
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(caso.bimestre, kSufixoSigapAnx5), sigap));
    ASSERT_TRUE(x.store.load(kAnx5MA, ma));
    // The copies are dumped under the same key as the main table, so only a difference in their
    // contents can fail the comparison.
    EXPECT_EQ(testsupport::dumpTable(aux, kAnx5), testsupport::dumpTable(t, kAnx5));
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx5), testsupport::dumpTable(t, kAnx5));
    EXPECT_EQ(sigap.RecordCount(), uf == QLatin1String("RO") ? 19 : 21);
    // The goal's workbook row is in the printed unit like the others.
    ma.Last();
    EXPECT_EQ(ma.FieldByName(QStringLiteral("LINHA"))->AsInteger(), 30);
    EXPECT_DOUBLE_EQ(ma.FieldByName(QStringLiteral("G"))->AsFloat(), caso.grunid == 1 ? 2345.67 : 2345670.0);

    // The import file: reais whatever the unit, every detail line 85 long.
    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    const QStringList linhas = arquivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 10);
    // Starts at 1 because the first line of the file is not a detail line.
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].size(), 85) << linhas[i].toStdString();
    // The year and the bimester's last month. This choice and the date checks on the PDF know only
    // bimesters 1 and 6, so a Caso with another bimester needs its own values here.
    const QString mes = caso.bimestre == 6 ? QStringLiteral("201412") : QStringLiteral("201402");
    EXPECT_EQ(linhas[1].left(15), QStringLiteral("06RecRECPRIVATI"));
    // The widths add up to the 85 checked above: 15 for the codes, 6 for the month, 16 for each of
    // the two values and 32 blanks. The goal is expected in reais even when 2.345,67 was typed in
    // thousands.
    EXPECT_EQ(linhas[2], QStringLiteral("06RecMETA_RN   ") + mes + FormataValorSinal(0) + FormataValorSinal(2345670) +
                             QString(32, QLatin1Char(' ')));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("06ConATIVOFINAN") + mes));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("06ConRESTOSPGAR") + mes));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("06ConRESTPGARPS") + mes));
    // linhasReais keeps the values in reais whatever unit was chosen, so it can be compared with
    // the import file directly.
    for (const LinhaAnx5 &l : run.linhasReais) {
        if (l.def.exportar == QLatin1String("DIVICONSOL")) {
            EXPECT_TRUE(arquivo.contains(QStringLiteral("06ConDIVICONSOL") + mes + FormataValorSinal(0) +
                                         FormataValorSinal(0) + FormataValorSinal(l.bimAtual)));
        }
    }

    const QString dump = testsupport::dumpTable(t, kAnx5) + testsupport::dumpTable(ma, kAnx5MA) +
                         QStringLiteral("# AN06-560.TXT\n") + arquivo;
    // The golden file's name carries the state and the bimester but not the unit, although the
    // Maranhão rows depend on it. Each pair of state and bimester can therefore appear in one unit
    // only.
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo05/golden/RREO05_%1_BIM%2.txt").arg(uf).arg(caso.bimestre)));

    // The PDF: headings, the three dates, the result, the goal in the unit.
    ASSERT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX05%1.PDF").arg(caso.bimestre)));
    const QString pdf = textoPdf(run.ultimoPdf());
    // QFile::copy does not overwrite, so a PDF kept from an earlier run has to be deleted before a
    // new one can take its place.
    if (qEnvironmentVariableIsSet("W284_KEEP_TEST_OUTPUT")) // look at the PDF by eye
        QFile::copy(run.ultimoPdf(), QDir::temp().filePath(QStringLiteral("RREO05_%1_%2.pdf").arg(uf).arg(caso.bimestre)));
    for (const QString &s : {QStringLiteral("DEMONSTRATIVO DO RESULTADO NOMINAL"), QStringLiteral("DÍVIDA CONSOLIDADA (I)"),
                             QStringLiteral("Em 31 Dez 2013"), QStringLiteral("RESULTADO NOMINAL"),
                             QStringLiteral("DISCRIMINAÇÃO DA META FISCAL"), QStringLiteral("REGIME PREVIDENCIÁRIO"),
                             QStringLiteral("RREO – Anexo 5 (LRF, art 53, inciso III)")})
        EXPECT_TRUE(pdf.contains(s)) << s.toStdString();
    EXPECT_TRUE(pdf.contains(caso.bimestre == 6 ? QStringLiteral("Em 31 Dez 2014") : QStringLiteral("Em 28 Fev 2014")));
    // Bimester 6 is compared with the end of October. Bimester 1 has no earlier bimester in the
    // year, so its column keeps a general heading instead of a date.
    EXPECT_TRUE(pdf.contains(caso.bimestre == 6 ? QStringLiteral("Em 31 Out 2014") : QStringLiteral("Bim Anterior")));
    // Thousands print without decimals, so 2345.67 becomes 2.346, while reais keep both places.
    EXPECT_TRUE(pdf.contains(caso.grunid == 1 ? QStringLiteral("2.346") : QStringLiteral("2.345.670,00")));
    EXPECT_TRUE(pdf.contains(caso.grunid == 1 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1")));
    EXPECT_TRUE(pdf.contains(uf == QLatin1String("RO") ? QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (VII)")
                                                       : QStringLiteral("Passivo Atuarial")));
    t.First();
    t.Locate(QStringLiteral("SEQ"), {1});
    // The stored value is looked for in the PDF without dividing it, because this table, unlike
    // linhasReais, is already in the printed unit.
    const double divida = t.FieldByName(QStringLiteral("BIM_ATUAL"))->AsFloat();
    EXPECT_TRUE(pdf.contains(brl(divida, caso.grunid == 1 ? 0 : 2))) << brl(divida, 2).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BimestresEstados, Anx5Impressao,
                         ::testing::Values(Caso{1, "SP", 0}, Caso{6, "SP", 1}, Caso{1, "RO", 0}, Caso{6, "RO", 1}),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             // Names such as SP_bim1 use only letters, digits and underscores, as
                             // GoogleTest requires. They must also be unique, which again rules
                             // out the same state and bimester in two units.
                             return std::string(i.param.uf) + "_bim" + std::to_string(i.param.bimestre);
                         });

// The TCE-PI layout prints the regulation line in its footer as every other
// statement does.
TEST(Anx5Impressao, TcePiLayoutKeepsTheRegulationLineInTheFooter)
{
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    // The state is set before the form opens, since rgVisivel is read straight after opening and
    // must already reflect it.
    x.ctx.estado = QStringLiteral("PI");
    TRREO05Impressao &run = x.abre();
    ASSERT_TRUE(run.c.rgVisivel);
    run.c.rg = 1;
    run.c.combomes = 0;
    ASSERT_TRUE(x.imprime());
    const QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Portaria Nº 637 de 2012"))) << pdf.toStdString();
}

TEST(Anx5Meta, NotANumberIsRefusedAndADamagedTableIsToldAndKept)
{
    auto c = conecta();
    Execucao x(*c);
    TRREO05Impressao &run = x.abre();
    ASSERT_TRUE(run.ConfirmaMeta(QStringLiteral("-1.500,25")));
    EXPECT_DOUBLE_EQ(run.valorMeta(), -1500.25);
    // The packet's bytes are kept so that each refused input can be shown to leave the stored goal
    // untouched, not merely equal in value.
    const QByteArray guardado = x.store.packets.value(kAnx5Meta);
    x.ui.limpaMensagens();
    // An empty text is refused as well and does not count as zero. The others fail for having no
    // digits, more than one comma, or a letter after the number.
    for (const char *ruim : {"abc", "", "1,2,3", "12x"}) {
        EXPECT_FALSE(run.ConfirmaMeta(QString::fromLatin1(ruim))) << ruim;
        EXPECT_EQ(x.store.packets.value(kAnx5Meta), guardado);
        EXPECT_DOUBLE_EQ(run.valorMeta(), -1500.25);
    }
    // One message for each of the four refusals. The list was cleared after the accepted goal, so
    // nothing earlier is counted.
    ASSERT_EQ(x.ui.mensagens().size(), 4u);
    EXPECT_TRUE(x.ui.mensagens()[0].texto.startsWith(QStringLiteral("O valor informado para a meta fiscal não é um número")));
    // The box shows the goal in the unit chosen.
    EXPECT_EQ(run.textoMeta(), QStringLiteral("-1500,25"));
    run.c.grunid = 1;
    // -1500.25 divided by 1000 is -1.50025, shown with two places. Changing the unit alters only
    // the text, not the stored goal.
    EXPECT_EQ(run.textoMeta(), QStringLiteral("-1,50"));
    // With a comma present the dots are thousands separators; a single dot without a comma is the
    // decimal point. Outer blanks and the R$ sign are ignored.
    const std::pair<const char *, double> lidos[] = {{"1.234.567,89", 1234567.89}, {"1234567.89", 1234567.89},
                                                     {" 10,5 ", 10.5}, {"R$ 7", 7}, {"-3", -3}};
    // -999 is none of the expected values, so a text that could not be read shows up as a plain
    // mismatch.
    for (const auto &[texto, valor] : lidos)
        EXPECT_DOUBLE_EQ(LeValorDigitado(QString::fromLatin1(texto)).value_or(-999), valor) << texto;

    // A damaged stored goal: told, left as it is, the print goes on at zero.
    x.store.packets[kAnx5Meta] = QByteArray("<DATAPACKET quebrado");
    x.ui.limpaMensagens();
    // A second run on the same context and store is needed because the first one already holds a
    // good goal in memory. FormCreate and FormShow are called in the order the form itself goes
    // through.
    TRREO05Impressao outra(x.ctx, x.ui);
    outra.FormCreate();
    outra.FormShow();
    // Checked after the show and again after the print, since neither may replace the damaged
    // packet with a fresh zero goal.
    EXPECT_EQ(x.store.packets.value(kAnx5Meta), QByteArray("<DATAPACKET quebrado"));
    ASSERT_FALSE(x.ui.erros().isEmpty());
    EXPECT_TRUE(x.ui.erros().first().contains(QStringLiteral("não pôde ser lida")));
    outra.c.combomes = 0;
    EXPECT_TRUE(outra.BtnImprimirClick());
    EXPECT_EQ(x.store.packets.value(kAnx5Meta), QByteArray("<DATAPACKET quebrado"));
    // The print may give other messages too, so the zero-goal warning is searched for at any
    // position.
    bool avisoMeta = false;
    for (const auto &m : x.ui.mensagens())
        avisoMeta = avisoMeta || m.texto == kAvisoMetaAnx5;
    EXPECT_TRUE(avisoMeta);
}

// An empty account list does not stop the print: the line stays in the table at zero and the user
// is told which lines are affected.
TEST(Anx5Impressao, EmptyAccountListIsToldAndTheLinePrintsZero)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    c->ExecuteDirect(QStringLiteral("DELETE FROM STN_SQL WHERE ANEXO = 'RREO05' AND ITEM IN (4, 25)"));
    Execucao x(*c);
    TRREO05Impressao &run = x.abre();
    run.c.combomes = 2;
    ASSERT_TRUE(run.BtnImprimirClick());
    EXPECT_EQ(run.listasVazias, (QList<int>{4, 25}));
    QString aviso;
    // aviso stays empty when no message matches, and the two checks below then fail.
    for (const auto &m : x.ui.mensagens())
        if (m.texto.contains(QStringLiteral("não têm contas")))
            aviso = m.texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("4 - Demais Haveres Financeiros"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("25 - Investimentos"))) << aviso.toStdString();
    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx5, t));
    ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), {4}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("BIM_ATUAL"))->AsFloat(), 0.0);
}

// Uses x.run without showing the form, so no bimester is chosen yet and the first call must return
// nothing and give one message.
TEST(Anx5Impressao, ContasNeedsABimesterAndGivesTheYearToTheBimesterEnd)
{
    auto c = conecta();
    Execucao x(*c);
    TRREO05Impressao &run = x.run;
    run.FormCreate();
    QDate dti, dtf;
    EXPECT_FALSE(run.ItensContas(&dti, &dtf).has_value());
    ASSERT_EQ(x.ui.mensagens().size(), 1u);
    EXPECT_EQ(x.ui.mensagens()[0].texto, kEscolhaBimestreAnx5);
    // Index 3 is the fourth bimester, July and August. The period still begins on 1 January,
    // because the balances accumulate over the year.
    run.c.combomes = 3;
    const auto itens = run.ItensContas(&dti, &dtf);
    ASSERT_TRUE(itens.has_value());
    // Two of the 13 items are headings without accounts.
    EXPECT_EQ(itens->size(), 13);
    EXPECT_EQ(dti, QDate(kAno, 1, 1));
    EXPECT_EQ(dtf, QDate(kAno, 8, 31));
}

// Fills a real workbook for bimester 2 and reads the copy back, comparing its cells with the
// stored table.
TEST(Anx5Impressao, MaranhaoSheet6OfARealWorkbook)
{
    auto c = conecta();
    testsupport::ExecucaoPlanilhaRreo<TRREO05Impressao, ContextoTeste, testsupport::PlanilhaRealMA> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    TRREO05Impressao &run = x.abre();
    ASSERT_TRUE(run.ConfirmaMeta(QStringLiteral("500000")));
    run.c.combomes = 1;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    const QString copia = x.ui.planilhaMA.caminhoPreenchida();
    ASSERT_FALSE(copia.isEmpty());

    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx5, t));
    // Moves the table's cursor to the row asked for on each call, so the checks below can come in
    // any order.
    auto valor = [&](int seq, const char *campo) {
        EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
        return t.FieldByName(QString::fromLatin1(campo))->AsFloat();
    };
    auto celula = [&](const char *c) { return QString::fromStdString(testsupport::leCelula(copia, 6, c).valor); };
    EXPECT_TRUE(celula("A7").startsWith(QStringLiteral("PERIODO: Janeiro a Abril 2014/BIMESTRE"))) << celula("A7").toStdString();
    // Columns B, D and F hold the previous year's end, the previous bimester's end and the chosen
    // bimester's end, here December, February and April.
    EXPECT_EQ(celula("B11"), QStringLiteral("Em 31 Dez 2013"));
    EXPECT_EQ(celula("D11"), QStringLiteral("Em 28 Fev 2014"));
    EXPECT_EQ(celula("F11"), QStringLiteral("Em 30 Abr 2014"));
    EXPECT_EQ(celula("F34"), QStringLiteral("JAN A ABR 2014"));
    EXPECT_DOUBLE_EQ(celula("B13").toDouble(), valor(1, "EXER_ANT"));
    EXPECT_DOUBLE_EQ(celula("F15").toDouble(), valor(3, "BIM_ATUAL"));
    // Line 17 (unpaid commitments) goes in with its sign turned.
    EXPECT_DOUBLE_EQ(celula("F17").toDouble(), -valor(5, "BIM_ATUAL"));
    EXPECT_DOUBLE_EQ(celula("E30").toDouble(), 500000.0);
    EXPECT_DOUBLE_EQ(celula("D38").toDouble(), valor(19, "BIM_ANT"));
    EXPECT_DOUBLE_EQ(celula("F45").toDouble(), valor(29, "BIM_ATUAL"));
    EXPECT_FALSE(celula("A47").isEmpty());
}

// A missing workbook does not fail the print: it returns true, gives one message and goes on to
// the import file.
TEST(Anx5Impressao, MaranhaoWithoutWorkbookPathIsToldWithoutAsking)
{
    auto c = conecta();
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx(*c, store, raiz.path());
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/exporta")));
    ctx.estado = QStringLiteral("MA");
    // Answers that this is not a batch run, so a question to the user would be possible and its
    // absence means something.
    struct Janela : TInterfaceLote {
        bool emLote() const override { return false; }
    } ui; // the window with no RREO list open: no path
    TRREO05Impressao run(ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 0;
    EXPECT_TRUE(run.BtnImprimirClick());
    int caminho = 0, perguntas = 0;
    for (const auto &m : ui.mensagens()) {
        // Each comparison adds 1 when true, so the test can demand exactly one message about the
        // workbook and no confirmation at all.
        caminho += m.texto == kPlanilhaNaoExiste;
        perguntas += m.tipo == w284::ui::MessageKind::Confirmacao;
    }
    EXPECT_EQ(caminho, 1);
    EXPECT_EQ(perguntas, 0);
    // The import file still follows.
    EXPECT_FALSE(run.ultimoArquivoTexto().isEmpty());
}

// Prints the annex through the command-line tool on its own demo installation. The bimester, 6, is
// the last digit of the expected PDF's name.
TEST(Anx5Catalogo, HeadlessToolPrintsAnnexV)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo05"), QStringLiteral("RREO5"), QStringLiteral("6"),
        {QStringLiteral("STN_RREO_ANX056.PDF"), QStringLiteral("AN06-560.TXT")});
}

} // namespace
