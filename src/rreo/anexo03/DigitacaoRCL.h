#pragma once
// The main window's RCL items: the totals table "RREO_ANEXO03_TOT.XML" made
// ready by annex III's engine (stored when missing, given its monthly columns
// when it lacks them), then the typing dialog by bimester or by month.

#include "rreo/frame/StoredTables.h"

class QWidget;

namespace rreo {

// Stores the totals table through SALVA_RCL_TOT when the store lacks it and
// adds MES1 ... MES12 to a stored table without them. Errors are thrown.
void PreparaTotaisRcl(IStoredTables &store, int exercicio);

// Registers the main window's actions "FrmparamRCL" and "FrmparamRCL_mes".
void RegistraDigitacaoRCL();

} // namespace rreo
