#pragma once
// Demo data for the nominal-result statement: the own pension regime's
// ledger (its receivables, processed unpaid commitments, recognised
// liabilities and the monthly yield of its investments, more of them at
// larger scales), the account lists of the pension lines, and the sale of a
// municipal asset as privatisation revenue, so every line of the statement
// shows figures. Only adds rows; never changes the rows of the other
// generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeAnexo05(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
