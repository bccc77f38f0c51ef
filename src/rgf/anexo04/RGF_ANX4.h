#pragma once
// The credit-operations statement of RGF annex IV: 36 lines, the lines that
// users map to court-chart accounts (account lists "RGF04") summed from the
// court ledger for the period and from January to the period's end, the
// total lines from their formulas, the revenue, prohibited operations and
// limit lines left at zero for the print run.
//
// The ledger is read once, grouped by list item and month; every line then
// takes its figures from the groups. One statement whatever the number of
// lines.
//
// Headless: a connection and the inputs; errors are thrown.

#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>

#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

inline const QString kAnexo04 = QStringLiteral("RGF_ANEXO04.XML");
inline const QString kAnexoContasRGF04 = QStringLiteral("RGF04");

struct TAnx4Parametros {
    QDate ANX4_DataInicial;
    QDate ANX4_DataFinal;
    int ANX4_Divisor = 1;
    QString ANX4_TipoGeracao; // "Q", "S" or empty
    // A chamber chosen on the main window (its code): its ledger entries only.
    QString EntidadeSelecionada;
    bool GeraSIGAP = false;
};

struct LinhaAnx4 {
    int pagina = 1, ordem = 0, grupo = 1, linhama = 0, linhams = 0;
    QString nome, exportar, sigap, filtro, tipoGeracao;
    bool contas = false; // fed from the ledger
    double periodo = 0, acumulado = 0, perc = 0, exercAnt = 0;
};

class TRGF_ANX4 {
public:
    // The lines in their order with their fixed texts, every amount 0.
    static std::vector<LinhaAnx4> LinhasPadrao();
    // The whole statement (no store, no dataset). `consultas` counts the statements run.
    static std::vector<LinhaAnx4> Calcula(TSQLConnection &conexao, const TAnx4Parametros &p, int *consultas = nullptr);
    // Fills `CDS` (its columns defined when it has none; emptied first) and
    // stores it as "RGF_ANEXO04.XML".
    static void GeraQuadro(TSQLConnection &conexao, rreo::IStoredTables &store, const TAnx4Parametros &p,
                           TClientDataSet &CDS, int *consultas = nullptr);
    static void DefineCampos(TClientDataSet &cds);
    static void Preenche(TClientDataSet &cds, const std::vector<LinhaAnx4> &linhas);
    static std::vector<LinhaAnx4> DoDataSet(TClientDataSet &cds);

    // A line formula ("3+4+", "SOMA(6:10)") over the lines by ORDEM, each
    // number combined by the operator written after it; "/" by a zero sum
    // gives 0 in that column. Throws std::invalid_argument for a formula that
    // is not numbers and operators.
    static void Soma_Linhas(std::vector<LinhaAnx4> &linhas, int alvo, const QString &formula, bool geraSigap = false);

    // The accumulated statement of a ledger line as the table records it in FILTRO.
    static QString TextoFiltro(int ordem, int mesFinal, const QString &entidade);
};

LinhaAnx4 *LinhaPorOrdem(std::vector<LinhaAnx4> &linhas, int ordem);
const LinhaAnx4 *LinhaPorOrdem(const std::vector<LinhaAnx4> &linhas, int ordem);

} // namespace rgf
