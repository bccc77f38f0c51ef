/*
 * Reads an .xlsx archive wholly into memory, lets cells be read and written in the XML trees of
 * its sheets, and composes a new archive from the result. Parts are kept as bytes; a sheet's part
 * is parsed when that sheet is first asked for and serialised again if it was modified. A cell
 * setter checks the address, finds or creates the cell, empties it where the value is replaced,
 * and then calls touch, whose flags decide what contentsAs rewrites. A sheet refers back to its
 * workbook and must not outlive it.
 */
#include "platform/workbook/Workbook.h"

#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace w284::workbook {

namespace {

// Grid limits of the .xlsx format: the last cell is XFD1048576, and the address checks refuse what
// lies beyond it.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

QString nativeName(const QString &path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void fail(const QString &message) { throw WorkbookError(message); }

std::string toStd(const QString &s) { return s.toStdString(); }
QString fromStd(const char *s) { return QString::fromUtf8(s); }

// Relationship types are compared by their ending because their long prefix differs between the
// transitional and strict forms of the format.
bool endsWith(const char *text, const char *suffix)
{
    const std::string t(text), s(suffix);
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// The relationship id of an element (r:id, whatever the prefix).
const char *relationshipId(const pugi::xml_node &node)
{
    for (const pugi::xml_attribute &a : node.attributes())
        if (endsWith(a.name(), ":id"))
            return a.value();
    return "";
}

// A part name for a relationship target, relative to the folder of the part
// that holds the relationship ("xl/"), or absolute ("/xl/...").
QString resolveTarget(const QString &baseFolder, const QString &target)
{
    // With base "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docProps/app.xml" gives "docProps/app.xml", and "/xl/styles.xml" gives "xl/styles.xml",
    // since part names in the archive have no leading slash.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : baseFolder + target;
    QStringList out;
    for (const QString &seg : path.split(QLatin1Char('/'))) {
        if (seg == QLatin1String(".."))
            { if (!out.isEmpty()) out.removeLast(); }
        else if (!seg.isEmpty() && seg != QLatin1String("."))
            out.append(seg);
    }
    return out.join(QLatin1Char('/'));
}

// Keeps the trailing slash so that a name can be appended directly: "xl/workbook.xml" gives "xl/",
// and a part at the root gives an empty string.
QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relsPartOf(const QString &part)
{
    // "xl/workbook.xml" becomes "xl/_rels/workbook.xml.rels", where the package format keeps a
    // part's relationships.
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
}

std::string numberText(double v)
{
    if (!std::isfinite(v))
        fail(QStringLiteral("Valor numérico inválido para a planilha."));
    if (v == 0)
        return "0"; // also for -0
    // to_chars ignores the locale, so the decimal separator is a point even where the user's is a
    // comma.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    return std::string(buf, r.ptr);
}

// Text as a cell can hold it: line breaks as LF, no control characters that
// XML 1.0 cannot carry.
std::string cellText(const QString &text)
{
    QString t = text;
    // The order matters: replacing a lone CR first would turn each CR LF into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            out.append(c);
    // Excel holds at most 32,767 characters in a cell; the rest is cut off without an error.
    return out.left(32767).toStdString();
}

struct Range {
    CellRef first, last;
};

// Accepts one cell or two corners in any order: "C5:A2" gives rows 2 to 5 and columns 1 to 3.
// Anything else gives nullopt.
std::optional<Range> parseRange(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() == 1) {
        if (auto c = parseCellRef(parts[0]))
            return Range{*c, *c};
    } else if (parts.size() == 2) {
        auto a = parseCellRef(parts[0]), b = parseCellRef(parts[1]);
        if (a && b)
            return Range{{std::min(a->row, b->row), std::min(a->col, b->col)},
                         {std::max(a->row, b->row), std::max(a->col, b->col)}};
    }
    return std::nullopt;
}

// A relative reference moved by (dr, dc): what a shared formula means at
// another cell of its range. Absolute parts ("$") stay.
QString translateFormula(const QString &formula, int dr, int dc)
{
    // The character before must not make the match part of a longer name or quoted text, and the
    // one after rules out functions and sheet names, so LOG10( and ABC1! are left alone. Example:
    // "A1+$B$2" moved by one row and one column becomes "B2+$B$2".
    static const QRegularExpression ref(QStringLiteral(
        "(?<![A-Za-z0-9_.'\"])(\\$?)([A-Z]{1,3})(\\$?)([0-9]{1,7})(?![A-Za-z0-9_(!])"));
    QString out;
    bool inString = false;
    int last = 0;
    // References inside string literals stay as they are.
    QList<QPair<int, int>> strings;
    // Collects the positions of the quotes around each string literal. A doubled quote inside a
    // literal closes one pair and opens the next, so the text on both sides still counts as
    // inside.
    for (int i = 0, start = 0; i < formula.size(); ++i)
        if (formula[i] == QLatin1Char('"')) {
            if (!inString) start = i;
            else strings.append({start, i});
            inString = !inString;
        }
    auto inLiteral = [&](int pos) {
        for (const auto &s : strings)
            if (pos > s.first && pos < s.second) return true;
        return false;
    };
    auto it = ref.globalMatch(formula);
    while (it.hasNext()) {
        const auto m = it.next();
        if (inLiteral(int(m.capturedStart())))
            continue;
        // A match outside the grid, such as XFE1, is no cell address; last is not advanced, so its
        // text is copied unchanged with the next piece.
        auto c = parseCellRef(m.captured(2) + m.captured(4));
        if (!c)
            continue;
        int col = c->col, row = c->row;
        if (m.captured(1).isEmpty()) col += dc;
        if (m.captured(3).isEmpty()) row += dr;
        out += formula.mid(last, int(m.capturedStart()) - last);
        // A shift past the first row or column leaves no cell to name: A1 moved up by one row
        // would be row 0 and gives #REF!.
        if (col < 1 || row < 1)
            out += QStringLiteral("#REF!");
        else
            out += m.captured(1) + columnName(col) + m.captured(3) + QString::number(row);
        last = int(m.capturedEnd());
    }
    out += formula.mid(last);
    return out;
}

// One member of the archive, its data uncompressed. A removed entry stays in the list, but find no
// longer returns it and contentsAs leaves it out.
struct Entry {
    std::string name;
    QByteArray data;
    bool isDir = false;
    bool removed = false;
};

// Owns the open archive for the length of one read. A failed open throws from the constructor with
// m_zip null, so nothing is left to close.
class ZipReader
{
public:
    explicit ZipReader(const QString &path) : m_path(path)
    {
        int err = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!m_zip)
            fail(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx) ou está danificado.").arg(nativeName(path)));
    }
    ~ZipReader() { if (m_zip) zip_discard(m_zip); }

    std::vector<Entry> readAll()
    {
        std::vector<Entry> out;
        const zip_int64_t n = zip_get_num_entries(m_zip, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !st.name)
                damaged();
            Entry e;
            e.name = st.name;
            // A name ending in a slash is a folder entry: it has no data to read, but is kept so
            // that the new archive contains it too.
            if (!e.name.empty() && e.name.back() == '/') {
                e.isDir = true;
                out.push_back(std::move(e));
                continue;
            }
            zip_file_t *f = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
            if (!f)
                damaged();
            e.data.resize(qsizetype(st.size));
            // The read must give the full recorded size; a short count or an error stops the load,
            // so a truncated part is not edited and saved.
            const zip_int64_t got = st.size ? zip_fread(f, e.data.data(), st.size) : 0;
            // Closed before the check, because damaged() throws and would leave the handle open.
            zip_fclose(f);
            if (got != zip_int64_t(st.size))
                damaged();
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    [[noreturn]] void damaged()
    {
        fail(QStringLiteral("A planilha %1 está danificada e não pôde ser lida.").arg(nativeName(m_path)));
    }
    QString m_path;
    zip_t *m_zip = nullptr;
};

} // namespace

WorkbookError::WorkbookError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// Reads addresses such as B7, b7 or $AB$12. Letters count in base 26 without a zero: AB is 1 * 26
// + 2 = 28, so $AB$12 gives row 12, column 28. The whole text must be used up, apart from spaces
// around it.
std::optional<CellRef> parseCellRef(const QString &text)
{
    int i = 0;
    const QString t = text.trimmed();
    int col = 0, row = 0, letters = 0, digits = 0;
    if (i < t.size() && t[i] == QLatin1Char('$')) ++i;
    while (i < t.size() && t[i].isLetter() && t[i].unicode() < 128) {
        col = col * 26 + (t[i].toUpper().unicode() - 'A' + 1);
        // The limits of three letters and seven digits keep both sums well inside an int, however
        // long the input is.
        if (++letters > 3) return std::nullopt;
        ++i;
    }
    if (i < t.size() && t[i] == QLatin1Char('$')) ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        row = row * 10 + (t[i].unicode() - '0');
        if (++digits > 7) return std::nullopt;
        ++i;
    }
    // Three letters can still name too large a column: XFE is 16385, one past the limit. Row 0 is
    // refused here too.
    if (i != t.size() || letters == 0 || digits == 0 || row < 1 || row > kMaxRows || col > kMaxCols)
        return std::nullopt;
    return CellRef{row, col};
}

