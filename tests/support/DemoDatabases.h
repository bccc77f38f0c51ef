#pragma once
// Shared demo databases for tests: made once per test program, at scale 1,
// in a temporary folder that lives until the program ends.

#include <QString>

namespace testsupport {

// Folder holding ZORV<year>.FDB and ZORV<year-1>.FDB (state SP).
QString demoDatabaseDir(int year = 2014);

// Full path of the demo database of an exercise made by demoDatabaseDir(year).
QString demoDatabasePath(int year = 2014);

}  // namespace testsupport
