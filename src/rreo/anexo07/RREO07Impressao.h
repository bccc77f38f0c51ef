#pragma once
// The print run of RREO annex VII (unpaid commitments by power and organ) on
// the annex frame: the two checks of the carried commitments before anything
// is computed, the engine and its stored tables, the report, the Maranhão
// workbook (sheet 8) and AN09-560.TXT.
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kTopicoAjudaAnx7 = QStringLiteral("::/RREO_577_ANEXO_IX.htm");

// One AN09 detail record: "09", "win", the period's month, EXPORTAR padded
// to 5, then RP_ANT, RP_EXER, RP_CANC, RP_PAGO, RPN_EXER, RPN_CANC, RPN_PAGO
// and RPN_ANT as signed amounts.
QString RegistroAN09(int mes, const LinhaAnx7 &l);

class TRREO07Impressao : public TAnnexRun {
public:
    TRREO07Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run in the report's order (the form's CdsTemp).
    TClientDataSet CdsTemp{QStringLiteral("CdsTemp")};
    // The same rows in R$, in append order: the import file carries reais
    // whatever unit was printed.
    std::vector<LinhaAnx7> linhasReais;
    Anx7Estatisticas estatisticas;
    // 31 December of the previous exercise and the period's end, kept for
    // the import file.
    QDate dataAnterior, dataFinal;
    // The run's context (the fixer opened from the form works on its connection).
    TContextoAnexo &contexto() { return m_ctx; }

protected:
    int numeroAnexo() const override { return 7; }
    QString numeroArquivo() const override { return QStringLiteral("09"); }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX7"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 07 - Restos a Pagar por Poder e Orgão"); }
    int folhaPlanilha() const override { return 8; }
    bool temArquivoTexto() const override { return true; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 7 STN"), QStringLiteral("ANEXO 31 TCE-PI")};
    }
    QString topicoAjuda() const override { return kTopicoAjudaAnx7; }

    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
};

} // namespace rreo
