#pragma once
// The print run of RREO annex IX (credit operations against capital spending)
// on the annex frame: the six rows in their three tables, the report, the
// Maranhão workbook (sheet 11), AN11-560.TXT, and only then the stored tables
// and their SIGAP copies, so a print that fails on its way leaves the
// previous print's tables as they were.
#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kTopicoAjudaAnx9 = QStringLiteral("::/RREO_577_ANEXO_XI.htm");

class TRREO09Impressao : public TAnnexRun {
public:
    TRREO09Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The tables of the last run, in the printed unit (the form's datasets).
    TClientDataSet cdsReceitas{QStringLiteral("cdsReceitas")};
    TClientDataSet cdsDespesas{QStringLiteral("cdsDespesas")};
    TClientDataSet cdsApuracao{QStringLiteral("cdsApuracao")};
    // The same rows in reais: the import text file carries reais whatever
    // unit was printed.
    LinhasAnx9 linhasReais;
    Anx9Estatisticas estatisticas;

    void FormCreate() override;

protected:
    int numeroAnexo() const override { return 9; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX9"); }
    QString tituloPortal() const override
    {
        return QStringLiteral("Anexo 9 - Receita de Operação de Crédito e Despesa de Capital");
    }
    int folhaPlanilha() const override { return 11; }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("11"); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 9 STN"), QStringLiteral("ANEXO 32 TCE-PI")};
    }
    QString topicoAjuda() const override { return kTopicoAjudaAnx9; }
    int partesProgresso() const override { return 90; }

    void mostraAnexo() override;
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    void salvaTabelasAoFim(const PeriodoBimestre &p) override;
};

} // namespace rreo
