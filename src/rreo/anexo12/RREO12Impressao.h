#pragma once
// The print run of RREO annex XII (health spending) on the annex frame: the
// health parameters kept in PARAMORC, the SUS and actions link lists, the
// yearly minimum-percentage table, the table with its print-time percentage
// rows, the stored and SIGAP copies, the report, the Maranhão workbook
// (sheets 14 and 15) and AN16-560.TXT.
#include "rreo/anexo12/RREO_ANX12.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

inline const QString kAvisoRestosSaude =
    QStringLiteral("Atenção: Os Restos a pagar referentes a este exercício devem estar calculados!!!");
inline const QString kSemVinculosIniciando = QStringLiteral("Não existem vinculos iniciando com ");
inline const QString kSemCodigoVinculo = QStringLiteral("Não existe o código de vínculo %2 no grupo %1.");
inline const QString kPerguntaMinimos =
    QStringLiteral("Deseja que o Indice de Aplicação Mínima para os Demais Anos Seja Calculado?");

// One AN16 detail record (85 characters).
QString RegistroAN16(bool receita, const QString &codigo, int ano, int mes, double primeiro, double segundo, double periodo,
                     std::optional<double> acumulada);

// What a typed link pair lacks in the exercise's tables: empty when both
// parts exist (a blank part is not checked); otherwise the message to show.
QString VerificaVinculo(TSQLConnection &conexao, const QString &grupo, const QString &codigo);

class TRREO12Impressao : public TAnnexRun {
public:
    TRREO12Impressao(TContextoAnexo &contexto, IAnnexUi &ui);

    void FormCreate() override;
    void combomesChange() override;
    static QList<OpcaoForm> opcoesForm();
    bool defineOpcao(const QString &nome, const QString &valor) override;

    // --- the form's own controls
    QString editvincpre, editvinccod;   // the SUS pair
    bool vinculoHabilitado = true;      // the pair boxes and their lookup button
    bool chINTRA = false;               // intra-budget expenses count
    bool ChPercentual = false;          // bimesters 1-5: percentage over committed amounts
    bool ChPercentualVisivel = true;
    bool pnlVinculosVisivel = false;    // while shown, print, parameters and close are disabled
    bool panelsaudeVisivel = false;

    // --- the link lists
    TClientDataSet cdsSUS{QStringLiteral("cdsSUS")};
    TClientDataSet cdsAcoes{QStringLiteral("cdsAcoes")};
    // "Usar Lista de Códigos de Aplicação": both lists loaded (an absent one
    // stored empty) and the panel shown.
    void usarLista();
    // A link chosen in the lookup for one of the lists (true: SUS); a pair
    // already listed is not listed twice. The list is stored at once.
    void adicionaVinculo(bool sus, const QString &grupo, const QString &codigo);
    // "Remover" on a tab: the current row goes, the list is stored.
    void remover(bool sus);
    // "Voltar": lists stored and reloaded, the pair boxes enabled only when
    // the SUS list is empty, the panel hidden.
    void voltar();

    // --- the minimum-percentage table ("Parâmetros")
    TClientDataSet cdsXML{QStringLiteral("cdsXML")};
    // Toggles the panel; when it opens the table is loaded, when it closes
    // what was typed is posted and stored.
    void parametros();
    // Titles of the grid's columns 1-5 (exercise - 4 ... exercise).
    QStringList titulosAnos() const;
    // A row of the grid was posted: the table is stored.
    void indicePostado();
    // Leaving a column of the grid: when ANO1 of the current row is above 0
    // and the first year is 2000, the user is asked whether to compute the
    // following minimums; whatever the answer, the row is posted and stored.
    void colunaSaida();

    // The table of the last run.
    TClientDataSet cdsAnx{QStringLiteral("cdsAnx")};
    ResultadoAnx12 resultado;
    ResultadoAnx12 reais; // the same rows in R$, for the import text file
    Anx12Estatisticas estatisticas;
    TSQLConnection &conexao() { return m_ctx.conexao(); }

protected:
    int numeroAnexo() const override { return 12; }
    QString numeroArquivo() const override { return QStringLiteral("16"); }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX12"); }
    QString tituloPortal() const override { return QStringLiteral("Anexo 12 - Receita e Despesa com Saúde"); }
    int folhaPlanilha() const override { return c.combomes == 5 ? 15 : 14; }
    bool avisaPlanilhaSemCaminho() const override { return true; }
    bool temArquivoTexto() const override { return true; }
    bool temOpcaoSextoBimestre() const override { return true; }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 12 STN"), QStringLiteral("ANEXO 19 TCE-PI")};
    }
    QString topicoAjuda() const override { return QStringLiteral("::/RREO_577_ANEXO_XVI.htm"); }
    int partesProgresso() const override { return 50; }

    void mostraAnexo() override;
    void antesDaImpressao() override;
    void prepara(const PeriodoBimestre &p) override;
    void calcula(const PeriodoBimestre &p) override;
    void salvaCopiasSigap(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;
    void preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &p) override;
    QStringList registrosArquivo(const PeriodoBimestre &p) override;

private:
    TAnx12Parametros parametrosMotor(const PeriodoBimestre &p) const;
    std::optional<std::vector<ParVinculo>> lista(const QString &chave, const char *grupo, const char *codigo);
    void carregaIndice();
    void salvaIndice();
};

} // namespace rreo
