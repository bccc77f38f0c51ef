/*
 * Copies the rows it is given into an in-memory data source, describes the bands of the page over
 * that source and runs the report engine to get the finished document. The horizontal positions of
 * the value columns come from xCol, and kOrdem fixes their sequence both when the rows are copied
 * and when the detail fields are placed; the column heads are written out by hand in that same
 * sequence. Nothing is sorted, divided or totalled here, so the rows must arrive in print order
 * and in the printed unit.
 */
#include "rreo/anexo07/RelRREO07.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Column geometry (mm, landscape A4 with 6 mm margins: 285 mm of body).
constexpr double kLargCodigo = 9;
constexpr double kLargNome = 66;
// The widths add up to 9 + 66 + 11 * 19 = 284 mm, 1 mm less than the body, so a wider column has
// to be paid for by another.
constexpr double kLargValor = 19;
constexpr double kLinha = 3.6;

// The detail's value columns, left to right: the processed half, then the
// unprocessed half (whose "Pagos" comes before "Cancelados").
const ValorAnx7 kOrdem[kValoresAnx7] = {RP_ANT, RP_EXER, RP_CANC, RP_PAGO, RP_APAGAR, RPN_ANT,
                                        RPN_EXER, RPN_LIQUIDADO, RPN_PAGO, RPN_CANC, RPN_APAGAR};

// Left edge of value column i, counted from 0: column 5, the first of the unprocessed half, starts
// at 9 + 66 + 5 * 19 = 170 mm.
double xCol(int i) { return kLargCodigo + kLargNome + i * kLargValor; }
double xFim() { return xCol(kValoresAnx7); }

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO07(const DadosRelRREO07 &d)
{
    // The rows below are filled by position, so these names and the values of each row must keep
    // the same sequence.
    QStringList campos = {QStringLiteral("GRUPO"), QStringLiteral("ORGAO"), QStringLiteral("NOME")};
    for (ValorAnx7 c : kOrdem)
        campos << QString::fromLatin1(kCamposValorAnx7[size_t(c)]);
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    for (const LinhaAnx7 &l : d.linhas) {
        QVariantList row = {l.grupo, l.orgao, l.nome};
        for (ValorAnx7 c : kOrdem)
            row << l.v[size_t(c)];
        fonte->addRow(row);
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo VII"), fonte);
    const double w = xFim();
    const QString &fam = kFonteRel;

    // --- headings
    auto &ph = r.pageHeader(d.layoutPI ? 42 : 31);
    double y = 0;
    // The extra region is 11 mm high: that is the difference between the two header heights, 42
    // and 31, and the offset passed on to the entity heading.
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, w, 11,
                          {QStringLiteral("ANEXO XXXI"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ÓRGÃO"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 11;
    }
    CabecalhoEntidadeRel(ph, y, w, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ORGÃO"),
                          QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – Anexo 7 (LRF, art. 53, inciso V)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- column heads
    constexpr double hCab = 18;
    auto &ch = r.columnHeader(hCab);
    ch.rect({0, 0, w, hCab}).border().pen(0.2);
    ch.label(QStringLiteral("PODER / ORGÃO"), {0, 0, kLargCodigo + kLargNome, hCab}).font(fam, 7, true).center().vcenter();
    // Centres the lines of a heading over `span` columns, sharing the height equally: two lines in
    // 9 mm get 4.5 mm each.
    auto cab = [&](int col, int span, double y0, double h, const QStringList &linhas) {
        const double lh = h / std::max<qsizetype>(1, linhas.size());
        for (int i = 0; i < linhas.size(); ++i)
            ch.label(linhas.at(i), {xCol(col), y0 + i * lh, span * kLargValor, lh}).font(fam, 6, true).center().vcenter();
    };
    // Columns 0 to 4 are the processed half and 5 to 10 the unprocessed one. In each half the
    // first two columns share the "Inscritos" heading and the others have a single tall cell.
    for (int half = 0; half < 2; ++half) {
        const int c0 = half == 0 ? 0 : 5;
        const int n = half == 0 ? 5 : 6;
        ch.vline(xCol(c0), 0, hCab);
        cab(c0, n, 0, 5, {half == 0 ? QStringLiteral("RESTOS A PAGAR PROCESSADOS") : QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS")});
        ch.hline(xCol(c0), xCol(c0 + n), 5);
        cab(c0, 2, 5, 4, {QStringLiteral("Inscritos")});
        ch.hline(xCol(c0), xCol(c0 + 2), 9);
        cab(c0, 1, 9, 9, {QStringLiteral("Exercicios"), QStringLiteral("Anteriores")});
        cab(c0 + 1, 1, 9, 9, {QStringLiteral("Em 31 de"), QStringLiteral("Dezembro ") + d.anoAnterior});
        const QStringList resto = half == 0
                                      ? QStringList{QStringLiteral("Cancelados"), QStringLiteral("Pagos"), QStringLiteral("A Pagar")}
                                      : QStringList{QStringLiteral("Liquidados"), QStringLiteral("Pagos"),
                                                    QStringLiteral("Cancelados"), QStringLiteral("A Pagar")};
        for (int i = 0; i < resto.size(); ++i)
            cab(c0 + 2 + i, 1, 5, 13, {resto.at(i)});
        // The rule between the first two columns starts at 9 mm, below their shared heading; the
        // others start at 5 mm, below the title of the half.
        for (int i = 1; i < n; ++i)
            ch.vline(xCol(c0 + i), i < 2 ? 9 : 5, hCab);
    }

    // --- a rule whenever the row kind changes
    auto &g = r.group(QStringLiteral("GRUPO"));
    // The group closes at each change of GRUPO between consecutive rows, so the rule depends on
    // the order in which the rows arrive.
    g.footer(0.5).hline(0, w, 0);

    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("ORGAO"), {0.8, 0, kLargCodigo - 1, kLinha}).font(fam, 6.5);
    det.field(QStringLiteral("NOME"), {kLargCodigo, 0, kLargNome - 0.8, kLinha}).font(fam, 6.5).stretch();
    for (int i = 0; i < kValoresAnx7; ++i)
        det.field(QString::fromLatin1(kCamposValorAnx7[size_t(kOrdem[i])]), {xCol(i), 0, kLargValor - 0.6, kLinha})
            .font(fam, 6)
            .mask(d.mascara)
            .right();
    // A long name makes the band taller, and the vertical rules grow with it so that they still
    // meet those of the next row.
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i <= kValoresAnx7; ++i)
        det.vline(xCol(i), 0, kLinha).stretchWithBand();

    ResumoNotaAssinaturasRel(r, d.assinaturas, false, w);
    RodapeAnexoRel(r, d.cabecalho, w);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
