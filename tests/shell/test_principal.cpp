// The main window on the demo databases: groups, menus and run-time flags by
// the entity's state and kind, report lists as one MDI child at a time, the
// chamber choice, the SICONFI items' checks under their wait form, and the
// program ending when the handshake refuses.

#include "JanelaPrincipalTeste.h"
#include "PrincipalFalso.h"
#include "support/DemoDatabases.h"
#include "support/JanelasMostradas.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/BaseDados.h"
#include "shell/Dialogos.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/RegistroFormularios.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QProcess>
#include "shell/look/EXPStyle.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBox>
#include <QToolButton>

using namespace handshake;

namespace {

// Opens TFrmPrincipalW284 on the demo databases and checks both what its start-up decides and what
// its buttons do afterwards; the last test does the same for the signatures form. A test that
// needs other data changes it through amb before calling abre(), because the groups, flags and
// start-up messages come from what the window finds while opening. Later steps call the click
// handlers directly and read back widgets, the program's state variables or stored rows. gravador
// holds the messages raised on the way, so a test can demand an exact number of them or none. Each
// Esperado is one row of the table the first test walks.
struct Esperado
{
    const char *nome;
    // Run in this order once the default entity is in place; an empty list tests that default as
    // it stands.
    QStringList sqls;
    // With "1" the chamber panel stays hidden at opening. The first and last rows differ in
    // nothing else, and only the first expects the panel.
    QString camaraIni;
    bool grupoMS;
    bool sigap;
    bool rcl;
    bool painel;
    // True by either road, the entity's type or a name that reads as a chamber's. tipoCamara
    // follows the type alone, so the row with a NULL TIPO expects camara true and tipoCamara
    // false.
    bool camara;
    bool tipoCamara;
    bool geraSigap;
    bool planoTceSeHouverCondia; // UsaPlanoTCE "S" when CONDIA_TCE holds rows
};

} // namespace

class Principal : public JanelaPrincipalTeste<Principal>
{
protected:
    // The base set-up must come first, then the default entity. The first test also calls this by
    // hand to return to that entity between rows.
    void SetUp() override
    {
        JanelaPrincipalTeste::SetUp();
        entidadePadrao();
    }

    // The answer goes both to the fake and to abrePrincipal, so the two cannot disagree about
    // whether the start should succeed. The returned window belongs to the fixture, not to the
    // caller.
    TFrmPrincipalW284 &abre(bool aceita = true)
    {
        auto t = std::make_shared<PrincipalFalso>();
        t->aceita = aceita;
        return abrePrincipal(t, aceita);
    }
};

