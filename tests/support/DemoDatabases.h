#pragma once
// Shared demo databases for tests (scale 1; state SP unless a test names another).
//
// Making a pair of demo databases takes seconds, and CTest runs every test in
// a process of its own: the pair of an exercise is made once per build of the
// test program, in a cache folder under the build tree, and every process
// works on copies of those files (copying a database file is cheap). A lock
// file lets parallel test processes wait for the one that is making a pair.
//
// The cached files have forced writes off, unlike those w284-demodb makes:
// with them on, every page a test writes waits for the disk, and no test of a
// copy can tell (a killed process loses nothing the kernel already holds).
// A test of durability makes its own database or turns them on.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

// The exercise of the demo databases a test uses unless it names another.
inline constexpr int kAno = 2014;

// Cache folder holding ZORV<year>.FDB and ZORV<year-1>.FDB as made. The files
// there are never opened by Firebird, only copied: a process that opened them
// would keep every other process of the run out.
QString cachedDemoDatabaseDir(int year = kAno, const QString &state = QStringLiteral("SP"));

// This process's own copy of the pair (made on first use, removed when the
// process ends).
QString demoDatabaseDir(int year = kAno, const QString &state = QStringLiteral("SP"));

// Full path of the demo database of an exercise made by demoDatabaseDir(year).
QString demoDatabasePath(int year = kAno);

// Copies a database file for a test, replacing `to`, readable and writable
// by the owner and group. The bytes only: a test's copy is thrown away when
// it ends, so it skips the flush to the disk that QFile::copy makes (a few
// thousand such copies made the disk the tests' bottleneck). Throws
// std::runtime_error when the copy fails.
void copyDatabaseFile(const QString &from, const QString &to);

// Overwrites a database file's header page, as a disk fault would: Firebird
// then refuses the file as damaged. Throws std::runtime_error when it cannot.
void damageDatabaseFile(const QString &path);

// Overwrites every data page of the named tables with `fill`, leaving the
// header, the system tables and the indexes whole: the file opens, and the
// damage is met only by a statement that reads those rows. 0x78 reads as a
// page of the wrong type, 0xFF as an encrypted page. Throws
// std::runtime_error when the file cannot be read or written.
void damageDataPagesOf(const QString &path, const QStringList &tables, char fill);

// Has another program's embedded engine (isql-fb) hold a database open, as a
// user's other program would, and returns once it has answered a query. The
// file is let go when `other` ends (close its write channel). Throws
// std::runtime_error when the program does not start or answer.
void holdDatabaseOpen(QProcess &other, const QString &path);

// The ways a database file that exists fails to open, each with a text its
// message must hold: held by another program (in `other`), damaged.
struct DatabaseFault {
    const char *name;
    std::function<void()> apply;
    const char *cause;
};
std::vector<DatabaseFault> faultsOfAnExistingDatabase(const QString &path, QProcess &other);

// Lets go of a database `other` holds, if it does. Throws std::runtime_error
// when the program does not end.
void releaseDatabase(QProcess &other);

}  // namespace testsupport
