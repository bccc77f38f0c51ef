/*
 * Lays out the two sections of the budget balance as separate reports and runs them into one
 * document, revenue first. Each section turns its rows into a data source keyed by column name,
 * sets up the page, then builds the shared heading, the column headings, the detail line and the
 * summary and footer. Amounts and percentages arrive already computed in DadosRelRREO01; here they
 * are only placed and masked. Column positions come from an index times a fixed width, so
 * headings, dividers and detail fields line up only while they use the same indexes.
 */
#include "rreo/anexo01/RelRREO01.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Mask of the percentage columns, two decimals with a minus sign for negatives; the money columns
// take the mask given by the caller instead.
const QString kPerc = QStringLiteral("#,0.00;-#,0.00");
constexpr double kLinha = 3.6;

// The note of the sixth bimester with committed counted as liquidated, in the
// expense section's footer.
const QString kNotaAnx1 = QStringLiteral(
    "Nota: Durante o exercício, somente as despesas liquidadas são consideradas executadas. No encerramento do "
    "exercício, as despesas não liquidadas inscritas em restos a pagar processados são também consideradas executadas. "
    "Dessa forma, para maior transparência, as despesas executadas estão segregadas em:\n"
    "    a) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, nos termos do "
    "art. 63 da Lei 4.320/64;\n"
    "    b) Despesas empenhadas mas não liquidadas, inscritas em Restos a Pagar processados, consideradas liquidadas "
    "no encerramento do exercício, por força do art.35, inciso II da Lei 4.320/64.");

// Height of the extra region on top of the heading in the PI layout. It both shifts the entity
// heading down and enlarges the page header band, so the two stay in step.
constexpr double kAlturaPI = 17.5;

