#include "platform/ui/Application.h"

#include "platform/ui/Messages.h"

#include <QDialog>
#include <QEvent>
#include <QLibraryInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <mutex>

namespace w284::ui {

namespace {

// Marks a window whose own show event went through: a later failure inside it
// (a panel shown by a click) leaves the window open.
const char *const kAberta = "w284JanelaAberta";
const char *const kFalhou = "w284JanelaFalhou";

std::mutex &travaTratador()
{
    static std::mutex m;
    return m;
}

ExceptionHandler &tratador()
{
    static ExceptionHandler h;
    return h;
}

QPointer<QWidget> &janelaPrincipal()
{
    static QPointer<QWidget> w;
    return w;
}

void mostraPadrao(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        erro(QStringLiteral("O seguinte erro ocorreu...\rErro:") + QString::fromUtf8(x.what()));
    } catch (...) {
        erro(QStringLiteral("O seguinte erro ocorreu...\rErro:erro interno da aplicação"));
    }
}

bool abreJanela(QEvent::Type t)
{
    return t == QEvent::Show || t == QEvent::ShowToParent || t == QEvent::Polish || t == QEvent::PolishRequest;
}

bool ehJanela(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow *>(w);
}

void fechaJanela(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w)) {
        // A dialog's own loop (exec) ends with it; the opener frees it.
        d->reject();
        if (d->isVisible())
            d->hide();
        return;
    }
    if (!w->close())
        w->hide();
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

Application::~Application() = default;

void Application::setExceptionHandler(ExceptionHandler handler)
{
    std::lock_guard<std::mutex> l(travaTratador());
    tratador() = std::move(handler);
}

void Application::setMainWindow(QWidget *w) { janelaPrincipal() = w; }

bool Application::installPortugueseTranslations()
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_pt_BR gathers the module catalogues; qtbase_pt_BR alone serves when
    // only the base one is there.
    for (const char *nome : {"qtbase_pt_BR", "qt_pt_BR"}) {
        auto *t = new QTranslator(this);
        if (t->load(QLatin1String(nome), pasta) && installTranslator(t))
            return true;
        delete t;
    }
    return false;
}

void Application::reportException(std::exception_ptr e)
{
    if (!e)
        return;
    // Boxes belong to the GUI thread: a worker's failure is shown there.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [e] { reportException(e); }, Qt::QueuedConnection);
        return;
    }
    ExceptionHandler h;
    {
        std::lock_guard<std::mutex> l(travaTratador());
        h = tratador();
    }
    try {
        if (h)
            h(e);
        else
            mostraPadrao(e);
    } catch (...) {
        // The handler itself failed (no box could be shown): nothing more can
        // be told, and the program still goes on.
    }
}

QWidget *Application::windowThatFailedToOpen(QObject *receiver, const QEvent *event, const QWidget *keep)
{
    if (!receiver || !event || !receiver->isWidgetType() || !abreJanela(event->type()))
        return nullptr;
    for (auto *w = static_cast<QWidget *>(receiver); w; w = w->parentWidget()) {
        if (!ehJanela(w))
            continue;
        if (w == keep)
            return nullptr;
        // A window that failed and waits to close stays the one that failed,
        // whatever of its showing went through meanwhile.
        if (w->property(kAberta).toBool() && !w->property(kFalhou).toBool())
            return nullptr;
        return w;
    }
    return nullptr;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Watched through a guard: a receiver may delete itself while handling.
    const QEvent::Type t = event->type();
    QPointer<QObject> vigiado;
    if ((abreJanela(t) || t == QEvent::Hide) && receiver->isWidgetType())
        vigiado = receiver;
    try {
        const bool r = QApplication::notify(receiver, event);
        if ((t == QEvent::Show || t == QEvent::Hide) && vigiado && ehJanela(static_cast<QWidget *>(vigiado.data())))
            vigiado->setProperty(kAberta, t == QEvent::Show);
        return r;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        const QPointer<QWidget> falhou = windowThatFailedToOpen(vigiado.data(), event, janelaPrincipal());
        // Closed once the showing has unwound: hiding a window from inside its
        // own show would leave Qt's state half-changed.
        if (falhou) {
            // One message per form that fails to open: its other showing
            // steps fail the same way while it waits to close.
            if (falhou->property(kFalhou).toBool())
                return true;
            falhou->setProperty(kFalhou, true);
            QTimer::singleShot(0, falhou, [falhou] {
                if (!falhou)
                    return;
                fechaJanela(falhou);
                // A dialog kept by its opener may be shown again later.
                if (falhou)
                    falhou->setProperty(kFalhou, QVariant());
            });
        }
        reportException(e);
        return true;
    }
}

} // namespace w284::ui
