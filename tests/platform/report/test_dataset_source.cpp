/*
 * Fills a client dataset with four records on two page numbers and prints it through the report
 * engine, grouped by page. DataSetSource wraps the dataset, the engine walks it record by record,
 * and the texts of the first page are compared with a list in print order. The dataset must be
 * created and each record posted before the report runs.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/ReportEngine.h"

#include <gtest/gtest.h>

using namespace rpt;

// A client dataset with exact decimals feeds a grouped report; the source's
// cursor is back at the first record afterwards.
TEST(ReportDataSetSource, ClientDataSetFeedsGroupsAndSums)
{
    TClientDataSet cds("cdsPrint");
    cds.FieldDefs().Add("PAGINA", ftInteger);
    cds.FieldDefs().Add("NOME", ftString, 40);
    cds.FieldDefs().Add("VALOR", ftFMTBcd, 2).Precision = 18;
    cds.CreateDataSet();
    const struct {
        int pagina;
        const char *nome;
        const char *valor;
    } rows[] = {{1, "Receita A", "1000.10"}, {1, "Receita B", "0.20"}, {2, "Despesa A", "-5.05"}, {2, "Despesa B", nullptr}};
    for (const auto &r : rows) {
        cds.Append();
        cds.FieldByName("PAGINA")->SetAsInteger(r.pagina);
        cds.FieldByName("NOME")->SetAsString(r.nome);
        // A null amount leaves VALOR unset, so the record is posted with a null there.
        if (r.valor)
            cds.FieldByName("VALOR")->SetValue(QString::fromLatin1(r.valor));
        cds.Post();
    }
    DataSetSource src(cds);
    EXPECT_EQ(src.fieldNames(), (QStringList{"PAGINA", "NOME", "VALOR"}));
    EXPECT_EQ(src.recordCount(), 4);

    Report r;
    r.dataSource(&src);
    auto &g = r.group("pagina"); // field names without regard to case
    g.footer(5).sum("VALOR", {0, 0, 40, 5}).mask("#,0.00;-#,0.00").name("tot");
    r.detail(5).field("NOME", {0, 0, 40, 5});
    r.detail().field("valor", {50, 0, 40, 5}).mask("#,0.00;-#,0.00");
    const Document doc = runReport(r);
    const QStringList t = doc.pageTexts(0);
    // The null VALOR prints no text and adds nothing, so the second footer's -5,05 comes straight
    // after "Despesa B". The first footer is 1000.10 + 0.20.
    EXPECT_EQ(t, (QStringList{"Receita A", "1.000,10", "Receita B", "0,20", "1.000,30", "Despesa A", "-5,05", "Despesa B",
                              "-5,05"}));
    EXPECT_FALSE(cds.Eof());
    EXPECT_EQ(cds.FieldByName("NOME")->AsString(), "Receita A");
}
