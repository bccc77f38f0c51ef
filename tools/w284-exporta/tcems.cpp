// w284-exporta ... tcems: the TCE-MS "LRF Transparência" file.

#include "Subcomandos.h"

#include "exports/tcems/FerramentaMS.h"
#include "rgf/frame/UMenuRGF.h"

namespace {

const exporta::RegistroSubcomando registro(QStringLiteral("tcems"), tcems::kUsoExportaMS.mid(5),
                                           [](const QStringList &args, QTextStream &out, QTextStream &err) {
                                               rgf::RegistraRGF();
                                               return tcems::ExecutaExportacaoMS(args, out, err);
                                           });

} // namespace
