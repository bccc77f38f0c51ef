#pragma once
// The print run shared by the nine LDO annex forms (AMF I to VIII, ARF I):
// the period check, the table of the budget-guidelines module read from the
// store, its rows of the exercise (split by COD in the two-part reports),
// the year labels, the unit, the preview and, for ARF I, the PDF kept for
// the transparency portal and the offer to publish it.
//
// No widgets: the form (TFrmAnexoLDO) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/ldo/AnexosLDO.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

class TClientDataSet;

namespace rgf {

// A printed row: COD and the printed columns' values in column order, every
// one as stored: the budget-guidelines module types the amounts in a unit
// this module cannot know, and the unit choice only declares it.
struct LinhaLDO {
    int cod = 0;
    QVariantList valores;
};

struct DadosRelLDO {
    const DescricaoLDO *anexo = nullptr;
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    int exercicio = 0;
    QString periodo;       // `PERI`: "2014 - Janeiro - Dezembro"
    QString rotuloUnidade; // `PPUNID`
    std::vector<LinhaLDO> parte1, parte2;
};

class TLDOImpressao {
public:
    TLDOImpressao(const DescricaoLDO &anexo, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui)
        : m_anexo(anexo), m_ctx(contexto), m_ui(ui) {}

    int Tag = 0; // set to 0 by the lists; not read

    struct Controles {
        int combomes = -1; // index of kPeriodoLDO; -1 none chosen
        int grunid = 0;    // 0 "R$1", 1 "R$1000"
    } c;
    static QStringList itensPeriodo() { return {kPeriodoLDO}; }
    QString textoPeriodo() const { return c.combomes == 0 ? kPeriodoLDO : QString(); }

    // The caption with the regulation's title.
    QString legendaFormulario() const;
    // The statement's PDF name for the period chosen: ARF I's publication
    // name ("STN_ARF_ANX011.PDF"), else "STN_AMF_ANX0n1.PDF". Offered when
    // the preview's pages are saved, and the file the batch run writes.
    QString nomePdf() const;
    // The print run. Returns true when the report was previewed (and, for
    // ARF I, its PDF written).
    bool BtnImprimirClick();

    const DescricaoLDO &anexo() const { return m_anexo; }
    // --- what the last run produced
    const DadosRelLDO &dados() const { return m_dados; }
    // The year labels of the column headings by name ("ppANO1" -> "2015").
    const QMap<QString, QString> &rotulosAno() const { return m_rotulosAno; }
    QString ultimoPdf() const { return m_pdf; }
    std::shared_ptr<const rpt::Document> ultimoDocumento() const { return m_doc; }

private:
    bool existeTabela();
    bool carregaTabela(TClientDataSet &cds);
    std::vector<LinhaLDO> linhas(TClientDataSet &tabela, const QString &filtro);
    void aoFecharVisualizacao(const rpt::Document &doc);

    const DescricaoLDO &m_anexo;
    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    DadosRelLDO m_dados;
    QMap<QString, QString> m_rotulosAno;
    QString m_pdf;
    std::shared_ptr<const rpt::Document> m_doc;
};

// The batch mode (w284-anexo AMF1 ... ARF1): the only period chosen, the
// unit chosen, the print pressed. Where the form would only preview (the AMF
// statements), the batch run keeps the report as "STN_AMF_ANX0n1.PDF" in the
// context's PDF folder, so the caller gets the statement it asked for.
rreo::ResultadoAnexo ExecutaLDO(const DescricaoLDO &anexo, const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto,
                                rreo::IAnnexUi &ui);
// Attaches the batch run of the nine statements to the catalogue.
void RegistraExecucaoLDO();

} // namespace rgf
