/*
 * Runs a private Firebird server for the tests, with its configuration, security database, lock
 * files and log under one temporary root. The constructor prepares that root but starts nothing;
 * start() launches the server and returns once its port accepts a connection, and stop() ends it
 * and waits for the port to fall silent. The port is the state that ties these together: it is
 * written into firebird.conf and into the connection strings, and start() may change it.
 */
#include "FirebirdServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

const char *kServer = "/usr/sbin/firebird";
const char *kIsql = "/usr/bin/isql-fb";

[[noreturn]] void fail(const QString &what) { throw std::runtime_error(what.toStdString()); }

// The folder of the system's character-set module (its place depends on the
// architecture); the private root needs real copies of its two files.
QString systemIntlDir()
{
    // The usual places are tried first; the loop further down then looks in each folder under
    // /usr/lib, which covers other architectures.
    const QStringList bases{QStringLiteral("/usr/lib/x86_64-linux-gnu"), QStringLiteral("/usr/lib/aarch64-linux-gnu"),
                            QStringLiteral("/usr/lib")};
    for (const QString &b : bases) {
        const QString d = b + QStringLiteral("/firebird/3.0/intl");
        if (QFileInfo::exists(d + QStringLiteral("/libfbintl.so")))
            return d;
    }
    for (const QString &sub : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString d = QStringLiteral("/usr/lib/") + sub + QStringLiteral("/firebird/3.0/intl");
        if (QFileInfo::exists(d + QStringLiteral("/libfbintl.so")))
            return d;
    }
    fail(QStringLiteral("Firebird character-set module (firebird/3.0/intl/libfbintl.so) not found"));
}

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning, so the number is not reserved: another process may take it
// before the server binds it, and start() allows for that.
int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        fail(QStringLiteral("socket() failed"));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(s);
        fail(QStringLiteral("no free loopback port"));
    }
    ::close(s);
    return ntohs(a.sin_port);
}

// Tells whether something listens on the port, not what it is. launch() uses it as the sign of
// readiness, start() to detect a port taken by another program, and stop() to see the port
// released.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The process runs with the private root; nothing of the caller's Firebird
// settings or credentials reaches it.
QProcessEnvironment serverEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD_TMP is dropped with the others but set again below, to the private folder.
    for (const char *n : {"ISC_USER", "ISC_PASSWORD", "FIREBIRD_MSG", "FIREBIRD_TMP"})
        env.remove(QLatin1String(n));
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root + QStringLiteral("/tmp"));
    return env;
}

}  // namespace

FirebirdServer::FirebirdServer()
{
    if (!m_root.isValid())
        fail(QStringLiteral("temporary folder not available"));
    if (!QFileInfo(QString::fromLatin1(kServer)).isExecutable())
        fail(QStringLiteral("%1 is missing: scripts/setup installs it (package firebird3.0-server)").arg(QLatin1String(kServer)));
    const QString root = m_root.path();
    for (const char *sub : {"intl", "lock", "tmp", "dados"})
        if (!QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub)))
            fail(QStringLiteral("cannot create the server folders"));
    QFile::setPermissions(root + QStringLiteral("/lock"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Symbolic links to the system's files are not honoured: real copies.
    const QString intl = systemIntlDir();
    for (const char *f : {"libfbintl.so", "fbintl.conf"}) {
        const QString from = intl + QLatin1Char('/') + QLatin1String(f);
        const QString to = root + QStringLiteral("/intl/") + QLatin1String(f);
        if (!QFile::copy(from, to))
            fail(QStringLiteral("cannot copy %1").arg(from));
    }
    // The port must be chosen before the configuration is written, and the configuration must be
    // there before isql runs, since the engine under this root takes the place of its security
    // database from it.
    m_port = freeLoopbackPort();
    writeConfig();

    // The security database, made with the embedded engine under the same root.
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root));
    isql.setWorkingDirectory(root);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QString::fromLatin1(kIsql), {QStringLiteral("-q")});
    if (!isql.waitForStarted(10000))
        fail(QStringLiteral("%1 did not start (package firebird3.0-utils)").arg(QLatin1String(kIsql)));
    isql.write(QStringLiteral("CREATE DATABASE '%1/security3.fdb' USER 'SYSDBA';\n"
                              "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                              "COMMIT;\nQUIT;\n")
                   .arg(root, password())
                   .toUtf8());
    // The end of input lets isql finish even if it does not act on the QUIT.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFileInfo::exists(root + QStringLiteral("/security3.fdb")))
        fail(QStringLiteral("security database not made: ") + QString::fromLocal8Bit(isql.readAll()));
}

