#pragma once
// The print run of RREO annex V (nominal result) on the annex frame: the
// fiscal goal typed in "Parâmetros", the engine, the stored copies (AUX for
// the TCE-MS export and annex XIV, SIGAP), the Maranhão rows and workbook
// (sheet 6), the report and AN06-560.TXT.
#include "rreo/anexo05/RREO_ANX5.h"
#include "rreo/anexo05/RelRREO05.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

#include <optional>

namespace rreo {

inline const QString kNomeMetaAnx5 = QStringLiteral(
    "META DE RESULTADO NOMINAL FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O EXERCÍCIO DE REFERÊNCIA");
inline const QString kAvisoMetaAnx5 =
    QStringLiteral("Atenção : Meta de Resultado Nominal ainda não definida ou igual a Zero. Verifique!!!");
inline const QString kEscolhaBimestreAnx5 = QStringLiteral("Escolha o Bimestre!");

// One AN06 detail record: "06", the kind ("Rec" or "Con"), the code padded to
// 10, year, month and the amounts (two on "Rec" records, followed by 32
// blanks; four on "Con" records): 85 characters.
QString RegistroAN06(const QString &tipo, const QString &codigo, int ano, int mes, const QList<double> &valores);

// A goal as the user types it: "1.234.567,89", "1234567,89" or "1234567.89".
// Nothing when the text is not a number.
std::optional<double> LeValorDigitado(const QString &texto);

class TRREO05Impressao : public TAnnexRun {
public:
    TRREO05Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The table of the last run in the printed unit (index SEQ).
    TClientDataSet cdsNominal{QStringLiteral("cdsNominal")};
    // The fiscal goal: NOME, VALOR (reais).
    TClientDataSet cdsMetas{QStringLiteral("cdsMetas")};
    // The Maranhão rows of the last run.
    TClientDataSet cdsXMLPLA{QStringLiteral("cdsXMLPLA")};
    // The last run's lines in the printed unit and in reais (import file).
    std::vector<LinhaAnx5> linhas, linhasReais;
    // List lines without any account in the last run.
    QList<int> listasVazias;
    Anx5Estatisticas estatisticas;

    // --- the fiscal goal ("Parâmetros")
    // Loads the stored goal, creating it (one row, VALOR 0) when the store has
    // none. A stored goal that cannot be read is reported and left as it is.
    void CarregaMeta();
    // The goal in reais; 0 when none could be read.
    double valorMeta() const { return m_valorMeta; }
    // The goal in the unit chosen, as the goal's box shows it ("1234,56").
    QString textoMeta() const;
    // "Confirmar": the text is the goal in the unit chosen; it is stored in
    // reais. A text that is not a number is refused with a message (false),
    // and nothing is stored.
    bool ConfirmaMeta(const QString &texto);

    // --- the account lists ("Contas")
    // The dialog's lines for the exercise, with its period (1 January to the
    // end of the bimester) in `dti`, `dtf`; nothing (after "Escolha o
    // Bimestre!") when no bimester is chosen.
    std::optional<QList<inputs::LinhaConfSQL>> ItensContas(QDate *dti, QDate *dtf);

    // The exercise's connection (the dialog of the account lists edits STN_SQL there).
    TSQLConnection &conexao() { return m_ctx.conexao(); }

    // "RREO_ANEXO05_MA.XML" made empty and loaded into cdsXMLPLA.
    void CRIA_XML();

protected:
    int numeroAnexo() const override { return 5; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX5"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 05 - Resultado Nominal"); }
    int folhaPlanilha() const override { return 6; }
    bool temArquivoTexto() const override { return true; }
    QString numeroArquivo() const override { return QStringLiteral("06"); }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 5 STN"), QStringLiteral("ANEXO 29 TCE-PI")};
    }
    int partesProgresso() const override { return 20; }
    // The user asked for the workbook (state MA) but the RREO list names none.
    bool avisaPlanilhaSemCaminho() const override { return true; }

    void mostraAnexo() override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;

private:
    void preencheMA();
    QString m_nomeMeta = kNomeMetaAnx5;
    double m_valorMeta = 0;
};

} // namespace rreo
