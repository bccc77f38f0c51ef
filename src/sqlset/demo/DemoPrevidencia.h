#pragma once
// Demo data for the pension regime's statement: the regime's cash box (a
// ledger account 3111 of the type-8 entity, marked "PR") with its opening
// balance and its monthly receipts and payments, so the assets table has
// all its lines. Only adds rows; never changes the rows of the other
// generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writePrevidencia(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
