#pragma once
// Layout of RREO annex VII, the unpaid commitments by power and organ
// (landscape A4): headings, the processed and unprocessed halves with their
// columns, one line per table row in the order ORDEM, PODER, ORGAO with a rule
// whenever the row kind changes, signatures in the summary, source and
// regulation lines in the footer.
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO07 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;          // display format of the amounts
    bool layoutPI = false;    // TCE-PI heading region
    QString rotuloReferencia;
    QString anoAnterior;      // "Em 31 de Dezembro " + this
    std::vector<LinhaAnx7> linhas; // in the printed unit and order
};

std::shared_ptr<rpt::Document> MontaRelRREO07(const DadosRelRREO07 &dados);

} // namespace rreo
