/*
 * Lays out twelve monthly amounts and their total for each expense line on landscape A4. Amounts
 * arrive in reais and are divided by the printed unit here, both in the rows of the detail and in
 * the summary, while shares are printed undivided. Lines are sorted by page: 2 goes to the limits
 * block, 3 to the monthly summary, and the others to the data source, under column names that the
 * detail band builds again with the same function. The December flag decides whether the table
 * ends after the total or takes one more column, and heading, detail and summary all follow it.
 */
#include "rgf/anexo01/RelRGF01Mes.h"

#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

const QString kFonteMes = QStringLiteral("Times New Roman");
// 297 mm less the two margins of 6 mm. The columns use 70 + 12 x 15.5 + 17 = 273 mm, which leaves
// 12 mm for the unpaid commitments.
constexpr double kWMes = 285;
constexpr double kDesc = 70;
constexpr double kMes = 15.5;
constexpr double kTotal = 17;
constexpr double kLinhaMes = 3.4;

// k runs from 0 to 12: 0 to 11 give the left edge of a month, and 12 gives 70 + 186 = 256, the
// right edge of the last month, where the total begins.
double xMes(int k) { return kDesc + k * kMes; }
double xTotal() { return xMes(12); }
double xRP() { return xTotal() + kTotal; }
// Gives V00 to V11. The data source and the detail band both take the names from here, so they
// cannot drift apart.
QString campo(int k) { return QStringLiteral("V%1").arg(k, 2, 10, QLatin1Char('0')); }

} // namespace

