#pragma once
// The RGF summary table "RGF_ANEXO07.XML": the simplified statement that
// annex VII prints, filled line by line by the print runs of the other
// annexes at their end. Amounts are kept in reais whatever unit an annex
// printed; the second figure is a percentage (lines 1-11, 30) or the cash
// figure (line 12).

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <map>
#include <optional>

class TClientDataSet;

namespace rgf {

inline const QString kAnexo7 = QStringLiteral("RGF_ANEXO07.XML");
inline const QString kAlertaAnexo7 = QStringLiteral("Limite de Alerta (inciso II do §1º do art.59 da LRF)");

// The six columns (GRUPO, ORDEM, DISCRICAO 80, VALOR01 currency, VALOR02
// float, LINHAMA).
void DefineCamposAnexo7(TClientDataSet &cds);
// Appends one row.
void Incluir_Anexo7(TClientDataSet &cds, int grupo, int ordem, const QString &discricao, int linhama);
// The 13 default rows, in their order (ORDEM 30 the fourth).
void Conteudo_Anexo7(TClientDataSet &cds);
// Loads the table into `cds`, creating it with its default rows in memory
// when the store lacks it (nothing is stored here).
void CarregaAnexo7(rreo::IStoredTables &store, TClientDataSet &cds);

// What annex I copies: the total personnel expense, its share of the RCL
// and the three limits, all in reais.
struct ResumoAnx1 {
    std::optional<double> dtp, perc, maximo, prudencial, alerta;
};
// Annex I's rows (ORDEM 1, 2, 3, 30; the alert line appended to a table made
// before it existed), stored once. Called only at the end of a completed run.
void Resumo_Limite_Anx1(rreo::IStoredTables &store, const ResumoAnx1 &r);

// What another annex copies, in reais: VALOR01 and VALOR02 by ORDEM.
struct ResumoAnexo7 {
    std::map<int, double> valores01, valores02;
};
// Writes the rows that exist (a missing ORDEM is skipped), stored once.
void Resumo_Limite_Valores(rreo::IStoredTables &store, const ResumoAnexo7 &r);

} // namespace rgf
