/*
 * Turns a table held in memory, with its field definitions, named parameters, rows and nested
 * tables, into DATAPACKET XML and back, and stores that XML in files. Writing runs from toXml
 * through one Writer that appends to a single string: fields, then params, then rows. The field
 * pass must come first, because it refuses the types that the row pass could not name. Reading
 * runs from fromXml to readPacket, which brings the bytes to UTF-8, parses them, builds the field
 * list, indexes it in a Level tree and walks the rows with it. Both directions share the type
 * table and the nesting limit, so changing either affects reader and writer together. Content that
 * cannot be carried or understood ends in an EDatabaseError.
 */
#include "platform/data/DataPacket.h"

#include "platform/io/AtomicFile.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// ------------------------------------------------------------------ types

struct PacketType {
    // Two types may share one (name, subtype) pair, and then the second does not survive a round
    // trip: ftOraBlob is written as bin.hex/Binary and read back as ftBlob.
    TFieldType type;
    // Value of the fieldtype attribute; compared without case on reading.
    const char *name;
    // Value of the SUBTYPE attribute. It must not be null, since both sides test its first
    // character: the writer omits an empty one, and readTypeOf takes the entry with an empty one
    // as the fallback for its name.
    const char *subtype;
};

// First entry of a type is the one the writer uses; the reader looks up
// (name, subtype) and falls back to (name, "") for subtypes it does not know.
const PacketType kTypes[] = {
    {ftString, "string", ""},
    {ftFixedChar, "string", "FixedChar"},
    {ftGuid, "string", "Guid"},
    {ftWideString, "string.uni", ""},
    {ftFixedWideChar, "string.uni", "FixedChar"},
    {ftShortint, "i1", ""},
    {ftSmallint, "i2", ""},
    {ftInteger, "i4", ""},
    {ftAutoInc, "i4", "Autoinc"},
    {ftLargeint, "i8", ""},
    {ftByte, "ui1", ""},
    {ftWord, "ui2", ""},
    {ftLongWord, "ui4", ""},
    {ftFloat, "r8", ""},
    {ftCurrency, "r8", "Money"},
    {ftSingle, "r4", ""},
    {ftExtended, "r10", ""},
    {ftBCD, "fixed", ""},
    {ftFMTBcd, "fixedFMT", ""},
    {ftDate, "date", ""},
    {ftTime, "time", ""},
    {ftDateTime, "dateTime", ""},
    {ftTimeStamp, "SQLdateTime", ""},
    {ftBoolean, "boolean", ""},
    {ftBlob, "bin.hex", "Binary"},
    {ftMemo, "bin.hex", "Text"},
    {ftWideMemo, "bin.hex", "WideText"},
    {ftGraphic, "bin.hex", "Graphic"},
    {ftFmtMemo, "bin.hex", "Formatted"},
    {ftTypedBinary, "bin.hex", "TypedBinary"},
    {ftBytes, "bin.hex", "Bytes"},
    {ftVarBytes, "bin.hex", "VarBytes"},
    {ftDataSet, "nested", ""},
    // Written under a neighbouring kind; never chosen by the reader.
    {ftOraBlob, "bin.hex", "Binary"},
    {ftOraClob, "bin.hex", "Text"},
};

// The result points into the constant table, so it stays valid and has no owner to free it. Null
// means the format has no form for the type, as with ftParadoxOle; Writer::fields turns that into
// an error.
const PacketType *writeTypeOf(TFieldType t)
{
    for (const PacketType &p : kTypes)
        if (p.type == t)
            return &p;
    return nullptr;
}

// Tries the exact pair, then the plain entry of the name, then the special case of bin.hex. So
// (i4, Autoinc) gives ftAutoInc, (i4, Xyz) gives ftInteger, (bin.hex, Xyz) gives ftBlob, and an
// unknown name gives nullopt, which readFields reports.
std::optional<TFieldType> readTypeOf(const QString &name, const QString &subtype)
{
    const PacketType *fallback = nullptr;
    for (const PacketType &p : kTypes) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) != 0)
            continue;
        // The first match ends the search, so table order matters: bin.hex/Binary gives ftBlob
        // only because its entry stands before the one of ftOraBlob.
        if (subtype.compare(QLatin1String(p.subtype), Qt::CaseInsensitive) == 0)
            return p.type;
        if (!fallback && !*p.subtype)
            fallback = &p;
    }
    if (fallback)
        return fallback->type;
    // bin.hex has no plain entry: an unknown subtype is a binary blob.
    if (name.compare(QLatin1String("bin.hex"), Qt::CaseInsensitive) == 0)
        return ftBlob;
    return std::nullopt;
}

// Decides for both directions whether a value travels as base64, so a type added here changes what
// is written and what is expected on reading. ftParadoxOle and ftDBaseOle are listed although the
// type table has no entry for them; Writer::fields refuses such fields before their values are
// reached.
bool isBinaryKind(TFieldType t)
{
    switch (t) {
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
    case ftParadoxOle: case ftDBaseOle:
        return true;
    default:
        return false;
    }
}

// Memo kinds count as text: their field type is bin.hex, yet their values are written as escaped
// characters and not as base64.
bool isTextKind(TFieldType t) { return isStringType(t) || isMemoType(t); }

// ------------------------------------------------------------------ writing

[[noreturn]] void writeError(const QString &what)
{
    throw EDatabaseError(QStringLiteral("Não foi possível gerar o pacote de dados: %1.").arg(what));
}

// Deeper nesting than any table of the family uses; it bounds the recursion
// of reading and writing and the size of the names of places in messages.
constexpr int kMaxNestedLevels = 32;

