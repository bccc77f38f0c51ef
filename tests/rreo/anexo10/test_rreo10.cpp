// RREO annex X's print run on the demo database: the 75 years made once, the
// projection typed through the entry grid with the balance recurrence, the
// stored, AUX, SIGAP and TCE-MS tables (golden dumps in both units), the PDF,
// the notice in place of an import file; a balance changed since the grid was
// closed, a year typed out of the sequence and a damaged stored table stop
// with their messages and lose nothing typed; the headless tool.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo10/RREO10Impressao.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "platform/ui/MessageRecorder.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace rreo;

namespace {

using testsupport::textoPdf;

constexpr int kAno = 2014;

using ContextoTeste = testsupport::ContextoRreoTeste;

QString brl(double v, int casas) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', casas); }

// What the user types for the i-th year of the projection.
double receitaDigitada(int i) { return 1000000 + 12345.67 * i; }
double despesaDigitada(int i) { return 900000 + 15000.5 * i; }
constexpr double kSaldo = 2500000.55;

double campo(TDataSet &t, const char *nome) { return t.FieldByName(QString::fromLatin1(nome))->AsFloat(); }

// A run on the demo database with its table made, the balance typed and the
// grid open (or not, when `abre` is false).
template <typename Ui = TInterfaceLote>
struct CenarioUi {
    std::unique_ptr<TSQLConnection> conexao = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx{*conexao, store, raiz.path()};
    Ui ui;
    TRREO10Impressao run{ctx, ui};

    CenarioUi()
    {
        QDir().mkpath(raiz.path() + QStringLiteral("/exporta"));
        run.FormCreate();
        run.FormShow();
        run.c.combomes = 0;
    }
    // Types the balance and every year's amounts through the grid, closing it.
    bool digita()
    {
        run.saldoAnterior = kSaldo;
        run.saldoAlterado();
        if (!run.BitBtn1Click())
            return false;
        int i = 0;
        for (run.cdsAnx.First(); !run.cdsAnx.Eof(); run.cdsAnx.Next(), ++i) {
            run.cdsAnx.Edit();
            run.cdsAnx.FieldByName(QStringLiteral("RECEITA"))->SetAsCurrency(receitaDigitada(i));
            run.cdsAnx.FieldByName(QStringLiteral("DESPESA"))->SetAsCurrency(despesaDigitada(i));
            run.cdsAnx.Post();
        }
        return run.BitBtn1Click();
    }
    bool mensagem(const QString &parte) const
    {
        for (const auto &m : ui.mensagens())
            if (m.texto.contains(parte))
                return true;
        return false;
    }
};
using Cenario = CenarioUi<>;

TEST(Anx10Projecao, TheFormMakesTheSeventyFiveYearsOnceAndKeepsWhatWasTyped)
{
    Cenario s;
    TClientDataSet t;
    ASSERT_TRUE(s.store.load(kAnx10Projecao, t));
    ASSERT_EQ(t.RecordCount(), 75);
    t.SetIndexFieldNames(QStringLiteral("ANO"));
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("ANO"))->AsInteger(), kAno - 1);
    t.Last();
    EXPECT_EQ(t.FieldByName(QStringLiteral("ANO"))->AsInteger(), kAno + 73);
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(campo(t, "RECEITA") + campo(t, "DESPESA") + campo(t, "SALDO"), 0.0);
    EXPECT_EQ(s.run.rotuloSaldo(), QStringLiteral("Saldo Financeiro do Exercício de 2013:"));
    // The balance table is made on the first show with its single row.
    EXPECT_TRUE(s.store.exists(kAnx10Saldo));

    ASSERT_TRUE(s.digita());
    const QByteArray digitado = s.store.packets.value(kAnx10Projecao);
    TRREO10Impressao outra(s.ctx, s.ui);
    outra.FormCreate();
    outra.FormShow();
    EXPECT_EQ(s.store.packets.value(kAnx10Projecao), digitado);
    EXPECT_DOUBLE_EQ(outra.saldoAnterior, kSaldo);
}

