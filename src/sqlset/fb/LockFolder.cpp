#include "sqlset/fb/LockFolder.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fb {

namespace {

// Set beside FIREBIRD_LOCK when the folder is one this program chose, so that
// a child process (the program started by the family module, a tool started
// by a test) tells it from a folder the user named and takes its own.
constexpr const char *kChosenVariable = "W284_FIREBIRD_LOCK_PROPRIA";
// Held locked by the folder's process for as long as it lives: a start that
// can lock it knows the process is gone.
constexpr const char *kOwnerFile = ".w284-dono";
constexpr const char *kOwnerFileNew = ".w284-dono.novo";

// The process's start time in clock ticks since boot (field 22 of
// /proc/<pid>/stat): with the pid, it names a process once, even after the
// pid is reused. Empty when the process does not exist.
QString startTimeOf(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The command name (field 2) may hold spaces and parentheses: count
    // from the last ')'.
    const int fim = stat.lastIndexOf(')');
    if (fim < 0)
        return {};
    const QList<QByteArray> campos = stat.mid(fim + 2).split(' ');
    return campos.size() > 19 ? QString::fromLatin1(campos.at(19)) : QString();
}

QString ownFolderName()
{
    const QString pid = QString::number(::getpid());
    QString inicio = startTimeOf(pid);
    if (inicio.isEmpty())
        inicio = QString::number(qint64(::time(nullptr)));
    return pid + QLatin1Char('-') + inicio;
}

const QRegularExpression &privateFolderName()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)-(\\d+)$"));
    return re;
}

void removeTree(const QString &path)
{
    std::error_code ec;
    std::filesystem::remove_all(QFile::encodeName(path).toStdString(), ec);
}

std::string g_ownFolder;
pid_t g_ownerPid = 0;

extern "C" void removeOwnFolderAtExit()
{
    // A child that left through exit() after a fork must not take its
    // parent's folder away.
    if (::getpid() != g_ownerPid || g_ownFolder.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_ownFolder, ec);
}

// Makes parent/<pid>-<start> with its owner file locked; empty on failure.
QString createPrivateFolder(const QString &parent)
{
    const QString path = parent + QLatin1Char('/') + ownFolderName();
    removeTree(path);
    if (!QDir().mkpath(path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The owner file is locked before it takes its name, so that a start
    // that finds it by that name never finds it free while its process lives.
    const QByteArray novo = QFile::encodeName(path + QLatin1Char('/') + QLatin1String(kOwnerFileNew));
    const QByteArray dono = QFile::encodeName(path + QLatin1Char('/') + QLatin1String(kOwnerFile));
    const int fd = ::open(novo.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    if (::flock(fd, LOCK_EX) != 0 || ::rename(novo.constData(), dono.constData()) != 0) {
        ::close(fd);
        removeTree(path);
        return {};
    }
    // Kept open, and so locked, until the process ends.
    g_ownFolder = QFile::encodeName(path).toStdString();
    g_ownerPid = ::getpid();
    std::atexit(removeOwnFolderAtExit);
    return path;
}

QString engineConfFile()
{
    QString root = qEnvironmentVariable("FIREBIRD");
    if (root.isEmpty()) {
        // Asking the root folder does not load the configuration yet, so
        // FIREBIRD_LOCK can still be set afterwards.
        if (Firebird::IMaster *m = fb_get_master_interface())
            root = QFile::decodeName(m->getConfigManager()->getRootDirectory());
    }
    return QDir(root).filePath(QStringLiteral("firebird.conf"));
}

std::mutex g_handlerMutex;
StallHandler &handler()
{
    static StallHandler h;
    return h;
}

} // namespace

QString lockFolderParent()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/w284-firebird");
    return QStringLiteral("/tmp/w284-firebird-%1").arg(::getuid());
}

bool engineSharesFiles(const QString &firebirdConf)
{
    QFile f(firebirdConf);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString modo;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString linha = in.readLine();
        const int comentario = linha.indexOf(QLatin1Char('#'));
        if (comentario >= 0)
            linha.truncate(comentario);
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        if (linha.left(igual).trimmed().compare(QLatin1String("ServerMode"), Qt::CaseInsensitive) == 0)
            modo = linha.mid(igual + 1).trimmed().toLower();  // the last one counts
    }
    return modo == QLatin1String("superclassic") || modo == QLatin1String("threadedshared") ||
           modo == QLatin1String("classic") || modo == QLatin1String("multiprocess");
}

