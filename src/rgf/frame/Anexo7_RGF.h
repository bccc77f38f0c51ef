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

// The columns (GRUPO, ORDEM, DISCRICAO 80, VALOR01 currency, VALOR02
// float, LINHAMA, and the origin of a row's figures: PERIODO string 20,
// EXERCICIO integer).
void DefineCamposAnexo7(TClientDataSet &cds);

// What a row's figures were computed for: the period as the messages name it
// ("2º Quadrimestre", "1º Semestre"; empty for an annex of the whole
// exercise) and the exercise.
struct OrigemAnexo7 {
    QString periodo;
    int exercicio = 0;
};
// Records the origin on the current row (which must be in edit or insert).
void MarcaOrigemAnexo7(TClientDataSet &cds, const OrigemAnexo7 &origem);
// The first row whose figures were computed for another period or exercise
// than `escolhido`: the message that names its annex; empty when every row
// with a recorded origin agrees. `semDivida` leaves out the debt, guarantee
// and credit rows (4 to 11), which a chamber's summary does not print.
QString VerificaOrigensAnexo7(TClientDataSet &cds, const OrigemAnexo7 &escolhido, bool semDivida);
// Appends one row.
void Incluir_Anexo7(TClientDataSet &cds, int grupo, int ordem, const QString &discricao, int linhama);
// The 13 default rows, in their order (ORDEM 30 the fourth).
void Conteudo_Anexo7(TClientDataSet &cds);
// Loads the table into `cds`, creating it with its default rows in memory
// when the store lacks it, and giving a table stored before the origin
// columns existed those columns (nothing is stored here).
void CarregaAnexo7(rreo::IStoredTables &store, TClientDataSet &cds);

// What annex I copies: the total personnel expense, its share of the RCL
// and the three limits, all in reais.
struct ResumoAnx1 {
    std::optional<double> dtp, perc, maximo, prudencial, alerta;
};
// Annex I's rows (ORDEM 1, 2, 3, 30; the alert line appended to a table made
// before it existed), stored once. Called only at the end of a completed run.
void Resumo_Limite_Anx1(rreo::IStoredTables &store, const ResumoAnx1 &r, const OrigemAnexo7 &origem);

// What another annex copies, in reais: VALOR01 and VALOR02 by ORDEM.
struct ResumoAnexo7 {
    std::map<int, double> valores01, valores02;
    OrigemAnexo7 origem;
};
// Writes the rows that exist (a missing ORDEM is skipped), stored once.
void Resumo_Limite_Valores(rreo::IStoredTables &store, const ResumoAnexo7 &r);

} // namespace rgf
