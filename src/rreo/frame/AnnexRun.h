#pragma once
// The frame every RREO annex form follows: the bimester and the unit, the
// modes of the form-driving protocol (`Tag`, `FecharForm`, `varMes`) and the
// print run's steps in their fixed order — period check, labels, the annex's
// own preparations, the wait form, the computation and its stored tables, the
// SIGAP copies, preview, the PDF in the publication folder and the portal
// offer, the Maranhão workbook, the import text file, the TCE-MS flag and the
// SIGAP close. Every table and file of the run takes effect only when it
// completes, all together (see AlteracoesExecucao.h): the portal row, the
// workbook shown and the file's message follow.
//
// No widgets: the form owns a run and implements IAnnexUi; tests drive a run
// with a fake UI and the message recorder. Each annex derives from TAnnexRun
// and fills in the steps that are its own.

#include "rreo/frame/AlteracoesExecucao.h"
#include "rreo/frame/RegistroAnexos.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "rreo/frame/StoredTables.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TextoFixo.h"

#include "platform/report/ReportDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QList>

#include "shell/EstadoPrincipal.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TSQLConnection;

namespace rreo {

// ---------------------------------------------------------------- run-time flags
// While set, the annexes also store their SIGAP copies (the SIGAP form sets
// it around each annex it opens; the RREO list clears it when it opens). One
// flag for the whole program: the main window's. A batch run takes its
// request's choice instead (TContextoAnexo::geraSigap).
using ::GeraSIGAP;
// Which annexes a TCE-MS run produced (index 1..14 = annex I..XIV).
extern std::array<bool, 15> FazAnexoRREO;
// The year folder of the publication PDFs of annexes I and II and IV-XIV;
// empty: the connected exercise. The main window sets it from the header.
using ::ExercicioPublicacao;

// ---------------------------------------------------------------- period
// The six bimester items of the period box, exactly as the forms show them.
QStringList ItensBimestre();
// The single item of the period box of annexes X and XI (the whole exercise).
QStringList ItensAnual();
inline const QStringList kMesesNome = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"), QStringLiteral("Abril"),
    QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"), QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

struct PeriodoBimestre {
    int bimestre = 0;     // b, 1..6 (1 for the whole exercise)
    int exercicio = 0;
    QString textoCombo;   // the whole item ("3 - Maio - Junho")
    bool anual = false;   // "1 - Janeiro - Dezembro": January to December
    int mesInicial() const { return anual ? 1 : 2 * bimestre - 1; }
    int mesFinal() const { return anual ? 12 : 2 * bimestre; }
    QDate dataInicial() const;
    QDate dataFinal() const;
    // SQL date literals with their quotes: "'01.03.2023'".
    QString sqlDataInicial() const;
    QString sqlDataFinal() const;
    // The text from its 4th character on (at most 50): " Março - Abril".
    QString paresMeses() const;
    // "PERIODO: Janeiro a Abril 2023/BIMESTRE Março - Abril"
    QString rotuloPeriodo() const;
    // "Referência: Março - Abril/2023" (TCE-PI heading)
    QString rotuloReferencia() const;

    // The period of a period-box text and the connected exercise. Throws
    // std::invalid_argument when the text does not start with a bimester 1-6
    // (with `anual`, with 1).
    static PeriodoBimestre de(const QString &textoCombo, int exercicio, bool anual = false);
};

// ---------------------------------------------------------------- what a run reads
struct CabecalhoAnexo {
    QString exercicio;   // "Mexer"
    QString clnt1;       // entity name
    QString est;         // state
    QString cid;         // city
    QString endCgc;      // address and CNPJ line
    QString empresa;     // entity code
    QString fonteRel;    // footer source line
    QString portariaRel; // regulation line
};

struct AssinaturasAnexo {
    bool assinar = false; // PARAMRELATORIO.ASSINAR577 = "S"
    QString nome[3], cargo[3];
};

// What a run needs of the program. The defaults work on the connections and
// the store given; the program's context (TContextoTdm) takes them from `Tdm`.
class TContextoAnexo {
public:
    TContextoAnexo(TSQLConnection &atual, TSQLConnection *anterior, IStoredTables &tabelas)
        : m_atual(atual), m_anterior(anterior), m_tabelas(tabelas) {}
    virtual ~TContextoAnexo() = default;