// Where a row sits ("linha 2 de DETALHE (linha 1)"), put into words only when
// a message names it, so rows pay nothing for their depth.
struct RowPlace {
    // Points at the caller's RowPlace, which lives on the stack of the recursion. The chain is
    // good only while those calls are running, so a RowPlace must not be stored or returned.
    const RowPlace *parent = nullptr; // the row that holds this level's rows
    const QString *field = nullptr;   // the parent row's nested field
    // Counts from 0; text() adds 1 for the reader of the message.
    int row = 0;

    QString text() const
    {
        QString s = QStringLiteral("linha %1").arg(row + 1);
        if (parent)
            s += QStringLiteral(" de ") + *field + QStringLiteral(" (") + parent->text() + QLatin1Char(')');
        return s;
    }
};

// A field's name with the nested fields that hold it ("DETALHE.VALOR"), put into
// words only for messages.
struct FieldPlace {
    // Null at the top level. Like RowPlace, this links stack objects of the enclosing calls, and
    // name points at a definition that must outlive it.
    const FieldPlace *parent = nullptr;
    const QString *name = nullptr;

    QString text() const { return parent ? parent->text() + QLatin1Char('.') + *name : *name; }
};

// Stricter than XML itself: a colon is refused, and so is a leading digit, so "2VIA" fails while
// "VIA2" and accented letters pass. Names that pass need no escaping, which is why the writer
// appends them as they are.
bool isXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return true;
}

// Appends text escaped for a double-quoted attribute. \t \n \r become
// character references so attribute-value normalisation keeps them. Returns
// the first character XML 1.0 cannot carry, or a null QChar.
QChar appendEscaped(QString &out, const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        case '\t': out += QLatin1String("&#9;"); continue;
        case '\n': out += QLatin1String("&#10;"); continue;
        case '\r': out += QLatin1String("&#13;"); continue;
        default: break;
        }
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
            return c;
        // Characters above U+FFFF take two QChars. The pair is copied as a unit and i moves past
        // its second half; a high half without its low half, or a low half met alone below, has no
        // UTF-8 form and is returned to the caller.
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return c;
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isLowSurrogate())
            return c;
        out += c;
    }
    return QChar();
}

