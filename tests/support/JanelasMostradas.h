#pragma once
// Records the windows shown while it lives (wait forms and boxes that come
// and go inside one call): a wait form by its caption, any other window by
// its title; and whether a window shown meanwhile is on screen.

#include "shell/Dialogos.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace testsupport {

class JanelasMostradas : public QObject {
public:
    JanelasMostradas() { qApp->installEventFilter(this); }
    ~JanelasMostradas() override { qApp->removeEventFilter(this); }

    QStringList janelas;
    // Wait forms and boxes that went away without having been on screen.
    QStringList esperasNuncaVistas;

    // Wait forms and "Aguarde por favor!" boxes still alive.
    static int esperasVivas()
    {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<TfrmAguardeVista *>(w) || w->windowTitle() == QStringLiteral("Aguarde por favor!") ? 1 : 0;
        return n;
    }

    // Whether the window system has exposed `w` and `w` has painted since
    // it was last shown: what the user sees, as a repaint before the window
    // is exposed draws nothing.
    bool naTela(const QWidget *w) const
    {
        const QWindow *h = w ? w->windowHandle() : nullptr;
        return w && w->isVisible() && h && h->isExposed() && m_mostradas.value(w).pinturas > 0;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() != QEvent::Show && ev->type() != QEvent::Paint && ev->type() != QEvent::Hide)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w || !w->isWindow())
            return false;
        if (ev->type() == QEvent::Show) {
            // Named as it shows: a wait form hidden by its destructor is no longer one.
            const auto *a = qobject_cast<TfrmAguardeVista *>(w);
            const QString nome = a ? a->lblCaption->text() : w->windowTitle();
            m_mostradas.insert(w, {nome, a || nome == QStringLiteral("Aguarde por favor!"), 0});
            janelas << nome;
        } else if (const auto it = m_mostradas.find(w); it != m_mostradas.end()) {
            if (ev->type() == QEvent::Paint) {
                ++it->pinturas; // delivered only once the window system has exposed it
            } else {
                if (it->espera && it->pinturas == 0)
                    esperasNuncaVistas << it->nome;
                m_mostradas.erase(it);
            }
        }
        return false;
    }

private:
    struct Mostrada {
        QString nome;
        bool espera = false;
        int pinturas = 0; // since the window was shown
    };
    QHash<const QWidget *, Mostrada> m_mostradas;
};

} // namespace testsupport
