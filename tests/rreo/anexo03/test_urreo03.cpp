// The annex III dialog itself on a private copy of the demo databases: the
// layout choice of Piauí, the audit court's link panel with its texts and
// its grid stored on "Voltar", the help button, and a print whose wait form
// and progress bar get painted while the computation runs.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo03/URREO03.h"
#include "shell/Dialogos.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace rreo;
using w284::ui::MessageRecorder;

namespace {

using testsupport::kAno;

std::unique_ptr<TSQLConnection> conecta(const QString &nome, const QString &banco)
{
    return testsupport::conectaArquivo(banco, nome);
}

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

// The preview as the form meets it: records what the form looked like then.
using testsupport::VisualizadorFalso;

class FormAnx3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        atual = conecta(QStringLiteral("Conexao"), inst.databasePath(kAno));
        anterior = conecta(QStringLiteral("ConexaoAnt"), inst.databasePath(kAno - 1));
        DEFINE_VISUALIZADOR_RELATORIO(vis);
    }
    void TearDown() override { DEFINE_VISUALIZADOR_RELATORIO(nullptr); }

    void estado(const char *uf)
    {
        atual->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(uf)));
    }
    std::unique_ptr<TFrmRREO03> abre()
    {
        auto f = std::make_unique<TFrmRREO03>(
            nullptr, std::make_unique<ContextoFormTeste>(*atual, anterior.get(), store, dir.path()));
        f->show();
        return f;
    }

    testsupport::DemoInstallation inst;
    QTemporaryDir dir;
    std::unique_ptr<TSQLConnection> atual, anterior;
    TMemoryStoredTables store;
    std::shared_ptr<VisualizadorFalso> vis = std::make_shared<VisualizadorFalso>();
    std::shared_ptr<MessageRecorder> mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
};

} // namespace

TEST_F(FormAnx3, PiauiShowsTheLayoutChoiceAndTheCourtsLinkPanel)
{
    estado("PI");
    auto f = abre();
    EXPECT_TRUE(f->RG->isVisible());
    EXPECT_EQ(f->rgSTN->text(), QStringLiteral("ANEXO 3 STN"));
    EXPECT_EQ(f->rgTCE->text(), QStringLiteral("ANEXO 27 TCE-PI"));
    EXPECT_TRUE(f->rgSTN->isChecked());

    EXPECT_TRUE(f->chRO->isVisible());
    EXPECT_EQ(f->chRO->text(), QStringLiteral("Apuração Conforme TCE/PI"));
    EXPECT_FALSE(f->lblPACS->isVisible());
    f->chRO->setChecked(true);
    EXPECT_TRUE(f->lblPACS->isVisible());
    EXPECT_TRUE(f->lblPACS->text().contains(QStringLiteral("Configuração do Acordão 1.153/2014")));

    f->lblPACSClick();
    ASSERT_TRUE(f->rzPanelRO->isVisible());
    EXPECT_EQ(f->rzPanelRO->geometry(), f->rect()); // over the whole form
    EXPECT_EQ(f->lblTituloAcordao->text(), QStringLiteral("  Exclusão para Apuração Conforme TCE/PI"));
    EXPECT_EQ(f->lblObsAcordao->text(), TEXTO_TELA(kObsAcordao_PI));
    EXPECT_TRUE(f->lblObsAcordao->text().contains(QStringLiteral("Programas com Saúde para o TCE-PI")));
    w284::ui::DataSetModel &grade = *f->gridPAR->Model();
    ASSERT_EQ(grade.rowCount(), 1);
    EXPECT_EQ(grade.headerData(1, Qt::Horizontal).toString(), QStringLiteral(" VINCULO DE APLICAÇÃO"));
    EXPECT_EQ(grade.data(grade.index(0, 0)).toString(), QStringLiteral("Receitas PSF e PACS"));
    EXPECT_FALSE(grade.flags(grade.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grade.flags(grade.index(0, 1)) & Qt::ItemIsEditable);

    // typed in the cell, its editor still open when "Voltar" is pressed
    f->gridPAR->setCurrentIndex(grade.index(0, 1));
    f->gridPAR->edit(grade.index(0, 1));
    auto *editor = f->gridPAR->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral(" 010203;040506 "));
    f->btnFecharClick();
    EXPECT_FALSE(f->rzPanelRO->isVisible());
    TClientDataSet par;
    ASSERT_TRUE(store.load(kLinkRO, par));
    ASSERT_TRUE(par.Locate(QStringLiteral("SEQ"), {1}));
    EXPECT_EQ(par.FieldByName(QStringLiteral("CONTAS"))->AsString(), QStringLiteral("010203;040506"));
    EXPECT_EQ(par.RecordCount(), 1);
}

