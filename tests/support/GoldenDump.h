#pragma once
// Golden text dumps of stored tables: one line per row, the fields separated
// by ';', amounts exact (the shortest text that reads back as the same
// double), so any change of a statement's figures, rows, order or texts shows
// as a line of difference.
//
// Regenerating: run the tests with W284_UPDATE_GOLDEN=1 (or
// W284_ATUALIZA_GOLDEN=1); the files are rewritten from what the run produced
// and the comparison then passes; review the difference before committing it.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

class TClientDataSet;

namespace rreo {
class IStoredTables;
}

namespace testsupport {

// "# <titulo>", the field names, then the rows in the table's own order.
QString dumpTable(TClientDataSet &table, const QString &title);

// The table a store keeps under `key`, dumped as above; "# <key> (ausente)"
// when the store has none.
QString dumpStoredTable(rreo::IStoredTables &store, const QString &key);

// The bytes of a file; empty when it cannot be read.
QByteArray le(const QString &caminho);

// True when the goldens are to be rewritten.
bool updatingGoldens();

// Compares `content` with the golden file (UTF-8) and reports the first
// differing line; rewrites the file first when updatingGoldens().
// Use as EXPECT_TRUE(matchesGolden(...)) or ASSERT_TRUE.
::testing::AssertionResult matchesGolden(const QString &content, const QString &goldenPath);

}  // namespace testsupport
