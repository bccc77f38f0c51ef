#pragma once
// Demo data for the credit-operations statement: the court-chart accounts
// of internal loans (opening of credit) and financed acquisitions with the
// operations contracted during the year (more entries at larger scales,
// the same amounts), and the account lists "RGF04" that map the statement's
// lines to them and to the debt instalments of taxes and FGTS. Only adds
// rows on accounts of its own; never changes the rows of the other
// generators nor their draws.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeOperacoesCredito(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
