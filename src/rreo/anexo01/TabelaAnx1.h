#pragma once
// What annex I's revenue and expense tables share: their last columns (the
// line's filter, its SIGAP code, the unit its amounts are kept in, the unit
// the statement was printed in and the bimester) and the writing of a row's
// amounts, a Null amount left Null.

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace rreo::anx1 {

// Adds the shared last columns to a table's definitions.
void DefineColunasFinais(TFieldDefs &d);

// Empties the table and opens it again, defined by `define` when it has no
// definitions yet.
void RecriaTabela(TClientDataSet &cds, void (*define)(TClientDataSet &));

// Writes the rows' amounts and shared columns into an open table.
class EscritaAnx1 {
public:
    // `nomes`: the amount columns, in the order of the rows' amounts.
    // `dataFinal`: the period's last day (YYYYMMDD), for the bimester.
    EscritaAnx1(TClientDataSet &cds, std::span<const char *const> nomes, int unidade, int unidadeImpressao,
                const QString &dataFinal);
    // The amounts and shared columns of the row being appended.
    void Escreve(std::span<const std::optional<double>> valores, const QString &filtro, const QString &sigap) const;

private:
    std::vector<TField *> valores_;
    TField *filtro_, *sigap_, *unidade_, *unidadeImpressao_, *bimestre_;
    int unidade, unidadeImpressao, bimestre;
};

} // namespace rreo::anx1
