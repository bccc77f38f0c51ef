#pragma once
// Layout of RGF annex III (portrait A4): the guarantees granted with the RCL,
// their share and the limits (the typed percentages beside them), then the
// counter-guarantees received; period columns after the chosen one print "-".
#include "rgf/anexo03/RGF03Quadro.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

struct DadosRelRGF03 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString entidade, rotuloPeriodo, rotuloUnidade, mascara, referenciaPI, ano, perc, percAlerta;
    bool layoutPI = false;
    PeriodoRGF periodo;
    std::vector<LinhaAnx3> quadro; // printed unit
};

std::shared_ptr<rpt::Document> MontaRelRGF03(const DadosRelRGF03 &d);

} // namespace rgf
