/*
 * Places figures that were computed elsewhere on a portrait A4 report and runs it into a document.
 * The lines of the quadro are split first: those of page 2 go to a list drawn by hand in the
 * summary, the rest feed the data source that drives the detail band. Heading, detail, summary and
 * footer are then defined on one report, sharing the same column positions so that their rules
 * meet. Heights of the optional blocks are settled before the summary band is created, and a
 * vertical cursor moves down by those same heights as each block is drawn.
 */
#include "rgf/anexo01/RelRGF01.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
// 210 - 2 x 6.35 = 197.3, so this width and the margins given to the report have to change
// together.
constexpr double kW = 197.3;      // A4 portrait less 6.35 mm each side
// The description takes 139 mm, the value column 162 - 139 = 23 mm and the unpaid column the
// remaining 35.3 mm.
constexpr double kXTotal = 139;   // column rules
constexpr double kXRestos = 162;
constexpr double kLinha = 3.4;

} // namespace

// Each string is one printed line, broken by hand, and the leading tabs indent the two items.
// MontaRelRGF01 joins the strings with newlines into a label of fixed height, so a longer text
// needs hNota raised as well.
QStringList NotaRGF01()
{
    return {QStringLiteral("Nota: Durante o exercício, somente as despesas liquidadas são consideradas executadas. No "
                           "encerramento do exercício, as despesas não"),
            QStringLiteral("liquidadas inscritas em restos a pagar não-processados são também consideradas executadas. "
                           "Dessa forma, para maior transparência, as despesas"),
            QStringLiteral("executadas estão segregadas em:"),
            QStringLiteral("\ta) Despesas liquidadas, consideradas aquelas em que houve a entrega do material ou serviço, "
                           "nos termos do art. 63 da Lei 4.320/64;"),
            QStringLiteral("\tb) Despesas empenhadas mas não liquidadas, incritas em Restos a Pagar não-processados, "
                           "consideradas liquidadas no encerramento do "),
            QStringLiteral("\texercício, por força inciso II do art.35 da Lei 4.320/64")};
}

