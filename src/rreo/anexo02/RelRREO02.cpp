/*
 * Draws annex II from rows that arrive already computed: it copies them into an in-memory source,
 * describes the bands of a landscape page and runs the report once at the end. Column positions
 * come from xCol and field names from kCampos, so heads, rules and values line up as long as they
 * keep one order. Section and function lines are ordinary rows, told apart only by how their names
 * begin.
 */
#include "rreo/anexo02/RelRREO02.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Column geometry (mm, landscape A4 with 6 mm margins: 285 mm of body).
constexpr double kLargNome = 65;
// 65 + 10 * 22 = 285 fills the body exactly, so a wider column needs a narrower one elsewhere.
constexpr double kLargValor = 22;
constexpr double kLinha = 3.6;
constexpr int kColunas = 10;

// The order is shared by the fields of the source, the values passed to addRow and the printed
// columns. Moving a name means moving its value and its head too.
const char *const kCampos[kColunas] = {"DOT_INICIAL", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM", "DLIQ_PER",
                                       "DLIQ_ACUM", "RP_NAO_PROCESSADO", "DLIQ_TPERC", "DLIQ_PERC", "SALDO"};

// Left edge of value column i: 65 for 0, 87 for 1. With i = kColunas it gives the right edge, 285.
double xCol(int i) { return kLargNome + i * kLargValor; }
double xFim() { return xCol(kColunas); }

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO02(const DadosRelRREO02 &d)
{
    QStringList campos = {QStringLiteral("GRUPO"), QStringLiteral("NOME")};
    for (const char *c : kCampos)
        campos << QString::fromLatin1(c);
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    for (const LinhaAnx2 &l : d.linhas)
        fonte->addRow({l.grupo, l.nome, l.dotInicial, l.dotAtual, l.dempPer, l.dempAcum, l.dliqPer, l.dliqAcum,
                       l.rpNaoProcessado, l.dliqTperc, l.dliqPerc, l.saldo});

    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo II"), fonte);

    const double w = xFim();
    const QString &fam = kFonteRel;

    // --- headings
    auto &ph = r.pageHeader(d.layoutPI ? 42 : 31);
    double y = 0;
    // The extra region takes the top 11 mm, which is why the header grows from 31 to 42 and the
    // entity heading starts at y = 11.
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, w, 11,
                          {QStringLiteral("ANEXO XXVI"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA")},
                          d.cabecalho, d.rotuloReferencia);
        y = 11;
    }
    CabecalhoEntidadeRel(ph, y, w, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO E SUBFUNÇÃO"),
                          QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("peri"),
                          QStringLiteral("RREO – Anexo 2 (LRF, Art. 52, inciso II, alínea “c”)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- column heads
    constexpr double hCab = 16;
    auto &ch = r.columnHeader(hCab);
    ch.rect({0, 0, w, hCab}).border().pen(0.2);
    ch.label(QStringLiteral("FUNÇÃO/SUBFUNÇÃO"), {0, 0, kLargNome, hCab}).font(fam, 7, true).center().vcenter();
    // Centres a head of one or more lines over span columns, sharing height h equally: five lines
    // in 12 mm get 2.4 each. The max keeps an empty list from dividing by zero.
    auto cabecalho = [&](int col, int span, double y0, double h, const QStringList &linhas) {
        const double lh = h / std::max<qsizetype>(1, linhas.size());
        for (int i = 0; i < linhas.size(); ++i)
            ch.label(linhas.at(i), {xCol(col), y0 + i * lh, span * kLargValor, lh}).font(fam, 6, true).center().vcenter();
    };
    // Rules 3 and 5 start at 8, below the merged heads over columns 2-3 and 4-5; the other rules
    // start at the top.
    for (int i = 0; i < kColunas; ++i)
        ch.vline(xCol(i), (i == 3 || i == 5) ? 8 : (i == 2 || i == 4) ? 0 : 0, hCab);
    cabecalho(0, 1, 0, hCab, {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")});
    cabecalho(1, 1, 0, hCab, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")});
    cabecalho(2, 2, 0, 8, {QStringLiteral("DESPESAS EMPENHADAS")});
    ch.hline(xCol(2), xCol(4), 8);
    cabecalho(2, 1, 8, 8, {QStringLiteral("BIMESTRE"), QStringLiteral("(b)")});
    cabecalho(3, 1, 8, 8, {QStringLiteral("ATÉ BIMESTRE"), QStringLiteral("(c)")});
    // Three levels share the 16 mm here: 0-4 over columns 4-6, 4-8 over columns 4-5, and 8-16 for
    // each of those two.
    cabecalho(4, 3, 0, 4, {QStringLiteral("DESPESAS EXECUTADAS")});
    ch.hline(xCol(4), xCol(7), 4);
    cabecalho(4, 2, 4, 4, {QStringLiteral("DESPESAS LIQUIDADAS")});
    ch.hline(xCol(4), xCol(6), 8);
    cabecalho(4, 1, 8, 8, {QStringLiteral("BIMESTRE"), QStringLiteral("(d)")});
    cabecalho(5, 1, 8, 8, {QStringLiteral("ATÉ BIMESTRE"), QStringLiteral("(e)")});
    cabecalho(6, 1, 4, 12,
              {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A"), QStringLiteral("PAGAR NÃO"),
               QStringLiteral("PROCESSADOS"), QStringLiteral("(f)")});
    cabecalho(7, 1, 0, hCab, {QStringLiteral("%"), QStringLiteral("((e+f)"), QStringLiteral("/total"), QStringLiteral("(e+f))")});
    cabecalho(8, 1, 0, hCab, {QStringLiteral("%"), QStringLiteral("((e+f)/a)")});
    cabecalho(9, 1, 0, hCab, {QStringLiteral("SALDO"), QStringLiteral("A EXECUTAR"), QStringLiteral("(a-(e+f))")});

    // --- the sections
    auto &g = r.group(QStringLiteral("GRUPO"));
    g.footer(0.5).hline(0, w, 0);

    // --- one line per annex line; section and function lines on grey
    auto &det = r.detail(kLinha);
    rpt::Element *fundo = &det.rect({0, 0, w, kLinha}).fill(QColor(214, 214, 214)).stretchWithBand();
    // A long name can make the band taller than kLinha, so the grey fill and the vertical rules
    // are set to stretch with it.
    det.field(QStringLiteral("NOME"), {0.8, 0, kLargNome - 1.6, kLinha}).font(fam, 6.5).stretch();
    for (int i = 0; i < kColunas; ++i) {
        // Percentages keep two decimals whatever mask the amounts use.
        const bool percentual = i == 7 || i == 8;
        det.field(QString::fromLatin1(kCampos[i]), {xCol(i), 0, kLargValor - 0.6, kLinha})
            .font(fam, 6)
            .mask(percentual ? QStringLiteral("#,0.00;-#,0.00") : d.mascara)
            .right();
    }
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i <= kColunas; ++i)
        det.vline(xCol(i), 0, kLinha).stretchWithBand();
    // Two leading blanks in NOME hide the grey. That indentation is the only signal, so trimming
    // the names beforehand would shade every line.
    det.onBeforePrint([fundo](rpt::Band &, const rpt::RecordContext &ctx) {
        fundo->setVisible(!ctx.value(QStringLiteral("NOME")).toString().startsWith(QLatin1String("  ")));
    });

    // --- note, signatures and footer
    ResumoNotaAssinaturasRel(r, d.assinaturas, d.notaSextoBimestre, w);
    RodapeAnexoRel(r, d.cabecalho, w);

    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
