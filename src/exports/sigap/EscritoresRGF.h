#pragma once
// The RGF annex files written by this unit: annex I's personnel expense
// ("RGFDespesaComPessoal.xml", by four-month period or semester, and
// "RGFDespesaComPessoalDetalhada.xml", by month), annex III's guarantees
// ("RGFGarantiasEContragarantias.xml"), annex IV's credit operations
// ("RGFOperacoesDeCredito.xml") and annex VII's simplified summary
// ("RGFDemonstrativoSimplificado.xml").

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

ResultadoArquivo RGFdespesacompessoal(ContextoSigap &ctx);
ResultadoArquivo RGFdespesacompessoaldetalhada(ContextoSigap &ctx);
ResultadoArquivo RGFgarantiasecontragarantias(ContextoSigap &ctx);
ResultadoArquivo RGFoperacoesdecredito(ContextoSigap &ctx);
ResultadoArquivo RGFdemonstrativosimplificado(ContextoSigap &ctx);

} // namespace sigap
