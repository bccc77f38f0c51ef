/*
 * Runs reports over rows held in memory and checks the resulting pages, either through the draw
 * operations in the Document or through text taken back out of a written PDF. The large fixture
 * has nested groups, a lookup source and a sub-report, and its totals are compared with sums
 * worked out apart from the engine. The smaller tests build one report each for a single layout
 * rule and find their texts by page and height. The PDF checks run pdfinfo and pdftotext, so both
 * must be on the path.
 */
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <iostream>
#include <gtest/gtest.h>
#include <map>

using namespace rpt;

namespace {

// The part after the semicolon formats negative values. The mask writes the comma for grouping and
// the point for decimals, but the printed text has them the other way round: -1111.75 becomes
// -1.111,75.
const char *kMoney = "#,0.00;-#,0.00";

// Gives an empty string when the program cannot be started or runs for more than a minute. The
// exit code and the error output are not looked at, so a missing tool shows up as failed text or
// page checks.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page counts from 1. The layout option keeps a label and its amount on one line, which the
// patterns that look for both rely on, and the final dash sends the text to standard output.
QString pdfPageText(const QString &pdf, int page)
{
    return runTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Returns -1 when no count is found, which can never equal the page count of a document.
int pdfPages(const QString &pdf)
{
    const QString info = runTool("pdfinfo", {pdf});
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// 3 regions x 4 funds x 25 rows; some negative values.
std::shared_ptr<RowsDataSource> postings()
{
    auto src = std::make_shared<RowsDataSource>(QStringList{"REGIAO", "FONTE", "NOME", "VALOR"});
    // Runs on through all three loops, from 0 to 299, so every row has its own text and amount.
    int k = 0;
    for (QString reg : {"NORTE", "SUL", "LESTE"})
        for (int fonte = 1; fonte <= 4; ++fonte)
            for (int i = 0; i < 25; ++i, ++k) {
                // Every seventh row from k = 3 is negative; that one is -(1000 + 3 * 37.25) =
                // -1111.75. All amounts are multiples of a quarter, which a double holds exactly,
                // so the order of adding cannot change a total.
                const double v = (k % 7 == 3 ? -1 : 1) * (1000.0 + k * 37.25);
                src->addRow({reg, fonte, QString("Lançamento %1 da região %2").arg(k).arg(reg), v});
            }
    return src;
}

struct Expected {
    std::map<QString, double> byRegion;
    // Keyed by region and fund together, because the fund numbers 1 to 4 come back in every
    // region. That makes twelve entries.
    std::map<std::pair<QString, int>, double> byFund;
    double total = 0;
};

// Works out the totals by a plain walk over the rows, without the engine. It moves the cursor of
// the source and puts it back on the first row before returning.
Expected expected(RowsDataSource &src)
{
    Expected e;
    for (src.first(); !src.eof(); src.next()) {
        const double v = src.value("VALOR").toDouble();
        e.byRegion[src.value("REGIAO").toString()] += v;
        e.byFund[{src.value("REGIAO").toString(), src.value("FONTE").toInt()}] += v;
        e.total += v;
    }
    src.first();
    return e;
}

// The report is given the addresses of header and notes, so these are declared before it and
// outlive it. A copied Fixture would have a report that still points into the first one.
struct Fixture {
    std::shared_ptr<RowsDataSource> data = postings();
    RowsDataSource header{{"CLNT1", "CID"}, {{QString("PREFEITURA MUNICIPAL DE TESTE"), QString("Cidade Alta")}}};
    RowsDataSource notes{{"ITEM", "QTD"}, {}};
    Report r;

    Fixture()
    {
        for (int i = 1; i <= 40; ++i)
            notes.addRow({QString("Nota %1").arg(i), i * 10});
        // A4 is 210 mm wide, and two margins of 6.35 mm leave 197.3 mm. The full-width fields and
        // lines below are therefore 197 wide.
        r.pageSize(QPageSize::A4).margins(6.35).documentTitle("ZORV").author("Quorvane");
        // The postings drive the detail rows; the one-row header source is registered under a
        // name, and the page header reads its field through that name.
        r.dataSource(data).lookup("Cliente", &header);

        auto &ph = r.pageHeader(14);
        ph.field("Cliente", "CLNT1", {0, 0, 197, 5}).font("Times New Roman", 11, true).center();
        ph.label("RELATÓRIO DE TESTE DE BANDAS", {0, 5, 197, 5}).font("Arial", 9, true).center();
        ph.hline(0, 197, 12);

        auto &ch = r.columnHeader(5);
        ch.label("Histórico", {2, 0, 120, 5}).bold();
        ch.label("Valor", {150, 0, 45, 5}).bold().right();

        // Groups nest in the order they are added: REGIAO is the outer one, FONTE the inner. The
        // rows must arrive sorted that way, as postings() makes them, because a group breaks when
        // its value changes.
        auto &g1 = r.group("REGIAO");
        g1.header(6).expr([](const RecordContext &c) { return "Região: " + c.value("REGIAO").toString(); }, {0, 1, 100, 5}).bold();
        // A sum in the header band is printed before the rows it adds up, so the engine has to
        // know the group's total ahead of them.
        g1.headerBand()->sum("VALOR", {120, 1, 75, 5}).mask(kMoney).right().name("lookAhead");
        g1.footer(6).expr([](const RecordContext &c) { return "Total da região " + c.value("REGIAO").toString(); },
                          {0, 1, 100, 5}).bold();
        g1.footerBand()->sum("VALOR", {120, 1, 75, 5}).mask(kMoney).right().bold();

        auto &g2 = r.group("FONTE");
        g2.header(5).expr([](const RecordContext &c) { return QString("Fonte %1").arg(c.value("FONTE").toInt()); }, {4, 0, 60, 5});
        g2.footer(5).expr([](const RecordContext &c) { return QString("Subtotal fonte %1").arg(c.value("FONTE").toInt()); },
                          {4, 0, 80, 5});
        g2.footerBand()->sum("VALOR", {120, 0, 75, 5}).mask(kMoney).right();

        auto &d = r.detail(4);
        d.field("NOME", {8, 0, 130, 4});
        d.field("VALOR", {150, 0, 45, 4}).mask(kMoney).right();

        auto &sum = r.summary(12);
        sum.label("TOTAL GERAL", {0, 1, 100, 5}).bold();
        sum.sum("VALOR", {120, 1, 75, 5}).mask(kMoney).right().bold();
        // The sub-report is a Report of its own, with its own source, title, detail and summary,
        // set up through the reference returned here.
        Report &sub = sum.subReport({0, 7, 197, 5}, "SubNotas");
        sub.dataSource(&notes);
        sub.title(6).label("NOTAS EXPLICATIVAS", {0, 0, 100, 6}).bold();
        sub.detail(4).field("ITEM", {4, 0, 60, 4});
        // Without a height, the call reaches the band created on the line before and adds to it.
        sub.detail().field("QTD", {100, 0, 30, 4}).mask("#,0;-#,0").right();
        sub.summary(5).label("Total das notas", {4, 0, 60, 5});
        sub.summary().sum("QTD", {100, 0, 30, 5}).mask("#,0;-#,0").right();

        auto &pf = r.pageFooter(7);
        pf.hline(0, 197, 0.5);
        pf.label("FONTE: teste", {0, 1, 120, 4}).size(7);
        // Prints "Página 1 de N", so the total number of pages has to be known before the text of
        // the first page is final.
        pf.system(SystemVar::PageXofY, {140, 1, 57, 4}).size(7).right();
    }
};

} // namespace

// Takes the whole path from rows to PDF and reads the result back with outside tools, so the
// writer is tested together with the engine.
TEST(ReportEngine, TwoGroupsWithSubReportToPdf)
{
    Fixture fx;
    const Expected ex = expected(*fx.data);
    const Document doc = runReport(fx.r);
    ASSERT_GT(doc.pageCount(), 3);

    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("W284_KEEP_TEST_OUTPUT")) { // look at the PDF by eye
        dir.setAutoRemove(false);
        std::cout << "PDF kept in " << dir.path().toStdString() << std::endl;
    }
    const QString pdf = dir.filePath("relatorio.pdf");
    writePdf(doc, pdf);
    // The loop below asks for each page by number, so a PDF with another page count ends the test
    // here.
    ASSERT_EQ(pdfPages(pdf), doc.pageCount());
    EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains("ZORV"));

