#include "platform/ui/JanelaEspera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace w284::ui {

namespace {

// Long enough for a window manager that maps windows slowly, short enough
// that a window never exposed (a minimised program) costs little.
constexpr int kEsperaExposicaoMs = 1000;

bool naThreadDaInterface()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

bool exposta(const QWidget *w)
{
    const QWindow *h = w->windowHandle();
    return h && h->isExposed();
}

} // namespace

void showAndPaint(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    if (!naThreadDaInterface())
        return;
    // The window system exposes a new window asynchronously; until it does,
    // a repaint draws nothing and the screen keeps what was under it.
    const QPointer<QWidget> janela(window);
    QElapsedTimer tempo;
    tempo.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (janela && !exposta(janela)) {
        QTimer despertador; // wakes the wait below when nothing else arrives
        despertador.start(10);
        while (janela && janela->isVisible() && !exposta(janela) && tempo.elapsed() < kEsperaExposicaoMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    if (janela && janela->isVisible())
        janela->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void paintPending()
{
    if (naThreadDaInterface())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace w284::ui
