/*
 * Keeps a table in memory with a change log, a sorted and filtered view, and one edit buffer per
 * cursor. Opening picks a source for the Store; the view then holds pointers to the Store's
 * records that pass filter and range. Edits go to the buffer, and Post moves them into the Store.
 * Each data change raises the Store's version, which tells every cursor sharing it that its view
 * is stale. Nested datasets copy their rows from a field of the master and write them back after a
 * change.
 */
#include "platform/data/ClientDataSet.h"

#include "platform/data/ClientDataSetInternal.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Provider.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

using cds_detail::Record;
using cds_detail::Store;

// ---------------------------------------------------------------- internals

namespace cds_detail {

// Adds a row in physical order, which is the order shown when no index is active. The version is
// not raised here, so a caller working on an open store must call touch() afterwards. The returned
// pointer survives later growth of the list because the list holds owning pointers, not the
// records.
Record *Store::add(QVariantList values, TUpdateStatus status, int beforeIndex)
{
    auto r = std::make_unique<Record>();
    r->id = nextId++;
    r->values = std::move(values);
    r->status = status;
    // Only changed rows get a sequence number; DeltaRows uses it to replay changes in order.
    if (status != usUnmodified)
        r->changeSeq = nextSeq++;
    Record *raw = r.get();
    if (beforeIndex < 0 || beforeIndex >= int(rows.size()))
        rows.push_back(std::move(r));
    else
        rows.insert(rows.begin() + beforeIndex, std::move(r));
    return raw;
}

// Rows are identified by id because their index shifts with inserts and removals. The search is
// linear, and -1 means the row is gone.
int Store::indexOf(qint64 id) const
{
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i]->id == id)
            return i;
    return -1;
}

Record *Store::find(qint64 id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : rows[i].get();
}

// Destroys the record, so any view still holding its pointer must drop it or be rebuilt before it
// is read again.
void Store::remove(qint64 id)
{
    const int i = indexOf(id);
    if (i >= 0)
        rows.erase(rows.begin() + i);
}

bool isNumberVariant(const QVariant &v)
{
    // Bcd is registered at run time, so its type id is not a constant and cannot be a case label.
    if (v.userType() == qMetaTypeId<Bcd>())
        return true;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

namespace {
bool isIntegral(const QVariant &v)
{
    return isNumberVariant(v) && v.userType() != qMetaTypeId<Bcd>() && v.typeId() != QMetaType::Double
           && v.typeId() != QMetaType::Float;
}

template <typename T>
int cmp(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }
} // namespace

// Gives the order used by sorting, ranges and equality: negative, zero or positive. Nulls come
// before every value and equal each other.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumberVariant(a) && isNumberVariant(b)) {
        if (isIntegral(a) && isIntegral(b))
            return cmp(a.toLongLong(), b.toLongLong());
        const bool aBcd = a.userType() == qMetaTypeId<Bcd>(), bBcd = b.userType() == qMetaTypeId<Bcd>();
        // Bcd against Bcd or an integer is compared exactly: 2.50 against 2 becomes 250 against
        // 200. Only when a floating-point value takes part are both sides compared as doubles.
        if ((aBcd || isIntegral(a)) && (bBcd || isIntegral(b))) {
            const Bcd x = aBcd ? a.value<Bcd>() : Bcd::fromInt(a.toLongLong());
            const Bcd y = bBcd ? b.value<Bcd>() : Bcd::fromInt(b.toLongLong());
            return cmp(x, y);
        }
        const double x = aBcd ? a.value<Bcd>().toDouble() : a.toDouble();
        const double y = bBcd ? b.value<Bcd>().toDouble() : b.toDouble();
        return cmp(x, y);
    }
    const int ta = a.typeId(), tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const int c = a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ta == tb) {
        switch (ta) {
        case QMetaType::QDate: return cmp(a.toDate(), b.toDate());
        case QMetaType::QTime: return cmp(a.toTime(), b.toTime());
        case QMetaType::QDateTime: return cmp(a.toDateTime(), b.toDateTime());
        case QMetaType::Bool: return cmp(int(a.toBool()), int(b.toBool()));
        case QMetaType::QByteArray: return cmp(a.toByteArray(), b.toByteArray());
        default: break;
        }
    }
    // A pure date counts as the start of its day, so it sorts before any later time on the same
    // date.
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) && (tb == QMetaType::QDate || tb == QMetaType::QDateTime))
        return cmp(a.toDateTime(), b.toDateTime());
    if (a.userType() == qMetaTypeId<PacketRows>() || b.userType() == qMetaTypeId<PacketRows>())
        return a == b ? 0 : (a.userType() < b.userType() ? -1 : 1);
    // Types with no common comparison are ordered by their text, so a sort over mixed values still
    // has a result.
    const QString sa = a.userType() == qMetaTypeId<Bcd>() ? a.value<Bcd>().toString() : a.toString();
    const QString sb = b.userType() == qMetaTypeId<Bcd>() ? b.value<Bcd>().toString() : b.toString();
    const int c = sa.compare(sb, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Stricter than compareValues: a number and a text are different even if they read the same, so 1
// and "1" are unequal here while the text comparison would call them equal. Post uses this to
// decide whether an edit changed anything.
bool valueEquals(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn;
    // Nested tables are unpacked and compared row by row.
    if (a.userType() == qMetaTypeId<PacketRows>() || b.userType() == qMetaTypeId<PacketRows>())
        return DataPacket::nestedRows(a) == DataPacket::nestedRows(b);
    if (isNumberVariant(a) != isNumberVariant(b))
        return false;
    return compareValues(a, b) == 0;
}

} // namespace cds_detail

namespace {

QVariantList nulls(int n)
{
    QVariantList l;
    l.reserve(n);
    for (int i = 0; i < n; ++i)
        l << QVariant();
    return l;
}

// Splits a field list such as "ANO; NOME;" into ANO and NOME, ignoring blanks around names and
// empty entries.
QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out << n.trimmed();
    return out;
}

// Text longer than the field's declared size is cut silently; a size of 0 means no limit, and
// other types pass through unchanged.
QVariant cutToWidth(const TFieldDef &def, const QVariant &v)
{
    if (isStringType(def.DataType) && def.Size > 0 && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() > def.Size)
            return s.left(def.Size);
    }
    return v;
}

