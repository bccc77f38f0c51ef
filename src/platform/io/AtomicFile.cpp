/*
 * Replaces files in one step: the new bytes go to a temporary in the target's own folder, are
 * synced to disk, and the temporary is then renamed over the target, so a reader finds either the
 * old contents or the new ones. writeFileAtomically does this for one file. FileSet splits it in
 * two phases for several files: the temporaries are written first, when a full disk can still stop
 * the work with no target touched, and the renames follow. Failures carry a Portuguese text made
 * from errno, which is therefore copied before any further system call can change it.
 */
#include "platform/io/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace w284::io {

namespace {

// The process's umask without changing it (Linux shows it in
// /proc/self/status); elsewhere it is read by setting and restoring it once.
mode_t umaskAtual()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> linhas = status.readAll().split('\n');
        for (const QByteArray &l : linhas) {
            if (!l.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The value is octal text: "0022" gives 18, which is 022.
            const uint v = l.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(v & 0777);
        }
    }
    static std::mutex m;
    std::lock_guard<std::mutex> g(m);
    // umask() can only be read by setting it, so the lock keeps two threads here from taking each
    // other's 022 for the real mask.
    const mode_t atual = ::umask(022);
    ::umask(atual);
    return atual;
}

} // namespace

// Permissions an ordinary newly created file would get: with umask 022, 0666 becomes 0644.
unsigned newFileMode()
{
    return 0666u & ~unsigned(umaskAtual());
}

// chmod does not apply the umask, so for a target that does not exist yet it has to be worked into
// the mode beforehand. An existing target passes on its permission bits, including setuid, setgid
// and sticky; the mask 07777 drops the file type bits.
bool adoptTargetMode(const QString &temporary, const QString &target)
{
    struct stat st {};
    const QByteArray alvo = QFile::encodeName(target);
    const mode_t modo = ::stat(alvo.constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(newFileMode());
    return ::chmod(QFile::encodeName(temporary).constData(), modo) == 0;
}

namespace {

QString causa(int erro)
{
    switch (erro) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
    case EFBIG:
        return QStringLiteral("o arquivo excede o tamanho máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação na pasta");
    case EROFS:
        return QStringLiteral("a pasta está num disco somente para leitura");
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
}

[[noreturn]] void falha(const QString &path, const QString &motivo)
{
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    throw FileWriteError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, motivo), path);
}

// "AN01-560.TXT.a1B2c3.tmp": the target's name, six letters or digits, ".tmp".
bool ehTemporario(const QString &nome)
{
    // The suffix takes 11 characters, so 12 leaves at least one for the target's name.
    if (!nome.endsWith(QLatin1String(".tmp")) || nome.size() < 12)
        return false;
    // For the 23-character example above this takes 7 characters from position 12: ".a1B2c3".
    const QStringView meio = QStringView(nome).sliced(nome.size() - 11, 7);
    if (meio.front() != u'.')
        return false;
    for (QChar c : meio.sliced(1))
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    return true;
}

} // namespace

// Clears temporaries left behind by interrupted writes and returns how many went. The minimum age
// spares those another process may still be filling, and the name check spares other programs'
// .tmp files.
int removeStaleTemporaries(const QString &folder, int minAgeSeconds)
{
    const QDir dir(folder);
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removidos = 0;
    const QFileInfoList lista = dir.entryInfoList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &fi : lista)
        if (ehTemporario(fi.fileName()) && fi.lastModified().toUTC() < limite && QFile::remove(fi.absoluteFilePath()))
            ++removidos;
    return removidos;
}

namespace {

// Writes `bytes` whole into a new temporary beside `path` and gives its
// name; on failure the temporary is gone and FileWriteError names the file.
QByteArray escreveTemporario(const QString &path, const QByteArray &bytes)
{
    const QFileInfo alvo(path);
    const QString pasta = alvo.absolutePath();
    if (!QFileInfo(pasta).isDir())
        falha(path, QStringLiteral("a pasta não existe"));
    removeStaleTemporaries(pasta);

    // mkstemps replaces the six X in this buffer with the name it created; the 4 is the length of
    // ".tmp". Staying in the target's folder keeps the later rename within one file system, where
    // it can be atomic.
    QByteArray modelo = QFile::encodeName(alvo.absoluteFilePath()) + ".XXXXXX.tmp";
    const int fd = ::mkstemps(modelo.data(), 4);
    if (fd < 0)
        falha(path, causa(errno));
    const QByteArray temporario = modelo;
    auto desiste = [&](int erro) {
        ::unlink(temporario.constData());
        falha(path, causa(erro));
    };
    const char *dados = bytes.constData();
    qint64 restante = bytes.size();
    while (restante > 0) {
        const ssize_t n = ::write(fd, dados, size_t(restante));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so it is reported as a full disk instead of
        // looping forever.
        if (n <= 0) {
            const int erro = n < 0 ? errno : ENOSPC;
            ::close(fd);
            desiste(erro);
        }
        // write() may accept only part of the data; the loop goes on from the first byte not yet
        // taken.
        dados += n;
        restante -= n;
    }
    // The data on the disk before the name points at it: a disk that fills
    // while the system writes its cache back fails here, not later.
    struct stat st {};
    if (::fsync(fd) != 0 || ::fstat(fd, &st) != 0) {
        const int erro = errno;
        ::close(fd);
        desiste(erro);
    }
    if (::close(fd) != 0)
        desiste(errno);
    if (st.st_size != bytes.size())
        desiste(ENOSPC);
    // The temporary was made private; the result gets the mode of the file
    // it replaces, or of any new file.
    adoptTargetMode(QString::fromLocal8Bit(temporario), alvo.absoluteFilePath());
    return temporario;
}

// rename() replaces an existing file in one step; 0 or the cause's errno.
int colocaNoLugar(const QByteArray &temporario, const QString &path)
{
    if (::rename(temporario.constData(), QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData()) == 0)
        return 0;
    return errno;
}

} // namespace

