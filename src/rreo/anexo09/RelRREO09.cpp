/*
 * Lays out the annex IX report from rows that already carry the printed unit, so amounts are only
 * masked here, never divided. The three tables are nested to fix their order: revenue is the main
 * report, the expenses are a subreport in its summary, and the result is a subreport in the
 * summary of the expenses. Signatures and notes close the innermost summary and therefore come
 * last. Shared helpers build the row sources and the detail bands, and nothing is rendered until
 * the whole structure has been defined.
 */
#include "rreo/anexo09/RelRREO09.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Geometry (mm, landscape A4 with 6 mm margins: 285 mm of body). The revenue
// and result tables have three amount columns, the expense table four.
constexpr double kLarg = 285;
// What the name column leaves, 285 - 125 = 160 mm, is shared by the amount columns: about 53.3 mm
// each with three, 40 mm each with four. Either way the table ends exactly at kLarg, so the tables
// line up under each other.
constexpr double kLargNome = 125;
constexpr double kLinha = 4;
constexpr double kCol3 = (kLarg - kLargNome) / 3;
constexpr double kCol4 = (kLarg - kLargNome) / 4;

// Copies the rows into a source the report can read by field name. The values in addRow must
// follow the order of the field list, because they are matched by position. All three tables use
// the same fields and each picks the ones it prints.
std::shared_ptr<rpt::RowsDataSource> fonte(const std::vector<LinhaAnx9> &linhas)
{
    auto f = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("ORDEM"), QStringLiteral("NOME"),
                                                               QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                                                               QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
    for (const LinhaAnx9 &l : linhas)
        f->addRow({l.ordem, l.nome, l.prevAtual, l.periodo, l.acumulada, l.saldo});
    return f;
}

// Column heads: the name's caption, then each amount column's stacked lines.
void cabecalhoColunas(rpt::Band &b, double h, const QString &nome, double larg, const QList<QStringList> &colunas)
{
    b.rect({0, 0, kLarg, h}).border().pen(0.2);
    b.label(nome, {0, 0, kLargNome, h}).font(kFonteRel, 7, true).center().vcenter();
    for (int i = 0; i < colunas.size(); ++i) {
        const double x = kLargNome + i * larg;
        b.vline(x, 0, h);
        const QStringList &linhas = colunas.at(i);
        // The height is split evenly among the stacked lines: three lines in a 12 mm head get 4 mm
        // each. The minimum of 1 avoids dividing by zero for a column without lines.
        const double lh = h / std::max<qsizetype>(1, linhas.size());
        for (int j = 0; j < linhas.size(); ++j)
            b.label(linhas.at(j), {x, j * lh, larg, lh}).font(kFonteRel, 6.5, true).center().vcenter();
    }
}

// Draws one table row: the name, then one masked amount per entry in campos, left to right. The
// entries must be field names defined in fonte, and larg must be the width used for the heads, or
// the vertical rules will not meet.
void detalhe(rpt::Report &r, const QStringList &campos, double larg, const QString &mascara)
{
    auto &det = r.detail(kLinha);
    // A long name may stretch the row beyond 4 mm, which is why every rule in this band stretches
    // with it.
    det.field(QStringLiteral("NOME"), {1, 0, kLargNome - 2, kLinha}).font(kFonteRel, 7).stretch();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i < campos.size(); ++i) {
        const double x = kLargNome + i * larg;
        det.vline(x, 0, kLinha).stretchWithBand();
        // One millimetre is kept free on the right so that right-aligned amounts do not touch the
        // next rule.
        det.field(campos.at(i), {x, 0, larg - 1, kLinha}).font(kFonteRel, 7).mask(mascara).right();
    }
    det.vline(kLarg, 0, kLinha).stretchWithBand();
    det.hline(0, kLarg, kLinha).stretchWithBand();
}

} // namespace