// Rows of a packet become base rows. A packet written with a change log keeps
// original/modified pairs and deleted rows: the table is what its rows show.
std::shared_ptr<Store> storeFromPacket(const DataPacket &p)
{
    auto st = std::make_shared<Store>();
    st->defs = p.fields;
    // Field numbers are 1-based positions, renumbered because the packet's definitions may carry
    // others.
    for (int i = 0; i < st->defs.size(); ++i)
        st->defs[i].FieldNo = i + 1;
    const int n = int(p.fields.size());
    Record *lastOriginal = nullptr;
    for (const PacketRow &row : p.rows) {
        QVariantList values = row.values;
        // Short rows are filled with nulls and long ones trimmed, so later code can index a row by
        // any field number.
        while (values.size() < n)
            values << QVariant();
        while (values.size() > n)
            values.removeLast();
        const int state = row.rowState;
        if (state & 2) { // deleted
            lastOriginal = nullptr;
            continue;
        }
        if ((state & 8) && lastOriginal) { // new values of the original row before it
            // A null here means the field was not changed. An original of (7, "A", 10) followed by
            // (null, null, 12) becomes (7, "A", 12).
            for (int i = 0; i < n; ++i)
                if (!values[i].isNull())
                    lastOriginal->values[i] = values[i];
            lastOriginal = nullptr;
            continue;
        }
        // The row after an original may hold its new values, so a pointer to the original is kept
        // for one step. Any other row clears it, which keeps new values from landing on an
        // unrelated row.
        Record *r = st->add(values, usUnmodified);
        lastOriginal = (state & 1) ? r : nullptr;
    }
    return st;
}

} // namespace

// ---------------------------------------------------------------- TClientDataSet

TClientDataSet::TClientDataSet(const QString &name) : TDataSet(name) {}

// Links to details and master are cut first so neither side keeps a pointer to a destroyed
// dataset.
TClientDataSet::~TClientDataSet()
{
    for (TClientDataSet *d : m_details)
        d->m_master = nullptr;
    if (m_master)
        m_master->unregisterDetail(this);
    // Closing may write the file and fail, and an exception must not leave a destructor.
    try {
        Close();
    } catch (...) {
    }
}

void TClientDataSet::notEditing() const { DatabaseError(QStringLiteral("Dataset not in edit or insert mode")); }

// ----- open and close

void TClientDataSet::CreateDataSet()
{
    CheckInactive();
    if (m_master)
        DatabaseError(QStringLiteral("Cannot create a nested dataset on its own"));
    if (FieldDefs().isEmpty())
        DatabaseError(QStringLiteral("Field definitions required to create a dataset"));
    auto st = std::make_shared<Store>();
    st->defs = FieldDefs();
    for (int i = 0; i < st->defs.size(); ++i)
        st->defs[i].FieldNo = i + 1;
    // The prepared store is handed over through m_openWith, which InternalOpen tries first. An
    // existing file under FileName is therefore not read, and the new table starts empty.
    m_openWith = st;
    Open();
}

// Chooses where the rows come from, in this order: a prepared store, the master's nested field,
// the provider, the file, or bare field definitions. The order matters because a dataset can have
// several of these at once.
void TClientDataSet::InternalOpen()
{
    m_store.reset();
    m_view.clear();
    // A version no store is expected to carry, so the first access builds the view.
    m_viewVersion = ~quint64(0);
    m_pos = -1;
    m_currentId = 0;
    m_buffer.clear();
    if (m_openWith) {
        m_store = std::move(m_openWith);
        m_openWith.reset();
    } else if (m_master) {
        if (!m_master->Active())
            DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
        const TFieldDef *def = m_master->m_store->defs.Find(m_masterField);
        if (!def || def->DataType != ftDataSet)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(m_masterField));
        // A nested dataset starts with an empty store shaped by the child definitions; its rows
        // arrive in loadFromMaster below, once order and filter are compiled.
        m_store = std::make_shared<Store>();
        m_store->defs = TFieldDefs();
        for (const TFieldDef &c : def->ChildDefs)
            m_store->defs.append(c);
        for (int i = 0; i < m_store->defs.size(); ++i)
            m_store->defs[i].FieldNo = i + 1;
        m_master->registerDetail(this);
    } else if (m_provider) {
        // ReadInto has to leave its rows in m_openWith, as acceptRows does. If it leaves none, the
        // check after this chain raises the error.
        m_provider->ReadInto(*this, Params, CommandText);
        m_store = std::move(m_openWith);
        m_openWith.reset();
    } else if (!FileName.isEmpty() && QFile::exists(FileName)) {
        m_store = storeFromPacket(DataPacket::loadFromFile(FileName));
    } else if (!FileName.isEmpty() && !FieldDefs().isEmpty()) {
        // No file yet but the fields are known: the table opens empty and the file is written on
        // close.
        m_store = std::make_shared<Store>();
        m_store->defs = FieldDefs();
    } else {
        DatabaseError(QStringLiteral("Missing data provider or data packet"));
    }
    if (!m_store)
        DatabaseError(QStringLiteral("Missing data provider or data packet"));
    // Order and filter resolve field names against the store, so they are compiled after it is in
    // place. An unknown index field makes the open fail here.
    FieldDefs() = m_store->defs;
    compileOrder();
    compileFilter();
    if (m_master)
        loadFromMaster();
    // Flags supplied by a provider or a clone are kept; otherwise each field takes part in both
    // updates and the search for its row.
    if (m_pendingProviderFlags.isEmpty())
        for (int i = 0; i < FieldDefs().size(); ++i)
            m_pendingProviderFlags << (pfInUpdate | pfInWhere);
}

// Hands the flags collected while opening to the field objects. The list is emptied afterwards, so
// a later First does not overwrite flags the program has set since.
void TClientDataSet::applyFieldSetup()
{
    if (m_pendingProviderFlags.isEmpty())
        return;
    for (int i = 0; i < FieldCount() && i < m_pendingProviderFlags.size(); ++i)
        FieldByNumber(i)->ProviderFlags = m_pendingProviderFlags[i];
    m_pendingProviderFlags.clear();
}

void TClientDataSet::InternalClose()
{
    const bool wasOpen = Active() && m_store;
    // Closing an open dataset with a FileName saves it. Refresh, replaceWith and CloneCursor clear
    // FileName around Close for this reason, as their old rows must not reach the file.
    if (wasOpen && !FileName.isEmpty() && !m_master) {
        try {
            // Data needs an active dataset, so the save comes before any state is torn down. The
            // file holds the current rows without the change log.
            DataPacket p = Data();
            p.saveToFile(FileName);
        } catch (...) {
            // the dataset still closes; the error reaches the caller
            m_store.reset();
            throw;
        }
    }
    // The loop runs over a copy because each detail removes itself from m_details as it closes.
    for (TClientDataSet *d : std::vector<TClientDataSet *>(m_details))
        if (d->Active())
            d->Close();
    if (m_master)
        m_master->unregisterDetail(this);
    m_store.reset();
    m_view.clear();
    m_pos = -1;
    m_currentId = 0;
    m_buffer.clear();
    m_filterExpr.reset();
    m_pendingProviderFlags.clear();
    m_providerReadOnly = false;
}

// Takes rows from a provider while the dataset is opening. They are base rows, so they do not
// count as changes, and they wait in m_openWith until InternalOpen picks them up.
void TClientDataSet::acceptRows(const TFieldDefs &defs, const QList<int> &providerFlags, std::vector<QVariantList> &&rows)
{
    auto st = std::make_shared<Store>();
    st->defs = defs;
    for (int i = 0; i < st->defs.size(); ++i)
        st->defs[i].FieldNo = i + 1;
    st->rows.reserve(rows.size());
    for (QVariantList &r : rows)
        st->add(std::move(r), usUnmodified);
    m_openWith = st;
    m_pendingProviderFlags = providerFlags;
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    // The rows are dropped together with their change log. Nothing is recorded as deleted, so a
    // later ApplyUpdates has no deletions to send for them.
    m_store->rows.clear();
    m_store->touch();
    afterDataChanged();
    writeBackToMaster();
}

