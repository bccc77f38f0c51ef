#pragma once
// Formula strings of total lines: row numbers each followed by the operator
// that applies that row to a running result starting at 0 ("4+5+6+7-",
// "1+30-", "SOMA(14:21)").
//
// Two evaluators share the syntax and differ on purpose:
//  - the row evaluator of the engines (Totalizar_Conta_*): all rows with the
//    key are summed, a missing row counts as 0, SOMA(a:b) is understood, and a
//    divisor whose FIRST value column is 0 zeroes every column; results are
//    rounded to two decimals;
//  - the table evaluator of the typed and printed tables: the first line with
//    the key is used, a missing line skips its operator, each column tests its
//    own divisor, results are kept as currency (four decimals).

#include "platform/data/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace rreo {

// A formula that cannot be read. The text is shown to the user as it is.
class EFormulaError : public std::runtime_error {
public:
    explicit EFormulaError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class FormulaOp : char { Add = '+', Sub = '-', Mul = '*', Div = '/' };

// One step of a formula: the rows whose key lies in [first, last] (one row
// unless the step came from SOMA) applied with op.
struct FormulaTerm {
    qint64 first = 0;
    qint64 last = 0;
    FormulaOp op = FormulaOp::Add;
    // The row number as written, for tables whose key may carry decimals
    // (SEQ 3.5); equal to `first` for the integer keys.
    double key = 0;
    friend bool operator==(const FormulaTerm &, const FormulaTerm &) = default;
};

// --- the variants of the language -------------------------------------------

// How "/" treats a divisor column that is 0.
enum class DivisionRule {
    FirstColumn, // the divisor's first column decides for the whole row
    EachColumn,  // every column tests its own divisor
};

// The per-table variants of the one language. The defaults are the engines'
// rule (annexes I and III, and the filter-based evaluators of the others).
struct FormulaOptions {
    bool soma = true;                          // SOMA(a:b) understood
    DivisionRule division = DivisionRule::FirstColumn;
    int decimals = 2;                          // rounding of written results; < 0: none
    bool decimalKeys = false;                  // row numbers like "3.5" (typed tables keyed by SEQ)
};

using FormulaValues = std::vector<double>;

// --- Row evaluator ----------------------------------------------------------

// Parses a formula for the row evaluator. When the text contains "SOMA", the
// range between the first "(" and ":" and the first ":" and ")" replaces the
// whole formula (one "+" step over the range; nothing when b < a). A row
// number not followed by an operator is ignored. Throws EFormulaError for a
// character other than digits and the four operators, for an operator
// without a row number and for an unreadable range.
std::vector<FormulaTerm> parseRowFormula(const QString &formula);
// The same under a table's variant: without `soma` "SOMA(...)" is refused;
// with `decimalKeys` a row number may carry one "." (its value is in `key`,
// its integer part in `first` and `last`; one whose integer part does not
// fit a row number is refused like any unreadable number).
std::vector<FormulaTerm> parseRowFormula(const QString &formula, const FormulaOptions &options);

// Sum of every row whose key lies in [first, last], one value per column;
// all zeros when there is none.
using RowSumLookup = std::function<FormulaValues(qint64 first, qint64 last)>;

// Runs parsed steps over `columns` value columns. Division: when the divisor's
// first column is 0 every result column becomes 0; otherwise each column is
// divided by its own, and a column whose own divisor is 0 becomes 0.
// Results are not rounded.
FormulaValues evaluateRowFormula(const std::vector<FormulaTerm> &terms, int columns,
                                 const RowSumLookup &rowSum);
// The same with the division rule of a table (EachColumn: no column decides
// for the others).
FormulaValues evaluateRowFormula(const std::vector<FormulaTerm> &terms, int columns,
                                 const RowSumLookup &rowSum, DivisionRule division);

// Rounds a result as the table's variant says (decimals < 0: unchanged).
FormulaValues roundFormulaResult(FormulaValues values, int decimals);

// The row evaluator over a dataset: evaluates `formula` with operands read
// from the live dataset (key column `keyField`, value columns `valueFields`)
// and writes ARREDONDA(2, result) into the first row whose key equals
// `targetRow`. Nothing is written when no row has that key. The cursor ends on
// the target row (or where it was when there is none).
void Totalizar_Conta(TDataSet &table, const QString &keyField, qint64 targetRow,
                     const QString &formula, const QStringList &valueFields);

// The target of a formula located by several columns ("GRUPO;SEQ"): the
// first row whose columns hold these values.
struct FormulaTarget {
    QStringList fields;
    QList<qint64> values;
};

// The row evaluator over a dataset under a table's variant: operands are the
// sums of the rows whose `keyField` matches (over every row, whatever the
// other target columns hold), the result is rounded as `options` says and
// written into the row `target` locates; nothing is written when none does.
// Returns the result written (before rounding) or nothing.
std::optional<FormulaValues> Totalizar_Conta(TDataSet &table, const QString &keyField, const FormulaTarget &target,
                                             const QString &formula, const QStringList &valueFields,
                                             const FormulaOptions &options);

// Annex III's twelve-month table: VALOR1 ... VALOR12, PREV_ATUAL.
QStringList camposValorAnx3();
void Totalizar_Conta_Anx3(const QString &keyField, qint64 targetRow, const QString &formula,
                          TDataSet &table);

// --- Table evaluator --------------------------------------------------------

// Parses a formula of a typed or printed table: single row numbers only.
// Throws EFormulaError for any character other than digits and operators
// (so "SOMA(1:3)" is refused) and for an operator without a row number.
std::vector<FormulaTerm> parseTableFormula(const QString &formula);

// Runs parsed steps over `columns` columns. `lineValues` gives the first line
// with the key, or nothing (the step is then skipped). Each column tests its
// own divisor (0 gives 0). Columns marked in `addSubOnly` take only "+" and
// "-" steps and keep their value on "*" and "/".
using TableLineLookup = std::function<std::optional<FormulaValues>(qint64 key)>;
FormulaValues evaluateTableFormula(const std::vector<FormulaTerm> &terms, int columns,
                                   const TableLineLookup &lineValues,
                                   const std::vector<bool> &addSubOnly = {});
// The same with lines found by the whole term (decimal keys: `term.key`).
using TableTermLookup = std::function<std::optional<FormulaValues>(const FormulaTerm &term)>;
FormulaValues evaluateTableFormula(const std::vector<FormulaTerm> &terms, int columns,
                                   const TableTermLookup &lineValues,
                                   const std::vector<bool> &addSubOnly = {});

// Printed/typed table passes: pass 1 evaluates the lines with a formula whose
// TPEM is not "TI", pass 2 those whose TPEM is "TI".
enum class FormulaPass { Lines = 1, Titles = 2 };

// One pass over a table in place (key SEQ, columns VALOR01 ... VALOR24 and
// PREV_ATUAL). Every operand comes from a snapshot taken before the pass, so
// a line that refers to another line of the same pass sees its value from
// before the pass. Pass 2 snapshot lookup prefers the line first by SEQ then
// TPEM; pass 1 the first in the table's order. Pass 2 changes PREV_ATUAL only
// by "+" and "-". Results are written as currency (four decimals).
// Throws EFormulaError naming the line when a formula cannot be read; the
// caller keeps its stored copy untouched in that case.
void calculaFormulasTabela(TDataSet &table, FormulaPass pass);

// Both passes, pass 1 first.
void calculaFormulasTabela(TDataSet &table);

// A typed table whose formulas see the results of the formulas before them
// (annex VI's previous-exercise values, key SEQ with decimals, columns
// VALOR01 ... `columns`): pass 1 the formula lines whose TPEM is not "TI",
// pass 2 those whose TPEM is "TI", each pass in SEQ order except that a line
// waits for the formula lines of its pass it refers to (so a total listed
// before its parts still sees them computed). Each column tests its own
// divisor; a SEQ that no line carries leaves the running result as it is;
// results are currency (four decimals). Everything is computed before the
// table is written, so a formula that cannot be read (EFormulaError naming
// the line) leaves the table untouched. Returns the number of lines written.
int calculaFormulasSequenciais(TDataSet &table, const QStringList &valueFields);

} // namespace rreo
