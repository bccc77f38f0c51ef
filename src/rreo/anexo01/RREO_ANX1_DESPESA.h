#pragma once
// RREO annex I, budget balance: the expense section. One row per expense
// line — appropriation, additional credits, committed and liquidated in the
// bimester and up to it, balances and, in the sixth bimester, the commitments
// not liquidated at year end — with the intra-budget expenses, the
// refinancing, the surplus and the total. The amounts come from the grouped
// reading of LeituraAnx1.h, whatever the number of lines.

#include "rreo/anexo01/CondicaoAnx1.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"

#include <QString>

#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx1Des = QStringLiteral("RREO_ANEXO01_DES.XML");
// The expense table again in reais, as the revenue's kAnx1RecReais.
inline const QString kAnx1DesReais = QStringLiteral("RREO_ANEXO01_DES_REAIS.XML");

struct TAnx1DesParametros {
    QString ANX1DES_DataInicial;          // 'dd.mm.yyyy' with the quotes
    QString ANX1DES_DataFinal;            // characters 5-6 "12": sixth bimester
    int ANX1DES_Divisor = 1;
    int ANX1DES_UnidadeImpressao = 0;     // as the revenue's ANX1REC_UnidadeImpressao
    bool ANX1DES_EmpenhadoLiquidado = false;
    QString ANX1DES_Detalhar;             // "S": intra-budget lines 1001-1030
    bool ANX1DES_ExportaMS = false;
};

// Columns of an expense condition: CATEC, TIPO, ELEMENTO.
struct LinhaAnx1Des {
    enum Tipo { Dados, Formula, Zero, Superavit };
    int ordem = 0;
    int grupo = 0;
    int linhama = 0;
    QString codigo;
    QString nome;
    Tipo tipo = Zero;
    anx1::Condicao condicao;      // appropriation, credits, commitments
    anx1::Condicao condicaoLiq;   // liquidations
    QString formula;
    QString sigap;
};

class TRREO_ANX1_DESPESA {
public:
    static std::vector<LinhaAnx1Des> Linhas(const TAnx1DesParametros &p);

    // Fills CDS (emptied first; fields defined when it has none), leaves it
    // open and indexed on "GRUPO;ORDEM". PARAMEDU.RD decides whether the
    // reserve-of-appropriation commitments count.
    static void GeraQuadro(TSQLConnection &conexao, const TAnx1DesParametros &p, TClientDataSet &CDS,
                           IProgresso *BARRAPROGRESSO = nullptr, Anx1Estatisticas *estatisticas = nullptr);
    // The same from a reading of the period of `p` (LeAnx1, the expense
    // section asked).
    static void GeraQuadro(const anx1::LeituraAnx1 &leitura, const TAnx1DesParametros &p, TClientDataSet &CDS,
                           IProgresso *BARRAPROGRESSO = nullptr);

    static void DefineCampos(TClientDataSet &cds);

    // The line's condition over a table alias ("DESDIS", "D"), as SQL.
    static QString CondicaoSql(const anx1::Condicao &c, const QString &catec, const QString &tipo,
                               const QString &elemento);

    // Balances and percentages of one data line (amounts in R$, before the
    // divisor). The sixth bimester counts each commitment once: the
    // commitments not liquidated are already inside the committed amount.
    struct Saldos {
        double dotAtual, dempPerc, dliqPerc, saldo, saldoEmp;
    };
    static Saldos CalculaSaldos(double dotIni, double credAdd, double dempAcum, double dliqAcum, double rpNaoProc,
                                bool sexto);
};

} // namespace rreo
