/*
 * Turns loosely typed QVariants into one fixed kind per field type, and gives datasets their
 * shared behaviour: opening and closing, fields, navigation, searching and change notices. A
 * TField stores no value: reads and writes go through its dataset by column index, and writes pass
 * canonicalValue first, so rows and comparisons can rely on the kind. The storage side comes from
 * subclasses through calls such as InternalOpen, GetFieldValue and Next. Open builds the fields
 * from the field definitions before it positions on the first row, and Close takes them down again
 * unless they are persistent.
 */
#include "platform/data/DataSet.h"

namespace {
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Carries the offending value's text in the message; a value with no text form shows as empty
// quotes.
[[noreturn]] void conversionError(const QVariant &v, const char *what)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2").arg(v.toString(), QLatin1String(what)));
}

// Accepts the Brazilian and the plain decimal forms that users and packets write.
double toDouble(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toDouble();
    bool ok = false;
    double d = v.toDouble(&ok);
    // QVariant reads only the '.' decimal form, so text it refuses gets a second try through the
    // Bcd parser before the conversion is given up.
    if (!ok && v.typeId() == QMetaType::QString) {
        Bcd b;
        if (Bcd::tryParse(v.toString(), &b))
            return b.toDouble();
    }
    if (!ok)
        conversionError(v, "floating point value");
    return d;
}

// Integers and booleans convert exactly and text is parsed straight to Bcd, so neither passes
// through a double. Only a value that already is a float is cut to four decimals, and normalized()
// then drops the padding: 2.5 becomes 2.5000 and then 2.5.
Bcd toBcd(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return Bcd::fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Bcd::fromDouble(v.toDouble(), 4).normalized();
    default: {
        Bcd b;
        if (!Bcd::tryParse(v.toString(), &b))
            conversionError(v, "BCD value");
        return b;
    }
    }
}

qint64 toInt(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().rescaled(0).units();
    bool ok = false;
    qint64 i = v.toLongLong(&ok);
    // Text such as "12.0" fails as an integer but is a whole number as a double, so it gives 12.
    // "12.5" differs from its truncated value 12 and raises the error instead of losing the
    // fraction.
    if (!ok) {
        const double d = v.toDouble(&ok);
        if (ok && d == double(qint64(d)))
            return qint64(d);
        conversionError(v, "integer value");
    }
    return i;
}
} // namespace

QString fieldTypeName(TFieldType t)
{
    // Indexed directly by the enum's value, so the names must stay in the order of TFieldType, and
    // a new type needs its name at the same position.
    static const char *names[] = {
        "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency", "BCD",
        "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic",
        "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar", "WideString",
        "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob", "Variant",
        "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd", "FixedWideChar", "WideMemo",
        "OraTimeStamp", "OraInterval", "LongWord", "Shortint", "Byte", "Extended", "Connection",
        "Params", "Stream", "TimeStampOffset", "Object", "Single"};
    return QLatin1String(names[t]);
}

bool isStringType(TFieldType t)
{
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar || t == ftGuid;
}
bool isMemoType(TFieldType t) { return t == ftMemo || t == ftFmtMemo || t == ftWideMemo || t == ftOraClob; }
// The memo types count as blobs here too; code that must tell text from binary has to test
// isMemoType first, as canonicalValue does.
bool isBlobType(TFieldType t)
{
    switch (t) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob: case ftOraClob: case ftWideMemo:
        return true;
    default:
        return false;
    }
}
bool isIntegerType(TFieldType t)
{
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftShortint:
    case ftByte: case ftLongWord:
        return true;
    default:
        return false;
    }
}
bool isFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftExtended || t == ftSingle; }
bool isBcdType(TFieldType t) { return t == ftBCD || t == ftFMTBcd; }