// ----- provider

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckBrowseMode();
    if (!m_provider)
        DatabaseError(QStringLiteral("Missing data provider or data packet"));
    return m_provider->ApplyUpdates(*this, maxErrors);
}

void TClientDataSet::Refresh()
{
    CheckBrowseMode();
    if (!m_provider)
        DatabaseError(QStringLiteral("Missing data provider or data packet"));
    // Reloading replaces the whole store, so unsent changes would be lost.
    if (ChangeCount() > 0)
        DatabaseError(QStringLiteral("Must apply updates before refreshing data"));
    const int rec = RecNo();
    const QString file = FileName;
    // With the name cleared, Close does not write the old rows to the file; it is put back before
    // reopening.
    FileName.clear();
    Close();
    FileName = file;
    Open();
    // The position returns by number, not by row identity. From row 8, a reload that yields 5 rows
    // ends on row 5.
    if (rec > 1)
        SetRecNo(qMin(rec, RecordCount()));
}

// ----- packets and files

DataPacket TClientDataSet::Data()
{
    // Copies the rows in physical order, ignoring filter, range and index. Deleted rows are left
    // out and nothing marks changed ones, so loading the packet again gives a table without
    // pending changes.
    CheckActive();
    CheckBrowseMode();
    DataPacket p;
    p.fields = m_store->defs;
    for (const auto &r : m_store->rows) {
        if (r->status == usDeleted)
            continue;
        PacketRow row;
        row.values = r->values;
        p.rows << row;
    }
    return p;
}

// Common path of every load. The new store is built before the old one is closed, and FileName is
// blanked meanwhile so the old rows are not saved. The packet's fields replace the current
// definitions.
void TClientDataSet::replaceWith(const DataPacket &packet)
{
    auto st = storeFromPacket(packet);
    const QString file = FileName;
    FileName.clear();
    Close();
    FileName = file;
    FieldDefs() = st->defs;
    m_openWith = st;
    m_pendingProviderFlags.clear();
    Open();
}

void TClientDataSet::SetData(const DataPacket &packet) { replaceWith(packet); }

QByteArray TClientDataSet::XMLData()
{
    CheckActive();
    return Data().toXml();
}

void TClientDataSet::SetXMLData(const QByteArray &xml) { replaceWith(DataPacket::fromXml(xml)); }

void TClientDataSet::LoadFromFile(const QString &path) { replaceWith(DataPacket::loadFromFile(path)); }

void TClientDataSet::SaveToFile(const QString &path)
{
    CheckActive();
    // An explicit path is used for this save alone; FileName keeps its value.
    const QString target = path.isEmpty() ? FileName : path;
    if (target.isEmpty())
        DatabaseError(QStringLiteral("Missing file name"));
    Data().saveToFile(target);
}

void TClientDataSet::LoadFromStream(QIODevice &in) { replaceWith(DataPacket::fromXml(in.readAll())); }

void TClientDataSet::SaveToStream(QIODevice &out)
{
    CheckActive();
    const QByteArray xml = Data().toXml();
    // A partial write counts as an error, since a cut packet could not be read back.
    if (out.write(xml) != xml.size())
        DatabaseError(QStringLiteral("Error writing the data packet: %1").arg(out.errorString()));
}

// ----- change log

int TClientDataSet::ChangeCount() const
{
    if (!m_store)
        return 0;
    // Counts changed rows, not edits. Deleted rows are included because they stay in the store
    // until merged or cancelled, and rows hidden by the filter count too.
    int n = 0;
    for (const auto &r : m_store->rows)
        if (r->status != usUnmodified)
            ++n;
    return n;
}

void TClientDataSet::MergeChangeLog()
{
    CheckActive();
    CheckBrowseMode();
    auto &rows = m_store->rows;
    // Accepts all changes locally, without a provider: deleted rows leave the store and the values
    // of the rest become the new base.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto &r) { return r->status == usDeleted; }), rows.end());
    for (auto &r : rows) {
        r->status = usUnmodified;
        r->oldValues.clear();
    }
    m_store->touch();
    afterDataChanged();
}

void TClientDataSet::CancelUpdates()
{
    CheckActive();
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    // The ids are gathered first because CancelRows removes inserted rows from the list being
    // walked.
    QList<qint64> ids;
    for (const auto &r : m_store->rows)
        if (r->status != usUnmodified)
            ids << r->id;
    CancelRows(ids);
}

void TClientDataSet::RevertRecord()
{
    CheckActive();
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    if (const Record *r = current(); r && r->status != usUnmodified)
        CancelRows({r->id});
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    // A row being inserted is not in the store yet, so its status comes from the dataset state.
    if (State() == dsInsert)
        return usInserted;
    const Record *r = current();
    return r ? r->status : usUnmodified;
}

// Lists each changed row once, in the order of its latest change. If row A is posted, then B, then
// A again, the result is B, A.
QList<TDeltaRow> TClientDataSet::DeltaRows() const
{
    QList<TDeltaRow> out;
    if (!m_store)
        return out;
    std::vector<const Record *> changed;
    for (const auto &r : m_store->rows)
        if (r->status != usUnmodified)
            changed.push_back(r.get());
    std::stable_sort(changed.begin(), changed.end(), [](const Record *a, const Record *b) { return a->changeSeq < b->changeSeq; });
    const int n = int(m_store->defs.size());
    for (const Record *r : changed) {
        TDeltaRow d;
        d.id = r->id;
        d.status = r->status;
        d.newValues = r->values;
        // Inserted rows have no earlier values, so nulls stand in. For a deleted row, Delete has
        // already put the original values back, so both lists hold them.
        d.oldValues = r->status == usInserted ? nulls(n) : r->oldValues;
        out << d;
    }
    return out;
}

std::unique_ptr<TClientDataSet> TClientDataSet::CreateDelta() const
{
    CheckActive();
    auto delta = std::make_unique<TClientDataSet>(Name.isEmpty() ? QString() : Name + QStringLiteral("_Delta"));
    auto st = std::make_shared<Store>();
    st->defs = m_store->defs;
    // Deleted rows are normally hidden by passes; in the delta they must be visible.
    st->showDeleted = true;
    for (const TDeltaRow &d : DeltaRows()) {
        // Records are built by hand because Store::add would give new ids, and the delta keeps
        // those of the source rows.
        auto r = std::make_unique<Record>();
        r->id = d.id;
        r->values = d.newValues;
        r->oldValues = d.oldValues;
        r->status = d.status;
        r->changeSeq = st->nextSeq++;
        st->rows.push_back(std::move(r));
    }
    // Carrying the counter over keeps a row added to the delta from reusing an id already present.
    st->nextId = m_store->nextId;
    delta->FieldDefs() = st->defs;
    delta->m_openWith = st;
    for (int i = 0; i < FieldCount(); ++i)
        delta->m_pendingProviderFlags << FieldByNumber(i)->ProviderFlags;
    delta->Open();
    return delta;
}

