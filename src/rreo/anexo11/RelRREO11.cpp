/*
 * Turns the annex's rows into a printable document. The rows go into an in-memory data source
 * sorted by nature, a report is described around it band by band, and the report is run once at
 * the end. The report breaks on NATU and, inside it, on GRUPO: the outer break prints the column
 * heads, the inner one a closing rule. The heads are not fixed text, since each group header asks
 * CabecalhoNatureza for the captions of the record it stands on. Amounts are printed as they come,
 * so the caller must already have put them in the printed unit.
 */
#include "rreo/anexo11/RelRREO11.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Geometry (mm, portrait A4 with 6 mm margins: 198 mm of body).
constexpr double kLarg = 198;
// The three amount columns share what the name leaves: (198 - 96) / 3 = 34 mm each, so they start
// at 96, 130 and 164 mm and the last ends at the body's right edge, 198 mm.
constexpr double kLargNome = 96;
constexpr double kCol = (kLarg - kLargNome) / 3;
constexpr double kLinha = 4;
// Divided by three for the lines of a column head, 4 mm each.
constexpr double kCabecalho = 12;

} // namespace

// The first index of colunas is the amount column and the second the line within it. A nature
// other than "C" or "D" gets the heads of the balance block, and there nome stays empty, so that
// block has no caption over its names.
CabecalhoNaturezaAnx11 CabecalhoNatureza(const QString &natu)
{
    CabecalhoNaturezaAnx11 h;
    if (natu == QLatin1String("C")) {
        h.nome = QStringLiteral("RECEITAS");
        h.colunas[0][0] = QStringLiteral("PREVISÃO"), h.colunas[0][1] = QStringLiteral("ATUALIZADA"), h.colunas[0][2] = QStringLiteral("(a)");
        h.colunas[1][0] = QStringLiteral("RECEITAS"), h.colunas[1][1] = QStringLiteral("REALIZADAS"), h.colunas[1][2] = QStringLiteral("(b)");
        h.colunas[2][0] = QStringLiteral("SALDO"), h.colunas[2][1] = QStringLiteral("A REALIZAR"), h.colunas[2][2] = QStringLiteral("(c)=(a-b)");
    } else if (natu == QLatin1String("D")) {
        h.nome = QStringLiteral("DESPESAS");
        h.colunas[0][0] = QStringLiteral("DOTAÇÃO"), h.colunas[0][1] = QStringLiteral("ATUALIZADA"), h.colunas[0][2] = QStringLiteral("(d)");
        h.colunas[1][0] = QStringLiteral("DESPESAS"), h.colunas[1][1] = QStringLiteral("REALIZADAS"), h.colunas[1][2] = QStringLiteral("(e)");
        h.colunas[2][0] = QStringLiteral("SALDO"), h.colunas[2][1] = QStringLiteral("A EXECUTAR"), h.colunas[2][2] = QStringLiteral("(g)=(d-e)");
    } else {
        // The letters run on through the three blocks: (i) is realised revenue (b) less executed
        // expense (e), and (j) adds the previous balance (h) to it. A changed letter in one block
        // must be changed in the formulas of the others.
        h.colunas[0][0] = QStringLiteral("EXERCÍCIO"), h.colunas[0][1] = QStringLiteral("ANTERIOR"), h.colunas[0][2] = QStringLiteral("(h)");
        h.colunas[1][0] = QStringLiteral("DO"), h.colunas[1][1] = QStringLiteral("EXERCÍCIO"), h.colunas[1][2] = QStringLiteral("(i)=(b-e)");
        h.colunas[2][0] = QStringLiteral("SALDO"), h.colunas[2][1] = QStringLiteral("ATUAL"), h.colunas[2][2] = QStringLiteral("(j)=(h+i)");
    }
    return h;
}

