/*
 * Builds the annex as a paginated document from rows in reais. MontaRelRGF06 splits the rows into
 * the main classes (A and B) and the pension regime (C), sorts each set and divides the amounts by
 * the unit. The main rows go through a data source, with a detail band and a group per class that
 * carries the subtotals; the pension rows are drawn by hand in the summary band. All bands take
 * their column positions from xCol, and the order of amounts is shared by kCampos and valores.
 */
#include "rgf/anexo06/RelRGF06.h"

#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <algorithm>
#include <array>

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
// The A4 width of 210 mm less the two side margins of 6; it has to follow any change to the
// margins set on the report.
constexpr double kW = 198;
constexpr double kDesc = 58;
// Five columns of 23.3 after the 58 of the description end at 174.5, which leaves 23.5 up to kW
// for the cancelled commitments.
constexpr double kCol = 23.3;
constexpr double kLinha = 3.6;
// The order must match valores, since both are indexed by the same k; swapping entries in one
// alone would print amounts under the wrong heading.
const QStringList kCampos = {QStringLiteral("SALDO_ANT_FINAL_PR"), QStringLiteral("INSC_PR"),
                             QStringLiteral("SALDO_ANT_FINAL_NP"), QStringLiteral("INSC_NP"),
                             QStringLiteral("DISPONIBILIDADE")};

// Left edge of amount column k: xCol(2) is 58 + 2 * 23.3 = 104.6. xCol(5) is the edge of the last
// column, which has no field behind it.
double xCol(int k) { return kDesc + k * kCol; }

// Keeps the order of the printed columns, which alternates earlier exercises and the exercise
// itself within each pair.
std::array<double, 5> valores(const LinhaRestos &l)
{
    return {l.saldoAntPR, l.inscPR, l.saldoAntNP, l.inscNP, l.disponibilidade};
}

// The column lines of a band of height h.
void colunas(rpt::Container &b, double h, bool esticar)
{
    // The outer edges 0 and kW are included, so these lines also close the sides of the table.
    for (double x : {0.0, kDesc, xCol(1), xCol(2), xCol(3), xCol(4), xCol(5), kW}) {
        auto &e = b.vline(x, 0, h);
        if (esticar)
            e.stretchWithBand();
    }
}

// One printed line (a destination or a total) with the fixed zero of the
// cancelled commitments' column.
void linhaTexto(rpt::Container &b, double y, const QString &texto, const std::array<double, 5> &v, const QString &mascara,
                const QString &zero, bool negrito)
{
    b.label(texto, {0.8, y, kDesc - 1.6, kLinha}).font(kFonte, 6.5, negrito);
    // The amounts arrive already divided; only the mask is applied here.
    for (int k = 0; k < 5; ++k)
        b.label(rpt::formatFloatMask(v[size_t(k)], mascara), {xCol(k), y, kCol - 0.6, kLinha}).font(kFonte, 6.5, negrito).right();
    b.label(zero, {xCol(5), y, kW - xCol(5) - 0.6, kLinha}).font(kFonte, 6.5, negrito).right();
}

} // namespace

