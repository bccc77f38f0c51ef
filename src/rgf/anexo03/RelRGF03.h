#pragma once
// Layout of RGF annex III (portrait A4): the guarantees granted with the RCL,
// their share and the limits (the typed percentages beside them), then the
// counter-guarantees received; period columns after the chosen one print "-".
#include "rgf/anexo03/RGF03Quadro.h"
#include "rgf/frame/ImpressaoRGF.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

struct DadosRelRGF03 : CabecalhoRelRGF {
    QString perc, percAlerta; // beside the limit and the alert
    std::vector<LinhaAnx3> quadro; // printed unit
};

std::shared_ptr<rpt::Document> MontaRelRGF03(const DadosRelRGF03 &d);

} // namespace rgf