std::shared_ptr<rpt::Document> MontaRelRREO09(const DadosRelRREO09 &d)
{
    rpt::Report r;
    PaginaAnexoRel(r, QStringLiteral("RREO - Anexo IX"), fonte(d.receitas));

    // --- heading
    auto &ph = r.pageHeader(d.layoutPI ? 38 : 26);
    // The entity heading starts at y, below the optional PI region; the 12 mm this region takes
    // are the difference between the band heights 38 and 26.
    double y = 0;
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 12,
                          {QStringLiteral("ANEXO XXXII"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"),
                           QStringLiteral("DEMONSTRATIVO DAS RECEITAS DE OPERAÇÃO DE CRÉDITO E DESPESAS DE CAPITAL"),
                           QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL")},
                          d.cabecalho, d.rotuloReferencia);
        y = 12;
    }
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho,
                         {QStringLiteral("DEMONSTRATIVO DAS RECEITAS OP. CRÉDITO E DESPESA DE CAPITAL"),
                          QStringLiteral("ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"), QStringLiteral("PERI"),
                          QStringLiteral("RREO – ANEXO 9 (LRF, art.53, § 1º, inciso I)")},
                         d.rotuloPeriodo, d.rotuloUnidade);

    // --- revenue
    cabecalhoColunas(r.columnHeader(12), 12, QStringLiteral("RECEITAS"), kCol3,
                     {{QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")},
                      {QStringLiteral("RECEITAS REALIZADAS"), QStringLiteral("Até o Bimestre"), QStringLiteral("(b)")},
                      {QStringLiteral("SALDO NÃO "), QStringLiteral("REALIZADO"), QStringLiteral("(c) = (a-b)")}});
    // Columns (a), (b) and (c). PERIODO is left out because Calcula sets it to 0 for revenue.
    detalhe(r, {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")}, kCol3, d.mascara);

    // --- capital expenses, in the summary after the revenue
    rpt::Report &des = r.summary(kLinha + 3).subReport({0, 3, kLarg, kLinha}, QStringLiteral("SubDespesas"));
    des.dataSource(fonte(d.despesas));
    {
        // This head is drawn by hand because two of its columns share a group caption, which
        // cabecalhoColunas cannot express.
        constexpr double h = 20;
        auto &t = des.title(h);
        t.rect({0, 0, kLarg, h}).border().pen(0.2);
        t.label(QStringLiteral("DESPESAS"), {0, 0, kLargNome, h}).font(kFonteRel, 7, true).center().vcenter();
        auto coluna = [&](double x, double y0, double larg, double alt, const QStringList &linhas) {
            const double lh = alt / linhas.size();
            for (int j = 0; j < linhas.size(); ++j)
                t.label(linhas.at(j), {x, y0 + j * lh, larg, lh}).font(kFonteRel, 6.5, true).center().vcenter();
        };
        const double x0 = kLargNome;
        t.vline(x0, 0, h);
        coluna(x0, 0, kCol4, h, {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(d)")});
        t.vline(x0 + kCol4, 0, h);
        // The group caption covers the second and third amount columns, from x = 165 to 245, in
        // the top 6 mm. The rule between those two columns starts below it, at y = 6, so that it
        // does not cut through the caption.
        coluna(x0 + kCol4, 0, 2 * kCol4, 6, {QStringLiteral("DESPESAS EXECUTADAS"), QStringLiteral("Até o Bimestre")});
        t.hline(x0 + kCol4, x0 + 3 * kCol4, 6);
        coluna(x0 + kCol4, 6, kCol4, h - 6, {QStringLiteral("LIQUIDADAS"), QStringLiteral("(e)")});
        t.vline(x0 + 2 * kCol4, 6, h);
        // Five lines share the remaining 14 mm, 2.8 mm each, the tightest stack in this head.
        coluna(x0 + 2 * kCol4, 6, kCol4, h - 6,
               {QStringLiteral("INSCRITAS EM"), QStringLiteral("RESTOS A "), QStringLiteral("PAGAR NÃO"),
                QStringLiteral("PROCESSADOS"), QStringLiteral("(f)")});
        t.vline(x0 + 3 * kCol4, 0, h);
        coluna(x0 + 3 * kCol4, 0, kCol4, h,
               {QStringLiteral("SALDO NÃO "), QStringLiteral("EXECUTADO"), QStringLiteral("(g) = ((d)-(e+f))")});
    }
    // In expense rows PERIODO holds the liquidated amount (e) and ACUMULADA the unprocessed unpaid
    // commitments (f), whereas in the revenue table ACUMULADA is the realised amount (b). The
    // field order here must therefore follow the captions above, not the field names.
    detalhe(des, {QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")},
            kCol4, d.mascara);

    // --- the result, after the expenses
    rpt::Report &apu = des.summary(kLinha + 3).subReport({0, 3, kLarg, kLinha}, QStringLiteral("SubApuracao"));
    apu.dataSource(fonte(d.apuracao));
    // The result has no name caption, and its heads are the formulas that Calcula applied;
    // ACUMULADA carries (b)-(e+f).
    cabecalhoColunas(apu.title(6), 6, QString(), kCol3,
                     {{QStringLiteral("(a-d)")}, {QStringLiteral("(b)-(e+f)")}, {QStringLiteral("(c-g)")}});
    detalhe(apu, {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")}, kCol3, d.mascara);

    // --- signatures, then the notes
    const double hAss = d.assinaturas.assinar ? 22 : 0;
    // With signatures the band is 54 mm high and the notes start at 23; without them it is 32 mm
    // and they start at 1. The last note ends 27 mm below that start, so a longer note needs a
    // larger allowance than 32.
    auto &sum = apu.summary(hAss + 32);
    RegiaoAssinaturasRel(sum, d.assinaturas, 1, kLarg);
    const double yn = 1 + hAss;
    sum.label(QStringLiteral("Notas:"), {0, yn, kLarg, 3.5}).font(kFonteRel, 7, true);
    sum.label(kNotaAnx9OperacoesCredito, {0, yn + 3.5, kLarg, 3.5}).font(kFonteRel, 7);
    sum.label(kNotaAnx9Execucao, {0, yn + 7, kLarg, 20}).font(kFonteRel, 7).wrap();

    // The footer is attached to the outer report, not to the subreport whose summary was just
    // filled.
    RodapeAnexoRel(r, d.cabecalho, kLarg);
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
