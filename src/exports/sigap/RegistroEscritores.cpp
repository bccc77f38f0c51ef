// Which writer (or writers) each annex of a generation run calls, in the
// run's order. A writer unit adds its annex's line here.
#include "exports/sigap/EscritorSigap.h"
#include "exports/sigap/EscritoresRGF.h"
#include "exports/sigap/EscritoresRREO.h"
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"
#include "exports/sigap/rgf/EscritoresRGF.h"

namespace sigap {

void RegistraEscritoresSigap()
{
    RegistraEtapas(Anexo::RREO10, {{QStringLiteral("Gerando Anexo X"), {}, RREOprojecaoatuarial, true}});
    RegistraEscritoresRREOAnexos();
    RegistraEtapas(Anexo::RREO13, {{QStringLiteral("Gerando Anexo XIII"), {}, RREOparcpublicprivada, true}});
    RegistraEtapas(Anexo::RGF3, {{QStringLiteral("Gerando Anexo III"), {}, RGFgarantiasecontragarantias, true}});
    RegistraEtapas(Anexo::RGF4, {{QStringLiteral("Gerando Anexo IV"), {}, RGFoperacoesdecredito, true}});
    RegistraEtapas(Anexo::RGF7, {{QStringLiteral("Gerando Anexo VII"), {}, RGFdemonstrativosimplificado, true}});
    // Annexes I (with its complementary table), II, V and VI.
    RegistraEscritoresRGF();
}

} // namespace sigap
