/*
 * Lays out the printed annex and words its period headings; the amounts arrive already computed in
 * the lines handed over. MontaRelRREO05 sorts those lines by group into row sources, ties the
 * sources to a main report and its nested sub-reports, and runs the whole into a finished
 * document. Column heads and value rows are drawn by two helpers that find the columns with the
 * same arithmetic, so a head sits over its rows only if both are given the same number of columns.
 * The period headings come in ready inside the data, in the form TitulosColunasAnx5De builds.
 */
#include "rreo/anexo05/RelRREO05.h"

#include "rreo/frame/RelAnexoRREO.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

namespace {

// Portrait A4 with 10 mm margins: 190 mm of body.
constexpr double kLarg = 190;
// Amount columns are counted back from the right edge: three of them start at 190 - 90 = 100 mm,
// two at 130 and a single one at 160.
constexpr double kLargValor = 30;
constexpr double kLinha = 4;

// Months count from 1 but the name list from 0, so `mes` must be 1 to 12; month 2 takes entry 1.
QString tres(int mes) { return kMesesNome.at(mes - 1).left(3); }

// A value of the deductions line prints only above zero.
QVariant valorDeducoes(double v) { return v > 0 ? QVariant(v) : QVariant(QStringLiteral("-")); }

// Column heads: the line's title over its rows, then one heading per column.
void cabecalhoColunas(rpt::Band &b, const QString &titulo, const QString &grupo, const QStringList &colunas, double h)
{
    const QString &fam = kFonteRel;
    const double x0 = kLarg - colunas.size() * kLargValor;
    b.rect({0, 0, kLarg, h}).border().pen(0.2);
    b.label(titulo, {0, 0, x0, h}).font(fam, 7, true).center().vcenter().wrap();
    b.vline(x0, 0, h);
    // A group heading takes the upper half and leaves the lower half to the columns: 6.5 mm each
    // in a head of 13 mm. Without one the column headings get the full height.
    if (!grupo.isEmpty()) {
        b.label(grupo, {x0, 0, kLarg - x0, h / 2}).font(fam, 7, true).center().vcenter();
        b.hline(x0, kLarg, h / 2);
    }
    const double y = grupo.isEmpty() ? 0 : h / 2;
    for (int i = 0; i < colunas.size(); ++i) {
        // The first column needs no line of its own, as the one at x0 already runs the full
        // height.
        if (i > 0)
            b.vline(x0 + i * kLargValor, y, h);
        b.label(colunas.at(i), {x0 + i * kLargValor, y, kLargValor, h - y}).font(fam, 6.5, true).center().vcenter().wrap();
    }
}

// The names in `campos` must be columns of the row source behind the band. NOME may wrap and make
// the band taller, so the vertical lines stretch with it; otherwise they would stop at 4 mm beside
// a taller row.
void linhaValores(rpt::Band &det, const QStringList &campos, const QString &mascara)
{
    const double x0 = kLarg - campos.size() * kLargValor;
    det.field(QStringLiteral("NOME"), {0.8, 0, x0 - 1.6, kLinha}).font(kFonteRel, 7).stretch();
    det.vline(0, 0, kLinha).stretchWithBand();
    for (int i = 0; i < campos.size(); ++i) {
        det.vline(x0 + i * kLargValor, 0, kLinha).stretchWithBand();
        det.field(campos.at(i), {x0 + i * kLargValor, 0, kLargValor - 0.8, kLinha}).font(kFonteRel, 7).mask(mascara).right();
    }
    det.vline(kLarg, 0, kLinha).stretchWithBand();
}

} // namespace

