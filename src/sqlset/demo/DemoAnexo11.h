#pragma once
// Demo data for the asset-sale statement: appropriations of the resource
// link "120/510" (asset sales) for investments, financial inversions, debt
// amortisation, a current expense of the city and the pension regime's
// benefits, with their commitments, liquidations and payments — most drawn
// from the asset-sale bank account (DESCON.TIPO 'AA'), a few from the
// general account — so both expense rules of the statement have figures.
// Only adds rows, in the current exercise's database; never changes the
// rows of the other generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeAnexo11(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