FirebirdServer::~FirebirdServer()
{
    // stop() is not declared noexcept, and an exception leaving a destructor would end the whole
    // test program.
    try {
        stop();
    } catch (...) {
    }
}

void FirebirdServer::writeConfig()
{
    QFile conf(m_root.path() + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write firebird.conf"));
    // The first arg() fills %1 with the port; the second fills both places of %2 with the root. A
    // line added with a new marker needs its own arg() in that order.
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2/security3.fdb\n"
                              "ServerMode = Super\n"
                              "AuthServer = Srp\n"
                              "UserManager = Srp\n"
                              "UdfAccess = None\n"
                              "TempDirectories = %2/tmp\n")
                   .arg(m_port)
                   .arg(m_root.path())
                   .toUtf8());
}

// Built from the current port, so a string taken before start() can be out of date if start() had
// to choose another one.
QString FirebirdServer::host() const { return QStringLiteral("127.0.0.1/%1").arg(m_port); }

QString FirebirdServer::database(const QString &path) const { return host() + QLatin1Char(':') + path; }

QString FirebirdServer::dataDir() const { return m_root.path() + QStringLiteral("/dados/"); }

bool FirebirdServer::running() const
{
    if (!m_process || m_process->processId() <= 0)
        return false;
    return m_process->state() == QProcess::Running;
}

bool FirebirdServer::launch()
{
    const QString root = m_root.path();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(serverEnvironment(root));
    m_process->setWorkingDirectory(root);
    m_process->setStandardOutputFile(root + QStringLiteral("/server.log"), QIODevice::Append);
    m_process->setStandardErrorFile(root + QStringLiteral("/server.log"), QIODevice::Append);
    // Taken before the fork for the child to compare with: if the test process died before prctl
    // took effect, the death signal would never come, and the changed parent id makes the child
    // exit instead. Linux ties that signal to the thread that forked, so the thread calling
    // start() should live as long as the server is needed.
    const pid_t parent = ::getpid();
    // Dies with the test process, however that ends.
    m_process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    m_process->start(QString::fromLatin1(kServer), {});
    if (!m_process->waitForStarted(10000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        if (accepts(m_port))
            return true;
        // Serves as the pause between two probes as well, up to 50 ms each, and cuts the 30
        // seconds short when the server has already ended.
        if (m_process->waitForFinished(50))
            return false;  // ended at once: the port was taken, or the configuration refused
    }
    return false;
}

// Does nothing when the server already runs. Otherwise it makes up to five attempts, each with its
// own process, and throws with the server's log when none succeeds.
void FirebirdServer::start()
{
    if (running())
        return;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (launch())
            return;
        // launch() also fails with a process still alive that never accepted a connection. It has
        // to be gone before the probe below, or its own late answer would pass for another
        // program's.
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
            m_process.reset();
        }
        // Someone else took the port between its choice and the start.
        if (accepts(m_port)) {
            // The new port takes effect only through the rewritten configuration, which the next
            // attempt's process reads.
            m_port = freeLoopbackPort();
            writeConfig();
        } else {
            QThread::msleep(200);
        }
    }
    // The log is opened for appending at each launch, so this text covers the failed attempts
    // together, after any earlier runs.
    QFile log(m_root.path() + QStringLiteral("/server.log"));
    log.open(QIODevice::ReadOnly);
    fail(QStringLiteral("the test Firebird server did not start: ") + QString::fromLocal8Bit(log.readAll()));
}

// Keeps m_port and the root, so a later start() tries the same address with the same databases.
// Calling it with no process is harmless.
void FirebirdServer::stop()
{
    if (!m_process)
        return;

    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // An idle server ends in a fraction of a second; one that does not
        // end within seconds has hung in its shutdown (it happens now and
        // then while a client is attached) and would wait for ever.
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    // The port is free again before a restart binds it.
    QElapsedTimer t;
    // Waits at most 5 seconds and then returns without an error, even if something still answers
    // on the port.
    t.start();
    while (accepts(m_port) && t.elapsed() < 5000)
        QThread::msleep(20);
}

}  // namespace testsupport