// The inverse of the letter sum in parseCellRef. The c - 1 is there because no letter stands for
// zero: 28 gives B, then 27 / 26 = 1 gives A, so "AB", while 26 gives Z alone. Zero or less gives
// an empty name.
QString columnName(int col)
{
    QString s;
    for (int c = col; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

QString cellName(int row, int col) { return columnName(col) + QString::number(row); }

// ---------------------------------------------------------------------------

struct SheetInfo {
    QString name;
    QString part;      // "xl/worksheets/sheet1.xml"
    // True for a sheet whose relationship is not of the worksheet type; sheetAt refuses to open
    // it.
    bool chart = false;
    bool hidden = false;
    // Null until sheetAt first parses the sheet; kept from then on, so later requests get the same
    // Sheet object.
    std::unique_ptr<Sheet> sheet;
};

// State of one parsed sheet. The nodes in sheetData and rows are handles into doc and hold no data
// of their own, so they are valid only while doc lives.
struct Sheet::Impl {
    Workbook::Impl *book = nullptr;
    int index = 0;
    QString name;
    QString part;
    pugi::xml_document doc;
    pugi::xml_node sheetData;
    // Row nodes by row number, in ascending order. row() uses it to find where a new row goes, so
    // a row added to doc must be entered here too.
    std::map<int, pugi::xml_node> rows;
    // Set by touch and select; contentsAs serialises the sheets that have it, and the others go
    // back with the bytes that were read.
    bool modified = false;
    // False until the first touch; until then used has no meaning and the dimension element is the
    // one to read.
    bool usedRangeKnown = false;
    Range used{};

    void load(const QByteArray &xml);
    pugi::xml_node cell(int row, int col);
    pugi::xml_node row(int r);
    void prepare(pugi::xml_node c);
    void touch(int row, int col);
    void releaseSharedFormula(pugi::xml_node c, int row, int col);
    void finish();
    CellRef check(int row, int col) const;
    CellRef check(const QString &ref) const;
};

// State behind Workbook: the archive's entries, the parsed workbook part and the sheets in tab
// order. Edits live in the XML trees until store puts them back into entries.
struct Workbook::Impl {
    QString path;
    std::vector<Entry> entries;
    QString workbookPart;
    pugi::xml_document workbookDoc;
    std::vector<SheetInfo> sheets;
    // Makes contentsAs request a recalculation, drop the calculation chain and write the workbook
    // part.
    bool changed = false;

    // Linear search by exact name, case included. The pointer leads into entries, which is not
    // resized after loading.
    Entry *find(const QString &name)
    {
        const std::string n = toStd(name);
        for (Entry &e : entries)
            if (!e.removed && !e.isDir && e.name == n)
                return &e;
        return nullptr;
    }
    void parse(const QString &part, pugi::xml_document &doc)
    {
        Entry *e = find(part);
        if (!e)
            fail(QStringLiteral("A planilha %1 está incompleta (falta a parte %2).").arg(nativeName(path), part));
        // parse_full keeps comments, processing instructions and the XML declaration, so that
        // serialize writes them again.
        const auto r = doc.load_buffer(e->data.constData(), size_t(e->data.size()), pugi::parse_full, pugi::encoding_auto);
        if (!r)
            fail(QStringLiteral("A planilha %1 está danificada (%2: %3).").arg(nativeName(path), part, fromStd(r.description())));
    }
    static QByteArray serialize(const pugi::xml_document &doc)
    {
        std::ostringstream os;
        // Raw output adds no indentation to the part. A declaration that was read is a node of the
        // tree and is written from there, so pugixml's default one is switched off.
        doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        const std::string s = os.str();
        return QByteArray(s.data(), qsizetype(s.size()));
    }
    void store(const QString &part, const pugi::xml_document &doc)
    {
        if (Entry *e = find(part))
            e->data = serialize(doc);
    }
    Sheet &sheetAt(int i);
    void dropCalcChain();

    // Read on first need: the shared strings, and which cell formats are locked.
    bool readPartsLoaded = false;
    // Indexed by the number that a cell of type "s" holds as its value.
    std::vector<QString> sharedStrings;
    // Indexed by a cell's s attribute: one entry for each xf of cellXfs, in order.
    std::vector<bool> lockedXf;
    void loadReadParts();
    void setFullCalcOnLoad();
};

// Parses the sheet and builds the rows index. A sheet without sheetData is refused, as there would
// be no place for its cells.
void Sheet::Impl::load(const QByteArray &xml)
{
    const auto r = doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_full, pugi::encoding_auto);
    if (!r)
        fail(QStringLiteral("A folha \"%1\" da planilha está danificada (%2).").arg(name, fromStd(r.description())));
    pugi::xml_node ws = doc.document_element();
    sheetData = ws.child("sheetData");
    if (!sheetData)
        fail(QStringLiteral("A folha \"%1\" da planilha está danificada (sem dados de células).").arg(name));
    // Rows and cells may leave their position implicit (the next one); give
    // each its number so that insertions keep the order.
    int lastRow = 0;
    for (pugi::xml_node r = sheetData.child("row"); r; r = r.next_sibling("row")) {
        int rn = r.attribute("r").as_int(0);
        // A row without a number follows the one before it: after row 5 it becomes row 6, and at
        // the start it becomes row 1.
        if (rn <= 0) {
            rn = lastRow + 1;
            r.append_attribute("r") = rn; // attribute order does not matter in XML
        }
        lastRow = rn;
        rows[rn] = r;
        int lastCol = 0;
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            auto ref = parseCellRef(fromStd(c.attribute("r").value()));
            // A cell without a readable address sits to the right of the one before it: after C4
            // it becomes D4.
            const int col = ref ? ref->col : lastCol + 1;
            // A missing attribute tests as false, so an existing r is overwritten and an absent
            // one is added. The same form is used for other attributes below.
            if (!ref)
                (c.attribute("r") ? c.attribute("r") : c.append_attribute("r")) = toStd(cellName(rn, col)).c_str();
            lastCol = col;
        }
    }
}

