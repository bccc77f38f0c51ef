#pragma once
// Layout of the monthly analysis of RGF annex I (landscape A4): the twelve
// months that end with the chosen month per expense line, their total and,
// for December, the unpaid commitments; the monthly RCL and share when the
// summary is asked; the limits block; the note; the signatures.
#include "rgf/anexo01/RGF01Mensal.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>

namespace rgf {

struct DadosRelRGF01Mes {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString poder, entidade, demonstrativo, rotuloPeriodo, rotuloUnidade;
    int divisor = 1;          // amounts printed divided by it (the shares never)
    bool dezembro = false;    // the unpaid commitments column
    bool resumo = true;       // monthly RCL and share
    bool audesp = false;
    bool mostraLinhasTribunal = false; // lines 11 and 12
    bool layoutPI = false;    // the TCE-PI heading in place of the titles
    QuadroMensal quadro;      // reais
};

std::shared_ptr<rpt::Document> MontaRelRGF01Mes(const DadosRelRGF01Mes &d);

} // namespace rgf
