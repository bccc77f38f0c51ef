/*
 * Turns the annex VII figures in DadosRelRGF07 into a finished printable document. MontaRelRGF07
 * first copies the lines into an in-memory row source, scaling and filtering them on the way, then
 * declares the bands that read that source by column name, and finally runs the report. The
 * heading texts of each section are worked out while the report runs, from the GRUPO value of the
 * current record, with TituloGrupoAnx7 supplying the title. Nothing here sorts the lines, so they
 * reach the report in the order of d.linhas.
 */
#include "rgf/anexo07/RelRGF07.h"

#include "rgf/frame/FrameRGF.h"
#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
// The widths follow from the page: A4 is 210 wide and the margins take 6 on each side, which
// leaves 198. The description takes 118 and the first value 40, so the last column gets the
// remaining 198 - 118 - 40 = 40. Changing the margins or one width means checking this sum again.
constexpr double kW = 198;
constexpr double kDesc = 118;
constexpr double kValor = 40;
constexpr double kLinha = 4.2;

} // namespace

// A number outside 1 to 5 gives an empty string, so a row with an unknown GRUPO still prints,
// under a shaded box without a title.
QString TituloGrupoAnx7(int grupo)
{
    switch (grupo) {
    case 1: return QStringLiteral("DESPESA COM PESSOAL");
    case 2: return QStringLiteral("DÍVIDA CONSOLIDADA");
    case 3: return QStringLiteral("GARANTIAS DE VALORES");
    case 4: return QStringLiteral("OPERAÇÕES DE CRÉDITO");
    case 5: return QStringLiteral("RESTOS A PAGAR");
    default: return {};
    }
}

