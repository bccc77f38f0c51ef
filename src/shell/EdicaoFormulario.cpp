/*
 * Sets the enabled state, background and content of a form's controls from one flag, true from
 * HABILITA_EDICAO and false from DESABILITA_EDICAO. Both go through ajusta, which leaves out the
 * inner parts of composite controls and hands the rest to ajustaControle, where the widget's class
 * and, for buttons, the objectName pick the treatment. When the form's direct parent is a
 * QMainWindow, the pass goes on to that window. Nothing is remembered between calls, and either
 * call empties unbound text, so values to be kept must be read before it.
 */
#include "shell/EdicaoFormulario.h"

#include "shell/FrmPrincipalW284.h"
#include "shell/controls/EDateEd.h"
#include "shell/controls/ENumEd.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>

namespace {

// A widget without the property yields an invalid QVariant, hence an empty string, and counts as
// unbound.
bool ehDadoLigado(const QWidget *w) { return !w->property("DataField").toString().trimmed().isEmpty(); }

bool nomeEntre(const QWidget *w, std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        if (w->objectName().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A control's own parts (the numeric edit's button, a combo box's line edit,
// a memo's viewport) are not controls of the form.
bool parteDeOutroControle(const QWidget *w, const QWidget *form)
{
    // The climb starts at the parent, so a line edit placed straight on the form is not taken for
    // a part of itself. A combo box's inner line edit meets the combo box before the form and is
    // left out; otherwise it would be emptied and coloured on its own.
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QLineEdit *>(p) || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QTextEdit *>(p) || qobject_cast<const QPlainTextEdit *>(p))
            return true;
    return false;
}

void fundo(QWidget *w, bool edicao)
{
    // clWindow while editing, clBtnFace while browsing.
    QPalette pal = w->palette();
    // The colours come from the application's palette because the widget's own Base may already
    // hold the button colour from an earlier call, and reading it back would never restore the
    // edit background.
    const QPalette app = QApplication::palette(w);
    pal.setColor(QPalette::Base, edicao ? app.color(QPalette::Base) : app.color(QPalette::Button));
    w->setPalette(pal);
}

void limpa(QWidget *w)
{
    if (auto *le = qobject_cast<QLineEdit *>(w))
        le->clear();
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        te->clear();
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->clear();
}

void ajustaControle(QWidget *w, bool edicao)
{
    // Tested before the text kinds and returning at once, so a numeric edit is set to 0 and never
    // goes through limpa.
    if (auto *num = qobject_cast<TEvNumEdit *>(w)) {
        num->setValue(0);
        num->setEnabled(edicao);
        fundo(w, edicao);
        return;
    }
    const bool texto = qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
    // Combo boxes and date edits share the enabling and the background but keep their value, since
    // only text kinds are emptied. A plain QSpinBox matches no branch and stays untouched.
    if (texto || qobject_cast<QComboBox *>(w) || qobject_cast<QDateTimeEdit *>(w)) {
        w->setEnabled(edicao);
        fundo(w, edicao);
        // A plain edit or memo starts empty either way; a data-aware one
        // shows its record.
        if (texto && !ehDadoLigado(w))
            limpa(w);
        return;
    }
    if (qobject_cast<QCheckBox *>(w)) {
        w->setEnabled(edicao);
        return;
    }
    if (qobject_cast<QToolButton *>(w)) {
        const bool navegacao = nomeEntre(w, {"BtnIncluir", "BtnAlterar", "BtnExcluir", "BtnPesquisar"});
        w->setEnabled(navegacao ? edicao : !edicao);
        return;
    }
    if (qobject_cast<QPushButton *>(w)) {
        const bool confirmacao = nomeEntre(w, {"btnok", "btncancel"});
        w->setEnabled(confirmacao ? !edicao : edicao);
        return;
    }
}

void ajustaMenus(QMenu *menu, bool ativo)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        a->setEnabled(ativo);
        if (a->menu())
            ajustaMenus(a->menu(), ativo);
    }
}

// The main window's own menus and buttons, not those of the form inside it
// or of the MDI children.
void ajustaJanelaPrincipal(QMainWindow *principal, const QWidget *form, bool ativo)
{
    if (QMenuBar *barra = principal->menuBar())
        for (QAction *a : barra->actions()) {
            a->setEnabled(ativo);
            if (a->menu())
                ajustaMenus(a->menu(), ativo);
        }
    // findChildren is recursive and also returns buttons deep inside the form and the MDI area, so
    // each button's ancestors are checked, beginning with the button itself.
    for (QToolButton *b : principal->findChildren<QToolButton *>()) {
        bool alheio = false;
        for (const QWidget *p = b; p; p = p->parentWidget())
            if (p == form || qobject_cast<const QMdiArea *>(p) || qobject_cast<const QMenuBar *>(p)) {
                alheio = true;
                break;
            }
        if (!alheio)
            b->setEnabled(ativo);
    }
    // The group bar goes with the menus both ways: switched off alone, it
    // would stay off for the rest of the run.
    if (auto *w284 = qobject_cast<TFrmPrincipalW284 *>(principal)) {
        if (w284->Barra)
            w284->Barra->setEnabled(ativo);
    } else if (QToolBox *grupos = principal->findChild<QToolBox *>()) {
        grupos->setEnabled(ativo);
    }
}

void ajusta(QWidget *form, bool edicao)
{
    if (!form)
        return;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!parteDeOutroControle(w, form))
            ajustaControle(w, edicao);
    }
    // Only a direct parent counts: an MDI child sits in a subwindow, so the cast gives null and
    // the main window is left alone.
    if (auto *principal = qobject_cast<QMainWindow *>(form->parentWidget()))
        ajustaJanelaPrincipal(principal, form, edicao);
}

} // namespace

void HABILITA_EDICAO(QWidget *form) { ajusta(form, true); }

void DESABILITA_EDICAO(QWidget *form) { ajusta(form, false); }