// Returns an empty string when a file can be created in the folder, otherwise the reason. It tries
// with a real temporary because permission bits do not show a read-only mount or an exhausted
// quota.
QString folderWriteProblem(const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.exists())
        return QStringLiteral("a pasta não existe");
    if (!fi.isDir())
        return QStringLiteral("o caminho não é uma pasta");
    QByteArray modelo = QFile::encodeName(QDir(fi.absoluteFilePath()).filePath(QStringLiteral(".w284.XXXXXX.tmp")));
    const int fd = ::mkstemps(modelo.data(), 4);
    if (fd < 0)
        return causa(errno);
    ::close(fd);
    ::unlink(modelo.constData());
    return QString();
}

void flushFolder(const QString &folder)
{
    // A folder that cannot be opened or synced (some file systems refuse)
    // still has the new name; only its durability across a power loss is
    // then the system's to decide.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray temporario = escreveTemporario(path, bytes);
    if (const int erro = colocaNoLugar(temporario, path)) {
        ::unlink(temporario.constData());
        falha(path, causa(erro));
    }
    // The rename is an entry in the folder, so the folder needs its own sync after it.
    flushFolder(QFileInfo(path).absolutePath());
}

// ---------------------------------------------------------------- FileSet

FileSet::~FileSet() { discard(); }

// Adding a path again replaces its bytes and drops a temporary already written for it, so the next
// writeTemporaries produces one with the new contents.
void FileSet::add(const QString &path, const QByteArray &bytes)
{
    const QString alvo = QFileInfo(path).absoluteFilePath();
    for (Arquivo &a : m_arquivos) {
        if (a.caminho == alvo) {
            a.bytes = bytes;
            if (!a.temporario.isEmpty())
                ::unlink(a.temporario.constData());
            a.temporario.clear();
            return;
        }
    }
    m_arquivos.push_back({alvo, bytes, {}});
}

QStringList FileSet::paths() const
{
    QStringList r;
    for (const Arquivo &a : m_arquivos)
        r << a.caminho;
    return r;
}

// Writes only the temporaries still lacking, so it can be called ahead of renameAll or again after
// another add. One failure removes the whole set's temporaries before the exception goes on; the
// paths and bytes stay for another attempt.
void FileSet::writeTemporaries()
{
    try {
        for (Arquivo &a : m_arquivos)
            if (a.temporario.isEmpty())
                a.temporario = escreveTemporario(a.caminho, a.bytes);
    } catch (...) {
        discard();
        throw;
    }
}

// Throws while no target has been replaced yet if a temporary cannot be written. Past that point a
// failed rename is collected and the others still go ahead, so the set may end up partly replaced
// and the caller has to look at the returned list.
std::vector<FileSet::RenameFailure> FileSet::renameAll()
{
    writeTemporaries();
    std::vector<RenameFailure> falhas;
    QStringList pastas;
    for (Arquivo &a : m_arquivos) {
        if (const int erro = colocaNoLugar(a.temporario, a.caminho)) {
            ::unlink(a.temporario.constData());
            falhas.push_back({a.caminho, QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2").arg(a.caminho, causa(erro))});
        }
        // Cleared after success and failure alike: the temporary's name no longer exists, and
        // discard must not try to unlink it.
        a.temporario.clear();
        const QString pasta = QFileInfo(a.caminho).absolutePath();
        if (!pastas.contains(pasta))
            pastas << pasta;
    }
    for (const QString &p : pastas)
        flushFolder(p);
    // Files that failed leave the set too; another attempt has to add them again.
    m_arquivos.clear();
    return falhas;
}

void FileSet::discard()
{
    for (Arquivo &a : m_arquivos) {
        if (!a.temporario.isEmpty())
            ::unlink(a.temporario.constData());
        a.temporario.clear();
    }
}

void writeTextFileAtomically(const QString &path, const QByteArray &bytes) { writeFileAtomically(path, bytes); }

} // namespace w284::io
