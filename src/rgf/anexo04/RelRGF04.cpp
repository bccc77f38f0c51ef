/*
 * Lays out the annex as a main report over the credit operations, with a subreport in its summary
 * band for the checking of the limits, and runs it into a finished document. The lines are split
 * between two row sources by grupo, and both tables share the same column edges so that their
 * rules line up. All texts and amounts come ready from the caller; nothing is calculated here but
 * positions.
 */
#include "rgf/anexo04/RelRGF04.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
constexpr double kW = 197.3;   // A4 portrait less 6.35 mm each side
constexpr double kX1 = 130;    // first value column
// Leaves 33.5 mm for the first value column and 33.8 mm for the second.
constexpr double kX2 = 163.5;  // second value column
// Base height of a row; a long NOME makes the band taller.
constexpr double kLinha = 3.6;

} // namespace

// The lines should arrive with equal PAGINA and GRUPO values next to each other, as LinhasPadrao
// orders them, because both tables draw a rule where a group ends.
std::shared_ptr<rpt::Document> MontaRelRGF04(const DadosRelRGF04 &d)
{
    // addRow below passes its values by position, so the two lists must keep the same order.
    const QStringList campos{QStringLiteral("NOME"), QStringLiteral("PERIODO"), QStringLiteral("ACUMULADO"),
                             QStringLiteral("PAGINA"), QStringLiteral("GRUPO"), QStringLiteral("ORDEM")};
    auto principal = std::make_shared<rpt::RowsDataSource>(campos);
    auto apuracao = std::make_shared<rpt::RowsDataSource>(campos);
    for (const LinhaAnx4 &l : d.linhas)
        (l.grupo == 1 ? principal : apuracao)->addRow({l.nome, l.periodo, l.acumulado, l.pagina, l.grupo, l.ordem});

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35, 6.35, 6.35, 6.35);
    r.documentTitle(QStringLiteral("RGF - Anexo IV")).dataSource(principal);

    // --- heading
    const double yPI = d.layoutPI ? 26 : 0;
    // The extra block takes 25 mm and a gap of 1 mm, so the header grows from 46 to 72 mm and
    // everything after the block moves down by yPI.
    auto &ph = r.pageHeader(46 + yPI);
    if (d.layoutPI) {
        auto &pi = ph.region(QStringLiteral("ppR1"), {0, 0, kW, 25});
        pi.label(QStringLiteral("ANEXO XL"), {0, 0, kW, 4}).font(kFonte, 10, true).center();
        pi.label(d.cabecalho.clnt1, {0, 4, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.cabecalho.endCgc, {0, 7.5, kW, 3.5}).font(kFonte, 8).center();
        pi.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 11, kW, 3.5}).font(kFonte, 8).center();
        pi.label(QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"), {0, 14.5, kW, 3.5}).font(kFonte, 8, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 18, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.referenciaPI, {0, 21.5, kW * 0.7, 3.5}).name(QStringLiteral("PERI1")).font(kFonte, 8);
        pi.system(rpt::SystemVar::PageXofY, {kW * 0.7, 21.5, kW * 0.3, 3.5}).font(kFonte, 8).right();
        pi.hline(0, kW, 25);
    }
    const double y = yPI;
    ph.label(d.entidade, {0, y, kW, 5.5}).name(QStringLiteral("cli1")).font(kFonte, 14, true).center();
    ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, y + 6, kW, 4.5}).font(kFonte, 10).center();
    ph.label(QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"), {0, y + 10.5, kW, 4.5}).font(kFonte, 10, true).center();
    ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, y + 15, kW, 4.5}).font(kFonte, 10).center();
    ph.label(d.rotuloPeriodo, {0, y + 19.5, kW, 4.5}).name(QStringLiteral("PERI")).font(kFonte, 10).center();
    ph.label(QStringLiteral("RGF – ANEXO 4 (LRF, art. 55, inciso I, alínea \"d\" e inciso III alínea \"c\")"),
             {0, y + 25, kW * 0.7, 3})
        .font(kFonte, 7);
    ph.label(d.rotuloUnidade, {kW * 0.7, y + 25, kW * 0.3, 3}).name(QStringLiteral("ppunid")).font(kFonte, 7).right();
    // The column heading begins 28.5 mm below y and is 16 mm high, ending at 44.5 mm, within the
    // 46 mm reserved. Raise the header height if this block grows.
    const double yc = y + 28.5;
    const QString tipo = d.semestre ? QStringLiteral("Semestre") : QStringLiteral("Quadrimestre");
    ph.rect({0, yc, kW, 16}).pen(0.2).fill(QColor(220, 220, 220));
    ph.label(QStringLiteral("OPERAÇÕES DE CRÉDITO"), {0, yc, kX1, 16}).font(kFonte, 8, true).center().vcenter();
    ph.vline(kX1, yc, yc + 16);
    ph.label(QStringLiteral("VALOR REALIZADO"), {kX1, yc + 0.5, kW - kX1, 4}).font(kFonte, 8, true).center();
    ph.hline(kX1, kW, yc + 5);
    ph.label(QStringLiteral("No ") + tipo + QStringLiteral("\nde Referência"), {kX1, yc + 6, kX2 - kX1, 9})
        .name(QStringLiteral("lblNo"))
        .font(kFonte, 7)
        .center()
        .wrap();
    // Starts 5 mm down, under the horizontal rule, so that "VALOR REALIZADO" spans both value
    // columns.
    ph.vline(kX2, yc + 5, yc + 16);
    ph.label(QStringLiteral("Até o ") + tipo + QStringLiteral("\nde Referência (a)"), {kX2, yc + 6, kW - kX2, 9})
        .name(QStringLiteral("lblAte"))
        .font(kFonte, 7)
        .center()
        .wrap();

    // --- the operations
    r.group(QStringLiteral("PAGINA")).footer(0.1).hline(0, kW, 0);
    auto &det = r.detail(kLinha);
    // Long names wrap and stretch the row; the vertical rules below stretch with the band so that
    // the frame stays closed.
    det.field(QStringLiteral("NOME"), {1, 0, kX1 - 2, kLinha}).font(kFonte, 7).stretch();
    det.field(QStringLiteral("PERIODO"), {kX1, 0, kX2 - kX1 - 1, kLinha}).font(kFonte, 7).mask(d.mascara).right();
    det.field(QStringLiteral("ACUMULADO"), {kX2, 0, kW - kX2 - 1, kLinha}).font(kFonte, 7).mask(d.mascara).right();
    det.vline(0, 0, kLinha).stretchWithBand();
    det.vline(kX1, 0, kLinha).stretchWithBand();
    det.vline(kX2, 0, kLinha).stretchWithBand();
    det.vline(kW, 0, kLinha).stretchWithBand();

    // --- the checking of the limits
    auto &sum = r.summary(12);
    // Placed in the summary band, so the checking table prints once, after the last operation, 3
    // mm below it. It has its own rows and its own title.
    rpt::Report &sub = sum.subReport({0, 3, kW, 5}, QStringLiteral("SubApuracao"));
    sub.dataSource(apuracao);
    auto &tit = sub.title(8);
    tit.rect({0, 0, kW, 8}).pen(0.2).fill(QColor(220, 220, 220));
    tit.label(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DOS LIMITES"), {1, 0, kX1 - 2, 8}).font(kFonte, 8, true).vcenter();
    tit.vline(kX1, 0, 8);
    tit.label(QStringLiteral("VALOR"), {kX1, 0, kX2 - kX1, 8}).font(kFonte, 8, true).center().vcenter();
    tit.vline(kX2, 0, 8);
    tit.label(QStringLiteral("% SOBRE A RCL"), {kX2, 0, kW - kX2, 8}).font(kFonte, 8, true).center().vcenter();
    // Closes each GRUPO with a thin rule. In the standard lines every checking line has a group of
    // its own, so each row gets one.
    sub.group(QStringLiteral("GRUPO")).footer(0.1).hline(0, kW, 0);
    auto &da = sub.detail(kLinha);
    da.field(QStringLiteral("NOME"), {1, 0, kX1 - 2, kLinha}).font(kFonte, 7).stretch();
    da.field(QStringLiteral("PERIODO"), {kX1, 0, kX2 - kX1 - 1, kLinha}).font(kFonte, 7).mask(d.mascara).right();
    // The percentage column prints ACUMULADO, not perc, so the caller must have put the percentage
    // there for these lines. The mask is fixed because d.mascara is meant for the amounts.
    da.field(QStringLiteral("ACUMULADO"), {kX2, 0, kW - kX2 - 1, kLinha})
        .font(kFonte, 7)
        .mask(QStringLiteral("#,0.00;-#,0.00"))
        .right();
    da.vline(0, 0, kLinha).stretchWithBand();
    da.vline(kX1, 0, kLinha).stretchWithBand();
    da.vline(kX2, 0, kLinha).stretchWithBand();
    da.vline(kW, 0, kLinha).stretchWithBand();
    // With signatures the band is 28 mm high, otherwise 4 mm. Its first rule closes the frame of
    // the table above.
    auto &fimSub = sub.summary(d.assinaturas.assinar ? 28 : 4);
    fimSub.hline(0, kW, 0);
    rreo::RegiaoAssinaturasRel(fimSub, d.assinaturas, 4, kW);

    // --- footer
    auto &pf = r.pageFooter(7);
    // The footer is divided into shares of 50, 10 and 40 % of the width; the middle one stays
    // blank unless audesp is set.
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.5, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    if (d.audesp)
        pf.label(QStringLiteral("audesp"), {kW * 0.5, 1, kW * 0.1, 3}).font(kFonte, 6);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    // The layout is run here, while it and its row sources still exist, and the caller shares
    // ownership of the resulting document.
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