    TSQLConnection &conexao() { return m_atual; }
    // Null when the previous exercise's database is not available.
    TSQLConnection *conexaoAnterior() { return m_anterior; }
    // The store; while a print run lasts, the run's tables kept in memory
    // over it (see TAlteracoesExecucao and ExecutaImpressao).
    IStoredTables &tabelas() { return m_alteracoes ? m_alteracoes->tabelas() : m_tabelas; }
    // The running print's changes; null outside a run.
    TAlteracoesExecucao *alteracoes() const { return m_alteracoes; }
    void usaAlteracoes(TAlteracoesExecucao *alteracoes) { m_alteracoes = alteracoes; }
    // A file the running print makes: written now to its temporary and put in
    // place with the run's other changes, then `noLugar` runs. Outside a run
    // it is written whole at once, then `noLugar` runs. Throws
    // w284::io::FileWriteError naming the file when it cannot be written.
    void gravaArquivo(const QString &caminho, const QByteArray &bytes, std::function<void()> noLugar = {});
    // Runs `acao` once the running print's changes are in place; at once
    // outside a run.
    void aoConcluir(std::function<void()> acao);

    // The report header of the entity in use (a chosen chamber or the own entity).
    virtual CabecalhoAnexo cabecalho();
    virtual AssinaturasAnexo assinaturas();
    // Code of a chosen chamber entity; empty for the entity of CADCLI.
    virtual QString entidadeSelecionada();
    // PARAMORC.EXPORTLRF = "S".
    virtual bool exportaLrf();
    // PARAMORC.EMPENHADOSTN = "S" (the sixth-bimester option's parameter).
    virtual bool empenhadoStn();
    // ZORV.INI [EXPORTACAO] PUBLICA; nullopt when the configuration file is missing.
    virtual std::optional<QString> pastaExportacao();
    // ZORV.INI [W284] CnpjExclusao1328: the CNPJ of the entity whose net current
    // revenue leaves out the deductions of classification 1328; empty: none.
    virtual QString cnpjExclusao1328();
    // ZORV.INI [W284] CnpjLinha22: the CNPJ of the entity whose annex I line 22
    // (securities income) also takes the revenues of codes 91; empty: none.
    virtual QString cnpjLinha22();
    // ZORV.INI [W284] CnpjSemLimiteDeducoesAnx6: the CNPJ of the entity whose
    // annex VI transfers take every forecast deduction, not only those of
    // deduction accounts "9..."; empty: none.
    virtual QString cnpjSemLimiteDeducoesAnx6();
    // The folder of folder code "AP" (publication PDFs go under PAGINA\<year>\).
    virtual QString pastaPublicacao();
    // The folder of the publication PDFs of an exercise, ending in "/":
    // pastaPublicacao() + "PAGINA/" + year + "/" (a batch run may name another).
    virtual QString pastaPdf(const QString &exercicio);
    // What the import files' header record needs of the entity.
    virtual DadosCabecalhoPublica dadosCabecalhoPublica(const QString &entidade);
    // Whether a printed PDF goes to the portal: the user is asked
    // (PERGUNTA_PUBLICAR_WEB) when the entity publishes and the user may.
    virtual bool ofereceAoPortal(const PublicacaoPortal &dados);
    // Stores the portal row of a PDF that is in place (GRAVA_TRANSP_WEB);
    // true when stored.
    virtual bool publica(const PublicacaoPortal &dados);
    // Whether the run also stores its SIGAP copies: as its batch request
    // asked (SigapDoPedido), else as the program's GeraSIGAP stands. A run's
    // own choice, so runs side by side never see one another's.
    virtual bool geraSigap() { return m_geraSigap.value_or(GeraSIGAP); }
    std::optional<bool> geraSigapDoPedido() const { return m_geraSigap; }
    void defineGeraSigap(std::optional<bool> liga) { m_geraSigap = liga; }
    virtual void marcaAnexoMS(int anexo, bool feito) { FazAnexoRREO.at(anexo) = feito; }

private:
    TSQLConnection &m_atual;
    TSQLConnection *m_anterior;
    IStoredTables &m_tabelas;
    TAlteracoesExecucao *m_alteracoes = nullptr;
    std::optional<bool> m_geraSigap;
};

// ---------------------------------------------------------------- what a run shows
class IAnnexUi {
public:
    virtual ~IAnnexUi() = default;
    // The wait form with its caption label.
    virtual void mostraAguarde(const QString &texto) = 0;
    virtual void fechaAguarde() = 0;
    // Modal preview; returns when it closes.
    virtual void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config) = 0;
    // The form closes itself (SIGAP run, TCE-MS print-and-close).
    virtual void fechaFormulario() = 0;
    // Focus on the period box with its list dropped down.
    virtual void focaPeriodo() = 0;
    // The RREO list's folder box (the Maranhão workbook's path); empty when
    // the list is not open.
    virtual QString caminhoPlanilha() = 0;
    // The workbook automation; null when none is available.
    virtual IWorkbookFiller *planilha() = 0;
    // Hourglass cursor on and off.
    virtual void cursorOcupado(bool /*ocupado*/) {}
    // Progress of the computation (position of total). The form repaints its
    // bar and its wait form here: the run calls it between its steps.
    virtual void progresso(int /*posicao*/, int /*total*/) {}
    // The shared help form (the topic is the annex's; the form ignores it).
    virtual void mostraAjuda(const QString & /*topico*/) {}
    // A run without a user (headless tool, exports): what would need one is
    // skipped with a note instead of an error.
    virtual bool emLote() const { return false; }
};

