/*
 * Shows a client dataset in a Qt table and lets the user edit it there. DataSetModel listens to
 * the dataset through a data link, keeps the row count and columns the view was told of, and turns
 * field values into text and typed text into values. DBGrid sends a move of its current cell to
 * the dataset through MoveTo and follows the dataset back through currentRowChanged; m_following
 * keeps the two from chasing each other. Leaving an edited row posts it, and m_postTried stops a
 * second attempt in the same move. Errors raised while a cell editor commits or closes are queued
 * and shown afterwards.
 */
#include "platform/ui/DBGrid.h"

#include "platform/text/DateFormat.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Messages.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace w284::ui {

namespace {

bool isNumeric(TFieldType t) { return isIntegerType(t) || isFloatType(t) || isBcdType(t); }
// Includes ftTime, which has no date part, so ParseText and CellText treat it apart.
bool isDateKind(TFieldType t) { return t == ftDate || t == ftDateTime || t == ftTimeStamp || t == ftTime; }

// A Bcd is held in the variant as a user type and is converted by its own method; display masks
// work on the resulting double.
double numberOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toDouble();
    return v.toDouble();
}

// A typed number in the Brazilian way ("1.234,56", "1234,56") or with a point
// for decimals when no comma is written ("1234.56"), as plain "-1234.56".
QString plainNumber(const QString &typed, bool *ok)
{
    QString s = typed.trimmed();
    s.remove(QLatin1Char(' '));
    // With a comma present the points are thousands separators: "1.234,56" becomes "1234.56".
    // Without one, several points can only be grouping ("1.234.567" becomes "1234567"), while a
    // single point marks decimals, so "1.234" stays a number just above one.
    if (s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (s.count(QLatin1Char('.')) > 1) {
        s.remove(QLatin1Char('.'));
    }
    Bcd probe;
    *ok = !s.isEmpty() && s.count(QLatin1Char(',')) == 0 && Bcd::tryParse(s, &probe);
    return s;
}

QString notValid(const TField &field, const QString &text, const QString &kind, const QString &label)
{
    // The title on screen names the field first, then the field's own label, then its name.
    const QString name = !label.trimmed().isEmpty()     ? label
                         : field.DisplayLabel.isEmpty() ? field.FieldName()
                                                        : field.DisplayLabel;
    // Filling the three places in one call keeps a typed "%2" as it is; chained calls would
    // replace it.
    return QStringLiteral("'%1' não é %2 para o campo %3.").arg(text, kind, name.trimmed());
}

} // namespace

// ------------------------------------------------------------------ DBGridRow

bool DBGridRow::IsCurrent() const { return m_model->CurrentRow() == m_row; }

// Looks the field up in the dataset, not among the columns, so a style or calculated column can
// read a field the grid does not show. An unknown name gives an invalid variant. On the row being
// edited the value is the pending one, as CellValue gives it.
QVariant DBGridRow::Value(const QString &fieldName) const
{
    const TClientDataSet *ds = m_model->DataSet();
    const TField *f = ds ? ds->FindField(fieldName) : nullptr;
    return f ? m_model->CellValue(m_row, f->Index()) : QVariant();
}

QString DBGridRow::AsString(const QString &fieldName) const
{
    const QVariant v = Value(fieldName);
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toString();
    return v.toString();
}

// -------------------------------------------------------------- DataSetModel

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

// The link's callback holds `this`, so it must not outlive the model. A dataset destroyed earlier
// has already set the pointer to null.
DataSetModel::~DataSetModel()
{
    if (m_dataSet)
        m_dataSet->RemoveDataLink(m_link);
}

// The old link is removed while its dataset is still known. The columns, row count and m_wasActive
// are brought up to date inside the reset, so that the refresh at the end finds them in step and
// mainly announces the current row.
void DataSetModel::SetDataSet(TClientDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    beginResetModel();
    if (m_dataSet)
        m_dataSet->RemoveDataLink(m_link);
    m_dataSet = dataSet;
    m_link = 0;
    if (m_dataSet)
        m_link = m_dataSet->AddDataLink([this](TDataEvent e, int fi) { onDataEvent(e, fi); });
    m_wasActive = m_dataSet && m_dataSet->Active();
    // These flags speak of a line opened in the former dataset and must not make submit() drop one
    // in the new.
    m_gridInsert = m_typedInInsert = false;
    resolveColumns();
    m_rowCount = computeRowCount();
    m_lastCurrent = -2;
    endResetModel();
    emit columnsChanged();
    refresh();
}

void DataSetModel::SetColumns(const QList<DBGridColumn> &columns)
{
    beginResetModel();
    // Kept as asked for, apart from the resolved m_columns, because the fields are looked up again
    // when the dataset opens or closes.
    m_requested = columns;
    resolveColumns();
    m_rowCount = computeRowCount();
    endResetModel();
    emit columnsChanged();
}

QList<DBGridColumn> DataSetModel::Columns() const { return m_columns; }

// Builds m_columns and m_fieldIndexes side by side: entry i of one belongs to entry i of the
// other. Runs inside a model reset, since it changes the column count.
void DataSetModel::resolveColumns()
{
    m_columns.clear();
    m_fieldIndexes.clear();
    const bool active = m_dataSet && m_dataSet->Active();
    // With no columns asked for, the visible fields of an open dataset serve as columns, and a
    // closed one shows none.
    if (m_requested.isEmpty()) {
        if (!active)
            return;
        for (const auto &f : m_dataSet->Fields()) {
            if (!f->Visible)
                continue;
            DBGridColumn c;
            c.FieldName = f->FieldName();
            m_columns << c;
            m_fieldIndexes << f->Index();
        }
        return;
    }
    for (const DBGridColumn &c : m_requested) {
        if (!c.Visible)
            continue;
        m_columns << c;
        const TField *f = active ? m_dataSet->FindField(c.FieldName) : nullptr;
        // A column without a field stays, with index -1: its title still shows while the dataset
        // is closed, and a calculated column needs no field.
        m_fieldIndexes << (f ? f->Index() : -1);
    }
}

