#pragma once
// Layout of RREO annex XI (portrait A4): the heading, then the rows grouped
// by nature — revenue, expense, balance — each group under its own column
// heads (forecast or appropriation or previous exercise; realised or
// executed or of the exercise; what remains), a rule after each block, the
// signatures and the note on executed expenses; source and regulation lines
// in the footer.
#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO11 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;        // display format of the amounts
    bool layoutPI = false;  // TCE-PI heading region
    QString rotuloReferencia;
    std::vector<LinhaAnx11> linhas; // in the printed unit
};

// The column heads of a nature ("C", "D", "S"): the name column's caption,
// then for each amount column its two lines and its letter.
struct CabecalhoNaturezaAnx11 {
    QString nome;
    QString colunas[3][3];
};
CabecalhoNaturezaAnx11 CabecalhoNatureza(const QString &natu);

inline const QString kNotaAnx11Linha1 = QStringLiteral(
    "Nota: Durante o exercício, somente as despesas liquidadas são consideradas executadas. No encerramento do "
    "exercício, as despesas não liquidadas inscritas em restos a pagar não processados são também consideradas "
    "executadas. Dessa forma, para maior transparência, as despesas executadas estão segregadas em:");
inline const QString kNotaAnx11Linha2 = QStringLiteral(
    ". a) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, nos termos do art. "
    "63 da Lei 4.320/64;");
inline const QString kNotaAnx11Linha3 = QStringLiteral(
    ". b) Despesas empenhadas mas não liquidadas, inscritas em Restos a Pagar não processados, consideradas liquidadas "
    "no encerramento do exercício, por força do art.35, inciso II da Lei 4.320/64.");

std::shared_ptr<rpt::Document> MontaRelRREO11(const DadosRelRREO11 &dados);

} // namespace rreo
