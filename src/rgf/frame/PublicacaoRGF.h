#pragma once
// The RGF annexes' preview and import text file; the PDF and portal step is
// the fiscal statements' shared PublicaPdf (rreo/frame/FimImpressao.h).
#include "rreo/frame/AnnexRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace rgf {

// The statement's preview as every RGF annex shows it, maximised at 95 %,
// once the wait form is closed; saving its pages offers `pdf` in the export
// folder (PdfOferecido).
void VisualizaRelatorioRGF(rreo::TContextoAnexo &ctx, rreo::IAnnexUi &ui, std::shared_ptr<const rpt::Document> doc,
                           const QString &pdf);

// The import text file of `anexo` (AN0n-559.TXT) in the export folder, when
// the entity exports the LRF files and the folder exists; `registros` is
// asked for only then. Written as the context writes a run's files: once it
// is in place `destino` takes its path (empty till then, and when none is
// written) and the user is told. When it cannot be written the user is told
// why and the run stops (EAbort), storing nothing.
void GravaArquivoTextoRGF(rreo::TContextoAnexo &ctx, int anexo, const QDate &dataFinal, QString &destino,
                          const std::function<QStringList()> &registros);

} // namespace rgf
