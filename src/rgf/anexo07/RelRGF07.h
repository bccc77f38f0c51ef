#pragma once
// Layout of RGF annex VII (portrait A4): the summary's lines grouped by
// section, each section in a shaded box with its two column headings; the
// unpaid-commitments section only for a period that ends in December.
#include "rgf/anexo07/RGF07Impressao.h"

#include "platform/report/ReportDocument.h"

#include <memory>
#include <vector>

namespace rgf {

struct DadosRelRGF07 {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString entidade, titulo, periodo, referenciaPI, rotuloUnidade;
    bool layoutPI = false;
    int divisor = 1;       // VALOR01 printed divided by it (the shares never)
    bool dezembro = false; // the unpaid-commitments section
    std::vector<LinhaAnx7> linhas; // reais
};

// The section title of a GRUPO ("DESPESA COM PESSOAL" ...).
QString TituloGrupoAnx7(int grupo);

std::shared_ptr<rpt::Document> MontaRelRGF07(const DadosRelRGF07 &d);

} // namespace rgf
