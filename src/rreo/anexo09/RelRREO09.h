#pragma once
// Layout of RREO annex IX (landscape A4): the heading, the revenue table,
// then the capital expenses and the golden-rule result each in a sub-report
// with its own column heads, the signatures and the two notes; source and
// regulation lines in the footer.
#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO09 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;         // display format of the amounts
    bool layoutPI = false;   // TCE-PI heading region
    QString rotuloReferencia;
    // Rows in the printed unit, by table.
    std::vector<LinhaAnx9> receitas, despesas, apuracao;
};

inline const QString kNotaAnx9OperacoesCredito = QStringLiteral("1 < Operações de Crédito descritas na CF, art. 167, inciso III>");
inline const QString kNotaAnx9Execucao = QStringLiteral(
    "2 < Durante o exercício, somente as despesas liquidadas são consideradas executadas. No encerramento do "
    "exercício, as despesas não liquidadas inscritas em restos a pagar não processados são também consideradas "
    "executadas. Dessa forma, para maior transparência, as despesas executadas estão segregadas em:\n"
    "a) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, nos termos do "
    "art. 63 da Lei 4.320/64;\n"
    "b) Despesas empenhadas mas não liquidadas, inscritas em Restos a Pagar não processados, consideradas "
    "liquidadas no encerramento do exercício, por força do art. 35, inciso II da Lei 4.320/64.>");

std::shared_ptr<rpt::Document> MontaRelRREO09(const DadosRelRREO09 &dados);

} // namespace rreo
