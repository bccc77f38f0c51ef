/*
 * Rebuilds the painted page as a grid and saves it as an .xlsx file. The texts of the drawing
 * operations become items, which get a row from their top edge page by page, then a column from
 * their alignment edge over the whole report; items that land on the same row and column are
 * merged into one cell. The column widths must be known first, because they are written into an
 * empty workbook in a temporary folder. The workbook filler then opens that file, puts in the
 * cells and saves the result under the requested path.
 */
#include "platform/report/ReportSpreadsheet.h"

#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace rpt {
namespace {

// Texts whose edges lie closer than this share a column; lines of text whose
// tops lie closer share a row (millimetres).
constexpr double kColumnTolerance = 1.5;
constexpr double kRowTolerance = 1.0;

// Cell formats of the styles part below.
constexpr int kXfBold = 1;
constexpr int kXfAmount = 2;
constexpr int kXfBoldAmount = 3;

// The part names here must match the entry names writeEmptyWorkbook puts in the zip, since a
// reader finds the type of each part through them.
const char *const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

const char *const kRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// The r:id of the sheet is looked up in kWorkbookRels, where rId1 leads to worksheets/sheet1.xml;
// change the two together.
const char *const kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Relatório\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

const char *const kWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Formats: 0 plain, 1 bold, 2 amount, 3 bold amount (number format 4 is the
// spreadsheet's built-in "#,##0.00").
const char *const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
    "<font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"4\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"4\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyNumberFormat=\"1\"/>"
    "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";

// Returned, not thrown, so that the caller's throw stays visible. The two-argument arg() fills
// both places in one pass, so a "%2" inside the path is left as it is.
std::runtime_error sheetFailure(const QString &path, const QString &why)
{
    return std::runtime_error(QStringLiteral("Não foi possível exportar o relatório para a planilha \"%1\": %2").arg(path, why).toStdString());
}

// One text of a page on its way to a cell. The row stays 0 until the page's items have been sorted
// by top; top and anchor are in the page's millimetres.
struct Item {
    int row = 0;
    double top = 0;
    double anchor = 0;
    QString text;
    bool bold = false;
};

// The edge that stays put when texts of different length are aligned alike: right-aligned "5,00"
// and "1.234,00" start at different places but share their right edge, and so their column. Text
// with neither flag counts as left-aligned.
double anchorOf(const DrawOp &op)
{
    if (op.flags & Qt::AlignRight)
        return op.rect.right();
    if (op.flags & Qt::AlignHCenter)
        return op.rect.center().x();
    return op.rect.left();
}

// An empty workbook of one sheet with the given column widths, for the
// workbook filler to put the cells in.
void writeEmptyWorkbook(const QString &path, const std::vector<double> &widths)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1\"/>";
    // A report without texts has no columns, and the format does not allow an empty "cols"
    // element, so it is left out. When present it has to stand before "sheetData".
    if (!widths.empty()) {
        sheet += "<cols>";
        // Columns count from 1 in the file. Both "%1" take the same number, so each element covers
        // one column, and arg() writes the width with a decimal point whatever the locale: the
        // third column at 23 gives min="3" max="3" width="23.0".
        for (size_t i = 0; i < widths.size(); ++i)
            sheet += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                         .arg(i + 1)
                         .arg(widths[i], 0, 'f', 1)
                         .toUtf8();
        sheet += "</cols>";
    }
    sheet += "<sheetData/></worksheet>";

    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw sheetFailure(path, QStringLiteral("o arquivo temporário não pôde ser criado"));
    const std::vector<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml", kContentTypes},     {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", kWorkbook},             {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/styles.xml", kStyles},                 {"xl/worksheets/sheet1.xml", sheet},
    };
    for (const auto &[name, data] : parts) {
        // libzip reads the buffers when the archive is closed; `parts` lives until then.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // Once zip_file_add succeeds the archive owns the source; until then it must be freed
        // here. zip_discard then drops the archive without writing it.
        if (!src || zip_file_add(z, name, src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            throw sheetFailure(path, QStringLiteral("o arquivo temporário não pôde ser gravado"));
        }
    }
    // The file is written only now, so a full disk shows up here. A failed zip_close leaves the
    // archive open, hence the discard.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw sheetFailure(path, QStringLiteral("o arquivo temporário não pôde ser gravado"));
    }
}

} // namespace

QStringList defaultSpreadsheetKinds()
{
    return {QStringLiteral("Text"), QStringLiteral("Image"), QStringLiteral("RichText"), QStringLiteral("BarCode"),
            QStringLiteral("Other")};
}

bool parseAmount(const QString &text, double *value, int *decimals)
{
    // Groups: 1 and 5 the parentheses, 2 the minus, 3 the whole part, 4 the decimals. Points must
    // split the whole part into full thousands or be absent, and the comma is required: "1.234,56"
    // and "1234,5" match, "1.23,00" and "2024" do not.
    static const QRegularExpression re(QStringLiteral("^(\\()?(-)?(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d+)(\\))?$"));
    const auto m = re.match(text.trimmed());
    // A group that did not take part has length 0, so unequal lengths mean a parenthesis without
    // its partner, as in "(5,00".
    if (!m.hasMatch() || m.capturedLength(1) != m.capturedLength(5))
        return false;
    bool ok = false;
    double v = (m.captured(3).remove(QLatin1Char('.')) + QLatin1Char('.') + m.captured(4)).toDouble(&ok);
    if (!ok)
        return false;
    // Parentheses and minus together negate once: "(-5,00)" is -5.
    if (m.capturedLength(1) || m.capturedLength(2))
        v = -v;
    if (value)
        *value = v;
    if (decimals)
        *decimals = int(m.capturedLength(4));
    return true;
}

