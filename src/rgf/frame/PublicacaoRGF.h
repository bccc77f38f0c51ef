#pragma once
// The RGF annexes' import text file; the PDF and portal step is the fiscal
// statements' shared PublicaPdf (rreo/frame/FimImpressao.h).
#include "rreo/frame/AnnexRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace rgf {

// The import text file of `anexo` (AN0n-559.TXT) in the export folder, when
// the entity exports the LRF files and the folder exists; `registros` is
// asked for only then. The user is told the file was written, or why not.
// Returns the file's path, empty when none was written.
QString GravaArquivoTextoRGF(rreo::TContextoAnexo &ctx, int anexo, const QDate &dataFinal,
                             const std::function<QStringList()> &registros);

} // namespace rgf
