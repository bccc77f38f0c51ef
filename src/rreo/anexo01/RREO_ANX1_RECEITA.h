#pragma once
// RREO annex I, budget balance: the revenue section. One row per statement
// line — forecast, updated forecast, realised in the bimester and up to it,
// the two percentages and the balance to realise — with the intra-budget
// revenues, the refinancing, the deficit and the balances of previous
// exercises. The line list is data (Linhas); the amounts of every line come
// from the grouped reading of LeituraAnx1.h, whatever the number of lines.
//
// Headless: a connection, the store, a progress sink and the inputs.

#include "rreo/anexo01/CondicaoAnx1.h"
#include "rreo/anexo01/LeituraAnx1.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include <QString>

#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx1Rec = QStringLiteral("RREO_ANEXO01_REC.XML");
// The revenue table again in reais (UNIDADE 1, UNIDADE_IMPRESSAO the unit
// printed): annex XIV's budget balance. The table itself is the statement as
// printed, which the TCE-MS file carries.
inline const QString kAnx1RecReais = QStringLiteral("RREO_ANEXO01_REC_REAIS.XML");

struct TAnx1RecParametros {
    QString ANX1REC_DataInicial;   // 'dd.mm.yyyy' with the quotes
    QString ANX1REC_DataFinal;     // 'dd.mm.yyyy' with the quotes; characters 5-6: the month
    int ANX1REC_Divisor = 1;       // 1 (R$) or 1000
    // The unit the statement is printed in, recorded with the rows
    // (UNIDADE_IMPRESSAO); 0: the divisor. A table in reais for a statement
    // printed in thousands records 1000 here and 1 as its UNIDADE.
    int ANX1REC_UnidadeImpressao = 0;
    QString ANX1REC_Detalhar;      // "S": detailed layout
    QString ANX1REC_UF;            // "PR" adds the deduction lines
    // Setting: CNPJ (any punctuation) of the entity whose line 22 also takes
    // the codes beginning with 91. Empty: no entity.
    QString CnpjLinha22;
};

// One line of the revenue list as the run uses it.
struct LinhaAnx1Rec {
    enum Tipo { Dados, Formula, Zero, Deficit, Saldo };
    int ordem = 0;
    int pagina = 0;
    int grupo = 0;
    QString nome;
    QString codigo;
    Tipo tipo = Zero;
    anx1::Condicao condicao;      // column 0 = the posting's own code, 1 = the deducted code
    anx1::Condicao condicaoPrev;  // over the forecast's CODRE (column 0)
    bool deducoes = false;        // tax line: adds its deduction postings
    QString formula;
    int linhama = 0;
    int linhams = 0;
    QString sigap;
};

class TRREO_ANX1_RECEITA {
public:
    // The lines of the layout the inputs choose, in the order of addition.
    // `entidade22`: the entity of line 22's extra codes.
    static std::vector<LinhaAnx1Rec> Linhas(const TAnx1RecParametros &p, bool entidade22);

    // Empties CDS (defining its fields when it has none), stores it empty
    // under "RREO_ANEXO01_REC.XML", fills it and leaves it open, indexed on
    // "GRUPO;ORDEM" (summary) or "GRUPO;LINHAMS" (detailed).
    static void GeraQuadro(TSQLConnection &conexao, IStoredTables *store, const TAnx1RecParametros &p,
                           TClientDataSet &CDS, IProgresso *BARRAPROGRESSO = nullptr,
                           Anx1Estatisticas *estatisticas = nullptr);
    // The same from a reading of the period of `p` (LeAnx1, the revenue
    // section asked).
    static void GeraQuadro(const anx1::LeituraAnx1 &leitura, IStoredTables *store, const TAnx1RecParametros &p,
                           TClientDataSet &CDS, IProgresso *BARRAPROGRESSO = nullptr);

    static void DefineCampos(TClientDataSet &cds);

    // The per-line SQL condition of a data line (realised side, over RECDIS
    // and, for the patrimonial lines, R and T), as the FILTRO text carries it.
    static QString CondicaoRealizada(const LinhaAnx1Rec &l);
    static QString CondicaoPrevisao(const LinhaAnx1Rec &l);
};

} // namespace rreo
