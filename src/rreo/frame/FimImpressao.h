#pragma once
// What every print run of the fiscal statements (RREO, RGF, AMF, ARF) shares
// at its end: how the run ends whatever happened in it, and the PDF kept in
// the publication folder and offered to the transparency portal. The exports drive every
// statement through these, so a run ends the same way whoever started it.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QString>

#include <functional>

namespace rreo {

// Runs `corpo`, the run's work (true when it completed), holding the changes
// it makes through `ctx` (TExecucaoAtomica): its tables kept in memory, its
// files written to temporaries. When it completes they take effect all
// together: the tables stored in one transaction, then the files renamed
// into place and published. A run that fails, is cancelled or killed leaves
// every stored table and file as it was (a run inside another's leaves its
// changes to the outer run). A cancelled run ends quietly; a database or any
// other error, a file that could not be put in place after the tables were
// stored among them, closes the wait form and is told through
// TRATA_ERRO_BANCO, and the run has not completed. Then the wait form
// closes, the bar goes back to 0 of `partes`, the hourglass goes, and a
// completed run driven by an export (`tag` 2, read once the work is done)
// closes its form.
bool ExecutaImpressao(TContextoAnexo &ctx, IAnnexUi &ui, const int &tag, int partes, const std::function<bool()> &corpo);

// What the portal is told of the PDF besides its path, exercise and entity.
struct PortalPdf {
    QString codigo;    // "RGF_ANX1", "RREO_ANX3"
    QString relatorio; // "Anexo 01 - Despesa com Pessoal"
    QString periodo;   // the period box's text; empty for a statement of the whole exercise
    QString subgrupo = QStringLiteral("RGF"); // "RGF", "RREO", "ARF"
    QString grupo = QStringLiteral("FISCAL");
};

// Writes `doc` as `nome` in the PDF folder of `exercicioPasta` (when empty:
// ExercicioPublicacao, else the header's), as the context writes a run's
// files, and offers it to the portal for the header's exercise and entity.
// Once the file is in place `pdf` takes its path and, when the user agreed,
// the portal row is stored (a failing row still leaves the caller the PDF it
// made). Throws std::runtime_error when the folder cannot be made or the
// file cannot be written whole (the previous file then stays).
void PublicaPdf(TContextoAnexo &ctx, const CabecalhoAnexo &cab, const rpt::Document &doc, const QString &nome,
                const PortalPdf &portal, QString &pdf, const QString &exercicioPasta = {});

// What a statement's preview offers when the user saves its pages: the PDF's
// `nome` in the export folder (ZORV.INI [EXPORTACAO] PUBLICA through `ctx`)
// when one is chosen and exists, else the bare name (the preview then
// starts in the user's folder).
QString PdfOferecido(TContextoAnexo &ctx, const QString &nome);

} // namespace rreo