class TAnnexRun;

// A stretch of the progress bar handed to one step of the run (an engine
// call): `passos` advances of the step move the bar from `inicio` to `fim`;
// further advances stay at `fim`, so a step that advances more often than
// announced never runs the bar past its stretch.
class TFaixaProgresso {
public:
    TFaixaProgresso(TAnnexRun &run, int inicio, int fim, int passos);
    void passo();
    // The bar at the stretch's end (the step finished).
    void conclui();

private:
    TAnnexRun &m_run;
    int m_inicio, m_fim, m_passos, m_feitos = 0;
};

// ---------------------------------------------------------------- the run
// A yes/no choice's value: 1/0, S/N, SIM/NÃO, TRUE/FALSE; anything else
// throws std::invalid_argument naming the choice.
bool OpcaoLogica(const QString &nome, const QString &valor);

// The TCE-PI layout choice (`rg`) of a form's controls (`rgVisivel`, `rg`),
// set by a batch run: only where the form shows it, to entities of the
// state PI; throws std::invalid_argument elsewhere or for a bad value.
void RecusaLayoutPI(const QString &nome);
// A yes/no box that the form shows only to some entities (`onde`: "para
// entidades de SP"): its value, or std::invalid_argument naming the box and
// whom it is for when the form does not show it.
bool OpcaoCaixaVisivel(const QString &nome, const QString &valor, bool visivel, const QString &onde);
template <class Controles>
void DefineLayoutPI(Controles &c, const QString &nome, const QString &valor)
{
    if (!c.rgVisivel)
        RecusaLayoutPI(nome);
    c.rg = OpcaoLogica(nome, valor) ? 1 : 0;
}

class TAnnexRun {
public:
    // The choices every annex form has; annexes with more add theirs.
    static QList<OpcaoForm> opcoesForm();
    // Sets a choice by its control's name (case ignored) as a user sets the
    // control. Throws std::invalid_argument, in Portuguese, for a value the
    // control does not take; false for a name the form lacks.
    virtual bool defineOpcao(const QString &nome, const QString &valor);

    TAnnexRun(TContextoAnexo &contexto, IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}
    virtual ~TAnnexRun() = default;

    // --- public fields of the form-driving protocol
    int Tag = 0;              // 0 list, 1 TCE-MS, 2 SIGAP, 33 cancelled
    bool FecharForm = false;  // with Tag 1: print on show, then close
    int varMes = -1;          // period index handed over by the TCE-MS export (annex I)

