// The DCA run on copies of the demo database: the ledger-closing check of
// both chart variants by a table of cases, the rebuild question, and the form
// driven as the main window's print item drives it (preview, no export).

#include "shell/ShellFixture.h"
#include "support/DemoConexao.h"
#include "support/VisualizadorFalso.h"

#include "exports/siconfi/Anexo101siconfi.h"
#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/ExecucaoDCA.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/EstadoPrincipal.h"
#include "shell/RegistroFormularios.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;
using w284::ui::MessageRecorder;

namespace {

constexpr int kAno = 2014;

class UiTeste : public IExecucaoDCAUi {
public:
    int perguntas = 0;
    bool resposta = false;
    bool perguntaRecalcular() override
    {
        ++perguntas;
        return resposta;
    }
    void visualiza(std::shared_ptr<const rpt::Document>) override {}
};

} // namespace

TEST(ExecucaoDCA, LedgerClosingCheckOfBothVariants)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    auto texto = [&](bool pcasp) {
        const auto p = VerificaFinalizacao(*c, pcasp);
        return p ? (p->titulo + u'|' + p->texto).toStdString() : std::string();
    };
    // The demo ledger is closed for every entity.
    EXPECT_EQ(texto(true), "");
    EXPECT_EQ(texto(false), "");
    // Without its closing entries and without IE 4 rows: PCASP passes, the other variant stops at the first entity.
    c->ExecuteDirect(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE IN (33, 34)"));
    EXPECT_EQ(texto(true), "");
    EXPECT_EQ(texto(false), "Geração Com Problemas!!!|Não foram encontrados Lançamentos de Finalização para Entidade: 1 !\r"
                            "Finalize o Diário antes de Gerar o Relatório para o SICONFI");

    const QString ins = QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE) "
                                       "VALUES (%1, %2, %2, '111110100', '31.12.2014', 1, 0, %3)");
    c->ExecuteDirect(ins.arg(900001).arg(1).arg(4));
    c->ExecuteDirect(ins.arg(900002).arg(2).arg(4));
    c->ExecuteDirect(ins.arg(900003).arg(2).arg(33));
    // Entity 1 has IE 4 rows and no closing; entity 2 has its closing.
    EXPECT_EQ(texto(true), "Erro|Não foram encontrados Lançamentos de Finalização para a(s) Entidade(s): (1) !\r"
                           "Finalize o Diário antes de Gerar o Relatório para o SICONFI");
    c->ExecuteDirect(ins.arg(900004).arg(1).arg(34));
    EXPECT_EQ(texto(true), "");
    c->ExecuteDirect(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE UG = 2 AND MES = 13"));
    c->ExecuteDirect(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE UG IN (1, 2) AND MES = 14"));
    EXPECT_EQ(texto(true), "Erro|Não foram encontrados os Balancetes de Encerramento do 13º Mês para a(s) entidade(s): (2)\r\r"
                           "Não foram encontrados os Balancetes de Encerramento do 14º Mês para a(s) entidade(s): (1, 2)\r\r"
                           "Recalcule os Balancetes no Diário antes de Gerar o Relatório para o SICONFI");

    // Without the court's ledger only the own ledger's consolidated closing decides.
    c->ExecuteDirect(QStringLiteral("DELETE FROM CONDIA_TCE"));
    EXPECT_EQ(texto(false), "");
    c->ExecuteDirect(QStringLiteral("DELETE FROM FINAL"));
    EXPECT_EQ(texto(false), "Geração Com Problemas!!!|Não foram encontrados Lançamentos de Finalização consolidado do Diário ZORV. "
                            "Finalize o Diário ZORV na opção \"Consolidado\" antes de Gerar o Relatório para o SICONFI");
}

TEST(ExecucaoDCA, StoredTablesAreReusedWhenTheUserDeclinesTheRebuild)
{
    auto c = testsupport::conectaDemo(kAno);
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    rreo::TMemoryStoredTables store;
    UiTeste ui;
    OpcoesDCA o;
    ResultadoDCA r = ExecutaDCA(*c, store, true, true, o, ui);
    ASSERT_TRUE(r.concluido) << rec->texts().join(u'\n').toStdString();
    EXPECT_TRUE(r.recalculou);
    EXPECT_EQ(ui.perguntas, 0);
    EXPECT_EQ(store.packets.size(), 3);

    const size_t linhas = r.tabelas.receita.size();
    ui.resposta = false;
    r = ExecutaDCA(*c, store, true, true, o, ui);
    EXPECT_EQ(ui.perguntas, 1);
    EXPECT_FALSE(r.recalculou);
    EXPECT_EQ(r.tabelas.receita.size(), linhas);
    EXPECT_FALSE(r.documento);
}

TEST(ExecucaoDCA, PrintItemPreviewsWithoutExporting)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "sem QApplication";
    auto c = testsupport::conectaDemo(kAno);
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    auto vis = std::make_shared<testsupport::VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    rreo::TMemoryStoredTables store;
    TFrmAnexo101siconfi f(*c, store);
    f.usaPlanoTCE = true;
    f.pcasp = true;
    f.chPrint->setChecked(true);
    f.chExportar->setChecked(false);
    const ResultadoDCA r = f.btncalculaClick();
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
    EXPECT_TRUE(r.concluido);
    EXPECT_EQ(vis->vezes, 1);
    EXPECT_FALSE(r.exportacao.has_value());
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("BALANÇO PATRIMONIAL - ATIVO")));
    EXPECT_TRUE(f.btncalcula->isEnabled());
}

