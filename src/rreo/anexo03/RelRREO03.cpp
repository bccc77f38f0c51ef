/*
 * Turns the prepared statement lines into a finished landscape document: twelve month columns,
 * their sum and the updated forecast. The lines are first copied into a row source whose fields
 * the detail band reads by name, then the bands are laid out and the report is run before
 * returning. Headings, rules and amounts take their positions from the same column functions, so
 * they stay aligned when a width changes.
 */
#include "rreo/anexo03/RelRREO03.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

// Sums the months on each call, so the printed total cannot drift from the month values; with no
// months it is 0.
double LinhaRelRREO03::total() const
{
    double t = 0;
    for (double v : meses)
        t += v;
    return t;
}

namespace {

// Column geometry (mm, landscape A4 with 6 mm margins: 285 mm of body);
// a month column holds "9.999.999.999,99" in the amounts' font.
constexpr double kEsq = 0;
constexpr double kLargEspec = 62;
constexpr double kLargMes = 15.6;
constexpr double kLargTotal = 18;
constexpr double kLargPrev = 17.5;
constexpr double kLinha = 3.6;

// Left edge of month column i, counted from 0. Index 12 is valid too and gives the right edge of
// the last month: 62 + 12 * 15.6 = 249.2, where the total column starts.
double xMes(int i) { return kEsq + kLargEspec + i * kLargMes; }
double xTotal() { return xMes(12); }
double xPrev() { return xTotal() + kLargTotal; }
// Right edge of the table: 249.2 + 18 + 17.5 = 284.7 mm, just inside the 285 mm body. Widening any
// column needs the same amount taken from another.
double xFim() { return xPrev() + kLargPrev; }

// Index 0 gives "M01" and 11 gives "M12". The row source and the detail band both build the name
// here, so they cannot disagree.
QString campoValorMes(int i) { return QStringLiteral("M%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO03(const DadosRelRREO03 &d)
{
    QStringList campos = {QStringLiteral("NOCAT")};
    for (int i = 0; i < 12; ++i)
        campos << campoValorMes(i);
    campos << QStringLiteral("TOTAL") << QStringLiteral("PREV_ATUAL");
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    for (const LinhaRelRREO03 &l : d.linhas) {
        // Values go in by position, in the order of campos: name, months, total, forecast. A line
        // must bring exactly 12 months, or the last two values land under the wrong fields.
        QVariantList row = {l.nocat};
        for (double v : l.meses)
            row << v;
        row << l.total() << l.prevAtual;
        fonte->addRow(row);
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo III"), fonte);

    const double w = xFim();
    const QString &fam = kFonteRel;

    // --- headings
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 31);
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, w, 7, {QStringLiteral("ANEXO XXVII")}, d.cabecalho, d.rotuloReferencia);
        y = 7;
    }
    CabecalhoEntidadeRel(ph, y, w, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"),
                          QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 3 (LRF, Art. 53, inciso I)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- column heads
    auto &ch = r.columnHeader(11);
    ch.rect({0, 0, w, 11}).pen(0.2);
    ch.label(QStringLiteral("ESPECIFICAÇÃO"), {0, 0, kLargEspec, 11}).font(fam, 7, true).center().vcenter();
    ch.label(QStringLiteral("EVOLUÇÃO DA RECEITA REALIZADA NOS ÚLTIMOS 12 MESES"), {xMes(0), 0, 12 * kLargMes, 5})
        .font(fam, 7, true)
        .center()
        .vcenter();
    ch.hline(xMes(0), xTotal(), 5);
    for (int i = 0; i < 12; ++i) {
        // The first rule runs the full height to close off the description column; the others
        // start at 5, below the heading that spans all months.
        ch.vline(xMes(i), i == 0 ? 0 : 5, 11);
        ch.label(d.titulosMeses.value(i), {xMes(i), 5, kLargMes, 6}).font(fam, 6.5, true).center().vcenter();
    }
    ch.vline(xTotal(), 0, 11);
    ch.label(QStringLiteral("TOTAL"), {xTotal(), 0.5, kLargTotal, 3.4}).font(fam, 6.5, true).center();
    ch.label(QStringLiteral("(ÚLTIMOS"), {xTotal(), 3.9, kLargTotal, 3.4}).font(fam, 6.5, true).center();
    ch.label(QStringLiteral("12 MESES)"), {xTotal(), 7.3, kLargTotal, 3.4}).font(fam, 6.5, true).center();
    ch.vline(xPrev(), 0, 11);
    ch.label(QStringLiteral("PREVISÃO"), {xPrev(), 2, kLargPrev, 3.4}).font(fam, 6.5, true).center();
    ch.label(QStringLiteral("ATUALIZADA"), {xPrev(), 5.4, kLargPrev, 3.4}).font(fam, 6.5, true).center();

    // --- one line per statement line
    auto &det = r.detail(kLinha);
    // A long name may grow the band, which is why the vertical rules below stretch with it.
    det.field(QStringLiteral("NOCAT"), {0.8, 0, kLargEspec - 1.6, kLinha}).font(fam, 6.5).stretch();
    for (int i = 0; i < 12; ++i)
        det.field(campoValorMes(i), {xMes(i), 0, kLargMes - 0.6, kLinha}).font(fam, 5.5).mask(d.mascara).right();
    det.field(QStringLiteral("TOTAL"), {xTotal(), 0, kLargTotal - 0.6, kLinha}).font(fam, 5.5).mask(d.mascara).right();
    det.field(QStringLiteral("PREV_ATUAL"), {xPrev(), 0, kLargPrev - 0.6, kLinha}).font(fam, 5.5).mask(d.mascara).right();
    det.vline(0, 0, kLinha).stretchWithBand();
    // Runs to 12 inclusive: the thirteenth rule separates the last month from the total.
    for (int i = 0; i <= 12; ++i)
        det.vline(xMes(i), 0, kLinha).stretchWithBand();
    det.vline(xPrev(), 0, kLinha).stretchWithBand();
    det.vline(w, 0, kLinha).stretchWithBand();

    // --- signatures
    auto &sum = r.summary(d.assinaturas.assinar ? 24 : 2);
    // Closes the table at the bottom, as the detail band draws only vertical rules.
    sum.hline(0, w, 0);
    RegiaoAssinaturasRel(sum, d.assinaturas, 4, w);

    // --- footer
    RodapeAnexoRel(r, d.cabecalho, w);

    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