// Gives an identity that survives sorting and filtering, with 0 for no row.
qint64 TClientDataSet::CurrentRowId() const
{
    const Record *r = current();
    return r ? r->id : 0;
}

// Marks the given rows as settled: deleted ones are removed for good and the others take their
// current values as base. Ids no longer in the store are skipped.
void TClientDataSet::MergeRows(const QList<qint64> &ids)
{
    if (!m_store || ids.isEmpty())
        return;
    for (qint64 id : ids) {
        Record *r = m_store->find(id);
        if (!r)
            continue;
        if (r->status == usDeleted) {
            m_store->remove(id);
        } else {
            r->status = usUnmodified;
            r->oldValues.clear();
        }
    }
    m_store->touch();
    afterDataChanged();
}

// Undoes changes row by row: an inserted row disappears, while a modified or deleted one gets its
// saved values back and becomes visible again if the filter allows.
void TClientDataSet::CancelRows(const QList<qint64> &ids)
{
    if (!m_store || ids.isEmpty())
        return;
    for (qint64 id : ids) {
        Record *r = m_store->find(id);
        if (!r)
            continue;
        switch (r->status) {
        case usInserted:
            m_store->remove(id);
            break;
        case usModified:
        case usDeleted:
            r->values = r->oldValues;
            r->oldValues.clear();
            r->status = usUnmodified;
            break;
        default:
            break;
        }
    }
    m_store->touch();
    afterDataChanged();
    // In a nested dataset the master's field must follow the restored rows.
    writeBackToMaster();
}

// Overwrites values of a row by position without opening an edit or touching its status. A shorter
// list leaves the remaining fields as they are, and deleted rows are ignored.
void TClientDataSet::CorrectRow(qint64 id, const QVariantList &newValues)
{
    if (!m_store)
        return;
    Record *r = m_store->find(id);
    if (!r || r->status == usDeleted)
        return;
    for (int i = 0; i < newValues.size() && i < r->values.size(); ++i)
        r->values[i] = cutToWidth(m_store->defs[i], newValues[i]);
    // The new number moves a changed row to the end of the delta order.
    r->changeSeq = m_store->nextSeq++;
    m_store->touch();
    afterDataChanged();
}

// ----- order, filter, range

QList<int> TClientDataSet::fieldIndexes(const QString &names) const
{
    // Resolves a list of names to positions, using the store while open and the definitions while
    // closed. One unknown name fails the whole list.
    QList<int> out;
    const TFieldDefs &defs = m_store ? m_store->defs : FieldDefs();
    for (const QString &n : splitNames(names)) {
        const int i = defs.IndexOf(n);
        if (i < 0)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(n));
        out << i;
    }
    return out;
}

void TClientDataSet::compileOrder()
{
    // Turns the index settings into sort keys. Field names take precedence over a named index, and
    // with neither the rows keep physical order.
    m_order.clear();
    if (!m_indexFieldNames.isEmpty()) {
        for (int i : fieldIndexes(m_indexFieldNames))
            m_order.push_back({i, false, false});
    } else if (!m_indexName.isEmpty()) {
        const TIndexDef *def = nullptr;
        for (const TIndexDef &d : IndexDefs)
            if (d.Name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                def = &d;
        if (!def)
            DatabaseError(QStringLiteral("Index '%1' not found").arg(m_indexName));
        const QStringList desc = splitNames(def->DescFields);
        const QStringList ci = splitNames(def->CaseInsFields);
        const QStringList names = splitNames(def->Fields);
        const QList<int> idx = fieldIndexes(def->Fields);
        for (int k = 0; k < idx.size(); ++k) {
            // A list of descending fields replaces the general option. With fields "ANO;NOME" and
            // DescFields "ANO", ANO runs downwards and NOME upwards. Case-insensitive fields
            // follow the same rule.
            const bool d = desc.isEmpty() ? (def->Options & ixDescending) : desc.contains(names[k], Qt::CaseInsensitive);
            const bool c = ci.isEmpty() ? (def->Options & ixCaseInsensitive) : ci.contains(names[k], Qt::CaseInsensitive);
            m_order.push_back({idx[k], d, c});
        }
    }
    // Changing the keys does not alter the store's version, so the view is marked stale by hand.
    m_viewVersion = ~quint64(0);
}

// Leaves the expression empty when filtering is off or the text is blank, which passes reads as
// accepting every row.
void TClientDataSet::compileFilter()
{
    m_filterExpr.reset();
    if (m_filtered && !m_filter.trimmed().isEmpty())
        m_filterExpr = std::make_unique<TFilterExpression>(m_filter, m_store ? m_store->defs : FieldDefs());
    m_viewVersion = ~quint64(0);
}

void TClientDataSet::SetIndexFieldNames(const QString &names)
{
    if (Active())
        CheckBrowseMode();
    const QString oldNames = m_indexFieldNames, oldIndex = m_indexName;
    m_indexFieldNames = names.trimmed();
    // Field names and a named index exclude each other; setting one clears the other.
    if (!m_indexFieldNames.isEmpty())
        m_indexName.clear();
    if (Active()) {
        try {
            compileOrder();
        } catch (...) {
            // compileOrder may have emptied the keys before failing, so the old settings are
            // restored and compiled again before the error goes on.
            m_indexFieldNames = oldNames;
            m_indexName = oldIndex;
            compileOrder();
            throw;
        }
        afterDataChanged();
        First();
    }
}

void TClientDataSet::AddIndex(const QString &name, const QString &fields, int options, const QString &descFields,
                              const QString &caseInsFields)
{
    for (const TIndexDef &d : IndexDefs)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            DatabaseError(QStringLiteral("Index '%1' already exists").arg(name));
    // Names are verified only while open; for a closed dataset a wrong name shows up when the
    // index is compiled.
    if (Active())
        fieldIndexes(fields); // names must exist
    TIndexDef d;
    d.Name = name;
    d.Fields = fields;
    d.Options = options;
    d.DescFields = descFields;
    d.CaseInsFields = caseInsFields;
    IndexDefs << d;
}

void TClientDataSet::DeleteIndex(const QString &name)
{
    for (int i = 0; i < IndexDefs.size(); ++i)
        if (IndexDefs[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            IndexDefs.removeAt(i);
            // Removing the index in use would leave its name without a definition, so the dataset
            // returns to physical order.
            if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
                SetIndexName(QString());
            return;
        }
    DatabaseError(QStringLiteral("Index '%1' not found").arg(name));
}

void TClientDataSet::SetIndexName(const QString &name)
{
    if (Active())
        CheckBrowseMode();
    const QString oldNames = m_indexFieldNames, oldIndex = m_indexName;
    m_indexName = name.trimmed();
    if (!m_indexName.isEmpty())
        m_indexFieldNames.clear();
    if (Active()) {
        try {
            // A missing index name is reported by compileOrder, and the previous order is
            // reinstated as in SetIndexFieldNames.
            compileOrder();
        } catch (...) {
            m_indexFieldNames = oldNames;
            m_indexName = oldIndex;
            compileOrder();
            throw;
        }
        afterDataChanged();
        First();
    }
}

void TClientDataSet::SetFilter(const QString &text)
{
    // The text is parsed just to provoke the error before anything changes. With filtering off it
    // is stored unparsed, and SetFiltered checks it when switched on.
    if (Active() && m_filtered && !text.trimmed().isEmpty())
        TFilterExpression check(text, m_store->defs); // a bad filter leaves the old one in force
    if (Active())
        CheckBrowseMode();
    m_filter = text;
    if (Active()) {
        compileFilter();
        afterDataChanged();
        First();
    }
}

void TClientDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active()) {
        CheckBrowseMode();
        // The check runs before the flag changes, so a bad text leaves filtering off.
        if (on && !m_filter.trimmed().isEmpty())
            TFilterExpression check(m_filter, m_store->defs);
    }
    m_filtered = on;
    if (Active()) {
        compileFilter();
        afterDataChanged();
        First();
    }
}

