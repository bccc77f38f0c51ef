#pragma once
// The print run of RREO annex XIV (the simplified statement) on the annex
// frame: before anything is built, every source annex must be stored for the
// bimester chosen; then the summary table is built from their stored tables
// (in reais) and the asset sales of annex XI, and stored; the education table
// of annex VIII must exist for the report; after the preview come the SIGAP
// copies and, for entities of MS, the credit-operation table of the TCE-MS
// export. The workbook's sheet 19 is written straight from the summary. No
// import file.
#include "rreo/anexo14/RREO_ANX14.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

#include <functional>

namespace rreo {

inline const QString kTopicoAjudaAnx14 = QStringLiteral("::/RREO_577_ANEXO_XIV.htm");

class TRREO14Impressao : public TAnnexRun {
public:
    TRREO14Impressao(TContextoAnexo &contexto, IAnnexUi &ui);

    // Annex XI's whole-exercise figures, in reais, for the entity's state;
    // asked for in the sixth bimester only. Empty: the asset-sale rows stay 0.
    using FonteAlienacao = std::function<std::optional<AlienacaoAnx14>(TSQLConnection &, int exercicio, const QString &estado)>;
    FonteAlienacao fonteAlienacao;

    // The tables of the last run (the form's datasets).
    TClientDataSet cdsAnx14{QStringLiteral("cdsAnx14")};
    TClientDataSet cdsAnx09{QStringLiteral("cdsAnx09")};
    TClientDataSet cdsMDE{QStringLiteral("cdsMDE")};
    ResumoAnx14 resumo;

protected:
    int numeroAnexo() const override { return 14; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX14"); }
    QString tituloPortal() const override
    {
        return QStringLiteral("Anexo 14 - Relatório Resumido da Execução Orçamentária");
    }
    int folhaPlanilha() const override { return 19; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 14 STN"), QStringLiteral("ANEXO 36 TCE-PI")};
    }
    QString topicoAjuda() const override { return kTopicoAjudaAnx14; }
    int partesProgresso() const override { return 27; }

    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    void salvaTabelasAoFim(const PeriodoBimestre &p) override;
};

// Annex XI's engine for the summary: the whole exercise in reais.
TRREO14Impressao::FonteAlienacao FonteAlienacaoAnx11();

} // namespace rreo
