#pragma once
// Devices of a laid-out report: PDF file (silent) and printer.
#include "platform/report/ReportDocument.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace rpt {

// Writes the document as a PDF (embedded fonts, extractable text) with its
// title and author. The file is written under a temporary name beside the
// target and renamed at the end, so a failure never leaves a partial PDF.
// Throws std::runtime_error with a Portuguese message on failure.
void writePdf(const Document &doc, const QString &path, int dpi = 600);
// The bytes writePdf writes, for a caller that writes them itself (a run's
// staged files); `path` only names the file in the error it throws.
QByteArray renderPdf(const Document &doc, const QString &path, int dpi = 600);

// Prints every page (or the range fromPage..toPage, 1-based, of the printer's
// settings) on a printer already set up by the caller.
void printDocument(const Document &doc, QPrinter &printer);

} // namespace rpt
