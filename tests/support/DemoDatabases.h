#pragma once
// Shared demo databases for tests (scale 1; state SP unless a test names another).
//
// Making a pair of demo databases takes seconds, and CTest runs every test in
// a process of its own: the pair of an exercise is made once per build of the
// test program, in a cache folder under the build tree, and every process
// works on copies of those files (copying a database file is cheap). A lock
// file lets parallel test processes wait for the one that is making a pair.

#include <QString>

namespace testsupport {

// Cache folder holding ZORV<year>.FDB and ZORV<year-1>.FDB as made. The files
// there are never opened by Firebird, only copied: a process that opened them
// would keep every other process of the run out.
QString cachedDemoDatabaseDir(int year = 2014, const QString &state = QStringLiteral("SP"));

// This process's own copy of the pair (made on first use, removed when the
// process ends).
QString demoDatabaseDir(int year = 2014, const QString &state = QStringLiteral("SP"));

// Full path of the demo database of an exercise made by demoDatabaseDir(year).
QString demoDatabasePath(int year = 2014);

}  // namespace testsupport