    // --- the controls' state; the form mirrors it
    struct Controles {
        int combomes = -1;           // index into ItensBimestre(); -1 none
        bool combomesHabilitado = true;
        int grunid = 0;              // 0 "R$1", 1 "R$1000"
        bool grunidHabilitado = true;
        bool ckms = false, ckmsVisivel = false, ckmsHabilitado = true;
        bool chValor = false, chValorVisivel = false, chValorHabilitado = true;
        bool rgVisivel = false;
        int rg = 0;                  // 0 STN layout, 1 TCE-PI layout
        QStringList rgItens;
    } c;
    QString textoCombomes() const;
    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    QString rotuloUnidade() const { return c.grunid == 1 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1"); }
    // Display format of the amounts for the chosen unit.
    QString mascaraValor() const { return c.grunid == 1 ? QStringLiteral("#,0;-#,0") : QStringLiteral("#,0.00;-#,0.00"); }

    // The period box's items: the six bimesters, or the single item of the
    // annexes that cover the whole exercise.
    virtual QStringList itensPeriodo() const { return ItensBimestre(); }
    bool periodoUnico() const { return itensPeriodo().size() == 1; }
    // The sixth-bimester option: the engines' empenhado-como-liquidado input
    // and the report's note region.
    bool empenhadoComoLiquidado() const { return temOpcaoSextoBimestre() && c.combomes == 5 && c.chValor; }
    bool notaSextoBimestreVisivel() const { return empenhadoComoLiquidado(); }
    // The TCE-PI layout was chosen.
    bool layoutPI() const { return c.rgVisivel && c.rg == 1; }

    // --- events
    virtual void FormCreate();
    virtual void FormShow();
    // The user changed the period box (never called when a caller or the
    // form sets the index).
    virtual void combomesChange();
    // The print run. Returns true when it ran to its end.
    bool BtnImprimirClick();
    void btncancelClick() { Tag = 33; }
    void spHelpClick();

    // --- the progress bar of the computation (parts of the annex's bar)
    int progressoTotal() const { return partesProgresso(); }
    int progressoPosicao() const { return m_progresso; }
    void posicionaProgresso(int posicao);

    // --- what the last run produced (tests, callers)
    std::optional<PeriodoBimestre> ultimoPeriodo() const { return m_periodo; }
    QString ultimoPdf() const { return m_pdf; }
    QString ultimoArquivoTexto() const { return m_arquivoTexto; }
    CabecalhoAnexo cabecalho() const { return m_cab; }

    // Publication PDF of a bimester: AP + "PAGINA/" + year + "/STN_RREO_ANX" + nn + b + ".PDF".
    QString caminhoPdf(const PeriodoBimestre &p) const;
    // "BIM" + b + "_RREO_ANEXOnn..._SIGAP.XML"
    static QString chaveSigap(int bimestre, const QString &sufixo);

    // The import text file of the annex in `pasta` for the period: header
    // record, the annex's records, its closing record where it has one.
    // Written as the context writes a run's files (gravaArquivo): whole or
    // absent, and within a run in place only once the run completes; its
    // message and ultimoArquivoTexto come then. Returns the file's path.
    QString EXPORTAR_ARQUIVO(const QString &pasta, const PeriodoBimestre &p);

protected:
    // --- the annex's identity
    virtual int numeroAnexo() const = 0;                    // 1..14
    virtual QString codigoPortal() const = 0;               // "RREO_ANX3"
    virtual QString tituloPortal() const = 0;               // "Anexo 03 - Receita Corrente Líquida"
    virtual int folhaPlanilha() const { return 0; }         // Maranhão sheet; 0: no workbook step
    // The question that asks for the workbook.
    virtual QString perguntaPlanilha() const;
    virtual bool temArquivoTexto() const { return false; }
    // Two-digit annex number (wait form, PDF name) and import file number.
    QString numeroAnexo2() const { return QStringLiteral("%1").arg(numeroAnexo(), 2, 10, QLatin1Char('0')); }
    virtual QString numeroArquivo() const { return numeroAnexo2(); }
    // The two items of the layout choice for entities of Piauí.
    virtual QStringList itensLayoutPI() const { return {}; }
    // The year folder of the publication PDF.
    virtual QString exercicioPdf() const;
    // Whether the form has the sixth-bimester box `chValor`.
    virtual bool temOpcaoSextoBimestre() const { return false; }
    // The help topic; empty: the help button does nothing.
    virtual QString topicoAjuda() const { return {}; }
    // Parts of the progress bar.
    virtual int partesProgresso() const { return 100; }

    // --- the annex's steps
    // What FormShow does for the annex after the mode was applied.
    virtual void mostraAnexo() {}
    // First of all in a print, before the period is checked (annex XIII
    // stores what was typed even when no period is chosen). May stop the
    // run by throwing.
    virtual void antesDaImpressao() {}
    // The message of a print without a period.
    virtual QString mensagemSemPeriodo() const;
    // Step 5: preparations after the labels (may stop the run by throwing EAbort).
    virtual void prepara(const PeriodoBimestre &) {}
    virtual QString rotuloPeriodo(const PeriodoBimestre &p) const { return p.rotuloPeriodo(); }
    // Steps 7 and 8: the computation and its stored tables.
    virtual void calcula(const PeriodoBimestre &p) = 0;
    // Step 8's SIGAP copies (only while GeraSIGAP is set).
    virtual void salvaCopiasSigap(const PeriodoBimestre &) {}
    // Stored tables an annex writes only once its preview, workbook and
    // import file are done, so a print that fails earlier leaves the previous
    // print's tables in place (annex IX).
    virtual void salvaTabelasAoFim(const PeriodoBimestre &) {}
    // The report's pages for the period.
    virtual std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) = 0;
    // The shared settings, the window maximised at 95 %.
    virtual ConfiguracaoVisualizacao configuracaoVisualizacao() const
    {
        ConfiguracaoVisualizacao v = CONFIGURACAO_VISUALIZACAO();
        v.zoomPercentual = 95;
        v.maximizada = true;
        return v;
    }
    // The workbook's cells (after the common steps opened it and chose the sheet).
    virtual void preenchePlanilha(IWorkbookFiller &, const PeriodoBimestre &) {}
    // Whether an empty workbook path is told ("O Caminho da Planilha informado
    // não existe !") instead of skipping the step in silence.
    virtual bool avisaPlanilhaSemCaminho() const { return false; }
    // The annex's detail records and its closing record (empty: none).
    virtual QStringList registrosArquivo(const PeriodoBimestre &) { return {}; }
    virtual QStringList registroFechamento(const PeriodoBimestre &) { return {}; }

