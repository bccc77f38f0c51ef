#pragma once
// The cash table behind RGF annex V (and the net cash of annex VI): for
// every resource destination — an application code, or a source of funds —
// the gross cash at the end of the exercise (every bank movement), the
// financial obligations (the unpaid commitments at 31 December and the
// court ledger's financial deposits 2188...) and the net cash, apart for the
// executive, the legislative branch and the pension regime.
//
// The bank movements, the commitments without an account of their
// application code and the court ledger's deposits are read in one grouped
// statement, the commitments left to pay in another (LeApagarExercicio, or
// handed over by annex VI, which reads them once for both), the names and
// entity kinds in a few small reads: a fixed number of statements whatever
// the size of the data. The obligations are merged even when there is no
// bank movement at all; a deposit and a commitment that give the same
// destination and amount both count.
//
// Headless: a connection and the options; errors are thrown.

#include "rreo/anexo03/RREO_ANX3_RCL.h"

#include <QString>

#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

struct ApagarExercicio;

struct OpcoesDispCaixa {
    // EMPRESA of an entity left out (the chamber, for the executive's own
    // report); empty: none.
    QString DispCaixa_EmpresaExcluida;
    // Group by source of funds instead of application code.
    bool DispCaixa_PorFonte = false;
    // The entity chosen on the main window; empty: the default entity.
    QString EntidadeSelecionada;
};

struct LinhaDispCaixa {
    QString vingrupo, vincodigo, vincodigonome, vinculado;
    int foninduso = 0;
    QString fongrupo, foncodigo;
    int fonro = 0;
    double caixa = 0, obrigacoes = 0, liquido = 0;
    QString poder, sigap, filtro;
};

struct DispCaixaEstatisticas {
    int consultas = 0;
};

class TRGFDispCaixa {
public:
    // The table's rows ordered by VINCODIGONOME. `apagar`: the commitments
    // left to pay, already read by the caller; read here when not given or
    // taken at another date than the exercise's end.
    static std::vector<LinhaDispCaixa> Calcula(TSQLConnection &conexao, const OpcoesDispCaixa &o,
                                               rreo::IProgresso *progresso = nullptr, DispCaixaEstatisticas *est = nullptr,
                                               const ApagarExercicio *apagar = nullptr);
    // Fills `CDS` (its columns defined when it has none; emptied first), open
    // and ordered by VINCODIGONOME.
    static void GeraQuadro(TSQLConnection &conexao, const OpcoesDispCaixa &o, TClientDataSet &CDS,
                           rreo::IProgresso *progresso = nullptr, DispCaixaEstatisticas *est = nullptr);
    static void DefineCampos(TClientDataSet &cds);
    static void Preenche(TClientDataSet &cds, const std::vector<LinhaDispCaixa> &linhas);
    static std::vector<LinhaDispCaixa> DoDataSet(TClientDataSet &cds);
    // "02050101" (A), "02050201" (B) or "02050500" (C) followed by the four
    // source parts, each left-padded with zeros to two characters.
    static QString CodigoSigap(const QString &vinculado, int foninduso, const QString &fongrupo, const QString &foncodigo,
                               int fonro);
};

} // namespace rgf
