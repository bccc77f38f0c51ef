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

// The permission bits a file created now gets (0666 less the user's umask).
unsigned newFileMode();

// Gives the temporary file about to replace `target` the mode the target
// should end with: the target's own when it exists, else that of a new file.
// Temporary files are created readable by their owner only; the result a
// user asked for must not be. Returns false when the mode cannot be set.
bool adoptTargetMode(const QString &temporary, const QString &target);

} // namespace w284::io
