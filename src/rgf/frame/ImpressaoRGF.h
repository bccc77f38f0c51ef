#pragma once
// What the print runs of RGF annexes II and III share: the period choice by
// four months or semester with the call modes of the exports (Tag 1 and 2,
// SIGAP), the unit, the previous year's RCL typed in state RO, the print as
// one run of all or nothing, the RCL that RREO annex III stored for the
// period's columns, the entity's and the period's captions, the report's
// heading, the preview with the PDF and the portal offer, the Maranhão
// workbook's sheet, and the import text file with its records.
//
// No widgets: the forms mirror the controls; tests and the headless tool
// drive a run with their own UI.

#include "rgf/frame/ArquivosRGF.h"
#include "rgf/frame/ControlesRGF.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/Limites_SF.h"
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

// "RREO_ANEXO03_TOT_RO.XML": ANO (the previous year), RCL (typed); annexes II and III.
inline const QString kRclTotRO = QStringLiteral("RREO_ANEXO03_TOT_RO.XML");

// What the reports of annexes II and III print in their heading and under
// their table, as the runs fill it (TImpressaoRGFPeriodo::cabecalhoRel).
struct CabecalhoRelRGF {
    rreo::CabecalhoAnexo cabecalho;
    rreo::AssinaturasAnexo assinaturas;
    QString entidade, rotuloPeriodo, rotuloUnidade, mascara, referenciaPI, ano;
    bool layoutPI = false;
    PeriodoRGF periodo;
};

class TImpressaoRGFPeriodo : public ChamadaRGF {
public:
    TImpressaoRGFPeriodo(rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui) : m_ctx(contexto), m_ui(ui) {}
    virtual ~TImpressaoRGFPeriodo() = default;

    // op: 0 "Quadrimestral", 1 "Semestral"
    struct Controles : ControlesPeriodoRGF {
        bool grpRCLVisivel = false;          // state RO: the previous year's RCL, typed
        QString grpRCLTitulo;
        double edRCL = 0;
    } c;

    // Opens another form of the program by its name ("FrmRREO03"); empty in
    // batch runs, which never agree to it.
    std::function<void(const QString &)> abreFormulario;
    // The previous exercise's limits table, when the store lacks one.
    ImportaAnterior importaAnterior;

    void FormCreate();
    // Call modes, the limits table, the RO box.
    virtual void FormShow();
    // The print: nothing, the user told, without a period; else the last
    // run's results forgotten and the annex's own steps (`imprime`) run as
    // one run of all or nothing, after the period's and the entity's captions
    // and the typed RCL of state RO.
    bool BtnImprimirClick();
    void btnCancelClick() { Tag = 33; }
    // Closing the form: in state RO the typed RCL is kept.
    void FormClose();

    int divisor() const { return c.grunid == 1 ? 1000 : 1; }
    std::optional<PeriodoRGF> periodoEscolhido() const;

    QString ultimoPdf() const { return m_pdf; }
    QString ultimoArquivoTexto() const { return m_arquivoTexto; }

protected:
    // The steps of the annex's print and the bar's length; `esquece` clears
    // what the last run produced.
    virtual int partesImpressao() const = 0;
    virtual void esquece() {}
    virtual bool imprime(const PeriodoRGF &p) = 0;

    // The period check: tells the user and returns nothing when none is chosen.
    std::optional<PeriodoRGF> confereperiodo();
    void gravaRclRO();
    // The RCL columns of the exercise's row of "RREO_ANEXO03_TOT.XML" that
    // the period shows (index 0 the previous exercise, 1..3 the periods), in
    // reais; nothing, with the user told, when the table or the period's RCL
    // is missing. `nomesQuadrimestre` name the four-month periods in the
    // question.
    struct ColunasRcl {
        std::array<double, 4> v{};
        std::array<bool, 4> preenchida{};
    };
    std::optional<ColunasRcl> rclDasColunas(const PeriodoRGF &p, const QString &mensagemSemTabela,
                                           const QStringList &nomesPeriodo);
    // The report's heading: the entity, the period, the unit with its number
    // format, the TCE-PI layout with its reference (`desdeJaneiro`: the
    // period counted from January).
    void cabecalhoRel(CabecalhoRelRGF &d, const PeriodoRGF &p, bool desdeJaneiro) const;
    // The preview, then the PDF "<prefixo><period>.PDF" in the publication
    // folder offered to the portal as `codigo`, `relatorio`.
    void visualizaEPublica(const PeriodoRGF &p, std::shared_ptr<rpt::Document> doc, const QString &prefixo,
                           const QString &codigo, const QString &relatorio);
    // The import text file of `anexo` in the PUBLICA folder, when EXPORTLRF is on.
    void arquivoTexto(int anexo, const PeriodoRGF &p, const QStringList &registros);
    // Asks and opens the Maranhão workbook on `folha` with the entity and the
    // period in its heading (A3, A7); nothing when not asked for.
    rreo::IWorkbookFiller *abrePlanilha(int folha);

    rreo::TContextoAnexo &m_ctx;
    rreo::IAnnexUi &m_ui;
    rreo::CabecalhoAnexo m_cab;
    QString m_pdf, m_arquivoTexto, m_rotuloEntidade, m_rotuloPeriodo;
    bool m_planilhaSemLista = false; // opened by an export: the workbook step asks nothing
};

// The columns a period shows: four-month n -> 1..n, semester k -> 1..k.
int ColunasDoPeriodo(const PeriodoRGF &p);
// The chosen period's column (1..3).
int ColunaDoPeriodo(const PeriodoRGF &p);

// The import text file's records of the lines of a period table (`v`: the
// previous exercise, then the period columns) that name an export code:
// `registro(linha, previous balance, the chosen period's column)`, the
// previous balance only for a period that starts in January.
template <typename Linha, typename Registro>
void RegistrosDoPeriodo(QStringList &r, const std::vector<Linha> &linhas, const PeriodoRGF &p, Registro registro)
{
    const bool janeiro = PeriodoIniciaEmJaneiro(p.dataInicial(), p.dataFinal());
    const size_t col = size_t(ColunaDoPeriodo(p));
    for (const Linha &l : linhas)
        if (!l.exportar.trimmed().isEmpty())
            r << registro(l, janeiro ? l.v[0] : 0.0, l.v[col]);
}

} // namespace rgf
