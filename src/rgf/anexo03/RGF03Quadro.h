#pragma once
// The statement table of RGF annex III, guarantees and counter-guarantees of
// values ("RGF_ANEXO03.XML"): eighteen lines, the guarantees granted (control
// accounts of class 8) and the counter-guarantees received (class 7), each as
// the balance posted on 1 January and the movement of each period shown,
// with their block totals; the RCL, the share of the guarantees in it and
// the limits the Senate resolution sets.
//
// The ledger is read in two grouped statements (the court-chart ledger by
// account prefix and date, the entity's ledger by date), whatever the number
// of lines and periods. Headless; database errors are thrown, so a failing
// read ends the print instead of printing lines that were never computed.

#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

inline const QString kAnx3Quadro = QStringLiteral("RGF_ANEXO03.XML");
inline const QString kAnx3MA = QStringLiteral("RGF_ANEXO03_MA.XML");

struct LinhaAnx3 {
    QString natu;
    int grupo = 0, seq = 0, linhama = 0;
    QString nome, exportar, sigap, tipoGeracao, filtro;
    std::array<double, 4> v{}; // EXER_ANT, QUADR1, QUADR2, QUADR3
};

// The eighteen default lines (values 0); `tipoGeracao` "Q", "S" or empty.
std::vector<LinhaAnx3> LinhasPadraoAnx3(const QString &tipoGeracao);
void DefineCamposAnx3(TClientDataSet &cds);
void PreencheAnx3(TClientDataSet &cds, const std::vector<LinhaAnx3> &linhas);
std::vector<LinhaAnx3> LeQuadroAnx3(TClientDataSet &cds);
// Stores the table with its default lines under "RGF_ANEXO03.XML" when the
// store lacks it.
void Cria_Tabela_Anx3_P632(rreo::IStoredTables &store, const QString &tipoGeracao);

// One group of guarantee postings: the periods are whole months, and the
// opening column is 1 January alone.
struct GrupoGarantia {
    QString prefixo; // the account's first seven digits ("" for the entity's ledger)
    int mes = 0;     // 0: posted on 1 January; else the month (1 January's postings not included)
    double credi = 0, debit = 0;
};

struct LeituraAnx3 {
    std::vector<GrupoGarantia> tce, propria;
};

struct Anx3Estatisticas {
    int consultas = 0;
};

// The postings from 1 January to `dataFinal`, grouped by month; `entidade` empty:
// every entity (bound value otherwise).
LeituraAnx3 LeAnx3(TSQLConnection &conexao, int exercicio, const QDate &dataFinal, const QString &entidade,
                   Anx3Estatisticas *est = nullptr);

// Fills the ledger lines 4-7 and 12-17 and the totals 18 for the previous
// balance and every period column up to the chosen one (each column as that
// period's print would fill it), divided by `divisor` and rounded to four
// decimals before they are summed.
void Gera_Despesa(std::vector<LinhaAnx3> &linhas, const LeituraAnx3 &l, const PeriodoRGF &p, int divisor);

// Line 9: the guarantees (line 7) over the RCL (line 8) times 100 in each
// column, 0 where the RCL is 0.
void PercentualGarantias(std::vector<LinhaAnx3> &linhas);

} // namespace rgf
