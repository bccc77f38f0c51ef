/*
 * Adds the bands, labels and rules that annex reports share, at fixed positions, to the report or
 * band the caller passes in, and keeps nothing between calls. Most pieces place themselves
 * relative to a width `w`, while the block grid works its width out from its own columns. For a
 * grid report, fonte() names the fields and bandas() binds its cells to those same names, so the
 * two must change together.
 */
#include "rreo/frame/RelAnexoRREO.h"

namespace rreo {

void PaginaAnexoRel(rpt::Report &r, const QString &titulo, std::shared_ptr<rpt::ReportDataSource> fonte)
{
    // The margins leave 297 - 12 = 285 mm of width, exactly what the grid's defaults fill: 135 + 6
    // * 25.
    r.pageSize(QPageSize::A4).landscape().margins(6, 6, 6, 6);
    r.documentTitle(titulo).dataSource(std::move(fonte));
}

void RegiaoLayoutPIRel(rpt::Band &ph, double w, double altura, const QStringList &titulos, const CabecalhoAnexo &cab,
                       const QString &rotuloReferencia)
{
    auto &pi = ph.region(QStringLiteral("ppR1"), {0, 0, w, altura});
    // `y` runs on from the titles to the entity line, so `altura` must cover 3.5 mm per title plus
    // one more line: two titles end that line at 10.5, within the 11 mm cabecalhoPagina gives.
    double y = 0;
    for (int i = 0; i < titulos.size(); ++i, y += 3.5)
        pi.label(titulos.at(i), {0, y, w, 3.5}).font(kFonteRel, i == 0 ? 8 : 7, i == 0).center();
    pi.label(cab.clnt1 + QStringLiteral("  -  ") + cab.endCgc, {0, y, w / 2, 3.5}).font(kFonteRel, 7);
    pi.label(rotuloReferencia, {w / 2, y, w / 2, 3.5}).font(kFonteRel, 7).right();
}

void CabecalhoEntidadeRel(rpt::Band &ph, double y, double w, const CabecalhoAnexo &cab, const TitulosRelAnexo &t,
                          const QString &rotuloPeriodo, const QString &rotuloUnidade)
{
    const QString &fam = kFonteRel;
    ph.label(cab.clnt1, {0, y, w, 4}).name(QStringLiteral("CLI")).font(fam, 9, true).center();
    ph.label(QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"), {0, y + 4, w, 3.6}).font(fam, 8, true).center();
    ph.label(t.demonstrativo, {0, y + 7.6, w, 3.6}).font(fam, 8, true).center();
    ph.label(t.orcamentos, {0, y + 11.2, w, 3.6}).font(fam, 8).center();
    ph.label(rotuloPeriodo, {0, y + 14.8, w, 3.6}).name(t.nomePeriodo).font(fam, 8).center();
    const double lr = w * t.fracaoReferencia;
    ph.label(t.referencia, {0, y + 19.5, lr, 3.5}).font(fam, 7);
    ph.label(rotuloUnidade, {lr, y + 19.5, w - lr, 3.5}).name(QStringLiteral("ppunid")).font(fam, 7).right();
}

void RegiaoAssinaturasRel(rpt::Band &banda, const AssinaturasAnexo &a, double y, double w)
{
    if (!a.assinar)
        return;
    auto &reg = banda.region(QStringLiteral("ppRegAss1"), {0, y, w, 20});
    // With `w` at 285 each column has 95 mm, and its rule stops 10 mm short of both sides: 10 to
    // 85, then 105 to 180, then 200 to 275.
    const double larg = w / 3;
    for (int i = 0; i < 3; ++i) {
        reg.hline(i * larg + 10, (i + 1) * larg - 10, 10);
        reg.label(a.nome[i], {i * larg, 11, larg, 3.5}).font(kFonteRel, 7).center();
        reg.label(a.cargo[i], {i * larg, 14.5, larg, 3.5}).font(kFonteRel, 7).center();
    }
}

void ResumoNotaAssinaturasRel(rpt::Report &r, const AssinaturasAnexo &a, bool nota, double w)
{
    const double hNota = nota ? 12 : 0;
    // The height must follow what is placed below: with note and signatures it is 2 + 12 + 22 = 36
    // mm, the note ends at 13, and the 20 mm signature region runs from 14 to 34.
    auto &sum = r.summary(2 + hNota + (a.assinar ? 22 : 0));
    sum.hline(0, w, 0);
    if (nota)
        sum.label(kNotaSextoBimestre, {0, 1, w, hNota}).name(QStringLiteral("ppRegNota")).font(kFonteRel, 6.5).wrap();
    RegiaoAssinaturasRel(sum, a, 2 + hNota, w);
}

void RodapeAnexoRel(rpt::Report &r, const CabecalhoAnexo &cab, double w)
{
    auto &pf = r.pageFooter(10);
    pf.label(cab.fonteRel, {0, 1, w * 0.8, 3.5}).name(QStringLiteral("FONTE_REL")).font(kFonteRel, 6);
    pf.label(cab.portariaRel, {0, 4.5, w * 0.8, 3.5}).name(QStringLiteral("PORTARIA_REL")).font(kFonteRel, 6);
    pf.system(rpt::SystemVar::PageXofY, {w * 0.8, 1, w * 0.2, 3.5}).font(kFonteRel, 6).right();
}

std::shared_ptr<rpt::RowsDataSource> GradeBlocosRel::fonte() const
{
    QStringList campos = {QStringLiteral("BLOCO"), QStringLiteral("TITULO"), QStringLiteral("NOME")};
    for (int i = 1; i <= kColunas; ++i)
        campos << QStringLiteral("C%1").arg(i) << QStringLiteral("V%1").arg(i);
    return std::make_shared<rpt::RowsDataSource>(campos);
}

void GradeBlocosRel::bandas(rpt::Report &r) const
{
    const double w = largura();
    const QString &fam = kFonteRel;
    auto &g = r.group(QStringLiteral("BLOCO"));
    auto &gh = g.header(14);
    gh.rect({0, 1, w, 13}).border().pen(0.2);
    auto &titulo = gh.field(QStringLiteral("TITULO"), {0.8, 1, w - 1.6, 4}).font(fam, 7, true);
    if (tituloQuebra)
        titulo.wrap();
    gh.hline(0, w, 5);
    // Columns count from 0 but their fields from 1, so xCol(0) goes with C1 and V1.
    for (int i = 0; i < kColunas; ++i) {
        gh.vline(xCol(i), 5, 14);
        gh.field(QStringLiteral("C%1").arg(i + 1), {xCol(i) + 0.3, 5, largValor - 0.6, 9})
            .font(fam, 5.5, true)
            .center()
            .vcenter()
            .wrap();
    }
    g.footer(1).hline(0, w, 0);

    auto &det = r.detail(linha);
    det.field(QStringLiteral("NOME"), {0.8, 0, largNome - 1.6, linha}).font(fam, 6).stretch();
    for (int i = 0; i < kColunas; ++i)
        det.field(QStringLiteral("V%1").arg(i + 1), {xCol(i), 0, largValor - 0.6, linha}).font(fam, 6).right();
    // A long name makes the row taller, so the vertical rules stretch with the band to leave no
    // gaps. The loop runs to kColunas inclusive because the seventh rule closes the right edge, at
    // largura().
    det.vline(0, 0, linha).stretchWithBand();
    for (int i = 0; i <= kColunas; ++i)
        det.vline(xCol(i), 0, linha).stretchWithBand();
}

void GradeBlocosRel::cabecalhoPagina(rpt::Report &r, const QString &anexo, const QString &anexoPI,
                                     const TitulosRelAnexo &t, bool layoutPI, const CabecalhoAnexo &cab,
                                     const QString &rotuloReferencia, const QString &rotuloPeriodo,
                                     const QString &rotuloUnidade) const
{
    const double w = largura();
    // The 11 mm the TCE-PI region takes is the difference between the two heights. The entity
    // heading starts at 4 or 15 and ends 23 mm lower, which leaves 8 mm free in either layout.
    auto &ph = r.pageHeader(layoutPI ? 46 : 35);
    double y = 0;
    ph.label(anexo, {0, 0, w, 3.5}).font(kFonteRel, 8, true).right();
    if (layoutPI) {
        RegiaoLayoutPIRel(ph, w, 11, {anexoPI, QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA")}, cab,
                          rotuloReferencia);
        y = 11;
    }
    y += 4;
    CabecalhoEntidadeRel(ph, y, w, cab, t, rotuloPeriodo, rotuloUnidade);
}

} // namespace rreo