TEST(ExecucaoDCA, ExerciseBeforePcaspRunsOnItsClosedLedgerAndFillsTheQdccWorkbook)
{
    auto c = testsupport::conectaDemo(2013);
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    QTemporaryDir dir;
    rreo::TMemoryStoredTables store;
    UiTeste ui;
    OpcoesDCA o;
    o.exportar = true;
    o.planilha = EscrevePlanilhaDemo(*c, 2013, dir.path());
    const ResultadoDCA r = ExecutaDCA(*c, store, UsaPlanoTceDe(*c), false, o, ui);
    ASSERT_TRUE(r.concluido) << rec->texts().join(u'\n').toStdString();
    ASSERT_TRUE(r.exportacao.has_value());
    EXPECT_TRUE(r.exportacao->resultado.qdcc);
    EXPECT_EQ(r.exportacao->resultado.celulas.size(), 5u);  // I-C to I-G
    EXPECT_EQ(rec->texts().front(), MensagemQdcc());
    for (const char *norde : {"310", "311", "410", "411"})
        EXPECT_FALSE(TGeraDCA::LinhasDoGrupo(r.tabelas.patrimonial, {QLatin1String(norde)}).empty()) << norde;
}

namespace {
class ItensSiconfi : public ShellFixture {};
} // namespace

TEST_F(ItensSiconfi, PrintItemStoresTheThreeTablesInTheDatabaseAndPreviews)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "sem QApplication";
    start();
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    auto vis = std::make_shared<testsupport::VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    RegistraSiconfi();
    UsaPlanoTCE = QStringLiteral("S");
    const formularios::Acao imprimir = formularios::ACAO(QStringLiteral("FrmAnexo101siconfi.Imprimir"));
    ASSERT_TRUE(bool(imprimir));
    imprimir(nullptr);
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
    EXPECT_EQ(vis->vezes, 1) << rec->texts().join(u'\n').toStdString();
    // The three tables went into the store together, in the database.
    for (const char *t : {"a1_101Re.XML", "a1_101De.XML", "a3_101Re.XML"})
        EXPECT_TRUE(modulo->XML_DB_EXISTE(QString::fromLatin1(t))) << t;
    TClientDataSet cds(QStringLiteral("cds"));
    ASSERT_TRUE(modulo->LOAD_XML_DB(cds, QStringLiteral("a3_101Re.XML")));
    EXPECT_GT(cds.RecordCount(), 0);
    formularios::LIMPA_REGISTRO();
}