// The public cell methods call this before they look at the tree, so a bad address throws and
// leaves the sheet as it was.
CellRef Sheet::Impl::check(int row, int col) const
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        fail(QStringLiteral("Célula inválida (linha %1, coluna %2) na folha \"%3\" da planilha.").arg(row).arg(col).arg(name));
    return {row, col};
}

CellRef Sheet::Impl::check(const QString &ref) const
{
    auto c = parseCellRef(ref);
    if (!c)
        fail(QStringLiteral("Célula inválida \"%1\" na folha \"%2\" da planilha.").arg(ref, name));
    return *c;
}

// Returns the row, creating it if needed. Rows must stand in ascending order: with rows 2 and 7
// present, a new row 5 goes before 7 and a new row 9 at the end.
pugi::xml_node Sheet::Impl::row(int r)
{
    auto it = rows.find(r);
    if (it != rows.end())
        return it->second;
    auto next = rows.upper_bound(r);
    pugi::xml_node n = next == rows.end() ? sheetData.append_child("row") : sheetData.insert_child_before("row", next->second);
    n.append_attribute("r") = r;
    rows[r] = n;
    return n;
}

// Returns the cell, creating it and its row if needed, so it is for the setters; the readers use
// findCell, which adds nothing.
pugi::xml_node Sheet::Impl::cell(int r, int col)
{
    pugi::xml_node rowNode = row(r);
    pugi::xml_node before;
    for (pugi::xml_node c = rowNode.child("c"); c; c = c.next_sibling("c")) {
        auto ref = parseCellRef(fromStd(c.attribute("r").value()));
        const int cc = ref ? ref->col : 0;
        if (cc == col)
            return c;
        // Cells must stay in column order within their row, so a new C goes before an existing D.
        if (cc > col) { before = c; break; }
    }
    pugi::xml_node c = before ? rowNode.insert_child_before("c", before) : rowNode.append_child("c");
    c.append_attribute("r") = toStd(cellName(r, col)).c_str();
    // A new cell takes the style of its row, or else of its column, as typing
    // into it would.
    if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s")) {
        c.append_attribute("s") = rowNode.attribute("s").value();
    } else {
        // A col element covers min to max inclusive: with min 2 and max 4 its style applies to
        // columns B to D.
        for (pugi::xml_node cols : doc.document_element().children("cols"))
            for (pugi::xml_node k : cols.children("col"))
                if (k.attribute("style") && k.attribute("min").as_int() <= col && col <= k.attribute("max").as_int())
                    c.append_attribute("s") = k.attribute("style").value();
    }
    // The column hint of the row may no longer cover the row's cells.
    rowNode.remove_attribute("spans");
    return c;
}

