#pragma once
// The RREO annex files written by this unit: annex X's actuarial projection
// ("RREOProjecaoAtuarial.xml") and annex XIII's public-private partnerships
// ("RREOParcPublicPrivada.xml").

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

ResultadoArquivo RREOprojecaoatuarial(ContextoSigap &ctx);
ResultadoArquivo RREOparcpublicprivada(ContextoSigap &ctx);

} // namespace sigap
