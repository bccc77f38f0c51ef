#pragma once
// Layout of RREO annex IV (landscape A4): the heading, then the statement's
// seven tables one after the other, each with its own column heads — pension
// revenues, pension expenses with the result, contributions to the regime,
// the budget reserve, assets and rights, intra-budget revenues and
// intra-budget expenses — the sixth bimester's note, the signatures and the
// source and regulation lines.
#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

struct DadosRelRREO04 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloReferencia;   // TCE-PI heading
    bool layoutPI = false;
    QString rotuloUnidade;
    int divisor = 1;            // the printed amounts only
    bool nota = false;          // sixth bimester with the option ticked
    bool sextoBimestre = false;
    int exercicio = 0;
    int bimestre = 1;
    QString tituloExecucao;     // "LIQUIDADAS" or "EMPENHADAS"
    std::vector<LinhaAnx4> linhas; // in reais
};

// The table (1..7) a row prints in: block 1; blocks 2 and 3; 4; 5; 6; 7; 8.
int TabelaRelAnx4(int quadro);

std::shared_ptr<rpt::Document> MontaRelRREO04(const DadosRelRREO04 &dados);

} // namespace rreo
