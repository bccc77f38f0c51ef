#pragma once
// The print run of RREO annex I (budget balance) on the annex frame: the
// revenue and the expense engines with their intra-budget detail options, the
// stored tables and their SIGAP copies, the two-section report, the Maranhão
// copy table and workbook cells, and AN01-560.TXT.
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kAnx1MA = QStringLiteral("RREO_ANEXO01_MA.XML");
inline const QString kSufixoSigapAnx1Rec = QStringLiteral("_RREO_ANEXO01_REC_SIGAP.XML");
inline const QString kSufixoSigapAnx1Des = QStringLiteral("_RREO_ANEXO01_DES_SIGAP.XML");

// AN01 detail records: revenue (74 characters) and expense (90).
QString RegistroAN01Rec(const QString &codigo, int ano, int mes, double prevAtual, double acumulada);
QString RegistroAN01Des(const QString &codigo, int ano, int mes, double dotInicial, double credAdd, double dliqPer,
                        double dempAcum);
QString FechamentoAN01(int ano, int mes);

// Revenue lines and expense lines that never reach the import text file.
bool ReceitaNoArquivoAN01(int ordem);
bool DespesaNoArquivoAN01(int ordem);

class TRREO01Impressao : public TAnnexRun {
public:
    TRREO01Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    bool chRecIntra = false; // "Detalhar Receita Intra-Orçamentárias"
    bool chDespIntra = false; // "Detalhar Despesa Intra-Orçamentárias"

    // The tables of the last run in the printed unit, and in R$ (the import
    // text file carries reais whatever unit was printed).
    TClientDataSet cdsRREO_ANX1_REC{QStringLiteral("cdsRREO_ANX1_REC")};
    TClientDataSet cdsRREO_ANX1_DES{QStringLiteral("cdsRREO_ANX1_DES")};
    TClientDataSet cdsRecReais{QStringLiteral("cdsRecReais")};
    TClientDataSet cdsDesReais{QStringLiteral("cdsDesReais")};
    TClientDataSet cdsXML{QStringLiteral("cdsXML")};
    Anx1Estatisticas estatisticasRec, estatisticasDes;
    // Inputs of the last run's engines.
    TAnx1RecParametros ultimaReceita;
    TAnx1DesParametros ultimaDespesa;

    void combomesChange() override;
    static QList<OpcaoForm> opcoesForm();
    bool defineOpcao(const QString &nome, const QString &valor) override;

protected:
    int numeroAnexo() const override { return 1; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX1"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 01 - Balanço Orçamentário"); }
    int folhaPlanilha() const override { return 2; }
    bool temArquivoTexto() const override { return true; }
    bool temOpcaoSextoBimestre() const override { return true; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 1 STN"), QStringLiteral("ANEXO 25 TCE-PI")};
    }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_577_ANEXO_I.htm"); }

    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    QStringList registroFechamento(const PeriodoBimestre &p) override;

private:
    void CRIA_XML();
};

} // namespace rreo
