#pragma once
// The print run of RGF annex VI, the unpaid commitments at the end of the
// exercise by resource destination against the net cash: the chamber test,
// the entity left out of an executive run, the unpaid-commitments engine by
// application code or source of funds, the stored table (and its SIGAP copy),
// the report with its PDF and portal offer, the TCE-MS flag and the summary
// row of annex VII (amounts in reais whatever unit was printed).
//
// No widgets: the form (TFrmRGF06) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/anexo06/ClasseRGFRestosPagar.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ControlesRGF.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QString>

#include <vector>

namespace rgf {

inline const QString kTituloRGF06 = QStringLiteral("RGF - Anexo VI");
// The rows annex VI prints and sums for the summary (classes A and B with any amount).
inline const QString kFiltroAnexo6 = QStringLiteral(
    " ((VINCULADO = 'A') OR (VINCULADO = 'B')) AND ((SALDO_ANT_FINAL_PR <> 0) OR (INSC_PR <> 0) OR "
    "(SALDO_ANT_FINAL_NP <> 0) OR (INSC_NP <> 0) OR (DISPONIBILIDADE <> 0)) ");

// What annex VI copies into the summary (ORDEM 12), in reais.
struct ResumoAnx6 {
    double inscNP = 0, disponibilidade = 0;
};
ResumoAnx6 ResumoDasLinhas(const std::vector<LinhaRestos> &linhas);
// ORDEM 12 of "RGF_ANEXO07.XML": VALOR01 the unprocessed commitments carried
// over, VALOR02 the net cash (made with its default rows when missing).
void Resumo_Limite_Anx6(rreo::IStoredTables &store, const ResumoAnx6 &r, int exercicio);

class TRGF06Impressao : public ChamadaRGF {
public:
    TRGF06Impressao(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui, FonteCaixaRestos caixa)
        : m_ctx(contexto), m_ui(ui), m_caixa(std::move(caixa)) {}


    struct Controles : ControlesRGF {
        int rdGrupo = 0; // 0 "Vinculo" (application code), 1 "Fonte de Recurso"
        bool bitImpCAHabilitado = true;
        bool pnlConsolidado = false;
        bool btnImprimirHabilitado = true;
    } c;

    void FormCreate();
    void FormShow();
    bool BitImpCAClick();
    bool BitImpFRClick();
    bool btnConsolidadoClick();
    bool btnPoderClick();
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }

    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    bool consolidado() const { return m_consolidado; }

    // --- what the last run produced
    QString ultimoPdf() const { return m_pdf; }
    const std::vector<LinhaRestos> &linhas() const { return m_linhas; } // reais
    bool camara() const { return m_camara; }
    QString empresaExcluida() const { return m_excluida; }
    int consultasMotor() const { return m_consultas; }

private:
    bool imprime();

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    FonteCaixaRestos m_caixa;
    rreo::CabecalhoAnexo m_cab;
    bool m_consolidado = false, m_camara = false;
    QString m_excluida, m_pdf;
    std::vector<LinhaRestos> m_linhas;
    int m_consultas = 0;
};

// The batch mode (w284-anexo RGF6): the TCE-MS run for the exercise (a
// user's print with --sem-exportacao), by application code unless the
// request says otherwise, the unit and the form's choices set.
rreo::ResultadoAnexo ExecutaRGF6(const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui);

} // namespace rgf
