/*
 * Builds the printed document of the consolidated debt statement from data already calculated by
 * the caller. MontaRelRGF02 first sorts the lines into five row sources, one for the main table
 * and one for each sub-report, turning hidden values into "-" on the way. It then lays out the
 * page heading, the main table, the four sub-reports of the summary and the footer, and runs the
 * report. The debt tables share the same heading and detail helpers, so their columns line up
 * because all positions come from the same constants.
 */
#include "rgf/anexo02/RelRGF02.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

// Widths are in millimetres: A4's 210 less the two side margins of 6.35 set in MontaRelRGF02
// leaves 197.3. Changing those margins means changing this value too.
constexpr double kW = 197.3;
constexpr double kValor = 27;
// Four value columns of 27 take 108, so the description column is 89.3 wide and the first value
// column starts there.
constexpr double kX0 = kW - 4 * kValor;
constexpr double kLinha = 3.6;
const QString &kFam = rreo::kFonteRel;

// The order is the column order on paper: detalhe places entry i at kX0 + i * kValor. The names
// must match those given to the row source in fonte.
const QStringList kCampos = {QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                             QStringLiteral("QUADR3")};

// The heading of a table: its title over the rows, the previous balance, the
// exercise's columns.
void cabecalho(rpt::Band &b, const QString &titulo, const QString &ano, const QStringList &colunas, double y0 = 0)
{
    const double h = 12;
    b.rect({0, y0, kW, h}).border().pen(0.2);
    b.label(titulo, {0, y0, kX0, h}).font(kFam, 7, true).center().vcenter().wrap();
    b.vline(kX0, y0, y0 + h);
    b.label(QStringLiteral("SALDO EXERCÍCIO ANTERIOR"), {kX0, y0, kValor, h}).font(kFam, 6.5, true).center().vcenter().wrap();
    b.vline(kX0 + kValor, y0, y0 + h);
    b.label(QStringLiteral("SALDO DO EXERCÍCIO ") + ano, {kX0 + kValor, y0, 3 * kValor, h / 2})
        .name(QStringLiteral("ppLabel48"))
        .font(kFam, 7, true)
        .center()
        .vcenter();
    b.hline(kX0 + kValor, kW, y0 + h / 2);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            b.vline(kX0 + (i + 1) * kValor, y0 + h / 2, y0 + h);
        // value(i) gives an empty string past the end of the list, so a run that shows fewer than
        // three periods still draws three boxes, the later ones without a caption. The captions
        // start at i + 1 because position 0 is the previous balance.
        b.label(colunas.value(i), {kX0 + (i + 1) * kValor, y0 + h / 2, kValor, h / 2})
            .name(QStringLiteral("ppquadro%1").arg(i + 1))
            .font(kFam, 6.5, true)
            .center()
            .vcenter();
    }
}

// Draws one row in the column grid that cabecalho uses. The name may stretch over several lines,
// so the vertical rules stretch with the band; with fixed rules a tall row would show gaps between
// its columns.
void detalhe(rpt::Band &det, const QString &mascara)
{
    det.field(QStringLiteral("NOME"), {0.8, 0, kX0 - 1.6, kLinha}).font(kFam, 7).stretch();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i < 4; ++i) {
        det.vline(kX0 + i * kValor, 0, kLinha).stretchWithBand();
        det.field(kCampos.at(i), {kX0 + i * kValor, 0, kValor - 0.8, kLinha}).font(kFam, 7).mask(mascara).right();
    }
    det.vline(kW, 0, kLinha).stretchWithBand();
}

// Each call makes a separate, empty source. Rows are added by position, so the column order here
// must match the lists built in linha and the one passed for the limits.
std::shared_ptr<rpt::RowsDataSource> fonte()
{
    return std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("GRUPO"), QStringLiteral("NOME"),
                                                             QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"),
                                                             QStringLiteral("QUADR2"), QStringLiteral("QUADR3")});
}