TEST_F(Principal, GroupsMenusAndFlagsByStateAndKind)
{
    // Read once, before any row changes the data: whether CONDIA_TCE holds rows decides if "S" can
    // be expected at all.
    const bool temCondia = amb->consulta(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE")).toInt() > 0;
    // The booleans follow the field order of Esperado, from grupoMS to planoTceSeHouverCondia.
    // 'MS' shows its group and turns GeraSIGAP off while 'ms' does neither, which fixes the state
    // comparison as case-sensitive; the chamber's name, by contrast, is recognised in lower case.
    // The four rows that set EST expect UsaPlanoTCE "N" whatever CONDIA_TCE holds.
    const Esperado casos[] = {
        {"SP town hall", {}, QStringLiteral("0"), false, false, false, true, false, false, true, true},
        {"MS", {QStringLiteral("UPDATE CADCLI SET EST = 'MS'")}, QStringLiteral("0"), true, false, false, true, false,
         false, false, false},
        {"RO", {QStringLiteral("UPDATE CADCLI SET EST = 'RO'")}, QStringLiteral("0"), false, true, false, true, false,
         false, true, false},
        {"state ms in lower case", {QStringLiteral("UPDATE CADCLI SET EST = 'ms'")}, QStringLiteral("0"), false, false,
         false, true, false, false, true, false},
        {"SC with the court chart", {QStringLiteral("UPDATE CADCLI SET EST = 'SC'")}, QStringLiteral("0"), false, false,
         false, true, false, false, true, false},
        {"chamber by TIPO 2", {QStringLiteral("UPDATE CADCLI SET EMPRESA = 2")}, QStringLiteral("0"), false, false, true,
         false, true, true, true, true},
        {"chamber by a name in lower case, no type",
         {QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1"),
          QStringLiteral("UPDATE CADCLI SET CLNT1 = 'camara municipal de teste'")}, QStringLiteral("0"),
         false, false, true, false, true, false, true, true},
        {"panel not shown again", {}, QStringLiteral("1"), false, false, false, false, false, false, true, true},
    };
    // Kept because one row overwrites CLNT1, and the rows after it need the town hall's name
    // again.
    const QString nomeOriginal = amb->consulta(QStringLiteral("SELECT CLNT1 FROM CADCLI"));
    for (const Esperado &c : casos) {
        // Called by hand so that every row opens a window of its own. gtest also runs SetUp before
        // the body and TearDown after it, so both must bear being called twice in a row.
        SetUp();
        // Goes before the row's own statements: done after them, it would wipe out the name that
        // the chamber-by-name row has just written.
        amb->executa({QStringLiteral("UPDATE CADCLI SET CLNT1 = '%1'").arg(nomeOriginal)});
        if (!c.sqls.isEmpty())
            amb->executa(c.sqls);
        // Has to be written before abre(), since the panel is shown or hidden during the opening.
        amb->escreveCamara(c.camaraIni);
        TFrmPrincipalW284 &w = abre();
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(w.FinalizacaoPedida());
        EXPECT_TRUE(w.grupoVisivel(w.GroupLC101));
        EXPECT_TRUE(w.grupoVisivel(w.GroupInternet));
        EXPECT_EQ(w.grupoVisivel(w.GroupLRFMs), c.grupoMS);
        EXPECT_FALSE(w.grupoVisivel(w.GroupLDO));
        EXPECT_EQ(w.LRFSIGAPRO1->isVisible(), c.sigap);
        EXPECT_EQ(w.RCL1->menuAction()->isVisible(), c.rcl);
        EXPECT_EQ(w.pnlEmpresa->isVisible(), c.painel);
        EXPECT_EQ(EntidadeCamara, c.camara);
        EXPECT_EQ(EntidadeTipoCamara, c.tipoCamara);
        EXPECT_EQ(GeraSIGAP, c.geraSigap);
        // The && binds tighter than the ?:, so "S" needs both conditions: a row with true still
        // expects "N" when CONDIA_TCE is empty.
        EXPECT_EQ(UsaPlanoTCE, c.planoTceSeHouverCondia && temCondia ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_TRUE(w.BTN5->isEnabled());
        EXPECT_EQ(w.StatusPanel[0]->text(), QStringLiteral("2014"));
        EXPECT_EQ(ExercicioPublicacao, QStringLiteral("2014"));
        // The test program is not W284: the design caption stays.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("LEI COMPLEMENTAR 101"));
        EXPECT_TRUE(gravador->texts().isEmpty()) << gravador->texts().join(QLatin1Char('|')).toStdString();
        TearDown();
    }
    // Leaves the original name behind even if a row that changes it is put last. amb is used here
    // after the row's TearDown, so it has to outlive that call.
    amb->executa({QStringLiteral("UPDATE CADCLI SET CLNT1 = '%1'").arg(nomeOriginal)});
}

TEST_F(Principal, TheEntityNameAndTheMainMenus)
{
    TFrmPrincipalW284 &w = abre();
    EXPECT_EQ(w.StatusPanel[2]->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA"));
    QStringList menus;
    // Only visible menus count, and the trailing spaces of the captions are part of the
    // comparison.
    for (QAction *a : w.menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Digitação     "), QStringLiteral("&Configuração    "),
                                  QStringLiteral("&Sair     ")}));
    QStringList pop;
    for (QAction *a : w.popSICONFI->actions())
        if (!a->isSeparator())
            pop << a->text();
    EXPECT_EQ(pop, (QStringList{QStringLiteral("Imprimindo  Balanço Anual"),
                                QStringLiteral("Preencher Planilha SICONFI (DCA- Anual)")}));
    EXPECT_EQ(w.EvXPStyle1->SkipTag(), 99);
    EXPECT_EQ(w.BTN3->property("Tag").toInt(), 99);
    // Every group's figure fills its 32 px, the SICONFI one included.
    for (QToolButton *b : {w.BTN3, w.BTN4, w.BTN5, w.BTN_NET, w.SpeedButton1, w.BTN1, w.BTN2})
        EXPECT_EQ(b->icon().actualSize(b->iconSize()), QSize(32, 32)) << b->objectName().toStdString();
}

TEST_F(Principal, ReportListsOpenOneAtATimeAndSairClosesTheListFirst)
{
    TFrmPrincipalW284 &w = abre();
    bool rgfFeito = false;
    // Registers only the RGF list, so one test covers both cases: BTN3 meets a name without a
    // factory, BTN4 one that has it.
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRGF"), [&rgfFeito] {
        rgfFeito = true;
        auto *l = new QLabel(QStringLiteral("RGF"));
        l->setObjectName(QStringLiteral("FrmMenuRGF"));
        return l;
    });
    w.BTN3Click(); // not registered: a placeholder
    ASSERT_EQ(w.mdi->subWindowList().size(), 1);
    // A QPointer turns null when its widget is destroyed, which is how the test later tells a
    // freed list from one merely hidden.
    QPointer<QWidget> rreo = w.filhoAtivo();
    ASSERT_TRUE(rreo);
    EXPECT_EQ(rreo->objectName(), QStringLiteral("FrmMenuRREO"));
    EXPECT_TRUE(w.mdi->subWindowList().first()->isMaximized());
    EXPECT_FALSE(w.pnlEmpresa->isVisible()); // any group button ends the chamber offer

    w.BTN4Click();
    // Deferred deletions wait for the event loop, which does not run here. Without this call the
    // closed list would still exist and the checks below would see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(rgfFeito);
    EXPECT_TRUE(rreo.isNull()); // the list freed itself when closed
    ASSERT_EQ(w.mdi->subWindowList().size(), 1);
    EXPECT_EQ(w.filhoAtivo()->objectName(), QStringLiteral("FrmMenuRGF"));

    w.btnfecharClick(); // closes only the list
    // The deletion has to be carried out before the second click, which must find no list open in
    // order to end the program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.mdi->subWindowList().isEmpty());
    EXPECT_TRUE(w.isVisible());
    w.btnfecharClick(); // now ends the program
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Principal, SiconfiItemsCheckUnderAWaitFormOnScreen)
{
    TFrmPrincipalW284 &w = abre();
    QStringList acoes;
    // nome is captured by value because it changes with each turn of the loop, while acoes is
    // shared so that both actions write to one list in call order.
    for (const char *nome : {"FrmAnexo101siconfi.Imprimir", "FrmAnexo101siconfi.Planilha"})
        formularios::REGISTRA_ACAO(QLatin1String(nome), [&acoes, nome](QWidget *) { acoes << QLatin1String(nome); });
    // Must exist before the clicks, since a wait form is gone again by the time its handler
    // returns.
    testsupport::JanelasMostradas janelas;
    w.ImprimindoBalanoAnual1Click();
    w.PreencherPlanilhaSICONFIDCAAnual1Click();
    EXPECT_EQ(acoes, (QStringList{QStringLiteral("FrmAnexo101siconfi.Imprimir"), QStringLiteral("FrmAnexo101siconfi.Planilha")}))
        << gravador->texts().join(u'|').toStdString();
    // Two equal entries, one for each item clicked.
    EXPECT_EQ(janelas.janelas, QStringList(2, QStringLiteral("Aguarde...\nExecutando Verificações")));
    EXPECT_TRUE(janelas.esperasNuncaVistas.isEmpty()) << janelas.esperasNuncaVistas.join(u'|').toStdString();
}