std::shared_ptr<rpt::Document> MontaRelRGF01Mes(const DadosRelRGF01Mes &d)
{
    const QString mascara = MascaraUnidadeRGF(d.divisor);
    QStringList campos = {QStringLiteral("DESC")};
    for (int k = 0; k < 12; ++k)
        campos << campo(k);
    campos << QStringLiteral("TOTAL") << QStringLiteral("RP");
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    // A divisor of zero or less counts as 1, which avoids a division by zero. Being a double, it
    // also keeps the decimals: 1500 at 1000 gives 1.5 before the mask is applied.
    const double dv = d.divisor > 0 ? d.divisor : 1;
    // These point into d.quadro.linhas, which stays unchanged until the report has been run.
    std::vector<const LinhaMensal *> limites, resumo;
    for (const LinhaMensal &l : d.quadro.linhas) {
        if (l.pagina == 2) {
            limites.push_back(&l);
            continue;
        }
        if (l.pagina == 3) {
            resumo.push_back(&l);
            continue;
        }
        // Reached by the detail lines alone, so a line of type 11 or 12 on page 2 or 3 would still
        // be printed.
        if (!d.mostraLinhasTribunal && (l.tipo == 11 || l.tipo == 12))
            continue;
        // Values are appended in the order of campos: description, twelve months, total, unpaid
        // commitments. A row with another number of months would shift the last two columns.
        QVariantList row = {l.descricao};
        for (double v : l.valores)
            row << v / dv;
        // The unpaid amount is put in the row for any month; only the December layout has a field
        // that prints it.
        row << l.total / dv << l.valorRP / dv;
        fonte->addRow(row);
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).landscape().margins(6, 6, 6, 6);
    r.documentTitle(QStringLiteral("RGF - Anexo I - Mensal")).dataSource(fonte);

    // Both headings share one band: titles above 32 mm, then the 16 mm column heading, which
    // together make the 48 mm.
    auto &ph = r.pageHeader(48);
    if (d.layoutPI) {
        // The court's heading takes the place of the titles.
        auto &pi = ph.region(QStringLiteral("ppR1pi"), {0, 0, kWMes, 28});
        pi.label(QStringLiteral("ANEXO XXXVII"), {0, 0, kWMes, 4}).font(kFonteMes, 10, true).center();
        pi.system(rpt::SystemVar::PageXofY, {kWMes * 0.7, 0, kWMes * 0.3, 4}).font(kFonteMes, 8).right();
        pi.label(d.cabecalho.clnt1, {0, 4, kWMes, 3.5}).font(kFonteMes, 8).center();
        pi.label(d.cabecalho.endCgc, {0, 7.5, kWMes, 3.5}).font(kFonteMes, 8).center();
        pi.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 11, kWMes, 3.5}).font(kFonteMes, 8).center();
        pi.label(QStringLiteral("DEMONSTRATIVO DA DESPESAS COM PESSOAL"), {0, 14.5, kWMes, 3.5}).font(kFonteMes, 8, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 18, kWMes, 3.5}).font(kFonteMes, 8).center();
        pi.label(d.rotuloPeriodo, {0, 21.5, kWMes, 3.5}).name(QStringLiteral("PERImesPI")).font(kFonteMes, 8).center();
    } else {
        ph.label(d.poder, {0, 0, kWMes, 5.5}).name(QStringLiteral("PPPODERm")).font(kFonteMes, 14, true).center();
        ph.label(d.entidade, {0, 5.5, kWMes, 5.5}).name(QStringLiteral("cli1m")).font(kFonteMes, 14, true).center();
        ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 11.5, kWMes, 4}).font(kFonteMes, 10).center();
        ph.label(d.demonstrativo, {0, 15.5, kWMes, 4}).name(QStringLiteral("ppDesmonMES")).font(kFonteMes, 10, true).center();
        ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, 19.5, kWMes, 4}).font(kFonteMes, 10).center();
        ph.label(d.rotuloPeriodo, {0, 23.5, kWMes, 4}).name(QStringLiteral("PERIm")).font(kFonteMes, 10).center();
    }
    ph.label(QStringLiteral("RGF – ANEXO 1 (LRF, art. 55, inciso I, alínea \"a\")"), {0, 28.5, kWMes / 2, 3}).font(kFonteMes, 7);
    ph.label(d.rotuloUnidade, {kWMes / 2, 28.5, kWMes / 2, 3}).name(QStringLiteral("PPUNIDmes")).font(kFonteMes, 7).right();
    const double y = 32;
    // Right edge of the table: 285 mm with the unpaid column, 273 mm without it.
    const double fim = d.dezembro ? kWMes : xRP();
    ph.rect({0, y, fim, 16}).pen(0.2);
    ph.label(QStringLiteral("DESPESA COM PESSOAL"), {0, y, kDesc, 16}).font(kFonteMes, 7, true).center().vcenter();
    ph.label(QStringLiteral("DESPESAS EXECUTADAS (últimos 12 meses)"), {kDesc, y + 0.5, 12 * kMes, 3}).font(kFonteMes, 7, true).center();
    ph.label(QStringLiteral("LIQUIDADAS"), {kDesc, y + 4, 12 * kMes, 3}).font(kFonteMes, 7).center();
    ph.hline(kDesc, xTotal(), y + 7.5);
    for (int k = 0; k < 12; ++k) {
        // The first rule runs the full height, as it also bounds the description. The others start
        // under the group title, which spans all twelve months.
        ph.vline(xMes(k), k == 0 ? y : y + 7.5, y + 16);
        // value() yields an empty heading when there are fewer than twelve titles. The label names
        // run from pp02 to pp13, two ahead of k.
        ph.label(d.quadro.titulos.value(k), {xMes(k), y + 9, kMes, 4}).name(QStringLiteral("pp%1").arg(k + 2, 2, 10, QLatin1Char('0'))).font(kFonteMes, 6.5, true).center();
    }
    ph.vline(xTotal(), y, y + 16);
    ph.label(QStringLiteral("TOTAL\n(últimos 12\nmeses)\n(a)"), {xTotal(), y + 1, kTotal, 14}).font(kFonteMes, 6.5, true).center().wrap();
    if (d.dezembro) {
        ph.vline(xRP(), y, y + 16);
        ph.label(QStringLiteral("INSCRITAS EM\nRESTOS A\nPAGAR NÃO\nPROCESSADOS\n(b)"), {xRP(), y + 0.5, kWMes - xRP(), 15})
            .name(QStringLiteral("Mn1"))
            .font(kFonteMes, 6)
            .center()
            .wrap();
    }

    auto &det = r.detail(kLinhaMes);
    det.field(QStringLiteral("DESC"), {0.8, 0, kDesc - 1.6, kLinhaMes}).font(kFonteMes, 6.5).stretch();
    for (int k = 0; k < 12; ++k)
        det.field(campo(k), {xMes(k), 0, kMes - 0.6, kLinhaMes}).font(kFonteMes, 6).mask(mascara).right();
    det.field(QStringLiteral("TOTAL"), {xTotal(), 0, kTotal - 0.6, kLinhaMes}).font(kFonteMes, 6).mask(mascara).right();
    if (d.dezembro)
        det.field(QStringLiteral("RP"), {xRP(), 0, kWMes - xRP() - 0.6, kLinhaMes}).name(QStringLiteral("ppDBValorRP")).font(kFonteMes, 6).mask(mascara).right();
    det.vline(0, 0, kLinhaMes).stretchWithBand();
    // Thirteen rules for twelve months: the last one, at 256 mm, separates December's place in the
    // window, or whichever month comes last, from the total.
    for (int k = 0; k <= 12; ++k)
        det.vline(xMes(k), 0, kLinhaMes).stretchWithBand();
    // Right edge of the total, drawn in any month; the outer edge after it is needed only when the
    // unpaid column exists.
    det.vline(xRP(), 0, kLinhaMes).stretchWithBand();
    if (d.dezembro)
        det.vline(kWMes, 0, kLinhaMes).stretchWithBand();

    // The summary lines are collected even when they are not asked for; the zero height and the
    // test below keep them off the page.
    const double hResumo = d.resumo ? 3.6 * double(resumo.size()) + 1 : 0;
    const double hLim = 5 + 3.6 * double(limites.size());
    const double hNota = 18, hAudesp = d.audesp ? 8 : 0, hAss = d.assinaturas.assinar ? 22 : 0;
    // The fixed gaps reserved here add up to 4 mm and the cursor uses 3 of them (1 before the
    // monthly summary, 2 after it), so the blocks end 1 mm inside the band.
    auto &sum = r.summary(2 + hResumo + 2 + hLim + hNota + hAudesp + hAss);
    sum.hline(0, fim, 0);
    double ys = 1;
    if (d.resumo) {
        auto &reg = sum.region(QStringLiteral("ppSubRCL"), {0, ys, kWMes, hResumo});
        double yr = 0;
        for (const LinhaMensal *l : resumo) {
            reg.label(l->descricao, {0.8, yr, kDesc - 1.6, 3.6}).font(kFonteMes, 6.5, true);
            for (int k = 0; k < 12; ++k) {
                // Type 90 holds shares, which do not depend on the unit. At 1000, an amount of
                // 1500000 becomes 1500 while a share of 48.25 stays 48.25.
                const double v = l->tipo == 90 ? l->valores[size_t(k)] : l->valores[size_t(k)] / dv;
                reg.label(rpt::formatFloatMask(v, l->tipo == 90 ? QStringLiteral("#,0.00;-#,0.00") : mascara),
                          {xMes(k), yr, kMes - 0.6, 3.6})
                    .font(kFonteMes, 6)
                    .right();
            }
            yr += 3.6;
        }
        ys += hResumo;
    }
    ys += 2;
    // The block ends at the total column even in December, because the limits have a single value
    // each, printed under the totals.
    auto &lim = sum.region(QStringLiteral("ppSubLIMITES"), {0, ys, xRP(), hLim});
    lim.rect({0, 0, xRP(), hLim}).pen(0.2);
    lim.label(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"), {0.8, 0, xTotal(), 5}).font(kFonteMes, 7, true).vcenter();
    lim.label(QStringLiteral("VALOR"), {xTotal(), 0, kTotal, 5}).font(kFonteMes, 7, true).center().vcenter();
    lim.vline(xTotal(), 0, hLim);
    double yl = 5;
    for (const LinhaMensal *l : limites) {
        // Drawn above each row, so the first rule also closes the title; the frame supplies the
        // one under the last row.
        lim.hline(0, xRP(), yl);
        // Type 30 is the share of this block: like type 90 above, it is neither divided nor given
        // the mask of the unit.
        const double v = l->tipo == 30 ? l->total : l->total / dv;
        lim.label(l->descricao, {0.8, yl, xTotal() - 1.6, 3.6}).font(kFonteMes, 6.5);
        lim.label(rpt::formatFloatMask(v, l->tipo == 30 ? QStringLiteral("#,0.00;-#,0.00") : mascara),
                  {xTotal(), yl, kTotal - 0.6, 3.6})
            .font(kFonteMes, 6.5)
            .right();
        yl += 3.6;
    }
    ys += hLim;
    // Line breaks and tabs are part of the text, and the rest wraps to the page width. The label
    // starts 1 mm lower and is 1 mm shorter than hNota, so the cursor can still move by the whole
    // height.
    sum.label(QStringLiteral("Nota: Durante o exercício, somente as despesas liquidadas são consideradas executadas. No "
                             "encerramento do exercício, as despesas não liquidadas inscritas em restos a pagar "
                             "não-processados são também consideradas executadas. \nDessa forma, para maior transparência, "
                             "as despesas executadas estão segregadas em:\n\ta) Despesas liquidadas, consideradas aquelas em "
                             "que houve a entrega do material ou serviço, nos termos do art. 63 da Lei 4.320/64;\n\tb) "
                             "Despesas empenhadas mas não liquidadas, incritas em Restos a Pagar não-processados, "
                             "consideradas liquidadas no encerramento do exercício, por força inciso II do art.35 da Lei "
                             "4.320/64"),
              {0, ys + 1, kWMes, hNota - 1})
        .font(kFonteMes, 8)
        .wrap();
    ys += hNota;
    if (d.audesp) {
        sum.label(QStringLiteral("Observação para AUDESP.\nApuração da Dedução da Despesa com Inativo: Considerar o Valor "
                                 "da Despesa até o Limite da Receita Vinculada ao RPPS"),
                  {0, ys, kWMes, hAudesp})
            .name(QStringLiteral("ppAUDESP_MES"))
            .font(kFonteMes, 7)
            .wrap();
        ys += hAudesp;
    }
    rreo::RegiaoAssinaturasRel(sum, d.assinaturas, ys, kWMes);

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kWMes * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFonteMes, 7);
    pf.label(d.cabecalho.portariaRel, {kWMes * 0.6, 1, kWMes * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonteMes, 7).right();
    // Runs the bands defined above over the rows; whatever is added to the layout must come before
    // it.
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
