// w284-exporta ... sigap: the TCE-RO SIGAP files.

#include "Subcomandos.h"

#include "exports/sigap/FerramentaSigap.h"
#include "rgf/frame/UMenuRGF.h"

namespace {

const exporta::RegistroSubcomando registro(QStringLiteral("sigap"), sigap::kUsoFerramentaSigap.mid(5),
                                           [](const QStringList &args, QTextStream &out, QTextStream &err) {
                                               rgf::RegistraRGF();
                                               // w284-exporta has put the configuration folder in force.
                                               return sigap::ExecutaFerramentaSigap(QString(), args, out, err);
                                           });

} // namespace
