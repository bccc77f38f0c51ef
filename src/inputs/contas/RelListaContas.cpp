/*
 * Turns the listing table into a finished report document: the rows are first copied into a data
 * source of the report engine, then a layout of page header, line group, account detail and page
 * footer is run over that copy. The table must come sorted by statement, exercise and line,
 * because the group key is made of those three values.
 */
#include "inputs/contas/RelListaContas.h"

#include "inputs/contas/ListaContas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace inputs {

std::shared_ptr<rpt::Document> MontaRelListaContas(TClientDataSet &cdsTemp)
{
    const QStringList campos{QStringLiteral("ANEXO"), QStringLiteral("EXERCICIO"), QStringLiteral("ITEM"),
                             QStringLiteral("BALCO"), QStringLiteral("TIPO"), QStringLiteral("DESCRICAO")};
    auto fonte = std::make_shared<rpt::RowsDataSource>(campos);
    for (cdsTemp.First(); !cdsTemp.Eof(); cdsTemp.Next()) {
        QVariantList linha;
        for (const QString &c : campos) {
            // The number becomes text here, so 93.6 prints as "93.6" and 12 as "12", and the group
            // key below compares that same text.
            if (c == QLatin1String("ITEM"))
                linha << ItemSql(cdsTemp.FieldByName(c)->AsFloat());
            else
                linha << cdsTemp.FieldByName(c)->AsString();
        }
        fonte->addRow(linha);
    }
    // The loop ended past the last row; the caller gets the table back on its first.
    cdsTemp.First();

    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(6.35);
    r.dataSource(fonte);
    const double largura = r.bodyWidth();
    auto &ph = r.pageHeader(10);
    ph.label(QStringLiteral("LISTA DE CONTAS - LC 101"), {0, 1, largura, 6}).font(QStringLiteral("Arial"), 12, true).center();

    // The separator keeps different lines from giving one key: "1" with "23" and "12" with "3"
    // would both read "123" without it.
    auto &g = r.group(QStringLiteral("LINHA"), [](const rpt::RecordContext &ctx) {
        return QVariant(ctx.value(QStringLiteral("ANEXO")).toString() + QLatin1Char('|') +
                        ctx.value(QStringLiteral("EXERCICIO")).toString() + QLatin1Char('|') +
                        ctx.value(QStringLiteral("ITEM")).toString());
    });
    auto &gh = g.header(8);
    // The columns are measured from the right edge. With a width of 190 the text takes 0 to 130,
    // ANEXO 132 to 156, EXERCICIO 157 to 169 and ITEM 170 to 190, so a change to one width shifts
    // its neighbours' offsets.
    gh.field(QStringLiteral("DESCRICAO"), {0, 1, largura - 60, 6}).font(QStringLiteral("Arial"), 12, true);
    gh.field(QStringLiteral("ANEXO"), {largura - 58, 2, 24, 5}).font(QStringLiteral("Arial"), 9).right();
    gh.field(QStringLiteral("EXERCICIO"), {largura - 33, 2, 12, 5}).font(QStringLiteral("Arial"), 9).right();
    gh.field(QStringLiteral("ITEM"), {largura - 20, 2, 20, 5}).font(QStringLiteral("Arial"), 9).right();
    gh.hline(0, largura, 7.5);

    r.detail(4.5).field(QStringLiteral("BALCO"), {10, 0, 60, 4.5}).font(QStringLiteral("Arial"), 9);

    auto &pf = r.pageFooter(7);
    pf.hline(0, largura, 0.5);
    pf.system(rpt::SystemVar::PageXofY, {largura - 50, 1.5, 50, 4}).font(QStringLiteral("Arial"), 8).right();
    r.noDataText(QStringLiteral("Nenhuma conta padrão nas linhas deste relatório."));

    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace inputs