    // A statement that goes on without data it needs (a damaged typed table):
    // a warning for the user at the window, who sees what prints; in a run
    // without one, an error, and the run ends once its computation is done
    // with nothing stored or written, as any failed run.
    void avisoDadosFaltando(const QString &texto);

    // --- the frame's own steps, in run order
    void aplicaModo();
    void aoFecharVisualizacao(const PeriodoBimestre &p, const rpt::Document &doc);
    void etapaPlanilha(const PeriodoBimestre &p);
    void etapaArquivoTexto(const PeriodoBimestre &p);

    TContextoAnexo &m_ctx;
    IAnnexUi &m_ui;
    CabecalhoAnexo m_cab;
    QString m_rotuloPeriodo;
    std::optional<PeriodoBimestre> m_periodo;
    QString m_pdf, m_arquivoTexto;

private:
    void avisoArquivoTexto(const QString &motivo, bool erro);
    int m_progresso = 0;
    bool m_faltaramDados = false;
};

// Texts of the frame's messages.
inline const QString kEspecifiqueBimestre = QStringLiteral("Especifique o Bimestre!");
inline const QString kPerguntaPlanilha = QStringLiteral(
    "Deseja Exportar os Dados para a Planilha do TCE ?\r\rObs: Antes de Exportar Verifique se a Planilha esta Fechada");
inline const QString kPlanilhaNaoExiste = QStringLiteral("O Caminho da Planilha informado não existe !");
inline const QString kPlanilhaPuladaLote =
    QStringLiteral("A planilha do TCE não foi preenchida: nenhuma planilha foi informada para esta execução sem janela.");
inline const QString kArquivoGerado = QStringLiteral("Arquivo Gerado Com Sucesso!\r\n");
inline const QString kTituloExportacao = QStringLiteral("Exportação de Arquivos");
inline const QString kArquivoNaoGerado = QStringLiteral("O arquivo de importação %1 não foi gerado.\r\r");
// The design text of the RREO list's folder box: never a folder anyone chose.
inline const QString kPastaPadraoLista = QStringLiteral("C:\\");
// The note region of the annexes with the sixth-bimester option, printed
// only in the sixth bimester with `chValor` ticked.
inline const QString kNotaSextoBimestre = QStringLiteral(
    "No encerramento do exercício, as despesas empenhadas e ainda não liquidadas deverão ser consideradas como "
    "liquidadas, \r\nse inscritas em restos a pagar; caso contrário, deverão ser liquidadas.\r\nPortaria 471 - Pagina 93.\r\n");

} // namespace rreo
