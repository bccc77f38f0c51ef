/*
 * Builds the printed annex XIII from plain data, with no access to the datasets or the store. The
 * partnership rows feed the main detail band and the expense rows feed a sub-report in the
 * summary, which prints after them. Column positions in both parts come from the width constants
 * below, so headings, amounts and vertical lines stay aligned when a width changes. The bold
 * lookup also serves the screen grid.
 */
#include "rreo/anexo13/RelRREO13.h"

#include "rreo/anexo13/RREO_ANX13.h"
#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Landscape A4 with 6 mm margins: 285 mm of body.
constexpr double kLarg = 285;
constexpr double kLargTitulo = 125;
// (285 - 125) / 4 gives 40 mm for each of the four amount columns.
constexpr double kColEsp = (kLarg - kLargTitulo) / 4;
constexpr double kLargTituloDes = 65;
// (285 - 65) / 11 gives 20 mm for each year.
constexpr double kColDes = (kLarg - kLargTituloDes) / 11;
constexpr double kLinha = 4;
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

QString coluna(int i) { return QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0')); }

// Draws the lines of a heading one under the other, each with an equal share of the height: three
// lines in 14 mm get about 4.67 mm each.
void titulos(rpt::Band &b, double x, double y, double larg, double alt, const QStringList &linhas)
{
    const double lh = alt / linhas.size();
    for (int j = 0; j < linhas.size(); ++j)
        b.label(linhas.at(j), {x, y + j * lh, larg, lh}).font(kFonteRel, 6.5, true).center().vcenter();
}

} // namespace

bool LinhaNegritoAnx13(int seq)
{
    for (const LinhaFixaAnx13 &l : LinhasEspAnx13())
        if (l.seq == seq)
            return l.negrito;
    return false;
}

