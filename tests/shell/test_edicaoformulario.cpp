// Switching a data-entry form between browsing and editing.

#include "shell/EdicaoFormulario.h"
#include "shell/controls/ENumEd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The parent given here owns the new widget, so callers keep a plain pointer and never delete it.
// The object name matters because the tests expect buttons to be told apart by it.
template <class T>
T *novo(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// A form with one or more controls of each kind the tests check. The struct has no destructor, so
// the form must be released by its parent or by a smart pointer in the test, and the other
// pointers stay valid only while the form lives.
struct Formulario {
    explicit Formulario(QWidget *pai = nullptr) : form(new QWidget(pai))
    {
        texto = novo<QLineEdit>(form, "edNome");
        texto->setText("digitado");
        ligado = novo<QLineEdit>(form, "dbNome");
        // This property is what sets the control apart from edNome: its text must survive the
        // switch to browsing, while edNome is emptied.
        ligado->setProperty("DataField", "NOME");
        ligado->setText("do registro");
        memo = novo<QPlainTextEdit>(form, "mmObs");
        memo->setPlainText("nota");
        numero = novo<TEvNumEdit>(form, "edValor");
        numero->setValue(12.5);
        combo = novo<QComboBox>(form, "cbTipo");
        combo->addItems({"A", "B"});
        check = novo<QCheckBox>(form, "chAtivo");
        incluir = novo<QToolButton>(form, "BtnIncluir");
        pesquisar = novo<QToolButton>(form, "btnpesquisar");
        outroSpeed = novo<QToolButton>(form, "SpeedButton1");
        ok = novo<QPushButton>(form, "BtnOk");
        cancela = novo<QPushButton>(form, "btncancel");
        outroBit = novo<QPushButton>(form, "BitBtn1");
    }
    QWidget *form;
    QLineEdit *texto, *ligado;
    QPlainTextEdit *memo;
    TEvNumEdit *numero;
    QComboBox *combo;
    QCheckBox *check;
    QToolButton *incluir, *pesquisar, *outroSpeed;
    QPushButton *ok, *cancela, *outroBit;
};

// A widget's palette answers for its present state, so on a disabled control this reads the
// disabled colour, the one a user would see.
QColor fundo(const QWidget *w) { return w->palette().color(QPalette::Base); }

} // namespace

// Goes through browsing first and editing second on the same form, so each button is seen in both
// states and must change sides between them.
TEST(EdicaoFormulario, ControlsFollowTheirKindBothWays)
{
    Formulario f;
    // The form has no parent here, so this pointer is what deletes it, along with its child
    // controls.
    std::unique_ptr<QWidget> dono(f.form);
    const QColor janela = QApplication::palette().color(QPalette::Base);
    const QColor face = QApplication::palette().color(QPalette::Button);

    DESABILITA_EDICAO(f.form);
    for (QWidget *w : std::initializer_list<QWidget *>{f.texto, f.ligado, f.memo, f.numero, f.combo}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(fundo(w), face) << w->objectName().toStdString();
    }
    EXPECT_FALSE(f.check->isEnabled());
    EXPECT_EQ(f.texto->text(), "");
    EXPECT_EQ(f.memo->toPlainText(), "");
    EXPECT_EQ(f.ligado->text(), "do registro"); // the record's value stays
    EXPECT_EQ(f.numero->Value(), 0.0);
    // Filling an empty combo selects its first item, so "A" was already the current text before
    // the switch.
    EXPECT_EQ(f.combo->currentText(), "A");
    // Browsing: navigation buttons off, the confirm pair on.
    EXPECT_FALSE(f.incluir->isEnabled());
    EXPECT_FALSE(f.pesquisar->isEnabled()); // names compare without case
    EXPECT_TRUE(f.outroSpeed->isEnabled());
    EXPECT_TRUE(f.ok->isEnabled());
    EXPECT_TRUE(f.cancela->isEnabled());
    EXPECT_FALSE(f.outroBit->isEnabled());

    // Setting values from code works on disabled controls too. These must be gone after the next
    // call, which shows that values are cleared on entering editing as well as on leaving it.
    f.texto->setText("outro");
    f.numero->setValue(3);
    HABILITA_EDICAO(f.form);
    for (QWidget *w : std::initializer_list<QWidget *>{f.texto, f.ligado, f.memo, f.numero, f.combo}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(fundo(w), janela) << w->objectName().toStdString();
    }
    EXPECT_EQ(f.texto->text(), "");
    EXPECT_EQ(f.numero->Value(), 0.0);
    EXPECT_TRUE(f.check->isEnabled());
    EXPECT_TRUE(f.incluir->isEnabled());
    EXPECT_FALSE(f.outroSpeed->isEnabled());
    EXPECT_FALSE(f.ok->isEnabled());
    EXPECT_FALSE(f.cancela->isEnabled());
    EXPECT_TRUE(f.outroBit->isEnabled());
    // The numeric edit's own button is part of the edit, not a speed button.
    for (QToolButton *b : f.numero->findChildren<QToolButton *>())
        EXPECT_TRUE(b->isEnabled());
}

// Compares two forms under one main window: one placed in an MDI area, the other created as a
// direct child. Only the second may change the menus and the tool box.
TEST(EdicaoFormulario, AFormInsideTheMainWindowSwitchesItsMenusButNotAnMdiChild)
{
    QMainWindow principal;
    QMenu *menu = principal.menuBar()->addMenu("&Digitação");
    QAction *item = menu->addAction("Receita");
    QMenu *sub = menu->addMenu("RCL");
    QAction *subItem = sub->addAction("Mensal");
    auto *grupos = new QToolBox(&principal);
    auto *rreo = new QToolButton(grupos);
    grupos->addItem(rreo, "LC 101");
    auto *mdi = new QMdiArea(&principal);

    // An MDI child has no parent control of its own: the main window stays.
    Formulario filho;
    // Being declared after the main window, this is destroyed first and takes the form out of its
    // subwindow, so the form is not deleted twice.
    std::unique_ptr<QWidget> dono(filho.form);
    mdi->addSubWindow(filho.form);
    DESABILITA_EDICAO(filho.form);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(rreo->isEnabled());
    EXPECT_TRUE(grupos->isEnabled());

    // The main window owns this form, so no smart pointer is needed.
    Formulario dentro(&principal);
    DESABILITA_EDICAO(dentro.form);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(subItem->isEnabled());
    // A child of a disabled widget counts as disabled, so this button needs the tool box enabled
    // as well as its own flag when editing returns.
    EXPECT_FALSE(rreo->isEnabled());
    EXPECT_FALSE(grupos->isEnabled());
    EXPECT_TRUE(dentro.outroSpeed->isEnabled()); // the form's own buttons follow the form's rules
    // The MDI form keeps its browsing state although it lies under the same main window whose tool
    // button has just gone off.
    EXPECT_TRUE(filho.outroSpeed->isEnabled());

    HABILITA_EDICAO(dentro.form);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(subItem->isEnabled());
    EXPECT_TRUE(rreo->isEnabled());
    EXPECT_TRUE(grupos->isEnabled()); // back on, or no list could be opened again
    EXPECT_FALSE(dentro.outroSpeed->isEnabled());
}
