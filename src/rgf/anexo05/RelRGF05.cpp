/*
 * Lays out the printed form of the cash table and runs it into a finished document.
 * LinhasImpressasRGF05 folds the rows that would print under the same class and code into one, and
 * fonte feeds them, divided, to the report. MontaRelRGF05 puts linked and unlinked rows in one
 * grouped source, closes it with a total worked out beforehand, and nests the pension rows with
 * their own total in the summary. Headings, details and totals share the column edges, so the
 * vertical lines meet from band to band.
 */
#include "rgf/anexo05/RelRGF05.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <QHash>

#include <algorithm>

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
// The width left on A4 by the side margins set below: 210 - 2 * 6.35 = 197.3 mm. The margins and
// this value have to change together.
constexpr double kW = 197.3;
// Left edges of the money columns. Each column runs to the next edge and the last one to kW, which
// gives widths of 33, 33 and 33.3.
constexpr double kX1 = 98;   // gross cash
constexpr double kX2 = 131;  // obligations
constexpr double kX3 = 164;  // net cash
constexpr double kLinha = 3.6;
const QString kMascara = QStringLiteral("#,0.00;-#,0.00");

// Keeps the last two characters after padding: "1" gives "01" and "110" gives "10".
QString doisDigitosRel05(const QString &t) { return (QStringLiteral("00") + t).right(2); }

// The destination's code as its name shows it: "(grupo.codigo)" or, by
// source of funds, "(uso.grupo.especificação.detalhamento)".
QString codigoDestinoRel05(const LinhaDispCaixa &l, bool porFonte)
{
    if (!porFonte)
        return QLatin1Char('(') + l.vingrupo + QLatin1Char('.') + l.vincodigo + QLatin1Char(')');
    return QLatin1Char('(') + doisDigitosRel05(QString::number(l.foninduso)) + QLatin1Char('.') + doisDigitosRel05(l.fongrupo) +
           QLatin1Char('.') + doisDigitosRel05(l.foncodigo) + QLatin1Char('.') + doisDigitosRel05(QString::number(l.fonro)) +
           QLatin1Char(')');
}

// The values of a row follow the order of the column names. Amounts are divided after the rows are
// folded and are not rounded here; the mask limits them to two decimals in print.
std::shared_ptr<rpt::RowsDataSource> fonte(const std::vector<LinhaDispCaixa> &linhas, bool porFonte, double divisor)
{
    auto f = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("VINCULADO"), QStringLiteral("VINCODIGONOME"),
                                                               QStringLiteral("CAIXA"), QStringLiteral("OBRIGACOES"),
                                                               QStringLiteral("LIQUIDO")});
    for (const LinhaDispCaixa &l : LinhasImpressasRGF05(linhas, porFonte))
        f->addRow({l.vinculado, l.vincodigonome, l.caixa / divisor, l.obrigacoes / divisor, l.liquido / divisor});
    return f;
}

// Draws the five vertical rules of the table. They stretch with the band because a long
// destination name can make a detail row taller than h.
void colunas(rpt::Container &b, double h)
{
    b.vline(0, 0, h).stretchWithBand();
    b.vline(kX1, 0, h).stretchWithBand();
    b.vline(kX2, 0, h).stretchWithBand();
    b.vline(kX3, 0, h).stretchWithBand();
    b.vline(kW, 0, h).stretchWithBand();
}

// Used by both the main report and the pension sub-report, whose sources therefore need the same
// column names.
void detalhe(rpt::Band &det)
{
    det.field(QStringLiteral("VINCODIGONOME"), {1, 0, kX1 - 2, kLinha}).font(kFonte, 7).stretch();
    det.field(QStringLiteral("CAIXA"), {kX1, 0, kX2 - kX1 - 1, kLinha}).font(kFonte, 7).mask(kMascara).right();
    det.field(QStringLiteral("OBRIGACOES"), {kX2, 0, kX3 - kX2 - 1, kLinha}).font(kFonte, 7).mask(kMascara).right();
    det.field(QStringLiteral("LIQUIDO"), {kX3, 0, kW - kX3 - 1, kLinha}).font(kFonte, 7).mask(kMascara).right();
    colunas(det, kLinha);
}

