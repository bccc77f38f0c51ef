// The RGF annex VI and VII dialogs over the shared controls, offscreen on the
// demo databases (2014, state SP, CADCLI's entity the city hall): the period
// kind switching the period box and its caption, an export's preset locking
// the period with the TCE-MS box checked, what the controls show reaching the
// run, the executive's choice panel holding the print buttons, a database
// error while annex V's or VI's dialog first shows told instead of ending
// the program, and the help button of every RGF dialog.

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
#include "platform/ui/LarguraTitulo.h"
#include "shell/BaseDados.h"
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
#include <QScopeGuard>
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
    // The seven annex dialogs, I to VII.
    std::vector<std::unique_ptr<QDialog>> todosOsAnexos()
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
        return forms;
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

// Annex V's dialog reads the entity's kind at its first show, as annex VI's
// does: the same database error is told the same way.
TEST_F(FormControlesRgf, AnnexFiveDatabaseErrorWhileShowingIsToldAndTheDialogStays)
{
    rreo::TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    TFrmRGF05 f(nullptr, std::make_unique<ContextoSemBanco>(semBanco, store));
    recorder->clear();
    f.show();
    ASSERT_FALSE(recorder->entries().empty());
    EXPECT_EQ(recorder->last().kind, w284::ui::MessageKind::Erro);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("RGF - Anexo V - ")));
    f.reject();
}

// Annexes II, III and IV: the same period kinds as annex VII, their caption
// over the period boxes following the kind chosen.
TEST_F(FormControlesRgf, AnnexesTwoToFourCaptionThePeriodOfTheKindChosen)
{
    const auto confere = [](QDialog &f, QButtonGroup *op) {
        SCOPED_TRACE(f.objectName().toStdString());
        f.show();
        auto *ref = f.findChild<QLabel *>(QStringLiteral("PnlRef"));
        ASSERT_NE(ref, nullptr);
        ASSERT_EQ(op->buttons().size(), 2);
        EXPECT_EQ(op->button(0)->text(), QStringLiteral("Quadrimestre"));
        EXPECT_EQ(op->button(1)->text(), QStringLiteral("Semestre"));
        EXPECT_TRUE(ref->isVisible());
        EXPECT_EQ(ref->text(), QStringLiteral("Informe o Quadrimestre Desejado"));
        op->button(1)->click();
        EXPECT_EQ(ref->text(), QStringLiteral("Informe o Semestre Desejado"));
        op->button(0)->click();
        EXPECT_EQ(ref->text(), QStringLiteral("Informe o Quadrimestre Desejado"));
        f.reject();
    };
    TFrmRGF02 f2(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    confere(f2, f2.OP);
    TFrmRGF03 f3(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    confere(f3, f3.OP);
    TFrmRGF04 f4(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    confere(f4, f4.OP);

    // A TCE-MS run for a semester presets the kind, and so the caption.
    TFrmRGF02 ms2(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    ms2.chamaTceMs(2, 1);
    TFrmRGF04 ms4(nullptr, std::make_unique<ContextoRgfTeste>(raiz.path()));
    ms4.chamaTceMs(2, 1);
    for (QDialog *f : {static_cast<QDialog *>(&ms2), static_cast<QDialog *>(&ms4)}) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("PnlRef"))->text(), QStringLiteral("Informe o Semestre Desejado"));
        f->reject();
    }
}

// Annexes I to VI have the help button beside their title, opening the
// shared help form; annex VII has none.
TEST_F(FormControlesRgf, HelpButtonOfEveryAnnexOpensTheSharedHelpForm)
{
    const std::vector<std::unique_ptr<QDialog>> forms = todosOsAnexos();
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

// Every annex dialog is wide enough for its title with the regulation's,
// which the title bar would otherwise cut; here in a title bar font larger
// than the dialogs' own, as some desktops have it.
TEST_F(FormControlesRgf, EveryAnnexIsWideEnoughForItsTitle)
{
    const char *const kBarra = "QMdiSubWindowTitleBar";
    const QFont fonteBarra = QApplication::font(kBarra);
    QFont grande = fonteBarra;
    grande.setPointSizeF(fonteBarra.pointSizeF() * 1.6);
    QApplication::setFont(grande, kBarra);
    const auto restaura = qScopeGuard([&] { QApplication::setFont(fonteBarra, kBarra); });
    const std::vector<std::unique_ptr<QDialog>> forms = todosOsAnexos();
    for (const auto &f : forms) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - ") + TituloPortaria)) << f->windowTitle().toStdString();
        EXPECT_GT(w284::ui::larguraTitulo(*f), f->fontMetrics().horizontalAdvance(f->windowTitle()));
        EXPECT_GE(f->width(), w284::ui::larguraTitulo(*f));
        f->hide();
    }
}

} // namespace
