// The RGF annex VI and VII dialogs over the shared controls, offscreen on the
// demo databases (2014, state SP, CADCLI's entity the city hall): the period
// kind switching the period box and its caption, an export's preset locking
// the period with the TCE-MS box checked, what the controls show reaching the
// run, the executive's choice panel holding the print buttons, a database
// error while annex VI's dialog first shows told instead of ending the
// program, and the help button of every RGF dialog.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"
#include "support/ContextoRgfTeste.h"

#include "rgf/anexo01/URGF01.h"
#include "rgf/anexo02/URGF02.h"
#include "rgf/anexo03/URGF03.h"
#include "rgf/anexo04/URGF04.h"
#include "rgf/anexo05/URGF05.h"
#include "rgf/anexo06/URGF06.h"
#include "rgf/anexo07/URGF07.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace rgf;
using testsupport::ContextoRgfTeste;
using testsupport::habilitados;

namespace {

class FormControlesRgf : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
    }
    QTemporaryDir raiz;
};

TEST_F(FormControlesRgf, AnnexSevenPeriodKindBoxesAndWhatReachesTheRun)
{
    TFrmRGF07 f(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("RGF - Anexo VII - ")));
    ASSERT_EQ(f.OP->buttons().size(), 2);
    EXPECT_EQ(f.OP->button(0)->text(), QStringLiteral("Quadrimestre"));
    EXPECT_EQ(f.OP->button(1)->text(), QStringLiteral("Semestre"));
    EXPECT_TRUE(f.OP->button(0)->isChecked());
    EXPECT_TRUE(f.comboQ->isVisible());
    EXPECT_FALSE(f.comboS->isVisible());
    EXPECT_EQ(f.PnlRef->text(), QStringLiteral("Informe o Quadrimestre Desejado"));
    EXPECT_FALSE(f.ckms->isVisible());

    // The semester kind shows its own box and caption; the run follows.
    f.OP->button(1)->click();
    EXPECT_FALSE(f.comboQ->isVisible());
    EXPECT_TRUE(f.comboS->isVisible());
    EXPECT_EQ(f.PnlRef->text(), QStringLiteral("Informe o Semestre Desejado"));
    EXPECT_EQ(f.run().c.op, 1);

    // The controls reach the run when it prints (here without a period: told, nothing printed).
    f.comboS->setCurrentIndex(-1);
    f.grunid->button(1)->setChecked(true);
    f.opConsolidado->setChecked(true);
    f.BtnImprimirClick();
    EXPECT_EQ(f.run().c.grunid, 1);
    EXPECT_TRUE(f.run().c.opConsolidado);
    EXPECT_EQ(f.run().c.comboS, -1);
    EXPECT_TRUE(f.run().ultimoPdf().isEmpty());
    EXPECT_TRUE(f.grunid->button(1)->isChecked());
    EXPECT_TRUE(f.opConsolidado->isChecked());
    f.reject();
}

TEST_F(FormControlesRgf, AnnexSevenExportPresetLocksThePeriodWithTheMsBoxChecked)
{
    TFrmRGF07 f(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    f.Tag = 1;
    f.varMes = 2;
    f.show();
    EXPECT_TRUE(f.OP->button(0)->isChecked());
    EXPECT_FALSE(habilitados(f.OP));
    EXPECT_FALSE(habilitados(f.grunid));
    EXPECT_EQ(f.comboQ->currentIndex(), 2);
    EXPECT_FALSE(f.comboQ->isEnabled());
    EXPECT_TRUE(f.ckms->isVisible());
    EXPECT_TRUE(f.ckms->isChecked());
    EXPECT_FALSE(f.ckms->isEnabled());
    f.reject();
}

TEST_F(FormControlesRgf, AnnexSixExecutiveChoosesBeforePrintingAndTheUnitReachesTheRun)
{
    TFrmRGF06 f(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("RGF - Anexo VI - ")));
    EXPECT_EQ(f.grunid->button(0)->text(), QStringLiteral("R$1"));
    EXPECT_TRUE(f.grunid->button(0)->isChecked());
    EXPECT_FALSE(f.grpRG->isVisible()); // the TCE-PI layouts only in state PI
    EXPECT_TRUE(f.pnlConsolidado->isVisible());
    EXPECT_FALSE(f.BitImpCA->isEnabled());
    EXPECT_FALSE(f.BitImpFR->isEnabled());

    f.grunid->button(1)->setChecked(true);
    f.btnConsolidado->click();
    EXPECT_FALSE(f.pnlConsolidado->isVisible());
    EXPECT_TRUE(f.BitImpCA->isEnabled());
    EXPECT_TRUE(f.BitImpFR->isEnabled());
    EXPECT_TRUE(f.run().consolidado());
    EXPECT_EQ(f.run().c.grunid, 1);
    EXPECT_TRUE(f.grunid->button(1)->isChecked());
    f.reject();
}

// A context whose header is known but whose database is gone by the time the
// dialog shows.
class ContextoSemBanco : public rreo::TContextoAnexo {
public:
    ContextoSemBanco(TSQLConnection &c, rreo::IStoredTables &t) : TContextoAnexo(c, nullptr, t) {}
    rreo::CabecalhoAnexo cabecalho() override
    {
        rreo::CabecalhoAnexo h;
        h.exercicio = QStringLiteral("2014");
        h.est = QStringLiteral("SP");
        return h;
    }
    QString entidadeSelecionada() override { return {}; }
    bool geraSigap() override { return false; }
};

TEST_F(FormControlesRgf, AnnexSixDatabaseErrorWhileShowingIsToldAndTheDialogStays)
{
    rreo::TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    TFrmRGF06 f(nullptr, std::make_unique<ContextoSemBanco>(semBanco, store));
    recorder->clear();
    f.show();
    ASSERT_FALSE(recorder->entries().empty());
    EXPECT_EQ(recorder->last().kind, w284::ui::MessageKind::Erro);
    EXPECT_TRUE(f.isVisible());
    f.reject();
}

// Annexes I to VI have the help button beside their title, opening the
// shared help form; annex VII has none.
TEST_F(FormControlesRgf, HelpButtonOfEveryAnnexOpensTheSharedHelpForm)
{
    auto ctx = [&] { return std::make_unique<ContextoRgfTeste>(raiz.path()); };
    std::vector<std::unique_ptr<QDialog>> forms;
    forms.push_back(std::make_unique<TFrmRGF01>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF02>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF03>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF04>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF05>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF06>(nullptr, ctx()));
    forms.push_back(std::make_unique<TFrmRGF07>(nullptr, ctx()));
    for (const auto &f : forms) {
        SCOPED_TRACE(f->objectName().toStdString());
        auto *ajuda = f->findChild<QToolButton *>(QStringLiteral("spHelp"));
        if (f->objectName() == QLatin1String("FrmRGF07")) {
            EXPECT_EQ(ajuda, nullptr);
            continue;
        }
        ASSERT_NE(ajuda, nullptr);
        QString aberta;
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                aberta = w->objectName();
                w->close();
            }
        });
        ajuda->click();
        EXPECT_EQ(aberta, QStringLiteral("frmHelp"));
    }
}

} // namespace
