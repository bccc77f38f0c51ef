#pragma once
// Where the SIGAP files go: [TCEROXML] LRFLOCAL of "parSTN.ini" (layout from
// 2014), falling back to the same key of ZORV.INI, both in the configuration
// folder; the older layout keeps it in ZORV.INI only.

#include "exports/sigap/ContextoSigap.h"

#include <QString>

namespace sigap {

// The folder the form shows when it opens. Layout from 2014: parSTN.ini's
// value, trimmed, when not blank; else ZORV.INI's, which is then copied into
// parSTN.ini as it is.
QString LePastaSigap(Layout layout);
void GravaPastaParSTN(const QString &pasta);
void GravaPastaZorv(const QString &pasta);
// Where the developer mode keeps its copies of the output datasets
// (ZORV.INI [W284] PASTA_DESENVOLVEDOR; the temporary folder when not set).
QString PastaDesenvolvedorSigap();
// Developer mode: the program's second argument is exactly "design".
bool ModoDesenvolvedorSigap();

} // namespace sigap
