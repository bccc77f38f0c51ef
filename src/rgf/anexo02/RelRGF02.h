#pragma once
// Layout of RGF annex II (portrait A4): the consolidated debt with its
// deductions, the net debt, the RCL and the percentages; the Senate limit
// and the alert; the detail of the contractual debt; the other values
// outside the consolidated debt; on a new page the pension regime's debt
// with its note; the signatures. Period columns after the chosen one and the
// non-positive deductions print "-".
#include "rgf/anexo02/RGF02Impressao.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

struct DadosRelRGF02 : CabecalhoRelRGF {
    bool audesp = false;
    std::vector<LinhaAnx2> quadro;          // printed unit
    std::vector<LinhaPrevAnx2> previdencia; // printed unit
};

std::shared_ptr<rpt::Document> MontaRelRGF02(const DadosRelRGF02 &d);

// The period columns' captions ("Até o 1º Quadrimestre", ...), one per column
// shown; shared with annex III's report.
QStringList TitulosColunasRGF(const PeriodoRGF &p);

} // namespace rgf