// The work goes in order: select and sort the rows, fill the data source and the grand total,
// describe the bands, then run the report. The summary band needs its height in advance, so the
// pension rows must be selected before it is created.
std::shared_ptr<rpt::Document> MontaRelRGF06(const DadosRelRGF06 &d)
{
    const bool milhares = d.divisor == 1000;
    const QString mascara = MascaraUnidadeRGF(d.divisor);
    // The fixed zero of the last column is plain text, so it has to be chosen by hand to suit the
    // unit.
    const QString zero = milhares ? QStringLiteral("0") : QStringLiteral("0,00");
    // A divisor of zero or less falls back to 1, so the divisions below cannot fail.
    const double dv = d.divisor > 0 ? d.divisor : 1;

    // These hold pointers into d.linhas, not copies; they stay valid because d is not changed
    // during the call.
    std::vector<const LinhaRestos *> principais, previdencia;
    for (const LinhaRestos &l : d.linhas) {
        if (!l.temValor())
            continue;
        // A row whose class is not A, B or C is left out of the report altogether.
        if (l.chave.vinculado == QLatin1String("A") || l.chave.vinculado == QLatin1String("B"))
            principais.push_back(&l);
        else if (l.chave.vinculado == QLatin1String("C"))
            previdencia.push_back(&l);
    }
    // Linked before unlinked; within a class by name, or by source of funds.
    auto ordem = [&](const LinhaRestos *a, const LinhaRestos *b) {
        // Class comes first in either grouping, so the rows of one class stay together for the
        // group on VINCULADO.
        if (a->chave.vinculado != b->chave.vinculado)
            return a->chave.vinculado < b->chave.vinculado;
        if (!d.porFonte)
            return a->nome < b->nome;
        // The parts are compared in turn, a later one counting only when the earlier ones are
        // equal: with the same foninduso, fongrupo "1" and foncodigo "900" come before fongrupo
        // "2" and foncodigo "100".
        return std::tie(a->chave.foninduso, a->chave.fongrupo, a->chave.foncodigo, a->chave.fonro) <
               std::tie(b->chave.foninduso, b->chave.fongrupo, b->chave.foncodigo, b->chave.fonro);
    };
    // The stable sort keeps rows with equal keys in the order they were received.
    std::stable_sort(principais.begin(), principais.end(), ordem);
    // The pension regime is sorted by name even when the report is grouped by source of funds.
    std::stable_sort(previdencia.begin(), previdencia.end(),
                     [](const LinhaRestos *a, const LinhaRestos *b) { return a->nome < b->nome; });

    QStringList nomes = {QStringLiteral("VINCULADO"), QStringLiteral("VINCODIGONOME")};
    nomes << kCampos;
    auto fonte = std::make_shared<rpt::RowsDataSource>(nomes);
    std::array<double, 5> total{};
    for (const LinhaRestos *l : principais) {
        // The values must follow the order of nomes: class, name, then the five amounts.
        QVariantList row = {l->chave.vinculado, l->nome};
        const auto v = valores(*l);
        for (int k = 0; k < 5; ++k) {
            row << v[size_t(k)] / dv;
            // The grand total adds the divided amounts without rounding, so with divisor 1000 two
            // rows of 1500 add 1.5 each and give 3.
            total[size_t(k)] += v[size_t(k)] / dv;
        }
        fonte->addRow(row);
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6, 6, 6, 6);
    r.documentTitle(QStringLiteral("RGF - Anexo VI")).dataSource(fonte);

    // The table heading starts at 30 and is 26 high in both layouts, so only the titles above it
    // differ.
    const double yCab = 30;
    auto &ph = r.pageHeader(yCab + 26);
    if (d.layoutPI) {
        auto &pi = ph.region(QStringLiteral("ppRegPI"), {0, 0, kW, yCab});
        pi.label(d.cabecalho.clnt1, {0, 0, kW, 5}).font(kFonte, 12, true).center();
        pi.label(d.cabecalho.endCgc, {0, 5, kW, 4}).font(kFonte, 8).center();
        pi.label(QStringLiteral("ANEXO XLII"), {0, 9, kW, 4}).font(kFonte, 9, true).center();
        pi.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 13, kW, 4}).font(kFonte, 10).center();
        pi.label(d.titulo, {0, 17, kW, 4}).font(kFonte, 10, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 21, kW, 4}).font(kFonte, 10).center();
        pi.label(d.periodo, {0, 25, kW, 4}).font(kFonte, 9).center();
        pi.system(rpt::SystemVar::PageNumber, {kW - 20, 0, 20, 4}).font(kFonte, 7).right();
    } else {
        ph.system(rpt::SystemVar::PageNumber, {kW - 20, 0, 20, 4}).font(kFonte, 7).right();
        ph.label(d.cabecalho.clnt1, {0, 0, kW, 5}).name(QStringLiteral("CLNT1")).font(kFonte, 12, true).center();
        ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 6, kW, 4}).font(kFonte, 10).center();
        ph.label(d.titulo, {0, 10, kW, 4}).name(QStringLiteral("TIT")).font(kFonte, 10, true).center();
        ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, 14, kW, 4}).font(kFonte, 10).center();
        ph.label(d.periodo, {0, 18, kW, 4}).name(QStringLiteral("PERI")).font(kFonte, 10).center();
    }
    ph.label(QStringLiteral("RGF – ANEXO 6 (LRF, art. 55, inciso III, alínea \"b\")"), {0, yCab - 4, kW / 2, 3}).font(kFonte, 7);
    ph.label(d.rotuloUnidade, {kW / 2, yCab - 4, kW / 2, 3}).name(QStringLiteral("ppUnidade")).font(kFonte, 7).right();
    ph.rect({0, yCab, kW, 26}).pen(0.2);
    ph.label(QStringLiteral("DESTINAÇÃO DE RECURSOS"), {0, yCab, kDesc, 26}).font(kFonte, 7, true).center().vcenter();
    ph.label(QStringLiteral("RESTOS A PAGAR INSCRITOS"), {kDesc, yCab + 0.5, 4 * kCol, 4}).font(kFonte, 6.5, true).center();
    ph.hline(kDesc, xCol(4), yCab + 5);
    ph.label(QStringLiteral("Liquidados e Não\nPagos"), {kDesc, yCab + 5.5, 2 * kCol, 7}).font(kFonte, 6.5, true).center().wrap();
    ph.label(QStringLiteral("Empenhados e Não\nLiquidados"), {xCol(2), yCab + 5.5, 2 * kCol, 7}).font(kFonte, 6.5, true).center().wrap();
    ph.hline(kDesc, xCol(4), yCab + 13);
    // Even columns belong to earlier exercises and odd ones to the exercise itself, under each of
    // the two pairs above.
    for (int k = 0; k < 4; ++k)
        ph.label(k % 2 == 0 ? QStringLiteral("De Exercícios\nAnteriores") : QStringLiteral("Do Exercício"),
                 {xCol(k), yCab + 14, kCol, 10})
            .font(kFonte, 6.5, true)
            .center()
            .vcenter()
            .wrap();
    ph.label(QStringLiteral("DISPONIBILIDADE\nDE CAIXA\nLÍQUIDA (ANTES\nDA INSCRIÇÃO\nEM RESTOS A \nPAGAR NÃO \nPROCESSADOS\nDO EXERCÍCIO)"),
             {xCol(4), yCab, kCol, 26})
        .font(kFonte, 5.5, true)
        .center()
        .vcenter()
        .wrap();
    ph.label(QStringLiteral("EMPENHOS\nNÃO\nLIQUIDADOS\nCANCELADOS\n(NÃO\nINSCRITOS POR\nINSUFICIÊNCIA\nFINANCEIRA)"),
             {xCol(5), yCab, kW - xCol(5), 26})
        .font(kFonte, 5.5, true)
        .center()
        .vcenter()
        .wrap();
    // These three lines run the full height, while the next ones start lower, at 5 or 13, so as
    // not to cut through the headings that span several columns.
    for (double x : {kDesc, xCol(4), xCol(5)})
        ph.vline(x, yCab, yCab + 26);
    ph.vline(xCol(2), yCab + 5, yCab + 26);
    ph.vline(xCol(1), yCab + 13, yCab + 26);
    ph.vline(xCol(3), yCab + 13, yCab + 26);

    auto &g = r.group(QStringLiteral("VINCULADO"));
    g.keepWithDetail();
    auto &gh = g.header(kLinha + 0.6);
    gh.expr(
          [](const rpt::RecordContext &c) {
              // Two answers are enough because only classes A and B enter the data source.
              return c.value(QStringLiteral("VINCULADO")).toString() == QLatin1String("A")
                         ? QStringLiteral("RECURSOS VINCULADOS")
                         : QStringLiteral("RECURSOS NÃO VINCULADOS");
          },
          {0.8, 0.3, kDesc - 1.6, kLinha})
        .font(kFonte, 6.5, true);
    colunas(gh, kLinha + 0.6, false);
    auto &gf = g.footer(kLinha + 0.6);
    gf.hline(0, kW, 0);
    gf.expr(
          [](const rpt::RecordContext &c) {
              return c.value(QStringLiteral("VINCULADO")).toString() == QLatin1String("A")
                         ? QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (I)")
                         : QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)");
          },
          {0.8, 0.3, kDesc - 1.6, kLinha})
        .font(kFonte, 6.5, true);
    // The subtotals sum the data source fields, which are already divided, so no divisor is
    // applied here.
    for (int k = 0; k < 5; ++k)
        gf.sum(kCampos.at(k), {xCol(k), 0.3, kCol - 0.6, kLinha}).font(kFonte, 6.5, true).mask(mascara).right();
    gf.label(zero, {xCol(5), 0.3, kW - xCol(5) - 0.6, kLinha}).font(kFonte, 6.5, true).right();
    colunas(gf, kLinha + 0.6, false);
    gf.hline(0, kW, kLinha + 0.6);

    auto &det = r.detail(kLinha);
    // A long name can make the line taller, which is why the column lines of this band, unlike
    // those of the group bands, stretch with it.
    det.field(QStringLiteral("VINCODIGONOME"), {0.8, 0, kDesc - 1.6, kLinha}).font(kFonte, 6.5).stretch();
    for (int k = 0; k < 5; ++k)
        det.field(kCampos.at(k), {xCol(k), 0, kCol - 0.6, kLinha}).font(kFonte, 6.5).mask(mascara).right();
    det.label(zero, {xCol(5), 0, kW - xCol(5) - 0.6, kLinha}).font(kFonte, 6.5).right();
    colunas(det, kLinha, true);

    // The summary: total (III), the pension regime apart, the note, the signatures.
    std::array<double, 5> totalPrev{};
    for (const LinhaRestos *l : previdencia) {
        const auto v = valores(*l);
        for (int k = 0; k < 5; ++k)
            totalPrev[size_t(k)] += v[size_t(k)] / dv;
    }
    // Title space of 6, one line per row plus the total, and a gap of 2: two rows need 6 + 3 * 3.6
    // + 2 = 18.8. With no pension rows the block takes no height and is not drawn.
    const double hPrev = previdencia.empty() ? 0 : 6 + kLinha * double(previdencia.size() + 1) + 2;
    const double hAss = d.assinaturas.assinar ? 24 : 0;
    // The height has to equal the steps that y takes below: total line, pension block, 8 for the
    // note, and 24 when there are signatures. A new item in the summary must be added in both
    // places.
    auto &sum = r.summary(kLinha + 2 + hPrev + 8 + hAss);
    sum.rect({0, 0, kW, kLinha + 0.6}).pen(0.2);
    // The total (III) covers classes A and B only; the pension regime has a total of its own
    // below.
    linhaTexto(sum, 0.3, QStringLiteral("TOTAL (III) = (I+II)"), total, mascara, zero, true);
    double y = kLinha + 2;
    if (!previdencia.empty()) {
        auto &reg = sum.region(QStringLiteral("ppSubPrevidencia"), {0, y, kW, hPrev});
        reg.rect({0, 0, kW, hPrev - 2}).pen(0.2);
        reg.label(QStringLiteral("REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES"), {0.8, 0.5, kW, 5}).font(kFonte, 7, true);
        double yr = 6;
        for (const LinhaRestos *l : previdencia) {
            // A copy is divided, so the caller's rows stay in reais.
            std::array<double, 5> v = valores(*l);
            for (double &x : v)
                x /= dv;
            linhaTexto(reg, yr, l->nome, v, mascara, zero, false);
            yr += kLinha;
        }
        // yr now stands just below the last row; the total drawn from here ends at hPrev - 2, the
        // bottom edge of the frame.
        reg.hline(0, kW, yr);
        linhaTexto(reg, yr, QStringLiteral("TOTAL"), totalPrev, mascara, zero, true);
        y += hPrev;
    }
    sum.label(d.porFonte ? QStringLiteral("* Relatório agrupado por fonte de recurso (grupo.codigo.detalhamento)")
                         : QStringLiteral("* Relatório agrupado por código de aplicação (grupo.codigo)"),
              {0, y + 1, kW, 4})
        .name(QStringLiteral("ppLblTipo"))
        .font(kFonte, 7);
    y += 8;
    rreo::RegiaoAssinaturasRel(sum, d.assinaturas, y, kW);

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
