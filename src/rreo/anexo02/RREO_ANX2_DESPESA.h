#pragma once
// RREO annex II, the execution of expenses by function and subfunction: the
// engine that turns the expense-level procedure's rows into the annex table
// — section I (expenses except intra-budget ones), section II (intra-budget
// expenses) and the total (III) — with the derived columns, the Maranhão
// workbook rows and the SIGAP account codes, and stores it
// ("RREO_ANEXO02_DES.XML").
//
// Headless: it takes a connection, the stored-table store, a progress sink and
// the run's inputs; it never shows anything. Errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include <QString>

#include <optional>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx2Des = QStringLiteral("RREO_ANEXO02_DES.XML");
inline const QString kSufixoSigapAnx2 = QStringLiteral("_RREO_ANEXO02_SIGAP.XML");
inline const QString kTituloSecaoI = QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)");
inline const QString kTituloSecaoII = QStringLiteral("DESPESAS INTRA-ORÇAMENTÁRIAS (II)");
inline const QString kTituloTotalAnx2 = QStringLiteral("TOTAL (III)=(I+II)");

// Inputs of a run, set by the form before the call.
struct TAnx2Parametros {
    QString ANX2_DataInicial;          // 'dd.mm.yyyy' with the quotes
    QString ANX2_DataFinal;            // the same; characters 5-6 are the month
    int ANX2_Divisor = 1;              // 1 or 1000
    bool ANX2_EmpenhadoLiquidado = false; // sixth bimester, committed taken as liquidated
    // The module's reserve-commitment option (PARAMEDU.RD, "T"/"F") handed to
    // DESPESA_NIVEL for this read only, through the session's context
    // variable RD_DESPESANIVEL; empty: the entity record's own option.
    QString ANX2_OpcaoRD;
};

// One line of the annex, amounts in R$ (not divided, not rounded).
struct LinhaAnx2 {
    int grupo = 0;   // 0 section I heading, 1 its lines, 2 section II heading, 3 its lines, 4 total
    int ordem = 0;   // from 1
    std::optional<int> linhaMA; // empty on section II lines
    int funcao = 0;
    QString nfuncao;
    int codigo = 0;  // subfunction; the function on a function line; 0 on section lines
    QString nome;    // three blanks lead a subfunction's name
    QString sigap;
    double dotInicial = 0, credAdd = 0, dotAtual = 0;
    double dempPer = 0, dempAcum = 0, dempPerc = 0, dempTperc = 0;
    double dliqPer = 0, dliqAcum = 0, dliqPerc = 0, dliqTperc = 0;
    double saldo = 0, saldoEmp = 0, rpNaoProcessado = 0;
    bool linhaSubfuncao() const { return nome.startsWith(QLatin1String("   ")); }
};

// Statement counts of the last call, for the benchmark and the tests.
struct Anx2Estatisticas {
    int consultas = 0;
};

class TRREO_ANX2_DESPESA {
public:
    // Every line of the annex from one read of DESPESA_NIVEL for the period
    // (see the .cpp), in the annex's order.
    static std::vector<LinhaAnx2> Calcula(TSQLConnection &conexao, const TAnx2Parametros &p,
                                          Anx2Estatisticas *estatisticas = nullptr);

    // Fills the table from the lines: money divided by `divisor`, every value
    // rounded to 2 decimals; field definitions only when it has none.
    static void PreencheTabela(const std::vector<LinhaAnx2> &linhas, int divisor, TClientDataSet &CDS,
                               IProgresso *BARRAPROGRESSO = nullptr);

    // The whole engine call of a print run: computes, fills `CDS` in the
    // run's unit and stores it as "RREO_ANEXO02_DES.XML" (nothing is stored
    // when the computation fails). Returns the lines in R$, for the import
    // text file.
    static std::vector<LinhaAnx2> GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx2Parametros &p,
                                             TClientDataSet &CDS, IProgresso *BARRAPROGRESSO = nullptr,
                                             Anx2Estatisticas *estatisticas = nullptr);

    // Workbook row of a function (0: none): 2f + 13 for 1-28, but 22 -> 56, 99 -> 71.
    static int LinhaPlanilha(int funcao);
    // SIGAP account of a section I function line: "01020101" + ff + "000000" (99 -> 29).
    static QString ContaSigapFuncao(int funcao);

    static void DefineCampos(TClientDataSet &cds);
};

} // namespace rreo
