#pragma once
// Runs a report layout over its data: pages of drawing operations.
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportLayout.h"

namespace rpt {

// Lays the whole report out once. Page numbers and the page count are
// resolved after the last page, so "page X of Y" needs no second run of the
// bands' events. The data sources are read from their first record; their
// cursors are left at the first record again.
Document runReport(Report &report);

// Lays several reports out as the sections of one document, in order, each
// on its own page size and orientation (a portrait section followed by a
// landscape one). Every section starts on a new page; pages whose size is
// not the first section's carry their own. "Page X of Y" counts the pages of
// the whole document. The title and author are the first section's.
Document runSections(const std::vector<Report *> &sections);

// Millimetres of a text in a font, as the engine measures it (layout helpers).
double textWidthMm(const QString &text, const FontSpec &font);
double lineHeightMm(const FontSpec &font);

} // namespace rpt