int removeDeadLockFolders(const QString &parent)
{
    int removidas = 0;
    const QString propria = ownFolderName();
    const QFileInfoList pastas = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &pasta : pastas) {
        const QRegularExpressionMatch m = privateFolderName().match(pasta.fileName());
        if (!m.hasMatch() || pasta.fileName() == propria)
            continue;
        const QByteArray dono = QFile::encodeName(pasta.filePath() + QLatin1Char('/') + QLatin1String(kOwnerFile));
        const int fd = ::open(dono.constData(), O_RDWR | O_CLOEXEC);
        bool morta;
        if (fd >= 0) {
            morta = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        } else {
            // No owner file: its process is still making the folder, or died
            // before it could.
            morta = startTimeOf(m.captured(1)) != m.captured(2);
        }
        if (morta) {
            removeTree(pasta.filePath());
            ++removidas;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return removidas;
}

const LockFolder &chooseLockFolder()
{
    static const LockFolder escolhida = [] {
        const QByteArray nomeada = qgetenv("FIREBIRD_LOCK");
        if (!nomeada.isEmpty() && nomeada != qgetenv(kChosenVariable))
            return LockFolder{QFile::decodeName(nomeada), true, true};
        LockFolder f;
        const QString pai = lockFolderParent();
        QDir().mkpath(pai);
        QFile::setPermissions(pai, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!engineSharesFiles(engineConfFile())) {
            removeDeadLockFolders(pai);
            f.path = createPrivateFolder(pai);
            f.shared = f.path.isEmpty();
        }
        if (f.path.isEmpty())
            f.path = pai;
        qputenv("FIREBIRD_LOCK", QFile::encodeName(f.path));
        qputenv(kChosenVariable, QFile::encodeName(f.path));
        return f;
    }();
    return escolhida;
}

QStringList processesUsingFolder(const QString &folder)
{
    const QString alvo = QFileInfo(folder).canonicalFilePath();
    QStringList r;
    if (alvo.isEmpty())
        return r;
    const QString eu = QString::number(::getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numero = false;
        pid.toInt(&numero);
        if (!numero || pid == eu)
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        const QStringList entradas = QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : entradas) {
            const QString destino = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
            if (destino.startsWith(alvo + QLatin1Char('/'))) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                QString nome;
                if (comm.open(QIODevice::ReadOnly))
                    nome = QString::fromLocal8Bit(comm.readAll()).trimmed();
                r << (nome.isEmpty() ? pid : QStringLiteral("%1 (%2)").arg(pid, nome));
                break;
            }
        }
    }
    return r;
}

QString stalledLockFolderMessage(const QString &folder, const QString &database, int seconds)
{
    const QStringList processos = processesUsingFolder(folder);
    QString m = QStringLiteral(
                    "A abertura da base de dados \"%1\" não respondeu em %2 s: a pasta de travas do Firebird "
                    "\"%3\" (FIREBIRD_LOCK) está presa por um processo que terminou enquanto a usava.")
                    .arg(database)
                    .arg(seconds)
                    .arg(folder);
    if (processos.isEmpty())
        m += QStringLiteral("\nNenhum outro processo usa a pasta agora: apague-a e execute de novo.");
    else
        m += QStringLiteral("\nProcessos que ainda usam a pasta: %1.\nEncerre esses processos, apague a pasta e "
                            "execute de novo.")
                 .arg(processos.join(QStringLiteral(", ")));
    if (chooseLockFolder().named)
        m += QStringLiteral("\nSem FIREBIRD_LOCK, cada processo do W284 usa uma pasta de travas própria.");
    return m;
}

void setStallHandler(StallHandler h)
{
    std::lock_guard<std::mutex> l(g_handlerMutex);
    handler() = std::move(h);
}

void reportStall(const QString &message)
{
    StallHandler h;
    {
        std::lock_guard<std::mutex> l(g_handlerMutex);
        h = handler();
    }
    // Two attaches at once (both exercises) stall together: tell it once.
    static std::atomic<bool> dito{false};
    if (dito.exchange(true)) {
        if (h)
            return;
        for (;;)
            ::pause();  // the first is ending the process
    }
    if (h) {
        h(message);
        return;
    }
    const QByteArray texto = message.toLocal8Bit() + '\n';
    std::fwrite(texto.constData(), 1, size_t(texto.size()), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(1);
}

std::chrono::seconds stallTimeout() { return std::chrono::seconds(20); }

} // namespace fb