void TClientDataSet::SetRange(const QVariantList &startValues, const QVariantList &endValues)
{
    CheckBrowseMode();
    // The values are matched to the sort keys by position, so an index must be active.
    if (m_order.empty())
        DatabaseError(QStringLiteral("No index currently active"));
    // Shorter lists bound just the leading keys. With order "ANO;MES", a start of 2020 and an end
    // of 2021 keep every month of both years.
    m_rangeOn = true;
    m_rangeStart = startValues;
    m_rangeEnd = endValues;
    m_viewVersion = ~quint64(0);
    afterDataChanged();
    First();
}

void TClientDataSet::CancelRange()
{
    // Without an active range nothing happens, so the cursor keeps its row; otherwise it moves to
    // the first one.
    if (!m_rangeOn)
        return;
    m_rangeOn = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    if (Active()) {
        m_viewVersion = ~quint64(0);
        afterDataChanged();
        First();
    }
}

// Decides whether a row belongs in this cursor's view: not deleted, within the range, and matching
// the filter.
bool TClientDataSet::passes(const Record &r) const
{
    if (r.status == usDeleted && !m_store->showDeleted)
        return false;
    if (m_rangeOn) {
        for (int k = 0; k < int(m_order.size()); ++k) {
            const auto &key = m_order[k];
            const QVariant &v = r.values[key.field];
            if (k < m_rangeStart.size()) {
                // The bound is converted to the field's type first, so it compares as that type.
                // Both bounds are inclusive, and a null value falls below any non-null start.
                const QVariant lo = canonicalValue(m_store->defs[key.field].DataType, m_rangeStart[k]);
                if (cds_detail::compareValues(v, lo, key.caseIns) < 0)
                    return false;
            }
            if (k < m_rangeEnd.size()) {
                const QVariant hi = canonicalValue(m_store->defs[key.field].DataType, m_rangeEnd[k]);
                if (cds_detail::compareValues(v, hi, key.caseIns) > 0)
                    return false;
            }
        }
    }
    return !m_filterExpr || m_filterExpr->matches(r.values);
}

bool TClientDataSet::lessThan(const Record &a, const Record &b) const
{
    // Later keys count only when all earlier ones are equal.
    for (const auto &key : m_order) {
        int c = cds_detail::compareValues(a.values[key.field], b.values[key.field], key.caseIns);
        if (key.desc)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    // Full ties return false, as the sorting algorithms require; the stable sort then leaves tied
    // rows in physical order.
    return false;
}

// Rebuilds the list of visible rows and finds the cursor's place again. It is const because
// reading methods trigger it on demand.
void TClientDataSet::rebuildView() const
{
    m_view.clear();
    if (!m_store)
        return;
    m_view.reserve(m_store->rows.size());
    for (const auto &r : m_store->rows)
        if (passes(*r))
            m_view.push_back(r.get());
    if (!m_order.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const Record *a, const Record *b) { return lessThan(*a, *b); });
    m_viewVersion = m_store->version;
    // The cursor follows its row by id, wherever sorting put it. If that row is gone, the same
    // index is used, limited to the rows left: index 4 in a view now holding 4 rows becomes 3.
    int found = -1;
    if (m_currentId)
        for (int i = 0; i < int(m_view.size()); ++i)
            if (m_view[i]->id == m_currentId) {
                found = i;
                break;
            }
    if (found >= 0)
        m_pos = found;
    else
        m_pos = m_view.empty() ? -1 : qBound(0, m_pos, int(m_view.size()) - 1);
    m_currentId = m_pos >= 0 ? m_view[m_pos]->id : 0;
}

// Cheap when nothing changed, so it can precede any use of m_view. It is also how a clone notices
// changes another cursor made to the shared store.
void TClientDataSet::ensureView() const
{
    if (m_store && m_viewVersion != m_store->version)
        rebuildView();
}

// Gives the row under the cursor, or null when the view is empty. In insert state this is still
// the row the cursor stood on, not the new one.
const Record *TClientDataSet::current() const
{
    ensureView();
    return m_pos >= 0 && m_pos < int(m_view.size()) ? m_view[m_pos] : nullptr;
}

Record *TClientDataSet::currentMutable() { return const_cast<Record *>(current()); }

void TClientDataSet::afterDataChanged()
{
    if (!m_store)
        return;
    ensureView();
    // Both end flags set together mean an empty view. They are set when no row is left and cleared
    // once rows appear; otherwise they are left alone.
    const bool empty = m_view.empty();
    if (empty) {
        SetEof(true);
        SetBof(true);
    } else {
        if (Eof() && Bof()) {
            SetEof(false);
            SetBof(false);
        }
    }
    afterMove();
}

void TClientDataSet::afterMove()
{
    // Details follow the master's row. One that is loading, or writing its rows back, is skipped
    // so the two do not call each other in a loop.
    for (TClientDataSet *d : m_details)
        if (d->Active() && !d->m_loadingFromMaster)
            d->loadFromMaster();
    NotifyDataLinks(TDataEvent::DataSetChanged);
}

// Single place where navigation moves the cursor: the index is limited to the view and the row's
// id is remembered for later rebuilds.
void TClientDataSet::setPosition(int index, bool fireScroll)
{
    ensureView();
    if (fireScroll && BeforeScroll)
        BeforeScroll(*this);
    m_pos = m_view.empty() ? -1 : qBound(0, index, int(m_view.size()) - 1);
    m_currentId = m_pos >= 0 ? m_view[m_pos]->id : 0;
    afterMove();
    if (fireScroll && AfterScroll)
        AfterScroll(*this);
}

// ----- navigation

void TClientDataSet::First()
{
    // Runs before anything else so the fields have their provider flags once the cursor stands on
    // the first row.
    applyFieldSetup();
    CheckBrowseMode();
    setPosition(0);
    SetBof(true);
    SetEof(m_view.empty());
}