// A row with the columns after the period's as "-" (and, for the deductions,
// every value not above zero).
void linha(rpt::RowsDataSource &f, int grupo, const QString &nome, const std::array<double, 4> &v, int colunas, bool deducoes)
{
    QVariantList r{grupo, nome};
    for (int k = 0; k < 4; ++k) {
        // Index 0 is the previous balance and is not hidden by the period. With colunas = 2, only
        // k = 3 turns into "-". For deductions, a value of exactly 0 is hidden as well as a
        // negative one.
        const bool oculta = k > colunas || (deducoes && v[size_t(k)] <= 0);
        r << (oculta ? QVariant(QStringLiteral("-")) : QVariant(v[size_t(k)]));
    }
    f.addRow(r);
}

} // namespace

// The list grows with the chosen period: the second four-month period gives "Até o 1º
// Quadrimestre" and "Até o 2º Quadrimestre".
QStringList TitulosColunasRGF(const PeriodoRGF &p)
{
    QStringList r;
    for (int k = 1; k <= ColunasDoPeriodo(p); ++k)
        r << (p.semestral() ? QStringLiteral("Até o %1º Semestre").arg(k) : QStringLiteral("Até o %1º Quadrimestre").arg(k));
    return r;
}

std::shared_ptr<rpt::Document> MontaRelRGF02(const DadosRelRGF02 &d)
{
    const int colunas = ColunasDoPeriodo(d.periodo);
    const QStringList titulos = TitulosColunasRGF(d.periodo);
    auto principal = fonte(), limites = fonte(), contratual = fonte(), outros = fonte(), prev = fonte();
    const size_t col = 1; // the limits are kept in the first period column
    // Nothing here sorts, so the rows of each table keep the order they have in d.quadro.
    for (const LinhaAnx2 &l : d.quadro) {
        // On page 1, groups below 6 form the main table and the others go to the limits box. Page
        // 2 is the contractual debt, and any other page number falls to the last table. Only lines
        // with ordem 20 get the deductions' treatment of values not above zero.
        if (l.pagina == 1 && l.grupo < 6)
            linha(*principal, l.grupo, l.nome, l.v, colunas, l.ordem == 20);
        else if (l.pagina == 1)
            limites->addRow({l.grupo, l.nome, QVariant(), l.v[col], QVariant(), QVariant()});
        else if (l.pagina == 2)
            linha(*contratual, l.grupo, l.nome, l.v, colunas, false);
        else
            linha(*outros, l.grupo, l.nome, l.v, colunas, false);
    }
    for (const LinhaPrevAnx2 &l : d.previdencia)
        linha(*prev, 1, l.descricao, l.v, colunas, false);

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35, 6.35, 6.35, 6.35);
    r.documentTitle(kTituloRGF02).dataSource(principal);

    // --- heading
    auto &ph = r.pageHeader(d.layoutPI ? 40 : 29);
    // The extra region of layoutPI is 11 high, which is why the heading band grows from 29 to 40
    // and everything below is placed relative to y.
    double y = 0;
    if (d.layoutPI) {
        rreo::RegiaoLayoutPIRel(ph, kW, 11,
                                {QStringLiteral("ANEXO XXXVIII"), QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"),
                                 QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"),
                                 QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                                d.cabecalho, d.referenciaPI);
        y = 11;
    }
    ph.label(d.entidade, {0, y, kW, 5.5}).name(QStringLiteral("cli1")).font(kFam, 12, true).center();
    ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, y + 6, kW, 4}).font(kFam, 9).center();
    ph.label(QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA"), {0, y + 10, kW, 4}).font(kFam, 9, true).center();
    ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, y + 14, kW, 4}).font(kFam, 9).center();
    ph.label(d.rotuloPeriodo, {0, y + 18, kW, 4}).name(QStringLiteral("PERI")).font(kFam, 9).center();
    ph.label(QStringLiteral("RGF – ANEXO 2 (LRF, art. 55, inciso I, alínea \"b\")"), {0, y + 24, kW * 0.6, 3}).font(kFam, 6);
    ph.label(d.rotuloUnidade, {kW * 0.6, y + 24, kW * 0.4, 3}).name(QStringLiteral("ppunid")).font(kFam, 6).right();

    cabecalho(r.columnHeader(12), QStringLiteral("DÍVIDA CONSOLIDADA"), d.ano, titulos);
    detalhe(r.detail(kLinha), d.mascara);
    auto &grupo = r.group(QStringLiteral("GRUPO"));
    // The footer is only a rule that closes each block of rows with the same GRUPO.
    grupo.footer(0.5).hline(0, kW, 0);

    // --- the limits, the contractual debt, the other values, the pension regime
    auto &sum = r.summary(30);
    // The limits box prints a single value across the width of the three period columns. Its rows
    // fill only NOME and QUADR1, so the field below must stay bound to QUADR1.
    rpt::Report &subLim = sum.subReport({0, 1, kW, kLinha}, QStringLiteral("SubLimites"));
    subLim.dataSource(limites);
    auto &dl = subLim.detail(kLinha);
    dl.rect({0, 0, kW, kLinha}).border().pen(0.2);
    dl.field(QStringLiteral("NOME"), {0.8, 0, kX0 + kValor - 1.6, kLinha}).font(kFam, 7);
    dl.vline(kX0 + kValor, 0, kLinha);
    dl.field(QStringLiteral("QUADR1"), {kX0 + kValor, 0, 3 * kValor - 0.8, kLinha}).font(kFam, 7).mask(d.mascara).right();

    rpt::Report &subC = sum.subReport({0, 6, kW, kLinha}, QStringLiteral("SubContratual"));
    subC.dataSource(contratual);
    cabecalho(subC.title(12), QStringLiteral("DETALHAMENTO DA DÍVIDA CONTRATUAL"), d.ano, titulos);
    detalhe(subC.detail(kLinha), d.mascara);
    subC.summary(0.5).hline(0, kW, 0);

    rpt::Report &subO = sum.subReport({0, 11, kW, kLinha}, QStringLiteral("SubOutros"));
    subO.dataSource(outros);
    cabecalho(subO.title(12), QStringLiteral("OUTROS VALORES NÃO INTEGRANTES DA DC"), d.ano, titulos);
    detalhe(subO.detail(kLinha), d.mascara);
    // The band grows by 22 only when signatures are printed, to hold the region that starts at
    // 1.5.
    auto &so = subO.summary(0.5 + (d.assinaturas.assinar ? 22 : 0));
    so.hline(0, kW, 0);
    rreo::RegiaoAssinaturasRel(so, d.assinaturas, 1.5, kW);

    rpt::Report &subP = sum.subReport({0, 16, kW, kLinha}, QStringLiteral("SubPrevidencia"));
    // The lookup uses the name given to the sub-report just above; if the two differ, find returns
    // nothing and the new page is silently lost.
    if (rpt::Element *e = sum.find(QStringLiteral("SubPrevidencia")))
        e->newPage();
    subP.dataSource(prev);
    // Clear of the page heading above it and of its own table below.
    auto &tp = subP.title(21);
    tp.label(QStringLiteral("REGIME PREVIDENCIÁRIO"), {0, 3, kW, 4}).font(kFam, 8, true).center();
    cabecalho(tp, QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA"), d.ano, titulos, 9);
    detalhe(subP.detail(kLinha), d.mascara);
    const QString nota = QStringLiteral(
        "Nota:\n1. Se o saldo apurado for negativo, ou seja, se o total do Disponibilidade de Caixa mais os Demais Haveres "
        "Financeiros for menor que o Restos a Pagar Processados, não deverá ser informado nessa linha, mas sim na linha da "
        "Insuficiência Financeira, nas Obrigações não integrantes da Dívida Consolidada. Assim, quando o somatório das "
        "DEDUÇÕES (II) for negativo, colocar um \"-\" nessa linha.");
    // The note takes 1 to 13 and the signatures start at 14, so the base height is 14, with 22
    // more when they are printed.
    auto &sp = subP.summary(14 + (d.assinaturas.assinar ? 22 : 0));
    sp.hline(0, kW, 0);
    sp.label(nota, {0, 1, kW, 12}).font(kFam, 7).wrap();
    rreo::RegiaoAssinaturasRel(sp, d.assinaturas, 14, kW);

    // --- footer
    auto &pf = r.pageFooter(7);
    if (d.audesp)
        pf.label(QStringLiteral("audesp"), {0, 1, 12, 3}).name(QStringLiteral("ppAudesp")).font(kFam, 6);
    // The source text moves to 13 when the label before it is printed, since that label is 12
    // wide.
    pf.label(d.cabecalho.fonteRel, {d.audesp ? 13.0 : 0.0, 1, kW * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFam, 7);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFam, 7).right();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
