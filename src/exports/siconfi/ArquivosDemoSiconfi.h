#pragma once
// The demo installation's SICONFI files in the table-definitions folder: the
// five account lists, made from the demo database's relationships with their
// synthetic parents, so that the look-up and the automatic relationship find
// the demo's codes. The treasury's real lists come with a real installation.

#include <QString>
#include <QStringList>

class TSQLConnection;

namespace siconfi {

// Writes the lists into the folder (created when missing); returns the files written.
QStringList EscreveListasDemo(TSQLConnection &conexao, const QString &pastaTD);

} // namespace siconfi
