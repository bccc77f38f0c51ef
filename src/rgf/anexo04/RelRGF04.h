#pragma once
// Layout of RGF annex IV (portrait A4): the credit operations subject and not
// subject to the limit with the period's and the year's amounts, then the
// checking of the limits against the net current revenue (value and % of the
// RCL), the footer and the signatures.
#include "rgf/anexo04/RGF_ANX4.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rgf {

struct DadosRelRGF04 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString entidade;      // cli1
    QString rotuloPeriodo; // PERI
    QString rotuloUnidade; // "R$ 1" / "R$ Milhares"
    QString mascara;
    bool semestre = false;
    bool layoutPI = false;
    QString referenciaPI;
    bool audesp = false;
    std::vector<LinhaAnx4> linhas; // in the printed unit
};

std::shared_ptr<rpt::Document> MontaRelRGF04(const DadosRelRGF04 &d);

} // namespace rgf