    // The pages are joined because a total may fall on any of them.
    QString all;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QString text = pdfPageText(pdf, p);
        EXPECT_TRUE(text.contains("PREFEITURA MUNICIPAL DE TESTE")) << "page " << p;
        EXPECT_TRUE(text.contains("RELATÓRIO DE TESTE DE BANDAS")) << "page " << p;
        EXPECT_TRUE(text.contains("Histórico")) << "column header repeats, page " << p;
        EXPECT_TRUE(text.contains(QString("Página %1 de %2").arg(p).arg(doc.pageCount()))) << "page " << p;
        all += text;
    }
    // Expected amounts go through the same formatter as the report, so these comparisons test the
    // sums. The mask itself is tested by the literal amount further down.
    auto money = [](double v) { return formatFloatMask(v, kMoney); };
    for (auto &[region, total] : ex.byRegion) {
        // The amount is escaped because its points would otherwise match any character. The gap
        // between label and amount depends on the layout, so any run of spaces is accepted.
        const QRegularExpression re("Total da região " + region + "\\s+" + QRegularExpression::escape(money(total)));
        EXPECT_TRUE(re.match(all).hasMatch()) << region.toStdString() << " " << money(total).toStdString();
        // The group header shows the same total ahead of the rows.
        const QRegularExpression head("Região: " + region + "\\s+" + QRegularExpression::escape(money(total)));
        EXPECT_TRUE(head.match(all).hasMatch()) << region.toStdString();
    }
    for (auto &[key, total] : ex.byFund) {
        Q_UNUSED(key);
        EXPECT_TRUE(all.contains(money(total))) << money(total).toStdString();
    }
    EXPECT_TRUE(QRegularExpression("TOTAL GERAL\\s+" + QRegularExpression::escape(money(ex.total))).match(all).hasMatch());
    EXPECT_TRUE(all.contains("-1.111,75")) << "negative mask"; // row 3: -(1000 + 3*37.25)
    EXPECT_TRUE(all.contains("NOTAS EXPLICATIVAS"));
    EXPECT_TRUE(all.contains("Nota 40"));
    // The quantities are 10, 20 up to 400, which add up to 10 * 820 = 8200.
    EXPECT_TRUE(QRegularExpression("Total das notas\\s+8.200").match(all).hasMatch());
    // 300 detail rows, each printed once.
    EXPECT_EQ(all.count("Lançamento "), 300);
}

