/*
 * Lays out an LDO annex as a printable document from the filled DadosRelLDO and the description it
 * points to. The column weights become a list of edges, and that one list places the headings, the
 * row fields, the vertical lines and the totals, so they line up in both parts of a report. Rows
 * reach the fields by name: fonte() builds a data source under the field names of the columns, and
 * detalhe() binds to the same names. MontaRelLDO declares the page header, detail, summary and
 * footer, and then runs the report into the Document that it returns.
 */
#include "rgf/ldo/RelLDO.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rgf {

namespace {

const QString kFonte = QStringLiteral("Times New Roman");
constexpr double kLinha = 4.2;
// Gives both the size of the heading cells and the height of the bands that hold them, so a change
// here moves the two together.
constexpr double kLinhaCabecalho = 6;
const QColor kFundoCabecalho(225, 225, 225);

// Left edges of the columns (and the right edge last) for the body width.
QVector<double> bordas(const DescricaoLDO &a, double w)
{
    // Each width is the column's share of the total weight. With weights 1, 1 and 2 and w = 200,
    // the edges are 0, 50, 100 and 200: one more edge than there are columns.
    double total = 0;
    for (const ColunaLDO &c : a.colunas)
        total += c.peso;
    QVector<double> x{0};
    for (const ColunaLDO &c : a.colunas)
        x.push_back(x.back() + w * c.peso / total);
    // The running sum can miss w by a rounding error, so the last edge is set exactly and the
    // closing vertical line meets the horizontal ones.
    x.back() = w;
    return x;
}

// Both ends of a cell's span are inclusive. A cell with de 1, ate 2, linha 0 and linhaFim 1 runs
// from x[1] to x[3] and is two heading rows, or 12, high.
void cabecalhoColunas(rpt::Band &banda, double y, const CabecalhoColunasLDO &cab, const QVector<double> &x, int exercicio)
{
    for (const CelulaCabecalhoLDO &c : cab.celulas) {
        const QRectF r(x.at(c.de), y + c.linha * kLinhaCabecalho, x.at(c.ate + 1) - x.at(c.de),
                       (c.linhaFim - c.linha + 1) * kLinhaCabecalho);
        banda.rect(r).fill(kFundoCabecalho).pen(0.2);
        auto &e = banda.label(TextoComAnos(c.texto, exercicio), r.adjusted(0.5, 0.2, -0.5, -0.2))
                      .font(kFonte, 6.5, true)
                      .center()
                      .vcenter()
                      .wrap();
        // A named cell prints the same text that the print run stores under that name in its year
        // labels, as both call TextoComAnos with the same exercise.
        if (!c.nome.isEmpty())
            e.name(c.nome);
    }
}

// Used for the main rows and for those of the second part. A column with no field gets just its
// vertical line and stays blank.
void detalhe(rpt::Band &det, const DescricaoLDO &a, const QVector<double> &x)
{
    for (int i = 0; i < a.colunas.size(); ++i) {
        const ColunaLDO &c = a.colunas.at(i);
        const double larg = x.at(i + 1) - x.at(i);
        if (!c.campo.isEmpty()) {
            auto &e = det.field(c.campo, {x.at(i) + 0.8, 0.3, larg - 1.6, kLinha - 0.3}).font(kFonte, 7).name(c.campo);
            // A long text can make the row taller than kLinha, which is why the vertical lines
            // stretch with the band.
            if (c.tipo == TipoColunaLDO::Texto)
                e.stretch();
            else
                e.mask(c.tipo == TipoColunaLDO::Valor ? kMascaraValorLDO : kMascaraPercentualLDO).right();
        }
        det.vline(x.at(i), 0, kLinha).stretchWithBand();
    }
    det.vline(x.back(), 0, kLinha).stretchWithBand();
}

// Rows hold a value for every column, blank ones included, while the source names just the columns
// with a field. For columns A, blank, B the names are COD, A, B and the indices 0 and 2, so B
// still reads its own value.
std::shared_ptr<rpt::RowsDataSource> fonte(const DescricaoLDO &a, const std::vector<LinhaLDO> &linhas)
{
    QStringList nomes{QStringLiteral("COD")};
    QVector<int> indices;
    for (int i = 0; i < a.colunas.size(); ++i)
        if (!a.colunas.at(i).campo.isEmpty()) {
            nomes << a.colunas.at(i).campo;
            indices << i;
        }
    auto f = std::make_shared<rpt::RowsDataSource>(nomes);
    for (const LinhaLDO &l : linhas) {
        QVariantList row{l.cod};
        for (int i : indices)
            row << l.valores.value(i);
        f->addRow(row);
    }
    return f;
}

// The signature block prints in every LDO annex, whatever the entity's
// signing setting.
void assinaturas(rpt::Band &banda, const rreo::AssinaturasAnexo &a, double y, double w)
{
    // The flag is changed on a copy, so the caller's data keeps the entity's own setting.
    rreo::AssinaturasAnexo sempre = a;
    sempre.assinar = true;
    rreo::RegiaoAssinaturasRel(banda, sempre, y, w);
}

} // namespace

