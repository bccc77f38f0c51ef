// RREO annex XIII's print run on the demo database: the two typed tables made
// on the first show, a missing one rebuilt by itself while the other keeps
// what was typed, the rows fixed; bimesters 1 and 6 printed with the stored
// tables equal to what was typed (golden dumps) and the PDF's text; a print
// without a period stores and prints nothing; a damaged stored table is told,
// kept, and costs nothing typed in the other; the headless tool.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo13/RREO13Impressao.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using testsupport::textoPdf;

constexpr int kAno = 2014;

using ContextoTeste = testsupport::ContextoRreoTeste;

// Writes an amount the way the PDF text is searched for it: 21030.25 becomes 21.030,25.
QString brl(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

// The index in this list is the c of esp(): digitaEsp and confereDigitado both walk it, so SALDO,
// index 3, carries 30 in its amount.
const QStringList kCamposEsp = {QStringLiteral("SALDO_INICIAL"), QStringLiteral("BIMESTRE"), QStringLiteral("ACUMULADA"),
                                QStringLiteral("SALDO")};
// Two digits, padded with zero: 3 gives COLUNA03 and 10 gives COLUNA10.
QString coluna(int i) { return QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0')); }

// What the user types: each cell its own amount.
double esp(int seq, int c) { return 1000.0 * seq + 10.0 * c + 0.25; }
// Row 4, column 10 gives 500000 + 10000 + 0.04 = 510000.04. No two cells of the table share an
// amount, so one stored in the wrong place fails the check.
double des(int linha, int i) { return 100000.0 * (linha + 1) + 1000.0 * i + 0.01 * linha; }

// Members are built in the order declared, and ctx takes the connection, the store and the folder,
// so these three must stay above it. The store outlives a single run, which lets a test open the
// annex again over what an earlier run saved.
struct Cenario {
    std::unique_ptr<TSQLConnection> conexao = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx{*conexao, store, raiz.path()};
    TInterfaceLote ui;

    // Runs the two form events in order, create and then show. On an empty store this leaves both
    // tables made; on a filled one the run works from what is stored.
    std::unique_ptr<TRREO13Impressao> abre()
    {
        auto run = std::make_unique<TRREO13Impressao>(ctx, ui);
        run->FormCreate();
        run->FormShow();
        return run;
    }
    // Matches part of a message's text among those gathered so far; tests call limpaMensagens()
    // before the step they check, so an older message can't satisfy them.
    bool mensagem(const QString &parte) const
    {
        for (const auto &m : ui.mensagens())
            if (m.texto.contains(parte))
                return true;
        return false;
    }
};

void digitaEsp(TRREO13Impressao &run)
{
    TClientDataSet &t = run.cdsXML_ESP;
    for (t.First(); !t.Eof(); t.Next()) {
        // The amounts come from the row's own SEQ, not from its position: SEQ 7 gets 7000.25,
        // 7010.25, 7020.25 and 7030.25.
        const int seq = t.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        t.Edit();
        for (int c = 0; c < kCamposEsp.size(); ++c)
            t.FieldByName(kCamposEsp.at(c))->SetAsFloat(esp(seq, c));
        t.Post();
    }
}

// Each row found by its title (the rows share SEQ 1); the last one is left
// in edit, as a grid leaves the cell being typed.
void digitaDes(TRREO13Impressao &run)
{
    TClientDataSet &t = run.cdsXML_DES;
    const auto &linhas = LinhasDesAnx13();
    for (int linha = 0; linha < int(linhas.size()); ++linha) {
        // Posts the row typed in the pass before. Nothing here posts the last one, so
        // salvaTabelas() or BtnImprimirClick() must take it in as well, which confereDigitado then
        // checks.
        if (t.State() == dsEdit)
            t.Post();
        ASSERT_TRUE(t.Locate(QStringLiteral("TITULO"), {QString::fromUtf8(linhas[size_t(linha)].titulo)}));
        t.Edit();
        for (int i = 0; i < kAnx13Anos; ++i)
            t.FieldByName(coluna(i))->SetAsFloat(des(linha, i));
    }
}

// Reads back from the store, not from the run's datasets, so it sees only what was really saved. A
// false flag expects zero in that table's amounts, as in a newly made one.
void confereDigitado(IStoredTables &store, bool comEsp, bool comDes)
{
    TClientDataSet e, d;
    ASSERT_TRUE(store.load(kAnx13Esp, e));
    ASSERT_TRUE(store.load(kAnx13Des, d));
    ASSERT_EQ(e.RecordCount(), 21);
    ASSERT_EQ(d.RecordCount(), 5);
    for (e.First(); !e.Eof(); e.Next()) {
        const int seq = e.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        for (int c = 0; c < kCamposEsp.size(); ++c)
            EXPECT_EQ(e.FieldByName(kCamposEsp.at(c))->AsFloat(), comEsp ? esp(seq, c) : 0.0) << seq;
    }
    int linha = 0;
    for (d.First(); !d.Eof(); d.Next(), ++linha) {
        EXPECT_EQ(d.FieldByName(QStringLiteral("TITULO"))->AsString(), QString::fromUtf8(LinhasDesAnx13()[linha].titulo));
        for (int i = 0; i < kAnx13Anos; ++i)
            EXPECT_EQ(d.FieldByName(coluna(i))->AsFloat(), comDes ? des(linha, i) : 0.0) << linha << " " << i;
    }
}

TEST(Anx13Tabelas, TheFirstShowMakesBothAndAMissingOneIsRebuiltByItself)
{
    Cenario s;
    {
        auto run = s.abre();
        EXPECT_EQ(run->tabelasRecriadas(), (QStringList{kAnx13Esp, kAnx13Des}));
        confereDigitado(s.store, false, false);
        TClientDataSet e;
        ASSERT_TRUE(s.store.load(kAnx13Esp, e));
        e.First();
        EXPECT_EQ(e.FieldByName(QStringLiteral("TITULO"))->AsString(), QStringLiteral("TOTAL DE ATIVOS"));
        EXPECT_EQ(e.FieldByName(QStringLiteral("SIGAPLRF_RO"))->AsString(), QStringLiteral("0117010100000000"));
        EXPECT_EQ(run->titulosAnos().first(), QStringLiteral("2013"));
        EXPECT_EQ(run->titulosAnos().last(), QStringLiteral("2023"));
        EXPECT_EQ(run->tituloRegistros(), QStringLiteral("REGISTROS EFEUADOS EM 2014"));
        // The rows are fixed: a grid's insert is refused without a word.
        try {
            // An EAbort is accepted but not demanded; the state and the row count checked
            // afterwards decide whether the insert was refused.
            run->cdsXML_ESP.Append();
        } catch (const EAbort &) {
        }
        EXPECT_NE(run->cdsXML_ESP.State(), dsInsert);
        EXPECT_EQ(run->cdsXML_ESP.RecordCount(), 21);
        digitaEsp(*run);
        digitaDes(*run);
        ASSERT_TRUE(run->salvaTabelas());
    }
    confereDigitado(s.store, true, true);

    for (const QString &perdida : {kAnx13Esp, kAnx13Des}) {
        SCOPED_TRACE(perdida.toStdString());
        const QString outra = perdida == kAnx13Esp ? kAnx13Des : kAnx13Esp;
        // Taken before the loss, to compare bytes: reopening must rebuild only the lost table and
        // leave the other's packet as it was.
        const QByteArray digitada = s.store.packets.value(outra);
        s.store.remove(perdida);
        auto run = s.abre();
        EXPECT_EQ(run->tabelasRecriadas(), QStringList{perdida});
        EXPECT_EQ(s.store.packets.value(outra), digitada);
        confereDigitado(s.store, perdida != kAnx13Esp, perdida != kAnx13Des);
        // Put back for the next case.
        digitaEsp(*run);
        digitaDes(*run);
        ASSERT_TRUE(run->salvaTabelas());
    }
}

class Anx13Impressao : public ::testing::TestWithParam<int> {};

TEST_P(Anx13Impressao, StoresWhatWasTypedAndPrintsBothTables)
{
    const int bimestre = GetParam();
    Cenario s;
    auto run = s.abre();
    digitaEsp(*run);
    digitaDes(*run);
    // The combo index counts from zero, so bimester 6 is index 5.
    run->c.combomes = bimestre - 1;
    ASSERT_TRUE(run->BtnImprimirClick()) << s.ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s.ui.erros().isEmpty()) << s.ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s.ui.aguarde, QStringList{QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 13")});
    confereDigitado(s.store, true, true);
    // No SIGAP copy, no import file.
    EXPECT_EQ(s.store.packets.size(), 2);
    EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());

    TClientDataSet e, d;
    ASSERT_TRUE(s.store.load(kAnx13Esp, e));
    ASSERT_TRUE(s.store.load(kAnx13Des, d));
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::dumpTable(e, kAnx13Esp) + testsupport::dumpTable(d, kAnx13Des),
                                           QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo13/golden/RREO13_BIM%1.txt")
                                               .arg(bimestre)));

    // The bimester follows the annex number directly, so the name for bimester 6 ends in
    // ANX136.PDF.
    ASSERT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("/STN_RREO_ANX13%1.PDF").arg(bimestre)))
        << run->ultimoPdf().toStdString();
    const QString pdf = textoPdf(run->ultimoPdf());
    // With the variable set, to whatever value, the PDF is copied to the system's temp folder,
    // where it can be read after the test.
    if (qEnvironmentVariableIsSet("W284_KEEP_TEST_OUTPUT"))
        QFile::copy(run->ultimoPdf(), QDir::temp().filePath(QStringLiteral("RREO13_%1.pdf").arg(bimestre)));
    // The two brl() entries are the last cells of the two tables, 21.030,25 and 510.000,04, so the
    // print must reach the end of each. The period runs from January to the end of the bimester.
    for (const QString &txt :
         {QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PUBLICO-PRIVADAS"),
          QStringLiteral("RREO – Anexo 13 (Lei nº 11.079, de 30.12.2004, arts. 22, 25 e 28)"), QStringLiteral("R$ 1"),
          QStringLiteral("REGISTROS EFEUADOS EM 2014"), QStringLiteral("SALDO LÍQUIDO DE PASSIVOS DE PPP (III)=(I-II)"),
          QStringLiteral("Investimenstos"), QStringLiteral("TOTAL DAS DESPESAS / RCL (%)"), QStringLiteral("2013"),
          QStringLiteral("2023"), brl(esp(21, 3)), brl(des(4, 10)),
          bimestre == 6 ? QStringLiteral("PERIODO: Janeiro a Dezembro 2014/BIMESTRE") : QStringLiteral("PERIODO: Janeiro a Fevereiro 2014/BIMESTRE"),
          bimestre == 6 ? QStringLiteral("Novembro - Dezembro") : QStringLiteral("Janeiro - Fevereiro")})
        EXPECT_TRUE(pdf.contains(txt)) << txt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx13Impressao, ::testing::Values(1, 6));