// Pages are counted from 0 here, so the last one is pageCount() - 1. Changing the zoom must leave
// the current page as it was.
TEST(ReportEngine, PreviewShowsAllPagesOffscreen)
{
    Fixture fx;
    auto doc = std::make_shared<Document>(runReport(fx.r));
    ReportPreview preview(doc);
    preview.resize(800, 600);
    preview.show();
    QApplication::processEvents();
    EXPECT_EQ(preview.pageCount(), doc->pageCount());
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 1);
    preview.previousPage();
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 2);
    preview.setZoom(0.5);
    EXPECT_EQ(preview.currentPage(), doc->pageCount() - 2);
    const QImage shot = preview.grab().toImage();
    // Something other than the grey background was painted (a white page).
    bool white = false;
    // Looks at every seventh pixel in both directions and stops at the first white one, which is
    // enough to find something as large as a page.
    for (int y = 0; y < shot.height() && !white; y += 7)
        for (int x = 0; x < shot.width() && !white; x += 7)
            white = shot.pixelColor(x, y) == Qt::white;
    EXPECT_TRUE(white);
    QTemporaryDir dir;
    EXPECT_TRUE(preview.saveAsPdf(dir.filePath("p.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath("p.pdf")), doc->pageCount());
}

namespace {

// Vertical position (mm) of the first text op on a page equal to text, -1 if absent.
double textTop(const Document &d, int page, const QString &text)
{
    // The whole text must be equal, so one line of a wrapped text is not found by the full text.
    for (const DrawOp &op : d.pages[size_t(page)].ops)
        if (op.type == DrawOp::Text && op.text == text)
            return op.rect.top();
    return -1;
}

// Counts pages from 0 and gives the first one that has the text, or -1. It depends on textTop()
// giving a negative value for absent text, since 0 is a possible position.
int pageOf(const Document &d, const QString &text)
{
    for (int p = 0; p < d.pageCount(); ++p)
        if (textTop(d, p, text) >= 0)
            return p;
    return -1;
}

} // namespace

TEST(ReportEngine, StretchingBandGrowsAndMovesToNextPageWhenItDoesNotFit)
{
    RowsDataSource src({"T"}, {});
    // About 1600 characters in a field 60 mm wide, so the text needs many lines.
    const QString longText = QString("palavra ").repeated(200).trimmed();
    for (int i = 0; i < 30; ++i)
        src.addRow({i == 20 ? longText : QString("linha %1").arg(i)});
    Report r;
    r.pageSize(QPageSize::A5).margins(10).dataSource(&src);
    auto &d = r.detail(5);
    d.field("T", {0, 0, 60, 5}).stretch().name("txt");
    // Placed right under the field at its designed height. When the field grows, shift() moves the
    // label down with it.
    d.label("fim", {0, 5, 20, 4}).shift();
    const Document doc = runReport(r);
    // The long row wraps into many lines; "fim" follows it, below its last line.
    int longPage = -1;
    for (int p = 0; p < doc.pageCount() && longPage < 0; ++p)
        for (const DrawOp &op : doc.pages[size_t(p)].ops)
            if (op.text.startsWith("palavra"))
                longPage = p;
    ASSERT_GE(longPage, 0);
    double lastLine = 0;
    int wrapped = 0;
    for (const DrawOp &op : doc.pages[size_t(longPage)].ops)
        if (op.text.startsWith("palavra")) {
            // Each wrapped line is a draw operation of its own, so the text ends at the lowest
            // bottom edge among them.
            lastLine = std::max(lastLine, op.rect.bottom());
            ++wrapped;
        }
    EXPECT_GT(wrapped, 5);
    // The band did not fit after row 19 on the page where row 19 is: it starts a page.
    EXPECT_EQ(pageOf(doc, "linha 19") + 1, longPage);
    double fimBelow = -1;
    for (const DrawOp &op : doc.pages[size_t(longPage)].ops)
        if (op.text == "fim" && op.rect.top() >= lastLine - 0.01)
            fimBelow = op.rect.top();
    EXPECT_GE(fimBelow, 0) << "shifted label follows the grown text";
    // The next row follows on the same page, so the grown band takes only the height it needs and
    // not the rest of the page.
    EXPECT_EQ(pageOf(doc, "linha 21"), longPage);
}

// Moving to a fresh page cannot help a band taller than any page, so it has to be split, and the
// split has to fall between two lines.
TEST(ReportEngine, BandTallerThanAPageIsCutBetweenLines)
{
    RowsDataSource src({"T"}, {{QString("x ").repeated(4000).trimmed()}});
    Report r;
    r.pageSize(QPageSize::A6).margins(5).dataSource(&src);
    r.detail(5).field("T", {0, 0, 90, 5}).stretch();
    r.pageFooter(5).system(SystemVar::PageNumber, {0, 0, 20, 5});
    const Document doc = runReport(r);
    ASSERT_GT(doc.pageCount(), 1);
    // A6 is 148 mm high; less the bottom margin of 5 and the footer of 5, text may reach down to
    // 138 mm.
    const double footerTop = doc.pageSize.height() - 5 - 5;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const DrawOp &op : doc.pages[size_t(p)].ops) {
            if (op.text.startsWith("x")) {
                EXPECT_LE(op.rect.bottom(), footerTop + 0.01) << "page " << p;
                // An empty clip shows that each piece is made of whole lines and not of one tall
                // text cut off at the edge.
                EXPECT_TRUE(op.clip.isEmpty()) << "no text line is cut";
            }
        }
        EXPECT_TRUE(doc.pageTexts(p).contains(QString::number(p + 1)));
    }
}