// Prints figures handed over by the caller, already divided, as fixed labels at offset y; nothing
// is summed here.
void totais(rpt::Container &b, const QString &rotulo, double y, double caixa, double obrigacoes, double liquido)
{
    b.rect({0, y, kW, kLinha + 0.4}).pen(0.2);
    b.label(rotulo, {1, y, kX1 - 2, kLinha}).font(kFonte, 7, true);
    b.label(rpt::formatFloatMask(caixa, kMascara), {kX1, y, kX2 - kX1 - 1, kLinha}).font(kFonte, 7, true).right();
    b.label(rpt::formatFloatMask(obrigacoes, kMascara), {kX2, y, kX3 - kX2 - 1, kLinha}).font(kFonte, 7, true).right();
    b.label(rpt::formatFloatMask(liquido, kMascara), {kX3, y, kW - kX3 - 1, kLinha}).font(kFonte, 7, true).right();
    b.vline(kX1, y, y + kLinha + 0.4);
    b.vline(kX2, y, y + kLinha + 0.4);
    b.vline(kX3, y, y + kLinha + 0.4);
}

} // namespace

// The branch is not part of the key: rows of the executive and of the chamber with the same class
// and code print as one, 100.00 and 50.00 giving 150.00. By source, codes are compared as printed,
// by their last two characters. The input stays as it was; branch, court code and statement are
// those of the first row folded.
std::vector<LinhaDispCaixa> LinhasImpressasRGF05(const std::vector<LinhaDispCaixa> &linhas, bool porFonte)
{
    std::vector<LinhaDispCaixa> r;
    QHash<QString, size_t> posicao; // class and code -> row printed
    for (const LinhaDispCaixa &l : linhas) {
        const QString codigo = codigoDestinoRel05(l, porFonte);
        const QString chave = l.vinculado + codigo;
        // The map holds positions, not pointers, because r grows and may move its elements.
        if (const auto it = posicao.constFind(chave); it != posicao.cend()) {
            LinhaDispCaixa &x = r[*it];
            x.caixa += l.caixa;
            x.obrigacoes += l.obrigacoes;
            x.liquido += l.liquido;
            if (x.vincodigonome.trimmed().isEmpty())
                x.vincodigonome = l.vincodigonome;
            continue;
        }
        posicao.insert(chave, r.size());
        r.push_back(l);
    }
    // Done after the folding, so that a name made from the code does not hide a real one found in
    // a later row.
    for (LinhaDispCaixa &l : r)
        if (l.vincodigonome.trimmed().isEmpty())
            l.vincodigonome = codigoDestinoRel05(l, porFonte);
    // A name made from the code takes its place among the others.
    if (!porFonte)
        std::stable_sort(r.begin(), r.end(), [](const LinhaDispCaixa &a, const LinhaDispCaixa &b) {
            // Class comes first so that the report's group on VINCULADO meets each class in one
            // run. By source the rows keep the order received.
            return a.vinculado != b.vinculado ? a.vinculado < b.vinculado : a.vincodigonome < b.vincodigonome;
        });
    return r;
}

