#pragma once
// Filling cells of an existing Excel workbook (.xlsx / .xlsm) the way a user
// would by typing into them: the cells named get a number or a text, keeping
// their style; every other cell, formula, sheet, chart, macro and part of the
// file is carried over byte for byte. The result is written to a path of the
// caller's choice through a temporary file, so the original workbook and an
// earlier copy are never left half-written.
//
// No widgets here: showing the result to the user is DesktopOpen.h's job.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace w284::workbook {

// Every failure: the message is Portuguese and ready to show.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A cell position, 1-based ("B12" is row 12, column 2).
struct CellRef {
    int row = 0;
    int col = 0;
    bool operator==(const CellRef &) const = default;
};

// "A1", "$B$12", "xfd1048576" (case and "$" ignored); nothing for a text that
// is not one cell inside the sheet's limits (1048576 rows, 16384 columns).
std::optional<CellRef> parseCellRef(const QString &text);
QString columnName(int col);          // 1 -> "A", 27 -> "AA"
QString cellName(int row, int col);   // (12, 2) -> "B12"

class Workbook;

// One worksheet of an open workbook. Obtained from Workbook::sheet; lives as
// long as its workbook.
class Sheet
{
public:
    ~Sheet();
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    QString name() const;
    int index() const; // 1-based, in the workbook's tab order

    // The cell takes the value; a formula it held is replaced, its style kept.
    // A bad reference throws WorkbookError.
    void setNumber(const QString &ref, double value);
    void setNumber(int row, int col, double value);
    void setText(const QString &ref, const QString &text);
    void setText(int row, int col, const QString &text);
    // Numbers (any numeric QVariant) stay numbers, everything else is written
    // as its text; a null QVariant empties the cell's value (style kept).
    void setValue(const QString &ref, const QVariant &value);
    void setValue(int row, int col, const QVariant &value);
    void clearValue(int row, int col);

    // What a cell shows, as the spreadsheet program last saved it: a text
    // (shared or inline), a number's text, a formula's cached result; empty
    // for a missing or empty cell.
    QString text(int row, int col) const;
    QString text(const QString &ref) const;
    // The cell's number (written in this run, typed, or a formula's cached
    // result); nothing when it holds no number.
    std::optional<double> number(int row, int col) const;
    std::optional<double> number(const QString &ref) const;
    // The last row of the sheet's used range (0 for an empty sheet).
    int lastUsedRow() const;
    // True when the sheet is protected and the cell's format keeps it locked
    // (the spreadsheet program refuses to change it).
    bool isProtected(int row, int col) const;
    // The cell takes the workbook's cell format number `xf` (an index into
    // the cell formats of styles.xml), its value kept.
    void setStyle(int row, int col, int xf);

private:
    friend class Workbook;
    struct Impl;
    explicit Sheet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class Workbook
{
public:
    // Reads the whole file. Throws WorkbookError when it is missing, in the old
    // binary format (.xls), not a workbook, or damaged.
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    QString path() const;
    int sheetCount() const;      // worksheets and chart sheets, in tab order
    QStringList sheetNames() const;

    // The n-th sheet (1-based, tab order, as the spreadsheet program counts
    // them) or the sheet of that name (case ignored, as the program does).
    // Throws WorkbookError when there is no such sheet or it is a chart sheet.
    Sheet &sheet(int index);
    Sheet &sheet(const QString &name);

    // The sheet shown when the workbook was opened (its active tab), 1-based.
    int activeSheetIndex() const;

    // Makes the sheet the one shown when the workbook opens (the only selected
    // tab). A hidden sheet stays hidden and is not made active.
    void select(Sheet &sheet);

    // Writes the workbook, with every change so far, to `path` (which may be
    // the path it was read from). The spreadsheet program recalculates every
    // formula when it opens the file. On failure nothing is left at `path`
    // but what was there before.
    void saveAs(const QString &path);
    // The file saveAs(path) writes, for a caller that writes it itself (a
    // run's staged files); the same checks of `path` and the same errors.
    QByteArray contentsAs(const QString &path);

private:
    friend class Sheet;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace w284::workbook