TEST_F(Principal, ChoosingTheChamberEntity)
{
    TFrmPrincipalW284 &w = abre();
    const QString nomeCamara = amb->consulta(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2"));
    // Stands in for the picker: a pair of entity code and name means a choice, an empty optional
    // means cancelled.
    w.escolheEntidade = [&](QWidget *) { return std::make_optional(std::make_pair(QStringLiteral("2"), nomeCamara)); };
    w.BitEmpresaClick();
    EXPECT_EQ(EntidadeSelecionada, QStringLiteral("2"));
    EXPECT_EQ(NomeEntidadeSelecionada, nomeCamara);
    // This flag follows the entity just chosen, while EntidadeCamara still describes the town hall
    // the window was opened on.
    EXPECT_TRUE(EntidadeTipoCamara);
    EXPECT_FALSE(EntidadeCamara); // kept from the first showing
    EXPECT_TRUE(w.RCL1->menuAction()->isVisible());
    EXPECT_EQ(w.lblEntidade->text(), QStringLiteral("2 - ") + nomeCamara);
    EXPECT_TRUE(gravador->texts().isEmpty());

    // An entity that is no chamber, and a cancelled picker, undo the choice.
    for (auto escolha : {std::make_optional(std::make_pair(QStringLiteral("1"), QStringLiteral("PREFEITURA"))),
                         std::optional<std::pair<QString, QString>>()}) {
        // Cleared in each round so that the count of one below refers to this click alone.
        gravador->clear();
        w.escolheEntidade = [escolha](QWidget *) { return escolha; };
        // The first round starts from the chamber chosen above, the second from a choice already
        // emptied; both must end in the same state with the same message.
        w.BitEmpresaClick();
        EXPECT_TRUE(EntidadeSelecionada.isEmpty());
        EXPECT_TRUE(NomeEntidadeSelecionada.isEmpty());
        EXPECT_FALSE(EntidadeTipoCamara);
        EXPECT_FALSE(w.RCL1->menuAction()->isVisible());
        EXPECT_TRUE(w.lblEntidade->text().isEmpty());
        // Stops here if nothing was recorded, because last() needs an entry to return.
        ASSERT_EQ(gravador->count(), 1u);
        EXPECT_EQ(gravador->last().caption, QStringLiteral("Operação Cancelada"));
        EXPECT_EQ(gravador->last().text,
                  QStringLiteral("Entidade Selecionada não é Câmara, portanto Não Existe a Necessidade de Selecioná-la!"));
    }
}

TEST_F(Principal, NotShowingTheChamberOfferAgainIsStored)
{
    TFrmPrincipalW284 &w = abre();
    // Without this precondition the later check for a hidden panel would pass even if the panel
    // had never been offered.
    ASSERT_TRUE(w.pnlEmpresa->isVisible());
    w.rzChMess->setChecked(true);
    w.BitCancelarClick();
    EXPECT_FALSE(w.pnlEmpresa->isVisible());
    EXPECT_EQ(LE_CAMARA_INI(), QStringLiteral("1"));
    // The cancel button stores the box's present state each time, so unticking it and clicking
    // again takes back the stored "1".
    w.rzChMess->setChecked(false);
    w.BitCancelarClick();
    EXPECT_TRUE(LE_CAMARA_INI().isEmpty());
}

TEST_F(Principal, RefusedHandshakeEndsTheProgram)
{
    TFrmPrincipalW284 &w = abre(false);
    EXPECT_FALSE(w.ModuloLiberado());
    EXPECT_TRUE(w.FinalizacaoPedida());
    EXPECT_TRUE(FinalizacaoSolicitada);
    // Comparing the whole list also proves that the refusal is told once and that no other message
    // comes with it.
    EXPECT_EQ(gravador->texts(), QStringList{handshake::mensagens::SemPermissao});
}

// A database whose own exercise is another year than the configured one: the
// window names both years and the module does not open on it.
TEST_F(Principal, ADatabaseOfAnotherExerciseEndsTheProgramAtStart)
{
    amb->executa({QStringLiteral("UPDATE CADCLI SET MEXER = '2016'")});
    TFrmPrincipalW284 &w = abre();
    // Put back before the first check, because a failed ASSERT leaves the test at once and would
    // keep 2016 in the database.
    amb->executa({QStringLiteral("UPDATE CADCLI SET MEXER = '2014'")});
    EXPECT_TRUE(w.FinalizacaoPedida());
    EXPECT_TRUE(FinalizacaoSolicitada);
    ASSERT_EQ(gravador->count(), 1u) << gravador->texts().join(QLatin1Char('\n')).toStdString();
    const QString texto = gravador->last().text;
    EXPECT_EQ(gravador->last().caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_TRUE(texto.contains(QStringLiteral("O exercício da entidade (CADCLI.MEXER) é 2016")) &&
                texto.contains(QStringLiteral("configurado para o exercício 2014 (ZORV2014.FDB)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("O Sistema será finalizado."))) << texto.toStdString();
}

// A previous exercise's database that exists but another program holds is
// named at start with its cause, never told as "not found"; the program goes on.
TEST_F(Principal, APreviousDatabaseHeldByAnotherProgramIsNamedAtStart)
{
    QProcess outro;
    // The other process must hold the 2013 database before the window opens, as the attempt to
    // reach it is made during start-up.
    testsupport::holdDatabaseOpen(outro, amb->banco(2013));
    TFrmPrincipalW284 &w = abre();
    // Closing its input lets the helper process end; this comes only after abre(), so the file
    // stays held for the whole opening.
    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(10000));
    EXPECT_FALSE(w.FinalizacaoPedida());
    ASSERT_EQ(gravador->count(), 1u) << gravador->texts().join(QLatin1Char('\n')).toStdString();
    const QString texto = gravador->last().text;
    EXPECT_EQ(gravador->last().caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_TRUE(texto.contains(QStringLiteral("em uso por outro programa"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(amb->banco(2013))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Não foi encontrada"))) << texto.toStdString();
    // Though the file exists, a database that cannot be opened counts as no previous database.
    EXPECT_FALSE(TemBancoAnterior);
}

TEST_F(Principal, SignaturesFormCommitsAndStaysOpen)
{
    abre();
    TfrmParamentros f;
    f.show();
    // The edit arrays count from 0 and the columns from 1: edNome[0] is NOME1, and edCargo[2]
    // below is CARGO3.
    EXPECT_EQ(f.edNome[0]->text(), amb->consulta(QStringLiteral("SELECT NOME1 FROM PARAMRELATORIO WHERE ID = 1")));
    f.btnokClick(); // no change: still commits
    EXPECT_EQ(f.btncancel->text(), QStringLiteral("Fechar"));
    f.edCargo[2]->setText(QStringLiteral("CONTADOR - CRC 1SP000001"));
    f.chAssinar->setChecked(false);
    f.btnokClick();
    EXPECT_EQ(amb->consulta(QStringLiteral("SELECT CARGO3 FROM PARAMRELATORIO WHERE ID = 1")),
              QStringLiteral("CONTADOR - CRC 1SP000001"));
    EXPECT_EQ(amb->consulta(QStringLiteral("SELECT ASSINAR577 FROM PARAMRELATORIO WHERE ID = 1")), QStringLiteral("N"));
    // Saving must leave no transaction open on the shared connection, even though the form itself
    // stays on screen.
    EXPECT_FALSE(dm->Conexao.InTransaction());
    f.btncancelClick();
    EXPECT_TRUE(gravador->texts().isEmpty()) << gravador->texts().join(QLatin1Char('|')).toStdString();
}
