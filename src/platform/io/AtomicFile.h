#pragma once
// Files that are whole or absent: written under a temporary name beside the
// target and renamed over it at the end, so a failure midway never leaves a
// truncated file that looks valid (nor destroys the previous one).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace w284::io {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    FileWriteError(const QString &message, QString path)
        : std::runtime_error(message.toStdString()), m_path(std::move(path)) {}
    // The file that could not be written (empty when not told).
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Writes `bytes` as `path`: into a temporary "<name>.XXXXXX.tmp" beside it,
// every write and the final size checked and the data flushed to the disk,
// then renamed over the target. A full disk, a quota or any other failure
// removes the temporary, leaves the previous file as it was, and throws
// FileWriteError with a Portuguese message naming the file and the cause.
// Temporaries of this kind left in the folder by a run that was killed
// (older than a few minutes) are removed on the way.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Flushes a folder's entries to the disk (after a rename, so that a power
// loss keeps one whole version of the file under its name). Quiet where the
// file system cannot.
void flushFolder(const QString &folder);

// Several files replaced as one: the bytes of each are kept until every one
// has been written whole to its temporary beside its target; only then are
// they renamed into place, one after the other, and their folders flushed.
// A write that fails removes every temporary of the set and leaves every
// previous file as it was. Temporaries of a set dropped before its renames
// are removed.
class FileSet {
public:
    FileSet() = default;
    ~FileSet();
    FileSet(const FileSet &) = delete;
    FileSet &operator=(const FileSet &) = delete;

    // The file `path` is to hold `bytes` (a second add for the same file
    // replaces the first, its temporary too).
    void add(const QString &path, const QByteArray &bytes);
    bool isEmpty() const { return m_arquivos.empty(); }
    QStringList paths() const;

    // Writes every file not yet written to its temporary. On failure removes
    // every temporary of the set and throws FileWriteError naming the file
    // and the cause.
    void writeTemporaries();
    // Writes what is left to write (as writeTemporaries, throwing the same
    // way), then renames every temporary over its file. A rename that fails
    // does not stop the others; the result names each file left as it was,
    // with a message that gives the cause (empty when every file is in
    // place). The set is empty afterwards.
    struct RenameFailure {
        QString path;
        QString message;
    };
    std::vector<RenameFailure> renameAll();
    // Removes the temporaries written so far; the files stay as they were.
    void discard();

private:
    struct Arquivo {
        QString caminho;
        QByteArray bytes;
        QByteArray temporario; // its name once written
    };
    std::vector<Arquivo> m_arquivos;
};

// The same, for text files (kept for its callers).
void writeTextFileAtomically(const QString &path, const QByteArray &bytes);

// Removes, from `folder`, the temporaries that writeFileAtomically leaves
// behind when its process is killed midway ("<name>.XXXXXX.tmp") last
// changed more than `minAgeSeconds` ago; returns how many went.
int removeStaleTemporaries(const QString &folder, int minAgeSeconds = 600);

// Why no file can be written into `folder` (missing, not a folder, no
// permission, a read-only disk...), in Portuguese; empty when a file was
// created there (and removed again).
QString folderWriteProblem(const QString &folder);

// The permission bits a file created now gets (0666 less the user's umask).
unsigned newFileMode();

// Gives the temporary file about to replace `target` the mode the target
// should end with: the target's own when it exists, else that of a new file.
// Temporary files are created readable by their owner only; the result a
// user asked for must not be. Returns false when the mode cannot be set.
bool adoptTargetMode(const QString &temporary, const QString &target);

} // namespace w284::io