int DataSetModel::fieldIndexOf(int column) const
{
    if (!m_dataSet || !m_dataSet->Active() || column < 0 || column >= m_fieldIndexes.size())
        return -1;
    const int fi = m_fieldIndexes[column];
    // Checked against the present field count, because the indexes were stored when the columns
    // were last resolved.
    return fi < m_dataSet->FieldCount() ? fi : -1;
}

TField *DataSetModel::ColumnField(int column) const
{
    const int fi = fieldIndexOf(column);
    return fi < 0 ? nullptr : m_dataSet->FieldByNumber(fi);
}

void DataSetModel::SetReadOnly(bool on)
{
    if (on == m_readOnly)
        return;
    // Whether a cell is editable comes from flags(), for which Qt has no change signal of its own;
    // a reset makes the views ask again.
    beginResetModel();
    m_readOnly = on;
    endResetModel();
}

void DataSetModel::SetRowStyle(std::function<void(const DBGridRow &, DBGridRowStyle &)> callback)
{
    m_rowStyle = std::move(callback);
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void DataSetModel::SetCellStyle(std::function<void(const DBGridCell &, DBGridRowStyle &)> callback)
{
    m_cellStyle = std::move(callback);
    if (m_rowCount > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void DataSetModel::SetCurrentColumn(int column)
{
    if (column == m_currentColumn)
        return;
    const int old = m_currentColumn;
    m_currentColumn = column;
    // Only a cell style paints the current cell apart.
    const int row = CurrentRow();
    if (!m_cellStyle || row < 0 || row >= m_rowCount)
        return;
    for (int c : {old, column})
        if (c >= 0 && c < columnCount())
            emit dataChanged(index(row, c), index(row, c));
}

// The cell callback receives the row's finished style and changes it in place, so whatever it
// leaves alone keeps the row's colours and font.
DBGridRowStyle DataSetModel::CellStyle(int row, int column) const
{
    DBGridRowStyle s = rowStyle(row);
    if (!m_cellStyle || column < 0 || column >= m_columns.size())
        return s;
    const DBGridRow r(this, row);
    const bool current = column == m_currentColumn && row == CurrentRow();
    m_cellStyle(DBGridCell{r, column, m_columns[column].FieldName, current}, s);
    return s;
}

void DataSetModel::SetZebra(bool on)
{
    m_zebra = on;
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

int DataSetModel::computeRowCount() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    // A record being inserted is not counted by the dataset until it is posted: with five records
    // and an insert open the grid shows six rows.
    return m_dataSet->RecordCount() + (m_dataSet->State() == dsInsert ? 1 : 0);
}

int DataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    const int n = computeRowCount();
    if (n == 0)
        return -1;
    // RecNo counts from 1 and the rows from 0. The bounds keep the result on a row that exists
    // even when RecNo lies outside the records; a grid without rows has already given -1.
    return qBound(0, m_dataSet->RecNo() - 1, n - 1);
}

int DataSetModel::EditingRow() const { return IsEditing() ? CurrentRow() : -1; }

bool DataSetModel::IsEditing() const
{
    return m_dataSet && (m_dataSet->State() == dsEdit || m_dataSet->State() == dsInsert);
}

// Reads the edit buffer for the row being edited and the stored records for the others. While a
// line is being inserted, the rows below it are shifted by one: with the new line at row 2, row 3
// of the grid is stored row 2.
QVariant DataSetModel::CellValue(int row, int fieldIndex) const
{
    if (!m_dataSet || !m_dataSet->Active() || fieldIndex < 0 || fieldIndex >= m_dataSet->FieldCount())
        return QVariant();
    const TDataSetState st = m_dataSet->State();
    if (st == dsEdit || st == dsInsert) {
        const int editRow = CurrentRow();
        if (row == editRow)
            return m_dataSet->GetFieldValue(fieldIndex);
        if (st == dsInsert && row > editRow)
            --row;
    }
    return m_dataSet->RowValue(row, fieldIndex);
}

void DataSetModel::onDataEvent(TDataEvent event, int fieldIndex)
{
    // The link goes away with the dataset, so the pointer is dropped without removing it. From
    // here the model has no rows and its methods answer as for a closed dataset.
    if (event == TDataEvent::Destroying) {
        beginResetModel();
        m_dataSet = nullptr;
        m_link = 0;
        m_columns.clear();
        m_fieldIndexes.clear();
        m_rowCount = 0;
        endResetModel();
        emit columnsChanged();
        return;
    }
    if (event == TDataEvent::FieldChanged) {
        if (m_dataSet->State() != dsInsert)
            m_gridInsert = false;
        const int row = CurrentRow();
        // A change to one field repaints the current row alone, as calculated columns and styles
        // there may depend on it.
        if (row >= 0 && row < m_rowCount && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    refresh();
}

void DataSetModel::refresh()
{
    // A handler of ours may move the dataset again; one more pass then shows
    // where it ended.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        // Cleared before the pass, so that a call arriving during it sets the flag and brings
        // another round.
        m_refreshAgain = false;
        if (m_dataSet && m_dataSet->State() != dsInsert)
            m_gridInsert = false;
        const bool active = m_dataSet && m_dataSet->Active();
        const int n = computeRowCount();
        // Opening or closing changes the fields, so the columns are resolved again. A different
        // row count resets without touching the columns, as the model does not know which rows
        // came or went. Otherwise the cells are just repainted, which leaves the view's current
        // cell and any open editor in place.
        if (active != m_wasActive) {
            beginResetModel();
            m_wasActive = active;
            resolveColumns();
            m_rowCount = n;
            endResetModel();
            emit columnsChanged();
        } else if (n != m_rowCount) {
            beginResetModel();
            m_rowCount = n;
            endResetModel();
        } else if (n > 0 && columnCount() > 0) {
            emit dataChanged(index(0, 0), index(n - 1, columnCount() - 1));
        }
        const int cur = CurrentRow();
        m_lastCurrent = cur;
        if (n > 0)
            emit headerDataChanged(Qt::Vertical, 0, n - 1); // the indicator follows the cursor
        // Sent even when the row is the same: the grid also uses it to update the sort arrow.
        emit currentRowChanged(cur);
    } while (m_refreshAgain);
    m_refreshing = false;
}

// While errors are deferred, the first message schedules the display and later ones join its list,
// so a single queued call shows them in order. Otherwise the message goes out at once, to OnError
// if one is set.
void DataSetModel::reportError(const QString &message) const
{
    if (m_deferErrors) {
        m_pendingErrors << message;
        if (m_pendingErrors.size() == 1)
            QMetaObject::invokeMethod(const_cast<DataSetModel *>(this), &DataSetModel::showPendingErrors,
                                      Qt::QueuedConnection);
        return;
    }
    if (OnError)
        OnError(message);
    else
        erro(message);
}

void DataSetModel::showPendingErrors()
{
    // The list is emptied before the first box opens, since a box runs its own event loop in which
    // new errors may be queued; those then schedule their own call.
    const QStringList pending = std::exchange(m_pendingErrors, {});
    for (const QString &message : pending) {
        if (OnError)
            OnError(message);
        else
            erro(message);
    }
    // Sent after the last box is closed, when the grid can take the keyboard back.
    if (!pending.isEmpty())
        emit errorsShown();
}

template <typename F> bool DataSetModel::guarded(F &&f)
{
    // Runs a dataset operation and turns its exceptions into a message and a false result, so none
    // of these reaches Qt's view code. EAbort gives false without a message.
    try {
        f();
        return true;
    } catch (const EAbort &) {
        // the post-error handler (or an event) already told the user
    } catch (const EDatabaseError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    return false;
}

bool DataSetModel::submit()
{
    // Set before anything can fail: closing a cell's editor may call this from the view, and
    // MoveTo must then know that the post was already tried, or the user would get the same
    // message twice.
    m_postTried = true;
    if (!IsEditing())
        return true;
    // Applies only to a line InsertRecord opened and setData wrote nothing to. An insert started
    // elsewhere in the program is posted even if nothing was typed in the grid.
    if (m_dataSet->State() == dsInsert && m_gridInsert && !m_typedInInsert) {
        // an empty line the grid opened and the user left: nothing to keep
        m_dataSet->Cancel();
        return true;
    }
    return guarded([this] { m_dataSet->Post(); });
}

void DataSetModel::revert()
{
    if (IsEditing())
        guarded([this] { m_dataSet->Cancel(); });
}

// True means the row may be taken: the dataset went there, was there already, or has no rows.
// False means it is closed, still editing after a refused post, or could not move; the grid then
// returns to the dataset's row.
bool DataSetModel::MoveTo(int row)
{
    if (!m_dataSet || !m_dataSet->Active())
        return false;
    if (IsEditing()) {
        if (row == EditingRow())
            return true;
        // the view may already have posted when it closed the cell's editor
        if (!m_postTried)
            submit();
        if (IsEditing())
            return false;
    }
    // Counted again because the submit may have changed it: dropping a blank line takes six rows
    // to five, and a request for row 5 becomes row 4, the last one.
    const int n = computeRowCount();
    if (n == 0)
        return true;
    row = qBound(0, row, n - 1);
    if (row == CurrentRow())
        return true;
    return guarded([&] { m_dataSet->SetRecNo(row + 1); });
}

bool DataSetModel::InsertRecord(bool atEnd)
{
    if (!m_dataSet || !m_dataSet->Active() || m_readOnly)
        return false;
    // A pending edit is posted first; if that is refused the user stays on it and no line is
    // opened.
    if (IsEditing() && !submit())
        return false;
    const bool ok = guarded([&] { atEnd ? m_dataSet->Append() : m_dataSet->Insert(); });
    // The flags are set only if the dataset really is inserting now, as its own handlers may have
    // ended the insert already.
    if (ok && m_dataSet->State() == dsInsert) {
        m_gridInsert = true;
        m_typedInInsert = false;
    }
    return ok;
}

bool DataSetModel::DeleteRecord()
{
    // Deletes the dataset's current record without asking; the question belongs to the grid's key
    // handling.
    if (!m_dataSet || !m_dataSet->Active() || m_readOnly || computeRowCount() == 0)
        return false;
    return guarded([this] { m_dataSet->Delete(); });
}

bool DataSetModel::IsColumnReadOnly(int column) const
{
    // Three levels can forbid typing: the grid or dataset as a whole, then the column, then the
    // field. flags() and setData both ask here, so the view opens no editor for a value that would
    // be refused.
    if (m_readOnly || !m_dataSet || !m_dataSet->CanModify() || column < 0 || column >= m_columns.size())
        return true;
    if (m_columns[column].ReadOnly || m_columns[column].Calculated)
        return true;
    const TField *f = ColumnField(column);
    if (!f || f->ReadOnly || f->FieldKind != fkData)
        return true;
    const TFieldType t = f->DataType();
    // These kinds are not edited as a line of text, even when the field itself is writable.
    return isBlobType(t) || t == ftDataSet || t == ftBytes || t == ftVarBytes || t == ftAutoInc;
}

QString DataSetModel::CellText(int row, int column, bool forEditing) const
{
    // Comes before the field lookup, because a calculated column may have no field at all.
    if (column >= 0 && column < m_columns.size() && m_columns[column].Calculated)
        return row >= 0 && row < m_rowCount ? m_columns[column].Calculated(DBGridRow(this, row)) : QString();
    const TField *f = ColumnField(column);
    if (!f)
        return QString();
    const QVariant v = CellValue(row, f->Index());
    if (v.isNull() || !v.isValid())
        return QString();
    const TFieldType t = f->DataType();
    if (isNumeric(t)) {
        // The editing form has no mask and no grouping, with a comma for decimals (1234.5 gives
        // "1234,5"), which plainNumber reads back. setData also compares typed text with this form
        // to tell whether anything changed.
        if (forEditing) {
            QString s;
            if (v.userType() == qMetaTypeId<Bcd>())
                s = v.value<Bcd>().toString();
            else if (isIntegerType(t))
                s = QString::number(v.toLongLong());
            else
                s = w284::text::floatToStr(v.toDouble()).remove(QLatin1Char('.'));
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        // The column's mask wins over the field's.
        const QString mask = m_columns[column].DisplayFormat.isEmpty() ? f->DisplayFormat : m_columns[column].DisplayFormat;
        if (mask.isEmpty()) {
            if (isIntegerType(t))
                return QString::number(v.toLongLong());
            if (v.userType() == qMetaTypeId<Bcd>())
                return v.value<Bcd>().normalized().toString().replace(QLatin1Char('.'), QLatin1Char(','));
            return w284::text::floatToStr(v.toDouble());
        }
        return w284::text::formatFloat(mask, numberOf(v));
    }
    if (isDateKind(t)) {
        // Masks are left out when editing, so that the editor starts from a form ParseText knows
        // rather than, say, a month name.
        const QString mask = forEditing ? QString()
                             : (m_columns[column].DisplayFormat.isEmpty() ? f->DisplayFormat : m_columns[column].DisplayFormat);
        if (t == ftTime)
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        if (t == ftDate)
            return w284::text::formatDate(mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask, v.toDate());
        // Without a mask, midnight is taken as a plain date and its time is not shown; 14:30 on
        // the same day prints with "14:30:00".
        const QDateTime dt = v.toDateTime();
        if (mask.isEmpty())
            return w284::text::formatDateTime(dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                        : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                              dt);
        return w284::text::formatDateTime(mask, dt);
    }
    if (t == ftBoolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// The inverse of CellText's editing form. Throws EDatabaseError with a message for the user when
// the text does not fit the field's type, so callers need a guard; setData runs it inside
// guarded().
QVariant DataSetModel::ParseText(const TField &field, const QString &typed, const QString &label)
{
    const TFieldType t = field.DataType();
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant(); // a cleared cell is a null value, text fields included
    if (isNumeric(t)) {
        bool ok = false;
        const QString plain = plainNumber(text, &ok);
        if (!ok)
            throw EDatabaseError(notValid(field, typed, QStringLiteral("um valor numérico válido"), label));
        const Bcd exact = Bcd::fromString(plain);
        // Decimals beyond the field's scale are cut to it here; fewer are left as typed.
        if (isBcdType(t))
            return QVariant::fromValue(field.Size() > 0 && exact.scale() > field.Size() ? exact.rescaled(field.Size()) : exact);
        if (isIntegerType(t)) {
            // "12,00" is accepted as 12, while "12,5" is refused instead of being rounded.
            if (exact.scale() > 0 && exact.normalized().scale() > 0)
                throw EDatabaseError(notValid(field, typed, QStringLiteral("um valor inteiro válido"), label));
            const qint64 i = exact.normalized().units();
            // Checked before the narrowing to int below: 40000 fits an integer field but not a
            // small one, and just ftLargeint takes values beyond 32 bits.
            if ((t == ftSmallint && (i < -32768 || i > 32767)) || (t != ftLargeint && (i < INT_MIN || i > INT_MAX)))
                throw EDatabaseError(notValid(field, typed, QStringLiteral("um valor inteiro válido"), label));
            return t == ftLargeint ? QVariant(i) : QVariant(int(i));
        }
        return plain.toDouble();
    }
    if (isDateKind(t) && t != ftTime) {
        // The formats are tried in this order and the first that reads the whole text wins. A date
        // typed without a time into a date-and-time field gets midnight.
        for (const char *fmt : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
            QDateTime dt = QDateTime::fromString(text, QLatin1String(fmt));
            if (dt.isValid()) {
                if (QLatin1String(fmt).endsWith(QLatin1String("yy")) && dt.date().year() < 1950)
                    dt = dt.addYears(100);
                // A date field drops a time typed with it.
                return t == ftDate ? QVariant(dt.date()) : QVariant(dt);
            }
        }
        throw EDatabaseError(notValid(field, typed, QStringLiteral("uma data válida"), label));
    }
    if (t == ftTime) {
        for (const char *fmt : {"HH:mm:ss", "HH:mm"}) {
            const QTime tm = QTime::fromString(text, QLatin1String(fmt));
            if (tm.isValid())
                return tm;
        }
        throw EDatabaseError(notValid(field, typed, QStringLiteral("uma hora válida"), label));
    }
    if (t == ftBoolean) {
        // Upper case lets "True" and "False", as CellText writes them, come back, next to the
        // Portuguese "S", "SIM", "N" and "NÃO".
        const QString u = text.toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("T") || u == QLatin1String("S") || u == QLatin1String("SIM") || u == QLatin1String("1"))
            return true;
        if (u == QLatin1String("FALSE") || u == QLatin1String("F") || u == QLatin1String("N") || u == QLatin1String("NÃO") || u == QLatin1String("0"))
            return false;
        throw EDatabaseError(notValid(field, typed, QStringLiteral("um valor lógico válido"), label));
    }
    // Text keeps its outer spaces; the trimmed copy served just to recognise an empty cell.
    return typed;
}

DBGridRowStyle DataSetModel::rowStyle(int row) const
{
    DBGridRowStyle s;
    // Rows count from 0, so the first row on screen, row 0, takes the odd colour.
    if (m_zebra)
        s.Background = row % 2 == 0 ? kGridOddRow : kGridEvenRow;
    s.Foreground = Qt::black;
    if (m_rowStyle) {
        // The callback fills a blank style, so a colour it leaves unset keeps the zebra's; bold
        // and italic are taken as it gives them.
        DBGridRowStyle custom;
        m_rowStyle(DBGridRow(this, row), custom);
        if (custom.Background.isValid())
            s.Background = custom.Background;
        if (custom.Foreground.isValid())
            s.Foreground = custom.Foreground;
        s.Bold = custom.Bold;
        s.Italic = custom.Italic;
    }
    return s;
}

// Answers the count last announced, not the dataset's present one: a view must not see rows appear
// before the reset that tells of them.
int DataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }

int DataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return QVariant();
    // Painting must not fail: a value the dataset cannot give shows empty.
    try {
        switch (role) {
        case Qt::DisplayRole:
            return CellText(index.row(), index.column());
        case Qt::EditRole:
            return CellText(index.row(), index.column(), true);
        case Qt::TextAlignmentRole: {
            Qt::Alignment a = m_columns[index.column()].Alignment;
            // A column without its own alignment follows its field: numbers and dates to the
            // right, the rest to the left.
            if (!a) {
                const TField *f = ColumnField(index.column());
                a = f && (isNumeric(f->DataType()) || isDateKind(f->DataType())) ? Qt::AlignRight : Qt::AlignLeft;
            }
            if (!(a & Qt::AlignVertical_Mask))
                a |= Qt::AlignVCenter;
            return QVariant::fromValue(a);
        }
        case Qt::BackgroundRole: {
            const QColor c = CellStyle(index.row(), index.column()).Background;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole:
            return CellStyle(index.row(), index.column()).Foreground;
        case Qt::FontRole: {
            const DBGridRowStyle s = CellStyle(index.row(), index.column());
            if (!s.Bold && !s.Italic)
                return QVariant();
            // Just bold and italic are set, so the delegate takes family and size from the view's
            // font.
            QFont font;
            font.setBold(s.Bold);
            font.setItalic(s.Italic);
            return font;
        }
        default:
            return QVariant();
        }
    } catch (...) {
        return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Takes text from the cell editor to the field. It puts the dataset into edit state but does
    // not post; that waits until the row is left or Enter is pressed.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rowCount || IsColumnReadOnly(index.column()))
        return false;
    TField *f = ColumnField(index.column());
    if (!f)
        return false;
    // Writing the text it already shows is no edit (an editor closed untouched).
    const QString typed = value.toString();
    if (typed == CellText(index.row(), index.column(), true))
        return true;
    // The value goes to the dataset's current record, so the row must be reached first, which may
    // post an edit pending on another row. If that fails nothing is written.
    if (!MoveTo(index.row()))
        return false;
    const QString fieldName = f->FieldName();
    return guarded([&] {
        TField *field = m_dataSet->FieldByName(fieldName);
        // Parsed before Edit(), so text that cannot be read leaves a browsing dataset as it was.
        // The column's title goes along to name the field in the message.
        const QVariant v = ParseText(*field, typed, headerData(index.column(), Qt::Horizontal).toString());
        if (m_dataSet->State() == dsBrowse)
            m_dataSet->Edit();
        field->SetValue(v);
        // From here the new line counts as filled, and submit() posts it instead of dropping it.
        if (m_dataSet->State() == dsInsert)
            m_typedInInsert = true;
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!IsColumnReadOnly(index.column()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The indicator column: a chevron on the dataset's current row.
        if (role == Qt::DisplayRole)
            return section == CurrentRow() ? QStringLiteral("\u25B8") : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The title given to the column wins, then the field's label, then the bare field name. This
    // text also measures the column and names it in error messages.
    if (role == Qt::DisplayRole) {
        if (!m_columns[section].Title.isEmpty())
            return m_columns[section].Title;
        const TField *f = ColumnField(section);
        if (f && !f->DisplayLabel.isEmpty())
            return f->DisplayLabel;
        return m_columns[section].FieldName;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

// ------------------------------------------------------------ edit masks

QtInputMask convertEditMask(const QString &editMask)
{
    // Translates the mask into QLineEdit's language and notes in literalPositions which places of
    // the text are literals: '1' for a literal, '0' for a typed character. "00/00/0000;1;_" gives
    // the mask "99/99/9999;_" and the positions "0010010000".
    QtInputMask out;
    if (editMask.isEmpty())
        return out;
    // "mask;save literals;blank": the last two sections are optional.
    QString body = editMask;
    QChar blank = QLatin1Char('_');
    const QStringList parts = editMask.split(QLatin1Char(';'));
    // A last section of one character is the blank, and the one before it tells whether literals
    // are saved. What precedes them is joined again, so "a;b;0;_" keeps "a;b" as its body.
    if (parts.size() >= 3 && parts.last().size() == 1) {
        blank = parts.last().at(0);
        out.saveLiterals = parts.at(parts.size() - 2) != QLatin1String("0");
        body = parts.mid(0, parts.size() - 2).join(QLatin1Char(';'));
    } else if (parts.size() == 2 && (parts.last() == QLatin1String("0") || parts.last() == QLatin1String("1"))) {
        out.saveLiterals = parts.last() != QLatin1String("0");
        body = parts.first();
    }
    // Characters Qt reads as commands; as literals they need a backslash, or "d" would ask for a
    // digit instead of showing a d.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    // Case marks fill no place in the text and leave the switch by `continue`. Placeholders leave
    // by `break` and reach the '0' added below; literals add their own '1' first. Mixing these up
    // would shift the later positions.
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        case '!': continue;                // keep leading blanks: nothing to do in a line editor
        case '>': out.mask += c; continue; // upper case from here
        case '<': {
            if (i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) { // "<>": no case conversion
                out.mask += QLatin1Char('!');
                ++i;
            } else {
                out.mask += c;
            }
            continue;
        }
        // Upper case demands a character and lower case allows a blank in both languages; the
        // letters themselves differ.
        case 'L': out.mask += QLatin1Char('A'); break;
        case 'l': out.mask += QLatin1Char('a'); break;
        case 'A': out.mask += QLatin1Char('N'); break;
        case 'a': out.mask += QLatin1Char('n'); break;
        case 'C': out.mask += QLatin1Char('X'); break;
        case 'c': out.mask += QLatin1Char('x'); break;
        // The digits trade places: the required digit is "0" here and "9" in Qt, the optional one
        // "9" here and "0" in Qt.
        case '0': out.mask += QLatin1Char('9'); break;
        case '9': out.mask += QLatin1Char('0'); break;
        case '#': out.mask += QLatin1Char('#'); break;
        case '\\': {
            if (i + 1 < body.size()) {
                const QChar lit = body.at(++i);
                if (qtSpecial.contains(lit))
                    out.mask += QLatin1Char('\\');
                out.mask += lit;
                out.literalPositions += QLatin1Char('1');
            }
            continue;
        }
        default:
            if (qtSpecial.contains(c))
                out.mask += QLatin1Char('\\');
            out.mask += c;
            out.literalPositions += QLatin1Char('1');
            continue;
        }
        out.literalPositions += QLatin1Char('0');
    }
    // Qt takes the character after this ";" as the one that marks an empty place.
    out.mask += QLatin1Char(';');
    out.mask += blank == QLatin1Char(' ') ? QLatin1Char(' ') : blank;
    return out;
}

QString stripMaskLiterals(const QtInputMask &mask, const QString &text)
{
    // Compares by position: with "0010010000", "25/12/2024" becomes "25122024". Characters past
    // the end of the positions are kept. A mask that saves its literals returns the text
    // unchanged.
    if (mask.saveLiterals || mask.literalPositions.isEmpty())
        return text;
    QString out;
    for (int i = 0; i < text.size(); ++i)
        if (i >= mask.literalPositions.size() || mask.literalPositions.at(i) != QLatin1Char('1'))
            out += text.at(i);
    return out.trimmed();
}

// ------------------------------------------------------------ DBGridDelegate

void DBGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A grid with cell colours paints its current cell in them, not in the
    // selection's.
    const auto *model = qobject_cast<const DataSetModel *>(index.model());
    if (model && model->HasCellStyle() && index.column() == model->CurrentColumn() && index.row() == model->CurrentRow())
        option->state &= ~QStyle::State_Selected;
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    auto *edit = qobject_cast<QLineEdit *>(w);
    const auto *model = qobject_cast<const DataSetModel *>(index.model());
    // The changes below suit a line editor on this model; another kind of editor is returned as Qt
    // made it.
    if (!edit || !model)
        return w;
    // The editor covers the cell, so it takes the cell's colours; otherwise they would vanish
    // while typing.
    if (model->HasCellStyle()) {
        const DBGridRowStyle st = model->CellStyle(index.row(), index.column());
        QPalette pal = edit->palette();
        if (st.Background.isValid())
            pal.setColor(QPalette::Base, st.Background);
        if (st.Foreground.isValid())
            pal.setColor(QPalette::Text, st.Foreground);
        edit->setPalette(pal);
        edit->setAutoFillBackground(true);
    }
    if (const TField *f = model->ColumnField(index.column())) {
        // A size of 0 sets no limit, as it would forbid typing. An input mask set afterwards fixes
        // the length by itself.
        if (isStringType(f->DataType()) && f->Size() > 0)
            edit->setMaxLength(f->Size());
        if (!f->EditMask.isEmpty())
            edit->setInputMask(convertEditMask(f->EditMask).mask);
        // The same alignment as the painted cell, so the text does not jump when the editor opens.
        const QVariant align = model->data(index, Qt::TextAlignmentRole);
        edit->setAlignment(align.value<Qt::Alignment>());
    }
    return w;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    const auto *dsModel = qobject_cast<const DataSetModel *>(model);
    if (!edit || !dsModel)
        return QStyledItemDelegate::setModelData(editor, model, index);
    QString text = edit->text();
    if (const TField *f = dsModel->ColumnField(index.column()); f && !f->EditMask.isEmpty()) {
        // Converted again because the editor holds just the mask string, not the literal
        // positions. A date mask with nothing typed shows blanks and slashes; with those removed
        // nothing is left, and the cleared text becomes a null in ParseText.
        const QtInputMask m = convertEditMask(f->EditMask);
        // a mask left blank is an empty value, not its literals
        if (!edit->hasAcceptableInput() && edit->displayText().remove(QRegularExpression(QStringLiteral("[\\W_]"))).isEmpty())
            text.clear();
        else
            text = stripMaskLiterals(m, text);
    }
    model->setData(index, text, Qt::EditRole);
}

// ------------------------------------------------------------------- DBGrid

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    // This also creates the selection model and connects its row change to the model's submit, so
    // the disconnect below has to come after it.
    setModel(m_model);
    // The view would post on every change of row, before the grid knows
    // whether it may leave the row; the grid posts itself (currentChanged).
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_model, SLOT(submit()));
    setItemDelegate(new DBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(kLarguraIndicador);
    horizontalHeader()->setHighlightSections(false);
    QPalette pal = palette();
    // Also colours the area below the last row, where no cell is painted.
    pal.setColor(QPalette::Base, kGridEvenRow);
    pal.setColor(QPalette::Highlight, kGridSelected);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    connect(m_model, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSet);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        // A copy, so that a listener which changes the columns while handling the click does not
        // touch the list being read.
        const QList<DBGridColumn> colunas = m_model->Columns();
        if (secao >= 0 && secao < colunas.size())
            emit titleClick(colunas[secao].FieldName);
    });
    connect(m_model, &DataSetModel::columnsChanged, this, &DBGrid::applyColumns);
    // After a message about the cell, the keyboard is the grid's again.
    connect(m_model, &DataSetModel::errorsShown, this, [this] {
        if (isVisible() && !IsEditingCell()) {
            activateWindow();
            setFocus(Qt::OtherFocusReason);
        }
    });
    // A reset clears the view's current cell, so it is put back on the dataset's row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followDataSet(m_model->CurrentRow()); });
}

void DBGrid::commitData(QWidget *editor)
{
    // A message box opened now would take the focus from the editor while the view is still
    // committing it. Messages wait for the event loop, and the scope guard ends the waiting even
    // if the base call throws.
    m_model->SetDeferErrors(true);
    const auto fim = qScopeGuard([this] { m_model->SetDeferErrors(false); });
    QTableView::commitData(editor);
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closing an editor can make the view submit the record, so a failed post may also want its
    // message here.
    m_model->SetDeferErrors(true);
    const auto fim = qScopeGuard([this] { m_model->SetDeferErrors(false); });
    QTableView::closeEditor(editor, hint);
}

void DBGrid::CommitEdit()
{
    // Gives the current cell's open editor. The state test leaves out a widget that merely sits in
    // the cell. The typed value reaches the dataset, and the hint asks for neither a post nor a
    // move to another cell.
    QWidget *editor = indexWidget(currentIndex());
    if (!editor || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::SetReadOnly(bool on)
{
    m_model->SetReadOnly(on);
}

void DBGrid::applyColumns()
{
    const QList<DBGridColumn> cols = m_model->Columns();
    const int charWidth = fontMetrics().averageCharWidth();
    const int sorted = SortedColumn();
    // Remembers whose arrow these widths already allow for, so showSortOrder widens a title only
    // when the arrow moves.
    m_sortShown = sorted;
    for (int c = 0; c < cols.size(); ++c) {
        int w = cols[c].Width;
        // Without a width of its own a column takes the field's display width, or a guess from its
        // type: a text field of 100 characters counts as 40, one of 2 as 4, a number as 14. At 7
        // pixels a character, 40 give 288 with the margin.
        if (w <= 0) {
            const TField *f = m_model->ColumnField(c);
            int chars = f ? f->DisplayWidth : 0;
            if (chars <= 0 && f) {
                const TFieldType t = f->DataType();
                chars = isStringType(t) ? qBound(4, f->Size(), 40)
                        : isNumeric(t)  ? 14
                        : isDateKind(t) ? 10
                                        : 10;
            }
            w = qMax(chars, 4) * charWidth + 8;
        }
        // A width given for the data does not cut the title.
        setColumnWidth(c, std::max(w, titleRoom(c, sorted)));
    }
    // Comes last, because the loop above has just replaced the widths the contents had asked for.
    if (m_fitContents)
        fitColumns();
}

int DBGrid::TitleWidth(int column, bool withSortIndicator) const
{
    if (column < 0 || column >= m_model->columnCount())
        return 0;
    // Measured as the header measures a section: its style, its font, and
    // the arrow's room the style adds when the section shows one.
    const QHeaderView *header = horizontalHeader();
    QStyleOptionHeader opcao;
    opcao.initFrom(header);
    opcao.state |= QStyle::State_Horizontal;
    opcao.orientation = Qt::Horizontal;
    opcao.section = column;
    opcao.text = m_model->headerData(column, Qt::Horizontal).toString();
    opcao.fontMetrics = header->fontMetrics();
    opcao.sortIndicator = withSortIndicator ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcao, QSize(), header).width();
}

int DBGrid::titleRoom(int column, int sortedColumn) const
{
    // When titles can be clicked to sort, room for the arrow is kept in each of them beforehand,
    // so a click does not change the widths.
    return TitleWidth(column, m_sortsByTitle || column == sortedColumn);
}

void DBGrid::fitTitle(int column, int sortedColumn)
{
    // Column -1, meaning no sorted column, is accepted and does nothing. The width can grow here
    // but not shrink, so one the user dragged wider stays.
    if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column))
        return;
    const int w = titleRoom(column, sortedColumn);
    if (w > columnWidth(column))
        setColumnWidth(column, w);
}

void DBGrid::fitTitles()
{
    const int sorted = SortedColumn();
    m_sortShown = sorted;
    for (int c = 0; c < m_model->columnCount(); ++c)
        fitTitle(c, sorted);
}

void DBGrid::connectNotify(const QMetaMethod &signal)
{
    QTableView::connectNotify(signal);
    // Whoever listens to a title click orders the rows by it: any title may
    // then carry the arrow.
    if (signal == QMetaMethod::fromSignal(&DBGrid::titleClick) && !m_sortsByTitle) {
        m_sortsByTitle = true;
        fitTitles();
    }
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The look applied when the form shows, or another font, measures the
    // text anew.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // Both steps only widen, so a smaller font leaves the columns as they are.
        fitTitles();
        if (m_fitContents)
            fitColumns();
    }
}

void DBGrid::SetFitColumnsToContents(bool on)
{
    if (m_fitContents == on)
        return;
    m_fitContents = on;
    if (!on)
        return;
    // Rows read, a value typed, the cursor moving along a grid of many rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitColumns(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { fitColumns(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { fitColumns(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { fitColumns(); });
    fitColumns();
}

int DBGrid::ContentWidth(int column) const
{
    if (column < 0 || column >= m_model->columnCount())
        return 0;
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    // Starts from the header's own size, so short contents give a width that still holds the
    // title.
    int w = horizontalHeader()->sectionSizeHint(column);
    // A grid of thousands of rows is measured on its first ones, as a view
    // measures what it shows.
    const int linhas = std::min(m_model->rowCount(), 2000);
    for (int r = 0; r < linhas; ++r) {
        const QModelIndex i = m_model->index(r, column);
        w = std::max(w, itemDelegateForIndex(i)->sizeHint(opcao, i).width());
    }
    // The grid line between cells takes a pixel of the column.
    return w + (showGrid() ? 1 : 0);
}

void DBGrid::fitColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int w = ContentWidth(c);
        // Columns grow to the widest value met and do not shrink when it is gone, which keeps them
        // steady while the cursor moves.
        if (w > columnWidth(c))
            setColumnWidth(c, w);
    }
}

// Finds the column the rows are ordered by, or -1. Field names set directly come before a named
// index. The order must be one single field: "NOME" marks that column, while "NOME;DATA" equals no
// column name and gives -1.
int DBGrid::SortedColumn(bool *descending) const
{
    const TClientDataSet *ds = m_model->DataSet();
    if (descending)
        *descending = false;
    if (!ds || !ds->Active())
        return -1;
    const QList<DBGridColumn> cols = m_model->Columns();
    for (int c = 0; c < cols.size(); ++c) {
        const QString &name = cols[c].FieldName;
        // Ordering by field names is reported as ascending; a descending order comes from the
        // options of a named index.
        if (!ds->IndexFieldNames().isEmpty()) {
            if (ds->IndexFieldNames().compare(name, Qt::CaseInsensitive) == 0)
                return c;
            continue;
        }
        if (ds->IndexName().isEmpty())
            continue;
        for (const TIndexDef &d : ds->IndexDefs)
            if (d.Name.compare(ds->IndexName(), Qt::CaseInsensitive) == 0
                && d.Fields.compare(name, Qt::CaseInsensitive) == 0) {
                if (descending)
                    *descending = d.Options & ixDescending;
                return c;
            }
    }
    return -1;
}

void DBGrid::showSortOrder()
{
    bool descending = false;
    const int column = SortedColumn(&descending);
    // Hides the arrow when no single column gives the order, so an old one does not stay behind
    // after the index changes.
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The arrow takes room from the title of the column that now shows it.
    if (column != m_sortShown) {
        m_sortShown = column;
        fitTitle(column, column);
    }
}

void DBGrid::SetIndicator(bool on) { verticalHeader()->setVisible(on); }

// Asks whether it was hidden, not whether it is visible, so the answer also holds before the grid
// is on screen.
bool DBGrid::Indicator() const { return !verticalHeader()->isHidden(); }

void DBGrid::followDataSet(int row)
{
    // Before the early returns, since the order may change while the row stays the same.
    showSortOrder();
    if (m_following)
        return;
    const QModelIndex cur = currentIndex();
    if (row < 0) {
        return;
    }
    if (cur.isValid() && cur.row() == row)
        return;
    // The cursor keeps its column as the dataset moves; a grid without a current cell starts at
    // the first.
    const int column = cur.isValid() ? cur.column() : 0;
    if (column >= m_model->columnCount())
        return;
    // Setting the current cell calls currentChanged, which with this flag updates the view but
    // does not move the dataset again.
    m_following = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    m_following = false;
}

// Puts the cursor back on the given row after a refused move. Unlike followDataSet it also sets
// the column and does not stop when the row is already right.
void DBGrid::stayOn(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    column = qBound(0, column, m_model->columnCount() - 1);
    m_following = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    m_following = false;
    // a mouse press selects the cell it hit after moving the current one
    QTimer::singleShot(0, this, [this] {
        if (currentIndex().isValid())
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    });
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Comes before the test below, so cell styles know the current column also when the grid is
    // following the dataset.
    m_model->SetCurrentColumn(current.isValid() ? current.column() : -1);
    if (m_following) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // Opens a new attempt for this move: a post the view makes while closing the editor sets it,
    // and MoveTo then does not post again.
    m_model->m_postTried = false;
    // closes a cell's editor: on a change of row that posts (submit)
    QTableView::currentChanged(current, previous);
    if (!current.isValid() || !m_model->DataSet())
        return;
    // Moving sideways on a row that is not being edited leaves the dataset alone.
    if (previous.isValid() && previous.row() == current.row() && !m_model->IsEditing())
        return;
    // A refused move returns to the dataset's row, in the column the user came from. A move that
    // succeeds may still end on another row, for instance when the post reorders the records, and
    // the view then follows it.
    if (!m_model->MoveTo(current.row()))
        stayOn(m_model->CurrentRow(), previous.isValid() ? previous.column() : current.column());
    else if (currentIndex().row() != m_model->CurrentRow())
        followDataSet(m_model->CurrentRow());
    // Cleared so that a later MoveTo from outside this method, as setData makes, does its own
    // post.
    m_model->m_postTried = false;
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell's editor is open the keys go on to the view. Otherwise Escape cancels the whole
    // record's changes and Enter posts them, where the editor handles just its own text.
    if (state() != QAbstractItemView::EditingState && m_model->DataSet()) {
        const int key = event->key();
        if (key == Qt::Key_Escape && m_model->IsEditing()) {
            m_model->revert();
            return;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_model->IsEditing()) {
            m_model->submit();
            return;
        }
        if (key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && AllowInsert && !m_model->ReadOnly()) {
            m_model->InsertRecord(false);
            return;
        }
        // Down on the last row opens a new line at the end. On an empty grid the current row and
        // rowCount() - 1 are both -1, so the key opens the first line there. While a record is
        // being edited it moves as usual.
        if (key == Qt::Key_Down && AllowInsert && !m_model->ReadOnly() && !m_model->IsEditing()
            && currentIndex().row() == m_model->rowCount() - 1) {
            m_model->InsertRecord(true);
            return;
        }
        // Ctrl+Delete is taken even when the grid is empty or the answer is no, so the base class
        // does not see it.
        if (key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && AllowDelete && !m_model->ReadOnly()) {
            if (m_model->rowCount() > 0 && confirma(QStringLiteral("Excluir o registro?")))
                m_model->DeleteRecord();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace w284::ui
