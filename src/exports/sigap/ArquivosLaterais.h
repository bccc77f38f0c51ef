#pragma once
// The side files every generation run ends with: the publication records
// ("Publicidade.xml"), the actuarial valuation records ("ProjecaoAtuarial.xml",
// layout from 2014) and a chamber's own figures ("ArqContCM.xml", layout from
// 2014, RGF runs of a chamber). Users type the records in the side editors;
// the stored tables keep rows of every entity and period, and each run writes
// those of its entity whose reference date is the period's last day.

#include "exports/sigap/EscritorSigap.h"

namespace sigap {

inline const QString kTabelaPublicacao = QStringLiteral("PublicacaoSIGAP2013.XML");
inline const QString kTabelaProjecao = QStringLiteral("ProjecaoSIGAP2013.XML");
inline const QString kTabelaGastosCamara = QStringLiteral("SIGAP2014ArqContCM.XML");

// The columns of the stored tables, in their order.
QList<DefCampo> CamposPublicacao();
QList<DefCampo> CamposProjecao();
QList<DefCampo> CamposGastosCamara();

// The period's last day as the records keep it (the run's reference date).
QDate DataDoPeriodo(const ContextoSigap &ctx);

ResultadoArquivo Publicidade(ContextoSigap &ctx);
// No stored table: nothing written (dispensado), an earlier file stays.
ResultadoArquivo ProjecaoAtuarial(ContextoSigap &ctx);
// No stored table: a file without rows.
ResultadoArquivo ArqContCM(ContextoSigap &ctx);

} // namespace sigap
