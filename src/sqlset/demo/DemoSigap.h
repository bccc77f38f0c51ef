#pragma once
// Demo records of the TCE-RO SIGAP export for an entity of state RO: the
// publication records ("PublicacaoSIGAP2013.XML") of every period of the
// exercise for each entity, and the actuarial valuation records
// ("ProjecaoSIGAP2013.XML") of the year's last bimester and periods, stored in
// XMLFORFILES as the export's editors leave them (XML data packets), so that
// a generation run works on the demo as it comes. Nothing for other states.
#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset::demo {

void writeSigapRO(fb::Attachment &att, int year, const QString &state);

} // namespace sqlset::demo