// Gives every stored value the one kind its field type stands for, so later code can compare and
// format without asking where the value came from. Text that does not parse as a number, boolean,
// date or date-time raises EDatabaseError. Types with no rule here, ftDataSet among them, pass
// through unchanged.
QVariant canonicalValue(TFieldType t, const QVariant &v)
{
    // A typed null, such as a null QString, becomes the plain invalid QVariant, so NULL has a
    // single form.
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (isStringType(t) || isMemoType(t)) {
        if (v.userType() == qMetaTypeId<Bcd>())
            return v.value<Bcd>().toString();
        if (v.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return v.toString();
    }
    if (isIntegerType(t)) {
        const qint64 i = toInt(v);
        // These two keep 64 bits because an unsigned 32-bit value can reach 4294967295, beyond the
        // range of int.
        if (t == ftLargeint || t == ftLongWord)
            return i;
        return int(i);
    }
    if (isFloatType(t))
        return toDouble(v);
    if (isBcdType(t))
        return QVariant::fromValue(toBcd(v));
    switch (t) {
    case ftBoolean:
        // Text is matched by hand because QVariant's own toBool takes any non-empty text except
        // "0" and "false" as true. " f " is trimmed and raised to "F" and so gives false, while an
        // unlisted word is an error.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toUpper();
            if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1"))
                return true;
            if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("0"))
                return false;
            conversionError(v, "boolean value");
        }
        return v.toBool();
    case ftDate: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        // The day-first form is tried before ISO, so both "31/01/2015" and "2015-01-31" give the
        // same date.
        const QDate d = QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
        const QDate iso = QDate::fromString(v.toString(), Qt::ISODate);
        if (!iso.isValid())
            conversionError(v, "date");
        return iso;
    }
    case ftTime:
        if (v.typeId() == QMetaType::QTime)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        return v.toTime();
    case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: case ftTimeStampOffset: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        // Three attempts in turn: day-first with a time, day-first alone, which gives midnight,
        // and last QVariant's own conversion, which reads ISO text. The error is raised only after
        // all three fail.
        QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
        if (!dt.isValid())
            dt = v.toDateTime();
        if (!dt.isValid())
            conversionError(v, "date and time");
        return dt;
    }
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftTypedBinary: case ftOraBlob:
    case ftParadoxOle: case ftDBaseOle:
        // Text put in a binary field is stored as its UTF-8 bytes, the same encoding in which
        // bytes put in a text field are read back.
        if (v.typeId() == QMetaType::QString)
            return v.toString().toUtf8();
        return v.toByteArray();
    default:
        return v;
    }
}

// ---------------------------------------------------------------- TFieldDefs

TFieldDef &TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    d.Attributes = required ? faRequired : 0;
    // Taken before the append, so numbering starts at 1: the first definition gets 0 + 1. TField's
    // index, by contrast, starts at 0.
    d.FieldNo = int(this->size()) + 1;
    append(d);
    // Refers to the stored element, so the caller can go on to set such things as Precision on it.
    // Don't hold the reference across another Add, which may move the elements.
    return last();
}

int TFieldDefs::IndexOf(const QString &name) const
{
    for (int i = 0; i < size(); ++i)
        if (sameName(at(i).Name, name))
            return i;
    return -1;
}

// The pointer goes into the list itself and is null when no name matches; use it before the list
// changes.
const TFieldDef *TFieldDefs::Find(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &at(i);
}

// ---------------------------------------------------------------- TField

TField::TField(TDataSet *dataSet, const TFieldDef &def, int index)
    : m_dataSet(dataSet), m_name(def.Name), m_type(def.DataType), m_size(def.Size),
      m_precision(def.Precision), m_index(index), m_fieldNo(def.FieldNo)
{
    Required = def.Required();
    ReadOnly = def.Attributes & faReadonly;
    DisplayLabel = def.Name;
}

QVariant TField::Value() const { return m_dataSet->GetFieldValue(m_index); }

// Conversion comes first, so a value that does not fit the type throws before the dataset is
// touched.
void TField::SetValue(const QVariant &v) { m_dataSet->SetFieldValue(m_index, canonicalValue(m_type, v)); }

QVariant TField::OldValue() const { return m_dataSet->GetOldFieldValue(m_index); }

// Text for display and editing, with NULL as an empty string. Dates are written day first, a form
// canonicalValue reads back.
QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().normalized().toString();
    switch (v.typeId()) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3 and not
    // 0.30000000000000004.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken to mean that no time was given, so only the date is shown.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Latin-1 maps each byte to one character, so no byte is lost or rejected, whatever the
    // content.
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

// NULL reads as 0 here, as it reads as zero or false in the other numeric and boolean getters;
// callers that must tell them apart need IsNull.
qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : toInt(v);
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    return v.isNull() ? 0.0 : toDouble(v);
}

Bcd TField::AsBCD() const
{
    const QVariant v = Value();
    return v.isNull() ? Bcd() : toBcd(v);
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    // Goes through canonicalValue so that text fields holding "T" or "F" follow the same rules as
    // a boolean field, including the error for other words.
    return v.isNull() ? false : canonicalValue(ftBoolean, v).toBool();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    return v.isNull() ? QDateTime() : canonicalValue(ftDateTime, v).toDateTime();
}

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// Simple Delphi-mask rendering; the text layer's formatter replaces it where
// a full mask is needed.
QString TField::DisplayText() const
{
    if (DisplayFormat.isEmpty() || IsNull() || !(isFloatType(m_type) || isBcdType(m_type) || isIntegerType(m_type)))
        return AsString();
    // Only the part before the first ';' is used. "#,##0.00" has 8 characters with the dot at
    // index 5, so decimals is 8 - 5 - 1 = 2, and -1234.5 gives "-1.234,50".
    const QString pos = DisplayFormat.section(QLatin1Char(';'), 0, 0);
    const int dot = pos.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pos.size() - dot - 1);
    const double v = AsFloat();
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString s = br.toString(std::abs(v), 'f', decimals);
    // The locale groups thousands by itself, so a mask without ',' has the separators taken out
    // again: "0.00" gives "1234,50".
    if (!pos.contains(QLatin1Char(',')))
        s.remove(br.groupSeparator());
    // The number was formatted from its absolute value, so the sign is put back here.
    return v < 0 ? QLatin1Char('-') + s : s;
}

