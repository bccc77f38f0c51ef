#pragma once
// The print run of RREO annex III (net current revenue) on the annex frame:
// FUNDEB option, the audit court's method for RO and PI, the engine on both
// exercises, the totals table, the printed table in the chosen unit, the
// SIGAP copy, the report, the Maranhão workbook (sheet 4) and AN03-560.TXT.
#include "rreo/frame/AnnexRun.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/anexo03/RelRREO03.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kLinkRO = QStringLiteral("DESPSA_PESSOAL_RO.XML");
inline const QString kSufixoSigapAnx3 = QStringLiteral("_RREO_ANEXO03_SIGAP.XML");
// The link panel of the audit court's method (RO, PI).
inline const QString kTextoChRO_RO = QStringLiteral("Apuração Conforme TCE/RO");
inline const QString kTextoChRO_PI = QStringLiteral("Apuração Conforme TCE/PI");
inline const QString kLblPACS_RO = QStringLiteral("* Clique aqui para Configurar PACS/PSF");
inline const QString kLblPACS_PI = QStringLiteral("* Clique aqui para Configuração do Acordão 1.153/2014");
inline const QString kTituloAcordao_RO = QStringLiteral("  Exclusão para Apuração Conforme TCE/RO");
inline const QString kTituloAcordao_PI = QStringLiteral("  Exclusão para Apuração Conforme TCE/PI");
inline const QString kObsAcordao_RO = QStringLiteral(
    "-Informe os Vinculos (Grupo e Código), nesse formato \"000000\" (6 digitos) \rpara identificar os lançamentos do "
    "\"PAC'S/PSF\" para o TCE-RO, \ruse ponto e virgula ( ; ) para informar mais de um Vinculo. \r \r-IRRF será usado a "
    "código de Receita \"1112.04.31\"");
inline const QString kObsAcordao_PI = QStringLiteral(
    "-Informe os Vinculos (Grupo e Código), nesse formato \"000000\" (6 digitos) \rpara identificar os lançamentos dos "
    "Programas com Saúde para o TCE-PI, \ruse ponto e virgula ( ; ) para informar mais de um Vinculo. ");
inline const QString kTituloVinculo = QStringLiteral(" VINCULO DE APLICAÇÃO");
inline const QString kTopicoAjudaAnx3 = QStringLiteral("::/RREO_577_ANEXO_III.htm");
inline const QString kAvisoVinculoRO = QStringLiteral(
    "Os parametros para Apuração do RCL Conforme TCE-RO não estão preenchidos corretamente, Clique no link para "
    "Preencher os Parâmetros!");

// "MAR/2022 A FEV/2023" (bimester below 6) or "JAN/2023 A DEZ/2023".
QString JanelaDozeMeses(int bimestre, int exercicio);
// The twelve month titles of the window, oldest first ("MAR/2022" ...).
QStringList TitulosDozeMeses(int bimestre, int exercicio);
// The notice of a print whose window reaches into the previous exercise
// when that exercise's database is missing (its months print 0,00).
QString AvisoSemExercicioAnterior(int bimestre, int exercicio);
// One AN03 detail record (58 characters): "03", 3 blanks, the line code (10),
// year, month, two signed amounts and 5 blanks.
QString RegistroAN03(const QString &exportar, int ano, int mes, double valor1, double valor2);

class TRREO03Impressao : public TAnnexRun {
public:
    TRREO03Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

    // The form's choices a batch run sets by name: the common ones, the
    // FUNDEB deduction (SP) and the audit court's method (RO, PI).
    static QList<OpcaoForm> opcoesForm();
    bool defineOpcao(const QString &nome, const QString &valor) override;

    // --- controls of annex III
    struct ControlesAnx3 {
        bool chFundeb = false, chFundebVisivel = false;
        bool chRO = false, chROVisivel = false;
        QString textoChRO;       // "Apuração Conforme TCE/RO" or ".../PI"
        // The link label (visible while chRO is ticked) and the link panel.
        QString textoLblPACS, tituloAcordao, obsAcordao;
        bool lblPACSVisivel() const { return chROVisivel && chRO; }
    } c3;

    // The link table of the audit court's method (RO, PI): created when
    // missing with its one line; a second line is dropped.
    void CarregaTabelaVinculo(TClientDataSet &cdsPAR);
    void SalvaTabelaVinculo(TClientDataSet &cdsPAR);

    // The printed table's last month column of the last run: 12 + 2b.
    int UltimaColuna = 0;
    // Tables of the last run (the form's datasets).
    TClientDataSet cdsRCLant{QStringLiteral("cdsRCLant")};
    TClientDataSet cdsRCL{QStringLiteral("cdsRCL")};
    TClientDataSet cdsPrint{QStringLiteral("cdsPrint")};
    TRclParametros parametros;

protected:
    int numeroAnexo() const override { return 3; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX3"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 03 - Receita Corrente Líquida"); }
    int folhaPlanilha() const override { return 4; }
    bool temArquivoTexto() const override { return true; }
    QString exercicioPdf() const override { return m_cab.exercicio; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 3 STN"), QStringLiteral("ANEXO 27 TCE-PI")};
    }
    ConfiguracaoVisualizacao configuracaoVisualizacao() const override;
    QString topicoAjuda() const override { return kTopicoAjudaAnx3; }
    int partesProgresso() const override { return 50; }

    void mostraAnexo() override;
    QString rotuloPeriodo(const PeriodoBimestre &p) const override
    {
        return JanelaDozeMeses(p.bimestre, p.exercicio);
    }
    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;

private:
    QString codigoDeducao(const PeriodoBimestre &p);
    QString indicadorRD(const PeriodoBimestre &p);
    bool ocultaLinhasTribunal() const;
    void preparaParametros(const PeriodoBimestre &p);
};

} // namespace rreo
