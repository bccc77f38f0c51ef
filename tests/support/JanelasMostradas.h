#pragma once
// Records the windows shown while it lives (wait forms and boxes that come
// and go inside one call): a wait form by its caption, any other window by
// its title.

#include "shell/Dialogos.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testsupport {

class JanelasMostradas : public QObject {
public:
    JanelasMostradas() { qApp->installEventFilter(this); }
    ~JanelasMostradas() override { qApp->removeEventFilter(this); }

    QStringList janelas;

    // Wait forms and "Aguarde por favor!" boxes still alive.
    static int esperasVivas()
    {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<TfrmAguardeVista *>(w) || w->windowTitle() == QStringLiteral("Aguarde por favor!") ? 1 : 0;
        return n;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::Show) {
            auto *w = qobject_cast<QWidget *>(obj);
            if (w && w->isWindow()) {
                if (auto *a = qobject_cast<TfrmAguardeVista *>(w))
                    janelas << a->lblCaption->text();
                else
                    janelas << w->windowTitle();
            }
        }
        return false;
    }
};

} // namespace testsupport
