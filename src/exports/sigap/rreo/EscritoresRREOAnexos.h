#pragma once
// The RREO annex files read from the annexes' SIGAP copies of the run's
// bimester: budget balance (I), expenses by function (II), net current
// revenue (III), pension regime (IV), nominal result (V), primary
// result (VI), unpaid commitments (VII), education
// (VIII) credit operations against capital expenses (IX),
// asset sales (XI), health (XII) and the simplified summary (XIV).

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

ResultadoArquivo RREObalancoorcamentario(ContextoSigap &ctx);
ResultadoArquivo RREObalancofuncao(ContextoSigap &ctx);
ResultadoArquivo RREOreccorrenteliquida(ContextoSigap &ctx);
ResultadoArquivo RREOdespesareceitarpps(ContextoSigap &ctx);
ResultadoArquivo RREOresultadonominal(ContextoSigap &ctx);
ResultadoArquivo RREOresultadoprimario(ContextoSigap &ctx);
// Also stores the bimester's summary of unpaid commitments by branch.
ResultadoArquivo RREOrestosapagar(ContextoSigap &ctx);
QList<DefCampo> CamposResumoRP();
ResultadoArquivo RREOreceitasedespesasmde(ContextoSigap &ctx);
ResultadoArquivo RREOoperacdecreditodespcapital(ContextoSigap &ctx);
ResultadoArquivo RREOalienacaoativoaplicrecursos(ContextoSigap &ctx);
ResultadoArquivo RREOreceitasedespesasSaude(ContextoSigap &ctx);
// Reads the summary of unpaid commitments of the same bimester, which the
// annex VII file stores: without it (or with one of another period) the
// file fails.
ResultadoArquivo RREOdemonstrativosimplificado(ContextoSigap &ctx);
QString ChaveResumoRP(const ContextoSigap &ctx);

// Adds these writers' steps to the generation runs.
void RegistraEscritoresRREOAnexos();

} // namespace sigap
