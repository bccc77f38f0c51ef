#pragma once
// The print run of RGF annex III, guarantees and counter-guarantees of
// values, for a four-month period or a semester: the statement table rebuilt
// on show, its ledger lines for every period column shown, the RCL that RREO
// annex III stored, the share of the guarantees in it, the limits typed in
// "RGF_LIMITES.XML" (the Senate limit and the alert), the stored copies for
// the TCE-MS and SIGAP exports, the report with its PDF and portal offer,
// the Maranhão workbook, AN03-559.TXT and, at the end of a completed run
// only, the summary rows of annex VII.

#include "rgf/anexo03/RGF03Quadro.h"
#include "rgf/frame/ImpressaoRGF.h"

#include <vector>

namespace rgf {

inline const QString kTituloRGF03 = QStringLiteral("RGF - Anexo III");

class TRGF03Impressao : public TImpressaoRGFPeriodo {
public:
    using TImpressaoRGFPeriodo::TImpressaoRGFPeriodo;

    // Call modes, the limits table, the statement table rebuilt from its
    // default lines, the RO box.
    void FormShow() override;

    // The "Parâmetros" step: the guarantees' rows of the limits table made
    // into the heading, the Senate limit ("LIMITE DEFINIDO RES.", SEQ 2) and
    // the alert ("LIMITE DE ALERTA.", SEQ 5), stored; returns them.
    std::vector<LinhaLimite> BitBtn3Click();
    // Stores the values typed in those rows (by SEQ).
    void gravaLimites(const std::vector<LinhaLimite> &linhas);

    const std::vector<LinhaAnx3> &quadro() const { return m_quadro; }
    const LinhaAnx3 *linha(int seq) const;
    int consultas() const { return m_est.consultas; }
    // The labels beside lines 10 and 11 ("<22% >").
    QString perc() const { return m_perc; }
    QString percAlerta() const { return m_percAlerta; }

    // AN03-559.TXT's records, in the statement's unit.
    static QStringList RegistrosAN03(const std::vector<LinhaAnx3> &quadro, const PeriodoRGF &p);
    // "<" + the percentage in the shortest text with a decimal comma + "% >".
    static QString RotuloPercentual(double v);

private:
    int partesImpressao() const override { return 4; }
    void esquece() override;
    bool imprime(const PeriodoRGF &p) override;
    bool rcl(const PeriodoRGF &p);
    // Lines 10 and 11 from the limits table's percentages of line 8, and the
    // labels beside them.
    void limites(std::vector<LinhaAnx3> &quadro, const std::vector<LinhaLimite> &tabela);
    void planilha(const PeriodoRGF &p);

    std::vector<LinhaAnx3> m_quadro;
    std::vector<LinhaAnx3> m_quadroReais; // the same statement in reais
    Anx3Estatisticas m_est;
    QString m_perc = QStringLiteral("<0,00%>"), m_percAlerta = QStringLiteral("<0,00%>");
};

} // namespace rgf
