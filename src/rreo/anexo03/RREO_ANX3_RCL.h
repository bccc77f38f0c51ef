#pragma once
// Net current revenue (RCL), RREO annex III: the engine that computes one
// exercise's twelve monthly amounts per statement line from the revenue
// postings, merges both exercises and the typed values into the printed table
// of 24 months, evaluates its totals and keeps the yearly totals that the other
// reports read ("RREO_ANEXO03_TOT.XML").
//
// Headless: it takes a connection, the stored-table store, a progress sink and
// the run's inputs; it never shows anything. Errors are thrown to the caller.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <array>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx3Rcl = QStringLiteral("RREO_ANEXO03_RCL.XML");
inline const QString kAnx3Print = QStringLiteral("RREO_ANEXO03_PRINT.XML");
inline const QString kAnx3Tot = QStringLiteral("RREO_ANEXO03_TOT.XML");
inline const QString kNomeTotalRcl = QStringLiteral("TOTAL RECEITA CORRENTE LIQUIDA");

// The user's only feedback during a run.
class IProgresso {
public:
    virtual ~IProgresso() = default;
    virtual void Avanca() = 0;
};

// Inputs of a run (set by the caller before the calls) and the two results
// the totals routines keep.
struct TRclParametros {
    QString RCL_Ano;            // exercise written into ANO of every line
    QString RCL_DataInicial;    // 'dd.mm.yyyy' with the quotes (kept for callers)
    QString RCL_DataFinal;      // 'dd.mm.yyyy' with the quotes; characters 5-6 are the month
    int RCL_Divisor = 1;        // every computed amount is divided by it
    QString RCL_CodDeducao = QStringLiteral("9795"); // "1724": read the FUNDEB option
    QString RCL_UF;             // CADCLI.EST
    QString RCL_ApuracaoTCE = QStringLiteral("N");   // "S": RO/PI court deductions
    QString RCL_FiltroVinculo;  // " AND (" + link condition + ")"
    QString IndicadorRD = QStringLiteral("R");       // "D": line 40 from personnel expense
    bool TemBancoAnterior = false;
    // Setting: CNPJ (any punctuation) of the entity whose line 9 leaves out
    // deductions of classification 1328. Empty: no entity.
    QString CnpjExclusao1328;

    double RCL_ExercicioAnterior = 0; // Calcula_RCL
    double RCL_Total12Meses = 0;      // CALCULA_RCL_TOT
};

// One line of the engine's statement.
struct LinhaRcl {
    int seq = 0;
    QString codre;
    QString exportar;
    QString nome;
    QString sigap;
    QString condicao;   // SQL fragment " AND (...) " over R (and T); empty: no query
    QString formula;    // total line
};

// Query counts of the last GeraQuadro, for the benchmark and the tests.
struct RclEstatisticas {
    int consultas = 0;
};

class TRREO_ANX3_RCL {
public:
    // The lines of the statement in the order they are appended. `fundeb`
    // is the FUNDEB option; `exclui1328` the line-9 exclusion.
    static std::vector<LinhaRcl> Linhas(const TRclParametros &p, bool fundeb, bool exclui1328);