// ---------------------------------------------------------------- TParam(s)

void TParam::SetValue(const QVariant &v)
{
    m_value = v;
    m_bound = true;
    if (DataType != ftUnknown || v.isNull())
        return;
    if (v.userType() == qMetaTypeId<Bcd>()) { DataType = ftFMTBcd; return; }
    switch (v.typeId()) {
    case QMetaType::Int: DataType = ftInteger; break;
    case QMetaType::LongLong: DataType = ftLargeint; break;
    case QMetaType::Double: DataType = ftFloat; break;
    case QMetaType::Bool: DataType = ftBoolean; break;
    case QMetaType::QDate: DataType = ftDate; break;
    case QMetaType::QTime: DataType = ftTime; break;
    case QMetaType::QDateTime: DataType = ftDateTime; break;
    case QMetaType::QByteArray: DataType = ftBlob; break;
    default: DataType = ftString; break;
    }
}

// Returns the first match, ignoring letter case, or null; a later parameter of the same name is
// not reached this way.
TParam *TParams::FindParam(const QString &name)
{
    for (auto &p : *this)
        if (sameName(p.Name, name))
            return &p;
    return nullptr;
}

const TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &p : *this)
        if (sameName(p.Name, name))
            return &p;
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name)
{
    if (TParam *p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam &TParams::CreateParam(TFieldType t, const QString &name, TParamType kind)
{
    TParam p(name, kind);
    p.DataType = t;
    append(p);
    return last();
}

// Copies by name from the other list. Parameters it lacks or has not bound keep their present
// value, and duplicates in this list each receive the same one.
void TParams::AssignValues(const TParams &other)
{
    for (auto &p : *this)
        if (const TParam *o = other.FindParam(p.Name); o && o->Bound()) {
            // Remembered because SetValue may infer a type. A target declared ftInteger stays
            // ftInteger, while an untyped one takes the source's declared type over the inferred
            // one, so an ftFixedChar source does not arrive as ftString.
            const TFieldType keep = p.DataType;
            p.SetValue(o->Value());
            if (p.DataType == ftUnknown || keep == ftUnknown)
                p.DataType = o->DataType;
        }
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(const QString &name) : Name(name) {}

TDataSet::~TDataSet()
{
    // A control still bound lets go here; it must not read the dataset any more.
    m_controlsDisabled = 0;
    NotifyDataLinks(TDataEvent::Destroying);
}

int TDataSet::AddDataLink(DataLinkHandler handler)
{
    const int id = m_nextDataLink++;
    // The handler is held by a shared pointer so that the copy made in NotifyDataLinks keeps it
    // alive even if it removes its own link while running.
    m_dataLinks.emplace_back(id, std::make_shared<DataLinkHandler>(std::move(handler)));
    return id;
}

void TDataSet::RemoveDataLink(int id)
{
    for (auto it = m_dataLinks.begin(); it != m_dataLinks.end(); ++it)
        if (it->first == id) {
            m_dataLinks.erase(it);
            return;
        }
}

void TDataSet::EnableControls()
{
    // Calls nest, and only the one that brings the count to zero notifies. Events held back
    // meanwhile are not queued; a single DataSetChanged stands for them all. The first test keeps
    // a surplus call from driving the count below zero.
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0)
        NotifyDataLinks(TDataEvent::DataSetChanged);
}

void TDataSet::NotifyDataLinks(TDataEvent event, int fieldIndex)
{
    if (m_dataLinks.empty() || m_controlsDisabled > 0)
        return;
    // A handler may add or remove links while it runs.
    const auto links = m_dataLinks;
    for (const auto &link : links)
        if (*link.second)
            (*link.second)(event, fieldIndex);
}

void TDataSet::DatabaseError(const QString &message) const
{
    throw EDatabaseError(Name.isEmpty() ? message : Name + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

// Posts a pending edit or insert before the cursor moves; if Post throws, the caller's operation
// stops there.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
}

void TDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(*this);
    try {
        InternalOpen();
        // Must follow InternalOpen, so that definitions it fills in are the ones used. Persistent
        // fields are kept as they are unless there are none yet.
        if (!m_persistentFields || m_fields.empty())
            CreateFields();
    } catch (...) {
        // An error while cleaning up is swallowed so that the rethrow below reports the original
        // cause of the failed open.
        try { InternalClose(); } catch (...) {}
        if (!m_persistentFields)
            DestroyFields();
        m_state = dsInactive;
        m_eof = m_bof = true;
        throw;
    }
    m_state = dsBrowse;
    First();
    NotifyDataLinks(TDataEvent::DataSetChanged);
    if (AfterOpen)
        AfterOpen(*this);
}

// Pending changes are cancelled, not posted, so call Post first to keep them. The cancel runs
// while the dataset is still open, and links are told only after the state is inactive and the
// fields are gone.
void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    InternalClose();
    // Pointers from FindField or FieldByName end here for non-persistent fields; fetch them again
    // after the next Open.
    if (!m_persistentFields)
        DestroyFields();
    m_state = dsInactive;
    m_eof = m_bof = true;
    NotifyDataLinks(TDataEvent::DataSetChanged);
    if (AfterClose)
        AfterClose(*this);
}

void TDataSet::CreateFields()
{
    // Replaces the objects outright, so earlier TField pointers become invalid. Each field's index
    // is its position in the definitions and serves as the column number in the dataset's get and
    // set calls.
    m_fields.clear();
    for (int i = 0; i < m_fieldDefs.size(); ++i)
        m_fields.push_back(std::make_unique<TField>(this, m_fieldDefs[i], i));
}

void TDataSet::DestroyFields() { m_fields.clear(); }

// The default for forward-only datasets; one that can scroll back must override it, and a negative
// MoveBy depends on that.
void TDataSet::Prior() { DatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset")); }
void TDataSet::Last()
{
    CheckActive();
    // Reaches the end by stepping through every remaining row, which needs only Next but takes
    // time in proportion to the rows left.
    while (!Eof())
        Next();
}

// Returns the rows really moved, negative when going back. The step that raises Eof or Bof is not
// counted: MoveBy(5) whose third step hits Eof returns 2.
int TDataSet::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !Eof()) { Next(); if (!Eof()) ++moved; --distance; }
    while (distance < 0 && !Bof()) { Prior(); if (!Bof()) --moved; ++distance; }
    return moved;
}

