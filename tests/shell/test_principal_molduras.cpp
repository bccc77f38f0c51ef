// Every window the main window opens as its MDI child, closed by its own
// means ("Fechar", close() from code, the placeholder's button), takes its
// frame with it: no empty maximised frame, no caption or menu-bar buttons of
// the child left, and "Sair" ends the program at once. A frame that is only
// minimised keeps its child. (The browser's ✕ is in tests/web.)

#include "JanelaPrincipalTeste.h"
#include "MolduraFilho.h"
#include "PrincipalFalso.h"

#include "inputs/digitacao/UDigita.h"
#include "platform/ui/MessageRecorder.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/ldo/UMenuLDO.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/RegistroFormularios.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

// Opens each kind of MDI child in the main window, lets the child close itself, and checks that
// the frame and the main window's own title recover. A Caso pairs the way to open a child with the
// way it closes, and one loop runs them all through molduras::confereAberta and confereFechada.
// SetUp registers the factories first, since a name without one opens the placeholder instead. The
// second test covers the opposite rule, that minimising must not be taken for closing.
struct Caso
{
    const char *nome;
    std::function<void(TFrmPrincipalW284 &)> abre;
    QString legenda;                         // the child's caption
    std::function<void(QWidget &)> fecha;    // the child closing itself
};

// Returns void because ASSERT_NE needs it. A missing button ends only this helper, so the caller
// goes on and the row also fails its closing checks.
void clica(QPushButton *b)
{
    ASSERT_NE(b, nullptr);
    b->click();
}

} // namespace

class PrincipalMolduras : public JanelaPrincipalTeste<PrincipalMolduras>
{
protected:
    void SetUp() override
    {
        JanelaPrincipalTeste::SetUp();
        // Keeps the chamber offer hidden at opening, so that it plays no part in these tests.
        amb->escreveCamara(QStringLiteral("1"));
        // What the program registers at start-up; "FormWEB" is left out here
        // and opens the placeholder.
        formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRREO"), rreo::CriaMenuRREO);
        formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRGF"), rgf::CriaMenuRGF);
        formularios::REGISTRA_MDI(QStringLiteral("FrmMenuAMF"), [] { return static_cast<QWidget *>(new TFrmMenuAMF()); });
        formularios::REGISTRA_MDI(QStringLiteral("FrmMenuARF"), [] { return static_cast<QWidget *>(new TFrmMenuARF()); });
        formularios::REGISTRA_MDI(QStringLiteral("FrmDigita"), inputs::CriaFrmDigita);
    }

    // Events are processed before the window is handed over, so that whatever the opening queued
    // has already run.
    TFrmPrincipalW284 &abre()
    {
        abrePrincipal();
        QApplication::processEvents();
        return *janela;
    }
};

TEST_F(PrincipalMolduras, AChildThatClosesItselfTakesItsFrameWithIt)
{
    // Finds the close button by the list's type. A form of none of these types fails the row
    // instead of being silently left open.
    const auto fecharLista = [](QWidget &f) {
        if (auto *rreo = qobject_cast<TFrmMenuRREO *>(&f))
            clica(rreo->BitFechar);
        else if (auto *rgf = qobject_cast<TFrmMenuRGF *>(&f))
            clica(rgf->BitFechar);
        else if (auto *ldo = qobject_cast<rgf::TFrmMenuLDO *>(&f))
            clica(ldo->BitFechar);
        else
            ADD_FAILURE() << "not a list: " << f.metaObject()->className();
    };
    // The RREO list appears twice, closed once by its button and once by close() from code,
    // because both ways must take the frame along.
    const Caso casos[] = {
        {"RREO list, Fechar", [](TFrmPrincipalW284 &w) { w.BTN3Click(); }, QStringLiteral("RREO"), fecharLista},
        {"RREO list, close()", [](TFrmPrincipalW284 &w) { w.BTN3Click(); }, QStringLiteral("RREO"),
         [](QWidget &f) { f.close(); }},
        {"RGF list, Fechar", [](TFrmPrincipalW284 &w) { w.BTN4Click(); }, QStringLiteral("RGF"), fecharLista},
        {"AMF list, Fechar", [](TFrmPrincipalW284 &w) { w.BTN2Click(); }, QStringLiteral("AMF"), fecharLista},
        {"ARF list, Fechar", [](TFrmPrincipalW284 &w) { w.BTN1Click(); }, QStringLiteral("ARF"), fecharLista},
        {"data entry, close()", [](TFrmPrincipalW284 &w) { w.DigitacaoAnteriorClick(); },
         QStringLiteral("Digitação de Dados do ano anterior"), [](QWidget &f) { f.close(); }},
        {"placeholder, Fechar", [](TFrmPrincipalW284 &w) { w.AbreFilhoMdi(QStringLiteral("FormWEB")); },
         QStringLiteral("Páginas de Publicação"),
         [](QWidget &f) { clica(f.findChild<QPushButton *>(QStringLiteral("btnFechar"))); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmPrincipalW284 &w = abre();
        // Read before the child opens, because Qt adds a maximised child's caption to the main
        // window's title; this is the text that must return afterwards.
        const QString titulo = w.windowTitle();
        c.abre(w);
        QApplication::processEvents();
        QPointer<QWidget> filho = w.filhoAtivo();
        ASSERT_TRUE(filho);
        molduras::confereAberta(w, c.legenda);
        c.fecha(*filho);
        molduras::confereFechada(w, titulo);
        // Closing is not enough: the child must also have been destroyed by now.
        EXPECT_TRUE(filho.isNull());
        EXPECT_TRUE(gravador->texts().isEmpty()) << gravador->texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(PrincipalMolduras, AMinimisedFrameKeepsItsChild)
{
    TFrmPrincipalW284 &w = abre();
    w.BTN3Click();
    QApplication::processEvents();
    QPointer<QWidget> filho = w.filhoAtivo();
    ASSERT_TRUE(filho);
    // value(0) gives null on an empty list, which the next line turns into a plain test failure.
    QMdiSubWindow *moldura = w.mdi->subWindowList().value(0);
    ASSERT_TRUE(moldura);
    moldura->showMinimized();
    QApplication::processEvents();
    // Forces through any deletion that minimising might have queued, so that a lost child shows up
    // in the checks right below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w.mdi->subWindowList().size(), 1);
    ASSERT_TRUE(filho);
    moldura->showMaximized();
    QApplication::processEvents();
    // Restoring the frame must bring back the very same child, visible and not just alive.
    EXPECT_TRUE(filho->isVisible());
    molduras::confereAberta(w, QStringLiteral("RREO"));
}
