// The annex frame as the later annexes use it, through a small annex of its
// own on a private copy of the demo databases and a fake form: the
// sixth-bimester option (combomesChange, chValor, PARAMORC.EMPENHADOSTN, the
// engines' flag and the note region), the single-item period list of the
// annexes that cover the whole exercise, the help button, the progress bar
// reaching the form in steps, and the import text file that cannot be written.

#include "support/ContextoRreoTeste.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "rreo/anexo01/RREO01Impressao.h"
#include "rreo/anexo02/RREO02Impressao.h"
#include "rreo/anexo10/RREO10Impressao.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/PlanilhaMA.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace rreo;
using w284::ui::MessageRecorder;

namespace {

using testsupport::kAno;

// What the form is asked to do, in order.
struct FormFalso : IAnnexUi {
    QStringList eventos;
    std::vector<std::pair<int, int>> progressos;
    QStringList ajudas;
    QString textoVisualizado;
    QString caminhoMaranhao; // the RREO list's workbook box
    std::unique_ptr<IWorkbookFiller> planilhaMaranhao;

    void mostraAguarde(const QString &) override { eventos << QStringLiteral("aguarde"); }
    void fechaAguarde() override { eventos << QStringLiteral("fecha-aguarde"); }
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &) override
    {
        eventos << QStringLiteral("visualiza");
        for (int i = 0; i < d->pageCount(); ++i)
            textoVisualizado += d->pageTexts(i).join(QLatin1Char('\n'));
    }
    void fechaFormulario() override { eventos << QStringLiteral("fecha"); }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return caminhoMaranhao; }
    IWorkbookFiller *planilha() override { return planilhaMaranhao.get(); }
    void progresso(int p, int t) override
    {
        eventos << QStringLiteral("progresso");
        progressos.emplace_back(p, t);
    }
    void mostraAjuda(const QString &t) override { ajudas << t; }
};

// The table the test annex stores: its bimester in one row.
const QString kTabelaTeste = QStringLiteral("RREO_ANEXO_TESTE.XML");

// An annex with the sixth-bimester option, an import file and a stored
// table: its computation records what the frame handed it and moves the bar
// through a stretch, as an engine does.
class AnexoTeste : public TAnnexRun {
public:
    using TAnnexRun::TAnnexRun;
    int numero = 6;
    int folha = 0; // the Maranhão sheet; 0: no workbook step
    bool anual = false;
    QString topico = QStringLiteral("::/RREO_577_ANEXO_VII.htm");
    // Recorded by calcula.
    bool empenhadoRecebido = false;
    QString dataInicial, dataFinal;
    int passosEngine = 10;
    int execucoes = 0; // printed and stored: every run's table and PDF differ
    QStringList itensPeriodo() const override { return anual ? ItensAnual() : ItensBimestre(); }

protected:
    int numeroAnexo() const override { return numero; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX6"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 06 - Resultado Primário"); }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("07"); }
    bool temOpcaoSextoBimestre() const override { return !anual; }
    QString topicoAjuda() const override { return topico; }
    int partesProgresso() const override { return 132; }
    int folhaPlanilha() const override { return folha; }

    void calcula(const PeriodoBimestre &p) override
    {
        empenhadoRecebido = empenhadoComoLiquidado();
        dataInicial = p.sqlDataInicial();
        dataFinal = p.sqlDataFinal();
        TFaixaProgresso faixa(*this, 0, 132, passosEngine);
        for (int i = 0; i < passosEngine + 3; ++i) // one step more than announced is harmless
            faixa.passo();
        TClientDataSet t(QStringLiteral("cdsTeste"));
        t.FieldDefs().Add(QStringLiteral("BIM"), ftInteger);
        t.FieldDefs().Add(QStringLiteral("EXECUCAO"), ftInteger);
        t.CreateDataSet();
        t.Append();
        t.FieldByName(QStringLiteral("BIM"))->SetAsInteger(p.bimestre);
        t.FieldByName(QStringLiteral("EXECUCAO"))->SetAsInteger(++execucoes);
        t.Post();
        m_ctx.tabelas().save(kTabelaTeste, t);
    }
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &) override
    {
        planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    }
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &) override
    {
        rpt::Report r;
        r.pageSize(QPageSize::A4).margins(10);
        const double w = r.bodyWidth();
        r.title(20).label(m_rotuloPeriodo, {0, 0, w, 6}).name(QStringLiteral("PERI"));
        r.title(20).label(QStringLiteral("Execução %1").arg(execucoes), {0, 8, w, 6});
        auto &s = r.summary(30);
        s.label(kNotaSextoBimestre, {0, 0, w, 20}).name(QStringLiteral("obs")).visible(notaSextoBimestreVisivel());
        return std::make_shared<rpt::Document>(rpt::runReport(r));
    }
    QStringList registrosArquivo(const PeriodoBimestre &) override { return {QStringLiteral("07 DETALHE %1").arg(execucoes)}; }
};

