#pragma once
// The print run of RREO annex VI (primary result) on the annex frame: the
// table of the exercise and, when the previous exercise's database is
// available, the same table there for the previous-exercise columns; the
// values typed for the previous exercise with their formulas; the goal of the
// budget guidelines; the sixth bimester's unprocessed unpaid commitments in
// the total and the result; the SIGAP copy; the report; the Maranhão
// workbook (sheet 7) and AN07-560.TXT.
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

#include <optional>

namespace rreo {

inline const QString kMetaNaoDefinidaAnx6 = QStringLiteral("Atenção o Valor da Meta Fiscal da LDO não foi definido!!!");
inline const QString kTituloMetaAnx6 = QStringLiteral("Informe o Valor Para  Meta  Fiscal");
inline const QString kTextoMetaAnx6 = QStringLiteral(
    "META DE RESULTADO PRIMÁRIO FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O EXERCÍCIO DE REFERÊNCIA");

// One AN07 detail record (75 characters): "07", the kind ("Rec"/"Des"), the
// line's code (10), year (4), start month (2) and the amounts.
QString RegistroAN07Receita(const QString &codigo, int ano, int mesInicial, double prevAtual, double acumulada);
QString RegistroAN07Despesa(const QString &codigo, int ano, int mesInicial, double prevAtual, double periodo,
                            double acumulada);
QString FechamentoAN07(int ano, int mesFinal);

// A row of "RREO_ANEXO06_MA.XML".
struct LinhaMAAnx6 {
    int linha = 0;
    double b = 0, c = 0, d = 0, e = 0;
};

class TRREO06Impressao : public TAnnexRun {
public:
    TRREO06Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // --- the goal panel ("Parâmetros", "Confirmar", "Fechar")
    bool painelMetaVisivel() const { return m_painelMeta; }
    // Opens the panel (creating the typed table with its default lines when
    // the store lacks it) or closes it. False when the typed table could not
    // be read (the panel stays closed; a message said why).
    bool BitBtn1Click();
    // The goal as the panel shows it: in the unit chosen.
    double metaExibida() const;
    // Confirms the typed goal, read in the unit chosen and stored in reais.
    // Text that is not a number is refused with a message, the panel stays
    // open and nothing is stored. True when stored.
    bool BitBtn2Click(const QString &textoDigitado);
    // Closes the panel without storing anything.
    void BitBtn3Click() { m_painelMeta = false; }

    // --- what the last print produced
    TClientDataSet cdsReceita{QStringLiteral("cdsReceita")};   // final table, printed unit
    TClientDataSet cdsDRP_Ant{QStringLiteral("cdsDRP_Ant")};   // previous exercise's table
    std::vector<LinhaAnx6> linhas;        // final lines, printed unit
    std::vector<LinhaAnx6> linhasReais;   // the exercise's lines in reais (import file)
    std::vector<LinhaMAAnx6> linhasMA;
    double meta = 0;                      // goal in reais
    bool usouExercicioAnterior = false;
    Anx6Estatisticas estatisticas, estatisticasAnt;

protected:
    int numeroAnexo() const override { return 6; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX6"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 06 - Resultado Primário"); }
    int folhaPlanilha() const override { return 7; }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("07"); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 6 STN"), QStringLiteral("ANEXO 30 TCE-PI")};
    }
    bool temOpcaoSextoBimestre() const override { return true; }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_577_ANEXO_VII.htm"); }
    int partesProgresso() const override { return 132; }

    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;
    QStringList registroFechamento(const PeriodoBimestre &p) override;

private:
    // The typed table with its default lines refreshed, stored; nothing when
    // it cannot be read (message shown, the stored table left as it is).
    bool carregaDigitada(TClientDataSet &dig);
    void salvaSigap(const PeriodoBimestre &p);
    TAnx6Parametros parametros(const PeriodoBimestre &p) const;

    bool m_painelMeta = false;
    bool m_sigapSalvo = false;
};

} // namespace rreo
