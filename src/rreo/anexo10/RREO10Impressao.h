#pragma once
// The print run of RREO annex X (the actuarial projection) on the annex
// frame. The table is typed: the entry grid (opened and closed by the
// "Parâmetros" button) settles each year's result and the cumulative
// balance; a print refuses to run while the table and the typed balance of
// the previous exercise disagree. The printed copy is stored before the
// preview; the SIGAP and TCE-MS copies, in reais, only once the preview and
// the workbook are done. No import file: a notice says why.
#include "rreo/anexo10/RREO_ANX10.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

#include <QDate>

namespace rreo {

inline const QString kAnx10PerguntaPlanilha =
    QStringLiteral("As Informações do Quadro \"Anexo X - Projeção RPPS\"\r\rNão Estão Disponibilizadas Automaticamente, "
                   "Dejesa Abrir a Planilha para Digitação?");

class TRREO10Impressao : public TAnnexRun {
public:
    TRREO10Impressao(TContextoAnexo &contexto, IAnnexUi &ui);

    // The balance edit ("Saldo Financeiro do Exercício de " E − 1) and the
    // valuation date, as the form shows them.
    double saldoAnterior = 0;
    QDate dataAvaliacao;
    // The entry grid's table (reais) and the printed one (the chosen unit).
    TClientDataSet cdsAnx{QStringLiteral("cdsAnx")};
    TClientDataSet cdsImpresso{QStringLiteral("cdsImpresso")};
    bool gradeAberta() const { return m_gradeAberta; }

    // The exercise E of the projection (E − 1 to E + 73).
    int exercicio();
    QString rotuloSaldo();

    void FormCreate() override;
    // Leaving the balance edit: the balance into its stored table.
    void saldoAlterado();
    // Closing the form: the balance is kept, the grid's table closed.
    void FormClose();
    // The "Parâmetros" button: opens the entry grid, or closes it and
    // settles the table. Returns whether the grid changed state.
    bool BitBtn1Click();
    bool abreGrade();
    bool fechaGrade();

protected:
    int numeroAnexo() const override { return 10; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX10"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 10 - Projeção Atuarial do RPPS"); }
    int folhaPlanilha() const override { return 12; }
    // The projection is typed on the court's sheet: the question says so.
    QString perguntaPlanilha() const override { return kAnx10PerguntaPlanilha; }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_577_ANEXO_XIII.htm"); }
    QStringList itensPeriodo() const override { return ItensAnual(); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 10 STN"), QStringLiteral("ANEXO 33 TCE-PI")};
    }

    void mostraAnexo() override;
    void prepara(const PeriodoBimestre &p) override;
    QString rotuloPeriodo(const PeriodoBimestre &p) const override;
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    void salvaTabelasAoFim(const PeriodoBimestre &p) override;

private:
    int m_exercicio = 0;
    bool m_gradeAberta = false;
};

} // namespace rreo
