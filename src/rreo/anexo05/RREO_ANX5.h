#pragma once
// RREO annex V, the nominal result: the net fiscal debt and the pension
// regime's net debt at 31 December of the previous exercise, at the end of the
// previous bimester and at the end of the reference bimester, each amount a
// balance of the court-chart ledger (CONDIA_TCE) over the accounts the user
// attached to the line ("RREO05" lists of STN_SQL), and the nominal result as
// the change of the fiscal debt. Stored as "RREO_ANEXO05.XML".
//
// Headless: it takes a connection, the stored-table store, a progress sink and
// the run's inputs; it never shows anything. Errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include "inputs/contas/ListaContas.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx5 = QStringLiteral("RREO_ANEXO05.XML");
inline const QString kAnx5Aux = QStringLiteral("RREO_ANEXO05_AUX.XML");
// The auxiliary table again in reais (UNIDADE 1) whatever unit was printed:
// annex XIV's nominal result. The auxiliary table itself stays the statement
// as printed, which the TCE-MS file carries.
inline const QString kAnx5AuxReais = QStringLiteral("RREO_ANEXO05_AUX_REAIS.XML");
inline const QString kSufixoSigapAnx5 = QStringLiteral("_RREO_ANEXO05_SIGAP.XML");
inline const QString kAnx5MA = QStringLiteral("RREO_ANEXO05_MA.XML");
inline const QString kAnx5Meta = QStringLiteral("RREO_ANEXO05_METAFISCAL.XML");
inline const QString kAnexoListasAnx5 = QStringLiteral("RREO05");

// Inputs of a run, set by the form before the call.
struct TAnx5Parametros {
    QString ANX5_Ano;         // the exercise, four digits
    QString ANX5_UF;          // the entity's state: "RO" has a single pension debt row
    QString ANX5_DataInicial; // 'dd.mm.yyyy' with the quotes; characters 5-6 are the month
    QString ANX5_DataFinal;
    int ANX5_Divisor = 1;     // 1 or 1000
};

// How a line gets its amounts.
enum class FonteAnx5 {
    Lista,        // the accounts of the STN_SQL list of its SEQ
    Privatizacao, // the fixed condition of the privatisation revenue
    Formula,      // other lines of the table
    Resultado,    // the change of the fiscal debt (line 9)
    Zero          // always zero
};

// A line of the statement as the annex defines it.
struct DefinicaoAnx5 {
    int seq = 0;
    int linhaRN = 0;
    int linhaMA = 0;
    int grupo = 0;    // 1 fiscal debt, 2 nominal result, 3 pension regime
    QString tipo;     // "", "RS", "PR"
    QString nome;
    QChar natureza;   // 'C' credits minus debits, 'D' debits minus credits, null: no ledger read
    QString exportar;
    QString sigap;
    FonteAnx5 fonte = FonteAnx5::Zero;
    QString formula;
};

// One line of the table, amounts in the unit asked.
struct LinhaAnx5 {
    DefinicaoAnx5 def;
    double exerAnt = 0, bimAnt = 0, bimAtual = 0;
    QString filtro; // the line's ledger read for the reference bimester, as SQL
};

// The three balances of a ledger line, in cents, before any division.
struct SaldosAnx5 {
    std::int64_t exerAnt = 0, bimAnt = 0, bimAtual = 0;
};

// What one read of the ledger gives: the balances of every ledger line by SEQ
// and the list lines whose account list is empty.
struct LeituraAnx5 {
    std::map<int, SaldosAnx5> saldos;
    QList<int> listasVazias;
};

// Statement counts of the last call, for the benchmark and the tests.
struct Anx5Estatisticas {
    int consultas = 0;
};

class TRREO_ANX5 {
public:
    // The lines in the order they are appended, for the state.
    static std::vector<DefinicaoAnx5> Definicoes(const QString &uf);

    // The ledger balances of every list line and of the privatisation line:
    // the account lists and the ledger each read once, the ledger grouped by
    // account, entity kind, opening entries and month, whatever the number of
    // lines.
    static LeituraAnx5 LeSaldos(TSQLConnection &conexao, const TAnx5Parametros &p,
                                Anx5Estatisticas *estatisticas = nullptr);

    // The table's lines from the balances: each balance divided by `divisor`
    // and rounded to two decimals, then the formula lines and the nominal
    // result computed from the rounded values.
    static std::vector<LinhaAnx5> Monta(const TAnx5Parametros &p, const LeituraAnx5 &leitura, int divisor);

    // Fills the table from the lines; field definitions only when it has none.
    static void PreencheTabela(const std::vector<LinhaAnx5> &linhas, const QString &BIM, int UNID, TClientDataSet &CDS,
                               IProgresso *BARRAPROGRESSO = nullptr);

    // The whole engine call of a print run: reads, fills `CDS` in the run's
    // unit and stores it as "RREO_ANEXO05.XML" once it is complete (nothing
    // is stored when the computation fails). Returns the read, so the caller
    // can make the lines in reais for the import file.
    static LeituraAnx5 GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx5Parametros &p,
                                  TClientDataSet &CDS, const QString &BIM, IProgresso *BARRAPROGRESSO = nullptr,
                                  Anx5Estatisticas *estatisticas = nullptr);

    static void DefineCampos(TClientDataSet &cds);

    // The per-line read of the reference bimester as the line's SQL (FILTRO):
    // run on its own it gives the line's CREDI and DEBIT totals.
    static QString ConsultaLinha(const DefinicaoAnx5 &d, const TAnx5Parametros &p);

    // The lines of the "Contas" dialog (13, two of them headings).
    static QList<inputs::LinhaConfSQL> ItensContas(const QString &exercicio);
};

} // namespace rreo