// The order matters in two places: the data source is filled before the report is described, and
// the footer is added before the run, which reads the finished description.
std::shared_ptr<rpt::Document> MontaRelRREO11(const DadosRelRREO11 &d)
{
    // The column names stand in the order of the values given to addRow below. Rows are picked in
    // one pass per nature, which keeps each nature in one piece for the group break. Within a
    // nature they keep the order of d.linhas, so rows of one GRUPO must already be adjacent there.
    // A row with any other nature is not printed.
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("NATU"), QStringLiteral("GRUPO"),
                                                                   QStringLiteral("ORDEM"), QStringLiteral("NOME"),
                                                                   QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"),
                                                                   QStringLiteral("SALDO")});
    // In the table's order: revenue, expense, balance.
    for (const char *natu : {"C", "D", "S"})
        for (const LinhaAnx11 &l : d.linhas)
            if (l.natu == QLatin1String(natu))
                fonte->addRow({l.natu, l.grupo, l.ordem, l.nome, l.prevAtual, l.acumulada, l.saldo});

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6, 6, 6, 6);
    r.documentTitle(QStringLiteral("RREO - Anexo XI")).dataSource(fonte);

    // --- heading
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 26);
    // The PI region takes the top 12 mm and pushes the entity heading down by as much, which is
    // why the page header is 38 mm high with it and 26 mm without.
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 12,
                          {QStringLiteral("ANEXO XXXIV"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO DA RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 12;
    }
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DA  RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÕES DE RECURSOS"),
                          QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 11(LRF, art. 53, § 1º, inciso III )")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- a block per nature under its own column heads
    auto &natureza = r.group(QStringLiteral("NATU"));
    natureza.reprintHeader(true);
    auto &gh = natureza.header(kCabecalho + 2);
    // The nature is unknown while the layout is being described, so the captions are looked up
    // from the record when the band is printed.
    auto cabecalho = [](const rpt::RecordContext &ctx) { return CabecalhoNatureza(ctx.value(QStringLiteral("NATU")).toString()); };
    // The box starts 2 mm down, leaving a gap above each block; the header band is 2 mm higher
    // than the box for that reason.
    gh.rect({0, 2, kLarg, kCabecalho}).border().pen(0.2);
    gh.expr([cabecalho](const rpt::RecordContext &ctx) { return QVariant(cabecalho(ctx).nome); }, {0, 2, kLargNome, kCabecalho})
        .name(QStringLiteral("ppLabel4"))
        .font(kFonteRel, 7, true)
        .center()
        .vcenter();
    // i picks the column and j the line of its head. For i = 1 and j = 2 the cell starts at x =
    // 130 mm and y = 2 + 2 * 4 = 10 mm.
    for (int i = 0; i < 3; ++i) {
        const double x = kLargNome + i * kCol;
        gh.vline(x, 2, 2 + kCabecalho);
        for (int j = 0; j < 3; ++j)
            gh.expr([cabecalho, i, j](const rpt::RecordContext &ctx) { return QVariant(cabecalho(ctx).colunas[i][j]); },
                    {x, 2 + j * kCabecalho / 3, kCol, kCabecalho / 3})
                .font(kFonteRel, 6.5, true)
                .center()
                .vcenter();
    }
    // The inner break exists only for its footer, a rule across the body after each GRUPO. Revenue
    // rows and their total have different GRUPO values, so a line separates them inside one
    // nature.
    auto &grupo = r.group(QStringLiteral("GRUPO"));
    grupo.footer(0.5).hline(0, kLarg, 0);

    auto &det = r.detail(kLinha);
    det.field(QStringLiteral("NOME"), {1, 0, kLargNome - 2, kLinha}).font(kFonteRel, 7).stretch();
    // The name may need more than one line and make the band higher; the vertical rules stretch
    // with the band so that the frame has no gaps.
    det.vline(0, 0, kLinha).stretchWithBand();
    const QStringList campos = {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")};
    for (int i = 0; i < 3; ++i) {
        const double x = kLargNome + i * kCol;
        det.vline(x, 0, kLinha).stretchWithBand();
        // The field is 1 mm narrower than its column, which keeps right-aligned amounts clear of
        // the next rule.
        det.field(campos.at(i), {x, 0, kCol - 1, kLinha}).font(kFonteRel, 7).mask(d.mascara).right();
    }
    det.vline(kLarg, 0, kLinha).stretchWithBand();

    // --- signatures, then the note
    const double hAss = d.assinaturas.assinar ? 22 : 0;
    // The band is 48 mm high with signatures and 26 mm without. The note starts 2 mm below the
    // signature space and takes 11 + 4 + 8 = 23 mm, so it ends 1 mm above the band's bottom. A
    // longer note needs a higher band.
    auto &sum = r.summary(hAss + 26);
    RegiaoAssinaturasRel(sum, d.assinaturas, 1, kLarg);
    const double yn = 2 + hAss;
    sum.label(kNotaAnx11Linha1, {0, yn, kLarg, 11}).font(kFonteRel, 7).wrap();
    sum.label(kNotaAnx11Linha2, {0, yn + 11, kLarg, 4}).font(kFonteRel, 7).wrap();
    sum.label(kNotaAnx11Linha3, {0, yn + 15, kLarg, 8}).font(kFonteRel, 7).wrap();

    RodapeAnexoRel(r, d.cabecalho, kLarg);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