// "00E9": how a character is named in messages (U+00E9).
QString hex4(QChar c) { return QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')); }

// Writes the fewest digits that read back to the same double, so 0.1 stays "0.1" and a write and
// read cycle does not shift the value.
QString shortestDouble(double d)
{
    if (d == 0 && std::signbit(d))
        return QStringLiteral("-0"); // Qt drops the sign of a negative zero
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// The milliseconds follow the seconds with no separator, as in "14:05:09007" for 7 ms. The zero
// padding is essential: parseTime takes the digits after the sixth as a fraction, so an unpadded 7
// would come back as 700 ms.
QString timeText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

// Used by both directions, so a value the writer lets through is also accepted by the reader. A
// qint64 cannot leave the range of ftLargeint; the default covers the four-byte signed kinds such
// as ftInteger and ftAutoInc.
bool inRange(TFieldType t, qint64 v)
{
    switch (t) {
    case ftShortint: return v >= -128 && v <= 127;
    case ftByte: return v >= 0 && v <= 255;
    case ftSmallint: return v >= -32768 && v <= 32767;
    case ftWord: return v >= 0 && v <= 65535;
    case ftLongWord: return v >= 0 && v <= 4294967295LL;
    case ftLargeint: return true;
    default: return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
}

class Writer {
public:
    QString out;

    // Writes the FIELDS element of one level and calls itself for nested fields. level is 1 for
    // the top table, and `where` extends the parent's place so that messages can say
    // "DETALHE.VALOR".
    void fields(const QList<TFieldDef> &defs, const FieldPlace *parent, int level = 1)
    {
        QHash<QString, QString> seen;
        out += QLatin1String("<FIELDS>");
        for (const TFieldDef &d : defs) {
            const FieldPlace where{parent, &d.Name};
            if (!isXmlName(d.Name))
                writeError(QStringLiteral("o nome de campo \"%1\" não serve como nome de atributo XML").arg(where.text()));
            // Names are compared in lower case because the reader finds nested elements without
            // regard to case: with fields "Itens" and "ITENS", both would be given the rows of
            // whichever element comes first.
            const QString key = d.Name.toLower();
            if (seen.contains(key))
                writeError(QStringLiteral("os campos \"%1\" e \"%2\" diferem só em maiúsculas e minúsculas")
                               .arg(seen.value(key), d.Name));
            seen.insert(key, d.Name);
            const PacketType *pt = writeTypeOf(d.DataType);
            // Later code relies on this check: valueText dereferences writeTypeOf's result without
            // testing it, since types without an entry never get past here.
            if (!pt)
                writeError(QStringLiteral("o campo \"%1\" é do tipo %2, que o pacote não comporta")
                               .arg(where.text(), fieldTypeName(d.DataType)));
            out += QLatin1String("<FIELD attrname=\"") + d.Name + QLatin1String("\" fieldtype=\"")
                + QLatin1String(pt->name) + QLatin1Char('"');
            int width = 0, decimals = 0;
            if (isStringType(d.DataType) || d.DataType == ftBytes || d.DataType == ftVarBytes)
                width = d.Size;
            // Replaces the width set just above. A Size of 20 characters becomes WIDTH="40", and
            // readFields halves it back to 20.
            if (d.DataType == ftWideString || d.DataType == ftFixedWideChar)
                width = d.Size * 2; // bytes, as the wide-string width is counted in packets
            // For decimal fields Size holds the number of decimals and Precision the total digits:
            // Precision 15 and Size 2 give WIDTH="15" DECIMALS="2".
            if (isBcdType(d.DataType)) {
                width = d.Precision;
                decimals = d.Size;
            }
            if (width > 0)
                out += QStringLiteral(" WIDTH=\"%1\"").arg(width);
            if (*pt->subtype)
                out += QLatin1String(" SUBTYPE=\"") + QLatin1String(pt->subtype) + QLatin1Char('"');
            if (decimals > 0)
                out += QStringLiteral(" DECIMALS=\"%1\"").arg(decimals);
            if (d.Attributes & faRequired)
                out += QLatin1String(" required=\"true\"");
            if (d.Attributes & faReadonly)
                out += QLatin1String(" readonly=\"true\"");
            if (d.Attributes & faHiddenCol)
                out += QLatin1String(" hidden=\"true\"");
            if (d.DataType == ftDataSet) {
                // The limit counts tables, the top one included: a nested field found at level 32
                // would open a 33rd and is refused. readFields applies the same test, so a packet
                // written here is not rejected for its depth when read.
                if (level >= kMaxNestedLevels)
                    writeError(QStringLiteral("o campo \"%1\" aninha conjuntos de dados em mais de %2 níveis")
                                   .arg(where.text(), QString::number(kMaxNestedLevels)));
                out += QLatin1Char('>');
                fields(d.ChildDefs, &where, level + 1);
                out += QLatin1String("<PARAMS/></FIELD>");
            } else {
                out += QLatin1String("/>");
            }
        }
        out += QLatin1String("</FIELDS>");
    }

    // Values lose their type here, since an attribute is just text: true is written as "TRUE" and
    // readPacket returns it as a string. The name is checked before the null test, so a null
    // parameter with an unusable name still fails.
    void params(const QList<QPair<QString, QVariant>> &ps)
    {
        out += QLatin1String("<PARAMS");
        for (const auto &p : ps) {
            if (!isXmlName(p.first))
                writeError(QStringLiteral("o parâmetro \"%1\" não serve como nome de atributo XML").arg(p.first));
            // A null parameter leaves no trace in the packet, so after reading it is absent from
            // the list.
            if (p.second.isNull())
                continue;
            out += QLatin1Char(' ') + p.first + QLatin1String("=\"");
            const QChar bad = appendEscaped(out, paramText(p.second));
            if (!bad.isNull())
                writeError(QStringLiteral("o parâmetro \"%1\" contém o caractere U+%2, que o XML não comporta")
                               .arg(p.first, hex4(bad)));
            out += QLatin1Char('"');
        }
        out += QLatin1String("/>");
    }

    // `element` is the row element's name: "ROW" at the top, "ROW<field>" below.
    void rows(const QList<TFieldDef> &defs, const PacketRows &rs, const QString &element, const RowPlace *parent,
              const QString *field)
    {
        for (int r = 0; r < rs.size(); ++r) {
            const PacketRow &row = rs.at(r);
            const RowPlace label{parent, field, r};
            // The loops below index row.values by field position, so a row of another length would
            // read past its end or put values under the wrong field.
            if (row.values.size() != defs.size())
                writeError(QStringLiteral("a %1 tem %2 valores para %3 campos")
                               .arg(label.text(), QString::number(row.values.size()), QString::number(defs.size())));
            out += QLatin1Char('<') + element;
            // State 0 is implied by the missing attribute.
            if (row.rowState != 0)
                out += QStringLiteral(" RowState=\"%1\"").arg(row.rowState);
            bool hasChildren = false;
            for (int f = 0; f < defs.size(); ++f) {
                const TFieldDef &d = defs.at(f);
                const QVariant &v = row.values.at(f);
                if (d.DataType == ftDataSet) {
                    // Nested rows can only follow the opening tag, after its attributes. This pass
                    // over the fields therefore just notes whether there are some, and the second
                    // pass writes them. An empty nested table counts as none, so it is read back
                    // as an unset value.
                    hasChildren = hasChildren || !DataPacket::nestedRows(v).isEmpty();
                    continue;
                }
                // No text means null, and null is told apart from an empty string by leaving the
                // attribute out.
                const std::optional<QString> text = valueText(d, v, label);
                if (!text)
                    continue;
                out += QLatin1Char(' ') + d.Name + QLatin1String("=\"");
                const QChar bad = appendEscaped(out, *text);
                if (!bad.isNull())
                    writeError(QStringLiteral("o valor do campo \"%1\" (%2) contém o caractere U+%3, que o XML não comporta")
                                   .arg(d.Name, label.text(), hex4(bad)));
                out += QLatin1Char('"');
            }
            if (!hasChildren) {
                out += QLatin1String("/>");
                continue;
            }
            out += QLatin1Char('>');
            for (int f = 0; f < defs.size(); ++f) {
                const TFieldDef &d = defs.at(f);
                if (d.DataType != ftDataSet)
                    continue;
                const PacketRows children = DataPacket::nestedRows(row.values.at(f));
                if (children.isEmpty())
                    continue;
                out += QLatin1Char('<') + d.Name + QLatin1Char('>');
                // Rows of field DETALHE become <DETALHE><ROWDETALHE .../></DETALHE>. The recursion
                // hands on the address of this row's label, which stays alive until the nested
                // rows are written.
                rows(d.ChildDefs, children, QLatin1String("ROW") + d.Name, &label, &d.Name);
                out += QLatin1String("</") + d.Name + QLatin1Char('>');
            }
            out += QLatin1String("</") + element + QLatin1Char('>');
        }
    }

private:
    static QString paramText(const QVariant &v)
    {
        // Bcd is a registered type without a constant in QMetaType, so it is tested by its id
        // before the switch.
        if (v.userType() == qMetaTypeId<Bcd>())
            return v.value<Bcd>().toString();
        switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case QMetaType::Double: case QMetaType::Float: return shortestDouble(v.toDouble());
        case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyyMMdd"));
        default: return v.toString();
        }
    }

    // Gives the text of one value, nullopt for null, or throws with the field and row named. Whole
    // numbers take a direct path; other values are first brought to the field's canonical kind,
    // and the branches after that depend on the field's type and no longer on what the caller
    // stored.
    static std::optional<QString> valueText(const TFieldDef &d, const QVariant &raw, const RowPlace &label)
    {
        if (isIntegerType(d.DataType) && !raw.isNull()) {
            // Kept out of canonicalValue, which narrows to int: a ui4 above 2^31 must survive.
            bool ok = false;
            qint64 i = 0;
            // Chooses by the type the variant really holds. A string or double in an integer field
            // leaves ok false and goes on to canonicalValue, which decides whether it can be
            // converted.
            switch (raw.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
            case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            case QMetaType::Long:
                i = raw.toLongLong(&ok);
                break;
            case QMetaType::ULongLong: case QMetaType::ULong:
                // An unsigned value above the qint64 maximum would turn negative in the cast, so
                // ok stays false and i is not used.
                ok = raw.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
                i = qint64(raw.toULongLong());
                break;
            default:
                break;
            }
            if (ok) {
                // Refuses instead of truncating: 300 in a ui1 field is an error here, where a
                // reader would otherwise meet a number its own inRange check rejects.
                if (!inRange(d.DataType, i))
                    writeError(QStringLiteral("o valor %1 do campo \"%2\" (%3) não cabe no tipo %4")
                                   .arg(i).arg(d.Name, label.text(), QLatin1String(writeTypeOf(d.DataType)->name)));
                return QString::number(i);
            }
        }
        QVariant v;
        // The conversion error knows the value but not where it sits, so it is caught and thrown
        // again with field and row added.
        try {
            v = canonicalValue(d.DataType, raw);
        } catch (const EDatabaseError &e) {
            writeError(QStringLiteral("o valor do campo \"%1\" (%2) não serve ao tipo do campo (%3)")
                           .arg(d.Name, label.text(), e.message()));
        }
        if (v.isNull())
            return std::nullopt;
        const TFieldType t = d.DataType;
        if (isTextKind(t))
            return v.toString();
        if (isIntegerType(t))
            return QString::number(v.toLongLong());
        if (isFloatType(t)) {
            const double x = v.toDouble();
            // Infinity and NaN have no number text in a packet, so the whole write fails instead
            // of storing a word in a numeric field.
            if (!std::isfinite(x))
                writeError(QStringLiteral("o valor do campo \"%1\" (%2) não é um número finito").arg(d.Name, label.text()));
            return shortestDouble(x);
        }
        if (isBcdType(t))
            return v.value<Bcd>().toString();
        // The content is base64 although the field type is called bin.hex.
        if (isBinaryKind(t))
            return QString::fromLatin1(v.toByteArray().toBase64());
        switch (t) {
        case ftBoolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case ftDate: {
            const QDate date = v.toDate();
            // A variant may hold a QDate and still carry no valid date; it is treated as null. The
            // time and date-time cases below do the same.
            if (!date.isValid())
                return std::nullopt;
            return date.toString(QStringLiteral("yyyyMMdd"));
        }
        case ftTime: {
            const QTime time = v.toTime();
            if (!time.isValid())
                return std::nullopt;
            return timeText(time);
        }
        case ftDateTime: case ftTimeStamp: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return std::nullopt;
            // Joins the date in yyyyMMdd form and the time with a "T", the separator parseDateTime
            // looks for first. No zone is written: the wall-clock time goes out as it stands.
            return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') + timeText(dt.time());
        }
        default:
            writeError(QStringLiteral("o campo \"%1\" é do tipo %2, que o pacote não comporta")
                           .arg(d.Name, fieldTypeName(t)));
        }
    }
};

// ------------------------------------------------------------------ reading

const QString kBad = QStringLiteral("Pacote de dados inválido: ");

[[noreturn]] void readError(const QString &what) { throw EDatabaseError(kBad + what); }

// Element and attribute names are matched without case throughout the reader, so <datapacket> is
// accepted like <DATAPACKET>.
bool nameIs(const char *name, const char *expected) { return strcasecmp(name, expected) == 0; }

// Returns the first matching child, or a null node when there is none. pugixml lets a null node be
// used like an empty one, so callers may chain calls such as first_attribute() without testing.
// attrNamed works the same way: a missing attribute has "" as its value.
pugi::xml_node childNamed(const pugi::xml_node &parent, const char *name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && nameIs(c.name(), name))
            return c;
    return {};
}