std::shared_ptr<rpt::Document> MontaRelRGF01(const DadosRelRGF01 &d)
{
    // The names are in the order in which addRow passes its values below. SEQ travels with the row
    // although no band prints it.
    auto fonte = std::make_shared<rpt::RowsDataSource>(
        QStringList{QStringLiteral("NOCAT"), QStringLiteral("TOTAL"), QStringLiteral("RESTOS"), QStringLiteral("SEQ")});
    // Pointers into d.quadro.linhas, not copies: they hold because d is const here and outlives
    // the function.
    std::vector<const LinhaQuadro *> parte2;
    for (const LinhaQuadro &l : d.quadro.linhas) {
        if (l.pagina == 2) {
            parte2.push_back(&l);
            continue;
        }
        // Applies to the detail lines alone, as page 2 has already left the loop. With the flag
        // off, seq 13 is dropped while seq 10 and seq 20 stay.
        if (!d.mostraLinhasTribunal && l.seq >= 11 && l.seq <= 19)
            continue;
        fonte->addRow({l.nocat, l.total, l.restos, l.seq});
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35, 6.35, 6.35, 6.35);
    r.documentTitle(QStringLiteral("RGF - Anexo I")).dataSource(fonte);

    // --- heading
    const double yPI = d.layoutPI ? 22 : 0;
    // The PI block adds 22 mm on top and moves everything else down by the same amount. The column
    // heading ends at 34.5 + 15 = 49.5 mm without it and at 71.5 mm with it, inside bands of 50
    // and 72 mm.
    auto &ph = r.pageHeader(50 + yPI);
    if (d.layoutPI) {
        auto &pi = ph.region(QStringLiteral("ppR1"), {0, 0, kW, 21});
        pi.label(QStringLiteral("ANEXO XXXVII"), {0, 0, kW, 4}).font(kFonte, 10, true).center();
        pi.label(d.cabecalho.clnt1, {0, 4, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.cabecalho.endCgc, {0, 7.5, kW, 3.5}).font(kFonte, 8).center();
        pi.label(QStringLiteral("DEMONSTRATIVO DA DESPESAS COM PESSOAL"), {0, 11, kW, 3.5}).font(kFonte, 8, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 14.5, kW, 3.5}).font(kFonte, 8).center();
        pi.label(d.referenciaPI, {0, 18, kW, 3.5}).name(QStringLiteral("PERI1")).font(kFonte, 8).center();
    }
    double y = yPI;
    ph.label(d.poder, {0, y, kW, 5.5}).name(QStringLiteral("PPPODER")).font(kFonte, 14, true).center();
    ph.label(d.entidade, {0, y + 5.5, kW, 5.5}).name(QStringLiteral("cli1")).font(kFonte, 14, true).center();
    ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, y + 11.5, kW, 4.5}).font(kFonte, 11).center();
    ph.label(d.demonstrativo, {0, y + 16, kW, 4.5}).name(QStringLiteral("ppDesmon")).font(kFonte, 11, true).center();
    ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, y + 20.5, kW, 4.5}).font(kFonte, 11).center();
    ph.label(d.rotuloPeriodo, {0, y + 25, kW, 4.5}).name(QStringLiteral("PERI")).font(kFonte, 11).center();
    ph.label(QStringLiteral("RGF – ANEXO 1 (LRF, art. 55, inciso I, alínea \"a\")"), {0, y + 31, kW / 2, 3}).font(kFonte, 7);
    ph.label(d.rotuloUnidade, {kW / 2, y + 31, kW / 2, 3}).name(QStringLiteral("PPUNID")).font(kFonte, 7).right();
    // Everything in the column heading is placed from yc, so the box moves as one piece when the
    // PI block is present.
    const double yc = y + 34.5;
    ph.rect({0, yc, kW, 15}).pen(0.2);
    ph.label(QStringLiteral("DESPESA COM PESSOAL"), {0, yc, kXTotal, 15}).font(kFonte, 7, true).center().vcenter();
    ph.vline(kXTotal, yc, yc + 15);
    ph.label(QStringLiteral("DESPESA EXECUTADAS"), {kXTotal, yc + 0.5, kW - kXTotal, 3}).font(kFonte, 7, true).center();
    ph.label(d.meses, {kXTotal, yc + 3.5, kW - kXTotal, 3}).name(QStringLiteral("Meses")).font(kFonte, 7).center();
    // The rule splits the right part in two levels. The divider between the value and unpaid
    // columns starts at this same height, which leaves the group title and the months free to span
    // both columns.
    ph.hline(kXTotal, kW, yc + 6.7);
    ph.label(d.colunaValor, {kXTotal, yc + 7.5, kXRestos - kXTotal, 3})
        .name(QStringLiteral("pplblColunaValor"))
        .font(kFonte, 7)
        .center();
    ph.label(QStringLiteral("( a )"), {kXTotal, yc + 11, kXRestos - kXTotal, 3}).font(kFonte, 7).center();
    ph.vline(kXRestos, yc + 6.7, yc + 15);
    // Without the unpaid commitments just the texts are left out; the rules of the column are
    // still drawn, here and in the detail, so it prints as an empty column.
    if (d.mostraRestos) {
        ph.label(QStringLiteral("INSCRITOS EM"), {kXRestos, yc + 6.9, kW - kXRestos, 2.5}).name(QStringLiteral("n1")).font(kFonte, 6).center();
        ph.label(QStringLiteral("RESTOS A PAGAR"), {kXRestos, yc + 9, kW - kXRestos, 2.5}).name(QStringLiteral("n2")).font(kFonte, 6).center();
        ph.label(QStringLiteral("NÃO PROCESSADOS"), {kXRestos, yc + 11, kW - kXRestos, 2.5}).name(QStringLiteral("n3")).font(kFonte, 6).center();
        ph.label(QStringLiteral("( b )"), {kXRestos, yc + 12.8, kW - kXRestos, 2.2}).name(QStringLiteral("n4")).font(kFonte, 6).center();
    }

    // --- expense lines
    auto &det = r.detail(kLinha);
    // A description too long for one line makes the row taller instead of being cut.
    det.field(QStringLiteral("NOCAT"), {1, 0, kXTotal - 2, kLinha}).font(kFonte, 7).stretch();
    det.field(QStringLiteral("TOTAL"), {kXTotal, 0, kXRestos - kXTotal - 1, kLinha}).font(kFonte, 7).mask(d.mascara).right();
    if (d.mostraRestos)
        det.field(QStringLiteral("RESTOS"), {kXRestos, 0, kW - kXRestos - 1, kLinha})
            .name(QStringLiteral("valor"))
            .font(kFonte, 7)
            .mask(d.mascara)
            .right();
    // The vertical rules grow with the row; at a fixed 3.4 mm they would leave gaps beside a
    // description of two lines.
    det.vline(0, 0, kLinha).stretchWithBand();
    det.vline(kXTotal, 0, kLinha).stretchWithBand();
    det.vline(kXRestos, 0, kLinha).stretchWithBand();
    det.vline(kW, 0, kLinha).stretchWithBand();

    // --- the RCL part, the trajectory, the notes, the signatures
    const double hParte2 = 5 + 3.6 * double(parte2.size());
    // A hidden block counts as 0 mm, so it leaves no blank space. The part above it grows with its
    // rows: six page 2 lines give 5 + 6 x 3.6 = 26.6 mm.
    const double hTraj = d.trajetoria.visivel ? 30 : 0;
    const double hNota = 22;
    const double hAudesp = d.audesp ? 8 : 0;
    const double hAss = d.assinaturas.assinar ? 22 : 0;
    auto &sum = r.summary(3 + hParte2 + hTraj + hNota + hAudesp + hAss);
    // Closes the table of the detail band, whose rows carry vertical rules but no horizontal ones.
    sum.hline(0, kW, 0);
    double ys = 3;
    sum.rect({0, ys, kW, hParte2}).pen(0.2);
    sum.label(QStringLiteral("DESPESA COM PESSOAL"), {1, ys, kXTotal, 5}).font(kFonte, 7, true).vcenter();
    sum.label(QStringLiteral("VALOR"), {kXTotal, ys, kXRestos - kXTotal, 5}).font(kFonte, 7, true).center().vcenter();
    sum.vline(kXTotal, ys, ys + hParte2);
    sum.hline(0, kW, ys + 5);
    ys += 5;
    for (const LinhaQuadro *l : parte2) {
        const QString valor =
            l->seq == 60 ? rpt::formatFloatMask(l->total, QStringLiteral("#,0.00;-#,0.00")) : rpt::formatFloatMask(l->total, d.mascara);
        sum.label(l->nocat, {1, ys, kXTotal - 2, 3.6}).font(kFonte, 7);
        sum.label(valor, {kXTotal, ys, kXRestos - kXTotal - 1, 3.6}).font(kFonte, 7).right();
        ys += 3.6;
        // Drawn after the step, so each rule lies under its row and the last one falls on the
        // bottom edge of the frame.
        sum.hline(0, kW, ys);
    }
    ys += 2;
    if (d.trajetoria.visivel) {
        const Trajetoria &t = d.trajetoria;
        auto &nt = sum.region(QStringLiteral("SubNota"), {0, ys, kW, hTraj});
        nt.label(QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL"), {0, 0, kW, 4})
            .font(kFonte, 8, true)
            .center();
        // Nine equal columns of about 21.9 mm are shared by three periods taking 4, 3 and 2 of
        // them. The periods therefore start at columns 0, 4 and 7, and the column rules below fall
        // on the same multiples of lc.
        const double lc = kW / 9;
        for (int k = 0; k < 3; ++k) {
            const QString nome = QStringLiteral("%1   %2º Quadrimestre").arg(t.ano[k]).arg(t.quad[k]);
            const double x = k == 0 ? 0 : k == 1 ? 4 * lc : 7 * lc;
            const double larg = k == 0 ? 4 * lc : k == 1 ? 3 * lc : 2 * lc;
            nt.label(nome, {x, 4.5, larg, 3.5}).name(QStringLiteral("Qd%1").arg(k + 1)).font(kFonte, 7, true).center();
        }
        const QStringList titulos = {QStringLiteral("Limite Máximo ( a )"), QStringLiteral("% TPD ( b )"),
                                     QStringLiteral("% Excedente ( c ) = (b - a)"),
                                     QStringLiteral("Redutor Mínimo de 1/3 do Excedente ( d ) = (1/3*c)"),
                                     QStringLiteral("Limite (c) = (b - d)"), QStringLiteral("% TPD ( f )"),
                                     QStringLiteral("Redutor Residual ( g ) = ( f - a )"),
                                     QStringLiteral("Limite ( h ) = ( a )"), QStringLiteral("% TPD ( i )")};
        // Paired with titulos by position: a column added or moved in one list must be added or
        // moved in the other, and the loop bound and lc follow their length.
        const double valores[] = {t.a, t.b, t.c, t.d, t.e, t.f, t.g, t.h, t.i};
        nt.rect({0, 8.5, kW, 20}).pen(0.2);
        for (int k = 0; k < 9; ++k) {
            // The first column needs no rule, as the frame already draws the left edge.
            if (k > 0)
                nt.vline(k * lc, 8.5, 28.5);
            nt.label(titulos.at(k), {k * lc + 0.5, 9, lc - 1, 12}).font(kFonte, 6).center().wrap();
            // The figures are printed as they arrive, always with two decimals and a percent sign,
            // independent of the unit mask.
            nt.label(rpt::formatFloatMask(valores[k], QStringLiteral("#,0.00")) + QLatin1Char('%'), {k * lc, 23, lc - 1, 4})
                .font(kFonte, 7)
                .right();
        }
        ys += hTraj;
    }
    sum.label(NotaRGF01().join(QLatin1Char('\n')), {0, ys, kW, hNota}).name(QStringLiteral("ppMemoNota")).font(kFonte, 8).wrap();
    ys += hNota;
    if (d.audesp) {
        sum.label(QStringLiteral("Observação para AUDESP.\nApuração da Dedução da Despesa com Inativo: Considerar o Valor "
                                 "da Despesa até o Limite da Receita Vinculada ao RPPS"),
                  {0, ys, kW, hAudesp})
            .name(QStringLiteral("ppAUDESP"))
            .font(kFonte, 7)
            .wrap();
        ys += hAudesp;
    }
    // Called whether or not signing is on, at the height reached after the optional blocks; the 22
    // mm for it are reserved only when signing is on.
    rreo::RegiaoAssinaturasRel(sum, d.assinaturas, ys, kW);

    // --- footer
    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    // The bands are only described up to this point; the rows are laid out here, so a band or
    // field has to be defined before this call.
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