// Drops what the cell held (value, formula, text, rich-value links) and keeps
// its address and style.
void Sheet::Impl::prepare(pugi::xml_node c)
{
    // A shared formula must be handed on before the children are removed, because its text and
    // range are read from this cell.
    auto ref = parseCellRef(fromStd(c.attribute("r").value()));
    if (pugi::xml_node f = c.child("f"))
        if (ref)
            releaseSharedFormula(c, ref->row, ref->col);
    while (pugi::xml_node child = c.first_child())
        c.remove_child(child);
    // Without t the cell counts as a number again; setText sets its own type afterwards.
    c.remove_attribute("t");
    c.remove_attribute("vm");
    c.remove_attribute("cm");
    c.remove_attribute("ph");
}

// A shared formula is written once, in its first cell, and the other cells of
// its range refer to it. When that first cell takes a value the next cell of
// the group becomes the one that carries the formula (moved to its position).
void Sheet::Impl::releaseSharedFormula(pugi::xml_node c, int row, int col)
{
    // Only the cell with a ref attribute carries the group's text; one that merely refers to it
    // can be emptied without further work.
    pugi::xml_node f = c.child("f");
    if (QLatin1String(f.attribute("t").value()) != QLatin1String("shared") || !f.attribute("ref"))
        return;
    const std::string si = f.attribute("si").value();
    const QString formula = fromStd(f.child_value());
    // rows is ordered, so the first match is the next cell of the group by row, then by column.
    // With B2*C2 in D2 and D3 next in the group, D3 receives B3*C3.
    for (auto &[rn, r] : rows) {
        for (pugi::xml_node other = r.child("c"); other; other = other.next_sibling("c")) {
            if (other == c)
                continue;
            pugi::xml_node of = other.child("f");
            if (!of || QLatin1String(of.attribute("t").value()) != QLatin1String("shared") || of.attribute("ref") ||
                si != of.attribute("si").value())
                continue;
            auto ref = parseCellRef(fromStd(other.attribute("r").value()));
            if (!ref)
                continue;
            of.text().set(toStd(translateFormula(formula, ref->row - row, ref->col - col)).c_str());
            // The new carrier takes over the original range text, and the remaining cells still
            // find it by the same si.
            of.append_attribute("ref") = f.attribute("ref").value();
            return;
        }
    }
}

// Must follow each change to a cell: it widens the used range and sets the flags that make
// contentsAs write the sheet and the workbook part.
void Sheet::Impl::touch(int row, int col)
{
    if (!usedRangeKnown) {
        usedRangeKnown = true;
        pugi::xml_node dim = doc.document_element().child("dimension");
        // The recorded dimension is the starting point: A1:D10 with a write to F12 becomes A1:F12.
        // If it is missing or unreadable, the range starts at the touched cell.
        auto r = dim ? parseRange(fromStd(dim.attribute("ref").value())) : std::nullopt;
        used = r ? *r : Range{{row, col}, {row, col}};
    }
    used.first.row = std::min(used.first.row, row);
    used.first.col = std::min(used.first.col, col);
    used.last.row = std::max(used.last.row, row);
    used.last.col = std::max(used.last.col, col);
    modified = true;
    book->changed = true;
}

void Sheet::Impl::finish()
{
    // select can mark a sheet modified without touching a cell; its dimension then stays as read.
    if (!usedRangeKnown)
        return;
    if (pugi::xml_node dim = doc.document_element().child("dimension")) {
        const QString ref = used.first == used.last
                                ? cellName(used.first.row, used.first.col)
                                : cellName(used.first.row, used.first.col) + QLatin1Char(':') + cellName(used.last.row, used.last.col);
        (dim.attribute("ref") ? dim.attribute("ref") : dim.append_attribute("ref")) = toStd(ref).c_str();
    }
}

Sheet::Sheet(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Sheet::~Sheet() = default;

QString Sheet::name() const { return d->name; }
int Sheet::index() const { return d->index; }

void Sheet::setNumber(const QString &ref, double value)
{
    const CellRef c = d->check(ref);
    setNumber(c.row, c.col, value);
}

void Sheet::setNumber(int row, int col, double value)
{
    d->check(row, col);
    // Converted before the cell is looked up or emptied, so a NaN throws while the old content is
    // still there.
    const std::string text = numberText(value);
    pugi::xml_node c = d->cell(row, col);
    d->prepare(c);
    c.append_child("v").text().set(text.c_str());
    d->touch(row, col);
}

void Sheet::setText(const QString &ref, const QString &text)
{
    const CellRef c = d->check(ref);
    setText(c.row, c.col, text);
}

void Sheet::setText(int row, int col, const QString &text)
{
    d->check(row, col);
    const std::string t = cellText(text);
    pugi::xml_node c = d->cell(row, col);
    d->prepare(c);
    // The text is stored in the cell itself, so the shared strings table, which other cells index
    // by position, needs no change.
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node tn = c.append_child("is").append_child("t");
    // Without this attribute a reader may drop white space at either end of the text. The cast
    // keeps isspace defined for UTF-8 bytes above 127, which are negative where char is signed.
    if (!t.empty() && (std::isspace(static_cast<unsigned char>(t.front())) || std::isspace(static_cast<unsigned char>(t.back()))))
        tn.append_attribute("xml:space") = "preserve";
    tn.text().set(t.c_str());
    d->touch(row, col);
}

void Sheet::setValue(const QString &ref, const QVariant &value)
{
    const CellRef c = d->check(ref);
    setValue(c.row, c.col, value);
}

void Sheet::setValue(int row, int col, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        clearValue(row, col);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        setNumber(row, col, value.toDouble());
        return;
    // Other types, booleans and dates included, are stored as the text that QVariant gives for
    // them.
    default:
        setText(row, col, value.toString());
    }
}