void TClientDataSet::Next()
{
    CheckBrowseMode();
    ensureView();
    if (m_pos + 1 < int(m_view.size())) {
        setPosition(m_pos + 1);
        SetBof(false);
        SetEof(false);
    } else {
        // On the last row the cursor stays and only Eof changes. With three rows, the third Next
        // sets Eof, so a loop testing it sees each row once.
        SetEof(true);
        if (m_view.empty())
            SetBof(true);
    }
}

void TClientDataSet::Prior()
{
    CheckBrowseMode();
    ensureView();
    if (m_pos > 0) {
        setPosition(m_pos - 1);
        SetBof(false);
        SetEof(false);
    } else {
        // Mirror of Next: the cursor stays on the first row and Bof is set.
        SetBof(true);
        if (m_view.empty())
            SetEof(true);
    }
}

void TClientDataSet::Last()
{
    CheckBrowseMode();
    ensureView();
    setPosition(int(m_view.size()) - 1);
    SetEof(true);
    SetBof(m_view.empty());
}

int TClientDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // Counts what the view shows, so filter, range and deletions reduce it.
    ensureView();
    return int(m_view.size());
}

int TClientDataSet::RecNo() const
{
    if (!Active())
        return -1;
    // An appended row not yet posted is numbered one past the last. Otherwise numbers start at 1,
    // with 0 for an empty view and -1 for a closed dataset.
    if (State() == dsInsert)
        return m_insertAtEnd ? int(m_view.size()) + 1 : m_pos + 1;
    ensureView();
    return m_pos + 1;
}

void TClientDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    ensureView();
    if (m_view.empty())
        return;
    // Out-of-range numbers are limited by setPosition: asking for 12 of 10 rows goes to the tenth.
    setPosition(recNo - 1);
    SetBof(m_pos == 0 && recNo <= 1);
    SetEof(false);
}

// Searches the view from the top, so filter and order decide which of several matches is found. On
// failure the cursor does not move and no scroll event fires.
bool TClientDataSet::Locate(const QString &keyFields, const QVariantList &values, int options)
{
    CheckBrowseMode();
    const QList<int> idx = fieldIndexes(keyFields);
    QVariantList want;
    for (int k = 0; k < idx.size(); ++k) {
        // Key fields without a given value are searched as null, and null matches null alone.
        const QVariant v = k < values.size() ? values[k] : QVariant();
        want << (v.isNull() ? QVariant() : canonicalValue(m_store->defs[idx[k]].DataType, v));
    }
    ensureView();
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < int(m_view.size()); ++i) {
        const Record *r = m_view[i];
        bool ok = true;
        for (int k = 0; k < idx.size() && ok; ++k) {
            const QVariant &have = r->values[idx[k]];
            const QVariant &w = want[k];
            if (have.isNull() || w.isNull()) {
                ok = have.isNull() == w.isNull();
            } else if (have.typeId() == QMetaType::QString) {
                const QString h = have.toString(), s = w.toString();
                // The partial and case options act on text fields; other types need equal values.
                ok = (options & loPartialKey) ? h.startsWith(s, cs) : h.compare(s, cs) == 0;
            } else {
                ok = cds_detail::valueEquals(have, w);
            }
        }
        if (ok) {
            setPosition(i);
            SetBof(false);
            SetEof(false);
            return true;
        }
    }
    return false;
}

QVariant TClientDataSet::Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields)
{
    CheckBrowseMode();
    // Locate really moves the cursor, so position and end flags are saved and put back by hand.
    const qint64 keep = m_currentId;
    const int keepPos = m_pos;
    const bool eof = Eof(), bof = Bof();
    // search without scrolling: remember, locate silently, come back
    const auto before = BeforeScroll;
    const auto after = AfterScroll;
    BeforeScroll = nullptr;
    AfterScroll = nullptr;
    QVariant result;
    try {
        if (Locate(keyFields, values, 0)) {
            // One result field gives its plain value and several give a list. A failed search
            // returns an empty variant.
            const QVariantList v = FieldValues(resultFields);
            result = v.size() == 1 ? v.first() : QVariant(v);
        }
    } catch (...) {
        BeforeScroll = before;
        AfterScroll = after;
        throw;
    }
    m_currentId = keep;
    m_pos = keepPos;
    SetEof(eof);
    SetBof(bof);
    // Detail datasets followed the search, so they are brought back to the restored row while the
    // scroll handlers are still off.
    afterMove();
    BeforeScroll = before;
    AfterScroll = after;
    return result;
}

// ----- clones and nested tables

