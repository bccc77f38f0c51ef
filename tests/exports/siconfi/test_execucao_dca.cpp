// The DCA run on copies of the demo database: the ledger-closing check of
// both chart variants by a table of cases, the rebuild question, an exercise
// before the PCASP, and the form driven as the main window's items drive it:
// its buttons, wait boxes, progress and the filled copy handed to the desktop;
// and each wait box and status text on screen before the work it announces.

#include "shell/ShellFixture.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/JanelasMostradas.h"
#include "support/VisualizadorFalso.h"

#include "exports/siconfi/Anexo101siconfi.h"
#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/ExecucaoDCA.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/EstadoPrincipal.h"
#include "shell/RegistroFormularios.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace siconfi;
using w284::ui::MessageRecorder;

namespace {

using testsupport::kAno;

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

// A recorder that also notes whether the form's buttons are enabled when each box shows.
class GravadorBotoes : public MessageRecorder {
public:
    QPushButton *botao = nullptr;
    std::vector<bool> habilitado;
    int show(const w284::ui::MessageRequest &r) override
    {
        habilitado.push_back(botao && botao->isEnabled());
        return MessageRecorder::show(r);
    }
};

TEST(ExecucaoDCA, ButtonsLockOnlyOnceTheClosingCheckPasses)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "sem QApplication";
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    c->ExecuteDirect(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE IN (33, 34)"));
    auto rec = std::make_shared<GravadorBotoes>();
    w284::ui::ScopedMessageSink sink(rec);
    rreo::TMemoryStoredTables store;
    TFrmAnexo101siconfi f(*c, store);
    rec->botao = f.btncancel;
    f.usaPlanoTCE = true;
    f.chPrint->setChecked(true);
    // Without PCASP the ledger's closing is missing: the message comes with the form free.
    EXPECT_FALSE(f.btncalculaClick().concluido);
    ASSERT_EQ(rec->count(), 1u);
    EXPECT_TRUE(rec->last().text.startsWith(QStringLiteral("Não foram encontrados Lançamentos de Finalização")));
    EXPECT_EQ(rec->habilitado, std::vector<bool>{true});

    // With PCASP the run goes on: the buttons are off while it previews and back after.
    f.pcasp = true;
    auto vis = std::make_shared<testsupport::VisualizadorFalso>();
    std::vector<bool> duranteVisualizacao;
    vis->aoVisualizar = [&] {
        for (QPushButton *b : {f.btncalcula, f.BtnOpcoes, f.btncancel})
            duranteVisualizacao.push_back(b->isEnabled());
    };
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    EXPECT_TRUE(f.btncalculaClick().concluido);
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
    EXPECT_EQ(duranteVisualizacao, (std::vector<bool>{false, false, false}));
    for (QPushButton *b : {f.btncalcula, f.BtnOpcoes, f.btncancel})
        EXPECT_TRUE(b->isEnabled());
}

TEST(ExecucaoDCA, SpreadsheetRunShowsItsWaitBoxesAndProgressAndSaysWhereTheCopyIs)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "sem QApplication";
    auto c = testsupport::conectaDemo(kAno);
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    QTemporaryDir dir;
    rreo::TMemoryStoredTables store;
    TFrmAnexo101siconfi f(*c, store);
    f.usaPlanoTCE = true;
    f.pcasp = true;
    f.chExportar->setChecked(true);
    f.edCaminho->setText(EscrevePlanilhaDemo(*c, kAno, dir.path()));
    QString entregue;
    f.abreNoDesktop = [&](const QString &caminho) {
        entregue = caminho;
        return false;  // a desktop with no program for the file
    };
    testsupport::JanelasMostradas janelas;
    const ResultadoDCA r = f.btncalculaClick();
    ASSERT_TRUE(r.concluido) << rec->texts().join(u'\n').toStdString();
    // The rebuild under "Aguarde por favor!", the relationship checks under the shared wait form; none left.
    EXPECT_EQ(janelas.janelas, (QStringList{QStringLiteral("Aguarde por favor!"),
                                            QStringLiteral("Aguarde...\nVerificando Relacionamentos")}));
    EXPECT_TRUE(janelas.esperasNuncaVistas.isEmpty()) << janelas.esperasNuncaVistas.join(u'|').toStdString();
    EXPECT_EQ(testsupport::JanelasMostradas::esperasVivas(), 0);
    // The last sheet's rows walked to the end, the bar filled.
    EXPECT_EQ(f.RzProgressBar1->value(), f.RzProgressBar1->maximum());
    EXPECT_GT(f.lblLinha->text().toInt(), 21);
    EXPECT_EQ(entregue, r.exportacao->copia);
    EXPECT_EQ(rec->texts().mid(rec->texts().size() - 3),
              (QStringList{MensagemValidar(), MensagemCriterio(),
                           QStringLiteral("A planilha do SICONFI foi preenchida e gravada em:\r%1\r\r"
                                          "Abra-a no seu programa de planilhas para conferir.")
                               .arg(QDir::toNativeSeparators(r.exportacao->copia))}));
}