std::shared_ptr<rpt::Document> MontaRelRREO13(const DadosRelRREO13 &d)
{
    const QStringList camposEsp = {QStringLiteral("SALDO_INICIAL"), QStringLiteral("BIMESTRE"),
                                   QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")};
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("SEQ"), QStringLiteral("TITULO")} +
                                                       camposEsp);
    // The values follow the field order given to the source. SEQ is not printed, but the bold
    // handler reads it.
    for (const LinhaEspRel13 &l : d.especificacao)
        fonte->addRow({l.seq, l.titulo, l.valores[0], l.valores[1], l.valores[2], l.valores[3]});

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo XIII"), fonte);

    // The PI block takes 12 mm at the top, hence 38 instead of 26; y moves the common header down
    // by the same amount.
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 26);
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 12,
                          {QStringLiteral("ANEXO XVII"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PUBLICO-PRIVADAS"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 12;
    }
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PUBLICO-PRIVADAS"),
                          QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – Anexo 13 (Lei nº 11.079, de 30.12.2004, arts. 22, 25 e 28)"), 0.7},
                         d.rotuloPeriodo, QStringLiteral("R$ 1"));
    ph.system(rpt::SystemVar::PageNumber, {kLarg - 30, y, 30, 4}).font(kFonteRel, 7).right();

    // --- the partnerships, item by item
    constexpr double h = 14;
    auto &ch = r.columnHeader(h);
    ch.rect({0, 0, kLarg, h}).border().pen(0.2);
    ch.label(QStringLiteral("ESPECIFICAÇÃO"), {0, 0, kLargTitulo, h}).font(kFonteRel, 7, true).center().vcenter();
    // x walks along the left edges of the columns: 125, 165, then 245 after the pair under the
    // common heading. That pair splits the 14 mm into 5 for the heading and 9 for its two columns.
    double x = kLargTitulo;
    ch.vline(x, 0, h);
    titulos(ch, x, 0, kColEsp, h,
            {QStringLiteral("SALDO TOTAL EM 31"), QStringLiteral("DE DEZEMBRO DO "), QStringLiteral("EXERCÍCIO ANTERIOR (a)")});
    x += kColEsp;
    ch.vline(x, 0, h);
    titulos(ch, x, 0, 2 * kColEsp, 5, {d.tituloRegistros});
    ch.hline(x, x + 2 * kColEsp, 5);
    titulos(ch, x, 5, kColEsp, h - 5, {QStringLiteral("NO BIMESTRE"), QStringLiteral("(d)")});
    ch.vline(x + kColEsp, 5, h);
    titulos(ch, x + kColEsp, 5, kColEsp, h - 5, {QStringLiteral("ATÉ O BIMESTRE"), QStringLiteral("(c)")});
    x += 2 * kColEsp;
    ch.vline(x, 0, h);
    titulos(ch, x, 0, kColEsp, h, {QStringLiteral("SALDO TOTAL"), QStringLiteral("(b)")});

    auto &det = r.detail(kLinha);
    rpt::Element *titulo = &det.field(QStringLiteral("TITULO"), {0.8, 0, kLargTitulo - 1.6, kLinha}).font(kFonteRel, 7);
    for (int i = 0; i < camposEsp.size(); ++i)
        det.field(camposEsp.at(i), {kLargTitulo + i * kColEsp, 0, kColEsp - 0.8, kLinha})
            .font(kFonteRel, 7)
            .mask(kMascara)
            .right();
    det.vline(0, 0, kLinha);
    // One line more than there are columns, to close the right edge: 125, 165, 205, 245 and 285.
    for (int i = 0; i <= camposEsp.size(); ++i)
        det.vline(kLargTitulo + i * kColEsp, 0, kLinha);
    det.hline(0, kLarg, kLinha);
    // Runs for each row and sets bold either way, so a total's type does not carry over to the
    // next item. The captured pointer belongs to r, which lives until the report has run.
    det.onBeforePrint([titulo](rpt::Band &, const rpt::RecordContext &ctx) {
        titulo->bold(LinhaNegritoAnx13(ctx.value(QStringLiteral("SEQ")).toInt()));
    });

    // --- the expenses of the partnerships, by year
    QStringList camposDes = {QStringLiteral("TITULO")};
    for (int i = 0; i < 11; ++i)
        camposDes << coluna(i);
    auto fonteDes = std::make_shared<rpt::RowsDataSource>(camposDes);
    for (const LinhaDesRel13 &l : d.despesas) {
        QVariantList v{l.titulo};
        // Missing amounts are filled with 0, so the row has a value for each of its twelve fields.
        for (int i = 0; i < 11; ++i)
            v << (i < int(l.valores.size()) ? l.valores[size_t(i)] : 0.0);
        fonteDes->addRow(v);
    }
    rpt::Report &des = r.summary(kLinha + 4).subReport({0, 4, kLarg, kLinha}, QStringLiteral("SubDespesas"));
    des.dataSource(fonteDes);
    auto &t = des.title(8);
    t.rect({0, 0, kLarg, 8}).border().pen(0.2);
    t.label(QStringLiteral("ESPECIFICAÇÃO"), {0, 0, kLargTituloDes, 8}).font(kFonteRel, 7, true).center().vcenter();
    for (int i = 0; i < 11; ++i) {
        const double xc = kLargTituloDes + i * kColDes;
        t.vline(xc, 0, 8);
        // value() gives an empty heading when the list is too short, where at() would fail.
        t.label(d.anos.value(i), {xc, 0, kColDes, 8}).name(QStringLiteral("ppCol%1").arg(i, 2, 10, QLatin1Char('0')))
            .font(kFonteRel, 7, true)
            .center()
            .vcenter();
    }
    auto &dd = des.detail(kLinha);
    dd.field(QStringLiteral("TITULO"), {0.8, 0, kLargTituloDes - 1.6, kLinha}).font(kFonteRel, 6.5, true);
    for (int i = 0; i < 11; ++i)
        dd.field(coluna(i), {kLargTituloDes + i * kColDes, 0, kColDes - 0.8, kLinha})
            .font(kFonteRel, 6.5)
            .mask(kMascara)
            .right();
    dd.vline(0, 0, kLinha);
    for (int i = 0; i <= 11; ++i)
        dd.vline(kLargTituloDes + i * kColDes, 0, kLinha);
    dd.hline(0, kLarg, kLinha);

    RodapeAnexoRel(r, d.cabecalho, kLarg);
    // The report is run here, so bands and footer must be complete by now; the document is what
    // outlives r.
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
