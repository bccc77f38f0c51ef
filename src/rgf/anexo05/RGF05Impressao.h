#pragma once
// The print run of RGF annex V (cash availability) for the whole exercise:
// the executive's own report or the consolidated one (chamber included), or
// the entity chosen on the main window; the cash table by application code
// or by source of funds, its stored copies, the report (linked and unlinked
// resources with their totals, the pension regime apart), the PDF and the
// portal offer, AN05-559.TXT and the TCE-MS flag.
//
// The table and the import file hold reais; only the report divides by 1000
// when the unit asks for it.
//
// No widgets: the form (TFrmRGF05) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/anexo05/RGFDispCaixa.h"
#include "rgf/frame/ControlesRGF.h"
#include "rreo/frame/AnnexRun.h"

#include <QString>

#include <vector>

namespace rgf {

inline const QString kAnexo05 = QStringLiteral("RGF_ANEXO05.XML");
inline const QString kAnexo05Sigap = QStringLiteral("RGF_ANEXO05_SIGAP.XML");
inline const QString kTituloRGF05 = QStringLiteral("RGF - Anexo V");

class TRGF05Impressao : public ChamadaRGF {
public:
    TRGF05Impressao(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}

    struct Controles : ControlesRGF {
        int rdGrupo = 0;            // 0 "Vinculo", 1 "Fonte de Recurso"
        bool pnlConsolidado = false;
        bool imprimirHabilitado = true;
        bool bitImpCAHabilitado = true; // off in a SIGAP run: the court reads the sources
        QStringList nota;
    } c;

    void FormCreate();
    void FormShow();
    void btnConsolidadoClick();
    void btnPoderClick();
    bool BitImpCAClick();
    bool BitImpFRClick();
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }

    bool consolidado() const { return m_consolidado; }
    int divisor() const { return c.grunid == 1 ? 1000 : 1; }

    // --- what the last run produced
    QString ultimoPdf() const { return m_pdf; }
    QString ultimoArquivoTexto() const { return m_arquivoTexto; }
    const std::vector<LinhaDispCaixa> &linhas() const { return m_linhas; }
    QString empresaExcluida() const { return m_excluida; }
    int consultasMotor() const { return m_consultas; }

private:
    bool imprime();
    void arquivoTexto(int exercicio);

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    rreo::CabecalhoAnexo m_cab;
    bool m_consolidado = false;
    std::vector<LinhaDispCaixa> m_linhas;
    QString m_pdf, m_arquivoTexto, m_excluida;
    int m_consultas = 0;
};

// The rows of a block of the report and of AN05: linked ("A"), unlinked
// ("B") or pension regime ("C") rows with any amount, in the report's order.
std::vector<LinhaDispCaixa> LinhasDoBloco(const std::vector<LinhaDispCaixa> &linhas, const QString &vinculado,
                                          bool porFonte);

inline const QStringList kNotaEntidadeRGF05 = {
    QStringLiteral("ATENÇÃO:"), QString(),
    QStringLiteral("As Informações deste relatório são calculadas a partir dos Lançamentos da"),
    QStringLiteral("Contabilidade. No caso do Poder Executivo, serão"),
    QStringLiteral("excluidos do relatório contas correntes e  empenhos"), QStringLiteral("da Entidade cujo o tipo for Câmara")};
inline const QStringList kNotaConsolidadoRGF05 = {
    QStringLiteral("ATENÇÃO:"), QString(),
    QStringLiteral("As Informações deste relatório são calculadas a partir dos Lançamentos da"),
    QStringLiteral("Contabilidade. Quando Consolidado, serão"),
    QStringLiteral("incluídos no relatório contas correntes e  empenhos"), QStringLiteral("da Entidade cujo o tipo for Câmara")};

} // namespace rgf
