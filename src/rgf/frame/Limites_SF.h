#pragma once
// The limits that users type for RGF annexes II, III and IV, kept per
// exercise in the store: "RGF_LIMITES.XML" (consolidated net debt,
// guarantees, credit operations) and "RGF_LIMITES_OPR.XML" (annex IV's
// credit operations). Same seven columns; only the default rows differ.
//
// A form makes sure its table exists when it is shown: the exercise's own
// table stays as it is; a missing one is taken over from the previous
// exercise's data folder when a file of that name is there; otherwise it is
// created with its default rows, once.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <functional>
#include <vector>

class TClientDataSet;

namespace rgf {

inline const QString kLimites = QStringLiteral("RGF_LIMITES.XML");
inline const QString kLimitesOpr = QStringLiteral("RGF_LIMITES_OPR.XML");

// A row of a limits table as the print runs read it.
struct LinhaLimite {
    int seq = 0;
    QString tipo, discricao;
    double saldAnt = 0, quad1 = 0, quad2 = 0, quad3 = 0;
};

// SEQ, TIPO (3), DISCRICAO (45), SALD_ANT, QUAD1, QUAD2, QUAD3.
void DefineCamposLimitesSF(TClientDataSet &cds);
// Appends one row: the description cut to 45 characters, each value rounded
// to four decimals (as the currency type keeps it). A row that does not fit
// the table (a damaged structure) tells the user which table to delete and
// abandons the caller's operation silently (EAbort).
void Incluir_Limite(TClientDataSet &cds, const QString &caminho, int seq, const QString &tipo, const QString &discricao,
                    double saldAnt = 0, double quad1 = 0, double quad2 = 0, double quad3 = 0);
// The default rows of each table, appended to `cds` (open).
void Conteudo_Limites(TClientDataSet &cds, const QString &caminho);
void Conteudo_Limites_OPR(TClientDataSet &cds, const QString &caminho);

// Looks for a table of that name in the previous exercise's data folder and
// takes it into the store; true when the store then holds it.
using ImportaAnterior = std::function<bool(const QString &chave)>;
// The program's: the store's import of a disk file in folder "DA".
ImportaAnterior ImportaAnteriorTdm();

// Makes sure `chave` (kLimites or kLimitesOpr) is stored, by the rule above.
// Returns true when the table was created here with its default rows.
bool GaranteLimites(rreo::IStoredTables &store, const QString &chave, const ImportaAnterior &importa);

// The rows of a limits table (empty when it is not stored).
std::vector<LinhaLimite> LeLimites(rreo::IStoredTables &store, const QString &chave);

} // namespace rgf
