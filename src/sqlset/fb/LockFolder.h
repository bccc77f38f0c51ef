#pragma once
// The folder where the embedded engine keeps its shared lock, monitoring and
// trace files (FIREBIRD_LOCK), chosen before the client library starts.
//
// The engine's shared files hold process-shared mutexes that are not robust:
// a process that dies while it holds one (killed at the wrong moment) leaves
// the mutex locked for good, and as long as another process of the folder
// keeps the file open the engine never initialises it again. Every later
// attach through that folder then waits forever, without a word.
//
// So, unless the user names the folder, each process takes a folder of its
// own under a per-user parent and removes it when it ends; a start removes
// the folders of processes that no longer live. Two embedded processes on
// one database file are still kept apart: in the engine's default mode the
// file's own exclusive lock refuses the second one, whatever its lock
// folder. When the engine is set up to share files between processes
// (ServerMode SuperClassic or Classic), those processes must share one lock
// folder, so then the per-user parent itself is used, as is a folder the
// user names: such a shared folder gets a watchdog on every attach instead
// (waitOnSharedFolder).

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace fb {

struct LockFolder {
    QString path;
    // True when other processes may use the folder too (named by the user,
    // or the per-user folder of a multi-process engine): attaches through it
    // are watched.
    bool shared = true;
    // True when the user named it (FIREBIRD_LOCK set outside this program).
    bool named = false;
};

// Chooses the folder and exports FIREBIRD_LOCK (once per process; children
// started later recognise a folder chosen this way as not named by the user
// and take their own). prepareEnvironment() calls it.
const LockFolder &chooseLockFolder();

// The per-user parent of the private folders: $XDG_RUNTIME_DIR/w284-firebird,
// else /tmp/w284-firebird-<uid>.
QString lockFolderParent();

// Removes, under `parent`, the private folders whose process has ended (their
// owner's lock is free). Returns how many were removed.
int removeDeadLockFolders(const QString &parent);

// True when the configured engine shares database files between processes
// (ServerMode SuperClassic / ThreadedShared / Classic / MultiProcess), read
// from the engine's firebird.conf.
bool engineSharesFiles(const QString &firebirdConf);

// "1234 (isql-fb), 5678 (w284-anexo)": the processes other than this one
// that have a file of `folder` open.
QStringList processesUsingFolder(const QString &folder);

// The message of an attach that waited too long on a shared lock folder:
// names the folder, the database, the processes still using the folder and
// what to do.
QString stalledLockFolderMessage(const QString &folder, const QString &database, int seconds);

// What the program does when an attach through a shared lock folder does not
// answer in time. The default writes the message to the standard error and
// ends the process with code 1 at once: the engine's state in the process is
// stuck, and even a normal exit would wait on it. A program with windows sets
// one that shows the message first. Called on the thread that waited; when it
// returns, the attach fails with an fb::Error carrying the message.
using StallHandler = std::function<void(const QString &message)>;
void setStallHandler(StallHandler handler);
void reportStall(const QString &message);

// How long an attach through a shared lock folder may take before it is
// taken for stuck.
std::chrono::seconds stallTimeout();

} // namespace fb
