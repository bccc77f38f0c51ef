#pragma once
// The print run of RGF annex I (personnel expense against the net current
// revenue) for a four-month period, a semester or a month: the branch and its
// limits, the RCL recomputed with RREO annex III's engine (executive) and read
// back as annex III stored it, the engine on both exercises, the statement
// table, the history and the trajectory, the stored copies, the report with
// its PDF and portal offer, the Maranhão workbook, AN01-559.TXT and, at the
// end of a completed run only, the summary rows.
//
// No widgets: the form (TFrmRGF01) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/anexo01/RGF01Mensal.h"
#include "rgf/anexo01/RGF01Quadro.h"
#include "rgf/anexo01/RGF_ANX1.h"
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rgf {

// Which RGF annexes a TCE-MS run produced (index 1..7).
extern std::array<bool, 8> FazAnexoRGF;

inline const QString kTopicoAjudaRGF01 = QStringLiteral("::/RGF_577_ANEXO_I.htm");
inline const QString kTituloRGF01 = QStringLiteral("RGF - Anexo I");
inline const QString kNomeDemonstrativo = QStringLiteral("DEMONSTRATIVO DA DESPESAS COM PESSOAL");
inline const QString kNomeDemonstrativoConsolidado = QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESAS COM PESSOAL");

class TRGF01Impressao : public ChamadaRGF {
public:
    TRGF01Impressao(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}

    struct Controles {
        int op = 1;                          // 0 "Mensal", 1 "Quadrimestral", 2 "Semestral"
        bool opHabilitado = true;
        int comboQ = -1, comboS = -1, comboM = -1;
        bool combosHabilitados = true;
        int grunid = 0;                      // 0 "R$1", 1 "R$1000"
        bool grunidHabilitado = true;
        bool ckms = false, ckmsVisivel = false, ckmsHabilitado = true;
        bool chPasep = false, chPasepVisivel = false;
        bool chApuracao = false, chApuracaoVisivel = false;
        bool chFundeb = false, chFundebVisivel = false;
        bool chRO = false, chROVisivel = false;
        QString chROCaption = QStringLiteral("Apuração Conforme TCE/RO"); // by state (RO, PI)
        // The link to the programmes' links panel (shown while chRO is ticked)
        // and the panel's title and note, by state.
        QString lblPACS, tituloAcordao, obsAcordao;
        // The notice (`Memo1`), one item a line.
        QStringList memo = TextoMemo1(false);
        bool chResumo = true;
        bool rgVisivel = false;
        int rg = 0;
        // The entity whose typed previous-exercise values apply (its code); empty:
        // the entity of the exercise.
        QString entidade;
        bool pnlConsolidado = false;
        bool btnImprimirHabilitado = true;
        QString lmt;                         // "54%"
    } c;

    // The notice's lines: the branch's own figures, or the consolidated ones.
    static QStringList TextoMemo1(bool consolidado);

    // The entity list (code, "code  -  name").
    struct ItemEntidade {
        int codigo = 0;
        QString texto;
    };
    std::vector<ItemEntidade> entidades;

    // Opens another form of the program by its name ("FrmRREO03",
    // "FrmparamRCL"); empty in batch runs, which never agree to it.
    std::function<void(const QString &)> abreFormulario;
    // The RGF list's population choice ("Acima de 50 mil habitantes" = "SIM");
    // false while the list is closed.
    std::function<bool()> populacaoAcima50Mil;

    void FormCreate();
    void FormShow();
    void OPClick();
    // A period combo changed (the entity-choice panel at the year's last period).
    void comboChange();
    // The entity choice of the year's last period: the notice rewritten, the
    // panel hidden and printing held until the run; then the run.
    void escolheEntidade(bool consolidado);
    bool btnPoderClick();
    bool btnConsolidadoClick();
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }

    // The programmes' links of the court's method (RO, PI): the rows of
    // "DESPSA_PESSOAL_RO.XML" (only SEQ 1 is read by the runs).
    struct ParametroPACS {
        int seq = 0;
        QString descricao, contas;
    };
    std::vector<ParametroPACS> carregaParametrosPACS();
    // Stores the typed links (each trimmed) over the stored rows of the same
    // SEQ, keeping the table's other columns.
    void gravaParametrosPACS(const std::vector<ParametroPACS> &linhas);

    // The history grid: the rows as stored (an unreadable table told, and
    // nothing shown), edited one cell at a time and stored at once.
    enum class ColunaHistorico { Ano, Quadrimestre, Poder, Trcl, Tdp, Perc, Sit };
    std::vector<RegistroHistorico> historico;
    bool abreHistorico();
    // A typed value: the row made whole (PERC when TDP is positive, SIT from
    // PERC against the row's branch limit) and stored. A period outside 1 to
    // 3, or a value that is not a number, is refused with a message (false).
    bool editaHistorico(size_t linha, ColunaHistorico coluna, const QString &valor);
    // A click on EXCEDEU turns it over, and the history is stored.
    void alternaSit(size_t linha);

    // The legislative allocations' entity code ("-1" when none is found).
    QString empresaCamara() const { return m_empresaCamara; }

    bool consolidado() const { return m_consolidado; }
    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    std::optional<PeriodoRGF> periodoEscolhido() const;

    // --- what the last run produced
    QString ultimoPdf() const { return m_pdf; }
    QString ultimoArquivoTexto() const { return m_arquivoTexto; }
    const QuadroAnx1 &quadro() const { return m_quadro; }        // reais
    const QuadroMensal &quadroMensal() const { return m_mensal; } // reais
    const Trajetoria &trajetoria() const { return m_trajetoria; }
    Poder poder() const { return m_poder; }
    LimitesPoder limites() const { return LimitesDoPoder(m_poder); }
    int consultasMotor() const { return m_consultas; }

private:
    void aplicaModo();
    Poder decidePoder(const QString &entidadeCamara);
    // The RCL of the period: recomputed for the executive, then read as annex
    // III stored it; nothing (and the user told) when it is missing or not positive.
    std::optional<double> rclDoPeriodo(const PeriodoRGF &p);
    void calculaRclDP(const PeriodoRGF &p);
    void preparaTabelasAnx3();
    QString codigoDeducao(int mesFinal);
    void verificacoes(int exercicio);
    void gravaHistoricoEditado();
    QuadroAnx1 digitado(const QString &entidade, const QString &entidadeLinhas);
    TAnx1Parametros parametrosMotor(int ano, int mesFinal, bool anterior);
    // The engine's lines on a connection, with the options it reads back
    // from CADCLI written first; touches neither the store nor the user.
    std::vector<LinhaAnx1> calculaMotor(TSQLConnection &con, const TAnx1Parametros &p, int &consultas);
    void guardaMotor(const std::vector<LinhaAnx1> &linhas, bool guardaRestos);
    std::vector<LinhaAnx1> rodaMotorMensal(TSQLConnection &con, const TAnx1Parametros &p, const QDate &inicioJanela);
    void gravaOpcoesCadCli(TSQLConnection &con);
    static TAnx1Parametros entidadeDoMotor(TSQLConnection &con, const TAnx1Parametros &p);
    void prepararVinculos(const PeriodoRGF &p);
    QString filtroVinculoReceita() const;
    bool imprimePeriodo(const PeriodoRGF &p);
    bool imprimeMes(const PeriodoRGF &p);
    void publica(const PeriodoRGF &p, const rpt::Document &doc, const QString &arquivo);
    void planilha(const PeriodoRGF &p);
    void arquivoTexto(const PeriodoRGF &p);

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    rreo::CabecalhoAnexo m_cab;
    bool m_consolidado = false;
    Poder m_poder = Poder::Executivo;
    QString m_entidadeCamara;
    QString m_empresaCamara = QStringLiteral("-1");
    QuadroAnx1 m_quadro;
    QuadroMensal m_mensal;
    Trajetoria m_trajetoria;
    QString m_pdf, m_arquivoTexto, m_rotuloEntidade;
    int m_consultas = 0;
    QStringList m_vinculos;
    QString m_indicadorRD = QStringLiteral("R");
    std::array<double, 12> m_rclMeses{}, m_rclMesesAnt{};
};

// The store's key of an entity's typed table ("RGF_ANEXO01_DADOS2.XML").
QString chaveTabelaDigitada(const QString &entidade);

} // namespace rgf