// Stands for "not known"; a dataset that can count its rows overrides it.
int TDataSet::RecordCount() const { return -1; }

bool TDataSet::IsEmpty() const { return !Active() || (m_eof && m_bof); }

QVariantList TDataSet::FieldValues(const QString &fieldNames) const
{
    QVariantList out;
    for (const QString &n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << FieldByName(n.trimmed())->Value();
    return out;
}

// Scans from the first row and stops on the first match, leaving the cursor there. A pending edit
// is posted beforehand, and an unknown key field throws before the cursor moves for the scan.
bool TDataSet::Locate(const QString &keyFields, const QVariantList &values, int options)
{
    CheckBrowseMode();
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<TField *> fields;
    for (const QString &n : names)
        fields << FieldByName(n.trimmed());
    const int start = RecNo();
    auto matches = [&] {
        for (int i = 0; i < fields.size(); ++i) {
            // A key field with no value supplied is searched as NULL, and NULL matches only NULL.
            const QVariant want = i < values.size() ? values[i] : QVariant();
            const QVariant have = fields[i]->Value();
            if (want.isNull() || have.isNull()) {
                if (want.isNull() != have.isNull())
                    return false;
                continue;
            }
            if (isStringType(fields[i]->DataType()) || isMemoType(fields[i]->DataType())) {
                const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                const QString h = have.toString(), w = want.toString();
                // With loPartialKey the wanted text need only begin the field's text, so "Sil"
                // finds "Silva"; this option affects text fields alone.
                if ((options & loPartialKey) ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                    return false;
            } else if (canonicalValue(fields[i]->DataType(), want) != have) {
                return false;
            }
        }
        return true;
    };
    for (First(); !Eof(); Next())
        if (matches())
            return true;
    // A failed search puts the cursor back on the starting row, unless RecNo gave a negative
    // number, in which case there is no row to return to.
    if (start >= 0)
        SetRecNo(start);
    return false;
}

TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (sameName(f->FieldName(), name))
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    // Needs no return after the error call, because DatabaseError always throws.
    if (TField *f = FindField(name))
        return f;
    DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

// The base class is read-only: an editable dataset must override these calls together. Cancel
// alone does nothing instead of throwing, since with no edit to begin there is nothing to undo.
void TDataSet::SetFieldValue(int, const QVariant &) { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
void TDataSet::Edit() { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
void TDataSet::Insert() { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
void TDataSet::Append() { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
void TDataSet::Post() { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
void TDataSet::Cancel() {}
void TDataSet::Delete() { DatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
