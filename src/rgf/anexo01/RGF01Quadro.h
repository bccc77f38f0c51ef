#pragma once
// The statement table of RGF annex I ("RGF_ANEXO01_PRINT.XML"): the entity's
// typed lines with the engine's months merged into 24 month columns
// (previous exercise, then current), the unpaid commitments, the formula
// lines, the twelve-month totals, the RCL with the expense's share of it and
// the three limits. Then the history of the periods by branch and the
// return-to-limit trajectory.
//
// The whole statement is computed in reais, in memory; the stored table is
// divided by 1000 once, when the run was asked in thousands.

#include "rgf/anexo01/RGF_ANX1.h"
#include "rgf/frame/FrameRGF.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TClientDataSet;

namespace rgf {

inline const QString kAnx1Print = QStringLiteral("RGF_ANEXO01_PRINT.XML");
inline const QString kAnx1Restos = QStringLiteral("RGF_ANEXO01_RESTOS.XML");
inline const QString kAnx1MS = QStringLiteral("RGF_ANEXO01_MS.XML");
inline const QString kAnx1Historico = QStringLiteral("RGF_ANEXO01_TPD.XML");
// The SIGAP return-to-limit record is kept per period ("QUA2" + this), so a
// run never sends the trajectory of another period's print as its own.
inline const QString kSufixoRetLimAnx1 = QStringLiteral("_RGF_ANEXO01_RETLIM_SIGAP.XML");
inline const QString kSufixoSigapAnx1 = QStringLiteral("_RGF_ANEXO01_SIGAP.XML");

// One line of the statement (the typed table's columns).
struct LinhaQuadro {
    int pagina = 1, seq = 0, ie = 0, linhama = 0;
    QString catec, recur, nocat, exportar, tipo, tpem, calculo, sigap;
    QDate dtlan;
    std::array<double, 24> valores{};
    double total = 0, prevAtual = 0, restos = 0;
};

struct QuadroAnx1 {
    std::vector<LinhaQuadro> linhas;
    LinhaQuadro *linha(int seq);
    const LinhaQuadro *linha(int seq) const;
    double total(int seq) const;

    // The typed table's rows (any column it lacks reads empty).
    static QuadroAnx1 DoDataSet(TClientDataSet &cds);
    // The lines in the typed table's layout, each amount divided by
    // `divisor` except the percentage of line 60.
    void ParaDataSet(TClientDataSet &cds, int divisor = 1) const;
};

// What the statement needs of the run.
struct EntradaQuadro {
    PeriodoRGF periodo;
    LimitesPoder limites;
    double rcl = 0;                        // the period's RCL (reais)
    const std::vector<LinhaAnx1> *anterior = nullptr; // previous exercise (may be null)
    const std::vector<LinhaAnx1> *atual = nullptr;
};

// From the typed lines: lines of an older layout dropped (RECUR "00090"
// after 2005), the engine months added, the RCL into line 50, the unpaid
// commitments, the formulas (value lines on a snapshot, then the total
// lines one after another), the totals of the window, lines 40 to 90, line
// 4's text from the engine, lines 70 to 90 named with the branch's limits.
QuadroAnx1 MontaQuadroAnx1(const QuadroAnx1 &digitado, const EntradaQuadro &e);

// ---------------------------------------------------------------- history
// The branch a history row belongs to: "E" the executive, "CONS" the
// consolidated statement, "C" the chamber's own database, "C" + code a
// chamber chosen among the entities.
QString ChavePoder(Poder p, const QString &entidadeCamara);

struct Trajetoria {
    bool visivel = false;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0;
    int ano[3] = {0, 0, 0};
    int quad[3] = {0, 0, 0};
};

// History rows of one branch, keyed by exercise and four-month period.
struct RegistroHistorico {
    int ano = 0, quadrimestre = 0;
    QString poder;
    double trcl = 0, tdp = 0, perc = 0;
    bool sit = false;
};

// The history's columns: ANO, QUADRIMESTRE, PODER (10), TRCL, TDP, PERC, SIT.
void DefineCamposHistorico(TClientDataSet &cds);
// Loads the history (an older table without PODER gets the column, its rows
// belonging to no branch); creates it empty when missing. Throws when the
// stored table cannot be read.
void CarregaHistorico(rreo::IStoredTables &store, TClientDataSet &cds);
// Records the period (semester as the third four-month period) of the branch
// and stores the history once.
void Limites(rreo::IStoredTables &store, const RegistroHistorico &r);
// The trajectory of return to the limit the branch's history calls for at
// period (ano, quadrimestre).
Trajetoria Nota(const std::vector<RegistroHistorico> &historico, const QString &poder, int ano, int quadrimestre,
                double limiteMaximo);
std::vector<RegistroHistorico> LeHistorico(TClientDataSet &cds);
// Stores the rows as the whole history, in ANO, QUADRIMESTRE, PODER order.
void GravaHistorico(rreo::IStoredTables &store, const std::vector<RegistroHistorico> &regs);
// The maximum limit of a history row's branch ("E", "CONS", "C..."); a row
// of no branch (an older table's) takes `padrao`.
double LimiteMaximoDaChave(const QString &poder, double padrao);
// A row typed by hand made whole: PERC from TDP and TRCL when TDP is
// positive (0 when TRCL is not positive: the share is undefined), and SIT
// from PERC against the limit (equal is no excess).
RegistroHistorico RecalculaHistorico(RegistroHistorico r, double limiteMaximo);

// The SIGAP return-to-limit record of the period whose key part is `parte`
// ("QUA3", "SEM7"; RO only, with a trajectory); the key is deleted first in
// every case.
void GravarRetLimDespesaPessoal(rreo::IStoredTables &store, const QString &parte, const Trajetoria &t, bool estadoRO);

} // namespace rgf