TEST(ReportEngine, RegionsVisibilityBeforePrintAndVariables)
{
    RowsDataSource src({"N", "V"}, {});
    for (int i = 1; i <= 6; ++i)
        src.addRow({i, i * 10.0});
    Report r;
    r.dataSource(&src);
    r.setVariable("UNIDADE", "R$ 1,00");
    auto &t = r.title(20);
    // The variable was set as "UNIDADE", so this also checks that names are matched without regard
    // to case.
    t.variable("unidade", {0, 0, 50, 5});
    // A collapsing region gives up its 10 mm when hidden, and the shifting label below it moves up
    // by as much.
    auto &reg = t.region("assinaturas", {0, 5, 100, 10}).collapse();
    reg.label("Prefeito", {0, 0, 40, 5});
    t.label("depois", {0, 15, 40, 5}).shift();
    t.label("oculto", {60, 0, 40, 5}).name("lblOculto").visible(false);
    auto &d = r.detail(5);
    d.field("N", {0, 0, 20, 5});
    d.label("", {30, 0, 40, 5}).name("par");
    // Runs for each record before the band is printed. Text and visibility must both be set on
    // every call, because they stay on the band: without the second line's fresh answer, the rows
    // after 5 would stay hidden.
    d.onBeforePrint([](Band &b, const RecordContext &c) {
        b.at("par").setText(c.value("N").toInt() % 2 == 0 ? "par" : "ímpar");
        b.setVisible(c.value("N").toInt() != 5);
    });
    auto &s = r.summary(5);
    // Counts the records, including the one whose band is hidden. A count of printed rows would
    // give "5", which the check below does not allow on the page.
    s.count({0, 0, 20, 5});
    // The hidden row counts here as well: 2 * (10 + 20 + 30 + 40 + 50 + 60) = 420.
    s.sum([](const RecordContext &c) { return c.value("V").toDouble() * 2; }, {30, 0, 40, 5}).mask("#,0.00");

    // Hidden before the run: the region collapses and "depois" moves up.
    r.find("assinaturas")->setVisible(false);
    Document doc = runReport(r);
    QStringList texts = doc.pageTexts(0);
    EXPECT_TRUE(texts.contains("R$ 1,00"));
    EXPECT_FALSE(texts.contains("Prefeito"));
    EXPECT_FALSE(texts.contains("oculto"));
    const double collapsed = textTop(doc, 0, "depois");
    // Rows 2, 4 and 6.
    EXPECT_EQ(texts.count("par"), 3) << texts.join("|").toStdString();
    EXPECT_EQ(texts.count("ímpar"), 2); // row 5 hidden by its event
    EXPECT_FALSE(texts.contains("5"));
    EXPECT_TRUE(texts.contains("6"));
    EXPECT_TRUE(texts.contains("420,00"));

    // The same Report is run again, so a change of visibility must take effect without building
    // the report anew.
    r.find("assinaturas")->setVisible(true);
    doc = runReport(r);
    EXPECT_TRUE(doc.pageTexts(0).contains("Prefeito"));
    EXPECT_NEAR(textTop(doc, 0, "depois") - collapsed, 10.0, 0.01);
}

