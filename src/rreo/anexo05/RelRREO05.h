#pragma once
// Layout of RREO annex V, the nominal result (portrait A4): the fiscal debt
// lines with their three balances, the nominal result with the fiscal goal,
// the pension regime's debt (exercises from 2006), signatures, and the source
// and regulation lines in the footer.
#include "rreo/anexo05/RREO_ANX5.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

// The column headings of a period, as printed and as the workbook repeats
// them: (a) 31 December of the year before, (b) the end of the previous
// bimester, (c) the end of the bimester; and those of the pension part.
struct TitulosColunasAnx5 {
    QString a, b, c;
    QString janAte; // "JAN A DEZ 2014": the result from January and the pension part's last column
    QString prevA, prevB, prevC;
};
TitulosColunasAnx5 TitulosColunasAnx5De(const PeriodoBimestre &p);

struct DadosRelRREO05 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;          // display format of the amounts
    bool layoutPI = false;    // TCE-PI heading region
    QString rotuloReferencia;
    TitulosColunasAnx5 titulos;
    bool partePrevidenciaria = true; // exercise 2006 or later
    std::vector<LinhaAnx5> linhas;   // in the printed unit
    QString nomeMeta;
    double valorMeta = 0;            // in the printed unit
};

std::shared_ptr<rpt::Document> MontaRelRREO05(const DadosRelRREO05 &dados);

} // namespace rreo
