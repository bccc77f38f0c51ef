#pragma once
// The print run of RGF annex IV (credit operations) for a four-month period
// or a semester: the engine's lines, the net current revenue as RREO annex
// III stored it, the checking block against the Senate's limits (16 % of the
// RCL for credit operations with the alert at 14,4 %, 7 % for revenue
// anticipation) with the prohibited and anticipation operations typed in the
// "Parâmetros" grid, the stored copies, the report with its PDF and portal
// offer, the Maranhão workbook, AN04-559.TXT and, at the end of a completed
// run only, the summary rows 8 to 11.
//
// Everything is computed in reais; the stored tables and the report carry
// the printed unit, the import file and the summary reais.
//
// No widgets: the form (TFrmRGF04) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/anexo04/RGF_ANX4.h"
#include "inputs/contas/ListaContas.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/AnnexRun.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TClientDataSet;

namespace rgf {

inline const QString kAnexo04Apuracao = QStringLiteral("ANX04RGF_P462.XML");
inline const QString kSufixoSigapAnx4 = QStringLiteral("_RGF_ANEXO04_SIGAP.XML");
inline const QString kTituloRGF04 = QStringLiteral("RGF - Anexo IV");

inline const QString kTabelaLimitesOPR = QStringLiteral("RGF_LIMITES_OPR.XML");

// A row of "RGF_LIMITES_OPR.XML" as the "Parâmetros" grid shows it.
struct LimiteOPR {
    int seq = 0;
    QString tipo, discricao;
    double saldAnt = 0, quad1 = 0, quad2 = 0, quad3 = 0;
};
using ImportaLimitesAnterior = std::function<bool(const QString &chave)>;
// Makes sure the store holds "RGF_LIMITES_OPR.XML": the exercise's own table
// stays; else the previous exercise's is taken over; else it is created with
// its three default rows.
void GaranteLimitesOPR(rreo::IStoredTables &store, const ImportaLimitesAnterior &importa);

// The value a row of "RGF_LIMITES_OPR.XML" gives a period: four-month
// periods 1..3 read QUAD1..QUAD3; semesters QUAD2 (first) and QUAD3 (second).
double ValorLimiteOPR(const LimiteOPR &l, const PeriodoRGF &p);
// The rows of TIPO "OPR"; none when the table is missing.
std::vector<LimiteOPR> LeLimitesOPR(rreo::IStoredTables &store);

// The checking block (lines 30 to 100) from the revenue and the typed
// operations, all in reais: percentages are value / RCL × 100 (0 without
// revenue). Line 50 is the period's prohibited operations (SEQ 1) plus Ia.
void CalculaLimitesAnx4(std::vector<LinhaAnx4> &linhas, double rcl, const std::vector<LimiteOPR> &parametros,
                        const PeriodoRGF &p);

// The summary rows annex IV feeds, in reais: 8 the total considered (line
// 50), 9 the anticipation operations (line 80), 10 and 11 the limits (lines
// 60 and 90); VALOR02 the percentage of the RCL.
void Resumo_Limite_Anx4(rreo::IStoredTables &store, const std::vector<LinhaAnx4> &linhas, const OrigemAnexo7 &origem);

class TRGF04Impressao : public ChamadaRGF {
public:
    TRGF04Impressao(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}

    // --- the form-driving protocol

    // op: 0 "Quadrimestre", 1 "Semestre"
    using Controles = ControlesPeriodoRGF;
    Controles c;

    // The "Parâmetros" grid: the rows of TIPO "OPR", kept in the open form
    // (what is typed there feeds the checking block, never the store).
    std::vector<LimiteOPR> parametros;
    bool parametrosCarregados = false;
    // The previous exercise's limits table, when the store lacks one.
    ImportaLimitesAnterior importaAnterior;
    // Opens another form of the program by its name ("FrmRREO03"); empty in
    // batch runs, which never agree to it.
    std::function<void(const QString &)> abreFormulario;

    void FormCreate();
    void FormShow();
    // "Parâmetros": loads the grid's rows the first time.
    void BitBtn3Click();
    // "Contas": the statement's lines for the account-list dialog (ANEXO
    // "RGF04", the ITEM being the engine's line), with the year up to the
    // chosen period's end in `dti`/`dtf`; nothing, the user told, when no
    // period is chosen.
    std::optional<QList<inputs::LinhaConfSQL>> BtnContasClick(QDate *dti, QDate *dtf);
    static QList<inputs::LinhaConfSQL> ItensContas(const QString &exercicio);
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }

    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    std::optional<PeriodoRGF> periodoEscolhido() const;

    // --- what the last run produced
    QString ultimoPdf() const { return m_pdf; }
    QString ultimoArquivoTexto() const { return m_arquivoTexto; }
    const std::vector<LinhaAnx4> &linhas() const { return m_linhas; } // reais
    std::optional<double> rcl() const { return m_rcl; }
    int consultasMotor() const { return m_consultas; }

private:
    void aplicaModo();
    std::optional<PeriodoRGF> confereperiodo();
    bool imprime(const PeriodoRGF &p);
    std::optional<double> rclDoPeriodo(const PeriodoRGF &p);
    std::vector<LinhaAnx4> impressas() const; // in the printed unit
    void planilha(const PeriodoRGF &p);
    void arquivoTexto(const PeriodoRGF &p);

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    rreo::CabecalhoAnexo m_cab;
    std::vector<LinhaAnx4> m_linhas;
    std::optional<double> m_rcl;
    QString m_pdf, m_arquivoTexto, m_rotuloEntidade, m_peri;
    int m_consultas = 0;
};

} // namespace rgf
