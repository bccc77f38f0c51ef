#include "platform/io/AtomicFile.h"

#include <QSaveFile>

namespace w284::io {

void writeTextFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    // Direct write-through would defeat the purpose on folders where the
    // temporary cannot be created; fail instead.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw FileWriteError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
}

} // namespace w284::io