// The balance recurrence as the grid closes: the first year carries the typed
// balance and each later one its result plus the balance before it.
TEST(Anx10Projecao, ClosingTheGridSettlesResultsAndTheCumulativeBalance)
{
    Cenario s;
    ASSERT_TRUE(s.digita());
    EXPECT_FALSE(s.run.gradeAberta());
    TClientDataSet t;
    ASSERT_TRUE(s.store.load(kAnx10Projecao, t));
    t.SetIndexFieldNames(QStringLiteral("ANO"));
    double saldo = kSaldo;
    int i = 0;
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        SCOPED_TRACE(t.FieldByName(QStringLiteral("ANO"))->AsInteger());
        EXPECT_EQ(t.FieldByName(QStringLiteral("ANO"))->AsInteger(), kAno - 1 + i);
        EXPECT_NEAR(campo(t, "RECEITA"), receitaDigitada(i), 0.005);
        EXPECT_NEAR(campo(t, "DESPESA"), despesaDigitada(i), 0.005);
        const double resultado = receitaDigitada(i) - despesaDigitada(i);
        EXPECT_NEAR(campo(t, "RESULTADO"), resultado, 0.005);
        EXPECT_NEAR(campo(t, "RECALCULADO"), resultado, 0.005);
        if (i > 0)
            saldo += resultado;
        EXPECT_NEAR(campo(t, "SALDO"), saldo, 0.01);
    }
    EXPECT_EQ(i, 75);
}

struct CasoUnidade {
    int grunid;
    const char *nome;
};

class Anx10Impressao : public ::testing::TestWithParam<CasoUnidade> {};