pugi::xml_attribute attrNamed(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (nameIs(a.name(), name))
            return a;
    return {};
}

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// A missing attribute arrives as empty text and so counts as false, like any word not listed here.
bool isTrue(const QString &s)
{
    const QString t = s.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")
        || t == QLatin1String("t");
}

// The packet text in UTF-8: decodes Windows-1252 packets (declared as such or
// as Latin-1, or undeclared bytes that are not valid UTF-8) and UTF-16 ones.
QByteArray toUtf8(const QByteArray &in)
{
    // Byte order marks are examined before the declaration because they settle the encoding; in
    // UTF-16 the declaration could not even be found by a byte search for "<?xml".
    if (in.startsWith("\xEF\xBB\xBF"))
        return in.mid(3);
    if (in.startsWith("\xFF\xFE") || in.startsWith("\xFE\xFF")) {
        QStringDecoder dec(in.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString s = dec.decode(in.mid(2));
        return s.toUtf8();
    }
    QString declared;
    if (in.startsWith("<?xml")) {
        const qsizetype end = in.indexOf("?>");
        static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        // Latin-1 maps each byte to one character, so the declaration can be searched before the
        // encoding is known. Without a closing "?>" the search stops at the first 200 bytes.
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(in.left(end < 0 ? 200 : end)));
        if (m.hasMatch())
            declared = m.captured(1).trimmed().toLower();
    }
    static const QStringList ansi = {QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"), QStringLiteral("latin1"),
                                     QStringLiteral("latin-1"), QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                     QStringLiteral("us-ascii"), QStringLiteral("ascii"), QStringLiteral("ansi")};
    const bool utf8Declared = declared.isEmpty() || declared == QLatin1String("utf-8") || declared == QLatin1String("utf8");
    // A UTF-8 claim is tested by decoding the entire text. One bad sequence, such as a lone 0xE9
    // before an ASCII letter, sends the packet on to the Windows-1252 decoding at the end, where
    // that byte reads as "é".
    if (utf8Declared) {
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString probe = utf8.decode(in); // decode() is lazy: only the conversion sets hasError()
        if (!utf8.hasError())
            return in;
    } else if (!ansi.contains(declared)) {
        // Other declared encodings are left to Qt's decoder by name. A name it does not know is an
        // error, since guessing would garble the text without notice.
        const QByteArray codec = declared.toLatin1();
        QStringDecoder dec(codec.constData());
        if (!dec.isValid())
            readError(QStringLiteral("codificação \"%1\" não suportada.").arg(declared));
        return QString(dec.decode(in)).toUtf8();
    }
    // Older writers saved the system's ANSI code page; Latin-1 declarations
    // carry it too (0x80 is "€" there, never a control character).
    QStringDecoder cp1252("windows-1252");
    return QString(cp1252.decode(in)).toUtf8();
}

