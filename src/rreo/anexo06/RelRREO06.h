#pragma once
// Layout of RREO annex VI, the primary result (landscape A4): the heading,
// the primary revenues, the primary expenses with the unpaid commitments, the
// result and the previous years' balances; the goal of the budget
// guidelines, the sixth bimester's note and the signatures in the summary;
// source and regulation lines in the footer.
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rreo {

// "Jan a " + the first three letters of the month's name + " " + year.
QString CabecalhoAcumuladoAnx6(int ano, int mesFinal);

struct DadosRelRREO06 {
    CabecalhoAnexo cabecalho;
    AssinaturasAnexo assinaturas;
    QString rotuloPeriodo;
    QString rotuloUnidade;
    QString mascara;
    bool layoutPI = false;
    QString rotuloReferencia;
    bool notaSextoBimestre = false;
    int exercicio = 0;
    int mesFinal = 2;
    std::vector<LinhaAnx6> linhas; // revenue lines, then expense lines; printed unit
    QString textoMeta;
    double meta = 0;               // printed unit
};

std::shared_ptr<rpt::Document> MontaRelRREO06(const DadosRelRREO06 &dados);

} // namespace rreo
