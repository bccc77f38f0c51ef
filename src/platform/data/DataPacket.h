#pragma once
// The XML data packet: how an in-memory table (field definitions plus rows)
// is stored in the database's stored-table store and in files.
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0">
//     <METADATA><FIELDS><FIELD attrname="SEQ" fieldtype="i4"/>...</FIELDS><PARAMS LCID="0"/></METADATA>
//     <ROWDATA><ROW SEQ="1" .../>...</ROWDATA></DATAPACKET>
//
// The writer is strict and deterministic (same packet in, same bytes out);
// the reader is tolerant, because packets already stored were written by
// older programs: UTF-8 or Windows-1252 bytes, numeric character references,
// attributes in any order and letter case, unknown attributes ignored.
//
// Field types in the packet (TFieldType <-> fieldtype [SUBTYPE]):
//   ftString "string" WIDTH; ftFixedChar "string" SUBTYPE="FixedChar"; ftGuid "string" SUBTYPE="Guid"
//   ftWideString "string.uni" WIDTH (in bytes, 2 per character); ftFixedWideChar "string.uni" SUBTYPE="FixedChar"
//   ftShortint "i1", ftSmallint "i2", ftInteger "i4", ftAutoInc "i4" SUBTYPE="Autoinc", ftLargeint "i8",
//   ftByte "ui1", ftWord "ui2", ftLongWord "ui4"
//   ftFloat "r8", ftCurrency "r8" SUBTYPE="Money", ftSingle "r4", ftExtended "r10"
//   ftBCD "fixed" WIDTH=Precision DECIMALS=Size; ftFMTBcd "fixedFMT" (same attributes)
//   ftDate "date", ftTime "time", ftDateTime "dateTime", ftTimeStamp "SQLdateTime"
//   ftBoolean "boolean"
//   ftBlob "bin.hex" SUBTYPE="Binary", ftMemo SUBTYPE="Text", ftWideMemo "WideText", ftGraphic "Graphic",
//   ftFmtMemo "Formatted", ftTypedBinary "TypedBinary"; ftBytes/ftVarBytes "bin.hex" WIDTH SUBTYPE="Bytes"/"VarBytes"
//   ftDataSet "nested" (child FIELD elements inside; child rows as nested elements)
//
// Value text:
//   integers decimal; floats the shortest text that reads back to the same double, '.' decimals;
//   BCD exact decimal text (never through double); date "yyyymmdd"; time "hh:nn:sszzz"
//   (e.g. "14:30:05250"); dateTime "yyyymmddThh:nn:sszzz" (e.g. "20150131T14:30:05000");
//   boolean "TRUE"/"FALSE"; memos the text itself; binary kinds base64. A NULL is an omitted attribute.
// The reader also accepts ISO forms ("2015-01-31", "2015-01-31T14:30:05.250"), times without
// milliseconds or separators, "1"/"0"/"T"/"F"/"true" booleans and "," decimals.
//
// Nested rows:  <ROW A="1"><DETALHE><ROWDETALHE B="x"/>...</DETALHE></ROW>

#include "platform/data/DataSet.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct PacketRow;
using PacketRows = QList<PacketRow>;

struct PacketRow {
    // One value per field of the level, in field order, in the canonical kinds of
    // canonicalValue() (QString, int/qint64, double, Bcd, QDate, QTime, QDateTime,
    // bool, QByteArray; the reader gives qint64 for ftLargeint and ftLongWord, int for
    // the other integer kinds); an invalid QVariant is NULL.
    // An ftDataSet field holds its child rows as QVariant::fromValue(PacketRows)
    // (see DataPacket::nestedValue / nestedRows); the child rows follow the
    // field definition's ChildDefs. NULL and an empty list both mean "no child rows".
    QVariantList values;
    // The ROW's RowState attribute as written by a change log; 0 = not written.
    int rowState = 0;

    friend bool operator==(const PacketRow &, const PacketRow &) = default;
};

Q_DECLARE_METATYPE(PacketRows)

struct DataPacket {
    TFieldDefs fields;
    PacketRows rows;
    // METADATA's PARAMS attributes in order (LCID, CHANGE_LOG, DEFAULT_ORDER, PRIMARY_KEY, ...).
    // Written with their text form; read back as QString (the packet does not say their type).
    QList<QPair<QString, QVariant>> params;

    // Serialises the packet as UTF-8 XML. Deterministic. Throws EDatabaseError when a
    // value cannot be written (a value that does not convert to its field's type, a
    // non-finite float, a character XML cannot carry, a field name that is not an XML
    // name, two fields whose names differ only in letter case).
    QByteArray toXml() const;

    // Parses a packet. Throws EDatabaseError naming what was wrong: not XML (with the
    // parser's message and offset), not a data packet, an unknown field type, a value
    // that does not convert (naming the field and the row).
    static DataPacket fromXml(const QByteArray &xml);

    // Writes toXml() to a file atomically (a temporary file renamed over the target,
    // so a failed save leaves the old file as it was). Throws EDatabaseError.
    void saveToFile(const QString &path) const;
    // Reads and parses a file. Throws EDatabaseError (the path is named in the message).
    static DataPacket loadFromFile(const QString &path);

    // PARAMS helpers: lookup without regard to case (invalid QVariant when absent);
    // setParam replaces an existing attribute of the same name or appends one.
    QVariant param(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);

    // Nested-dataset values.
    static QVariant nestedValue(const PacketRows &rows) { return QVariant::fromValue(rows); }
    static PacketRows nestedRows(const QVariant &v) { return v.isNull() ? PacketRows() : v.value<PacketRows>(); }

    // The packet's fieldtype name and SUBTYPE for a field type (empty subtype when none);
    // empty type name for types the packet cannot carry.
    static QPair<QString, QString> packetTypeOf(TFieldType t);
};
