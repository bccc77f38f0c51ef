#pragma once

// The program's QApplication: no exception thrown by an event handler (a
// window's constructor run from a click, its show event, a click or timer
// handler) crosses the event loop. Each one goes to the application's
// exception handler, and the program goes on. A window whose showing failed
// is closed, so no half-built form stays on screen.

#include <QApplication>

#include <exception>
#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace w284::ui {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler every escaped exception goes to. Until one is set (or after
    // an empty one), the exception's text is shown in an "Erro" box.
    static void setExceptionHandler(ExceptionHandler handler);
    // Hands an exception to the handler; never throws.
    static void reportException(std::exception_ptr e);

    // The window to close when handling an event for a widget failed: the
    // MDI sub-window or top-level window around it, for the events that make a
    // window appear; nullptr for any other event or receiver (and for the
    // widget `keep`, the main window, whose own handlers report their errors).
    static QWidget *windowThatFailedToOpen(QObject *receiver, const QEvent *event, const QWidget *keep = nullptr);

    // The window that stays open whatever fails while it shows.
    static void setMainWindow(QWidget *w);

    // Qt's own Brazilian Portuguese texts for the standard dialogs (Yes/No,
    // file, print), from the system's Qt translations. Returns false when
    // none is installed (the dialogs then stay in English).
    bool installPortugueseTranslations();
};

// Runs a handler and sends any exception to the application's handler: the
// guard of callbacks that run outside the event dispatch (or that must finish
// their caller's cleanup). Returns false when an exception was reported.
template<typename F>
bool guarded(F &&f)
{
    try {
        f();
        return true;
    } catch (...) {
        Application::reportException(std::current_exception());
        return false;
    }
}

} // namespace w284::ui
