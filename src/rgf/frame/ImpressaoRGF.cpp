/*
 * Carries the print run and form state that the annexes share, with each annex's own steps
 * supplied through the virtual `imprime`. FormCreate and FormShow load the heading into `m_cab`,
 * and FormShow also makes sure the limits table exists. BtnImprimirClick settles the period, then
 * builds the captions and stores the typed RCL before `imprime` runs, so helpers that read
 * `m_rotuloEntidade` and `m_rotuloPeriodo` belong inside that run.
 */
#include "rgf/frame/ImpressaoRGF.h"

#include "rgf/frame/ArquivosRGF.h"
#include "rgf/frame/PlanilhaRGF.h"
#include "rgf/frame/PublicacaoRGF.h"
#include "rreo/frame/FimImpressao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace rgf {

namespace {

using w284::ui::MessageKind;

} // namespace

// Both functions give the same number with two meanings: how many period columns to fill, and the
// index of the chosen one when slot 0 holds the previous exercise. The second four-month period
// has `indice` 1, so two columns are filled and column 2 is the chosen one.
int ColunasDoPeriodo(const PeriodoRGF &p) { return p.indice + 1; }
int ColunaDoPeriodo(const PeriodoRGF &p) { return p.indice + 1; }

void TImpressaoRGFPeriodo::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
}

std::optional<PeriodoRGF> TImpressaoRGFPeriodo::periodoEscolhido() const
{
    return PeriodoEscolhido(c, m_cab.exercicio.toInt());
}

void TImpressaoRGFPeriodo::FormShow()
{
    AplicaModoExportacao(c, m_ctx.geraSigap(), chamada());
    m_cab = m_ctx.cabecalho();
    GaranteLimites(m_ctx.tabelas(), kLimites, importaAnterior);
    c.grpRCLVisivel = m_cab.est == QLatin1String("RO");
    if (!c.grpRCLVisivel)
        return;
    const int anterior = m_cab.exercicio.toInt() - 1;
    c.grpRCLTitulo = QStringLiteral(" Valor Total da RCL em ") + QString::number(anterior) + QLatin1Char(' ');
    rreo::IStoredTables &store = m_ctx.tabelas();
    TClientDataSet t(QStringLiteral("cdsRCLTOT"));
    if (!store.load(kRclTotRO, t)) {
        t.FieldDefs().clear();
        t.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
        t.FieldDefs().Add(QStringLiteral("RCL"), ftFloat);
        t.CreateDataSet();
        store.save(kRclTotRO, t);
    }
    if (t.Locate(QStringLiteral("ANO"), {anterior})) {
        const TField *f = t.FieldByName(QStringLiteral("RCL"));
        c.edRCL = f->IsNull() ? 0.0 : f->AsFloat();
        return;
    }
    // The row is added now, with a null RCL, because gravaRclRO only edits an existing row and
    // returns silently when there is none. For exercise 2014 the row has ANO 2013.
    t.Append();
    t.FieldByName(QStringLiteral("ANO"))->SetAsInteger(anterior);
    t.Post();
    store.save(kRclTotRO, t);
}

void TImpressaoRGFPeriodo::FormClose()
{
    // A failed save is shown as a message and goes no further, so it doesn't interrupt the closing
    // of the form.
    try {
        gravaRclRO();
    } catch (const std::exception &e) {
        w284::ui::message(MessageKind::Erro, QString::fromUtf8(e.what()));
    }
}

void TImpressaoRGFPeriodo::gravaRclRO()
{
    if (m_cab.est != QLatin1String("RO"))
        return;
    TClientDataSet t(QStringLiteral("cdsRCLTOT"));
    if (!m_ctx.tabelas().load(kRclTotRO, t) || !t.Locate(QStringLiteral("ANO"), {m_cab.exercicio.toInt() - 1}))
        return;
    t.Edit();
    t.FieldByName(QStringLiteral("RCL"))->SetAsFloat(c.edRCL);
    t.Post();
    m_ctx.tabelas().save(kRclTotRO, t);
}

bool TImpressaoRGFPeriodo::BtnImprimirClick()
{
    const std::optional<PeriodoRGF> periodo = confereperiodo();
    if (!periodo)
        return false;
    const int partes = partesImpressao();
    m_ui.cursorOcupado(true);
    m_ui.progresso(0, partes);
    m_pdf.clear();
    m_arquivoTexto.clear();
    esquece();
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, partes, [&] {
        m_rotuloPeriodo = RotuloPeriodoRGF(*periodo);
        m_rotuloEntidade = NomeEntidadeRGF(m_ctx.conexao(), m_ctx.entidadeSelecionada(), m_cab.clnt1);
        // Has to precede `imprime`: rclDasColunas takes the typed value from the stored table, not
        // from `c.edRCL`.
        gravaRclRO();
        return imprime(*periodo);
    });
}

