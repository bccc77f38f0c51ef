#pragma once
// Layout of RGF annex V (portrait A4): the destinations of linked and
// unlinked resources with their gross cash, obligations and net cash and
// the totals of each class and of both, then the pension regime's own
// destinations and total, the grouping note and the signatures.
#include "rgf/anexo05/RGFDispCaixa.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rgf {

struct DadosRelRGF05 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString entidade, titulo, rotuloPeriodo, rotuloUnidade;
    bool layoutPI = false, audesp = false, porFonte = false;
    int divisor = 1; // the amounts are reais; the report divides them
    std::vector<LinhaDispCaixa> vinculados, naoVinculados, previdencia;
};

std::shared_ptr<rpt::Document> MontaRelRGF05(const DadosRelRGF05 &d);

// The rows a block prints: one per destination of a class, whatever branch
// holds it (a consolidated print's executive and chamber rows of one code
// are summed), a destination without a registered name named by its code.
// By application code they are ordered by the printed name.
std::vector<LinhaDispCaixa> LinhasImpressasRGF05(const std::vector<LinhaDispCaixa> &linhas, bool porFonte);

} // namespace rgf