// No configuration file until a test names one; the store root set by the fixture.
class ContextoTeste : public testsupport::ContextoFormRreoTeste {
public:
    ContextoTeste(TSQLConnection &a, TSQLConnection *ant, IStoredTables &t) : ContextoFormRreoTeste(a, ant, t, {}) {}
    // Runs when the portal offer is made (the PDF written, not yet in place).
    std::function<void()> aoOferecer;
    bool ofereceAoPortal(const PublicacaoPortal &p) override
    {
        if (aoOferecer)
            aoOferecer();
        return ContextoFormRreoTeste::ofereceAoPortal(p);
    }
};

class Moldura : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conexao = std::make_unique<TSQLConnection>(QStringLiteral("Conexao"));
        conexao->SetConnectionName(QStringLiteral("FBConnection"));
        conexao->SetDriverName(QStringLiteral("Firebird"));
        conexao->Params.SetValue(QStringLiteral("Database"), inst.databasePath(kAno));
        conexao->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("QVNZORV8"));
        conexao->LoginPrompt = false;
        ctx = std::make_unique<ContextoTeste>(*conexao, nullptr, store);
        ctx->raiz = dir.path();
        QDir().mkpath(dir.path() + QStringLiteral("/exporta"));
        ctx->pastaExp = dir.path() + QStringLiteral("/exporta/");
        run = std::make_unique<AnexoTeste>(*ctx, ui);
        GeraSIGAP = false;
    }
    void empenhadoStn(const char *valor)
    {
        conexao->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET EMPENHADOSTN = '%1'").arg(QLatin1String(valor)));
    }
    // Opens the form in a mode, lets the user pick a period, prints.
    bool imprime(int indice)
    {
        run->FormCreate();
        run->FormShow();
        run->c.combomes = indice;
        run->combomesChange();
        return run->BtnImprimirClick();
    }

    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    std::unique_ptr<TSQLConnection> conexao;
    TMemoryStoredTables store;
    FormFalso ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<AnexoTeste> run;
    std::shared_ptr<MessageRecorder> mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
};

} // namespace

// ---------------------------------------------------------------- sixth bimester

struct CasoSexto {
    const char *empenhadoStn;
    int indice;
    bool visivel, marcado;
};

class MolduraSexto : public Moldura, public ::testing::WithParamInterface<CasoSexto> {};

