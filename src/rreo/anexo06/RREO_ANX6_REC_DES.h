#pragma once
// RREO annex VI, the primary result: primary revenues and expenses of the
// bimester and of the year to date, the result line, the previous years'
// balances and the goal line, in the annex's 56 lines.
//
// The postings are read grouped by their classification code (one statement
// per source table whatever the number of lines); each line's condition is
// then applied to the groups. The line's SQL fragment (FILTRO) is kept in the
// table as the system has always stored it, for anyone checking a line by hand.
//
// Headless: it takes a connection and the run's inputs; it never shows
// anything. Errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx6 = QStringLiteral("RREO_ANEXO06.XML");
inline const QString kAnx6RecDes = QStringLiteral("RREO_ANEXO06_REC_DES.XML");
inline const QString kAnx6MA = QStringLiteral("RREO_ANEXO06_MA.XML");
inline const QString kSufixoSigapAnx6 = QStringLiteral("_RREO_ANEXO06_SIGAP.XML");

// Inputs of a run, set by the form before the call.
struct TAnx6Parametros {
    QString ANX6_DataInicial; // 'dd.mm.yyyy' with the quotes
    QString ANX6_DataFinal;   // the same; characters 5-6 are the month
    int ANX6_Bimestre = 1;
    int ANX6_Divisor = 1;     // 1 or 1000
    // CNPJ of the entity whose variant-B revenue forecast takes every
    // deduction, not only those of deduction accounts "9..." (setting;
    // empty: none).
    QString ANX6_CnpjSemLimiteDeducao;
};

// How a line gets its values.
enum class TipoLinhaAnx6 {
    Receita,          // revenue by its filter
    ReceitaDeducoes,  // variant B: revenue with its deductions
    Despesa,          // expense by its filter
    Formula,          // from other lines
    ReservaContingencia,
    ReservaRpps,
    SaldosAnteriores,
    Zeros,
};

// One line of the table as stored: amounts divided and rounded; an absent
// value is a column left empty (null).
struct LinhaAnx6 {
    int grupo = 0;
    int ordem = 0;
    int linhaMA = 0;
    QString natu;       // "C" or "D"
    QString codigo, titulo, exportar;
    TipoLinhaAnx6 tipo = TipoLinhaAnx6::Zeros;
    QString formula;
    std::optional<double> prevInicial, prevAtual, periodo, acumulada, acumAnter, rpNaoProcessado, rpNaoProcessadoAnter;
    int linhaRN = 0;
    QString filtro;
    QString sigap;
};

struct Anx6Estatisticas {
    int consultas = 0;
    bool varianteA = false;
    bool empenhado = false; // expense execution taken from the commitments
};

class TRREO_ANX6_REC_DES {
public:
    // Every line in the run's unit, in the order of the table (NATU, GRUPO,
    // ORDEM); `reais` receives the same lines in reais.
    static std::vector<LinhaAnx6> Calcula(TSQLConnection &conexao, const TAnx6Parametros &p,
                                          Anx6Estatisticas *estatisticas = nullptr, IProgresso *progresso = nullptr,
                                          std::vector<LinhaAnx6> *reais = nullptr);
    // The formula lines from the others (the columns of the unpaid
    // commitments only in the sixth bimester), amounts rounded to cents.
    static void AplicaFormulas(std::vector<LinhaAnx6> &linhas, bool sexto, IProgresso *progresso = nullptr);
    // Lines in reais turned into a unit (1000): each line's own amounts
    // divided and rounded, the totals from their formulas.
    static std::vector<LinhaAnx6> NaUnidade(std::vector<LinhaAnx6> linhas, int divisor, bool sexto);

    // The table's columns (only when it has none) and its rows from the lines.
    static void PreencheTabela(const std::vector<LinhaAnx6> &linhas, const TAnx6Parametros &p, TClientDataSet &CDS);

    // The engine call of a print: stores the empty table under
    // "RREO_ANEXO06_REC_DES.XML", computes and fills `CDS`.
    static std::vector<LinhaAnx6> GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx6Parametros &p,
                                             TClientDataSet &CDS, IProgresso *BARRAPROGRESSO = nullptr,
                                             Anx6Estatisticas *estatisticas = nullptr,
                                             std::vector<LinhaAnx6> *reais = nullptr);

    static void DefineCampos(TClientDataSet &cds);

    // The whole line list of a variant, values empty (the tests and the
    // report read the texts from here).
    static std::vector<LinhaAnx6> Linhas(bool varianteA);

    // The sixth bimester for the unpaid-commitment columns: end month 11 or 12.
    static bool SextoBimestre(const QString &dataFinal);
};

} // namespace rreo