std::optional<PeriodoRGF> TImpressaoRGFPeriodo::confereperiodo()
{
    m_cab = m_ctx.cabecalho();
    return ExigePeriodo(periodoEscolhido(), c.op, m_ui);
}

std::optional<TImpressaoRGFPeriodo::ColunasRcl>
TImpressaoRGFPeriodo::rclDasColunas(const PeriodoRGF &p, const QString &mensagemSemTabela, const QStringList &nomesPeriodo)
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    if (!store.exists(kAnx3Tot)) {
        AvisaCalcularAnexo3(mensagemSemTabela);
        return std::nullopt;
    }
    TClientDataSet tot(QStringLiteral("cdsTot"));
    store.load(kAnx3Tot, tot);
    bool temLinha = false;
    for (tot.First(); !tot.Eof(); tot.Next())
        if (tot.FieldByName(QStringLiteral("ANO"))->AsInteger() == p.exercicio) {
            temLinha = true;
            break;
        }
    auto coluna = [&](const QString &nome) {
        // A missing row, a missing column and a null value all count as 0, which for the chosen
        // period means at the end that its revenue was not computed.
        const TField *f = temLinha ? tot.FindField(nome) : nullptr;
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    ColunasRcl r;
    // A negative previous balance becomes 0. In RO a positive typed value replaces the stored one;
    // a null, zero or negative one leaves it in place.
    double r0 = std::max(0.0, coluna(QStringLiteral("SALD_ANT")));
    if (m_cab.est == QLatin1String("RO")) {
        TClientDataSet ro(QStringLiteral("cdsRCLTOT"));
        if (store.load(kRclTotRO, ro) && ro.Locate(QStringLiteral("ANO"), {p.exercicio - 1})) {
            const TField *f = ro.FieldByName(QStringLiteral("RCL"));
            if (!f->IsNull() && f->AsFloat() > 0)
                r0 = f->AsFloat();
        }
    }
    // Slot 0 is marked as filled only for a positive value, while the period slots below are
    // marked even when they hold 0.
    if (r0 > 0) {
        r.v[0] = r0;
        r.preenchida[0] = true;
    }
    // The bimester that ends each column's period.
    const QStringList bims = p.semestral() ? QStringList{QStringLiteral("BIM3"), QStringLiteral("BIM6")}
                                           : QStringList{QStringLiteral("BIM2"), QStringLiteral("BIM4"), QStringLiteral("BIM6")};
    // `n` must not pass the length of `bims` (3, or 2 for semesters). The first semester gives n =
    // 1 and reads BIM3 into slot 1; the third four-month period reads BIM2, BIM4 and BIM6 into
    // slots 1 to 3.
    const int n = ColunasDoPeriodo(p);
    for (int k = 0; k < n; ++k) {
        r.v[size_t(k + 1)] = coluna(bims.at(k));
        r.preenchida[size_t(k + 1)] = true;
    }
    // Only the chosen period's column decides; earlier columns at 0 are returned as they are.
    if (r.v[size_t(n)] > 0)
        return r;
    OfereceCalculoAnexo3(nomesPeriodo.value(p.indice), abreFormulario);
    return std::nullopt;
}

void TImpressaoRGFPeriodo::cabecalhoRel(CabecalhoRelRGF &d, const PeriodoRGF &p, bool desdeJaneiro) const
{
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.entidade = m_rotuloEntidade;
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    d.mascara = MascaraUnidadeRGF(divisor());
    // `rg` counts only while its choice is visible, which FormCreate allows just for PI.
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.referenciaPI = ReferenciaPIRGF(p, desdeJaneiro);
    d.ano = m_cab.exercicio;
    d.periodo = p;
}

void TImpressaoRGFPeriodo::visualizaEPublica(const PeriodoRGF &p, std::shared_ptr<rpt::Document> doc,
                                             const QString &prefixo, const QString &codigo, const QString &relatorio)
{
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, prefixo + p.sufixoPdf());
    rreo::PublicaPdf(m_ctx, m_cab, *doc, prefixo + p.sufixoPdf(), {codigo, relatorio, p.textoCombo()}, m_pdf);
}

void TImpressaoRGFPeriodo::arquivoTexto(int anexo, const PeriodoRGF &p, const QStringList &registros)
{
    GravaArquivoTextoRGF(m_ctx, anexo, p.dataFinal(), m_arquivoTexto, [&] { return registros; });
}

rreo::IWorkbookFiller *TImpressaoRGFPeriodo::abrePlanilha(int folha)
{
    const PlanilhaMaranhao pm = EscolhePlanilhaMaranhao(m_cab, m_ui);
    if (!pm)
        return nullptr;
    // The workbook has to be open and the sheet selected before the cells are written. Callers
    // must test for the null returned above when there is no workbook to fill.
    pm.w->abre(pm.arquivo);
    pm.w->selecionaPlanilha(folha);
    pm.w->escreve(QStringLiteral("A3"), m_rotuloEntidade);
    pm.w->escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    return pm.w;
}

} // namespace rgf
