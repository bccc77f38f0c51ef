#pragma once
// "LISTA DE CONTAS - LC 101": the delivered accounts of a statement's lines,
// one group per line (its text in bold, statement, exercise and line number
// at the right), one line per account. A4 portrait.
#include "platform/report/ReportDocument.h"

#include <memory>

class TClientDataSet;

namespace inputs {

// From the developer listing table (ANEXO, EXERCICIO, ITEM, BALCO, TIPO,
// DESCRICAO), read in its current order.
std::shared_ptr<rpt::Document> MontaRelListaContas(TClientDataSet &cdsTemp);

} // namespace inputs
