#pragma once
// How many statements the program has sent to Firebird since it started (every
// execution of a prepared statement, selects and changes alike, on any
// attachment). A count only: the benchmark reads it around a print run to say
// how many statements the run needed.
#include <QtGlobal>

namespace fb {

qint64 statementsExecuted();

} // namespace fb
