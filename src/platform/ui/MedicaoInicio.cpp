/*
 * Times the program's start: an event filter on the main window waits for its first paint, then
 * prints the milliseconds since the process began and quits. The figure is the clock since boot
 * minus the kernel's start time for the process.
 */
#include "platform/ui/MedicaoInicio.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace w284::ui {

namespace {

class PrimeiraPintura : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_visto) {
            // Set at once, so a second paint before the timer fires does not print again.
            m_visto = true;
            // Measured once this paint is through, then the program ends.
            QTimer::singleShot(0, qApp, [] {
                std::printf("janela_principal_ms: %lld\n", msDesdeInicioDoProcesso());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(obj, event);
    }

private:
    bool m_visto = false;
};

}  // namespace

long long msDesdeInicioDoProcesso()
{
    // Field 22 of /proc/self/stat: start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray linha = stat.readAll();
    // The process name sits in parentheses and may itself hold spaces or ")", so fields are
    // counted from the last one.
    const int fim = linha.lastIndexOf(')');
    if (fim < 0)
        return -1;
    const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
    // After the name come the state (field 3) onwards: field 22 is index 19.
    if (campos.size() < 20)
        return -1;
    bool ok = false;
    const long long ticks = campos.at(19).toLongLong(&ok);
    const long porSegundo = ::sysconf(_SC_CLK_TCK);
    timespec agora {};
    if (!ok || porSegundo <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &agora) != 0)
        return -1;
    const long long agoraMs = static_cast<long long>(agora.tv_sec) * 1000 + agora.tv_nsec / 1000000;
    // Both times count from boot. With 100 ticks a second, a start at tick 5000 is 50000 ms; a
    // clock at 51200 ms gives 1200.
    return agoraMs - ticks * 1000 / porSegundo;
}

void instalaMedicaoInicio(QWidget *janelaPrincipal)
{
    if (!janelaPrincipal || qEnvironmentVariableIsEmpty("W284_MEDE_INICIO"))
        return;
    janelaPrincipal->installEventFilter(new PrimeiraPintura(janelaPrincipal));
}

}  // namespace w284::ui
