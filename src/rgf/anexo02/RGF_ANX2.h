#pragma once
// The consolidated debt of RGF annex II, from the court-chart ledger
// (CONDIA_TCE) over the account lists of annex codes "RGF02" and "RGF02_PR":
//
// - TRGF_ANX2: the debt of the entity without its pension regime, 35 lines
//   on three pages, the balance brought forward and the balance at the end of
//   each period of the exercise up to the chosen one;
// - TRGF_ANX2_PR: the pension regime's debt, 9 lines, the balance brought
//   forward, before the period and at its end.
//
// The ledger is read once, grouped by account, opening flag and month (and
// the pension cash book by account, month and opening day); every line and
// every period is then computed from those groups. So a run costs a fixed
// number of statements (three for the consolidated debt, three for the
// pension debt, whatever its periods), not one per line and column.
//
// The pension fund code and the chosen entity reach SQL as bound values.
// Headless; database errors are thrown.

#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

inline const QString kAnx2Engine = QStringLiteral("RGF_ANEXO02.XML");
inline const QString kAnx2PrEngine = QStringLiteral("RGF_ANEXO02_PR.XML");

struct Anx2Estatisticas {
    int consultas = 0;
};

// One group of ledger postings: an account, whether they are opening
// entries (IE <= 3; for the cash book: dated 1 January), their month.
struct GrupoRazao {
    QString balco;
    bool abertura = false;
    int mes = 0;
    double credi = 0, debit = 0;
};

// What the engines read of the database, once per print.
struct LeituraAnx2 {
    // Account lists: item (in hundredths: 9510 is item 95.1) -> accounts.
    QMap<int, QSet<QString>> contas, contasPr;
    std::vector<GrupoRazao> razao;   // entries of non-pension entities (less the pension fund)
    std::vector<GrupoRazao> razaoPr; // entries of pension entities (or of the pension fund)
    std::vector<GrupoRazao> caixaPr; // the pension cash book, by the accounts' court account
};

struct TAnx2Parametros {
    QString vinculo;    // pension fund (group and code, may end in "%"); empty: none
    QString entidade;   // EntidadeSelecionada; empty: every entity
};

// Reads the account lists, the ledger groups of both tables and the pension
// cash book (four statements).
LeituraAnx2 LeAnx2(TSQLConnection &conexao, const TAnx2Parametros &p, Anx2Estatisticas *est = nullptr);

struct LinhaAnx2 {
    int pagina = 1, grupo = 1, ordem = 0, linhama = 0;
    QString tipo;       // "C", "D" or empty
    QString nome, exportar, sigap, filtro;
    std::array<double, 4> v{}; // EXER_ANT, QUADR1, QUADR2, QUADR3
};

struct TAnx2Consolidado {
    QDate dataFinal;          // RGF2_DataFinal: its month decides the columns
    int divisor = 1;          // RGF2_Divisor
    bool semestral = false;   // RGF2_Semestral
    QString tipoGeracao = QStringLiteral("Q");
    int semestre = 1;         // the chosen period's number
};

class TRGF_ANX2 {
public:
    static std::vector<LinhaAnx2> Calcula(const LeituraAnx2 &l, const TAnx2Consolidado &p,
                                          std::array<double, 4> *deducoes = nullptr);
    // Fills `CDS` (structure recreated) in line order and stores it as
    // "RGF_ANEXO02.XML".
    static void GeraQuadro(rreo::IStoredTables &store, const LeituraAnx2 &l, const TAnx2Consolidado &p,
                           TClientDataSet &CDS);
    static void DefineCampos(TClientDataSet &cds);
    static void Preenche(TClientDataSet &cds, const std::vector<LinhaAnx2> &linhas, const TAnx2Consolidado &p);
    // A formula over the lines by ORDEM ("21+22+23-": each operator follows
    // its operand; "SOMA(a:b)"); "/" zeroes the totals when the operand's
    // first column is 0 and gives 0 for any other zero divisor.
    static void Soma_Linhas(std::vector<LinhaAnx2> &linhas, int alvo, const QString &formula, int colunas = 4);
};

struct LinhaAnx2Pr {
    int seq = 0, grupo = 1, linhama = 0;
    QString tipo, nome, exportar, sigap, filtro;
    std::array<double, 3> v{}; // EXER_ANT, BIM_ANT, BIM_ATUAL
};

struct TAnx2Previdencia {
    QDate dataInicial, dataFinal; // RGF2PR_DataInicial, RGF2PR_DataFinal
    int divisor = 1;
    QString tipoGeracao = QStringLiteral("Q");
};

class TRGF_ANX2_PR {
public:
    static std::vector<LinhaAnx2Pr> Calcula(const LeituraAnx2 &l, const TAnx2Previdencia &p);
    static void DefineCampos(TClientDataSet &cds);
    static void Preenche(TClientDataSet &cds, const std::vector<LinhaAnx2Pr> &linhas, const TAnx2Previdencia &p);
};

} // namespace rgf
