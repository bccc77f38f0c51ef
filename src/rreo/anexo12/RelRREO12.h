#pragma once
// Layout of RREO annex XII, the health statement (landscape A4): the headings,
// then the eleven parts in order, each with its title and its own column
// heads (bimesters 1-5 show committed and liquidated amounts apart, the sixth
// the liquidated with the unprocessed commitments), the amounts in the unit's
// display format; the two notes and the signatures at the end; source and
// regulation lines in the footer.
#include "rreo/anexo12/RREO_ANX12.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO12 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString ateBimestre; // "Jan a Jun 2014"
    bool milhares = false;
    bool layoutPI = false;
    bool sextoBimestre = false;
    QString rotuloReferencia;
    std::vector<LinhaAnx12> linhas; // the finished table, in ORDEM order
};

inline const QString kNotaAnx12Ultimo = QStringLiteral(
    "[1] Essa linha apresentará valor somente no Relatório Resumido da Execução Orçamentária do último bimestre do "
    "exercício.");
inline const QString kNotaAnx12Empenhadas = QStringLiteral(
    "Nota: Durante o exercício, apresentar as despesas empenhadas e as liquidadas separadamente. No último bimestre, "
    "as despesas liquidadas e as inscritas em restos a pagar não processados.");

std::shared_ptr<rpt::Document> MontaRelRREO12(const DadosRelRREO12 &dados);

} // namespace rreo
