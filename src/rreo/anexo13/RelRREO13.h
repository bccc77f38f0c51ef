#pragma once
// Layout of RREO annex XIII (landscape A4): the items of the
// partnerships, its starred rows in bold, then the expenses of the eleven
// years in the summary; source and regulation lines in the footer. Amounts
// always in reais.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <array>
#include <memory>
#include <vector>

namespace rreo {

struct LinhaEspRel13 {
    int seq = 0;
    QString titulo;
    std::array<double, 4> valores{}; // SALDO_INICIAL, BIMESTRE, ACUMULADA, SALDO
};

struct LinhaDesRel13 {
    QString titulo;
    std::vector<double> valores; // COLUNA00..COLUNA10
};

struct DadosRelRREO13 {
    CabecalhoAnexo cabecalho;
    QString rotuloPeriodo;
    bool layoutPI = false;
    QString rotuloReferencia;
    QString tituloRegistros;     // "REGISTROS EFEUADOS EM " E
    QStringList anos;            // the eleven headings of the expense table
    std::vector<LinhaEspRel13> especificacao;
    std::vector<LinhaDesRel13> despesas;
};

// The partnership rows printed in bold (the totals and groups).
bool LinhaNegritoAnx13(int seq);

std::shared_ptr<rpt::Document> MontaRelRREO13(const DadosRelRREO13 &dados);

} // namespace rreo
