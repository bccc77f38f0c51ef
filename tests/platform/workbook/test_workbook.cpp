// Filling an existing workbook: a small two-sheet workbook is written here part
// by part, filled, and read back with libzip and pugixml directly.

#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <map>
#include <string>

using namespace w284::workbook;

namespace {

using Parts = std::map<std::string, std::string>;

// Parts are named here by absolute path. The calcChain entry is the one that must go when that
// part is dropped, while its neighbours stay.
const char *const kTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
    R"(</Types>)";

const char *const kRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// The first tab is active and calcPr has no fullCalcOnLoad, so both values seen after a save must
// come from the code under test.
const char *const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView activeTab="0"/></bookViews>)"
    R"(<sheets><sheet name="Capa" sheetId="1" r:id="rId1"/><sheet name="RREO Anexo 3" sheetId="2" r:id="rId2"/></sheets>)"
    R"(<calcPr calcId="191029"/></workbook>)";

// The second sheet's target is absolute, as some writers make it.
const char *const kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)"
    R"(</Relationships>)";

// A cell's s attribute is a zero-based index into cellXfs: 0 is plain, 1 is bold and 2 is the
// amount format with two decimals.
const char *const kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="#,##0.00"/></numFmts>)"
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
    R"(</styleSheet>)";

// Cells with t="s" hold a zero-based index into this list, so the 1 in A3 of the second sheet
// reads as "Entidade" and the 2 in A10 as "Total".
const char *const kShared =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
    R"(<si><t>Demonstrativo</t></si><si><t>Entidade</t></si><si><t>Total</t></si></sst>)";

// This sheet starts as the selected tab, which the selection test needs in order to see the mark
// taken away.
const char *const kSheet1 =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<dimension ref="A1"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>)"
    R"(<sheetData><row r="1"><c r="A1" s="1" t="s"><v>0</v></c></row></sheetData></worksheet>)";

// A3 a styled text, B5 a styled amount, C5 a formula, D5:D7 a shared formula,
// A10 a label; row 5 says its cells span columns 2 to 4.
const char *const kSheet2 =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<dimension ref="A3:D10"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
    R"(<sheetFormatPr defaultRowHeight="15"/><cols><col min="1" max="1" width="40" customWidth="1"/><col min="13" max="15" width="12" style="2" customWidth="1"/></cols>)"
    R"(<sheetData>)"
    R"(<row r="3"><c r="A3" s="1" t="s"><v>1</v></c></row>)"
    R"(<row r="5" spans="2:4"><c r="B5" s="2"><v>10</v></c><c r="C5" s="2"><f>SUM(B5:B9)</f><v>10</v></c>)"
    R"(<c r="D5"><f t="shared" ref="D5:D7" si="0">B5*2+$B$5</f><v>30</v></c></row>)"
    R"(<row r="6"><c r="D6"><f t="shared" si="0"/><v>10</v></c></row>)"
    R"(<row r="7"><c r="D7"><f t="shared" si="0"/><v>10</v></c></row>)"
    R"(<row r="10"><c r="A10" s="1" t="s"><v>2</v></c></row>)"
    R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

// Lists the formula cells C5 and D5 to D7 of the second sheet. It no longer matches the sheet once
// one of them becomes a plain value.
const char *const kCalcChain =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="C5" i="2"/><c r="D5"/><c r="D6"/><c r="D7"/></calcChain>)";

// Keyed by part name, so a whole package can be compared with what readZip returns, whatever the
// order of entries in the zip.
Parts fixtureParts()
{
    return {{"[Content_Types].xml", kTypes},      {"_rels/.rels", kRels},
            {"xl/workbook.xml", kWorkbook},       {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/styles.xml", kStyles},           {"xl/sharedStrings.xml", kShared},
            {"xl/worksheets/sheet1.xml", kSheet1}, {"xl/worksheets/sheet2.xml", kSheet2},
            {"xl/calcChain.xml", kCalcChain}};
}

// Writes the parts as a new zip, replacing an existing file. An ASSERT here leaves only this
// helper, not the test that called it.
void writeZip(const QString &path, const Parts &parts)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : parts) {
        // The final 0 tells libzip not to take ownership of the buffer. It reads the data at
        // zip_close, so the parts must stay alive and unchanged until then.
        zip_source_t *s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Reads every entry back uncompressed. If the zip can't be opened the result is empty and the
// failure is recorded with EXPECT, as ASSERT can't be used in a function that returns a value.
Parts readZip(const QString &path)
{
    Parts out;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    EXPECT_NE(z, nullptr) << path.toStdString();
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = data;
    }
    // Closes the archive without writing anything, which is enough after reading.
    zip_discard(z);
    return out;
}

