#pragma once
// The report of an LDO annex, laid out from its description: the heading
// (entity, law, annex title, subtitle, period, statement label and unit), the
// column headings with the year labels of the exercise, the rows, the second
// part of AMF III to VI under its own headings, ARF I's totals, the
// signatures and the footer with the source and regulation lines.
#include "rgf/ldo/LDOImpressao.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

inline const QString kMascaraValorLDO = QStringLiteral("#,0.00;-#,0.00");
inline const QString kMascaraPercentualLDO = QStringLiteral("#,0.000;-#,0.000");

std::shared_ptr<rpt::Document> MontaRelLDO(const DadosRelLDO &d);

} // namespace rgf