// Field lookup of one level, built once per packet rather than per row.
struct Level {
    // Borrowed, not owned: the list must outlive the Level and must not be changed while it is in
    // use, because the children also point into its ChildDefs.
    const QList<TFieldDef> *defs = nullptr;
    // Spelling as defined, tried first by indexOf.
    QHash<QString, int> exact;
    // Lower-cased names; when several names fold to the same key, the first field keeps it.
    QHash<QString, int> folded;
    // One Level for each nested field, keyed by the field's index in defs.
    QHash<int, Level> children;

    explicit Level(const QList<TFieldDef> *d = nullptr) : defs(d)
    {
        if (!d)
            return;
        for (int i = 0; i < d->size(); ++i) {
            const TFieldDef &f = d->at(i);
            exact.insert(f.Name, i);
            if (!folded.contains(f.Name.toLower()))
                folded.insert(f.Name.toLower(), i);
            if (f.DataType == ftDataSet)
                children.insert(i, Level(&f.ChildDefs));
        }
    }
    // Returns the position in defs, which is also the position in a row's values, or -1 for an
    // unknown name. The lower-case copy is made only when the exact spelling is not found.
    int indexOf(const QString &name) const
    {
        const auto it = exact.constFind(name);
        if (it != exact.constEnd())
            return *it;
        return folded.value(name.toLower(), -1);
    }
};

// Builds the definitions of one level in document order; that order fixes the index of each value
// in a row. A missing FIELDS element gives an empty list, and elements other than FIELD are
// skipped.
QList<TFieldDef> readFields(const pugi::xml_node &fieldsNode, const FieldPlace *parent, int level = 1)
{
    QList<TFieldDef> defs;
    if (!fieldsNode)
        return defs;
    int n = 0;
    for (pugi::xml_node f = fieldsNode.first_child(); f; f = f.next_sibling()) {
        if (f.type() != pugi::node_element || !nameIs(f.name(), "FIELD"))
            continue;
        // Counts FIELD elements so that a field without a name can still be pointed out by its
        // position.
        ++n;
        TFieldDef d;
        d.Name = text(attrNamed(f, "attrname").value());
        // Some packets give the name under fieldname; attrname wins when both are present.
        if (d.Name.isEmpty())
            d.Name = text(attrNamed(f, "fieldname").value());
        if (d.Name.isEmpty())
            readError(QStringLiteral("o campo nº %1%2 não tem nome (attrname).")
                          .arg(n).arg(parent ? QStringLiteral(" de ") + parent->text() : QString()));
        const FieldPlace where{parent, &d.Name};
        const QString typeName = text(attrNamed(f, "fieldtype").value()).trimmed();
        const QString subtype = text(attrNamed(f, "SUBTYPE").value()).trimmed();
        const std::optional<TFieldType> t = readTypeOf(typeName, subtype);
        if (!t)
            readError(QStringLiteral("o campo \"%1\" tem o tipo desconhecido \"%2\".").arg(where.text(), typeName));
        d.DataType = *t;
        // A missing or unreadable number becomes 0, so a bad WIDTH or DECIMALS does not stop the
        // reading.
        const int width = text(attrNamed(f, "WIDTH").value()).trimmed().toInt();
        const int decimals = text(attrNamed(f, "DECIMALS").value()).trimmed().toInt();
        if (isBcdType(d.DataType)) {
            d.Precision = width;
            d.Size = decimals;
        } else if (d.DataType == ftWideString || d.DataType == ftFixedWideChar) {
            d.Size = width / 2;
        } else if (isStringType(d.DataType) || d.DataType == ftBytes || d.DataType == ftVarBytes) {
            d.Size = width;
        }
        if (isTrue(text(attrNamed(f, "required").value())))
            d.Attributes |= faRequired;
        if (isTrue(text(attrNamed(f, "readonly").value())))
            d.Attributes |= faReadonly;
        if (isTrue(text(attrNamed(f, "hidden").value())))
            d.Attributes |= faHiddenCol;
        if (d.DataType == ftDataSet) {
            // Checked before descending, so a deeply nested packet is refused instead of
            // exhausting the stack. readRows needs no limit of its own: it descends only along the
            // nested fields accepted here.
            if (level >= kMaxNestedLevels)
                readError(QStringLiteral("o campo \"%1\" aninha conjuntos de dados em mais de %2 níveis.")
                              .arg(where.text(), QString::number(kMaxNestedLevels)));
            d.ChildDefs = readFields(childNamed(f, "FIELDS"), &where, level + 1);
        }
        // Field numbers start at 1, unlike the indexes used for values.
        d.FieldNo = defs.size() + 1;
        defs.append(d);
    }
    return defs;
}

