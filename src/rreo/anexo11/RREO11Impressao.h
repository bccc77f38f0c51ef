#pragma once
// The print run of RREO annex XI (asset sales and the application of the
// proceeds) on the annex frame. The period is always the whole exercise.
// The table is printed in the chosen unit; the import text file AN14-560.TXT
// carries reais whatever the unit, from the same grouped reads. The stored
// table and its SIGAP copy are written only once the preview, the workbook
// and the import file are done, so a print that fails on its way leaves the
// previous print's tables as they were.
#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kTopicoAjudaAnx11 = QStringLiteral("::/RREO_577_ANEXO_XIV.htm");

class TRREO11Impressao : public TAnnexRun {
public:
    TRREO11Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run in the printed unit (the form's dataset).
    TClientDataSet cdsAnx{QStringLiteral("cdsAnx")};
    // The same rows in reais (the import file's amounts).
    LinhasAnx11 linhasReais;
    // The rows in the printed unit.
    LinhasAnx11 linhas;
    Anx11Estatisticas estatisticas;

    // The single item of the whole exercise.
    QStringList itensPeriodo() const override { return ItensAnual(); }
    void FormCreate() override;
    // The workbook row table: removed from the store and made again empty.
    void CRIA_XML();

protected:
    int numeroAnexo() const override { return 11; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX11"); }
    QString tituloPortal() const override
    {
        return QStringLiteral("Anexo 11 - Receita de Alienação de Ativos e Aplicação de Recursos");
    }
    int folhaPlanilha() const override { return 13; }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("14"); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 11 STN"), QStringLiteral("ANEXO 34 TCE-PI")};
    }
    QString topicoAjuda() const override { return kTopicoAjudaAnx11; }
    int partesProgresso() const override { return 20; }

    void mostraAnexo() override;
    QString rotuloPeriodo(const PeriodoBimestre &p) const override;
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    QStringList registroFechamento(const PeriodoBimestre &p) override;
    void salvaTabelasAoFim(const PeriodoBimestre &p) override;
};

// One AN14 record: "14", the kind ("Rec", "Des" or "Con"), the line code cut
// or padded to 10, year and month of `dataFinal`, then the signed amounts.
QString RegistroAN14(const QString &tipo, const QString &codigo, const QDate &dataFinal,
                     std::initializer_list<double> valores, const QString &separador = QString());

} // namespace rreo