// A file that can't be opened gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A parsed part with lookups for the checks. Nodes and the strings they return point into doc, so
// they are valid only as long as this object lives.
struct Xml {
    pugi::xml_document doc;
    // parse_full keeps the XML declaration as a node, which is why root() asks for the document
    // element and not for the first child.
    explicit Xml(const std::string &text) { EXPECT_TRUE(doc.load_string(text.c_str(), pugi::parse_full)) << text; }
    pugi::xml_node root() const { return doc.document_element(); }
    // Searches the whole tree for a cell by its reference. A missing cell gives a null node, on
    // which pugixml returns empty names, values and children, so a check fails without crashing.
    pugi::xml_node cell(const char *ref) const { return root().find_node([&](pugi::xml_node n) {
        return std::string(n.name()) == "c" && std::string(n.attribute("r").value()) == ref; }); }
    // Gives the row numbers in document order, unsorted, so a row inserted in the wrong place
    // shows up.
    std::vector<std::string> rowOrder() const
    {
        std::vector<std::string> out;
        for (pugi::xml_node r : root().child("sheetData").children("row"))
            out.push_back(r.attribute("r").value());
        return out;
    }
    // Does the same for the cells of one row. A row written twice would show the cells of both.
    std::vector<std::string> cellOrder(int row) const
    {
        std::vector<std::string> out;
        for (pugi::xml_node r : root().child("sheetData").children("row"))
            if (r.attribute("r").as_int() == row)
                for (pugi::xml_node c : r.children("c"))
                    out.push_back(c.attribute("r").value());
        return out;
    }
};

// Gives each test its own folder with a freshly written workbook, removed when the test ends.
// originalBytes is the file as first written, for tests that must prove the source was left alone.
class WorkbookFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        original = dir.filePath(QStringLiteral("tce.xlsx"));
        writeZip(original, fixtureParts());
        originalBytes = fileBytes(original);
    }
    QString out(const QString &name = QStringLiteral("preenchida.xlsx")) { return dir.filePath(name); }

    QTemporaryDir dir;
    QString original;
    QByteArray originalBytes;
};

} // namespace

