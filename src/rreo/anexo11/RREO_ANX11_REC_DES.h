#pragma once
// RREO annex XI: the revenue from asset sales and the application of those
// proceeds over the whole exercise, in fourteen fixed rows — the capital
// revenue from selling movable and immovable assets (rows 1-5), the expenses
// paid from it (investments, financial inversions, debt amortisation, the
// own pension regime's current expenses; rows 6-13) and the balance still to
// be applied (row 14).
//
// The database is read in a fixed number of grouped statements whatever the
// size of the exercise: three over the asset-sale revenue accounts (forecast,
// its changes, receipts) grouped by the first three digits of the revenue
// code, one or two over the expenses grouped by the first characters of the
// class and by whether the entity is the own pension regime, one for the
// opening balance of the asset-sale bank accounts. Each row's condition is
// then applied to the groups.
//
// Headless: a connection and the period in, the rows out; the annex's form
// and the summary annex (rows 1 and 6) call it alike. Errors are thrown to
// the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso

#include <QDate>
#include <QString>

#include <array>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx11 = QStringLiteral("RREO_ANEXO11.XML");
inline const QString kAnx11Sigap = QStringLiteral("BIM6_RREO_ANEXO11_SIGAP.XML");
inline const QString kAnx11MA = QStringLiteral("RREO_ANEXO11_MA.XML");

// Inputs of a run.
struct ParametrosAnx11 {
    QString estado;       // CADCLI.EST; "SP" reads the appropriation and the liquidations
    QDate dataInicial;    // 1 January of the exercise
    QDate dataFinal;      // 31 December of the exercise
    int divisor = 1;      // 1 (R$ 1) or 1000 (R$ thousands)

    // The whole exercise of `ano` in reais for the state given.
    static ParametrosAnx11 exercicio(int ano, const QString &estado, int divisor = 1);
};

// One row as stored: amounts in the run's unit, rounded to cents.
struct LinhaAnx11 {
    int grupo = 0;       // 1 revenue, 2 revenue total, 3 application, 4 expense total, 5 balance
    int ordem = 0;       // 1..14
    int linhaMA = 0;     // row of the Maranhão workbook (0: none)
    QString natu;        // "C", "D" or "S"
    QString codigo, nome;
    QString exportar;    // line code of AN14-560.TXT (empty: not exported)
    double prevInicial = 0, alteracao = 0, prevAtual = 0, acumulada = 0, saldo = 0;
    QString filtro;      // the realised-revenue query of rows 3 and 4
    QString sigap;       // SIGAP account code (16 digits)
};

using LinhasAnx11 = std::array<LinhaAnx11, 14>;

// The database's figures in reais, before any unit or formula.
struct SomasAnx11 {
    // Rows 3 and 4 (movable, immovable assets).
    double prevInicial[2] = {0, 0}, alteracao[2] = {0, 0}, realizada[2] = {0, 0};
    // Rows 8, 9, 10 and 12: the appropriation (state "SP" only) and what was
    // liquidated ("SP") or paid from the asset-sale accounts (elsewhere).
    double dotacao[4] = {0, 0, 0, 0}, executada[4] = {0, 0, 0, 0};
    // The asset-sale bank accounts' balance brought from the previous exercise.
    double saldoAnterior = 0;
};

struct Anx11Estatisticas {
    int consultas = 0;
};

class TRREO_ANX11_REC_DES {
public:
    // The grouped reads of a run.
    static SomasAnx11 Soma(TSQLConnection &conexao, const ParametrosAnx11 &p, Anx11Estatisticas *estatisticas = nullptr);
    // The fourteen rows from the figures: each figure divided by the divisor
    // and rounded to cents, the heading and total rows from their formulas,
    // the balance row from the stored rows 1 and 6.
    static LinhasAnx11 Monta(const SomasAnx11 &somas, const ParametrosAnx11 &p, IProgresso *progresso = nullptr);
    static LinhasAnx11 Calcula(TSQLConnection &conexao, const ParametrosAnx11 &p, Anx11Estatisticas *estatisticas = nullptr,
                               IProgresso *progresso = nullptr);

    // The table from the rows: the dataset is emptied (its columns made when
    // it has none) and receives exactly the fourteen rows, ordered by
    // NATU, GRUPO, ORDEM.
    static void PreencheTabela(const LinhasAnx11 &linhas, TClientDataSet &cds);
    // The whole engine call: computes and fills `cds`; returns the rows.
    static LinhasAnx11 GeraQuadro(TSQLConnection &conexao, const ParametrosAnx11 &p, TClientDataSet &cds,
                                  IProgresso *progresso = nullptr, Anx11Estatisticas *estatisticas = nullptr);

    static void DefineCampos(TClientDataSet &cds);
    // The realised-revenue query of a revenue row, as FILTRO keeps it.
    static QString FiltroReceita(const QString &condicao, const QDate &dataFinal);
};

} // namespace rreo
