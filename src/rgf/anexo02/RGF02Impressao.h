#pragma once
// The print run of RGF annex II, the consolidated debt, for a four-month
// period or a semester: the debt without the pension regime and the pension
// regime's debt (one grouped read of the ledger for every column and every
// period), the RCL that RREO annex III stored for each period column, the
// debt-to-RCL percentages, the Senate limit (120 %) and the alert (108 %),
// the stored copies for the TCE-MS and SIGAP exports, the report with its
// PDF and portal offer, the Maranhão workbook, AN02-559.TXT and, at the end
// of a completed run only, the summary rows of annex VII.

#include "rgf/anexo02/RGF_ANX2.h"
#include "rgf/frame/ImpressaoRGF.h"

#include "inputs/contas/ListaContas.h"

#include <vector>

namespace rgf {

inline const QString kTituloRGF02 = QStringLiteral("RGF - Anexo II");
inline const QString kAnx2PrevMA = QStringLiteral("RGF_ANEXO02_A_MA.XML");
inline const QString kAnx2DclMA = QStringLiteral("RGF_ANEXO02_B_MA.XML");
inline const QString kAnx2DclAntigo = QStringLiteral("RGF_ANEXO02_DCL.XML");

// A row of the printed pension table (CdsPrevTemp).
struct LinhaPrevAnx2 {
    int seq = 0, linhama = 0;
    QString descricao, exportar, sigap, tipoGeracao;
    std::array<double, 4> v{}; // EXERC_ANT, QUAD1, QUAD2, QUAD3
};

class TRGF02Impressao : public TImpressaoRGFPeriodo {
public:
    using TImpressaoRGFPeriodo::TImpressaoRGFPeriodo;

    // The pension fund (resource group and code, three characters each).
    QString vinGrupo, vinCodigo;

    // --- what the last run produced (in the printed unit)
    const std::vector<LinhaAnx2> &quadro() const { return m_quadro; }
    const std::vector<LinhaPrevAnx2> &previdencia() const { return m_prev; }
    const LinhaAnx2 *linha(int ordem) const;
    int consultas() const { return m_est.consultas; }

    // The pension fund code as the engines take it: group and code, "%"
    // appended to a shorter code.
    QString vinculo() const;

    // The lines of the account-list dialog ("RGF02" and "RGF02_PR").
    static QList<inputs::LinhaConfSQL> ItensContas(const QString &exercicio);

    static void DefineCamposPrev(TClientDataSet &cds);
    static void PreenchePrev(TClientDataSet &cds, const std::vector<LinhaPrevAnx2> &linhas);
    // AN02-559.TXT's records, in the tables' unit: the chosen period's
    // column of each exported line.
    static QStringList RegistrosAN02(const std::vector<LinhaAnx2> &quadro, const std::vector<LinhaPrevAnx2> &prev,
                                     const PeriodoRGF &p);

private:
    int partesImpressao() const override { return 320; }
    void esquece() override;
    bool imprime(const PeriodoRGF &p) override;
    void planilha(const PeriodoRGF &p);
    // Lines 40-60 from the RCL of each period column (in reais) for the
    // table's divisor; the Senate limit and the alert (lines 70 and 71).
    static void AplicaRcl(std::vector<LinhaAnx2> &quadro, const ColunasRcl &r, int divisor);
    static void Limites(std::vector<LinhaAnx2> &quadro, const PeriodoRGF &p);

    std::vector<LinhaAnx2> m_quadro;
    std::vector<LinhaPrevAnx2> m_prev;
    // The same tables in reais, for the import text file and the summary.
    std::vector<LinhaAnx2> m_quadroReais;
    std::vector<LinhaPrevAnx2> m_prevReais;
    Anx2Estatisticas m_est;
};

} // namespace rgf