std::shared_ptr<rpt::Document> MontaRelRGF07(const DadosRelRGF07 &d)
{
    const QString mascara = MascaraUnidadeRGF(d.divisor);
    // A divisor of zero or less counts as 1, so the division below cannot fail and the amounts
    // then stay in reais.
    const double dv = d.divisor > 0 ? d.divisor : 1;
    // The values passed to addRow follow this column order by position, while the bands look them
    // up by these names, so a column added here needs its value at the same place in addRow.
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("GRUPO"), QStringLiteral("ORDEM"),
                                                                   QStringLiteral("DISCRICAO"), QStringLiteral("VALOR01"),
                                                                   QStringLiteral("VALOR02")});
    for (const LinhaAnx7 &l : d.linhas) {
        // Dropping the rows before they enter the source removes the whole section: with no record
        // of GRUPO 5, its shaded header is not printed either.
        if (l.grupo == 5 && !d.dezembro)
            continue;
        // A missing figure is printed as zero, not as a blank. With a divisor of 1000, a VALOR01
        // of 1500000 enters the source as 1500.
        fonte->addRow({l.grupo, l.ordem, l.discricao, l.valor01.value_or(0.0) / dv, l.valor02.value_or(0.0)});
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6, 6, 6, 6);
    r.documentTitle(kTituloRGF07).dataSource(fonte);

    auto &ph = r.pageHeader(d.layoutPI ? 40 : 36);
    if (d.layoutPI) {
        auto &pi = ph.region(QStringLiteral("ppRegPI"), {0, 0, kW, 40});
        pi.label(QStringLiteral("ANEXO XLIII"), {0, 0, kW, 4}).font(kFonte, 9, true).center();
        pi.label(d.cabecalho.clnt1, {0, 4, kW, 5}).font(kFonte, 12, true).center();
        pi.label(d.cabecalho.endCgc, {0, 9, kW, 4}).font(kFonte, 8).center();
        pi.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 13.5, kW, 4}).font(kFonte, 10).center();
        pi.label(d.titulo, {0, 17.5, kW, 4}).font(kFonte, 10, true).center();
        pi.label(QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL"), {0, 21.5, kW, 4}).font(kFonte, 10).center();
        pi.label(d.referenciaPI, {0, 25.5, kW, 4}).name(QStringLiteral("PERI1")).font(kFonte, 10).center();
        pi.system(rpt::SystemVar::PageNumber, {kW - 20, 0, 20, 4}).font(kFonte, 7).right();
        pi.label(d.rotuloUnidade, {kW / 2, 31, kW / 2, 3}).font(kFonte, 7).right();
        pi.hline(0, kW, 35);
    } else {
        ph.label(d.entidade, {0, 0, kW, 6}).name(QStringLiteral("cli1")).font(kFonte, 14, true).center();
        ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, 7, kW, 4}).font(kFonte, 10).center();
        ph.label(d.titulo, {0, 11, kW, 4}).name(QStringLiteral("TIT")).font(kFonte, 10, true).center();
        ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, 15, kW, 4}).font(kFonte, 10).center();
        ph.label(d.periodo, {0, 19, kW, 4}).name(QStringLiteral("PERI")).font(kFonte, 10).center();
        ph.label(QStringLiteral("LRF, art. 48 – Anexo 7"), {0, 27, kW / 2, 3}).font(kFonte, 7);
        ph.label(d.rotuloUnidade, {kW / 2, 27, kW / 2, 3}).name(QStringLiteral("ppUnidade")).font(kFonte, 7).right();
    }

    // A new section starts when GRUPO changes, so the lines of one section have to be adjacent in
    // d.linhas.
    auto &g = r.group(QStringLiteral("GRUPO"));
    g.keepWithDetail();
    g.gapAfter(2);
    auto &gh = g.header(11);
    gh.rect({0, 0, kW, 11}).fill(QColor(225, 225, 225)).pen(0.2);
    // An expression is used because the title depends on the record being printed; a fixed label
    // would show the same text over each section.
    gh.expr([](const rpt::RecordContext &c) { return TituloGrupoAnx7(c.value(QStringLiteral("GRUPO")).toInt()); },
            {1, 0, kDesc - 2, 11})
        .name(QStringLiteral("Tit"))
        .font(kFonte, 9, true)
        .vcenter();
    gh.expr(
          [](const rpt::RecordContext &c) {
              return c.value(QStringLiteral("GRUPO")).toInt() == 5
                         ? QStringLiteral("INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS DO EXERCÍCIO")
                         : QStringLiteral("V A L O R");
          },
          {kDesc, 0, kValor, 11})
        .name(QStringLiteral("Valor"))
        .font(kFonte, 6.5, true)
        .center()
        .vcenter()
        .wrap();
    gh.expr(
          [](const rpt::RecordContext &c) {
              return c.value(QStringLiteral("GRUPO")).toInt() == 5
                         ? QStringLiteral("DISPONIBILIDADE DE CAIXA LÍQUIDA (ANTES DA INSCRIÇÃO EM RESTOS A PAGAR NÃO "
                                          "PROCESSADOS DO EXERCÍCIO)")
                         : QStringLiteral("% SOBRE A RCL");
          },
          {kDesc + kValor, 0, kW - kDesc - kValor, 11})
        .font(kFonte, 6.5, true)
        .center()
        .vcenter()
        .wrap();
    gh.vline(kDesc, 0, 11);
    gh.vline(kDesc + kValor, 0, 11);
    auto &gf = g.footer(1);
    // The detail band draws only vertical rules, so this line closes the bottom of the section's
    // box.
    gf.hline(0, kW, 0);

    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("DISCRICAO"), {1, 0, kDesc - 2, kLinha}).font(kFonte, 8).stretch();
    // The column is 40 wide but the field 39, which keeps right-aligned figures off the vertical
    // rule.
    det.field(QStringLiteral("VALOR01"), {kDesc, 0, kValor - 1, kLinha}).font(kFonte, 8).mask(mascara).right();
    det.expr(
           [mascara](const rpt::RecordContext &c) {
               // Line 12 carries the cash figure, an amount; the others a share.
               const double v = c.value(QStringLiteral("VALOR02")).toDouble();
               return c.value(QStringLiteral("GRUPO")).toInt() == 5 ? rpt::formatFloatMask(v, mascara)
                                                                     : rpt::formatFloatMask(v, QStringLiteral("#,0.00;-#,0.00"));
           },
           {kDesc + kValor, 0, kW - kDesc - kValor - 1, kLinha})
        .font(kFonte, 8)
        .right();
    // A long description stretches its field and the band with it; rules fixed at 4.2 would stop
    // short and leave gaps in the box, so all four grow with the band.
    det.vline(0, 0, kLinha).stretchWithBand();
    det.vline(kDesc, 0, kLinha).stretchWithBand();
    det.vline(kDesc + kValor, 0, kLinha).stretchWithBand();
    det.vline(kW, 0, kLinha).stretchWithBand();

    const double hAss = d.assinaturas.assinar ? 24 : 2;
    auto &sum = r.summary(hAss);
    rreo::RegiaoAssinaturasRel(sum, d.assinaturas, 2, kW);

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    // The report definition is local to this function, so it is run here and only the resulting
    // document is handed out.
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