// Landscape A4 with these margins is 190 mm high inside, and the footer takes 6, so at most 18
// rows of 10 mm fit on a page and 100 rows need several.
TEST(ReportEngine, PageSumsNoDataAndLandscape)
{
    RowsDataSource src({"V"}, {});
    for (int i = 0; i < 100; ++i)
        src.addRow({1.0});
    Report r;
    r.pageSize(QPageSize::A4).landscape().margins(10).dataSource(&src);
    r.detail(10).field("V", {0, 0, 20, 10});
    // In a page footer the sum starts again on every page, so it covers only the rows printed on
    // that page.
    r.pageFooter(6).sum("V", {0, 0, 40, 6}).mask("#,0").name("pageSum");
    const Document doc = runReport(r);
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
    int total = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList t = doc.pageTexts(p);
        // The footer is the last thing printed on a page, so its sum is the last text.
        total += t.last().toInt();
        // Each row prints "1", so counting that text counts the rows. This needs every page to
        // have more than one row, because a footer sum of "1" would be counted too.
        EXPECT_EQ(t.count("1"), t.last().toInt()) << "page sum counts the page's rows";
    }
    // The page sums together give all the rows, so none is lost or added twice at a page break.
    EXPECT_EQ(total, 100);

    // A source without rows still gives one page, which carries the given text.
    RowsDataSource empty({"V"}, {});
    Report r2;
    r2.dataSource(&empty).noDataText("Nenhum registro encontrado");
    r2.detail(5).field("V", {0, 0, 20, 5});
    const Document d2 = runReport(r2);
    ASSERT_EQ(d2.pageCount(), 1);
    EXPECT_TRUE(d2.pageTexts(0).contains("Nenhum registro encontrado"));
}