TEST_F(FormAnx3, RondoniaTextsAndNoLayoutChoice)
{
    estado("RO");
    auto f = abre();
    EXPECT_FALSE(f->RG->isVisible());
    EXPECT_EQ(f->chRO->text(), QStringLiteral("Apuração Conforme TCE/RO"));
    f->chRO->setChecked(true);
    EXPECT_TRUE(f->lblPACS->text().contains(QStringLiteral("Configurar PACS/PSF")));
    f->lblPACSClick();
    EXPECT_EQ(f->lblTituloAcordao->text(), QStringLiteral("  Exclusão para Apuração Conforme TCE/RO"));
    EXPECT_TRUE(f->lblObsAcordao->text().contains(QStringLiteral("IRRF será usado a código de Receita \"1112.04.31\"")));
    EXPECT_TRUE(f->lblObsAcordao->text().contains(QStringLiteral("\"PAC'S/PSF\" para o TCE-RO")));
}

TEST_F(FormAnx3, HelpButtonOpensTheSharedHelpForm)
{
    auto f = abre();
    QString aberta;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            aberta = w->objectName();
            w->close();
        }
    });
    f->spHelp->click();
    EXPECT_EQ(aberta, QStringLiteral("frmHelp"));
}

// The computation holds the main thread, yet the event loop turns between
// its steps: a timer posted before the click fires while the run is going,
// the wait form is up while the bar moves, and the bar passes through many
// values up to its end.
TEST_F(FormAnx3, WaitFormAndBarArePaintedDuringTheComputation)
{
    auto f = abre();
    bool timerDisparou = false, timerAntesDaPrevia = false;
    QTimer::singleShot(0, [&] { timerDisparou = true; });
    std::vector<int> valores;
    bool aguardeVisivel = true;
    QObject::connect(f->progressoREC, &QProgressBar::valueChanged, [&](int v) {
        valores.push_back(v);
        if (v > 0 && v < f->progressoREC->maximum())
            aguardeVisivel = aguardeVisivel && f->aguarde() && f->aguarde()->isVisible();
    });
    vis->aoVisualizar = [&] { timerAntesDaPrevia = timerDisparou; };

    f->combomes->setCurrentIndex(0);
    f->BtnImprimir->click();
    ASSERT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(timerAntesDaPrevia);
    EXPECT_TRUE(aguardeVisivel);
    EXPECT_EQ(f->progressoREC->maximum(), 50);
    ASSERT_GE(valores.size(), 20u);
    EXPECT_NE(std::find(valores.begin(), valores.end(), 50), valores.end());
    EXPECT_EQ(f->progressoREC->value(), 0);
    EXPECT_EQ(f->aguarde()->lblCaption->text(), QStringLiteral("Aguarde...\nCalculando Relatório \ndo Anexo 03"));
    EXPECT_FALSE(f->aguarde()->isVisible());
    EXPECT_FALSE(f->emExecucao());
}

// While the run holds the form, a close request (the window's close button)
// does not end the dialog under it.
TEST_F(FormAnx3, CloseRequestDuringThePrintIsIgnored)
{
    auto f = abre();
    bool fechouDurante = true;
    vis->aoVisualizar = [&] {
        f->close();
        fechouDurante = !f->isVisible();
    };
    f->combomes->setCurrentIndex(0);
    f->BtnImprimirClick();
    EXPECT_FALSE(fechouDurante);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Tag, 0);
    f->btncancel->click();
    EXPECT_EQ(f->Tag, 33);
    EXPECT_FALSE(f->isVisible());
}

// Enter prints, as in the other annex forms: the print button is the form's
// default, also in the states whose court panel brings a button of its own.
TEST_F(FormAnx3, EnterPrints)
{
    estado("RO");
    auto f = abre();
    f->combomes->setCurrentIndex(0);
    f->combomes->setFocus();
    QTest::keyClick(f.get(), Qt::Key_Return);
    EXPECT_EQ(vis->vezes, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
}