namespace {

// The form's side of the run, called here as the run calls it.
class FormDca : public TFrmAnexo101siconfi {
public:
    using TFrmAnexo101siconfi::TFrmAnexo101siconfi;
    using TFrmAnexo101siconfi::calculando;
    using TFrmAnexo101siconfi::estado;
    using TFrmAnexo101siconfi::linha;
    using TFrmAnexo101siconfi::verificando;
};

// What a label showed as it was painted: its text, with "cortado" when the
// text did not fit its width (a repaint of the same is noted once).
class PinturasRotulo : public QObject {
public:
    explicit PinturasRotulo(QLabel *l) : m_l(l) { l->installEventFilter(this); }
    QStringList vistas;

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Paint) {
            const bool cabe = m_l->contentsRect().width() >= m_l->fontMetrics().horizontalAdvance(m_l->text());
            const QString vista = m_l->text() + (cabe ? QString() : QStringLiteral(" cortado"));
            if (vistas.isEmpty() || vistas.last() != vista)
                vistas << vista;
        }
        return false;
    }

private:
    QLabel *m_l;
};

} // namespace

// Each call below is followed, in the run, by work that does not return to
// the event loop: what it shows must be on screen when it returns.
TEST(ExecucaoDCA, WaitBoxesAndStatusTextsAreOnScreenBeforeTheirWork)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "sem QApplication";
    TSQLConnection c;
    rreo::TMemoryStoredTables store;
    FormDca f(c, store);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    testsupport::JanelasMostradas janelas;

    f.calculando(true); // the tables' rebuild follows
    QWidget *caixa = w284::ui::visibleWaitWindow();
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Aguarde por favor!"));
    EXPECT_TRUE(janelas.naTela(caixa));
    f.calculando(false);

    f.verificando(true); // the relationship checks follow
    auto *aguarde = qobject_cast<TfrmAguardeVista *>(w284::ui::visibleWaitWindow());
    ASSERT_TRUE(aguarde);
    EXPECT_EQ(aguarde->lblCaption->text(), QStringLiteral("Aguarde...\nVerificando Relacionamentos"));
    EXPECT_TRUE(janelas.naTela(aguarde));
    f.verificando(false);
    EXPECT_EQ(w284::ui::visibleWaitWindow(), nullptr);

    // The status line: the opening, each sheet, its rows (a workbook's rows run to seven digits).
    PinturasRotulo status(f.lblStatus), linha(f.lblLinha);
    f.estado(QStringLiteral("Abrindo Planilha"));
    f.linha({QStringLiteral("AB"), 0, 0, 300});
    f.linha({QStringLiteral("AB"), 21, 1, 300});
    f.linha({QStringLiteral("AB"), 123, 103, 300});
    f.linha({QStringLiteral("C"), 0, 0, 2000000});
    f.linha({QStringLiteral("C"), 1048576, 1048556, 2000000});
    EXPECT_EQ(status.vistas.join(u'|').toStdString(), "Abrindo Planilha|Exportando DCA-Anexo I-AB|Exportando DCA-Anexo I-C");
    EXPECT_EQ(linha.vistas.join(u'|').toStdString(), "21|123|1048576");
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
    // A closing "TOTAL" ends the function sections and the unpaid commitments' ones, not section I-D.
    QStringList comTotal;
    for (int i = 0; i < vis->ultimo->pageCount(); ++i) {
        const QStringList linhas = vis->ultimo->pageTexts(i);
        if (!linhas.contains(QStringLiteral("TOTAL")))
            continue;
        const bool funcao = linhas.contains(QStringLiteral("DESPESAS POR FUNÇÃO"));
        const bool restos = linhas.filter(QStringLiteral("RESTOS A PAGAR")).size() > 0;
        comTotal << (funcao ? QStringLiteral("I-E") : QStringLiteral("I-D")) + (restos ? QStringLiteral(" RP") : QString());
    }
    EXPECT_EQ(comTotal, (QStringList{QStringLiteral("I-E"), QStringLiteral("I-D RP"), QStringLiteral("I-E RP")}));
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
