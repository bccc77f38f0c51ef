#pragma once
// Personnel expense of RGF annex I, month by month for one exercise: one
// line per statement line (gross expense, its parts, the expense not
// counted, the net and total lines), with the unpaid commitments not yet
// liquidated at 31 December where the period calls for them.
//
// The liquidations, the commitments, the unpaid commitments, the court
// ledger and the revenue are each read once, grouped by month and by the
// columns the lines' conditions look at; the lines' conditions then apply to
// the groups. So the number of statements is fixed (at most eight),
// whatever the number of lines and months.
//
// Headless: a connection, the store, the inputs; errors are thrown.

#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

inline const QString kAnx1Engine = QStringLiteral("RGF_ANEXO01.XML");

// The run's inputs (set by the print run before each call).
struct TAnx1Parametros {
    int Anx1_Ano = 0;            // the exercise of the database read
    int Anx1_MesFinal = 12;      // the period's last month (of the current exercise)
    int Anx1_Divisor = 1;        // every amount is divided by it before rounding
    QString Anx1_Poder = QStringLiteral("P"); // "C" chamber statement
    QString Anx1_UF;
    bool Anx1_AUDESP = false;
    bool Anx1_ExercicioAnterior = false;
    bool Anx1_ApuracaoTCE = false;
    // The PACS/PSF resource links (group and code, six digits each): each one a
    // literal prefix of the commitment's or the revenue's link.
    QStringList Anx1_Vinculos;
    bool Anx1_Consolidado = false;
    // Chamber chosen on the main window (its code); empty: none.
    QString EntidadeSelecionada;
    QString IndicadorRD = QStringLiteral("R");
};

struct LinhaAnx1 {
    int pagina = 1, ordem = 0, grupo = 1;
    QString nome, exportar, sigap, filtro;
    std::array<double, 12> valores{};
    double restos = 0;
};

struct Anx1Estatisticas {
    int consultas = 0;
};

class TRGF_ANX1 {
public:
    // The lines of one exercise (no store, no dataset).
    static std::vector<LinhaAnx1> Calcula(TSQLConnection &conexao, const TAnx1Parametros &p,
                                          rreo::IProgresso *progresso = nullptr, Anx1Estatisticas *est = nullptr);
    // Fills `CDS` (its columns defined when it has none; rows appended) and
    // stores it as "RGF_ANEXO01.XML".
    static void GeraQuadro(TSQLConnection &conexao, rreo::IStoredTables &store, const TAnx1Parametros &p,
                           TClientDataSet &CDS, rreo::IProgresso *progresso = nullptr, Anx1Estatisticas *est = nullptr);
    // The monthly analysis's own sums over one exercise, month by month, as
    // lines of the same numbers (2, 3, 4, 6 ... 10; 13, 14 and 19 the court
    // lines of RO and PI): each line's own conditions (the commitments'
    // kinds, extra-budget allocations and reversals apply line by line),
    // line 8 only for what fell due before `inicioJanela` (the first day of
    // the twelve months), and the unpaid commitments at the year's end
    // (RESTOS) when the exercise's December lies in the window. With
    // `Anx1_ExercicioAnterior` those are also added to December, as the
    // previous exercise closed with them executed.
    static std::vector<LinhaAnx1> CalculaMensal(TSQLConnection &conexao, const TAnx1Parametros &p, const QDate &inicioJanela,
                                                Anx1Estatisticas *est = nullptr);
    static void DefineCampos(TClientDataSet &cds);
    static void Preenche(TClientDataSet &cds, const std::vector<LinhaAnx1> &linhas);

    // A line formula ("2+3+4+", "SOMA(6:10)") over the lines by ORDEM; "/"
    // divides each month by its own divisor, a zero divisor giving 0.
    static void Soma_Linhas(std::vector<LinhaAnx1> &linhas, int alvo, const QString &formula);
};

// SQL LIKE with '%' and '_' (exact case), for the line conditions applied to
// the grouped rows.
bool ComoLike(const QString &texto, const QString &padrao);

} // namespace rgf