TEST(WorkbookCellRef, NamesAndLimits)
{
    // CellRef is row first, then column, the reverse of how the reference is written: B12 is {12,
    // 2}.
    EXPECT_EQ(parseCellRef(QStringLiteral("B12")), (CellRef{12, 2}));
    // Dollar signs and lower case are accepted. Column letters count in base 26 from A = 1, so
    // "ab" is 1*26 + 2 = 28.
    EXPECT_EQ(parseCellRef(QStringLiteral("$ab$3")), (CellRef{3, 28}));
    // The last cell of a sheet: XFD is 24*676 + 6*26 + 4 = 16384.
    EXPECT_EQ(parseCellRef(QStringLiteral("XFD1048576")), (CellRef{1048576, 16384}));
    // XFE1 and A1048577 are each one past the limit. The list also holds half references, row
    // zero, a range and a letter outside A to Z.
    for (const char *bad : {"", "A", "12", "1A", "A0", "XFE1", "A1048577", "A1:B2", "AÇ1"})
        EXPECT_FALSE(parseCellRef(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(columnName(1), QStringLiteral("A"));
    EXPECT_EQ(columnName(26), QStringLiteral("Z"));
    // There is no zero digit, so 27 follows Z as AA.
    EXPECT_EQ(columnName(27), QStringLiteral("AA"));
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
    EXPECT_EQ(cellName(33, 15), QStringLiteral("O33"));
}

TEST_F(WorkbookFill, FillsCellsKeepingStylesFormulasAndTheOtherSheet)
{
    Workbook wb(original);
    EXPECT_EQ(wb.sheetNames(), (QStringList{QStringLiteral("Capa"), QStringLiteral("RREO Anexo 3")}));
    // Sheets are numbered from 1. The reference is used only while wb exists.
    Sheet &s = wb.sheet(2);
    EXPECT_EQ(s.name(), QStringLiteral("RREO Anexo 3"));
    // The ampersand and angle brackets would break the XML if they were written unescaped.
    s.setText(QStringLiteral("A3"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ & <CIA>"));
    s.setNumber(QStringLiteral("B5"), -1234.56);  // styled amount: keeps s="2"
    // The numeric form takes row, then column, so this is B12.
    s.setNumber(12, 2, 0.1);                      // new row at the end
    s.setNumber(QStringLiteral("O4"), 2023);      // new row between 3 and 5
    s.setNumber(5, 1, 7);                         // new first cell of row 5
    s.setNumber(QStringLiteral("M5"), 1e-7);      // new cell after D5
    s.setValue(QStringLiteral("C7"), QVariant(QStringLiteral(" FONTE: x\r\nlinha 2 ")));
    s.setValue(QStringLiteral("C6"), QVariant(3)); // integers are numbers
    wb.saveAs(out());

    EXPECT_EQ(fileBytes(original), originalBytes) << "the original is never written";

    Parts p = readZip(out());
    const Parts before = fixtureParts();
    // Texts are stored inside the cells, so the shared strings stay byte for byte the same, as do
    // the styles and the sheet that was not filled.
    for (const char *same : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/sharedStrings.xml", "_rels/.rels"})
        EXPECT_EQ(p[same], before.at(same)) << same;

    Xml sh(p["xl/worksheets/sheet2.xml"]);
    // Rows must ascend in the file: 4 goes between 3 and 5, and 12 after 10, although they were
    // written in the opposite order.
    EXPECT_EQ(sh.rowOrder(), (std::vector<std::string>{"3", "4", "5", "6", "7", "10", "12"}));
    EXPECT_EQ(sh.cellOrder(5), (std::vector<std::string>{"A5", "B5", "C5", "D5", "M5"}));
    EXPECT_EQ(sh.cellOrder(7), (std::vector<std::string>{"C7", "D7"}));

    pugi::xml_node a3 = sh.cell("A3");
    EXPECT_STREQ(a3.attribute("s").value(), "1");
    // A3 was an index into the shared strings. Its type has to change along with its content, and
    // the old v must go, or the cell would carry two values.
    EXPECT_STREQ(a3.attribute("t").value(), "inlineStr");
    EXPECT_FALSE(a3.child("v"));
    EXPECT_EQ(QString::fromUtf8(a3.child("is").child_value("t")), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ & <CIA>"));

    pugi::xml_node b5 = sh.cell("B5");
    EXPECT_STREQ(b5.attribute("s").value(), "2");
    // A cell without t is a number.
    EXPECT_FALSE(b5.attribute("t"));
    EXPECT_STREQ(b5.child_value("v"), "-1234.56");
    EXPECT_STREQ(sh.cell("B12").child_value("v"), "0.1");
    EXPECT_STREQ(sh.cell("O4").child_value("v"), "2023");
    // Numbers are written in a short form that doesn't depend on the locale, so 0.1 above has no
    // trailing digits.
    EXPECT_STREQ(sh.cell("M5").child_value("v"), "1e-07");
    // M is column 13, inside the 13 to 15 range that sheet 2 gives style 2.
    EXPECT_STREQ(sh.cell("M5").attribute("s").value(), "2"); // a new cell takes its column's style
    // Column B has no col entry, as the first one covers column 1 only, so B12 gets no style.
    EXPECT_FALSE(sh.cell("B12").attribute("s"));
    EXPECT_STREQ(sh.cell("C6").child_value("v"), "3");

    pugi::xml_node c7 = sh.cell("C7");
    // Without this attribute a reader may drop the spaces at both ends of the text. The CR LF is
    // read back as a single LF.
    EXPECT_STREQ(c7.child("is").child("t").attribute("xml:space").value(), "preserve");
    EXPECT_STREQ(c7.child("is").child_value("t"), " FONTE: x\nlinha 2 ");

    // Cells not written keep their formulas, values and styles.
    pugi::xml_node c5 = sh.cell("C5");
    EXPECT_STREQ(c5.child_value("f"), "SUM(B5:B9)");
    EXPECT_STREQ(c5.attribute("s").value(), "2");
    EXPECT_STREQ(sh.cell("D5").child_value("f"), "B5*2+$B$5");
    EXPECT_STREQ(sh.cell("A10").child_value("v"), "2");
    // Row 5 said 2:4, but now holds cells in columns 1 and 13. The attribute is optional, so it is
    // removed.
    EXPECT_FALSE(sh.root().child("sheetData").find_child_by_attribute("row", "r", "5").attribute("spans"));
    // The range grew from A3:D10: O comes from the cell at O4 and 12 from B12.
    EXPECT_STREQ(sh.root().child("dimension").attribute("ref").value(), "A3:O12");
    EXPECT_TRUE(sh.root().child("pageMargins"));

    // The workbook recalculates its formulas when opened.
    Xml wbx(p["xl/workbook.xml"]);
    // Cached results such as the 10 in C5 are out of date once B5 changes, so a full calculation
    // is asked for while calcId is kept.
    EXPECT_STREQ(wbx.root().child("calcPr").attribute("fullCalcOnLoad").value(), "1");
    EXPECT_STREQ(wbx.root().child("calcPr").attribute("calcId").value(), "191029");
}

// The workbook opens on the selected sheet, the only selected tab.
TEST_F(WorkbookFill, SelectingASheetMakesItTheOnlySelectedTab)
{
    Workbook wb(original);
    wb.select(wb.sheet(QStringLiteral("rreo anexo 3"))); // names without regard to case
    wb.saveAs(out());
    Parts p = readZip(out());
    Xml s1(p["xl/worksheets/sheet1.xml"]), s2(p["xl/worksheets/sheet2.xml"]), wbx(p["xl/workbook.xml"]);
    // Two sheets marked as selected would open as a group, so the first one loses its mark even
    // though no cell in it was written.
    EXPECT_FALSE(s1.root().child("sheetViews").child("sheetView").attribute("tabSelected"));
    EXPECT_TRUE(s1.cell("A1")); // content kept
    EXPECT_STREQ(s2.root().child("sheetViews").child("sheetView").attribute("tabSelected").value(), "1");
    // activeTab counts from 0, so the second sheet is 1.
    EXPECT_STREQ(wbx.root().child("bookViews").child("workbookView").attribute("activeTab").value(), "1");
}

TEST_F(WorkbookFill, CalcChainIsDroppedOnceCellsChange)
{
    {
        Workbook wb(original);
        wb.saveAs(out(QStringLiteral("igual.xlsx")));
        Parts same = readZip(out(QStringLiteral("igual.xlsx")));
        // With no edits every part comes back identical, the calculation chain included, and no
        // fullCalcOnLoad is added.
        EXPECT_EQ(same, fixtureParts()) << "nothing changed, nothing rewritten";
    }
    Workbook wb(original);
    wb.sheet(2).setNumber(QStringLiteral("C5"), 99); // a formula cell becomes a value
    wb.saveAs(out());
    Parts p = readZip(out());
    // The part, its relationship and its content type have to go together; a reference to an
    // absent part would leave the package inconsistent. The styles check shows that the other
    // entries survive.
    EXPECT_EQ(p.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(p["xl/_rels/workbook.xml.rels"].find("calcChain"), std::string::npos);
    EXPECT_EQ(p["[Content_Types].xml"].find("calcChain"), std::string::npos);
    EXPECT_NE(p["[Content_Types].xml"].find("/xl/styles.xml"), std::string::npos);
    Xml sh(p["xl/worksheets/sheet2.xml"]);
    EXPECT_FALSE(sh.cell("C5").child("f"));
    EXPECT_STREQ(sh.cell("C5").child_value("v"), "99");
}

// D5 holds the text of the shared formula, while D6 and D7 only point to it by si. Overwriting D5
// alone would leave them with no formula, so D6 has to take it over.
TEST_F(WorkbookFill, OverwritingTheFirstCellOfASharedFormulaMovesTheFormula)
{
    Workbook wb(original);
    wb.sheet(2).setNumber(QStringLiteral("D5"), 1);
    wb.saveAs(out());
    Xml sh(readZip(out())["xl/worksheets/sheet2.xml"]);
    EXPECT_FALSE(sh.cell("D5").child("f"));
    pugi::xml_node f6 = sh.cell("D6").child("f");
    // Moved one row down, the relative B5 becomes B6 while the absolute $B$5 stays.
    EXPECT_STREQ(f6.child_value(), "B6*2+$B$5");
    // The range still begins at D5, though that cell no longer belongs to the formula.
    EXPECT_STREQ(f6.attribute("ref").value(), "D5:D7");
    EXPECT_STREQ(f6.attribute("si").value(), "0");
    // Only one cell of the group carries ref; D7 goes on pointing to it through si.
    EXPECT_FALSE(sh.cell("D7").child("f").attribute("ref"));
}

TEST_F(WorkbookFill, SavingOverTheSourceAndAgainKeepsEarlierFills)
{
    const QString copy = out();
    QFile::copy(original, copy);
    {
        Workbook wb(copy);
        wb.sheet(2).setNumber(QStringLiteral("B20"), 1);
        // The target is the very file this workbook was opened from. The block then ends, so the
        // next Workbook starts from what was saved.
        wb.saveAs(copy);
    }
    {
        Workbook wb(copy);
        wb.sheet(1).setText(QStringLiteral("B2"), QStringLiteral("x"));
        wb.saveAs(copy);
    }
    Parts p = readZip(copy);
    EXPECT_STREQ(Xml(p["xl/worksheets/sheet2.xml"]).cell("B20").child_value("v"), "1");
    EXPECT_TRUE(Xml(p["xl/worksheets/sheet1.xml"]).cell("B2"));
    // Just the original and the copy remain. Hidden files are counted too, so a leftover with a
    // dot name would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST_F(WorkbookFill, ErrorsAreClearPortugueseMessages)
{
    // Runs f and returns the message of a WorkbookError, or a text no check expects when nothing
    // is thrown. Other exceptions pass through and fail the test.
    auto message = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const WorkbookError &e) {
            return e.message();
        }
        return QStringLiteral("(nenhum erro)");
    };

    const QString xls = dir.filePath(QStringLiteral("tce.xls"));
    {
        // The block closes the file, so its bytes are on disk before a Workbook tries to open it.
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    }
    const QString texto = dir.filePath(QStringLiteral("texto.xlsx"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma planilha");
    }
    // Never created, so it stands for a missing file.
    const QString nada = dir.filePath(QStringLiteral("nada.xlsx"));

    // The old format is told apart by content and gets its own advice, unlike the text file below,
    // which is simply refused as not being an .xlsx.
    EXPECT_EQ(message([&] { Workbook w(xls); }),
              QStringLiteral("A planilha %1 está no formato antigo do Excel (.xls). Salve-a como .xlsx e informe o novo arquivo.")
                  .arg(QDir::toNativeSeparators(xls)));
    EXPECT_TRUE(message([&] { Workbook w(nada); }).contains(QStringLiteral("não foi encontrada")));
    EXPECT_TRUE(message([&] { Workbook w(texto); }).contains(QStringLiteral("não é uma planilha do Excel (.xlsx)")));

    Workbook wb(original);
    // Valid numbers are 1 and 2 here, so 3 and 0 are both refused.
    EXPECT_EQ(message([&] { wb.sheet(3); }),
              QStringLiteral("A planilha %1 não tem a folha 3 (tem 2 folhas).").arg(QDir::toNativeSeparators(original)));
    EXPECT_TRUE(message([&] { wb.sheet(0); }).contains(QStringLiteral("não tem a folha 0")));
    EXPECT_TRUE(message([&] { wb.sheet(QStringLiteral("Anexo 9")); }).contains(QStringLiteral("não tem a folha \"Anexo 9\"")));
    EXPECT_TRUE(message([&] { wb.sheet(2).setNumber(QStringLiteral("1A"), 1); }).contains(QStringLiteral("Célula inválida \"1A\"")));

    // A folder that does not exist: nothing written, the original intact.
    wb.sheet(2).setNumber(QStringLiteral("B5"), 1);
    EXPECT_TRUE(message([&] { wb.saveAs(dir.filePath(QStringLiteral("falta/x.xlsx"))); }).contains(QStringLiteral("não existe")));
    EXPECT_EQ(fileBytes(original), originalBytes);
}

TEST_F(WorkbookFill, ReadsSharedTextsNumbersCachedResultsAndTheUsedRange)
{
    Workbook wb(original);
    // The file says activeTab 0, and the index returned counts from 1.
    EXPECT_EQ(wb.activeSheetIndex(), 1);
    Sheet &s = wb.sheet(2);
    EXPECT_EQ(s.text(QStringLiteral("A3")), QStringLiteral("Entidade"));  // a shared string
    EXPECT_EQ(s.text(10, 1), QStringLiteral("Total"));
    EXPECT_EQ(s.number(QStringLiteral("C5")), 10.0);                     // a formula's cached result
    // A3 does store a 1, but as an index into the shared strings, so it must not be read as a
    // number.
    EXPECT_FALSE(s.number(QStringLiteral("A3")).has_value());            // a text is no number
    // A cell that is absent gives no number and an empty text; neither is an error.
    EXPECT_FALSE(s.number(QStringLiteral("Z99")).has_value());
    EXPECT_EQ(s.text(QStringLiteral("Z99")), QString());
    EXPECT_EQ(s.lastUsedRow(), 10);
    s.setNumber(QStringLiteral("B12"), 2.5);
    s.setText(QStringLiteral("B11"), QStringLiteral("novo"));
    // Reads see values set in memory, with no save in between.
    EXPECT_EQ(s.number(QStringLiteral("B12")), 2.5);                     // a value written in this run
    EXPECT_EQ(s.text(QStringLiteral("B11")), QStringLiteral("novo"));
    // The highest row counts, not the last one written: B11 was set after B12.
    EXPECT_EQ(s.lastUsedRow(), 12);
    EXPECT_FALSE(s.isProtected(5, 2));                                    // the sheet is not protected
}