TitulosColunasAnx5 TitulosColunasAnx5De(const PeriodoBimestre &p)
{
    const int ano = p.exercicio;
    const int mf = p.mesFinal();
    TitulosColunasAnx5 t;
    t.a = QStringLiteral("Em 31 Dez %1").arg(ano - 1);
    // In the first bimester the final month is 2, and 2 less 2 gives month 0, which is neither a
    // valid date nor an entry of the month list; hence the fixed text. Later on, the final month
    // less 2 closes the previous bimester: final month 4 of 2016 gives February, and the date
    // class supplies day 29.
    if (p.bimestre <= 1) {
        t.b = QStringLiteral("Bim Anterior");
    } else {
        const int m = mf - 2;
        t.b = QStringLiteral("Em %1 %2 %3").arg(QDate(ano, m, 1).daysInMonth()).arg(tres(m)).arg(ano);
    }
    t.c = QStringLiteral("Em %1 %2 %3").arg(QDate(ano, mf, 1).daysInMonth()).arg(tres(mf)).arg(ano);
    t.janAte = QStringLiteral("Jan a %1 %2").arg(tres(mf)).arg(ano).toUpper();
    t.prevA = t.a;
    t.prevB = QStringLiteral("Bimestre Anterior");
    t.prevC = t.janAte;
    return t;
}

