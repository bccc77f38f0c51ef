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

// For an entity of RO or PI, the resources whose revenues and personnel
// expenses the audit court's method of the net current revenue sets apart
// ("DESPSA_PESSOAL_RO.XML", as the link panel of RREO annex III and RGF
// annex I stores it), so that the method prints on the demo as it comes.
void writeCourtMethodLinks(fb::Attachment &att, const QString &state);

} // namespace sqlset::demo
