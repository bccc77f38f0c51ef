#pragma once
// Files that are whole or absent: written under a temporary name beside the
// target and renamed over it at the end, so a failure midway never leaves a
// truncated file that looks valid (nor destroys the previous one).
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace w284::io {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FileWriteError with a Portuguese message naming the file.
void writeTextFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace w284::io
