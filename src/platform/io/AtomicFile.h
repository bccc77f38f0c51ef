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

// Writes `bytes` as `path`: into a temporary "<name>.XXXXXX.tmp" beside it,
// every write and the final size checked and the data flushed to the disk,
// then renamed over the target. A full disk, a quota or any other failure
// removes the temporary, leaves the previous file as it was, and throws
// FileWriteError with a Portuguese message naming the file and the cause.
// Temporaries of this kind left in the folder by a run that was killed
// (older than a few minutes) are removed on the way.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same, for text files (kept for its callers).
void writeTextFileAtomically(const QString &path, const QByteArray &bytes);

// Removes, from `folder`, the temporaries that writeFileAtomically leaves
// behind when its process is killed midway ("<name>.XXXXXX.tmp") last
// changed more than `minAgeSeconds` ago; returns how many went.
int removeStaleTemporaries(const QString &folder, int minAgeSeconds = 600);

// The permission bits a file created now gets (0666 less the user's umask).
unsigned newFileMode();

// Gives the temporary file about to replace `target` the mode the target
// should end with: the target's own when it exists, else that of a new file.
// Temporary files are created readable by their owner only; the result a
// user asked for must not be. Returns false when the mode cannot be set.
bool adoptTargetMode(const QString &temporary, const QString &target);

} // namespace w284::io
