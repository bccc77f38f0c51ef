// w284-exporta ... sigap: the TCE-RO SIGAP files.

#include "Subcomandos.h"

#include "exports/sigap/FerramentaSigap.h"
#include "rgf/frame/UMenuRGF.h"

namespace {

const exporta::RegistroSubcomando registro(QStringLiteral("sigap"), sigap::kUsoFerramentaSigap.mid(5),
                                           [](const QStringList &args, QTextStream &out, QTextStream &err) {
                                               rgf::RegistraRGF();
                                               return sigap::ExecutaFerramentaSigap(args, out, err);
                                           });

} // namespace
