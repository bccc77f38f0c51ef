#pragma once
// The print run of RREO annex II (expenses by function and subfunction) on the
// annex frame: the module's reserve-commitment option for the expense-level
// procedure, the engine, the SIGAP copy, the report, the Maranhão workbook
// (sheet 3) with the list of functions it lacks, and AN02-560.TXT.
#include "rreo/anexo02/RREO_ANX2_DESPESA.h"
#include "rreo/anexo02/RelRREO02.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kSoliciteInclusaoLinha = QStringLiteral("Solicite ao Suporte a Inclusão da Linha:");

// One AN02 detail record (127 characters): "02", the kind ("Des" or "Dio"),
// the function (zero-padded to 2 in "Des" records only), the subfunction
// (zero-padded to 3), year, month, four signed amounts and 47 blanks.
QString RegistroAN02(const QString &tipo, const QString &funcao, const QString &codigo, int ano, int mes,
                     double dotInicial, double credAdd, double liqPeriodo, double empAcumulado);
// The closing record: "02Con", "SUPERAVIT" padded to 15, year, month, three zeros.
QString FechamentoAN02(int ano, int mes);

class TRREO02Impressao : public TAnnexRun {
public:
    TRREO02Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run, in the printed unit (the form's dataset).
    TClientDataSet cdsRREO_ANX2_DES{QStringLiteral("cdsRREO_ANX2_DES")};
    // The same lines in R$: the import text file carries reais whatever unit
    // was printed.
    std::vector<LinhaAnx2> linhasReais;
    // The module's option read when the form was shown ("T"/"F").
    QString opcaoRD() const { return m_opcaoRD; }
    // Functions without a workbook row named by the last workbook step.
    QStringList linhasSemPlanilha;
    Anx2Estatisticas estatisticas;

protected:
    int numeroAnexo() const override { return 2; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX2"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 02 - Despesa por Função e SubFunção"); }
    int folhaPlanilha() const override { return 3; }
    bool temArquivoTexto() const override { return true; }
    bool temOpcaoSextoBimestre() const override { return true; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 2 STN"), QStringLiteral("ANEXO 26 TCE-PI")};
    }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_557_ANEXO_II.htm"); }

    void mostraAnexo() override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    QStringList registroFechamento(const PeriodoBimestre &p) override;

private:
    QString m_opcaoRD = QStringLiteral("F");
};

} // namespace rreo
