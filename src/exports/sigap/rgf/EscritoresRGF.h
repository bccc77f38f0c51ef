#pragma once
// The RGF annex files of the SIGAP export, each from the SIGAP copy its
// annex form stored for the run's period:
//   annex I   the return-to-limit table "RGFRetornoAoLimitePessoal.xml";
//   annex II  "RGFDividaConsolidada.xml" and "RGFRetornoAoLimiteDivida.xml";
//   annex V   "RGFDisponibilidadeDeCaixa.xml", annex VI "RGFRestosAPagar.xml".
// Annex I's files and annexes III, IV and VII are written by
// exports/sigap/EscritoresRGF.h.

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

ResultadoArquivo RGFRetornoAoLimitePessoal(ContextoSigap &ctx);
ResultadoArquivo RGFdividaconsolidada(ContextoSigap &ctx);
ResultadoArquivo RGFretornoaolimitedivida(ContextoSigap &ctx);
ResultadoArquivo RGFdisponibilidadecaixa(ContextoSigap &ctx);
ResultadoArquivo RGFrestosapagar(ContextoSigap &ctx);

// Stored keys these writers read.
// The annex I return-to-limit record of the run's period ("QUA3_RGF_..."); a
// monthly run's is that of the four-month period the month falls in.
QString ChaveRetornoLimitePessoal(const Periodo &p);
// The debt's return-to-limit table, placed in the store from outside.
inline const QString kTabelaRetornoLimiteDivida = QStringLiteral("RGF_ANEXO02_RETLIM_SIGAP.XML");

// Adds the steps of annexes I, II, V and VI to the generation runs.
void RegistraEscritoresRGF();

} // namespace sigap