std::shared_ptr<rpt::Document> MontaRelLDO(const DadosRelLDO &d)
{
    // The description must be set before the call: the pointer is followed without a check.
    const DescricaoLDO &a = *d.anexo;
    rpt::Report r;
    r.pageSize(QPageSize::A4).landscape(a.paisagem).margins(6, 6, 6, 6);
    r.documentTitle(a.legenda).dataSource(fonte(a, d.parte1));
    // Read after the page size, orientation and margins are set, because the width depends on them
    // and all the columns are derived from it.
    const double w = r.bodyWidth();
    const QVector<double> x = bordas(a, w);

    // The statement and unit labels end at 22.5 + 3.5 = 26, so the column headings start just
    // under them. Two heading rows make a page header of 26.5 + 12 = 38.5.
    const double yCab = 26.5;
    auto &ph = r.pageHeader(yCab + a.cabecalho.linhas * kLinhaCabecalho);
    ph.label(d.cabecalho.clnt1, {0, 0, w, 5}).name(QStringLiteral("cli1")).font(kFonte, 12, true).center();
    ph.label(QStringLiteral("LEI DE DIRETRIZES ORÇAMENTÁRIAS"), {0, 5.5, w, 4}).font(kFonte, 9).center();
    ph.label(a.tituloAnexo, {0, 9.5, w, 4}).font(kFonte, 9).center();
    ph.label(a.subtitulo, {0, 13.5, w, 4}).name(QStringLiteral("ppSubtitulo")).font(kFonte, 9, true).center();
    ph.label(d.periodo, {0, 17.5, w, 4}).name(QStringLiteral("PERI")).font(kFonte, 9).center();
    ph.label(a.rotuloDemonstrativo, {0, 22.5, w * 0.7, 3.5}).font(kFonte, 7);
    ph.label(d.rotuloUnidade, {w * 0.7, 22.5, w * 0.3, 3.5}).name(QStringLiteral("PPUNID")).font(kFonte, 7).right();
    cabecalhoColunas(ph, yCab, a.cabecalho, x, d.exercicio);

    detalhe(r.detail(kLinha), a, x);

    const double hAss = 22;
    if (a.duasPartes()) {
        auto &sum = r.summary(kLinha + 1);
        sum.hline(0, w, 0);
        // The second part runs as a report inside the summary, after the last row of the first. It
        // has its own rows and headings but shares the edges x, and its own summary carries the
        // signatures, so they follow the last row of the second part.
        rpt::Report &sub = sum.subReport({0, 1, w, kLinha}, QStringLiteral("SubParte2"));
        sub.dataSource(fonte(a, d.parte2));
        cabecalhoColunas(sub.title(a.cabecalhoParte2.linhas * kLinhaCabecalho + 1), 1, a.cabecalhoParte2, x, d.exercicio);
        detalhe(sub.detail(kLinha), a, x);
        auto &fim = sub.summary(2 + hAss);
        fim.hline(0, w, 0);
        assinaturas(fim, d.assinaturas, 2, w);
    } else {
        // Without totals the strip takes no height and the signatures move up: the band is 2 + 0 +
        // 22 = 24 high, against 28.8 with them.
        const double hTotal = a.camposTotal.isEmpty() ? 0 : kLinha + 0.6;
        auto &sum = r.summary(2 + hTotal + hAss);
        sum.hline(0, w, 0);
        if (!a.camposTotal.isEmpty()) {
            sum.rect({0, 0, w, hTotal}).fill(kFundoCabecalho).pen(0.2);
            for (int i = 0; i < a.colunas.size(); ++i) {
                if (!a.camposTotal.contains(a.colunas.at(i).campo))
                    continue;
                const double larg = x.at(i + 1) - x.at(i);
                // The word goes in the column to the left of the figure, so a total in the first
                // column prints without it.
                if (i > 0)
                    sum.label(QStringLiteral("TOTAL"), {x.at(i - 1) + 0.8, 0.3, x.at(i) - x.at(i - 1) - 1.6, kLinha})
                        .font(kFonte, 7, true);
                sum.sum(a.colunas.at(i).campo, {x.at(i) + 0.8, 0.3, larg - 1.6, kLinha})
                    .name(QStringLiteral("TOTAL_") + a.colunas.at(i).campo)
                    .font(kFonte, 7, true)
                    .mask(kMascaraValorLDO)
                    .right();
            }
            for (double xi : x)
                sum.vline(xi, 0, hTotal);
        }
        assinaturas(sum, d.assinaturas, 2 + hTotal, w);
    }

    auto &pf = r.pageFooter(7);
    pf.label(d.cabecalho.fonteRel, {0, 1, w * 0.6, 3}).name(QStringLiteral("FONTE_REL")).font(kFonte, 7);
    pf.label(d.cabecalho.portariaRel, {w * 0.6, 1, w * 0.4, 3}).name(QStringLiteral("PORTARIA_REL")).font(kFonte, 7).right();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rgf
