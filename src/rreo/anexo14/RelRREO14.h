#pragma once
// Layout of RREO annex XIV (portrait A4): the heading; the budget balance,
// expenses by function, net current revenue and pension regimes in the main
// band, grouped by section; then, one below the other, the nominal and
// primary results, the unpaid commitments by branch (processed, then
// unprocessed, each with its totals), the education minimum, the credit
// operations, the actuarial projection, the asset sales and the health
// spending, closed by the signatures and the PPP block.
#include "rreo/anexo14/RREO_ANX14.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct MdeAnx14 {
    int seq = 0;
    QString nome;
    double acumulado = 0;
    QString minimo;
    double aplicado = 0;
};

struct DadosRelRREO14 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    bool layoutPI = false;
    QString rotuloReferencia;
    // Outside the sixth bimester the unprocessed unpaid-commitment sub-rows
    // (10.2, 12.2, 16.2, 20.2, 36.2) are not printed.
    bool sextoBimestre = false;
    std::vector<LinhaAnx14> linhas;
    std::vector<CreditoAnx14> creditos;
    std::vector<MdeAnx14> mde;
};

// The section title of the main band's group header.
QString TituloSecaoAnx14(const QString &natu);

std::shared_ptr<rpt::Document> MontaRelRREO14(const DadosRelRREO14 &dados);

} // namespace rreo