TEST(Anx13Impressao, WithoutAPeriodWhatWasTypedIsStoredAndNothingPrinted)
{
    Cenario s;
    auto run = s.abre();
    digitaEsp(*run);
    digitaDes(*run);
    s.ui.limpaMensagens();
    // combomes is left as the opening set it, which counts as no period; the print refuses, yet
    // what was typed must already be in the store.
    EXPECT_FALSE(run->BtnImprimirClick());
    EXPECT_TRUE(s.mensagem(kAnx13SemPeriodo));
    EXPECT_EQ(s.ui.visualizacoes, 0);
    confereDigitado(s.store, true, true);
}

TEST(Anx13Impressao, ADamagedStoredTableIsToldKeptAndTheOtherTableKeepsWhatWasTyped)
{
    // A readable table with only SEQ and TITULO, none of the amount columns; saving it through a
    // throwaway store gives the packet used below.
    TClientDataSet semSaldo;
    semSaldo.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    semSaldo.FieldDefs().Add(QStringLiteral("TITULO"), ftString, 120);
    semSaldo.CreateDataSet();
    TMemoryStoredTables feito;
    feito.save(kAnx13Esp, semSaldo);
    const std::pair<QByteArray, const char *> danos[] = {
        {QByteArray("<DATAPACKET quebrado"), "não pôde ser lida"},
        {feito.packets.value(kAnx13Esp), "falta a coluna"},
    };
    for (const auto &[pacote, mensagem] : danos) {
        SCOPED_TRACE(mensagem);
        Cenario s;
        // This first opening only fills the store with both tables; its run is dropped at once,
        // and then the ESP packet alone is replaced.
        s.abre();
        s.store.packets[kAnx13Esp] = pacote;
        s.ui.limpaMensagens();
        auto run = s.abre();
        // Damaged is not the same as missing: the table isn't rebuilt, and the packet comparison
        // after the print confirms its bytes were kept.
        EXPECT_TRUE(run->tabelasRecriadas().isEmpty());
        EXPECT_FALSE(run->espCarregada());
        ASSERT_TRUE(run->desCarregada());
        EXPECT_TRUE(s.mensagem(QString::fromUtf8(mensagem)));
        EXPECT_TRUE(s.mensagem(kAnx13Esp));
        digitaDes(*run);
        run->c.combomes = 0;
        s.ui.limpaMensagens();
        EXPECT_FALSE(run->BtnImprimirClick());
        EXPECT_EQ(s.ui.visualizacoes, 0);
        EXPECT_TRUE(s.mensagem(QStringLiteral("não será impresso")));
        EXPECT_EQ(s.store.packets.value(kAnx13Esp), pacote);
        TClientDataSet d;
        ASSERT_TRUE(s.store.load(kAnx13Des, d));
        // This is the row digitaDes left in edit. confereDigitado can't serve here, since it needs
        // the ESP table to load as well.
        d.Last();
        EXPECT_EQ(d.FieldByName(coluna(10))->AsFloat(), des(4, 10));
    }
}

TEST(Anx13Catalogo, HeadlessToolPrintsAnnexXIII)
{
    testsupport::DemoInstallation inst;
    // Runs on an installation of its own, without a Cenario; the expected name again ends in the
    // bimester, 6.
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("RREO13"), QStringLiteral("RREO13"), QStringLiteral("6"),
        {QStringLiteral("STN_RREO_ANX136.PDF")});
}

} // namespace
