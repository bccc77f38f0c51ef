/*
 * Turns the computed lines of the primary result into a printable document. Amounts arrive already
 * in the printed unit and become text rows tagged 1 for revenues or 2 for expenses; nothing here
 * sorts or recalculates them. Both sections share one grid, a title and six value columns, and the
 * tag decides which column heads show. The goal box closes the summary, under the room kept for
 * the note and the signatures. The report runs before the function returns, while the elements
 * held by its callbacks still exist.
 */
#include "rreo/anexo06/RelRREO06.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "platform/text/NumberFormat.h"

namespace rreo {

namespace {

constexpr double kLargTitulo = 95;
constexpr double kLargValor = 31;
constexpr int kColunas = 6;
constexpr double kLinha = 3.8;

// Left edge of value column i, counted from 0. With i equal to kColunas it gives the right edge of
// the grid, 95 + 6 * 31 = 281, used below as the full width.
double xCol(int i) { return kLargTitulo + i * kLargValor; }

} // namespace

// The month is clamped to 1..12 before indexing, so 0 takes the first name and 14 the twelfth
// instead of running outside the list.
QString CabecalhoAcumuladoAnx6(int ano, int mesFinal)
{
    return QStringLiteral("Jan a ") + kMesesNome.at(qBound(1, mesFinal, 12) - 1).left(3) + QLatin1Char(' ') +
           QString::number(ano);
}

std::shared_ptr<rpt::Document> MontaRelRREO06(const DadosRelRREO06 &d)
{
    QStringList campos = {QStringLiteral("SECAO"), QStringLiteral("TITULO")};
    for (int i = 1; i <= kColunas; ++i)
        campos << QStringLiteral("C%1").arg(i);
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    // An absent value prints as an empty cell, while a zero still goes through the mask.
    auto valor = [&](const std::optional<double> &v) {
        return v ? w284::text::formatFloat(d.mascara, *v) : QString();
    };
    const QString traco = QStringLiteral("-");
    // Cells follow the order of campos: section, title, C1 to C6. Rows keep the order of the
    // input, so it must bring the lines of each section together.
    for (const LinhaAnx6 &l : d.linhas) {
        if (l.natu == QLatin1String("C")) {
            fonte->addRow({1, l.titulo, valor(l.prevAtual), valor(l.periodo), valor(l.acumulada), valor(l.acumAnter),
                           QString(), QString()});
            continue;
        }
        // Expense columns: dotation, bimester, accumulated, unpaid commitments,
        // previous accumulated, previous unpaid commitments.
        QString prev = valor(l.prevAtual), per = valor(l.periodo), acu = valor(l.acumulada), ant = valor(l.acumAnter);
        QString rp = valor(l.rpNaoProcessado), rpAnt = valor(l.rpNaoProcessadoAnter);
        // The dash overwrites whatever amounts the line carries in these columns; only its
        // dotation and unpaid commitments reach the page.
        if (l.ordem == 163) {
            acu = ant = per = traco;
        }
        // Here the accumulated amounts of both years stay and the dotation and bimester give way
        // to the dash.
        if (l.ordem == 190) {
            prev = per = traco;
        }
        if (l.ordem == 170 || l.ordem == 180)
            rp = rpAnt = QString();
        if (l.ordem == 165) // the pension-regime reserve: dotation and execution only
            rp = ant = rpAnt = QString();
        // The year's unpaid commitments sit between the two accumulated amounts, so the previous
        // accumulated lands in C5 here, though it is C4 for revenues.
        fonte->addRow({2, l.titulo, prev, per, acu, rp, ant, rpAnt});
    }

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo VI"), fonte);
    const double w = xCol(kColunas);
    const QString &fam = kFonteRel;

    // The taller header is the usual 31 plus the 11 taken by the extra region, which also pushes
    // the entity heading down by y.
    auto &ph = r.pageHeader(d.layoutPI ? 42 : 31);
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, w, 11,
                          {QStringLiteral("ANEXO XXX"), QStringLiteral("DEMONSTRATIVO DO RESULTADO PRIMÁRIO")},
                          d.cabecalho, d.rotuloReferencia);
        y = 11;
    }
    CabecalhoEntidadeRel(ph, y, w, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DO RESULTADO PRIMÁRIO"),
                          QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 6 (LRF, art 53, inciso III)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // Both headings cover the same months, one year apart, so the two accumulated columns compare
    // like with like.
    const QString atual = CabecalhoAcumuladoAnx6(d.exercicio, d.mesFinal);
    const QString anterior = CabecalhoAcumuladoAnx6(d.exercicio - 1, d.mesFinal);

    // --- one group per part, with its own column heads
    auto &g = r.group(QStringLiteral("SECAO"));
    constexpr double hCab = 14;
    auto &gh = g.header(hCab);
    gh.rect({0, 0, w, hCab}).border().pen(0.2);
    for (int i = 0; i < kColunas; ++i)
        gh.vline(xCol(i), 0, hCab);
    // Both sets of heads occupy the same rectangle. A label kept out of these lists would escape
    // the visibility switch and print over both sections.
    std::vector<rpt::Element *> receita, despesa;
    // Places one head and records it in its section's list. A negative col means the title column;
    // otherwise the head covers span columns from col. The texts share the height equally: five
    // lines in 10.5 get 2.1 each.
    auto cab = [&](std::vector<rpt::Element *> &parte, int col, int span, double y0, double h, const QStringList &linhas) {
        const double lh = h / std::max<qsizetype>(1, linhas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            const QRectF rc = col < 0 ? QRectF(0, y0 + i * lh, kLargTitulo, lh)
                                      : QRectF(xCol(col), y0 + i * lh, span * kLargValor, lh);
            parte.push_back(&gh.label(linhas.at(i), rc).font(fam, 6.5, true).center().vcenter());
        }
    };
    cab(receita, -1, 0, 0, hCab,
        {d.exercicio < 2006 ? QStringLiteral("RECEITAS FISCAIS") : QStringLiteral("RECEITAS PRIMÁRIAS")});
    cab(receita, 0, 1, 0, hCab, {QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA")});
    cab(receita, 1, 3, 0, 7, {QStringLiteral("RECEITAS REALIZADAS")});
    cab(receita, 1, 1, 7, 7, {QStringLiteral("No Bimestre")});
    cab(receita, 2, 1, 7, 7, {atual});
    cab(receita, 3, 1, 7, 7, {anterior});
    cab(despesa, -1, 0, 0, hCab, {QStringLiteral("DESPESAS PRIMÁRIAS")});
    cab(despesa, 0, 1, 0, hCab, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA")});
    // The heads stack in levels of 3.5, 3.5 and 7, adding up to hCab; a change to one height must
    // be matched in the others of its column.
    cab(despesa, 1, 5, 0, 3.5, {QStringLiteral("DESPESAS EXECUTADAS")});
    cab(despesa, 1, 2, 3.5, 3.5, {QStringLiteral("LIQUIDADAS")});
    cab(despesa, 1, 1, 7, 7, {QStringLiteral("No Bimestre")});
    cab(despesa, 2, 1, 7, 7, {atual});
    cab(despesa, 3, 1, 3.5, 10.5,
        {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A PAGAR"), QStringLiteral("NÃO"),
         QStringLiteral("PROCESSADO"), QStringLiteral("Em ") + QString::number(d.exercicio)});
    cab(despesa, 4, 1, 7, 7, {anterior});
    cab(despesa, 5, 1, 3.5, 10.5,
        {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A PAGAR"), QStringLiteral("NÃO"),
         QStringLiteral("PROCESSADO"), QStringLiteral("Em ") + QString::number(d.exercicio - 1)});
    // Runs for each printing of the group header and sets both lists every time, since the same
    // elements serve the two sections.
    gh.onBeforePrint([receita, despesa](rpt::Band &, const rpt::RecordContext &ctx) {
        const bool rec = ctx.value(QStringLiteral("SECAO")).toInt() == 1;
        for (rpt::Element *e : receita)
            e->setVisible(rec);
        for (rpt::Element *e : despesa)
            e->setVisible(!rec);
    });
    g.footer(3).hline(0, w, 0);

    auto &det = r.detail(kLinha);
    // The title may wrap and make the band grow, so the shading and the vertical rules stretch
    // with it; otherwise they would stop at the first text line.
    rpt::Element *fundo = &det.rect({0, 0, w, kLinha}).fill(QColor(214, 214, 214)).stretchWithBand();
    det.field(QStringLiteral("TITULO"), {0.8, 0, kLargTitulo - 1.6, kLinha}).font(fam, 6.5).stretch();
    for (int i = 0; i < kColunas; ++i)
        det.field(QStringLiteral("C%1").arg(i + 1), {xCol(i), 0, kLargValor - 0.8, kLinha}).font(fam, 6.5).right();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i <= kColunas; ++i)
        det.vline(xCol(i), 0, kLinha).stretchWithBand();
    det.onBeforePrint([fundo](rpt::Band &, const rpt::RecordContext &ctx) {
        // The shaded band marks the titles indented by exactly two blanks.
        const QString t = ctx.value(QStringLiteral("TITULO")).toString();
        fundo->setVisible(t.startsWith(QLatin1String("  ")) && !t.startsWith(QLatin1String("   ")));
    });

    // --- the note and the signatures, then the goal
    ResumoNotaAssinaturasRel(r, d.assinaturas, d.notaSextoBimestre, w);
    // Must agree with the room the note and signatures take: the box starts at 3 with neither, 15
    // with the note, 25 with the signatures and 37 with both.
    const double y0 = 3 + (d.notaSextoBimestre ? 12 : 0) + (d.assinaturas.assinar ? 22 : 0);
    auto &s = r.summary(y0 + 9);
    const double xv = xCol(kColunas - 1);
    s.rect({0, y0, w, 8}).border().pen(0.2);
    s.vline(xv, y0, y0 + 8);
    s.label(QStringLiteral("DISCRIMINAÇÃO DA META FISCAL"), {0, y0, xv, 4}).font(fam, 6.5, true).center();
    s.label(QStringLiteral("VALOR"), {xv, y0, kLargValor, 4}).font(fam, 6.5, true).center();
    s.hline(0, w, y0 + 4);
    s.label(d.textoMeta, {0.8, y0 + 4, xv - 1.6, 4}).font(fam, 6.5);
    s.label(w284::text::formatFloat(d.mascara, d.meta), {xv, y0 + 4, kLargValor - 0.8, 4}).font(fam, 6.5).right();
    RodapeAnexoRel(r, d.cabecalho, w);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
