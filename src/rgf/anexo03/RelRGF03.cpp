/*
 * Turns the annex III lines, already computed and in the printed unit, into a paginated portrait
 * A4 document. The lines become rows of a data source in the order given, and the bands defined
 * after them pick their values by column name: a heading for each NATU, a closing rule for each
 * GRUPO and one detail line per row. Headings and detail share the same width constants, which
 * keeps the columns aligned. No amount is calculated here.
 */
#include "rgf/anexo03/RelRGF03.h"

#include "rgf/anexo02/RelRGF02.h"
#include "rgf/anexo03/RGF03Impressao.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

// Printable width in millimetres: 210 of the A4 page less the two side margins of 6.35 set on the
// report below. Changing a margin means changing this value too.
constexpr double kW = 197.3;
constexpr double kValor = 27;
// The description column gets what the four value columns leave: 197.3 - 4 * 27 = 89.3, which is
// also where the first value column starts.
constexpr double kX0 = kW - 4 * kValor;
constexpr double kLinha = 3.6;
const QString &kFam = rreo::kFonteRel;

} // namespace

std::shared_ptr<rpt::Document> MontaRelRGF03(const DadosRelRGF03 &d)
{
    const int colunas = ColunasDoPeriodo(d.periodo);
    const QStringList titulos = TitulosColunasRGF(d.periodo);
    const QStringList campos = {QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                                QStringLiteral("QUADR3")};
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("NATU"), QStringLiteral("GRUPO"),
                                                                   QStringLiteral("NOME")} +
                                                       campos);
    for (const LinhaAnx3 &l : d.quadro) {
        QString nome = l.nome;
        if (l.seq == 10)
            nome += QStringLiteral("  ") + d.perc;
        else if (l.seq == 11)
            nome += QStringLiteral("  ") + d.percAlerta;
        QVariantList r{l.natu, l.grupo, nome};
        // Index 0 is the previous balance and 1 to 3 are the periods. With colunas = 1 the columns
        // 2 and 3 get a dash, which keeps a period not yet reached apart from a computed zero.
        for (int k = 0; k < 4; ++k)
            r << (k > colunas ? QVariant(QStringLiteral("-")) : QVariant(l.v[size_t(k)]));
        fonte->addRow(r);
    }

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35, 6.35, 6.35, 6.35);
    r.documentTitle(kTituloRGF03).dataSource(fonte);

    // The PI heading occupies the top 11 mm, hence 40 instead of 29. The labels below are shifted
    // by the same 11 through y, so the lowest ends at 38 or 27, inside the band either way.
    auto &ph = r.pageHeader(d.layoutPI ? 40 : 29);
    double y = 0;
    if (d.layoutPI) {
        rreo::RegiaoLayoutPIRel(ph, kW, 11,
                                {QStringLiteral("ANEXO XXXIX"), QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"),
                                 QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"),
                                 QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                                d.cabecalho, d.referenciaPI);
        y = 11;
    }
    ph.label(d.entidade, {0, y, kW, 5.5}).name(QStringLiteral("cli1")).font(QStringLiteral("Times New Roman"), 14, true).center();
    ph.label(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL"), {0, y + 6, kW, 4}).font(kFam, 9).center();
    ph.label(QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"), {0, y + 10, kW, 4})
        .font(kFam, 9, true)
        .center();
    ph.label(QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), {0, y + 14, kW, 4}).font(kFam, 9).center();
    ph.label(d.rotuloPeriodo, {0, y + 18, kW, 4}).name(QStringLiteral("PERI")).font(kFam, 9).center();
    ph.label(QStringLiteral("RGF – ANEXO 3 (LRF, art. 55, inciso I, alínea \"c\" e art. 40, § 1º)"), {0, y + 24, kW * 0.7, 3})
        .font(kFam, 6);
    ph.label(d.rotuloUnidade, {kW * 0.7, y + 24, kW * 0.3, 3}).name(QStringLiteral("ppunid")).font(kFam, 6).right();

    auto &natu = r.group(QStringLiteral("NATU"));
    auto &gh = natu.header(12);
    const double h = 12;
    gh.rect({0, 0, kW, h}).border().pen(0.2).fill(QColor(230, 230, 230));
    // A NATU other than "A" gets the counter-guarantees title.
    gh.expr([](const rpt::RecordContext &c) {
              return c.value(QStringLiteral("NATU")).toString() == QLatin1String("A") ? QStringLiteral("GARANTIAS CONCEDIDAS")
                                                                                     : QStringLiteral("CONTRAGARANTIAS RECEBIDAS");
          },
          {0, 0, kX0, h})
        .name(QStringLiteral("ppLabel4"))
        .font(kFam, 7, true)
        .center()
        .vcenter();
    gh.vline(kX0, 0, h);
    gh.label(QStringLiteral("SALDO EXERCÍCIO ANTERIOR"), {kX0, 0, kValor, h}).font(kFam, 6.5, true).center().vcenter().wrap();
    gh.vline(kX0 + kValor, 0, h);
    gh.label(QStringLiteral("SALDO DO EXERCÍCIO ") + d.ano, {kX0 + kValor, 0, 3 * kValor, h / 2})
        .name(QStringLiteral("ppLabel48"))
        .font(kFam, 7, true)
        .center()
        .vcenter();
    gh.hline(kX0 + kValor, kW, h / 2);
    // The three period boxes are drawn whatever the period; value() gives an empty title when the
    // list holds fewer than three, where at() would be out of range.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            gh.vline(kX0 + (i + 1) * kValor, h / 2, h);
        gh.label(titulos.value(i), {kX0 + (i + 1) * kValor, h / 2, kValor, h / 2})
            .name(QStringLiteral("ppquadro%1").arg(i + 1))
            .font(kFam, 6.5, true)
            .center()
            .vcenter();
    }
    auto &grupo = r.group(QStringLiteral("GRUPO"));
    grupo.footer(0.5).hline(0, kW, 0);

    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("NOME"), {0.8, 0, kX0 - 1.6, kLinha}).font(kFam, 7).stretch();
    // The description may wrap and make the band taller than 3.6 mm, so the vertical rules stretch
    // with the band to keep the frame unbroken.
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i < 4; ++i) {
        det.vline(kX0 + i * kValor, 0, kLinha).stretchWithBand();
        det.field(campos.at(i), {kX0 + i * kValor, 0, kValor - 0.8, kLinha}).font(kFam, 7).mask(d.mascara).right();
    }
    det.vline(kW, 0, kLinha).stretchWithBand();

    // The taller band is reserved only when signatures are to be printed.
    auto &sum = r.summary(d.assinaturas.assinar ? 24 : 2);
    rreo::RegiaoAssinaturasRel(sum, d.assinaturas, 2, kW);

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, kW * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFam, 7);
    pf.label(d.cabecalho.portariaRel, {kW * 0.6, 1, kW * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFam, 7).right();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
