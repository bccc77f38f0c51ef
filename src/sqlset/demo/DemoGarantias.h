#pragma once
// Demo data for the guarantees statement: the city hall's guarantees granted
// (aval in internal credit operations, brought forward on 1 January and
// moved during the year) and the counter-guarantees it received, internal
// and external, in the court-chart ledger, so every ledger line of the
// statement shows figures in each period. Only adds rows; never changes the
// rows of the other generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeGarantias(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