void TClientDataSet::CloneCursor(TClientDataSet *source, bool reset, bool keepSettings)
{
    if (!source || !source->Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    source->CheckBrowseMode();
    if (source == this)
        return;
    // Without a name, closing this dataset does not save its former rows.
    const QString file = FileName;
    FileName.clear();
    Close();
    // Three ways to set up the clone: reset drops its own settings, keepSettings leaves them, and
    // with neither the source's order, filter, range and read-only flag are copied.
    if (reset) {
        m_filter.clear();
        m_filtered = false;
        m_indexFieldNames.clear();
        m_indexName.clear();
        IndexDefs.clear();
        m_rangeOn = false;
        ReadOnly = false;
    } else if (!keepSettings) {
        m_filter = source->m_filter;
        m_filtered = source->m_filtered;
        m_indexFieldNames = source->m_indexFieldNames;
        m_indexName = source->m_indexName;
        IndexDefs = source->IndexDefs;
        m_rangeOn = source->m_rangeOn;
        m_rangeStart = source->m_rangeStart;
        m_rangeEnd = source->m_rangeEnd;
        ReadOnly = source->ReadOnly;
    }
    m_provider = source->m_provider;
    FieldDefs() = source->m_store->defs;
    // Both datasets now share one store, so a posted change is seen by both, while position, order
    // and filter stay separate.
    m_openWith = source->m_store;
    m_pendingProviderFlags.clear();
    for (int i = 0; i < source->FieldCount(); ++i)
        m_pendingProviderFlags << source->FieldByNumber(i)->ProviderFlags;
    Open();
    FileName = file;
    // Copied after Open because closing resets this flag.
    m_providerReadOnly = source->m_providerReadOnly;
    const qint64 id = source->CurrentRowId();
    ensureView();
    // Starts on the source's row if this view shows it; otherwise the cursor stays where Open left
    // it.
    for (int i = 0; i < int(m_view.size()); ++i)
        if (m_view[i]->id == id) {
            setPosition(i);
            SetBof(i == 0);
            break;
        }
}

void TClientDataSet::SetDataSetField(TClientDataSet *master, const QString &fieldName)
{
    CheckInactive();
    if (m_master)
        m_master->unregisterDetail(this);
    // The link is only recorded here; the master starts notifying this dataset once InternalOpen
    // registers it.
    m_master = master;
    m_masterField = fieldName;
}

void TClientDataSet::registerDetail(TClientDataSet *d)
{
    if (std::find(m_details.begin(), m_details.end(), d) == m_details.end())
        m_details.push_back(d);
}

void TClientDataSet::unregisterDetail(TClientDataSet *d)
{
    m_details.erase(std::remove(m_details.begin(), m_details.end(), d), m_details.end());
}

// Replaces the nested rows with those of the master's current row. It runs whenever the master
// moves or its data changes.
void TClientDataSet::loadFromMaster()
{
    if (!m_master || !m_store)
        return;
    m_loadingFromMaster = true;
    // A pending edit belongs to the row being left, so it is dropped without events.
    if (State() == dsEdit || State() == dsInsert) {
        SetState(dsBrowse);
        m_buffer.clear();
    }
    m_store->rows.clear();
    const int fi = m_master->m_store->defs.IndexOf(m_masterField);
    const bool hasRow = m_master->State() == dsInsert || m_master->State() == dsEdit || m_master->current();
    if (fi >= 0 && hasRow) {
        // GetFieldValue reads the edit buffer while the master is being edited, so rows not yet
        // posted there are seen too.
        const PacketRows rows = DataPacket::nestedRows(m_master->GetFieldValue(fi));
        const int n = int(m_store->defs.size());
        for (const PacketRow &row : rows) {
            QVariantList values = row.values;
            while (values.size() < n)
                values << QVariant();
            m_store->add(values, usUnmodified);
        }
    }
    m_store->touch();
    // Rows got new ids, so the old position means nothing and the cursor starts at the first one.
    m_currentId = 0;
    m_pos = 0;
    ensureView();
    m_pos = m_view.empty() ? -1 : 0;
    m_currentId = m_pos >= 0 ? m_view[0]->id : 0;
    SetBof(true);
    SetEof(m_view.empty());
    afterMove();
    m_loadingFromMaster = false;
}

// Packs the nested rows into the master's field. It does nothing for a dataset without a master or
// during a load from it.
void TClientDataSet::writeBackToMaster()
{
    if (!m_master || !m_store || m_loadingFromMaster || !m_master->Active())
        return;
    const int fi = m_master->m_store->defs.IndexOf(m_masterField);
    if (fi < 0)
        return;
    PacketRows rows;
    for (const auto &r : m_store->rows) {
        if (r->status == usDeleted)
            continue;
        PacketRow row;
        row.values = r->values;
        rows << row;
    }
    // No rows are stored as null, which later loads as an empty nested table.
    const QVariant value = rows.isEmpty() ? QVariant() : DataPacket::nestedValue(rows);
    m_loadingFromMaster = true; // the master must not reload us while we write
    if (m_master->State() == dsEdit || m_master->State() == dsInsert) {
        // While the master is being edited the rows join its buffer, so its Post keeps them and
        // its Cancel discards them.
        m_master->m_buffer[fi] = value;
    } else if (Record *r = m_master->currentMutable()) {
        if (!cds_detail::valueEquals(r->values[fi], value)) {
            // Otherwise the master's row is changed directly and logged as modified, with its old
            // values kept once, so the change appears in its delta.
            if (m_master->LogChanges && r->status == usUnmodified) {
                r->oldValues = r->values;
                r->status = usModified;
            }
            r->values[fi] = value;
            r->changeSeq = m_master->m_store->nextSeq++;
            m_master->m_store->touch();
            m_master->ensureView();
        }
    } else {
        m_loadingFromMaster = false;
        DatabaseError(QStringLiteral("The master dataset has no current record"));
    }
    m_loadingFromMaster = false;
}

// ----- editing

bool TClientDataSet::CanModify() const { return Active() && !ReadOnly && !m_providerReadOnly; }

void TClientDataSet::checkBrowseState()
{
    CheckActive();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TClientDataSet::Edit()
{
    checkBrowseState();
    if (State() == dsEdit || State() == dsInsert)
        return;
    const Record *r = current();
    if (!r) {
        // With no row to edit, Edit starts a new one.
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // BeforeEdit may have moved the cursor or removed rows, so the row is read again.
    r = current();
    if (!r) {
        Insert();
        return;
    }
    // Edits work on a copy and leave the store alone until Post. The id is kept because the row
    // may change place or vanish through another cursor.
    m_buffer = r->values;
    m_editId = r->id;
    SetState(dsEdit);
    NotifyDataLinks(TDataEvent::DataSetChanged);
    if (AfterEdit)
        AfterEdit(*this);
}

void TClientDataSet::Insert() { startInsert(false); }

void TClientDataSet::Append() { startInsert(true); }

void TClientDataSet::startInsert(bool atEnd)
{
    checkBrowseState();
    CheckBrowseMode();
    if (BeforeInsert)
        BeforeInsert(*this);
    m_buffer = nulls(int(m_store->defs.size()));
    m_insertAtEnd = atEnd;
    m_editId = 0;
    SetState(dsInsert);
    if (atEnd)
        SetEof(true);
    // Details read the new row's empty buffer and become empty, before OnNewRecord can fill in
    // defaults.
    afterMove();
    if (OnNewRecord)
        OnNewRecord(*this);
    if (AfterInsert)
        AfterInsert(*this);
}

void TClientDataSet::Post()
{
    CheckActive();
    if (State() != dsEdit && State() != dsInsert)
        notEditing();
    if (BeforePost)
        BeforePost(*this);
    // Repeats the post while OnPostError asks for neither failure nor abort, so the handler can
    // correct the values and try again. Without a handler the error goes to the caller. BeforePost
    // is not run again.
    for (;;) {
        try {
            internalPost();
            break;
        } catch (const EDatabaseError &e) {
            TDataAction action = daFail;
            if (OnPostError)
                OnPostError(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                throw EAbort();
        }
    }
    if (AfterPost)
        AfterPost(*this);
}

// Moves the buffer into the store and leaves the cursor on the posted row.
void TClientDataSet::internalPost()
{
    for (int i = 0; i < FieldCount(); ++i) {
        const TField *f = FieldByNumber(i);
        if (f->Required && f->FieldKind == fkData && m_buffer.value(i).isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value")
                                     .arg(f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel));
    }
    ensureView();
    Record *posted = nullptr;
    if (State() == dsInsert) {
        int physical = -1;
        // Insert places the new row before the current one; -1 puts it at the end.
        if (!m_insertAtEnd)
            if (const Record *cur = current())
                physical = m_store->indexOf(cur->id);
        posted = m_store->add(m_buffer, LogChanges ? usInserted : usUnmodified, physical);
        // Taken before touch() raises the version. A view that was up to date can be corrected for
        // this one row; a stale one is rebuilt by ensureView.
        const bool inSync = m_viewVersion == m_store->version;
        m_store->touch();
        if (inSync)
            placeInView(posted, m_insertAtEnd);
    } else {
        posted = m_store->find(m_editId);
        if (!posted) { // removed meanwhile through another cursor
            SetState(dsBrowse);
            m_buffer.clear();
            DatabaseError(QStringLiteral("Record not found"));
        }
        // An edit that changed nothing leaves no trace in the log and does not disturb other
        // cursors.
        bool changed = false;
        for (int i = 0; i < m_buffer.size(); ++i)
            if (!cds_detail::valueEquals(posted->values[i], m_buffer[i])) {
                changed = true;
                break;
            }
        if (changed) {
            const bool inSync = m_viewVersion == m_store->version;
            // Old values are saved at the first change only, so after several posts they still
            // hold the row as loaded. An inserted row keeps its inserted status.
            if (LogChanges && posted->status == usUnmodified) {
                posted->oldValues = posted->values;
                posted->status = usModified;
            }
            posted->values = m_buffer;
            if (posted->status != usUnmodified)
                posted->changeSeq = m_store->nextSeq++;
            m_store->touch();
            if (inSync) {
                // The new values may sort elsewhere or no longer pass the filter. Without an index
                // the row returns to the place it had.
                removeFromView(posted);
                placeInView(posted, false);
            }
        }
    }
    SetState(dsBrowse);
    m_buffer.clear();
    m_currentId = posted->id;
    ensureView();
    for (int i = 0; i < int(m_view.size()); ++i)
        if (m_view[i] == posted) {
            m_pos = i;
            break;
        }
    // If the filter hides the posted row, the loop finds nothing and the cursor settles on a
    // neighbouring row.
    if (!m_view.empty())
        m_pos = qBound(0, m_pos, int(m_view.size()) - 1);
    m_currentId = m_pos >= 0 && !m_view.empty() ? m_view[m_pos]->id : 0;
    SetEof(m_view.empty());
    SetBof(m_view.empty());
    writeBackToMaster();
    afterMove();
}

// Keeps the cursor's view in step with a change it made itself, without
// sorting everything again (engines append thousands of rows one by one).
void TClientDataSet::placeInView(Record *r, bool atEnd)
{
    // Runs after touch(), because it also marks the view as current. A row the filter rejects is
    // left out, and the view still counts as up to date.
    if (!passes(*r)) {
        m_viewVersion = m_store->version;
        return;
    }
    std::vector<Record *>::iterator at;
    if (!m_order.empty())
        at = std::upper_bound(m_view.begin(), m_view.end(), r,
                              [this](const Record *a, const Record *b) { return lessThan(*a, *b); });
    else if (atEnd || m_pos < 0)
        at = m_view.end();
    else
        at = m_view.begin() + qMin(m_pos, int(m_view.size()));
    m_view.insert(at, r);
    m_viewVersion = m_store->version;
}

void TClientDataSet::removeFromView(const Record *r)
{
    auto it = std::find(m_view.begin(), m_view.end(), r);
    if (it != m_view.end())
        m_view.erase(it);
}

void TClientDataSet::Cancel()
{
    if (State() != dsEdit && State() != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    // The state changes before the details are notified, so they read the stored row again and not
    // the discarded buffer.
    SetState(dsBrowse);
    m_buffer.clear();
    ensureView();
    SetEof(m_view.empty());
    SetBof(m_view.empty());
    afterMove();
    if (AfterCancel)
        AfterCancel(*this);
}

void TClientDataSet::Delete()
{
    checkBrowseState();
    // A row not yet posted exists only in the buffer, so deleting it is the same as cancelling.
    if (State() == dsInsert) {
        Cancel();
        return;
    }
    if (State() == dsEdit)
        Cancel();
    Record *r = currentMutable();
    if (!r)
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (BeforeDelete)
        BeforeDelete(*this);
    // BeforeDelete may have changed the data, so the row is looked up again.
    r = currentMutable();
    if (!r)
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const bool inSync = m_viewVersion == m_store->version;
    const int pos = m_pos;
    // The view's pointer goes before the store can destroy the record.
    if (inSync)
        removeFromView(r);
    // A row added since loading is unknown to the source, so it is removed without being logged as
    // deleted.
    if (r->status == usInserted || !LogChanges) {
        m_store->remove(r->id);
    } else {
        if (r->status == usUnmodified)
            r->oldValues = r->values;
        else
            r->values = r->oldValues;
        // Original values are kept or restored, so the delta describes the row as the source knows
        // it, even if it was modified first.
        r->status = usDeleted;
        r->changeSeq = m_store->nextSeq++;
    }
    m_store->touch();
    if (inSync)
        m_viewVersion = m_store->version;
    // With no id to follow, a rebuild keeps the index, which now points at the row after the
    // deleted one.
    m_currentId = 0;
    m_pos = pos;
    ensureView();
    // Deleting the last row leaves the cursor on the row before it, at the end,
    // so "delete or move on" loops finish.
    const bool wasLast = pos >= int(m_view.size());
    m_pos = m_view.empty() ? -1 : qBound(0, pos, int(m_view.size()) - 1);
    m_currentId = m_pos >= 0 ? m_view[m_pos]->id : 0;
    SetEof(m_view.empty() || wasLast);
    SetBof(m_view.empty());
    writeBackToMaster();
    afterMove();
    if (AfterDelete)
        AfterDelete(*this);
}

// Reads a visible row without moving the cursor. It returns stored values, not those being edited,
// and an empty variant for a row out of range.
QVariant TClientDataSet::RowValue(int row, int fieldIndex) const
{
    if (!Active())
        return QVariant();
    ensureView();
    if (row < 0 || row >= int(m_view.size()))
        return QVariant();
    return m_view[row]->values.value(fieldIndex);
}

QVariant TClientDataSet::GetFieldValue(int fieldIndex) const
{
    // During an edit or insert the buffer is the current row, so values just set are read back
    // before Post.
    if (State() == dsEdit || State() == dsInsert)
        return m_buffer.value(fieldIndex);
    const Record *r = current();
    return r ? r->values.value(fieldIndex) : QVariant();
}

void TClientDataSet::SetFieldValue(int fieldIndex, const QVariant &v)
{
    if (State() != dsEdit && State() != dsInsert)
        notEditing();
    // An index outside the row is ignored without an error.
    if (fieldIndex < 0 || fieldIndex >= m_buffer.size())
        return;
    m_buffer[fieldIndex] = cutToWidth(m_store->defs[fieldIndex], v);
    // Setting a nested table changes what the details should show, so they reload at once.
    if (m_store->defs[fieldIndex].DataType == ftDataSet)
        afterMove();
    NotifyDataLinks(TDataEvent::FieldChanged, fieldIndex);
}

QVariant TClientDataSet::GetOldFieldValue(int fieldIndex) const
{
    if (State() == dsInsert)
        return QVariant();
    // During an edit the row is found by id, and its stored values are still the ones before the
    // edit.
    const Record *r = State() == dsEdit ? m_store->find(m_editId) : current();
    if (!r || r->status == usInserted)
        return QVariant();
    // For changed rows this is the value as loaded, not the one before the latest post. Inserted
    // rows have none and give an empty variant.
    if (r->status == usModified || r->status == usDeleted)
        return r->oldValues.value(fieldIndex);
    return r->values.value(fieldIndex);
}