std::shared_ptr<rpt::Document> MontaRelRGF05(const DadosRelRGF05 &d)
{
    // A divisor other than 1000 prints in reais.
    const double div = d.divisor == 1000 ? 1000.0 : 1.0;
    // Linked rows go first: by source nothing sorts them later, and the group breaks when the
    // class changes.
    std::vector<LinhaDispCaixa> principal = d.vinculados;
    principal.insert(principal.end(), d.naoVinculados.begin(), d.naoVinculados.end());
    // The grand total is summed from the rows before folding; folding only joins amounts, so it
    // agrees with the two group totals.
    double tc = 0, to = 0, tl = 0;
    for (const LinhaDispCaixa &l : principal) {
        tc += l.caixa / div;
        to += l.obrigacoes / div;
        tl += l.liquido / div;
    }
    // The pension regime is totalled apart and does not enter TOTAL (III).
    double pc = 0, po = 0, pl = 0;
    for (const LinhaDispCaixa &l : d.previdencia) {
        pc += l.caixa / div;
        po += l.obrigacoes / div;
        pl += l.liquido / div;
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35, 6.35, 6.35, 6.35);
    r.documentTitle(QStringLiteral("RGF - Anexo V")).dataSource(fonte(principal, d.porFonte, div));

    // The extra block is 25 high plus 1 of space. Without it the offset is 0 and the header keeps
    // its 48.
    const double yPI = d.layoutPI ? 26 : 0;
    auto &ph = r.pageHeader(48 + yPI);
    if (d.layoutPI) {
        auto &pi = ph.region(QStringLiteral("ppR1"), {0, 0, kW, 25});
        pi.label(d.cabecalho.clnt1, {0, 0, kW, 3.5}).font(kFonte, 8, true).center();
        pi.label(d.cabecalho.endCgc, {0, 3.5, kW, 3.5}).font(kFonte, 8).center();
        pi.label(QStringLiteral("ANEXO XLI"), {0, 7, kW, 4}).font(kFonte, 10, true).center();
        pi.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 11, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.titulo, {0, 14.5, kW, 3.5}).font(kFonte, 8, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 18, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.rotuloPeriodo, {0, 21.5, kW * 0.7, 3.5}).font(kFonte, 8);
        pi.system(rpt::SystemVar::PageXofY, {kW * 0.7, 21.5, kW * 0.3, 3.5}).font(kFonte, 8).right();
    }
    const double y = yPI;
    ph.label(d.entidade, {0, y, kW, 5}).name(QStringLiteral("cli1")).font(kFonte, 12, true).center();
    ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, y + 5.5, kW, 4}).font(kFonte, 10).center();
    ph.label(d.titulo, {0, y + 9.5, kW, 4}).name(QStringLiteral("ppTitulo")).font(kFonte, 10, true).center();
    ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, y + 13.5, kW, 4}).font(kFonte, 10).center();
    ph.label(d.rotuloPeriodo, {0, y + 17.5, kW, 4}).name(QStringLiteral("PERI")).font(kFonte, 10).center();
    ph.system(rpt::SystemVar::PageXofY, {kW * 0.7, y + 17.5, kW * 0.3, 4}).font(kFonte, 7).right();
    ph.label(QStringLiteral("RGF – ANEXO 5 (LRF, art. 55, Inciso III, alínea \"a\")"), {0, y + 22, kW * 0.7, 3}).font(kFonte, 7);
    ph.label(d.rotuloUnidade, {kW * 0.7, y + 22, kW * 0.3, 3}).name(QStringLiteral("ppunid")).font(kFonte, 7).right();
    // Without the extra block the heading box runs from 25.5 to 46.5, inside the 48 of the band,
    // so a change in its height has to be checked against that limit.
    const double yc = y + 25.5;
    const double hc = 21;
    ph.rect({0, yc, kW, hc}).pen(0.2).fill(QColor(220, 220, 220));
    ph.label(QStringLiteral("DESTINAÇÃO DE RECURSOS"), {0, yc, kX1, hc}).font(kFonte, 7, true).center().vcenter();
    ph.vline(kX1, yc, yc + hc);
    ph.label(QStringLiteral("DISPONIBILIDADE\nDE CAIXA\nBRUTA\n(a)"), {kX1, yc + 1, kX2 - kX1, hc - 2}).font(kFonte, 7, true).center().vcenter().wrap();
    ph.vline(kX2, yc, yc + hc);
    ph.label(QStringLiteral("OBRIGAÇÕES\nFINANCEIRAS\n(b)"), {kX2, yc + 1, kX3 - kX2, hc - 2}).font(kFonte, 7, true).center().vcenter().wrap();
    ph.vline(kX3, yc, yc + hc);
    ph.label(QStringLiteral("DISPONIBILIDADE\nDE CAIXA\nLÍQUIDA\n(c) = (a-b)"), {kX3, yc + 1, kW - kX3, hc - 2}).font(kFonte, 7, true).center().vcenter().wrap();

    auto &g = r.group(QStringLiteral("VINCULADO")).keepWithDetail(true);
    // A class other than A is titled as unlinked, here and in the footer, so pension rows must not
    // be in this source.
    g.header(kLinha + 0.4)
        .expr([](const rpt::RecordContext &ctx) {
            return QVariant(ctx.value(QStringLiteral("VINCULADO")).toString() == QLatin1String("A")
                                ? QStringLiteral("RECURSOS VINCULADOS")
                                : QStringLiteral("RECURSOS NÃO VINCULADOS"));
        },
              {1, 0, kX1 - 2, kLinha})
        .font(kFonte, 7, true);
    colunas(*g.headerBand(), kLinha + 0.4);
    auto &gf = g.footer(kLinha + 0.4);
    gf.rect({0, 0, kW, kLinha + 0.4}).pen(0.2);
    gf.expr([](const rpt::RecordContext &ctx) {
        return QVariant(ctx.value(QStringLiteral("VINCULADO")).toString() == QLatin1String("A")
                            ? QStringLiteral("TOTAL DOS RECURSOS VINCULADOS (I)")
                            : QStringLiteral("TOTAL DOS RECURSOS NÃO VINCULADOS (II)"));
    },
            {1, 0, kX1 - 2, kLinha})
        .font(kFonte, 7, true);
    gf.sum(QStringLiteral("CAIXA"), {kX1, 0, kX2 - kX1 - 1, kLinha}).font(kFonte, 7, true).mask(kMascara).right();
    gf.sum(QStringLiteral("OBRIGACOES"), {kX2, 0, kX3 - kX2 - 1, kLinha}).font(kFonte, 7, true).mask(kMascara).right();
    gf.sum(QStringLiteral("LIQUIDO"), {kX3, 0, kW - kX3 - 1, kLinha}).font(kFonte, 7, true).mask(kMascara).right();
    colunas(gf, kLinha + 0.4);
    detalhe(r.detail(kLinha));

    // The total sits at 0 and the sub-report from 6 to 11, within the 12 of the band.
    auto &sum = r.summary(12);
    totais(sum, QStringLiteral("TOTAL (III) = (I+II)"), 0, tc, to, tl);
    rpt::Report &sub = sum.subReport({0, 6, kW, 5}, QStringLiteral("SubPrevidencia"));
    sub.dataSource(fonte(d.previdencia, d.porFonte, div));
    auto &tit = sub.title(kLinha + 2);
    tit.rect({0, 1, kW, kLinha + 0.4}).pen(0.2);
    tit.label(QStringLiteral("REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES"), {1, 1, kX1 - 2, kLinha}).font(kFonte, 7, true);
    detalhe(sub.detail(kLinha));
    // With signatures the band grows from 12 to 36; they start at 11, under the total and the note
    // on the grouping.
    const double hAss = d.assinaturas.assinar ? 24 : 0;
    auto &fim = sub.summary(12 + hAss);
    totais(fim, QStringLiteral("TOTAL"), 0, pc, po, pl);
    fim.label(d.porFonte ? QStringLiteral("* Relatório agrupado por fonte de recurso (grupo.codigo.detalhamento)")
                         : QStringLiteral("* Relatório agrupado por código de aplicação (grupo.codigo)"),
              {0, 6, kW, 3.5})
        .name(QStringLiteral("ppLblTipo"))
        .font(kFonte, 7);
    rreo::RegiaoAssinaturasRel(fim, d.assinaturas, 11, kW);

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.5, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    if (d.audesp)
        pf.label(QStringLiteral("audesp"), {kW * 0.5, 1, kW * 0.1, 3}).font(kFonte, 6);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