TEST_P(MolduraSexto, BoxShowsTheParameterAndDrivesTheEngineAndTheNote)
{
    const CasoSexto caso = GetParam();
    empenhadoStn(caso.empenhadoStn);
    ASSERT_TRUE(imprime(caso.indice)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(run->c.chValorVisivel, caso.visivel);
    EXPECT_EQ(run->c.chValor, caso.marcado);
    EXPECT_FALSE(run->c.chValorHabilitado); // it only shows the parameter
    EXPECT_EQ(run->empenhadoRecebido, caso.marcado);
    const bool nota = ui.textoVisualizado.contains(QStringLiteral("No encerramento do exercício"));
    EXPECT_EQ(nota, caso.marcado) << ui.textoVisualizado.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, MolduraSexto,
                         ::testing::Values(CasoSexto{"S", 5, true, true}, CasoSexto{"N", 5, true, false},
                                           CasoSexto{"S", 2, false, false}),
                         [](const ::testing::TestParamInfo<CasoSexto> &i) {
                             return std::string("EMPENHADOSTN_") + i.param.empenhadoStn + "_bimestre" +
                                    std::to_string(i.param.indice + 1);
                         });

TEST_F(Moldura, LeavingTheSixthBimesterHidesAndUnticksTheBox)
{
    empenhadoStn("S");
    run->FormCreate();
    run->FormShow();
    run->c.combomes = 5;
    run->combomesChange();
    ASSERT_TRUE(run->c.chValor);
    run->c.combomes = 0;
    run->combomesChange();
    EXPECT_FALSE(run->c.chValor);
    EXPECT_FALSE(run->c.chValorVisivel);
}

// A caller that presets the sixth bimester (TCE-MS, SIGAP) never runs
// combomesChange: the box stays hidden and the engines get false.
TEST_F(Moldura, PresetSixthBimesterGivesTheEnginesFalse)
{
    empenhadoStn("S");
    run->Tag = 1;
    run->FecharForm = true;
    run->varMes = 5;
    run->FormCreate();
    run->FormShow();
    EXPECT_EQ(run->ultimoPeriodo()->bimestre, 6);
    EXPECT_FALSE(run->c.chValorVisivel);
    EXPECT_FALSE(run->empenhadoRecebido);
    EXPECT_FALSE(ui.textoVisualizado.contains(QStringLiteral("No encerramento")));
    EXPECT_EQ(run->dataInicial, QStringLiteral("'01.11.2014'"));
    EXPECT_EQ(run->dataFinal, QStringLiteral("'31.12.2014'"));
}

// ---------------------------------------------------------------- single period

TEST_F(Moldura, WholeExerciseAnnexHasOnePeriodItem)
{
    run->anual = true;
    run->numero = 10;
    EXPECT_EQ(run->itensPeriodo(), QStringList{QStringLiteral("1 - Janeiro - Dezembro")});
    EXPECT_TRUE(run->periodoUnico());

    // A TCE-MS run selects the only item whatever period the export had.
    run->Tag = 1;
    run->varMes = 3;
    run->FormCreate();
    run->FormShow();
    EXPECT_EQ(run->c.combomes, 0);
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_EQ(run->dataInicial, QStringLiteral("'01.01.2014'"));
    EXPECT_EQ(run->dataFinal, QStringLiteral("'31.12.2014'"));
    EXPECT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("/STN_RREO_ANX101.PDF"))) << run->ultimoPdf().toStdString();
    // No sixth-bimester box in these annexes.
    run->combomesChange();
    EXPECT_FALSE(run->c.chValorVisivel);

    // Nothing beyond the single item is a period.
    run->c.combomes = 1;
    EXPECT_FALSE(run->BtnImprimirClick());
    EXPECT_EQ(mensagens->last().text, kEspecifiqueBimestre);
    EXPECT_THROW(PeriodoBimestre::de(QStringLiteral("2 - Março - Abril"), kAno, true), std::invalid_argument);
}

// ---------------------------------------------------------------- help

TEST_F(Moldura, HelpButtonOpensTheHelpWithTheAnnexTopic)
{
    run->spHelpClick();
    EXPECT_EQ(ui.ajudas, QStringList{QStringLiteral("::/RREO_577_ANEXO_VII.htm")});
    run->topico.clear(); // annexes V and XIII: the button does nothing
    run->spHelpClick();
    EXPECT_EQ(ui.ajudas.size(), 1);
}

// Annexes I, II and X open the help with their own topics.
TEST_F(Moldura, AnnexesOneTwoAndTenHaveTheirOwnHelpTopics)
{
    TRREO01Impressao i(*ctx, ui);
    TRREO02Impressao ii(*ctx, ui);
    TRREO10Impressao x(*ctx, ui);
    for (TAnnexRun *r : std::initializer_list<TAnnexRun *>{&i, &ii, &x})
        r->spHelpClick();
    EXPECT_EQ(ui.ajudas, (QStringList{QStringLiteral("::/RREO_577_ANEXO_I.htm"), QStringLiteral("::/RREO_557_ANEXO_II.htm"),
                                      QStringLiteral("::/RREO_577_ANEXO_XIII.htm")}));
}

// ---------------------------------------------------------------- progress

TEST_F(Moldura, ProgressReachesTheFormInStepsBetweenTheWaitFormAndThePreview)
{
    ASSERT_TRUE(imprime(1));
    const int aguarde = int(ui.eventos.indexOf(QStringLiteral("aguarde")));
    const int visualiza = int(ui.eventos.indexOf(QStringLiteral("visualiza")));
    ASSERT_GE(aguarde, 0);
    ASSERT_GT(visualiza, aguarde);
    std::vector<int> durante;
    int k = 0;
    for (int i = 0; i < ui.eventos.size(); ++i)
        if (ui.eventos.at(i) == QLatin1String("progresso")) {
            if (i > aguarde && i < visualiza)
                durante.push_back(ui.progressos.at(size_t(k)).first);
            EXPECT_EQ(ui.progressos.at(size_t(k)).second, 132);
            ++k;
        }
    ASSERT_GE(durante.size(), 10u);
    EXPECT_EQ(durante.front(), 0);
    EXPECT_EQ(durante.back(), 132);
    for (size_t i = 1; i < durante.size(); ++i)
        EXPECT_LE(durante[i - 1], durante[i]);
    EXPECT_EQ(ui.progressos.back().first, 0); // the bar is back at 0 after the run
}

