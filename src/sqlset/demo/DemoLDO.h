#pragma once
// Demo tables of the budget-guidelines module: the nine LDO tables that the
// AMF and ARF statements print ("LDOMETAS.XML" ... "LDORISCO.XML"), stored in
// XMLFORFILES as that module leaves them (XML data packets), with the lines
// of the database's exercise and a few lines of the exercise before, so the
// statements show figures and their exercise filter shows. Only adds rows;
// draws from a sequence of its own.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeLDO(fb::Attachment &att, int year, int scale, const QString &state);

} // namespace sqlset::demo