// Parsers of attribute text; nullopt when the text does not convert.
std::optional<QDate> parseDate(const QString &s)
{
    // Tried in order until one gives a real date. The writer's own form comes first; in the
    // slashed forms a leading four-digit year is told apart from a leading day by the pattern.
    static const QStringList forms = {QStringLiteral("yyyyMMdd"), QStringLiteral("yyyy-MM-dd"),
                                      QStringLiteral("yyyy/MM/dd"), QStringLiteral("dd/MM/yyyy")};
    for (const QString &form : forms) {
        const QDate d = QDate::fromString(s, form);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Reduces the text to digits and cuts it into HHmm, optional ss and a fraction. "14:05:09007"
// becomes 140509007, that is 14:05:09 and fraction "007", or 7 ms; "14:05:09.25-03:00" drops the
// zone and gives 250 ms; "09:30" gives 0 seconds.
std::optional<QTime> parseTime(QString s)
{
    // Zone suffixes of ISO texts carry no meaning for a wall-clock field.
    static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
    s.remove(zone);
    QString frac;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        frac = s.mid(dot + 1);
        s.truncate(dot);
    }
    s.remove(QLatin1Char(':'));
    if (s.size() < 4)
        return std::nullopt;
    for (QChar c : s + frac)
        if (!c.isDigit())
            return std::nullopt;
    if (s.size() > 6) {
        // A fraction may follow a point or run on after the seconds; text with both is ambiguous
        // and refused.
        if (!frac.isEmpty())
            return std::nullopt;
        frac = s.mid(6);
        s.truncate(6);
    }
    // Five digits would leave half a field, as in "9:30:15" without its leading zero, so the text
    // is refused instead of being cut in the wrong place.
    if (s.size() == 5)
        return std::nullopt;
    const int h = s.mid(0, 2).toInt(), m = s.mid(2, 2).toInt(), sec = s.size() == 6 ? s.mid(4, 2).toInt() : 0;
    // Pads on the right and keeps three digits, because the digits are a fraction: "5" means 500
    // ms, "25" means 250 ms, and "123456" is cut to 123 ms.
    const int ms = frac.isEmpty() ? 0 : (frac + QStringLiteral("00")).left(3).toInt();
    const QTime t(h, m, sec, ms);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> parseDateTime(const QString &s)
{
    // "T" is preferred and a blank is the fallback, which also admits texts such as dd/MM/yyyy
    // HH:mm.
    qsizetype sep = s.indexOf(QLatin1Char('T'));
    if (sep < 0)
        sep = s.indexOf(QLatin1Char(' '));
    const std::optional<QDate> d = parseDate(sep < 0 ? s : s.left(sep));
    if (!d)
        return std::nullopt;
    // A date alone is taken as midnight of that day.
    if (sep < 0)
        return QDateTime(*d, QTime(0, 0));
    const std::optional<QTime> t = parseTime(s.mid(sep + 1).trimmed());
    if (!t)
        return std::nullopt;
    return QDateTime(*d, *t);
}

// A comma counts as the decimal sign only when there is no point, so "1234,56" gives 1234.56.
// "1.234,56" keeps its comma and fails, since it is not clear which sign is the decimal one.
std::optional<double> parseDouble(QString s)
{
    s = s.trimmed();
    if (!s.contains(QLatin1Char('.')))
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The plain integer parse comes first so that large values keep all their digits; a double is
// exact only up to 2^53.
std::optional<qint64> parseInteger(const QString &raw)
{
    const QString s = raw.trimmed();
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok)
        return i;
    // Some writers put integers through a float ("12.0").
    const std::optional<double> d = parseDouble(s);
    // Accepts a float only when it is a whole number, so "12.0" gives 12 and "12.5" gives nullopt.
    // The bound stays below 2^63, about 9.22e18, because casting a larger double to qint64 is
    // undefined.
    if (d && std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 9.2e18)
        return qint64(*d);
    return std::nullopt;
}

// Converts the text of one attribute to the variant kind the field uses; nullopt means it does not
// fit. `expected` is filled before each attempt so that readRows can say what was wanted; text
// kinds cannot fail and leave it unset. Empty text is a valid string but an error for a number or
// a date: null is expressed by omitting the attribute.
std::optional<QVariant> parseValue(const TFieldDef &d, const QString &s, QString *expected)
{
    const TFieldType t = d.DataType;
    if (isTextKind(t))
        return QVariant(s);
    if (isIntegerType(t)) {
        *expected = QStringLiteral("número inteiro (%1)").arg(writeTypeOf(t) ? QLatin1String(writeTypeOf(t)->name) : QLatin1String("?"));
        const std::optional<qint64> i = parseInteger(s);
        if (!i || !inRange(t, *i))
            return std::nullopt;
        // A ui4 can reach 4294967295, above the int maximum of 2147483647, so it is kept as a
        // qint64 like i8. The other kinds have passed inRange and fit an int.
        return t == ftLargeint || t == ftLongWord ? QVariant(*i) : QVariant(int(*i));
    }
    if (isFloatType(t)) {
        *expected = QStringLiteral("número");
        const std::optional<double> x = parseDouble(s);
        if (!x)
            return std::nullopt;
        return QVariant(*x);
    }
    if (isBcdType(t)) {
        *expected = QStringLiteral("número decimal");
        Bcd b;
        if (!Bcd::tryParse(s, &b)) {
            // Exponent forms are rare but legal in number text; one that the
            // field's decimals cannot carry is not a value of the field.
            const std::optional<double> x = parseDouble(s);
            // Infinity, NaN and magnitudes above 9e17 are turned away before the conversion to Bcd
            // is tried.
            if (!x || !std::isfinite(*x) || std::fabs(*x) > 9e17)
                return std::nullopt;
            try {
                // Converts with the field's decimals held between 4 and 18: a field with 2
                // decimals is converted with 4, so that extra digits in the text are not lost at
                // once.
                b = Bcd::fromDouble(*x, std::clamp(d.Size, 4, 18)).normalized();
            } catch (const std::overflow_error &) {
                return std::nullopt;
            }
        }
        // Only raises the number of decimals to that of the field. A value that came with more
        // decimals than the field declares keeps them, so reading does not round.
        if (d.Size > b.scale() && d.Size <= 18) {
            try {
                b = b.rescaled(d.Size);
            } catch (const std::overflow_error &) {
                // keeps the value at its own scale
            }
        }
        return QVariant::fromValue(b);
    }
    if (isBinaryKind(t)) {
        *expected = QStringLiteral("conteúdo binário (base64)");
        QByteArray bytes = s.toLatin1();
        // Base64 is often broken into lines, and the strict decoding below would reject the
        // blanks.
        bytes.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        // Aborting on errors makes a stray character fail the read; the lenient mode would skip it
        // and return altered bytes.
        const auto r = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return std::nullopt;
        return QVariant(r.decoded);
    }
    switch (t) {
    case ftBoolean: {
        *expected = QStringLiteral("valor lógico (TRUE/FALSE)");
        const QString b = s.trimmed().toUpper();
        if (b == QLatin1String("TRUE") || b == QLatin1String("T") || b == QLatin1String("1") || b == QLatin1String("YES"))
            return QVariant(true);
        if (b == QLatin1String("FALSE") || b == QLatin1String("F") || b == QLatin1String("0") || b == QLatin1String("NO"))
            return QVariant(false);
        return std::nullopt;
    }
    case ftDate: {
        *expected = QStringLiteral("data");
        const QString v = s.trimmed();
        if (const std::optional<QDate> date = parseDate(v))
            return QVariant(*date);
        // A full date and time is accepted in a date field and its time is dropped. The ftTime
        // case is the mirror image and drops the date.
        if (const std::optional<QDateTime> dt = parseDateTime(v))
            return QVariant(dt->date());
        return std::nullopt;
    }
    case ftTime: {
        *expected = QStringLiteral("hora");
        if (const std::optional<QTime> time = parseTime(s.trimmed()))
            return QVariant(*time);
        if (const std::optional<QDateTime> dt = parseDateTime(s.trimmed()))
            return QVariant(dt->time());
        return std::nullopt;
    }
    case ftDateTime: case ftTimeStamp: {
        *expected = QStringLiteral("data e hora");
        if (const std::optional<QDateTime> dt = parseDateTime(s.trimmed()))
            return QVariant(*dt);
        return std::nullopt;
    }
    default:
        return QVariant(s);
    }
}

DataPacket readPacket(const QByteArray &xml);

// Reads one level of rows and calls itself for nested tables. Whatever its name, each child
// element of the container counts as a row, so ROW and ROWDETALHE need no separate handling.
PacketRows readRows(const pugi::xml_node &container, const Level &level, const RowPlace *parent, const QString *field)
{
    PacketRows rows;
    const QList<TFieldDef> &defs = *level.defs;
    for (pugi::xml_node r = container.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element)
            continue;
        PacketRow row;
        // Starts every value as an invalid QVariant, which is what remains, as null, for fields
        // without an attribute.
        row.values.resize(defs.size());
        const RowPlace label{parent, field, int(rows.size())};
        for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute()) {
            const QString name = text(a.name());
            const int f = level.indexOf(name);
            if (f < 0) {
                // Reached only when no field has this name, so a field called RowState would take
                // the attribute as its value.
                if (name.compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0) {
                    const std::optional<qint64> st = parseInteger(text(a.value()));
                    if (!st)
                        readError(QStringLiteral("RowState \"%1\" da %2 não é um número inteiro.").arg(text(a.value()), label.text()));
                    row.rowState = int(*st);
                }
                continue; // attributes of fields the packet does not define are ignored
            }
            const TFieldDef &d = defs.at(f);
            // Nested rows come from child elements; an attribute with the name of a nested field
            // is ignored.
            if (d.DataType == ftDataSet)
                continue;
            const QString value = text(a.value());
            QString expected;
            const std::optional<QVariant> v = parseValue(d, value, &expected);
            if (!v)
                readError(QStringLiteral("o valor \"%1\" do campo \"%2\" (%3) não pode ser lido como %4.")
                              .arg(value.left(60), d.Name, label.text(), expected));
            row.values[f] = *v;
        }
        // The hash gives the nested fields in no fixed order, which is harmless because each
        // result goes into the slot of its own field. A row without the holder element keeps the
        // unset value.
        for (auto it = level.children.constBegin(); it != level.children.constEnd(); ++it) {
            const TFieldDef &d = defs.at(it.key());
            const pugi::xml_node holder = childNamed(r, d.Name.toUtf8().constData());
            if (holder)
                row.values[it.key()] = DataPacket::nestedValue(readRows(holder, it.value(), &label, &d.Name));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace

// ------------------------------------------------------------------ DataPacket

QPair<QString, QString> DataPacket::packetTypeOf(TFieldType t)
{
    const PacketType *p = writeTypeOf(t);
    // The pair of empty strings means the type cannot be stored; a storable type has a non-empty
    // first part even when its subtype is empty.
    if (!p)
        return {};
    return {QLatin1String(p->name), QLatin1String(p->subtype)};
}

QByteArray DataPacket::toXml() const
{
    Writer w;
    // Just a starting guess at the size, to spare reallocations; the string grows when rows are
    // longer.
    w.out.reserve(256 + rows.size() * 64);
    w.out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>");
    w.fields(fields, nullptr);
    w.params(params);
    w.out += QLatin1String("</METADATA><ROWDATA>");
    w.rows(fields, rows, QStringLiteral("ROW"), nullptr, nullptr);
    w.out += QLatin1String("</ROWDATA></DATAPACKET>");
    return w.out.toUtf8();
}

DataPacket DataPacket::fromXml(const QByteArray &xml)
{
    // Whatever goes wrong while a packet is decoded is the packet's fault and
    // is reported as such, so callers have one error to handle.
    try {
        return readPacket(xml);
    } catch (const EDatabaseError &) {
        // Passed on unchanged, so messages that already name the field and row are not wrapped a
        // second time.
        throw;
    } catch (const std::bad_alloc &) {
        // Running out of memory is not blamed on the packet. This handler must stay before the one
        // for std::exception, the base class of bad_alloc.
        throw;
    } catch (const std::exception &e) {
        readError(QStringLiteral("o conteúdo não pôde ser lido (%1).").arg(QString::fromLocal8Bit(e.what())));
    }
}

namespace {

DataPacket readPacket(const QByteArray &xml)
{
    const QByteArray utf8 = toUtf8(xml);
    pugi::xml_document doc;
    // The encoding is forced to UTF-8 because toUtf8 has converted the bytes but left the XML
    // declaration alone; its text may still name the old encoding.
    const pugi::xml_parse_result res =
        doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_declaration,
                        pugi::encoding_utf8);
    if (!res)
        readError(QStringLiteral("o conteúdo não é XML (%1, posição %2).")
                      .arg(QString::fromUtf8(res.description())).arg(res.offset));
    // Steps over the declaration node, which parse_declaration keeps in the tree, to the root
    // element.
    const pugi::xml_node root = doc.document_element();
    if (!nameIs(root.name(), "DATAPACKET"))
        readError(QStringLiteral("não é um pacote de dados (o elemento raiz é <%1>, não <DATAPACKET>).")
                      .arg(text(root.name())));
    const pugi::xml_node meta = childNamed(root, "METADATA");
    if (!meta)
        readError(QStringLiteral("não é um pacote de dados (falta o elemento METADATA)."));

    DataPacket p;
    // Assigns through the list base, since readFields returns a plain list and not a TFieldDefs.
    static_cast<QList<TFieldDef> &>(p.fields) = readFields(childNamed(meta, "FIELDS"), nullptr);
    // Without a PARAMS element the loop simply does not run.
    for (pugi::xml_attribute a = childNamed(meta, "PARAMS").first_attribute(); a; a = a.next_attribute())
        p.params.append({text(a.name()), QVariant(text(a.value()))});
    if (const pugi::xml_node data = childNamed(root, "ROWDATA")) {
        // Must come after p.fields is filled and stay unaffected by later changes to it, because
        // it points into that list. A packet without ROWDATA is accepted as a table with no rows.
        const Level level(&p.fields);
        p.rows = readRows(data, level, nullptr, nullptr);
    }
    return p;
}

} // namespace

void DataPacket::saveToFile(const QString &path) const
{
    // The XML is complete before the file is touched, so a value the format cannot carry leaves an
    // existing file as it was.
    const QByteArray bytes = toXml();
    try {
        w284::io::writeFileAtomically(path, bytes);
    } catch (const w284::io::FileWriteError &e) {
        throw EDatabaseError(QString::fromUtf8(e.what()));
    }
}

DataPacket DataPacket::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        return fromXml(bytes);
    } catch (const EDatabaseError &e) {
        // Puts the path in front of the message, since fromXml sees only bytes and cannot name the
        // file.
        throw EDatabaseError(QStringLiteral("Arquivo \"%1\": %2").arg(path, e.message()));
    }
}

QVariant DataPacket::param(const QString &name) const
{
    for (const auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    // An invalid QVariant stands for a missing name; a parameter stored as null looks much the
    // same to callers that test only isNull().
    return QVariant();
}

void DataPacket::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Replaces the value but keeps the stored spelling of the name: setting "modo" when
            // "MODO" exists changes MODO and adds nothing. An unknown name goes to the end, and
            // toXml writes the parameters in list order.
            p.second = value;
            return;
        }
    params.append({name, value});
}
