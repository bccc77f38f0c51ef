#pragma once
// Layout of RGF annex VI (portrait A4): the linked and unlinked destinations
// with their totals and the total (III) = (I+II), then the pension regime's
// destinations apart, the grouping note and the signatures. Rows whose five
// amounts are all zero are not printed.
#include "rgf/anexo06/ClasseRGFRestosPagar.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rgf {

struct DadosRelRGF06 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString titulo, periodo, rotuloUnidade;
    bool layoutPI = false;
    int divisor = 1;
    bool porFonte = false;
    std::vector<LinhaRestos> linhas; // reais
};

std::shared_ptr<rpt::Document> MontaRelRGF06(const DadosRelRGF06 &d);

} // namespace rgf