void exportSpreadsheet(const Document &doc, const QString &path, const QStringList &kinds)
{
    // "Text" is the one kind looked up here. Without it no item is collected and the workbook is
    // saved without cells.
    const bool texts = kinds.contains(QStringLiteral("Text"), Qt::CaseInsensitive);

    // Rows: the lines of text of each page in turn.
    std::vector<Item> items;
    // Runs on over all pages. It is raised between the lines of a page and once more after a page
    // that had texts, so the next page starts on a fresh row and a page without texts takes none.
    int nextRow = 1;
    for (const Page &page : doc.pages) {
        std::vector<Item> onPage;
        if (texts)
            for (const DrawOp &op : page.ops)
                if (op.type == DrawOp::Text && !op.text.trimmed().isEmpty())
                    onPage.push_back({0, op.rect.top(), anchorOf(op), op.text.trimmed(), op.font.bold});
        // The row pass below needs ascending tops; being stable, the sort keeps the painting order
        // among equal ones.
        std::stable_sort(onPage.begin(), onPage.end(), [](const Item &a, const Item &b) { return a.top < b.top; });
        double rowTop = 0;
        for (size_t i = 0; i < onPage.size(); ++i) {
            // The distance is taken from the first text of the row, not from the previous one, so
            // small steps cannot add up: with tops 20.0, 20.6 and 21.2 the second joins the first
            // (0.6), the third opens a new row (1.2).
            if (i == 0 || onPage[i].top - rowTop > kRowTolerance) {
                rowTop = onPage[i].top;
                if (i > 0)
                    ++nextRow;
            }
            onPage[i].row = nextRow;
        }
        if (!onPage.empty())
            ++nextRow;
        items.insert(items.end(), onPage.begin(), onPage.end());
    }

    // Columns: the edges the texts line up on, over the whole report.
    std::vector<double> anchors;
    for (const Item &it : items)
        anchors.push_back(it.anchor);
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> starts; // first anchor of each column
    // Sorted anchors are grouped by their distance from the column's first one: 10.0, 11.2 and
    // 11.6 give starts 10.0 and 11.6, as 1.6 exceeds the tolerance and 1.2 does not.
    for (double a : anchors)
        if (starts.empty() || a - starts.back() > kColumnTolerance)
            starts.push_back(a);
    const auto columnOf = [&](double a) {
        // Counts the starts not greater than the anchor. With starts 10.0 and 11.6, anchor 11.2
        // yields 1 and 11.6 yields 2. Each anchor went into the starts' making, so the result is
        // at least 1.
        return int(std::upper_bound(starts.begin(), starts.end(), a) - starts.begin()); // 1-based
    };

    // Texts that fall into one cell are joined in their order on the line.
    struct Cell {
        QStringList parts;
        bool bold = false;
        double firstAnchor = 0;
    };
    std::map<std::pair<int, int>, Cell> cells;
    // Orders each row from left to right before the merge; until now the items stood by their
    // exact tops, which may differ slightly within a row.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.row != b.row ? a.row < b.row : a.anchor < b.anchor;
    });
    for (const Item &it : items) {
        Cell &c = cells[{it.row, columnOf(it.anchor)}];
        c.parts << it.text;
        // One bold part makes the whole cell bold.
        c.bold = c.bold || it.bold;
    }

    // Widths in characters, estimated from the longest joined text of the column and held between
    // 8 and 60: 20 characters give 23.0, 6 give 7.6 and stay at 8.0, 54 give 60.4 and are cut to
    // 60.
    std::vector<double> widths(starts.size(), 8.0);
    for (const auto &[pos, c] : cells) {
        const double w = std::min(60.0, c.parts.join(QLatin1Char(' ')).size() * 1.1 + 1.0);
        double &cur = widths[size_t(pos.second - 1)];
        cur = std::max(cur, w);
    }

    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        throw sheetFailure(path, QStringLiteral("a pasta não existe"));
    // Removed with its contents when the function ends, by an exception too. The workbook lives
    // inside the try block and so is gone before its folder.
    QTemporaryDir work;
    if (!work.isValid())
        throw sheetFailure(path, QStringLiteral("a pasta temporária não pôde ser criada"));
    const QString empty = work.filePath(QStringLiteral("vazia.xlsx"));
    writeEmptyWorkbook(empty, widths);
    try {
        w284::workbook::Workbook book(empty);
        w284::workbook::Sheet &sheet = book.sheet(1);
        for (const auto &[pos, c] : cells) {
            const QString text = c.parts.join(QLatin1Char(' '));
            double v = 0;
            int decimals = 0;
            // Only a text standing alone in its cell can be an amount; joined parts remain text,
            // even if each is a number. The amount format shows two decimals, so "12,345" becomes
            // a number without it rather than being displayed rounded.
            if (c.parts.size() == 1 && parseAmount(text, &v, &decimals)) {
                sheet.setNumber(pos.first, pos.second, v);
                if (decimals == 2)
                    sheet.setStyle(pos.first, pos.second, c.bold ? kXfBoldAmount : kXfAmount);
                else if (c.bold)
                    sheet.setStyle(pos.first, pos.second, kXfBold);
            } else {
                sheet.setText(pos.first, pos.second, text);
                if (c.bold)
                    sheet.setStyle(pos.first, pos.second, kXfBold);
            }
        }
        book.saveAs(fi.absoluteFilePath());
    } catch (const w284::workbook::WorkbookError &e) {
        // Gives the workbook's own errors the same wording and type as the other failures; other
        // exceptions pass through unchanged.
        throw sheetFailure(path, e.message());
    }
}

} // namespace rpt