std::shared_ptr<rpt::Document> MontaRelRREO05(const DadosRelRREO05 &d)
{
    const QStringList campos3 = {QStringLiteral("EXER_ANT"), QStringLiteral("BIM_ANT"), QStringLiteral("BIM_ATUAL")};
    const QStringList nomes = {QStringLiteral("SEQ"), QStringLiteral("NOME"), QStringLiteral("EXER_ANT"),
                               QStringLiteral("BIM_ANT"), QStringLiteral("BIM_ATUAL")};
    auto fiscal = std::make_shared<rpt::RowsDataSource>(nomes);
    auto resultado = std::make_shared<rpt::RowsDataSource>(nomes);
    auto previdencia = std::make_shared<rpt::RowsDataSource>(nomes);
    for (const LinhaAnx5 &l : d.linhas) {
        if (l.def.grupo == 1) {
            // SEQ 2 goes through valorDeducoes, so its zero or negative balances print as a dash;
            // the other lines of the group keep their numbers.
            if (l.def.seq == 2)
                fiscal->addRow({l.def.seq, l.def.nome, valorDeducoes(l.exerAnt), valorDeducoes(l.bimAnt),
                                valorDeducoes(l.bimAtual)});
            else
                fiscal->addRow({l.def.seq, l.def.nome, l.exerAnt, l.bimAnt, l.bimAtual});
        } else if (l.def.grupo == 2) {
            resultado->addRow({l.def.seq, l.def.nome, l.exerAnt, l.bimAnt, l.bimAtual});
        } else {
            // Whatever is not group 1 or 2 lands here. The rows are gathered even when the pension
            // part is off, and are then left unattached to any report.
            previdencia->addRow({l.def.seq, l.def.nome, l.exerAnt, l.bimAnt, l.bimAtual});
        }
    }
    auto meta = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("NOME"), QStringLiteral("VALOR")});
    meta->addRow({d.nomeMeta, d.valorMeta});

    rpt::Report r;
    r.pageSize(QPageSize::A4).landscape(false).margins(10, 8, 10, 8);
    r.documentTitle(QStringLiteral("RREO - Anexo V")).dataSource(fiscal);
    const QString &fam = kFonteRel;

    // --- headings
    auto &ph = r.pageHeader(d.layoutPI ? 43 : 32);
    double y = 0;
    // This region fills the top 11 mm and pushes the entity heading down by as much, which is the
    // difference between the page header heights of 43 and 32.
    if (d.layoutPI) {
        RegiaoLayoutPIRel(ph, kLarg, 11,
                          {QStringLiteral("ANEXO XXIX"), QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA")},
                          d.cabecalho, d.rotuloReferencia);
        y = 11;
    }
    TitulosRelAnexo t;
    t.demonstrativo = QStringLiteral("DEMONSTRATIVO DO RESULTADO NOMINAL");
    t.orcamentos = QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL");
    t.nomePeriodo = QStringLiteral("PERI");
    t.referencia = QStringLiteral("RREO – Anexo 5 (LRF, art 53, inciso III)");
    t.fracaoReferencia = 0.6;
    CabecalhoEntidadeRel(ph, y, kLarg, d.cabecalho, t, d.rotuloPeriodo, d.rotuloUnidade);

    cabecalhoColunas(r.columnHeader(13), QStringLiteral("DÍVIDA FISCAL LÍQUIDA"), QStringLiteral("SALDO"),
                     {d.titulos.a + QStringLiteral("\n(a)"), d.titulos.b + QStringLiteral("\n(b)"),
                      d.titulos.c + QStringLiteral("\n(c)")},
                     13);
    auto &det = r.detail(kLinha);
    linhaValores(det, campos3, d.mascara);
    // The key is constant, so the group ends once, after the last row, and its footer draws the
    // line that closes the table.
    auto &fim = r.group(QStringLiteral("FIM"), [](const rpt::RecordContext &) { return QVariant(1); });
    fim.footer(1).hline(0, kLarg, 0);

    // --- summary: the result with the goal, the pension part, signatures
    auto &sum = r.summary(d.partePrevidenciaria ? 14 : 9);
    rpt::Report &subRes = sum.subReport({0, 3, kLarg, 5}, QStringLiteral("SUBRESULTADO"));
    subRes.dataSource(resultado);
    cabecalhoColunas(subRes.title(13), QStringLiteral("RESULTADO NOMINAL"), QStringLiteral("PERIODO DE REFERÊNCIA"),
                     {QStringLiteral("No Bimestre\n(c-b)"), d.titulos.janAte + QStringLiteral("\n(c-a)")}, 13);
    // The same fields mean something else for the result: BIM_ANT is the change within the
    // bimester (c-b) and BIM_ATUAL the change since January (c-a). EXER_ANT gets no column here.
    linhaValores(subRes.detail(kLinha), {QStringLiteral("BIM_ANT"), QStringLiteral("BIM_ATUAL")}, d.mascara);
    auto &sr = subRes.summary(14);
    sr.hline(0, kLarg, 0);
    // Nested in the summary of the result's sub-report, so the goal follows the result rows
    // however many there are.
    rpt::Report &subMeta = sr.subReport({0, 3, kLarg, 5}, QStringLiteral("SUBMETA"));
    subMeta.dataSource(meta);
    cabecalhoColunas(subMeta.title(7), QStringLiteral("DISCRIMINAÇÃO DA META FISCAL"), {},
                     {QStringLiteral("VALOR CORRENTE")}, 7);
    auto &dm = subMeta.detail(kLinha);
    dm.rect({0, 0, kLarg, kLinha}).border().pen(0.2).stretchWithBand();
    dm.field(QStringLiteral("NOME"), {0.8, 0, kLarg - kLargValor - 1.6, kLinha}).font(fam, 6.5).stretch();
    dm.vline(kLarg - kLargValor, 0, kLinha).stretchWithBand();
    dm.field(QStringLiteral("VALOR"), {kLarg - kLargValor, 0, kLargValor - 0.8, kLinha}).font(fam, 7).mask(d.mascara).right();

    if (d.partePrevidenciaria) {
        rpt::Report &subPR = sum.subReport({0, 9, kLarg, 5}, QStringLiteral("SUBNOMINALPR"));
        subPR.dataSource(previdencia);
        cabecalhoColunas(subPR.title(10), QStringLiteral("DÍVIDA FISCAL LÍQUIDA PREVIDENCIAÁRIA\nREGIME PREVIDENCIÁRIO"),
                         QStringLiteral("SALDO"), {d.titulos.prevA, d.titulos.prevB, d.titulos.prevC}, 10);
        linhaValores(subPR.detail(kLinha), campos3, d.mascara);
        subPR.summary(1).hline(0, kLarg, 0);
    }
    auto &ass = r.summary();
    // The signatures begin where the sub-report slots end: at 9 + 5 = 14 with the pension part, at
    // 9 without it. When they are printed, 21 mm are added to the band for them.
    RegiaoAssinaturasRel(ass, d.assinaturas, d.partePrevidenciaria ? 14 : 9, kLarg);
    if (d.assinaturas.assinar)
        ass.height((d.partePrevidenciaria ? 14 : 9) + 21);
    RodapeAnexoRel(r, d.cabecalho, kLarg);

    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