TEST(FaixaProgresso, MapsStepsIntoItsStretchAndNeverPastIt)
{
    struct Ui : IAnnexUi {
        std::vector<int> pos;
        void mostraAguarde(const QString &) override {}
        void fechaAguarde() override {}
        void visualiza(std::shared_ptr<const rpt::Document>, const ConfiguracaoVisualizacao &) override {}
        void fechaFormulario() override {}
        void focaPeriodo() override {}
        QString caminhoPlanilha() override { return {}; }
        IWorkbookFiller *planilha() override { return nullptr; }
        void progresso(int p, int) override { pos.push_back(p); }
    } ui;
    TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    ContextoTeste ctx(semBanco, nullptr, store);
    AnexoTeste run(ctx, ui);
    TFaixaProgresso f(run, 20, 40, 4);
    for (int i = 0; i < 6; ++i)
        f.passo();
    EXPECT_EQ(ui.pos, (std::vector<int>{20, 25, 30, 35, 40}));
    run.posicionaProgresso(500);
    EXPECT_EQ(run.progressoPosicao(), 132);
}

// ---------------------------------------------------------------- import text file

TEST_F(Moldura, ImportFileThatCannotBeWrittenIsReportedWithTheReason)
{
    // The folder is configured but gone.
    ctx->pastaExp = dir.path() + QStringLiteral("/sumiu/");
    ASSERT_TRUE(imprime(0));
    EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());
    ASSERT_GE(mensagens->count(), 1u);
    EXPECT_EQ(mensagens->last().caption, kTituloExportacao);
    EXPECT_TRUE(mensagens->last().text.startsWith(kArquivoNaoGerado.arg(QStringLiteral("AN07-560.TXT"))));
    EXPECT_TRUE(mensagens->last().text.contains(QStringLiteral("/sumiu/\" não existe")))
        << mensagens->last().text.toStdString();

    // The file's place is taken by a folder: the write fails, the reason is
    // shown, and the run that owes the file stores nothing.
    mensagens->clear();
    ctx->pastaExp = dir.path() + QStringLiteral("/exporta/");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/exporta/AN07-560.TXT/x")));
    const QByteArray tabela = store.packets.value(kTabelaTeste);
    run->c.combomes = 1;
    EXPECT_FALSE(run->BtnImprimirClick());
    ASSERT_EQ(mensagens->count(), 1u);
    EXPECT_EQ(mensagens->last().kind, w284::ui::MessageKind::Erro);
    EXPECT_TRUE(mensagens->last().text.contains(QStringLiteral("AN07-560.TXT")));
    EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());
    EXPECT_EQ(store.packets.value(kTabelaTeste), tabela);

    // Written when it can be.
    ASSERT_TRUE(QDir(dir.path() + QStringLiteral("/exporta/AN07-560.TXT")).removeRecursively());
    mensagens->clear();
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_EQ(run->ultimoArquivoTexto(), dir.path() + QStringLiteral("/exporta/AN07-560.TXT"));
    EXPECT_EQ(mensagens->last().text, kArquivoGerado + run->ultimoArquivoTexto());
}

// ---------------------------------------------------------------- all or nothing