    // Builds and stores ("RREO_ANEXO03_RCL.XML") the twelve-month table of
    // the exercise whose database `conexao` is connected to. The amounts of
    // all lines come from a fixed number of statements (see the .cpp), one of
    // them the only read of the postings, grouped before any line condition
    // applies. Advances the progress once per line and once at the end.
    static void GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TRclParametros &p,
                           TClientDataSet &CDS, IProgresso *BARRAPROGRESSO = nullptr,
                           RclEstatisticas *estatisticas = nullptr);

    // The whole calculation of a print run, what the step-by-step calls do
    // one after another — GeraQuadro for the previous exercise (when
    // `anterior` is given) and the current one, CalcDig, both formula passes,
    // Calcula_RCL, CALCULA_RCL_TOT and SALVA_RCL_TOT — with the same stored
    // tables and results, but the two exercises read at once (each database
    // on its own connection; the previous one on a thread of its own, so the
    // connections must be separate and not used elsewhere meanwhile) and each
    // table stored once. Sets RCL_Ano to `exercicio`, TemBancoAnterior and the
    // two RCL figures in `p`; the caller sets the other inputs and writes the
    // FUNDEB flag of both databases first. Progress as GeraQuadro, per exercise.
    static void CalculaRCL(TSQLConnection *anterior, TSQLConnection &atual, IStoredTables &store, TRclParametros &p,
                           int exercicio, TClientDataSet &cdsRclAnt, TClientDataSet &cdsRcl,
                           IProgresso *progresso = nullptr, RclEstatisticas *estatisticas = nullptr);

    // IndicadorRD of the audit court's method: "D" when the revenue of the
    // linked resources over the window is not below their liquidated personnel
    // expense, else "R". The window is months `mesInicialAnterior` ... 12 of the
    // previous exercise (on `anterior`, when given and that month is at most
    // 12) and months 1 ... `mesFinal` of `exercicio` (on `atual`); each part
    // counts only postings and liquidations dated in its own exercise's year.
    // `filtroVinculo` is the link condition over R (RCL_FiltroVinculo).
    static QString CalculaIndicadorRD(TSQLConnection &atual, TSQLConnection *anterior, const QString &filtroVinculo,
                                      int mesInicialAnterior, int mesFinal, int exercicio);

    // Rebuilds "RREO_ANEXO03_PRINT.XML" from the typed-data table and both
    // twelve-month tables (the previous one only when TemBancoAnterior).
    static void CalcDig(IStoredTables &store, const TRclParametros &p, TClientDataSet &cdsRclAnt,
                        TClientDataSet &cdsRcl);

    // Formula passes over the printed table; each stores the table only when
    // it was computed completely. CAMPOS_CALCULADOS runs both in memory and
    // stores once.
    static void CAMPOS_CALCULADOS_FORMULA(IStoredTables &store);
    static void CAMPOS_CALCULADOS_TITULOS(IStoredTables &store);
    static void CAMPOS_CALCULADOS(IStoredTables &store);

    // RCL_ExercicioAnterior := VALOR01 ... VALOR12 of line 45 (unchanged when
    // the printed table is not stored).
    static void Calcula_RCL(IStoredTables &store, TRclParametros &p);
    // RCL_Total12Meses := the twelve months of line 45 ending at the month of
    // RCL_DataFinal. Throws when the printed table is missing.
    static void CALCULA_RCL_TOT(IStoredTables &store, TRclParametros &p);

    // Creates or upgrades the totals table in memory when needed and writes
    // the exercise's row (MESm, BIM for even months, SALD_ANT). The stored
    // table is replaced only when all of it succeeded; a table that cannot be
    // read or upgraded is reported (thrown), never deleted.
    static void SALVA_RCL_TOT(IStoredTables &store, const TRclParametros &p, int exercicio);
    // Appends the default rows (exercise - 1 and exercise) that the stored
    // totals table lacks and stores it.
    static void Conteudo_Anx3_TOT(IStoredTables &store, TClientDataSet &DataSet, int exercicio);
    // Creates the totals table when the store lacks it, then Conteudo_Anx3_TOT.
    static void Cria_Tabela_Anx3_P407_Tot(IStoredTables &store, TClientDataSet &DataSet, int exercicio);
    // Rebuilds a stored totals table with the full field list (adds MES1 ... MES12).
    static void Cria_Campos_Mes_RCL(IStoredTables &store);

    // Printed table in thousands: every amount divided by `divisor`, sign kept.
    static void Acerto_Valores(IStoredTables &store, int divisor = 1000);

    // Field definitions.
    static void DefineCamposDozeMeses(TClientDataSet &cds);
    static void DefineCamposTotais(TClientDataSet &cds);
};

} // namespace rreo
