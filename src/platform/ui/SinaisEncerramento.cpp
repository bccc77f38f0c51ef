/*
 * Turns termination signals into a call on the Qt event loop: the handler writes one byte to a
 * socket pair, and a notifier on the other end drains it and runs the callback. The setup needs a
 * QCoreApplication and succeeds at most once per process.
 */
#include "platform/ui/SinaisEncerramento.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace w284::ui {

namespace {

// The handler may only write to a descriptor; the message loop reads the
// other end.
int g_par[2] = {-1, -1};

extern "C" void aoSinal(int)
{
    const int salvo = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_par[0], &c, 1);
    errno = salvo;
}

} // namespace

bool encerraAoReceberSinal(std::function<void()> encerra)
{
    if (g_par[0] >= 0 || !QCoreApplication::instance())
        return false;
    // Non-blocking at both ends: the handler cannot stall on a full buffer, and the draining read
    // loop ends when nothing is left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_par) != 0)
        return false;
    auto *aviso = new QSocketNotifier(g_par[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [encerra = std::move(encerra)] {
        char buf[16];
        while (::read(g_par[1], buf, sizeof buf) > 0) {
        }
        encerra();
    });
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    bool ok = true;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(s, &sa, nullptr) == 0 && ok;
    return ok;
}

} // namespace w284::ui