// A run changes its tables, its files and the portal together, once it has
// reached its end. One that fails before then (its import file refused, the
// store refusing its tables at the end, the workbook after the preview)
// leaves the previous run's tables, PDF, import file and portal row as they
// were, and no temporary. A PDF whose place is taken after the tables were
// stored is named, and neither it nor its portal row is published.
TEST_F(Moldura, AFailedRunLeavesThePreviousTablesFilesAndPortalRow)
{
    ctx->aceitaPortal = true;
    ctx->pastaExp = dir.path() + QStringLiteral("/exporta/");
    ASSERT_TRUE(imprime(0)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    const QString pdf = run->ultimoPdf(), txt = run->ultimoArquivoTexto();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    ASSERT_TRUE(QFileInfo(txt).isFile());
    ASSERT_EQ(ctx->noPortal.size(), 1u);
    auto le = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    };
    const QByteArray pdfAntes = le(pdf), txtAntes = le(txt), tabelaAntes = store.packets.value(kTabelaTeste);
    auto temporarios = [&] {
        QStringList r;
        for (const QString &pasta : {QFileInfo(pdf).absolutePath(), QFileInfo(txt).absolutePath(), dir.path() + QStringLiteral("/outra")})
            r << QDir(pasta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
        return r;
    };
    auto confereNadaMudou = [&](const char *caso) {
        SCOPED_TRACE(caso);
        EXPECT_EQ(le(pdf), pdfAntes);
        EXPECT_EQ(le(txt), txtAntes);
        EXPECT_EQ(store.packets.value(kTabelaTeste), tabelaAntes);
        EXPECT_EQ(ctx->noPortal.size(), 1u);
        EXPECT_EQ(temporarios(), QStringList());
    };

    // The import file cannot be written (its place in the export folder is a folder).
    ctx->pastaExp = dir.path() + QStringLiteral("/outra/");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/outra/AN07-560.TXT/x")));
    EXPECT_FALSE(run->BtnImprimirClick());
    confereNadaMudou("import file");
    ctx->pastaExp = dir.path() + QStringLiteral("/exporta/");

    // The store refuses the tables when the run stores them.
    store.failSaveKey = kTabelaTeste;
    EXPECT_FALSE(run->BtnImprimirClick());
    confereNadaMudou("store");
    store.failSaveKey.clear();

    // The Maranhão workbook after the preview is not a workbook.
    ctx->estado = QStringLiteral("MA");
    run->folha = 2;
    ui.caminhoMaranhao = dir.path() + QStringLiteral("/ma.xlsx");
    {
        QFile f(ui.caminhoMaranhao);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é uma planilha");
    }
    ui.planilhaMaranhao = std::make_unique<TPlanilhaMA>();
    mensagens->answerNext(w284::ui::mrYes);
    EXPECT_FALSE(run->BtnImprimirClick());
    confereNadaMudou("workbook");
    ctx->estado.clear();
    run->folha = 0;

    // The PDF's place is taken once it is written: the tables and the import
    // file go in, the PDF is named and not published.
    ctx->aoOferecer = [&] {
        QFile::remove(pdf);
        QDir().mkpath(pdf + QStringLiteral("/x"));
    };
    mensagens->clear();
    EXPECT_FALSE(run->BtnImprimirClick());
    EXPECT_NE(store.packets.value(kTabelaTeste), tabelaAntes);
    EXPECT_NE(le(txt), txtAntes);
    EXPECT_TRUE(QFileInfo(pdf).isDir());
    EXPECT_EQ(ctx->noPortal.size(), 1u);
    EXPECT_TRUE(mensagens->texts().join(QLatin1Char('\n')).contains(pdf)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(temporarios(), QStringList());
}

// No folder chosen: silent where the list offers no choice, told where it does (PE).
TEST_F(Moldura, NoExportFolderIsSilentOutsidePernambuco)
{
    for (const std::optional<QString> &pasta : {std::optional<QString>{}, std::optional<QString>{QString()},
                                                std::optional<QString>{kPastaPadraoLista}}) {
        ctx->pastaExp = pasta;
        ctx->estado = QStringLiteral("SP");
        mensagens->clear();
        ASSERT_TRUE(imprime(0));
        EXPECT_EQ(mensagens->count(), 0u) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        ctx->estado = QStringLiteral("PE");
        ASSERT_TRUE(run->BtnImprimirClick());
        ASSERT_EQ(mensagens->count(), 1u);
        EXPECT_TRUE(mensagens->last().text.contains(QStringLiteral("lista do RREO")));
        EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());
    }
}

// ---------------------------------------------------------------- settings

// The CNPJs of the entities with a rule of their own come from ZORV.INI
// [W284], trimmed; without the key, no entity gets the rule.
TEST(ContextoAnexo, CnpjsOfTheEntityRulesComeFromTheConfiguration)
{
    testsupport::DemoInstallation inst;
    TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    TContextoAnexo ctx(semBanco, nullptr, store);
    const std::vector<std::pair<QString, QString (TContextoAnexo::*)()>> chaves = {
        {QStringLiteral("CnpjExclusao1328"), &TContextoAnexo::cnpjExclusao1328},
        {QStringLiteral("CnpjLinha22"), &TContextoAnexo::cnpjLinha22},
        {QStringLiteral("CnpjSemLimiteDeducoesAnx6"), &TContextoAnexo::cnpjSemLimiteDeducoesAnx6},
    };
    for (const auto &[chave, leitura] : chaves) {
        inst.writeIni(QString::number(kAno), QStringLiteral("[W284]\n%1= 01.234.567/0001-89 \n").arg(chave));
        for (const auto &[outra, outraLeitura] : chaves)
            EXPECT_EQ((ctx.*outraLeitura)(), outra == chave ? QStringLiteral("01.234.567/0001-89") : QString())
                << chave.toStdString() << " / " << outra.toStdString();
    }
    inst.writeIni();
    for (const auto &[chave, leitura] : chaves)
        EXPECT_TRUE((ctx.*leitura)().isEmpty()) << chave.toStdString();
}
