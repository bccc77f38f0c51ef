#pragma once
// A Firebird server of the test's own: the system's /usr/sbin/firebird run as
// the current user on a free loopback port, with a private root folder (its
// own firebird.conf, a copy of the character-set module, its own security
// database with a known SYSDBA password, its own lock folder). No system
// service, port or configuration is touched, and the server never outlives
// its owner: the destructor stops it, and it is killed with the test process
// however that ends. Each test makes its own (about a second).
//
// Connection strings name it as "127.0.0.1/<port>:<absolute path>".

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class FirebirdServer {
public:
    // Prepares the root folder and the security database; start() runs it.
    // Throws std::runtime_error when the server cannot be set up.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // Starts the server and waits until it accepts connections (a no-op when
    // it runs). Keeps the port of the first start, so connection strings
    // stay valid across a stop and a start.
    void start();
    // Stops the server as a service stop does (SIGTERM), killing it when it
    // does not end within a few seconds. Attachments to it are lost.
    void stop();
    bool running() const;

    int port() const { return m_port; }
    // "127.0.0.1/<port>", as [ZORV] Servidor takes it.
    QString host() const;
    // host() + ":" + path.
    QString database(const QString &path) const;
    // A folder for the server's databases, owned by the current user.
    QString dataDir() const;

    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("w284-teste"); }

private:
    void writeConfig();
    bool launch();

    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_log;
};

}  // namespace testsupport
