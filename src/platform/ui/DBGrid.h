#pragma once
// The data-aware grid of the forms: a table model over a client dataset and
// the view that edits it through the dataset's own Edit/Post/Cancel, so the
// dataset's events, required fields, change log and post-error handler apply
// to what is typed in a cell exactly as to what code writes.

#include "platform/data/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace w284::ui {

// Row colours of the family's grids: black text, odd record numbers on
// E6EFEF, even ones on EFF7F7, the current cell on 9CDEF7.
inline const QColor kGridOddRow{0xE6, 0xEF, 0xEF};
inline const QColor kGridEvenRow{0xEF, 0xF7, 0xF7};
inline const QColor kGridSelected{0x9C, 0xDE, 0xF7};

class DBGridRow;

struct DBGridColumn
{
    DBGridColumn(const QString &fieldName = QString(), const QString &title = QString(), int width = 0)
        : FieldName(fieldName), Title(title), Width(width) {}
    QString FieldName;
    QString Title;                 // empty: the field's DisplayLabel, else its name
    int Width = 0;                 // pixels; 0: from the field's DisplayWidth or size
    bool ReadOnly = false;
    bool Visible = true;
    Qt::Alignment Alignment = {};  // empty: numbers and dates right, the rest left
    QString DisplayFormat;         // empty: the field's
    // A column the form computes from its row (a calculated field): shown,
    // never edited, and FieldName need not be a field of the dataset.
    std::function<QString(const DBGridRow &)> Calculated;
};

// What a row-style callback may change; an invalid colour keeps the default
// (zebra background, black text).
struct DBGridRowStyle
{
    QColor Background;
    QColor Foreground;
    bool Bold = false;
    bool Italic = false;
};

class DataSetModel;

// One row as the style callback reads it, without moving the dataset's cursor.
class DBGridRow
{
public:
    DBGridRow(const DataSetModel *model, int row) : m_model(model), m_row(row) {}
    int Row() const { return m_row; }
    int RecNo() const { return m_row + 1; }
    bool IsCurrent() const;
    // Value of a field of this row (the edit buffer for the row being edited);
    // null for a field the dataset does not have.
    QVariant Value(const QString &fieldName) const;
    QString AsString(const QString &fieldName) const;

private:
    const DataSetModel *m_model;
    int m_row;
};

// One cell as the cell-style callback reads it.
struct DBGridCell
{
    const DBGridRow &Row;
    int Column;
    const QString &FieldName;
    bool IsCurrent; // the grid's current cell (the one selected or being edited)
};

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    // The model follows the dataset from then on (opened, closed, filtered,
    // rows appended by code) until another is set or the dataset is destroyed.
    void SetDataSet(TClientDataSet *dataSet);
    TClientDataSet *DataSet() const { return m_dataSet; }

    // Empty: one column per visible field.
    void SetColumns(const QList<DBGridColumn> &columns);
    QList<DBGridColumn> Columns() const; // the columns shown
    TField *ColumnField(int column) const;

    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void SetRowStyle(std::function<void(const DBGridRow &, DBGridRowStyle &)> callback);
    // Colours per cell: the callback starts from the row's style and changes
    // what it wants. With one set, the current cell shows its own colours
    // instead of the selection's, and so does its editor.
    void SetCellStyle(std::function<void(const DBGridCell &, DBGridRowStyle &)> callback);
    bool HasCellStyle() const { return bool(m_cellStyle); }
    DBGridRowStyle CellStyle(int row, int column) const;
    // The view's current column (the grid keeps it up to date).
    void SetCurrentColumn(int column);
    int CurrentColumn() const { return m_currentColumn; }
    void SetZebra(bool on);

    // The dataset's cursor as a row of the model (-1 with no rows or closed).
    int CurrentRow() const;
    // The row whose record is in Edit or Insert (-1 in browse).
    int EditingRow() const;
    bool IsEditing() const;
    // Moves the dataset's cursor to a row, first posting the record being
    // edited; false when the post failed (the record stays in edit, the error
    // went to the post-error handler or to the user).
    bool MoveTo(int row);
    // Post and Cancel of the record being edited (Enter and Esc).
    bool submit() override;
    void revert() override;
    // Insertion and deletion as the grid's keys ask for them.
    bool InsertRecord(bool atEnd);
    bool DeleteRecord();

    // Text of a cell: display text through the display format, or the text an
    // editor starts from (no grouping, "," for decimals).
    QString CellText(int row, int column, bool forEditing = false) const;
    QVariant CellValue(int row, int fieldIndex) const;
    bool IsColumnReadOnly(int column) const;

    // Errors of conversion and posting reach the user here (the application's
    // message box unless replaced).
    std::function<void(const QString &)> OnError;
    // While on, errors wait until control is back in the event loop: a box
    // shown from inside an editor's commit takes the keyboard from the grid
    // for good (the editor it would give it back to is gone by then).
    void SetDeferErrors(bool on) { m_deferErrors = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Typed text to a field's value kind; throws EDatabaseError with a
    // Portuguese message when the text is not one.
    // `label` names the value in the message (the column's title); empty: the
    // field's DisplayLabel, else its name.
    static QVariant ParseText(const TField &field, const QString &text, const QString &label = QString());

signals:
    // The dataset's cursor moved to this row (by code or by the model).
    void currentRowChanged(int row);
    void columnsChanged();
    // Deferred errors were shown (SetDeferErrors).
    void errorsShown();

private:
    friend class DBGridRow;
    void onDataEvent(TDataEvent event, int fieldIndex);
    void refresh();
    void resolveColumns();
    int computeRowCount() const;
    int fieldIndexOf(int column) const;
    DBGridRowStyle rowStyle(int row) const;
    void reportError(const QString &message) const;
    void showPendingErrors();
    template <typename F> bool guarded(F &&f);

    TClientDataSet *m_dataSet = nullptr;
    int m_link = 0;
    QList<DBGridColumn> m_requested;
    QList<DBGridColumn> m_columns;
    QList<int> m_fieldIndexes;
    int m_rowCount = 0;
    int m_lastCurrent = -2;
    bool m_readOnly = false;
    bool m_zebra = true;
    bool m_refreshing = false;
    bool m_deferErrors = false;
    mutable QStringList m_pendingErrors;
    bool m_refreshAgain = false;
    bool m_wasActive = false;
    // an insert the grid started, abandoned unposted when nothing was typed in it
    bool m_gridInsert = false;
    bool m_typedInInsert = false;
    std::function<void(const DBGridRow &, DBGridRowStyle &)> m_rowStyle;
    std::function<void(const DBGridCell &, DBGridRowStyle &)> m_cellStyle;
    int m_currentColumn = -1;

    friend class DBGrid;
    bool m_postTried = false;
};