// The heading both sections share; returns its height.
double cabecalho(rpt::Band &ph, const DadosRelRREO01 &d, double w, const QString &periodo)
{
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, w, kAlturaPI,
                          {QStringLiteral("ANEXO XXV"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("BALANÇO ORÇAMENTÁRIO"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = kAlturaPI;
    }
    CabecalhoEntidadeRel(ph, y, w, d.cabecalho,
                         {QStringLiteral("BALANÇO ORÇAMENTÁRIO"),
                          QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("peri"),
                          QStringLiteral("RREO – ANEXO 1 (LRF, Art. 52, inciso I, alíneas “a” e “b” do inciso II e § 1º)"),
                          0.7},
                         periodo, d.rotuloUnidade);
    // The entity heading is counted as 23.5 high, so the content ends at 23.5, or at 17.5 + 23.5 =
    // 41 with the PI region.
    return y + 23.5;
}

double alturaCabecalho(const DadosRelRREO01 &d) { return d.layoutPI ? kAlturaPI + 24 : 24; }

void secaoReceita(rpt::Report &r, const DadosRelRREO01 &d)
{
    // The order must be that of LinhaRelRREO01Rec::v, because values are appended to the row by
    // position while the detail fields find them by these names. Swapping two names here would
    // print amounts under the wrong heading.
    const char *const campos[7] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "PERC1", "ACUMULADA", "PERC2", "AREALIZAR"};
    QStringList nomes = {QStringLiteral("PAGINA"), QStringLiteral("GRUPO"), QStringLiteral("NOME")};
    for (const char *c : campos)
        nomes << QString::fromLatin1(c);
    auto fonte = std::make_shared<rpt::RowsDataSource>(nomes);
    // Rows are added as they come, with no sorting here, so the caller's order is the printed
    // order and lines of one PAGINA and GRUPO should be adjacent.
    for (const LinhaRelRREO01Rec &l : d.receitas) {
        QVariantList row = {l.pagina, l.grupo, l.nome};
        for (const QVariant &v : l.v)
            row << v;
        fonte->addRow(row);
    }
    // The revenue section prints upright; the expense section that follows
    // keeps the annexes' landscape page.
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo I"), fonte);
    // Comes after the shared page setup, so that it overrides the orientation set there.
    r.landscape(false);
    constexpr double kNome = 65, kValor = 19;
    // 65 + 7 × 19 = 198, which fits the 210 mm width of portrait A4; widening a column uses up the
    // 12 left for both margins.
    const double w = kNome + 7 * kValor;
    auto &ph = r.pageHeader(alturaCabecalho(d));
    cabecalho(ph, d, w, d.rotuloPeriodo);

    constexpr double hCab = 14;
    auto &ch = r.columnHeader(hCab);
    ch.rect({0, 0, w, hCab}).border().pen(0.2);
    ch.label(QStringLiteral("RECEITAS"), {0, 0, kNome, hCab}).font(kFonteRel, 7, true).center().vcenter();
    auto x = [&](int i) { return kNome + i * kValor; };
    // Writes a heading over `span` columns from `col`, sharing the height h equally among its
    // lines: three lines in 14 get about 4.67 each. The minimum of 1 avoids dividing by zero for
    // an empty list.
    auto cab = [&](int col, int span, double y0, double h, const QStringList &ls) {
        const double lh = h / std::max<qsizetype>(1, ls.size());
        for (int i = 0; i < ls.size(); ++i)
            ch.label(ls.at(i), {x(col), y0 + i * lh, span * kValor, lh}).font(kFonteRel, 6, true).center().vcenter();
    };
    // The dividers of columns 3 to 5 start at 5, below the title that spans columns 2 to 5; drawn
    // from 0 they would cut through it.
    for (int i = 0; i < 7; ++i)
        ch.vline(x(i), (i == 3 || i == 4 || i == 5) ? 5 : 0, hCab);
    cab(0, 1, 0, hCab, {QStringLiteral("PREVISÃO"), QStringLiteral("INICIAL")});
    cab(1, 1, 0, hCab, {QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")});
    cab(2, 4, 0, 5, {QStringLiteral("RECEITAS REALIZADAS")});
    ch.hline(x(2), x(6), 5);
    cab(2, 1, 5, 9, {QStringLiteral("BIMESTRE"), QStringLiteral("(b)")});
    cab(3, 1, 5, 9, {QStringLiteral("%"), QStringLiteral("(b/a)")});
    cab(4, 1, 5, 9, {d.rotuloAteBimestre, QStringLiteral("(c)")});
    cab(5, 1, 5, 9, {QStringLiteral("%"), QStringLiteral("(c/a)")});
    cab(6, 1, 0, hCab, {QStringLiteral("SALDO"), QStringLiteral("A REALIZAR"), QStringLiteral("(a-c)")});

    r.group(QStringLiteral("PAGINA")).keepWithDetail(true);
    auto &g = r.group(QStringLiteral("GRUPO"));
    // The thin footer exists for its rule, which closes the box of each group, since the detail
    // line draws only vertical borders.
    g.footer(0.5).hline(0, w, 0);
    auto &det = r.detail(kLinha);
    // A long name may make the line taller than kLinha, which is why the vertical borders below
    // stretch with the band.
    det.field(QStringLiteral("NOME"), {0.8, 0, kNome - 1.6, kLinha}).font(kFonteRel, 6).stretch();
    for (int i = 0; i < 7; ++i)
        det.field(QString::fromLatin1(campos[i]), {x(i), 0, kValor - 0.6, kLinha})
            .font(kFonteRel, 6)
            .mask((i == 3 || i == 5) ? kPerc : d.mascara)
            .right();
    det.vline(0, 0, kLinha).stretchWithBand();
    // Runs to 7 inclusive: x(7) equals w and gives the right border, while the line at 0 before
    // the loop gives the left one.
    for (int i = 0; i <= 7; ++i)
        det.vline(x(i), 0, kLinha).stretchWithBand();
    ResumoNotaAssinaturasRel(r, d.assinaturas, false, w);
    RodapeAnexoRel(r, d.cabecalho, w);
}

void secaoDespesa(rpt::Report &r, const DadosRelRREO01 &d)
{
    // Same contract as in the revenue section, here with the order of LinhaRelRREO01Des::v. The
    // indexes used further down depend on it too, such as 8 for the percentage.
    const char *const campos[10] = {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM",
                                    "DLIQ_PER", "DLIQ_ACUM", "RP_NAO_PROCESSADO", "DLIQ_PERC", "SALDO"};
    QStringList nomes = {QStringLiteral("GRUPO"), QStringLiteral("NOME")};
    for (const char *c : campos)
        nomes << QString::fromLatin1(c);
    auto fonte = std::make_shared<rpt::RowsDataSource>(nomes);
    for (const LinhaRelRREO01Des &l : d.despesas) {
        QVariantList row = {l.grupo, l.nome};
        for (const QVariant &v : l.v)
            row << v;
        fonte->addRow(row);
    }
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo I"), fonte);
    constexpr double kNome = 65, kValor = 22;
    // 65 + 10 × 22 = 285, within the 297 mm of landscape A4.
    const double w = kNome + 10 * kValor;
    auto &ph = r.pageHeader(alturaCabecalho(d));
    cabecalho(ph, d, w, d.rotuloPeriodo);

    constexpr double hCab = 16;
    auto &ch = r.columnHeader(hCab);
    ch.rect({0, 0, w, hCab}).border().pen(0.2);
    ch.label(QStringLiteral("DESPESAS"), {0, 0, kNome, hCab}).font(kFonteRel, 7, true).center().vcenter();
    auto x = [&](int i) { return kNome + i * kValor; };
    auto cab = [&](int col, int span, double y0, double h, const QStringList &ls) {
        const double lh = h / std::max<qsizetype>(1, ls.size());
        for (int i = 0; i < ls.size(); ++i)
            ch.label(ls.at(i), {x(col), y0 + i * lh, span * kValor, lh}).font(kFonteRel, 6, true).center().vcenter();
    };
    // Dividers start below the titles they would cross: 4 and 6 at 8, under the committed and
    // liquidated titles, and 7 at 4, under the executed title that spans columns 5 to 7.
    for (int i = 0; i < 10; ++i)
        ch.vline(x(i), (i == 4 || i == 6) ? 8 : (i == 7) ? 4 : 0, hCab);
    cab(0, 1, 0, hCab, {QStringLiteral("DOTACAO"), QStringLiteral("INICIAL"), QStringLiteral("(d)")});
    cab(1, 1, 0, hCab, {QStringLiteral("CRÉDITOS"), QStringLiteral("ADICIONAIS"), QStringLiteral("(e)")});
    cab(2, 1, 0, hCab, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(f)=(d+e)")});
    cab(3, 2, 0, 8, {QStringLiteral("DESPESAS EMPENHADAS")});
    ch.hline(x(3), x(5), 8);
    cab(3, 1, 8, 8, {QStringLiteral("BIMESTRE")});
    cab(4, 1, 8, 8, {d.rotuloAteBimestre});
    // Three levels of heading: the executed title takes 0 to 4, the liquidated one 4 to 8 over
    // columns 5 and 6, and their subcolumns 8 to 16. Column 7 has no subcolumns, so its five lines
    // share 4 to 16, 2.4 each.
    cab(5, 3, 0, 4, {QStringLiteral("DESPESAS EXECUTADAS")});
    ch.hline(x(5), x(8), 4);
    cab(5, 2, 4, 4, {QStringLiteral("DESPESAS LIQUIDADAS")});
    ch.hline(x(5), x(7), 8);
    cab(5, 1, 8, 8, {QStringLiteral("BIMESTRE")});
    cab(6, 1, 8, 8, {d.rotuloAteBimestre, QStringLiteral("(g)")});
    cab(7, 1, 4, 12, {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A"), QStringLiteral("PAGAR NÃO"),
                      QStringLiteral("PROCESSADOS"), QStringLiteral("(h)")});
    // The flag changes only the formulas and words in the headings of the last two columns. The
    // values must already include (h) when it is set: with f = 100, g = 60 and h = 10, the caller
    // supplies 70 and 30, not 60 and 40.
    cab(8, 1, 0, hCab, {QStringLiteral("%"), d.sextoBimestre ? QStringLiteral("((g+h)/f)") : QStringLiteral("(g/f)")});
    cab(9, 1, 0, hCab, {QStringLiteral("SALDO"), d.sextoBimestre ? QStringLiteral("EXECUTAR") : QStringLiteral("LIQUIDAR"),
                        d.sextoBimestre ? QStringLiteral("(f-(g+h))") : QStringLiteral("(f-g)")});

    auto &g = r.group(QStringLiteral("GRUPO"));
    g.keepWithDetail(true);
    g.footer(0.5).hline(0, w, 0);
    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("NOME"), {0.8, 0, kNome - 1.6, kLinha}).font(kFonteRel, 6).stretch();
    for (int i = 0; i < 10; ++i)
        det.field(QString::fromLatin1(campos[i]), {x(i), 0, kValor - 0.6, kLinha})
            .font(kFonteRel, 6)
            .mask(i == 8 ? kPerc : d.mascara)
            .right();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i <= 10; ++i)
        det.vline(x(i), 0, kLinha).stretchWithBand();
    ResumoNotaAssinaturasRel(r, d.assinaturas, false, w);
    // The note has its own flag, independent of sextoBimestre. Without it the shared footer is
    // used and the function ends, so the section gets one footer or the other.
    if (!d.notaSextoBimestre) {
        RodapeAnexoRel(r, d.cabecalho, w);
        return;
    }
    // The footer carries the note above the source and regulation lines.
    constexpr double hNota = 14;
    // The band is 24 high: the note takes 0.5 to 14.5, the source line starts at 15 and the
    // regulation line ends at 22. The page count shares the source line's height, in the right
    // fifth of the width.
    auto &pf = r.pageFooter(hNota + 10);
    pf.label(kNotaAnx1, {0, 0.5, w, hNota}).name(QStringLiteral("ppRegNota")).font(kFonteRel, 6).wrap();
    pf.label(d.cabecalho.fonteRel, {0, hNota + 1, w * 0.8, 3.5}).name(QStringLiteral("FONTE_REL")).font(kFonteRel, 6);
    pf.label(d.cabecalho.portariaRel, {0, hNota + 4.5, w * 0.8, 3.5}).name(QStringLiteral("PORTARIA_REL")).font(kFonteRel, 6);
    pf.system(rpt::SystemVar::PageXofY, {w * 0.8, hNota + 1, w * 0.2, 3.5}).font(kFonteRel, 6).right();
}

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO01(const DadosRelRREO01 &d)
{
    rpt::Report receita, despesa;
    secaoReceita(receita, d);
    secaoDespesa(despesa, d);
    // runSections receives pointers to the two local reports, so both must be fully built and
    // still alive here; the order of the list is the order of the sections.
    return std::make_shared<rpt::Document>(rpt::runSections({&receita, &despesa}));
}

} // namespace rreo
