#pragma once
// The three line tables of the annual statement of accounts (DCA, annex I):
// "a1_101Re.XML" (revenue by level 300, expense by nature 301, unpaid
// commitments by nature 303 and by function 304), "a1_101De.XML" (expense by
// function and subfunction 302) and "a3_101Re.XML" (the balance sheet: the
// built-in lines over the own chart, 310/311, or one line per account of the
// court's chart, 310/311/410/411).
//
// The tables are computed whole in memory — lines, ledger sums and formula
// lines — and only then replace the stored ones, all three together: a run
// that fails keeps the tables of the last run that went through, never a
// half-built set that a later "do not recalculate" would print.
//
// No widgets: the form and the headless tools drive it, and so do the tests.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace siconfi {

inline const QString kTabelaReceita = QStringLiteral("a1_101Re.XML");
inline const QString kTabelaDespesa = QStringLiteral("a1_101De.XML");
inline const QString kTabelaPatrimonial = QStringLiteral("a3_101Re.XML");

// One line of any of the three tables (one record layout for all of them).
struct LinhaDCA {
    int seq = 0;
    QString norde, recur, codigo, codigo1, codigo2, codigo3, codigo4, siconfi;
    QString categoria, grupo, modalidade, elemento, nocat, filtro, calculo;
    // VALOR, VALOR1 .. VALOR4; nullopt is an empty field. VALOR5 is never written.
    std::array<std::optional<double>, 5> valor{};

    double v(int i) const { return valor[i].value_or(0.0); }
    bool linhaFormula() const { return filtro.trimmed().isEmpty() && !calculo.isEmpty(); }
    bool linhaFiltro() const { return !filtro.trimmed().isEmpty(); }
};

struct TabelasDCA {
    std::vector<LinhaDCA> receita;      // "a1_101Re.XML"
    std::vector<LinhaDCA> despesa;      // "a1_101De.XML"
    std::vector<LinhaDCA> patrimonial;  // "a3_101Re.XML"
};

struct EstatisticasDCA {
    int consultas = 0;  // statements sent to the database
};

// A built-in balance-sheet line of the own chart.
struct LinhaPropria {
    int norde;
    int seq;
    const char *recur;
    int brancos;
    const char *nocat;    // UTF-8
    const char *calculo;
    const char *filtro;   // an SQL condition on column balco of CONPLA
};
// The 115 lines, assets (310) then liabilities (311), in SEQ order.
const std::vector<LinhaPropria> &LinhasPlanoProprio();

// A line formula: terms naming another line's SEQ, each followed by the
// operator with which it enters the running total (from 0, left to right):
// "+" adds, "-" subtracts, "*" multiplies the total by it, "/" divides the
// total by it. A term without an operator after it is ignored; a term whose
// line `valorDe` does not find (nullopt) is skipped. Terms are read as
// amounts of four decimals and the result is rounded to four decimals. A
// division by a zero term leaves the total at 0 (there is no value to give).
double AvaliaFormula(const QString &calculo, const std::function<std::optional<double>(int seq)> &valorDe);

class TGeraDCA {
public:
    // Computes the three tables from the exercise's database: the year's
    // revenue and expense, the unpaid commitments at 31 December and the
    // balance sheet — the own chart's built-in lines (usaPlanoTCE false) or
    // the court chart's closing balances (true) — with the formula lines
    // evaluated. A bounded number of grouped statements whatever the number
    // of accounts. Database errors propagate.
    static TabelasDCA Calcula(TSQLConnection &conexao, int exercicio, bool usaPlanoTCE,
                              EstatisticasDCA *est = nullptr);

    // The formula passes over tables already built: annex I tables over
    // VALOR, VALOR1 and VALOR2 (one pass from the last line up), the balance
    // sheet over VALOR (two passes, so that a total of lower-numbered totals,
    // "ATIVO REAL" and then "ATIVO", is up to date). A line with a filter is
    // never recomputed from its formula.
    static void CalculaFormulas(std::vector<LinhaDCA> &linhas, int colunas, int passagens);

    // The record layout shared by the three tables.
    static void DefineCampos(TClientDataSet &cds);
    // Replaces the dataset's structure and rows with the lines (open, indexed on SEQ).
    static void Preenche(const std::vector<LinhaDCA> &linhas, TClientDataSet &cds);
    // Reads a stored table's lines back (the dataset's current rows, in SEQ order).
    static std::vector<LinhaDCA> Le(TClientDataSet &cds);

    // Stores the three tables in place of the previous ones, all together
    // (see IStoredTables::saveTogether): when the store refuses, the previous
    // tables stay as they were.
    static void Grava(rreo::IStoredTables &tabelas, const TabelasDCA &t);

    // Whether a run rebuilds the tables: when any of the three is missing
    // (tested in order, stopping at the first), without asking; otherwise the
    // answer to `pergunta` ("Deseja recalcular Relatório?").
    static bool PrecisaRecalcular(rreo::IStoredTables &tabelas, const std::function<bool()> &pergunta);

    // Lines of one group of a stored table, in SEQ order (the readers' view).
    static std::vector<LinhaDCA> LinhasDoGrupo(const std::vector<LinhaDCA> &linhas, const QStringList &nordes);
};

} // namespace siconfi
