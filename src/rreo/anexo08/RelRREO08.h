#pragma once
// Layout of RREO annex VIII, the education statement (landscape A4): the
// headings, then one block per section in the printed order, each with its
// title and its own column heads (revenue, expense or a single value), the
// amounts in the unit's display format; the signatures and the five notes at
// the end; source and regulation lines in the footer.
#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct LinhaRelAnx8 {
    int seq = 0, quadro = 0;
    QString nome;
    double prevInicial = 0, prevAtual = 0, periodo = 0, acumulado = 0, restos = 0, percentual = 0;
};

struct DadosRelRREO08 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    bool milhares = false;
    bool layoutPI = false;
    QString rotuloReferencia;
    QString tituloDespesas = QStringLiteral("DESPESAS LIQUIDADAS"); // or "DESPESAS EMPENHADAS"
    std::vector<LinhaRelAnx8> linhas; // the stored table's rows, in SEQ order
};

// The sections in printed order, with their block titles.
struct BlocoRelAnx8 {
    QList<int> quadros;
    QString titulo;
    int tipo; // 0 revenue columns, 1 expense columns, 2 one value, 3 unpaid commitments, 4 cash flow
};
const std::vector<BlocoRelAnx8> &BlocosRelAnx8();

inline const QStringList kNotasAnx8 = {
    QStringLiteral("1 Limites mínimos anuais a serem cumpridos no encerramento do exercício."),
    QStringLiteral("2 Art. 21, § 2º, Lei 11.494/2007: “Até 5% dos recursos recebidos à conta dos Fundos, inclusive relativos à "
                   "complementação da União recebidos nos termos do §1º do art. 6º desta Lei, poderão ser utilizados no 1º "
                   "trimestre do exercício imediatamente subsequente, mediante abertura de crédito adicional.”"),
    QStringLiteral("3 Caput do art. 212 da CF/1988"),
    QStringLiteral("4 Os valores referentes à parcela dos Restos a Pagar inscritos sem disponibilidade financeira vinculada à "
                   "educação deverão ser informados somente no RREO do último bimestre do exercício."),
    QStringLiteral("5 Limites mínimos anuais a serem cumpridos no encerramento do exercício, no âmbito de atuação prioritária, "
                   "conforme LDB, art. 11, V."),
};

std::shared_ptr<rpt::Document> MontaRelRREO08(const DadosRelRREO08 &dados);

} // namespace rreo