// The child report is laid out once but gets a new source for every master row, and must print its
// rows before the next master row begins.
TEST(ReportEngine, MasterDetailSubReportInDetailBand)
{
    RowsDataSource master({"ID"}, {{1}, {2}, {3}});
    Report r;
    r.dataSource(&master);
    auto &d = r.detail(10);
    d.field("ID", {0, 0, 20, 5});
    Report &child = d.subReport({10, 5, 100, 5}, "itens");
    d.label("após", {0, 10, 20, 0}); // nothing below: the band ends at the sub-report
    child.detail(4).field("ITEM", {0, 0, 50, 4});
    // Makes as many items as the ID says, so 1, 2 and 3. The source is handed back as a shared
    // pointer, so it stays alive after this function returns.
    d.at("itens").sourceFactory([](const RecordContext &c) {
        auto s = std::make_shared<RowsDataSource>(QStringList{"ITEM"});
        for (int i = 0; i < c.value("ID").toInt(); ++i)
            s->addRow({QString("item %1.%2").arg(c.value("ID").toInt()).arg(i + 1)});
        return s;
    });
    const Document doc = runReport(r);
    const QStringList t = doc.pageTexts(0);
    const QStringList expectedOrder{"1", "item 1.1", "2", "item 2.1", "item 2.2", "3", "item 3.1", "item 3.2", "item 3.3"};
    QStringList got;
    // The label after the sub-report is left out, as the test is about the order of master rows
    // and items.
    for (const QString &s : t)
        if (s != "após")
            got << s;
    EXPECT_EQ(got, expectedOrder);
    // Items are indented by the sub-report's position.
    for (const DrawOp &op : doc.pages[0].ops)
        if (op.text.startsWith("item")) {
            // The report sets no margins, so the first 10 is the default left margin; the second
            // is the left edge of the sub-report in its band.
            EXPECT_NEAR(op.rect.left(), 10 + 10, 0.01);
        }
}

