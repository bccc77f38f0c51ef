#pragma once
// The print run of RGF annex VII, the simplified statement of the fiscal
// management report for a four-month period or a semester. It computes
// nothing from the ledger: it completes the summary table that the print
// runs of annexes I to IV and VI filled (the Senate limits from the period's
// net current revenue, every share of that revenue), prints it, and keeps
// the copies that the TCE-MS and SIGAP exports read.
//
// No widgets: the form (TFrmRGF07) mirrors the controls; tests and the
// headless print tool drive a run with their own UI.

#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/AnnexRun.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TSQLConnection;

namespace rgf {

inline const QString kTituloRGF07 = QStringLiteral("RGF - Anexo VII");
inline const QString kAnexo7MA = QStringLiteral("RGF_ANEXO07_MA.XML");
inline const QString kAnexo7Sigap = QStringLiteral("RGF_ANEXO07_SIGAP.XML");
// The SIGAP export's copy: the period part ("QUA3", "SEM7") + this.
inline const QString kSufixoSigapAnx7 = QStringLiteral("_RGF_ANEXO07_SIGAP.XML");
inline const QString kNomeDemonstrativo7 = QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL");
inline const QString kNomeDemonstrativo7Consolidado =
    QStringLiteral("DEMONSTRATIVO CONSOLIDADO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL");

// One line of the summary as annex VII prints it (amounts in reais).
struct LinhaAnx7 {
    int grupo = 0, ordem = 0, linhama = 0;
    QString discricao;
    std::optional<double> valor01, valor02;
};

// The Senate limits of the summary from the period's revenue: ORDEM 5, 7, 10
// and 11 get 120 %, 22 %, 16 % and 7 % of it (rounded to 4 decimals); a
// revenue of 0 or less leaves them as they were. The table is made with its
// default rows when the store lacks it, and stored back even when an error
// interrupts the walk (the error then passes on).
void CALCULO_LIMITES_RCL(rreo::IStoredTables &store, double rcl);
// Every share of the revenue: VALOR02 = VALOR01 / revenue × 100 on ORDEM up to
// 11 and on 30 (line 12 keeps its cash figure); nothing with a revenue ≤ 0.
void Perc_RCL(rreo::IStoredTables &store, double rcl);
// The entity in use is a municipal chamber (the chosen one, else CADCLI's).
bool Entidade_Legislativa(TSQLConnection &conexao, const QString &entidadeSelecionada);
// The summary's lines ordered by GRUPO, ORDEM.
std::vector<LinhaAnx7> LinhasAnexo7(TClientDataSet &tabela);

class TRGF07Impressao : public ChamadaRGF {
public:
    TRGF07Impressao(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}

    // --- the form-driving protocol

    // op: 0 "Quadrimestre", 1 "Semestre"
    struct Controles : ControlesPeriodoRGF {
        bool opConsolidado = false; // else "Por Entidade"
    } c;

    // Opens another form of the program by its name ("FrmRREO03"); empty in
    // batch runs, which never agree to it.
    std::function<void(const QString &)> abreFormulario;
    // The RGF list's population choice reads "SIM"; false while it is closed.
    std::function<bool()> populacaoAcima50Mil;

    void FormCreate();
    void FormShow();
    void OPClick();
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }

    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    std::optional<PeriodoRGF> periodoEscolhido() const;

    // --- what the last run produced
    QString ultimoPdf() const { return m_pdf; }
    const std::vector<LinhaAnx7> &linhas() const { return m_linhas; } // as printed, in reais
    double rcl() const { return m_rcl; }
    bool legislativo() const { return m_legislativo; }

private:
    void aplicaModo();
    std::optional<double> RCL(const PeriodoRGF &p);
    void planilha(const QString &entidade, const QString &periodo);
    void copiaMS(TClientDataSet &print);

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    rreo::CabecalhoAnexo m_cab;
    std::vector<LinhaAnx7> m_linhas;
    QString m_pdf;
    double m_rcl = 0;
    bool m_legislativo = false;
};

} // namespace rgf
