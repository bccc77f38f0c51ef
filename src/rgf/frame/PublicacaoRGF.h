#pragma once
// Once a fiscal statement's preview closes, its print run keeps the PDF in
// the exercise's publication folder and offers it to the transparency
// portal; every RGF annex does it the same way, and so may the other
// statements of the fiscal group (ARF) under their own subgroup.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace rgf {

// What the portal is told of the PDF besides its path, exercise and entity.
struct PortalPdf {
    QString codigo;    // "RGF_ANX1"
    QString relatorio; // "Anexo 01 - Despesa com Pessoal"
    QString periodo;   // the period box's text; empty for a statement of the whole exercise
    QString subgrupo = QStringLiteral("RGF");
    QString grupo = QStringLiteral("FISCAL");
};

// Writes `doc` as `nome` in the PDF folder of the publication exercise
// (ExercicioPublicacao, else the header's) and offers it to the portal for
// the header's exercise and entity. `pdf` takes the file's path as soon as
// the file is written, so a failing portal offer still leaves the caller the
// PDF it made. Throws std::runtime_error when the folder cannot be made.
void PublicaPdf(rreo::TContextoAnexo &ctx, const rreo::CabecalhoAnexo &cab, const rpt::Document &doc,
                const QString &nome, const PortalPdf &portal, QString &pdf);

// The import text file of `anexo` (AN0n-559.TXT) in the export folder, when
// the entity exports the LRF files and the folder exists; `registros` is
// asked for only then. The user is told the file was written, or why not.
// Returns the file's path, empty when none was written.
QString GravaArquivoTextoRGF(rreo::TContextoAnexo &ctx, int anexo, const QDate &dataFinal,
                             const std::function<QStringList()> &registros);

} // namespace rgf
