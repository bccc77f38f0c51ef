#pragma once
// The printed annual statement (DCA annex I): nine sections, each on pages of
// its own, from the line groups of the three DCA tables.

#include "exports/siconfi/TabelasDCA.h"
#include "platform/report/ReportDocument.h"

#include <memory>

namespace siconfi {

struct CabecalhoDCA {
    QString entidade;   // CADCLI.CLNT1
    QString uf;         // "UF: " + ESTADO
    QString municipio;  // "Municipio: " + CID
    QString exercicio;  // "Exercício de " + MEXER
};

// The section titles in print order (a test reads them in the PDF).
const QStringList &TitulosSecoesDCA();

std::shared_ptr<rpt::Document> MontaRelDCA(const TabelasDCA &t, const CabecalhoDCA &cab);

} // namespace siconfi
