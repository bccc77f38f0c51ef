#pragma once
// The demo entity's SICONFI relationships, as a real chart keeps them: every
// court-chart account of classes 1 to 4, expense nature and function/subfunction
// pair carries a SICONFI account in CONTA_SICONFI, shaped as the treasury's
// codes are; of the revenue codes, only those the budget revenues are read at
// (the demo account lists and workbook of the table-definitions folder are
// written from these). Only fills that column; adds no row.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

// "1112.02.00" -> "1.1.1.2.02.00.00"; "3.3.90.39.00" -> "3.3.90.39.00.00";
// "111110100" -> "1.1.1.1.1.01.00".
QString siconfiDeReceita(const QString &codre);
QString siconfiDeNatureza(const QString &catec);
QString siconfiDeConta(const QString &balco);

void writeSiconfi(fb::Attachment &att);

} // namespace sqlset::demo