// One sub-report sits in the summary of another, so the printing goes three reports deep and must
// come back to the outermost summary for its remaining label.
TEST(ReportEngine, ChainedSubReportsInSummariesAndNewPage)
{
    RowsDataSource main({"A"}, {{1}});
    RowsDataSource limits({"L"}, {{QString("limite 1")}, {QString("limite 2")}});
    RowsDataSource pension({"P"}, {{QString("previdência")}});
    Report r;
    r.dataSource(&main);
    r.pageHeader(5).label("CABEÇALHO", {0, 0, 50, 5});
    r.detail(5).field("A", {0, 0, 20, 5});
    Report &s1 = r.summary(10).subReport({0, 0, 190, 5}, "SubLimites");
    r.summary().label("após limites", {0, 5, 60, 5});
    s1.dataSource(&limits);
    s1.detail(5).field("L", {0, 0, 50, 5});
    Report &s2 = s1.summary(5).subReport({5, 0, 180, 5}, "SubPrev");
    // Only the inner sub-report asks for a new page, so the rows of the first one stay below the
    // main row.
    s1.summary().at("SubPrev").newPage();
    s2.dataSource(&pension);
    s2.title(5).label("PREVIDÊNCIA", {0, 0, 50, 5});
    s2.detail(5).field("P", {0, 0, 50, 5});

    Document doc = runReport(r);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageTexts(0), (QStringList{"CABEÇALHO", "1", "limite 1", "limite 2"}));
    // The label is placed under the sub-report in its band, so it waits until both sub-reports are
    // done and lands on the second page. The page header of the main report also heads a page
    // started from inside a sub-report.
    EXPECT_EQ(doc.pageTexts(1), (QStringList{"CABEÇALHO", "PREVIDÊNCIA", "previdência", "após limites"}));

    // A sub-report hidden for this run leaves the rest in place.
    r.find("SubLimites")->setVisible(false);
    doc = runReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageTexts(0), (QStringList{"CABEÇALHO", "1", "após limites"}));
}

// A column header heads its frame's rows: pages that hold only the summary
// (its own sub-report starting a new page) do not repeat it; pages that go on
// with the rows and the group footers still do.
TEST(ReportEngine, ColumnHeaderRepeatsOverRowsNotOverTheSummary)
{
    std::vector<QVariantList> linhas;
    // Integer division puts rows 0 to 59 in group 0 and rows 60 to 69 in group 1, so there is a
    // group footer between rows as well as after the last one.
    for (int i = 0; i < 70; ++i)
        linhas.push_back({i / 60, QString("linha %1").arg(i)});
    RowsDataSource main({"G", "A"}, linhas);
    RowsDataSource pension({"P"}, {{QString("previdência")}});
    Report r;
    r.dataSource(&main);
    r.pageHeader(5).label("CABEÇALHO", {0, 0, 50, 5});
    r.columnHeader(5).label("COLUNAS", {0, 0, 50, 5});
    r.group("G").footer(5).label("TOTAL DO GRUPO", {0, 0, 50, 5});
    r.detail(4).field("A", {0, 0, 50, 4});
    Report &s = r.summary(5).subReport({0, 0, 190, 5}, "SubPrev");
    // Without the new page, the sub-report could share a page with the last rows, and no page
    // would hold the summary alone.
    r.summary().at("SubPrev").newPage();
    s.dataSource(&pension);
    s.title(5).label("PREVIDÊNCIA", {0, 0, 50, 5});
    s.detail(5).field("P", {0, 0, 50, 5});

    Document doc = runReport(r);
    ASSERT_GE(doc.pageCount(), 3);
    // Covers every page but the last, and each must start with the page header followed by the
    // column header.
    for (int p = 0; p + 1 < doc.pageCount(); ++p)
        EXPECT_EQ(doc.pageTexts(p).mid(0, 2), (QStringList{"CABEÇALHO", "COLUNAS"})) << p;
    // The last row is on the page before the last, so the final page has nothing for a column
    // header to head.
    EXPECT_TRUE(doc.pageTexts(doc.pageCount() - 2).contains("linha 69"));
    EXPECT_EQ(doc.pageTexts(doc.pageCount() - 1), (QStringList{"CABEÇALHO", "PREVIDÊNCIA", "previdência"}));
}
