#pragma once
// Layout of RREO annex II, the expenses by function and subfunction
// (landscape A4): headings, the entity, period and unit labels, one line per
// annex line grouped by section with a rule after each, a grey band behind
// section and function lines; the note region and signatures in the summary;
// source and regulation lines in the footer.
#include "rreo/anexo02/RREO_ANX2_DESPESA.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO02 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;            // display format of the amounts
    bool layoutPI = false;      // TCE-PI heading region
    QString rotuloReferencia;
    bool notaSextoBimestre = false;
    std::vector<LinhaAnx2> linhas; // in the printed unit
};

std::shared_ptr<rpt::Document> MontaRelRREO02(const DadosRelRREO02 &dados);

} // namespace rreo
