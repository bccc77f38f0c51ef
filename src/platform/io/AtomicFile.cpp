#include "platform/io/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <mutex>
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
            const uint v = l.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(v & 0777);
        }
    }
    static std::mutex m;
    std::lock_guard<std::mutex> g(m);
    const mode_t atual = ::umask(022);
    ::umask(atual);
    return atual;
}

} // namespace

unsigned newFileMode()
{
    return 0666u & ~unsigned(umaskAtual());
}

bool adoptTargetMode(const QString &temporary, const QString &target)
{
    struct stat st {};
    const QByteArray alvo = QFile::encodeName(target);
    const mode_t modo = ::stat(alvo.constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(newFileMode());
    return ::chmod(QFile::encodeName(temporary).constData(), modo) == 0;
}

void writeTextFileAtomically(const QString &path, const QByteArray &bytes)
{
    const bool novo = !QFileInfo::exists(path);
    QSaveFile f(path);
    // Direct write-through would defeat the purpose on folders where the
    // temporary cannot be created; fail instead.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw FileWriteError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
    // The temporary's private mode came along with the rename; a new file
    // gets what the user's umask gives (an existing one kept its own).
    if (novo)
        ::chmod(QFile::encodeName(path).constData(), mode_t(newFileMode()));
}

} // namespace w284::io