// Empties the cell but keeps its address and style. An absent cell is created empty, with the
// style of its row or column.
void Sheet::clearValue(int row, int col)
{
    d->check(row, col);
    pugi::xml_node c = d->cell(row, col);
    d->prepare(c);
    d->touch(row, col);
}

// xf is an index into cellXfs of the styles part. Only a negative one is refused here, so the
// caller must pass an index that exists. The cell's content stays, as prepare is not called.
void Sheet::setStyle(int row, int col, int xf)
{
    d->check(row, col);
    if (xf < 0)
        fail(QStringLiteral("Formato de célula inválido (%1) na folha \"%2\" da planilha.").arg(xf).arg(d->name));
    pugi::xml_node c = d->cell(row, col);
    (c.attribute("s") ? c.attribute("s") : c.append_attribute("s")) = xf;
    d->touch(row, col);
}

// ---------------------------------------------------------------------------

namespace {

// The text of a string item: plain <t>, or the runs of rich text (phonetic hints left out).
QString stringItem(pugi::xml_node si)
{
    // Rich text has no t directly under the item, so its runs are joined: "Nota " and "10" give
    // "Nota 10".
    if (pugi::xml_node t = si.child("t"))
        return fromStd(t.child_value());
    QString out;
    for (pugi::xml_node r : si.children("r"))
        out += fromStd(r.child("t").child_value());
    return out;
}

} // namespace

void Workbook::Impl::loadReadParts()
{
    if (readPartsLoaded)
        return;
    readPartsLoaded = true;
    pugi::xml_document rels;
    // Targets are relative to the workbook part and are resolved against its folder. A book that
    // lacks one of the two parts leaves that list empty.
    parse(relsPartOf(workbookPart), rels);
    for (pugi::xml_node r : rels.document_element().children("Relationship")) {
        const QString part = resolveTarget(folderOf(workbookPart), fromStd(r.attribute("Target").value()));
        if (endsWith(r.attribute("Type").value(), "/sharedStrings") && find(part)) {
            pugi::xml_document doc;
            parse(part, doc);
            // Empty items are stored too, because cells refer to strings by position.
            for (pugi::xml_node si : doc.document_element().children("si"))
                sharedStrings.push_back(stringItem(si));
        } else if (endsWith(r.attribute("Type").value(), "/styles") && find(part)) {
            pugi::xml_document doc;
            parse(part, doc);
            // A format without a protection element keeps the cell locked.
            for (pugi::xml_node xf : doc.document_element().child("cellXfs").children("xf")) {
                pugi::xml_node prot = xf.child("protection");
                lockedXf.push_back(!prot || !prot.attribute("locked") || prot.attribute("locked").as_bool());
            }
        }
    }
}

namespace {

// Lookup that adds nothing: an absent row or cell gives a null node, whose attributes and children
// pugixml reads as empty.
pugi::xml_node findCell(const std::map<int, pugi::xml_node> &rows, int row, int col)
{
    auto it = rows.find(row);
    if (it == rows.end())
        return {};
    for (pugi::xml_node c = it->second.child("c"); c; c = c.next_sibling("c")) {
        auto ref = parseCellRef(fromStd(c.attribute("r").value()));
        if (ref && ref->col == col)
            return c;
    }
    return {};
}

} // namespace

// Resolves inline and shared strings; another cell gives its stored value as written, so a number
// cell gives its digits and a formula cell its last saved result. An absent cell gives an empty
// string.
QString Sheet::text(int row, int col) const
{
    d->check(row, col);
    pugi::xml_node c = findCell(d->rows, row, col);
    if (!c)
        return {};
    const QLatin1String t(c.attribute("t").value());
    if (t == QLatin1String("inlineStr"))
        return stringItem(c.child("is"));
    const QString v = fromStd(c.child("v").child_value());
    if (t == QLatin1String("s")) {
        d->book->loadReadParts();
        bool ok = false;
        const int i = v.toInt(&ok);
        // An index that is not a number or lies outside the table gives an empty string, not an
        // error.
        return ok && i >= 0 && size_t(i) < d->book->sharedStrings.size() ? d->book->sharedStrings[size_t(i)] : QString();
    }
    return v;
}

QString Sheet::text(const QString &ref) const
{
    const CellRef c = d->check(ref);
    return text(c.row, c.col);
}

