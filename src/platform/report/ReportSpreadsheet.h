#pragma once
// A laid-out report as a spreadsheet (.xlsx): every text of every page goes to
// a cell, the cells placed as the texts stand on the page (one row per line
// of text, one column per left, right or centre edge the texts line up on),
// amounts written as numbers in the "#,##0.00" format, bold texts bold.
// Lines, frames and shapes are left out; so are images, which cells cannot
// hold.
#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

namespace rpt {

// The component kinds a report exports unless told otherwise: texts, images,
// rich texts, bar codes and other components, but not lines, shapes or
// tables.
QStringList defaultSpreadsheetKinds();

// Writes the spreadsheet whole or not at all. `kinds` names what is exported
// ("Text" for the texts; case ignored). Throws std::runtime_error with a
// Portuguese message on failure.
void exportSpreadsheet(const Document &doc, const QString &path, const QStringList &kinds = defaultSpreadsheetKinds());

// "1.234,56" -> 1234.56, "(1.234,56)" and "-1.234,56" -> -1234.56, "0,00" -> 0;
// the count of decimals through `decimals`. Any other text (codes, years,
// percentages, dates) is not an amount.
bool parseAmount(const QString &text, double *value, int *decimals = nullptr);

} // namespace rpt
