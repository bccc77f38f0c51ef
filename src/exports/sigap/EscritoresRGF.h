#pragma once
// The RGF annex files written by this unit: annex VII's simplified summary
// ("RGFDemonstrativoSimplificado.xml").

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

ResultadoArquivo RGFdemonstrativosimplificado(ContextoSigap &ctx);

} // namespace sigap