std::optional<double> Sheet::number(int row, int col) const
{
    d->check(row, col);
    pugi::xml_node c = findCell(d->rows, row, col);
    const QLatin1String t(c.attribute("t").value());
    // Text cells do not count as numbers even when they hold digits, and a cell with a style but
    // no value gives nullopt too.
    if (!c || !(t.isEmpty() || t == QLatin1String("n")) || !c.child("v"))
        return std::nullopt;
    bool ok = false;
    const double v = QString::fromLatin1(c.child("v").child_value()).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> Sheet::number(const QString &ref) const
{
    const CellRef c = d->check(ref);
    return number(c.row, c.col);
}

// Takes the larger of the last row element and the recorded range, so a row that has only
// formatting counts too. A sheet with neither gives 0.
int Sheet::lastUsedRow() const
{
    int last = d->rows.empty() ? 0 : d->rows.rbegin()->first;
    // After a touch, used is ahead of the dimension element, which finish updates on saving.
    if (d->usedRangeKnown)
        return std::max(last, d->used.last.row);
    if (pugi::xml_node dim = d->doc.document_element().child("dimension"))
        if (auto r = parseRange(fromStd(dim.attribute("ref").value())))
            last = std::max(last, r->last.row);
    return last;
}

bool Sheet::isProtected(int row, int col) const
{
    // Locked formats have effect only while the sheet's protection is on, so an unprotected sheet
    // answers false for any valid address.
    pugi::xml_node prot = d->doc.document_element().child("sheetProtection");
    if (!prot || !prot.attribute("sheet").as_bool())
        return false;
    d->book->loadReadParts();
    pugi::xml_node c = findCell(d->rows, row, col);
    int xf = c ? c.attribute("s").as_int(0) : 0;
    if (!c) {
        // A missing cell takes its row's or column's format.
        auto it = d->rows.find(row);
        if (it != d->rows.end() && it->second.attribute("customFormat").as_bool())
            xf = it->second.attribute("s").as_int(0);
    }
    const auto &locked = d->book->lockedXf;
    // A format index outside the table counts as locked, which is also the default of a format.
    return xf < 0 || size_t(xf) >= locked.size() || locked[size_t(xf)];
}

int Workbook::activeSheetIndex() const
{
    pugi::xml_node view = d->workbookDoc.document_element().child("bookViews").child("workbookView");
    // The file counts tabs from 0 and this class from 1, so activeTab 2 gives 3. A missing or
    // out-of-range value gives 1.
    const int i = view.attribute("activeTab").as_int(0);
    return i >= 0 && i < sheetCount() ? i + 1 : 1;
}

// Takes a position from 0, which the callers have checked, and parses the sheet on first use.
Sheet &Workbook::Impl::sheetAt(int i)
{
    SheetInfo &info = sheets[size_t(i)];
    if (info.chart)
        fail(QStringLiteral("A folha %1 (\"%2\") da planilha %3 é um gráfico, não uma planilha de células.")
                 .arg(i + 1).arg(info.name, nativeName(path)));
    if (!info.sheet) {
        auto impl = std::make_unique<Sheet::Impl>();
        // The fields are filled first because load puts the name in its messages; the sheet is
        // stored in info only once load has succeeded.
        impl->book = this;
        impl->index = i + 1;
        impl->name = info.name;
        impl->part = info.part;
        Entry *e = find(info.part);
        if (!e)
            fail(QStringLiteral("A planilha %1 está incompleta (falta a folha \"%2\").").arg(nativeName(path), info.name));
        impl->load(e->data);
        info.sheet.reset(new Sheet(std::move(impl)));
    }
    return *info.sheet;
}

void Workbook::Impl::dropCalcChain()
{
    // The calculation chain lists the formula cells; one that no longer holds
    // a formula makes the spreadsheet program report a damaged file. It is
    // rebuilt by the program on the next calculation.
    const QString relsPart = relsPartOf(workbookPart);
    pugi::xml_document rels;
    parse(relsPart, rels);
    bool any = false;
    pugi::xml_node root = rels.document_element();
    for (pugi::xml_node r = root.first_child(); r;) {
        // Taken before the removal, after which r can no longer lead to its sibling.
        pugi::xml_node next = r.next_sibling();
        if (endsWith(r.attribute("Type").value(), "/calcChain")) {
            const QString part = resolveTarget(folderOf(workbookPart), fromStd(r.attribute("Target").value()));
            if (Entry *e = find(part))
                e->removed = true;
            root.remove_child(r);
            any = true;
        }
        r = next;
    }
    if (!any)
        return;
    // The chain has to go from three places together: the archive, the workbook's relationships
    // and the content types. Otherwise the package would still name a part it does not contain.
    store(relsPart, rels);
    pugi::xml_document types;
    parse(QStringLiteral("[Content_Types].xml"), types);
    pugi::xml_node troot = types.document_element();
    for (pugi::xml_node o = troot.child("Override"); o;) {
        pugi::xml_node next = o.next_sibling("Override");
        if (endsWith(o.attribute("ContentType").value(), ".calcChain+xml"))
            troot.remove_child(o);
        o = next;
    }
    store(QStringLiteral("[Content_Types].xml"), types);
}

// Asks the spreadsheet program to recalculate on opening, since saved results of formulas that
// depend on written cells are out of date.
void Workbook::Impl::setFullCalcOnLoad()
{
    pugi::xml_node wb = workbookDoc.document_element();
    pugi::xml_node calc = wb.child("calcPr");
    if (!calc) {
        // calcPr comes before these elements in a workbook part.
        static const char *const after[] = {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                                             "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
        pugi::xml_node before;
        // Stops at the first listed child in document order; with none of them present, calcPr
        // goes at the end.
        for (pugi::xml_node n = wb.first_child(); n && !before; n = n.next_sibling())
            for (const char *name : after)
                if (std::string(n.name()) == name) { before = n; break; }
        calc = before ? wb.insert_child_before("calcPr", before) : wb.append_child("calcPr");
    }
    (calc.attribute("fullCalcOnLoad") ? calc.attribute("fullCalcOnLoad") : calc.append_attribute("fullCalcOnLoad")) = "1";
    // Without the attribute the mode is automatic, the format's default, so formulas also follow
    // what the user types later.
    if (QLatin1String(calc.attribute("calcMode").value()) == QLatin1String("manual"))
        calc.remove_attribute("calcMode");
}

// Checks go from the file itself to its leading bytes, the archive, the workbook part and the
// sheet list, so each kind of unusable file gets its own message. The cells of the sheets are not
// parsed yet.
Workbook::Workbook(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    QFile file(path);
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("A planilha %1 não foi encontrada.").arg(nativeName(path)));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("A planilha %1 não pôde ser aberta: %2.").arg(nativeName(path), file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Password-protected .xlsx files use this container as well, so the message mentions a
    // password unless the extension says .xls.
    if (head == ole2) {
        if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
            fail(QStringLiteral("A planilha %1 está no formato antigo do Excel (.xls). "
                                "Salve-a como .xlsx e informe o novo arquivo.").arg(nativeName(path)));
        fail(QStringLiteral("A planilha %1 está protegida por senha ou no formato antigo do Excel. "
                            "Salve-a como .xlsx, sem senha, e informe o novo arquivo.").arg(nativeName(path)));
    }
    if (!head.startsWith("PK"))
        fail(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx).").arg(nativeName(path)));

    // The reader closes the archive at the end of this statement. From here on the book lives in
    // memory and does not hold its file open.
    d->entries = ZipReader(path).readAll();

    // The workbook part is named by the package's relationships.
    pugi::xml_document pkgRels;
    // Stays in use when the package has no relationships part or that part names no main document.
    d->workbookPart = QStringLiteral("xl/workbook.xml");
    if (d->find(QStringLiteral("_rels/.rels"))) {
        d->parse(QStringLiteral("_rels/.rels"), pkgRels);
        for (pugi::xml_node r : pkgRels.document_element().children("Relationship"))
            if (endsWith(r.attribute("Type").value(), "/officeDocument"))
                d->workbookPart = resolveTarget(QString(), fromStd(r.attribute("Target").value()));
    }
    if (d->workbookPart.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        fail(QStringLiteral("A planilha %1 está no formato binário do Excel (.xlsb). "
                            "Salve-a como .xlsx e informe o novo arquivo.").arg(nativeName(path)));
    if (!d->find(d->workbookPart))
        fail(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx).").arg(nativeName(path)));
    d->parse(d->workbookPart, d->workbookDoc);

    pugi::xml_document rels;
    const QString relsPart = relsPartOf(d->workbookPart);
    d->parse(relsPart, rels);
    // The nodes are handles into rels, which must live as long as the map is used.
    std::map<std::string, pugi::xml_node> byId;
    for (pugi::xml_node r : rels.document_element().children("Relationship"))
        byId[r.attribute("Id").value()] = r;

    for (pugi::xml_node s : d->workbookDoc.document_element().child("sheets").children("sheet")) {
        SheetInfo info;
        info.name = fromStd(s.attribute("name").value());
        const QString state = fromStd(s.attribute("state").value());
        info.hidden = state == QLatin1String("hidden") || state == QLatin1String("veryHidden");
        auto it = byId.find(relationshipId(s));
        if (it == byId.end())
            fail(QStringLiteral("A planilha %1 está danificada (a folha \"%2\" não tem conteúdo).").arg(nativeName(path), info.name));
        const char *type = it->second.attribute("Type").value();
        // A sheet of another type keeps its name and position in the list but cannot be opened for
        // cells.
        info.chart = !endsWith(type, "/worksheet");
        info.part = resolveTarget(folderOf(d->workbookPart), fromStd(it->second.attribute("Target").value()));
        d->sheets.push_back(std::move(info));
    }
    if (d->sheets.empty())
        fail(QStringLiteral("A planilha %1 não tem nenhuma folha.").arg(nativeName(path)));
}

Workbook::~Workbook() = default;

QString Workbook::path() const { return d->path; }
int Workbook::sheetCount() const { return int(d->sheets.size()); }

QStringList Workbook::sheetNames() const
{
    QStringList out;
    for (const SheetInfo &s : d->sheets)
        out << s.name;
    return out;
}

Sheet &Workbook::sheet(int index)
{
    if (index < 1 || index > sheetCount())
        fail(QStringLiteral("A planilha %1 não tem a folha %2 (tem %3 folha%4).")
                 .arg(nativeName(d->path)).arg(index).arg(sheetCount()).arg(sheetCount() == 1 ? QString() : QStringLiteral("s")));
    return d->sheetAt(index - 1);
}

// Compares names without regard to case; the first match in tab order wins.
Sheet &Workbook::sheet(const QString &name)
{
    for (size_t i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return d->sheetAt(int(i));
    fail(QStringLiteral("A planilha %1 não tem a folha \"%2\".").arg(nativeName(d->path), name));
}

// Makes the sheet the one shown on opening. Its index is applied to this workbook's list, so
// target must come from this workbook. A hidden sheet is ignored and the selection stays as it is.
void Workbook::select(Sheet &target)
{
    const int i = target.index() - 1;
    if (d->sheets[size_t(i)].hidden)
        return;
    // Only one tab may stay selected: several selected tabs are a group, and
    // what the user types would go to all of them.
    for (size_t k = 0; k < d->sheets.size(); ++k) {
        if (d->sheets[k].chart)
            continue;
        // Parses sheets that were not loaded yet, because the selected flag sits in each sheet's
        // own part.
        Sheet &s = d->sheetAt(int(k));
        pugi::xml_node views = s.d->doc.document_element().child("sheetViews");
        const bool want = int(k) == i;
        if (!views) {
            if (!want)
                continue;
            // sheetViews sits after sheetPr and dimension.
            pugi::xml_node ws = s.d->doc.document_element();
            pugi::xml_node dim = ws.child("dimension") ? ws.child("dimension") : ws.child("sheetPr");
            views = dim ? ws.insert_child_after("sheetViews", dim) : ws.prepend_child("sheetViews");
            views.append_child("sheetView").append_attribute("workbookViewId") = 0;
        }
        for (pugi::xml_node v : views.children("sheetView")) {
            const bool has = v.attribute("tabSelected").as_bool();
            // A sheet whose flag is already right is not marked modified by this loop.
            if (has == want)
                continue;
            if (want)
                (v.attribute("tabSelected") ? v.attribute("tabSelected") : v.prepend_attribute("tabSelected")) = "1";
            else
                v.remove_attribute("tabSelected");
            // Set directly and not through touch, because no cell changed and the used range must
            // stay.
            s.d->modified = true;
        }
    }
    pugi::xml_node wb = d->workbookDoc.document_element();
    pugi::xml_node views = wb.child("bookViews");
    if (!views) {
        pugi::xml_node sheets = wb.child("sheets");
        // The workbook part's element order puts bookViews before sheets.
        views = wb.insert_child_before("bookViews", sheets);
        views.append_child("workbookView");
    }
    pugi::xml_node view = views.child("workbookView");
    (view.attribute("activeTab") ? view.attribute("activeTab") : view.append_attribute("activeTab")) = i;
    // firstSheet is the leftmost tab in view. With the target at 1 and firstSheet at 3 its tab
    // would be scrolled out of sight, so firstSheet drops to 1.
    if (view.attribute("firstSheet").as_int(0) > i)
        view.attribute("firstSheet") = i;
    d->changed = true;
}

void Workbook::saveAs(const QString &path)
{
    // The whole archive is composed before the writer is called, so an error in composing it
    // leaves the target file alone.
    const QByteArray bytes = contentsAs(path);
    try {
        io::writeFileAtomically(QFileInfo(path).absoluteFilePath(), bytes);
    } catch (const io::FileWriteError &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

// Returns the bytes that saveAs writes. Nothing goes to disk here: path serves the checks and the
// messages. The XML trees stay in memory, so further edits and calls can follow.
QByteArray Workbook::contentsAs(const QString &path)
{
    if (d->changed) {
        d->setFullCalcOnLoad();
        d->dropCalcChain();
        d->store(d->workbookPart, d->workbookDoc);
    }
    for (SheetInfo &s : d->sheets)
        if (s.sheet && s.sheet->d->modified) {
            // finish comes before store, so that the updated dimension is in the serialised part.
            s.sheet->d->finish();
            d->store(s.part, s.sheet->d->doc);
        }

    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("A pasta %1 não existe; a planilha preenchida não foi gravada.").arg(nativeName(folder)));
    if (target.exists() && !target.isFile())
        fail(QStringLiteral("Não foi possível gravar a planilha em %1: o caminho não é um arquivo.").arg(nativeName(path)));

    // The archive is composed in memory and goes to the disk through the
    // checked writer, as the PDFs and the text files do: a full disk or a
    // refused write keeps the previous workbook and says why.
    auto discard = [&](const QString &why) {
        // Throws and so never returns. BufferOwner releases the buffer as the stack unwinds, but
        // an open archive must be discarded before the call.
        fail(QStringLiteral("Não foi possível gravar a planilha em %1: %2.").arg(nativeName(path), why));
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) {
        // The text belongs to zerr, so it is copied before zip_error_fini.
        const QString why = fromStd(zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        discard(why);
    }
    struct BufferOwner {
        zip_source_t *src;
        ~BufferOwner() { zip_source_free(src); }
    } owner{buffer};
    zip_t *out = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!out) {
        const QString why = fromStd(zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        discard(why);
    }
    zip_error_fini(&zerr);
    // The archive holds the buffer now; a reference of our own keeps it past
    // zip_close, which writes the archive into it.
    zip_source_keep(buffer);
    for (const Entry &e : d->entries) {
        if (e.removed)
            continue;
        zip_int64_t idx;
        if (e.isDir) {
            idx = zip_dir_add(out, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves ownership with entries and libzip copies nothing, so the data
            // must not change or move until zip_close has read it.
            zip_source_t *src = zip_source_buffer(out, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            idx = src ? zip_file_add(out, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
            // A successful add takes over the source; after a failure it is still ours to free.
            if (idx < 0 && src)
                zip_source_free(src);
        }
        if (idx < 0) {
            // Copied first, because the message belongs to the archive that zip_discard frees.
            const QString why = fromStd(zip_strerror(out));
            zip_discard(out);
            discard(why);
        }
    }
    // zip_close does the compressing and writing, so errors in that work show up here; on failure
    // the archive stays open and must be discarded.
    if (zip_close(out) != 0) {
        const QString why = fromStd(zip_strerror(out));
        zip_discard(out);
        discard(why);
    }

    QByteArray bytes;
    // The buffer now holds the finished archive, which is read back through the reference kept
    // above.
    if (zip_source_open(buffer) != 0)
        discard(fromStd(zip_error_strerror(zip_source_error(buffer))));
    zip_stat_t st;
    zip_stat_init(&st);
    // The size counts only if libzip marks it valid; otherwise the result is refused below instead
    // of being returned empty.
    const bool sized = zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    if (sized) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = st.size ? zip_source_read(buffer, bytes.data(), st.size) : 0;
        if (got != zip_int64_t(st.size)) {
            zip_source_close(buffer);
            discard(fromStd(zip_error_strerror(zip_source_error(buffer))));
        }
    }
    zip_source_close(buffer);
    if (!sized)
        discard(QStringLiteral("o tamanho da planilha montada é desconhecido"));
    return bytes;
}

} // namespace w284::workbook