// Line editor of a cell: the field's size limits the text, its edit mask
// shapes it.
class DBGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// A field's edit mask ("!99/99/0000;1;_", "000.000.000-00;0;_") as a line
// editor's input mask, and whether the literals are kept in the value.
struct QtInputMask
{
    QString mask;
    bool saveLiterals = true;
    QString literalPositions; // '1' where the mask places a literal
};
QtInputMask convertEditMask(const QString &editMask);
// The typed text with the mask's literals removed (when the mask says so).
QString stripMaskLiterals(const QtInputMask &mask, const QString &text);

class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void SetDataSet(TClientDataSet *dataSet) { m_model->SetDataSet(dataSet); }
    TClientDataSet *DataSet() const { return m_model->DataSet(); }
    DataSetModel *Model() const { return m_model; }
    void SetColumns(const QList<DBGridColumn> &columns) { m_model->SetColumns(columns); }
    void SetReadOnly(bool on);
    void SetRowStyle(std::function<void(const DBGridRow &, DBGridRowStyle &)> callback)
    {
        m_model->SetRowStyle(std::move(callback));
    }
    void SetCellStyle(std::function<void(const DBGridCell &, DBGridRowStyle &)> callback)
    {
        m_model->SetCellStyle(std::move(callback));
    }
    // Insertion (Insert key, Down on the last row) and deletion (Ctrl+Delete,
    // after confirmation) are off until a form allows them.
    bool AllowInsert = false;
    bool AllowDelete = false;
    // The column the dataset is ordered by (its index field names, or the
    // fields of its current index), and whether descending; -1 when none.
    int SortedColumn(bool *descending = nullptr) const;
    // The indicator column at the left, with a chevron on the current row;
    // shown unless a form hides it.
    void SetIndicator(bool on);
    bool Indicator() const;
    static constexpr int kLarguraIndicador = 14;
    // A cell's editor is open.
    bool IsEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Writes an open cell editor into the record (which stays in edit) and
    // closes it: what a form's button does before it saves.
    void CommitEdit();
    // Columns wide enough for their title and for the text of every row
    // shown (amounts are never cut), kept so as rows change and values are
    // typed; a column is never made narrower than its given width.
    void SetFitColumnsToContents(bool on);
    // The width a column needs for its title and its rows' text.
    int ContentWidth(int column) const;
    // The width a column's header needs to show its whole title in the
    // header's font and style, with room for the sort arrow when asked.
    // Columns are never narrower than that: with the arrow wherever a title
    // click orders the rows (titleClick is listened to) and on the column the
    // dataset is ordered by, without it elsewhere.
    int TitleWidth(int column, bool withSortIndicator) const;

signals:
    // A click on a column's title: the column's field name.
    void titleClick(const QString &fieldName);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;

private:
    void followDataSet(int row);
    void showSortOrder();
    void applyColumns();
    void fitColumns();
    int titleRoom(int column, int sortedColumn) const;
    void fitTitle(int column, int sortedColumn);
    void fitTitles();
    void stayOn(int row, int column);
    DataSetModel *m_model;
    bool m_following = false;
    bool m_fitContents = false;
    bool m_sortsByTitle = false;
    int m_sortShown = -1;
};

} // namespace w284::ui