TEST_P(Anx10Impressao, StoredCopiesPdfAndTheNoticeInPlaceOfAnImportFile)
{
    const CasoUnidade caso = GetParam();
    Cenario s;
    ASSERT_TRUE(s.digita());
    s.run.c.grunid = caso.grunid;
    s.run.c.ckms = true;
    s.run.dataAvaliacao = QDate(kAno, 3, 15);
    s.ui.limpaMensagens();
    ASSERT_TRUE(s.run.BtnImprimirClick()) << s.ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(s.ui.erros().isEmpty()) << s.ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s.ui.aguarde, QStringList{QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 10")});

    TClientDataSet t, aux, sigap, ms;
    ASSERT_TRUE(s.store.load(kAnx10Projecao, t));
    ASSERT_TRUE(s.store.load(kAnx10Aux, aux));
    ASSERT_TRUE(s.store.load(kAnx10Sigap, sigap));
    ASSERT_TRUE(s.store.load(kAnx10MS, ms));
    // The copies other programs read stay in reais; the printed one is in the unit.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx10Projecao), testsupport::dumpTable(t, kAnx10Projecao));
    EXPECT_EQ(testsupport::dumpTable(ms, kAnx10Projecao), testsupport::dumpTable(t, kAnx10Projecao));
    const double div = caso.grunid == 1 ? 1000 : 1;
    aux.SetIndexFieldNames(QStringLiteral("ANO"));
    t.SetIndexFieldNames(QStringLiteral("ANO"));
    ASSERT_EQ(aux.RecordCount(), 75);
    for (aux.First(), t.First(); !aux.Eof(); aux.Next(), t.Next())
        for (const char *c : {"RECEITA", "DESPESA", "SALDO", "RECALCULADO"})
            EXPECT_NEAR(campo(aux, c), campo(t, c) / div, 0.0001) << c;
    EXPECT_TRUE(testsupport::matchesGolden(
        testsupport::dumpTable(t, kAnx10Projecao) + testsupport::dumpTable(aux, kAnx10Aux),
        QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo10/golden/RREO10_%1.txt").arg(QString::fromLatin1(caso.nome))));

    // The notice, and no file in the export folder.
    EXPECT_TRUE(s.mensagem(QStringLiteral("Esse Quadro não é possível Exportar")));
    EXPECT_TRUE(QDir(s.raiz.path() + QStringLiteral("/exporta")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(s.run.ultimoArquivoTexto().isEmpty());
    EXPECT_TRUE(FazAnexoRREO.at(10));

    ASSERT_TRUE(s.run.ultimoPdf().endsWith(QStringLiteral("/STN_RREO_ANX101.PDF"))) << s.run.ultimoPdf().toStdString();
    const QString pdf = textoPdf(s.run.ultimoPdf());
    for (const QString &txt :
         {QStringLiteral("DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO REGIME PRÓPRIO DE PREVIDENCIA"),
          QStringLiteral("PERIODO: 2013 a 2087"), QStringLiteral("RREO – ANEXO 10 (LRF, art. 53, § 1º, inciso II)"),
          QStringLiteral("PREVIDENCIÁRIA"), QStringLiteral("SALDO FINANCEIRO"),
          QStringLiteral("1. Projeção atuarial elaborada em 15/03/2014 e oficialmente enviada"), QStringLiteral("2087"),
          caso.grunid == 1 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1"), brl(kSaldo / div, 2),
          brl((receitaDigitada(74)) / div, 2)})
        EXPECT_TRUE(pdf.contains(txt)) << txt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Unidades, Anx10Impressao, ::testing::Values(CasoUnidade{0, "R1"}, CasoUnidade{1, "R1000"}),
                         [](const ::testing::TestParamInfo<CasoUnidade> &i) { return std::string(i.param.nome); });

using testsupport::FormPlanilha;

// In Maranhão the projection is typed on the court's sheet: the annex asks
// its own question, and on Yes fills sheet 12 (heading, the years from row 13,
// the source line).
TEST(Anx10Impressao, MaranhaoAsksItsOwnQuestionAndFillsSheet12)
{
    CenarioUi<FormPlanilha> s;
    s.ctx.estado = QStringLiteral("MA");
    s.run.FormCreate();
    s.run.FormShow();
    ASSERT_TRUE(s.digita());
    s.ui.caminho = s.raiz.filePath(QStringLiteral("ma.xlsx"));
    {
        QFile f(s.ui.caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    mensagens->answerNext(w284::ui::mrYes);
    ASSERT_TRUE(s.run.BtnImprimirClick()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(mensagens->texts().contains(kAnx10PerguntaPlanilha)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(mensagens->texts().contains(kPerguntaPlanilha));
    EXPECT_EQ(s.ui.p.folha, 12);
    EXPECT_NEAR(s.ui.p.celulas.at(QStringLiteral("B13")).toDouble(), receitaDigitada(0), 0.005);
    EXPECT_NEAR(s.ui.p.celulas.at(QStringLiteral("C87")).toDouble(), despesaDigitada(74), 0.005);
    EXPECT_TRUE(s.ui.p.celulas.count(QStringLiteral("A3")));
    EXPECT_TRUE(s.ui.p.celulas.count(QStringLiteral("A88")));
}

TEST(Anx10Impressao, ABalanceChangedSinceTheGridClosedStopsThePrint)
{
    Cenario s;
    ASSERT_TRUE(s.digita());
    s.run.saldoAnterior = kSaldo + 10;
    s.run.saldoAlterado();
    s.ui.limpaMensagens();
    EXPECT_FALSE(s.run.BtnImprimirClick());
    EXPECT_TRUE(s.mensagem(kAnx10Recalcular));
    EXPECT_EQ(s.ui.visualizacoes, 0);
    EXPECT_FALSE(s.store.exists(kAnx10Aux));
    // Reopening and closing the grid carries the new balance; the print runs.
    ASSERT_TRUE(s.run.BitBtn1Click());
    ASSERT_TRUE(s.run.BitBtn1Click());
    EXPECT_TRUE(s.run.BtnImprimirClick());
    EXPECT_EQ(s.ui.visualizacoes, 1);
    // No period, no table: their own messages.
    Cenario vazio;
    vazio.run.c.combomes = -1;
    EXPECT_FALSE(vazio.run.BtnImprimirClick());
    EXPECT_FALSE(vazio.run.BitBtn1Click());
    EXPECT_TRUE(vazio.mensagem(kEspecifiqueBimestre));
    vazio.store.remove(kAnx10Projecao);
    vazio.run.c.combomes = 0;
    EXPECT_FALSE(vazio.run.BtnImprimirClick());
    EXPECT_TRUE(vazio.mensagem(kAnx10CliqueParametros));
}

// A year typed out of the sequence keeps the grid open with everything
// typed; the stored table is untouched until it is put right.
TEST(Anx10Grade, AYearTypedOutOfTheSequenceIsNamedAndNothingTypedIsLost)
{
    struct Caso {
        int linha;   // 0 = the year before the exercise
        int anoNovo;
        const char *mensagem;
    };
    const Caso casos[] = {
        {5, kAno + 5, "O ano 2019 aparece mais de uma vez"},
        {74, 2100, "O ano 2100 está fora da projeção"},
        {0, kAno - 5, "O ano 2009 está fora da projeção"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        Cenario s;
        ASSERT_TRUE(s.digita());
        const QByteArray guardado = s.store.packets.value(kAnx10Projecao);
        ASSERT_TRUE(s.run.BitBtn1Click());
        ASSERT_TRUE(s.run.cdsAnx.Locate(QStringLiteral("ANO"), {kAno - 1 + caso.linha}));
        s.run.cdsAnx.Edit();
        s.run.cdsAnx.FieldByName(QStringLiteral("ANO"))->SetAsInteger(caso.anoNovo);
        s.run.cdsAnx.FieldByName(QStringLiteral("RECEITA"))->SetAsCurrency(4321.5);
        s.run.cdsAnx.Post();
        s.ui.limpaMensagens();
        EXPECT_FALSE(s.run.BitBtn1Click());
        EXPECT_TRUE(s.run.gradeAberta());
        EXPECT_TRUE(s.mensagem(QString::fromUtf8(caso.mensagem)))
            << (s.ui.mensagens().empty() ? std::string() : s.ui.mensagens().back().texto.toStdString());
        EXPECT_EQ(s.store.packets.value(kAnx10Projecao), guardado);
        // The row keeps what was typed in it (a repeated year: the other row
        // of that year is the one typed before).
        auto digitada = [&] {
            for (s.run.cdsAnx.First(); !s.run.cdsAnx.Eof(); s.run.cdsAnx.Next())
                if (campo(s.run.cdsAnx, "RECEITA") == 4321.5)
                    return s.run.cdsAnx.FieldByName(QStringLiteral("ANO"))->AsInteger();
            return 0;
        };
        EXPECT_EQ(digitada(), caso.anoNovo);
        // The print is refused while the grid is open.
        EXPECT_FALSE(s.run.BtnImprimirClick());
        // Put right, the grid closes and stores the new amount.
        ASSERT_EQ(digitada(), caso.anoNovo);
        s.run.cdsAnx.Edit();
        s.run.cdsAnx.FieldByName(QStringLiteral("ANO"))->SetAsInteger(kAno - 1 + caso.linha);
        s.run.cdsAnx.Post();
        EXPECT_TRUE(s.run.BitBtn1Click());
        TClientDataSet t;
        ASSERT_TRUE(s.store.load(kAnx10Projecao, t));
        ASSERT_TRUE(t.Locate(QStringLiteral("ANO"), {kAno - 1 + caso.linha}));
        EXPECT_DOUBLE_EQ(campo(t, "RECEITA"), 4321.5);
    }
}

TEST(Anx10Grade, ADamagedStoredTableIsToldAndKeptAsItIs)
{
    TClientDataSet semSaldo;
    semSaldo.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
    semSaldo.FieldDefs().Add(QStringLiteral("RECEITA"), ftCurrency);
    semSaldo.FieldDefs().Add(QStringLiteral("DESPESA"), ftCurrency);
    semSaldo.CreateDataSet();
    semSaldo.Append();
    semSaldo.FieldByName(QStringLiteral("ANO"))->SetAsInteger(kAno - 1);
    semSaldo.FieldByName(QStringLiteral("RECEITA"))->SetAsCurrency(10);
    semSaldo.Post();
    TMemoryStoredTables feito;
    feito.save(kAnx10Projecao, semSaldo);
    const std::pair<QByteArray, const char *> danos[] = {
        {QByteArray("<DATAPACKET quebrado"), "não pôde ser lida"},
        {feito.packets.value(kAnx10Projecao), "falta a coluna SALDO"},
    };
    for (const auto &[pacote, mensagem] : danos) {
        SCOPED_TRACE(mensagem);
        Cenario s;
        s.store.packets[kAnx10Projecao] = pacote;
        TRREO10Impressao run(s.ctx, s.ui);
        run.FormCreate();
        run.FormShow();
        run.c.combomes = 0;
        s.ui.limpaMensagens();
        EXPECT_FALSE(run.BitBtn1Click());
        EXPECT_FALSE(run.gradeAberta());
        EXPECT_TRUE(s.mensagem(QString::fromUtf8(mensagem)));
        EXPECT_TRUE(s.mensagem(kAnx10ParametrosNovamente));
        EXPECT_FALSE(run.BtnImprimirClick());
        EXPECT_TRUE(s.mensagem(kAnx10Recalcular));
        EXPECT_EQ(s.ui.visualizacoes, 0);
        EXPECT_EQ(s.store.packets.value(kAnx10Projecao), pacote);
    }
}

TEST(Anx10Catalogo, HeadlessToolPrintsAnnexX)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("RREO10"), QStringLiteral("RREO10"), QString(),
        {QStringLiteral("STN_RREO_ANX101.PDF")});
}

} // namespace
