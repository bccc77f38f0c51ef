#pragma once
// Demo data for the unpaid-commitments annex and its classification fixer:
// a few more carried commitments whose previous-exercise codes need work (a
// unit the exercise does not have, a category without its sub-element, no
// programme classification, an invalid resource source), and the court
// chart's expense accounts and sub-element categories that the fixer checks
// them against; in the exercise's database only. Only adds rows; never changes the rows of the other
// generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeRestosAnx07(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
