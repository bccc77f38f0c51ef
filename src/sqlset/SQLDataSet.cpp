/*
 * Runs a table, query or procedure over a TSQLConnection as a forward-only dataset, and describes
 * its columns and indexes to the code above it. Opening leads from the command text through
 * sentText and prepare to an fb::Statement, then through bindValues and execute to fetchRow, which
 * holds one row at a time in m_row. The rows are read in the connection's current transaction or,
 * with none open, in m_ownTra, which ends when the rows run out or the dataset closes. A change of
 * command text or type drops the prepared statement and the cached index definitions. InternalOpen
 * and ExecSQL start over once on a new link if the server was lost before anything that could
 * change data was sent.
 */
#include "sqlset/SQLDataSet.h"

#include <QCoreApplication>

namespace {

QStringList g_ruleArgs;
// Kept apart from the list, so that an empty list set on purpose still replaces the application's
// own arguments.
bool g_ruleArgsSet = false;

// Gives a parameter's value the form the statement binds. A null becomes an invalid QVariant
// whatever its type, and a Bcd passes its units and scale on unchanged, so nothing is rounded
// here.
QVariant toBindValue(const TParam &p)
{
    const QVariant &v = p.Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<Bcd>()) {
        const Bcd b = v.value<Bcd>();
        return QVariant::fromValue(fb::Decimal{b.units(), b.scale()});
    }
    // The declared type decides, not the type of the value: a date with a time given to an ftDate
    // parameter loses its time of day, and a string given to a blob parameter goes out as its
    // UTF-8 bytes.
    switch (p.DataType) {
    case ftDate:
        return v.toDate();
    case ftTime:
        return v.toTime();
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes: case ftOraBlob:
        return v.toByteArray();
    default:
        return v;
    }
}

// False for the types that have no bindable value; bindValues raises an error when a parameter of
// such a type holds something other than null.
bool hasDriverType(TFieldType t)
{
    switch (t) {
    case ftCursor: case ftADT: case ftArray: case ftReference: case ftDataSet: case ftInterface: case ftIDispatch:
    case ftConnection: case ftParams: case ftStream: case ftObject:
        return false;
    default:
        return true;
    }
}

}  // namespace

// ---------------------------------------------------------------- key-column rule

void SetKeyColumnRuleArguments(const QStringList &argv)
{
    g_ruleArgs = argv;
    g_ruleArgsSet = true;
}

// True unless argument 2 is exactly "design" and argument 3 differs from the word compared below.
// A missing argument reads as an empty string, so a short or empty list leaves the rule in force,
// while "design" as the last argument turns it off.
bool KeyColumnRuleInForce()
{
    const QStringList args = g_ruleArgsSet ? g_ruleArgs
                                           : (QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
    const QString p2 = args.value(2), p3 = args.value(3);
    return !(p2 == QLatin1String("design") && p3 != QLatin1String("mtoblkkj"));
}

// Two kinds of name pass: those starting with "PK_" (capitals only, no leading blank), and those
// that are "DB" in any case once blanks and control characters are cut from both ends. For " db "
// a stops at 1 and b at 3, which leaves the two characters asked for; "pk_id" fails both tests.
bool IsKeyColumnExempt(const QString &name)
{
    if (name.startsWith(QLatin1String("PK_")))
        return true;
    int a = 0, b = int(name.size());
    while (a < b && name[a].unicode() <= 0x20)
        ++a;
    while (b > a && name[b - 1].unicode() <= 0x20)
        --b;
    if (b - a != 2)
        return false;
    // Raises ASCII letters only, so the result does not depend on the locale.
    auto up = [](QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c; };
    return up(name[a]) == QLatin1Char('D') && up(name[a + 1]) == QLatin1Char('B');
}

// ---------------------------------------------------------------- field definitions

TFLDDesc DescribeColumn(const fb::Column &c, int number, int declaredPrecision)
{
    // The numbers put in FFldType are indexes into byCode in BuildFieldDef, so both places must
    // change together: 24 becomes ftTimeStamp there and 25 ftBCD.
    TFLDDesc d;
    d.FFldNum = number;
    d.FName = c.name;
    d.FNullable = c.nullable;
    d.FLen = int(c.length);
    switch (c.type) {
    case fb::SqlText:
    case fb::SqlVarying:
        // The character set sits in the low byte; the rest of the value must be masked off before
        // comparing. Byte columns give their size in bytes, text columns in characters.
        if ((c.charSet & 0xFF) == fb::CsOctets) {
            d.FFldType = c.type == fb::SqlText ? 9 : 15;
            d.FUnits1 = int(c.length);
        } else {
            d.FFldType = 1;
            d.FUnits1 = c.charLength();
            if (c.type == fb::SqlText)
                d.FSubType = 31;  // fixed length
        }
        break;
    case fb::SqlShort: case fb::SqlLong: case fb::SqlInt64:
        if (c.scale < 0) {
            d.FFldType = 25;
            // Without a declared precision the column gets the number of digits its storage can
            // hold in full: 4 for 16 bits (the largest value is 32767), 9 for 32 bits, 18 for 64
            // bits.
            const int storage = c.type == fb::SqlShort ? 4 : c.type == fb::SqlLong ? 9 : 18;
            d.FUnits1 = declaredPrecision > 0 ? declaredPrecision : storage;
            d.FUnits2 = c.scale;
        } else {
            d.FFldType = c.type == fb::SqlShort ? 5 : c.type == fb::SqlLong ? 6 : 18;
        }
        break;
    case fb::SqlFloat: case fb::SqlDouble: case fb::SqlDFloat:
        d.FFldType = 7;
        break;
    case fb::SqlTimestamp: d.FFldType = 24; break;
    case fb::SqlTypeDate: d.FFldType = 2; break;
    case fb::SqlTypeTime: d.FFldType = 10; break;
    case fb::SqlBoolean: d.FFldType = 4; break;
    case fb::SqlBlob:
        d.FFldType = 3;
        // 22 selects ftMemo, the first entry of blobBySubtype; 0 lies outside that table and
        // leaves the column an ftBlob.
        d.FSubType = c.isTextBlob() ? 22 : 0;
        d.FUnits1 = 0;  // length unknown until read
        break;
    default:
        d.FFldType = 0;
        break;
    }
    return d;
}

// Appends one field definition made from a column description. Names must be settled against the
// definitions already in defs, so columns have to be added in result order. maxBlobSize is in-out
// and may be raised to the size of a blob column.
void BuildFieldDef(TFieldDefs &defs, const TFLDDesc &desc, bool numericMapping, int &maxBlobSize)
{
    static const TFieldType byCode[] = {
        ftUnknown, ftString, ftDate, ftBlob, ftBoolean, ftSmallint, ftInteger, ftFloat, ftFMTBcd, ftBytes,
        ftTime, ftDateTime, ftWord, ftInteger, ftUnknown, ftVarBytes, ftUnknown, ftCursor, ftLargeint, ftLargeint,
        ftADT, ftArray, ftReference, ftDataSet, ftTimeStamp, ftBCD, ftWideString, ftSingle, ftShortint, ftByte,
        ftUnknown, ftUnknown, ftUnknown, ftUnknown, ftUnknown, ftVariant, ftTimeStampOffset, ftObject, ftObject};
    static const TFieldType blobBySubtype[] = {ftMemo, ftBlob, ftFmtMemo, ftParadoxOle, ftGraphic, ftDBaseOle,
                                               ftTypedBinary, ftBlob, ftBlob, ftBlob, ftWideMemo, ftOraClob,
                                               ftOraBlob, ftBlob, ftBlob};

    bool required = !desc.FNullable;
    QString name = desc.FName;
    // Field names must be unique within a result: three columns called NAME become NAME, NAME_1
    // and NAME_2. A candidate that is itself taken by an earlier column is skipped.
    if (defs.IndexOf(name) >= 0) {
        for (int n = 1;; ++n) {
            const QString candidate = QStringLiteral("%1_%2").arg(desc.FName).arg(n);
            if (defs.IndexOf(candidate) < 0) {
                name = candidate;
                break;
            }
        }
    }
    int code = desc.FFldType;
    int units1 = desc.FUnits1, units2 = desc.FUnits2;
    if (code == 8 || code == 25) {
        // DescribeColumn passes the scale as a negative number. Precision is then raised to at
        // least the scale, so that 4 digits with scale 5 become 5 and 5.
        units2 = std::abs(units2);
        if (units1 < units2)
            units1 = units2;
        // Decides between ftBCD (25) and ftFMTBcd (8). Precision 9 with scale 2 stays ftBCD;
        // precision 18 with scale 2 exceeds 14 digits and becomes ftFMTBcd, as does a scale above
        // 4. numericMapping forces ftFMTBcd for the whole lot.
        if (units1 > 14 || units2 > 4 || numericMapping) {
            code = 8;
            units1 = std::min(units1, 32);
        }
    }
    TFieldType type = (code >= 0 && code < int(std::size(byCode))) ? byCode[code] : ftUnknown;
    // The test sees the name after duplicates were renamed, so a second DB column, now DB_1, keeps
    // its required mark.
    if (KeyColumnRuleInForce() && IsKeyColumnExempt(name))
        required = false;

    int size = 0, precision = 0;
    switch (code) {
    case 1: case 9: case 15: case 22: case 26:
        // A text or byte column of length zero turns into ftUnknown, and fetchRow delivers null
        // for such a column.
        size = units1;
        if (size == 0)
            type = ftUnknown;
        break;
    case 3:
        size = units1;
        if (desc.FSubType >= 22 && desc.FSubType <= 36)
            type = blobBySubtype[desc.FSubType - 22];
        break;
    case 5: case 12:
        // A 16-bit code with a length other than two bytes is not trusted to be one and becomes
        // ftUnknown.
        if (desc.FLen != 2)
            type = ftUnknown;
        break;
    case 6:
        if (desc.FSubType == 29) {
            type = ftAutoInc;
            required = false;
        }
        break;
    case 7:
        if (desc.FSubType == 21)
            type = ftCurrency;
        break;
    case 8: case 25:
        // For exact numerics Size carries the number of decimals, not a length; fetchRow rescales
        // values to it.
        size = units2;
        precision = units1;
        break;
    case 20: case 21:
        size = units2;
        precision = units1;
        break;
    default:
        break;
    }

    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Precision = precision;
    // Counts from 1 and is taken before the append, so it matches the column's position in the
    // result.
    def.FieldNo = int(defs.size()) + 1;
    def.InternalCalcField = desc.FCalcField;
    if (required)
        def.Attributes |= faRequired;
    if (desc.FFLDRights == 1)
        def.Attributes |= faReadonly;
    // 31 is the mark DescribeColumn sets for fixed-length text.
    if (desc.FSubType == 31)
        def.Attributes |= faFixed;
    defs.append(def);
    // -1 asks for whole blobs; raising it to a column's size would cut every
    // blob read after the statement is prepared again (a reconnect).
    if (isBlobType(type) && maxBlobSize >= 0 && size > maxBlobSize)
        maxBlobSize = size;
}

// ---------------------------------------------------------------- TCustomSQLDataSet

TCustomSQLDataSet::TCustomSQLDataSet(const QString &name) : TDataSet(name) {}

// Errors of Close are swallowed because a destructor must not throw. The statement and its
// transaction are released even then, and before the connection forgets this dataset.
TCustomSQLDataSet::~TCustomSQLDataSet()
{
    try {
        Close();
    } catch (...) {
    }
    releaseStatement();
    if (m_conn)
        m_conn->unregisterDataSet(this);
}

// A prepared statement belongs to the attachment it was made on, so it is released before the
// connection is exchanged.
void TCustomSQLDataSet::SetSQLConnection(TSQLConnection *conn)
{
    if (conn == m_conn)
        return;
    if (Active())
        Close();
    releaseStatement();
    if (m_conn)
        m_conn->unregisterDataSet(this);
    m_conn = conn;
    if (m_conn) {
        m_conn->registerDataSet(this);
        // Zero counts as "not set" and is filled from the "BlobSize" line, in kilobytes; a missing
        // line or one that is no number gives -1, whole blobs. The line is read at this moment, so
        // the connection's Params must be filled before the dataset is attached to it.
        if (MaxBlobSize == 0) {
            bool ok = false;
            const int kb = m_conn->Params.Values(QStringLiteral("BlobSize")).trimmed().toInt(&ok);
            MaxBlobSize = ok ? kb : -1;
        }
    }
}

// Setting the same text again, apart from outer blanks, changes nothing and keeps parameters,
// their values and the prepared statement. Any other text discards all of these together with
// SortFieldNames, so the sort order has to be set after the text.
void TCustomSQLDataSet::SetCommandText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_commandText)
        return;
    CheckInactive();
    if (Prepared())
        freeStatement();
    m_params.clear();
    m_references.clear();
    SortFieldNames.clear();
    m_commandText = trimmed;
    // Without a connection, with ParamCheck off or for a table, the parameter list stays empty
    // after the change.
    if (m_conn && !trimmed.isEmpty() && ParamCheck && m_commandType != ctTable)
        rebuildParams(trimmed, false);
}

// Changing the type also clears the command text, so the type has to be set before the text.
void TCustomSQLDataSet::SetCommandType(TSQLCommandType t)
{
    if (t == m_commandType)
        return;
    CheckInactive();
    if (Prepared())
        freeStatement();
    m_params.clear();
    m_references.clear();
    SortFieldNames.clear();
    m_commandText.clear();
    m_commandType = t;
}

QString TCustomSQLDataSet::DbxCommandType() const
{
    switch (m_commandType) {
    case ctTable: return QStringLiteral("Dbx.Table");
    case ctStoredProc: return QStringLiteral("Dbx.StoredProcedure");
    case ctServerMethod: return QStringLiteral("DataSnap.ServerMethod");
    default: return QStringLiteral("Dbx.SQL");
    }
}

// The reverse of DbxCommandType; a kind it does not know becomes a query.
void TCustomSQLDataSet::SetDbxCommandType(const QString &kind)
{
    if (kind == QLatin1String("Dbx.StoredProcedure"))
        SetCommandType(ctStoredProc);
    else if (kind == QLatin1String("DataSnap.ServerMethod"))
        SetCommandType(ctServerMethod);
    else if (kind == QLatin1String("Dbx.Table"))
        SetCommandType(ctTable);
    else
        SetCommandType(ctQuery);
}

// The reference points into m_params, which a change of command text empties or replaces, so it
// must not be kept across one.
TParam &TCustomSQLDataSet::ParamByName(const QString &name)
{
    if (TParam *p = m_params.FindParam(name))
        return *p;
    DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Makes one input parameter for each distinct name, in order of first appearance. With ":A, :A,
// :B" the list holds A and B, while m_references, filled in prepare, keeps A, A, B so that each
// marker gets its value.
void TCustomSQLDataSet::rebuildParams(const QString &text, bool keepValues)
{
    const sqlset::ParsedParams parsed = sqlset::parseParams(text);
    TParams fresh;
    for (const QString &n : parsed.references)
        if (!fresh.FindParam(n))
            fresh.append(TParam(n, ptInput));
    if (keepValues)
        fresh.AssignValues(m_params);
    m_params = fresh;
}

void TCustomSQLDataSet::checkConnection()
{
    if (!m_conn)
        DatabaseError(QStringLiteral("SQLConnection property required for this operation"));
    if (!m_conn->Connected())
        m_conn->Open();
}

// Builds the text that goes to the server. A table name is quoted, and the schema name with it; a
// procedure's text is appended as it stands.
QString TCustomSQLDataSet::sentText() const
{
    const QString quote = m_conn ? m_conn->QuoteChar() : QStringLiteral("\"");
    QString text;
    switch (m_commandType) {
    case ctTable: {
        QString table = sqlset::quoteName(m_commandText, quote);
        if (!SchemaName.isEmpty())
            table = sqlset::quoteName(SchemaName, quote) + QLatin1Char('.') + table;
        text = QStringLiteral("select * from ") + table;
        // SortFieldNames separates names with semicolons, SQL with commas: "A;B" gives "order by
        // A,B". The names are not quoted.
        if (!SortFieldNames.isEmpty())
            text += QStringLiteral(" order by ") + QString(SortFieldNames).replace(QLatin1Char(';'), QLatin1Char(','));
        return text;
    }
    case ctStoredProc:
    case ctServerMethod:
        return QStringLiteral("select * from ") + m_commandText;
    default:
        // The server knows only "?" markers, so ":NAME" references are replaced first. An "order
        // by" already in the query wins over SortFieldNames.
        text = ParamCheck ? sqlset::parseParams(m_commandText).positional : m_commandText;
        if (!SortFieldNames.isEmpty() && !sqlset::hasOrderBy(text))
            text += QStringLiteral(" order by ") + QString(SortFieldNames).replace(QLatin1Char(';'), QLatin1Char(','));
        return text;
    }
}

// Does nothing when a statement exists, so a new SortFieldNames or MaxBlobSize takes effect only
// once the old statement has been freed.
void TCustomSQLDataSet::prepare()
{
    if (m_stmt)
        return;
    const QString text = sentText();
    // Stays empty when names were not parsed; bindValues then goes by the order of the parameter
    // list.
    m_references = (ParamCheck && m_commandType == ctQuery) ? sqlset::parseParams(m_commandText).references : QStringList();
    m_conn->serverCall([&] {
        fb::Attachment &att = m_conn->attachment();
        if (fb::Transaction *t = m_conn->currentTransaction()) {
            m_stmt = std::make_unique<fb::Statement>(att, *t, text);
        } else {
            // Preparing needs a transaction too. With none open a short one serves and ends at
            // once; the statement outlives it and is run later in another.
            fb::Transaction tmp(att);
            m_stmt = std::make_unique<fb::Statement>(att, tmp, text);
            tmp.commit();
        }
    });
    // Kilobytes become bytes, 32 giving 32768; the 64-bit product keeps sizes of 2 GB and more
    // from overflowing. Any negative MaxBlobSize passes as -1.
    qint64 limit = -1;
    if (MaxBlobSize == 0)
        limit = 0;
    else if (MaxBlobSize > 0)
        limit = qint64(MaxBlobSize) * 1024;
    m_stmt->setBlobLimit(limit);
    m_stmt->setTrimChar(m_conn->trimChar());
}

void TCustomSQLDataSet::SetPrepared(bool on)
{
    if (on) {
        checkConnection();
        prepare();
    } else if (Prepared()) {
        if (Active())
            Close();
        freeStatement();
    }
}

// Returns one value per marker. Output and result parameters go as null, and so does a null value
// of a type that could not be bound otherwise, because the null test comes before the type test.
QVariantList TCustomSQLDataSet::bindValues() const
{
    QVariantList values;
    auto one = [&](const TParam &p) {
        if (p.ParamType == ptOutput || p.ParamType == ptResult)
            return QVariant();
        if (!p.Value().isValid() || p.Value().isNull())
            return QVariant();
        if (!hasDriverType(p.DataType))
            DatabaseError(QStringLiteral("No value for parameter '%1'").arg(p.Name));
        return toBindValue(p);
    };
    if (!m_references.isEmpty()) {
        for (const QString &n : m_references) {
            // A reference without a parameter of its name is sent as null, not refused.
            const TParam *p = m_params.FindParam(n);
            values << (p ? one(*p) : QVariant());
        }
    } else {
        for (const TParam &p : m_params)
            values << one(p);
    }
    return values;
}

// Frees the statement and then gives the connection a chance to close, which is why the statement
// must be gone first. The index definitions go as well, since they were read for this statement's
// table.
void TCustomSQLDataSet::freeStatement()
{
    if (m_stmt) {
        m_stmt->closeCursor();
        m_stmt.reset();
    }
    m_indexDefs.clear();
    m_indexDefsLoaded = false;
    if (m_conn)
        m_conn->DisconnectWhenIdle();
}

// Unlike freeStatement this also rolls back the dataset's own transaction and never asks the
// connection to close. The destructor, a change of connection and the retry loops use it.
void TCustomSQLDataSet::releaseStatement()
{
    if (m_stmt)
        m_stmt->closeCursor();
    endCursorTransaction(false);
    m_stmt.reset();
    m_indexDefs.clear();
    m_indexDefsLoaded = false;
}

// Ends only a transaction this dataset started; one of the connection's stack is merely forgotten,
// as ending it is up to its owner. A server error is not raised here, but a lost link is still
// recorded on the connection.
void TCustomSQLDataSet::endCursorTransaction(bool commit)
{
    if (m_ownTra) {
        try {
            if (m_ownTra->isActive())
                commit ? m_ownTra->commit() : m_ownTra->rollback();
        } catch (const fb::Error &e) {
            // A reading transaction that cannot end cleanly is rolled back on release.
            if (m_conn)
                m_conn->noteServerError(e);
        }
        m_ownTra.reset();
    }
    m_cursorTra = nullptr;
}

// Closes the cursor when the transaction it reads in is about to end; datasets reading in another
// transaction are untouched. The current row stays in m_row, but the dataset stands at the end.
void TCustomSQLDataSet::transactionEnding(fb::Transaction *t)
{
    if (m_cursorTra != t)
        return;
    if (m_stmt)
        m_stmt->closeCursor();
    m_cursorTra = nullptr;
    SetEof(true);
}

void TCustomSQLDataSet::InternalOpen()
{
    if (m_commandText.isEmpty())
        DatabaseError(QStringLiteral("Missing query, table name or procedure name"));
    for (int attempt = 0;; ++attempt) {
        checkConnection();
        // Noted before anything can fail: work done earlier in an open transaction is gone with a
        // lost link, so running this statement alone on a new one would be wrong, and the error
        // goes to the caller.
        const bool inTransaction = m_conn->InTransaction();
        bool sent = false;
        try {
            prepare();
            if (!m_stmt->isSelect() && !m_stmt->returnsSingleRow()) {
                // Refused before running: a statement that returns no rows must not
                // change data on its way to this error.
                freeStatement();
                DatabaseError(QStringLiteral("Cursor not returned from Query"));
            }
            const QVariantList values = bindValues();
            m_conn->serverCall([&] {
                fb::Transaction *t = m_conn->currentTransaction();
                if (!t) {
                    m_ownTra = std::make_unique<fb::Transaction>(m_conn->attachment());
                    t = m_ownTra.get();
                }
                // Remembered so that transactionEnding can tell whether this cursor is affected.
                m_cursorTra = t;
                m_stmt->setParams(values);
                // A select reads only; a procedure may write.
                sent = !m_stmt->isSelect();
                m_stmt->execute(*t);
            });
            break;
        } catch (...) {
            // The server went away since the last use: a new link runs it.
            if (attempt == 0 && m_conn && m_conn->ConnectionLost() && !sent && !inTransaction) {
                releaseStatement();
                continue;
            }
            throw;
        }
    }
    m_rowsAffected = 0;

    TFieldDefs &defs = FieldDefs();
    defs.clear();
    const auto &cols = m_stmt->outputs();
    for (int i = 0; i < int(cols.size()); ++i) {
        const fb::Column &c = cols[size_t(i)];
        // Zero means "not known" and makes DescribeColumn fall back to the digits of the storage
        // type.
        int precision = 0;
        if (c.isExactNumeric())
            precision = m_conn->declaredPrecision(c.relation, c.field, 0);
        BuildFieldDef(defs, DescribeColumn(c, i + 1, precision), NumericMapping, MaxBlobSize);
    }
    // fetchRow reads the first row at once; if there is none, it sets Eof while Bof stays set,
    // which marks an empty result.
    m_rowNo = 0;
    m_row.clear();
    SetBof(true);
    SetEof(false);
    fetchRow();
}

// Moves to the next row, or sets Eof and leaves the last row in m_row.
void TCustomSQLDataSet::fetchRow()
{
    bool got = false;
    m_conn->serverCall([&] {
        // A statement returning a single row has no cursor: execute already brought the row. The
        // test for m_rowNo 0 hands it out once, so the following Next finds nothing and reaches
        // the end.
        if (m_stmt->hasCursor()) {
            got = m_stmt->fetch();
        } else if (m_stmt->returnsSingleRow() && m_rowNo == 0) {
            got = !m_stmt->row().isEmpty();
        }
    });
    if (!got) {
        SetEof(true);
        // Nothing more to read: the reading transaction ends now.
        endCursorTransaction(true);
        return;
    }
    const QVariantList raw = m_stmt->row();
    const TFieldDefs &defs = FieldDefs();
    m_row.clear();
    m_row.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QVariant &v = raw[i];
        if (!v.isValid() || v.isNull()) {
            m_row << QVariant();
            continue;
        }
        const TFieldDef &d = defs[i];
        if (v.userType() == qMetaTypeId<fb::Decimal>()) {
            const fb::Decimal dec = v.value<fb::Decimal>();
            // Brings the value to the field's number of decimals, so a column has the same scale
            // in all rows.
            m_row << QVariant::fromValue(Bcd(dec.units, dec.scale).rescaled(d.Size));
        } else if (d.DataType == ftUnknown) {
            m_row << QVariant();
        } else {
            m_row << v;
        }
    }
    ++m_rowNo;
    SetBof(m_rowNo == 1);
}

void TCustomSQLDataSet::InternalClose()
{
    m_closing = true;
    try {
        if (m_stmt)
            m_stmt->closeCursor();
        endCursorTransaction(true);
        m_row.clear();
        m_rowNo = 0;
        // With KeepConnection on the statement stays prepared, and opening again only binds and
        // runs it. With it off, the last dataset on the connection frees its statement so that the
        // connection can close.
        if (!m_conn || (!m_conn->KeepConnection && m_conn->DataSetCount() < 2))
            freeStatement();
    } catch (...) {
        m_closing = false;
        throw;
    }
    m_closing = false;
}

void TCustomSQLDataSet::First()
{
    CheckActive();
    // With no more than one row read the cursor is not run again, except for an empty result whose
    // cursor is still held.
    if (m_rowNo <= 1 && !(m_rowNo == 0 && Eof() && m_stmt && m_stmt->hasCursor())) {
        SetBof(true);
        return;
    }
    // Forward-only: going back to the start runs the cursor again.
    if (m_stmt)
        m_stmt->closeCursor();
    endCursorTransaction(true);
    // Takes the parameter values as they are now, not those of the last Open. The field
    // definitions are kept, and a link found lost here is reported without a second try.
    const QVariantList values = bindValues();
    m_conn->serverCall([&] {
        fb::Transaction *t = m_conn->currentTransaction();
        if (!t) {
            m_ownTra = std::make_unique<fb::Transaction>(m_conn->attachment());
            t = m_ownTra.get();
        }
        m_cursorTra = t;
        m_stmt->setParams(values);
        m_stmt->execute(*t);
    });
    m_rowNo = 0;
    SetEof(false);
    fetchRow();
}

void TCustomSQLDataSet::Next()
{
    CheckActive();
    if (Eof())
        return;
    if (!m_stmt || (!m_stmt->hasCursor() && !m_stmt->returnsSingleRow())) {
        SetEof(true);
        return;
    }
    fetchRow();
}

// An index outside the current row, or no row at all, gives an invalid QVariant and no error.
QVariant TCustomSQLDataSet::GetFieldValue(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_row.size())
        return {};
    return m_row[fieldIndex];
}

// Runs the query anew and ends up on the first row; the former position is not restored.
void TCustomSQLDataSet::Refresh()
{
    CheckActive();
    Close();
    Open();
}

// Runs the statement and returns the rows affected. In an open transaction of the connection the
// change waits for its owner's commit; otherwise it gets a transaction of its own, committed
// before the call returns.
int TCustomSQLDataSet::ExecSQL(bool execDirect)
{
    CheckInactive();
    checkConnection();
    m_rowsAffected = 0;
    // The text goes out as written, with no parameters bound.
    if (execDirect) {
        m_rowsAffected = m_conn->ExecuteDirect(m_commandText);
        return int(m_rowsAffected);
    }
    if (m_commandText.isEmpty())
        DatabaseError(QStringLiteral("No SQL statement available"));
    for (int attempt = 0;; ++attempt) {
        checkConnection();
        // A statement prepared just for this call is freed at the end, also after an error; one
        // the caller prepared stays for the next run.
        const bool wasPrepared = Prepared();
        const bool inTransaction = m_conn->InTransaction();
        bool sent = false;
        // Declared outside the try block so that the handler can still roll it back.
        std::unique_ptr<fb::Transaction> own;
        try {
            prepare();
            const QVariantList values = bindValues();
            m_conn->serverCall([&] {
                fb::Transaction *t = m_conn->currentTransaction();
                if (!t) {
                    own = std::make_unique<fb::Transaction>(m_conn->attachment());
                    t = own.get();
                }
                m_stmt->setParams(values);
                // Set before execute: if the link breaks during the call, nobody can tell whether
                // the server carried the statement out, and a second run could insert the same
                // rows twice.
                sent = true;
                m_stmt->execute(*t);
                m_stmt->closeCursor();
                m_rowsAffected = m_stmt->rowsAffected();
                if (own)
                    own->commit();
            });
        } catch (...) {
            if (own && own->isActive()) {
                // A failing rollback is swallowed so that the caller sees the error that caused
                // it.
                try {
                    own->rollback();
                } catch (...) {
                }
            }
            // The transaction must be gone before freeStatement, which may close the connection.
            own.reset();
            const bool retry = attempt == 0 && m_conn->ConnectionLost() && !sent && !inTransaction;
            if (retry)
                releaseStatement();
            else if (!wasPrepared && m_stmt)
                freeStatement();
            // Lost before the statement reached the server: a new link runs it.
            if (retry)
                continue;
            throw;
        }
        if (!wasPrepared)
            freeStatement();
        return int(m_rowsAffected);
    }
}

// ---------------------------------------------------------------- index definitions, keys

void TCustomSQLDataSet::loadIndexDefs()
{
    m_indexDefs.clear();
    // Set before the early returns, so a command without a single table is not examined again on
    // each call. The flag is reset when the statement is freed or released.
    m_indexDefsLoaded = true;
    if (!GetMetadata || m_commandType == ctStoredProc || m_commandType == ctServerMethod)
        return;
    const QString table = m_commandType == ctTable ? m_commandText : sqlset::singleTableName(m_commandText);
    if (table.isEmpty())
        return;
    checkConnection();
    struct Idx {
        QString name;
        QStringList cols;
        bool unique = false, primary = false, descending = false;
    };
    std::vector<Idx> list;
    m_conn->serverCall([&] {
        fb::Attachment &att = m_conn->attachment();
        // The catalogue is read in a short transaction of its own, even while one of the stack is
        // open. The query gives one row per index column; its order puts the primary key first and
        // keeps the columns of an index together and in sequence, which the grouping below relies
        // on.
        fb::Transaction tr(att);
        fb::Statement st(att, tr,
                         QStringLiteral(
                             "SELECT TRIM(i.RDB$INDEX_NAME), TRIM(s.RDB$FIELD_NAME), COALESCE(i.RDB$UNIQUE_FLAG, 0), "
                             "COALESCE(i.RDB$INDEX_TYPE, 0), TRIM(rc.RDB$CONSTRAINT_TYPE) "
                             "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                             "LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                             "WHERE i.RDB$RELATION_NAME = ? AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0 "
                             "ORDER BY CASE WHEN rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' THEN 0 ELSE 1 END, "
                             "i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
        st.setParams({table});
        st.execute(tr);
        while (st.fetch()) {
            const QString name = st.value(0).toString();
            // A new name starts a new index. Rows (I1, A), (I1, B), (I2, C) give I1 with "A;B" and
            // I2 with "C".
            if (list.empty() || list.back().name != name) {
                Idx idx;
                idx.name = name;
                idx.unique = st.value(2).toInt() == 1;
                idx.descending = st.value(3).toInt() == 1;
                idx.primary = st.value(4).toString() == QLatin1String("PRIMARY KEY");
                list.push_back(idx);
            }
            list.back().cols << st.value(1).toString();
        }
        tr.commit();
    });
    const bool rule = KeyColumnRuleInForce();
    const TFieldDefs &defs = FieldDefs();
    for (const Idx &idx : list) {
        // An index with a column missing from the result cannot identify its rows and is left out.
        // Before the first open there are no field definitions, and every index is kept.
        if (!defs.isEmpty()) {
            bool all = true;
            for (const QString &c : idx.cols)
                all = all && defs.IndexOf(c) >= 0;
            if (!all)
                continue;
        }
        TIndexDef def;
        def.Name = idx.name;
        def.Fields = idx.cols.join(QLatin1Char(';'));
        if (idx.primary)
            def.Options |= ixPrimary;
        if (idx.unique)
            def.Options |= ixUnique;
        if (idx.descending) {
            def.Options |= ixDescending;
            def.DescFields = def.Fields;
        }
        // The index stays listed but no longer counts as a key, so PSGetKeyFields passes over it.
        // The joined list is tested as one string: "DB" alone is exempt, "DB;NR" is not, and
        // "PK_A;NR" is, through its prefix.
        if (rule && IsKeyColumnExempt(def.Fields))
            def.Options &= ~(ixPrimary | ixUnique);
        m_indexDefs.append(def);
    }
}

TIndexDefs &TCustomSQLDataSet::IndexDefs()
{
    if (!m_indexDefsLoaded)
        loadIndexDefs();
    return m_indexDefs;
}

// Collects the columns of all index definitions, unique or not; a column used by two indexes
// appears twice and counts twice.
int TCustomSQLDataSet::GetKeyFieldNames(QStringList &list)
{
    list.clear();
    for (const TIndexDef &d : IndexDefs())
        for (const QString &f : d.Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            list << f;
    return int(list.size());
}

QString TCustomSQLDataSet::PSGetTableName()
{
    return m_commandType == ctTable ? m_commandText : sqlset::singleTableName(m_commandText);
}

// Fields marked pfInKey win over any index. Otherwise the first primary or unique index whose
// columns all exist as fields is taken, and since loadIndexDefs lists the primary key first, it is
// preferred. An empty result means no key was found.
QString TCustomSQLDataSet::PSGetKeyFields()
{
    if (m_commandType == ctStoredProc || m_commandType == ctServerMethod)
        return {};
    QStringList keys;
    for (const auto &f : Fields())
        if (f->ProviderFlags & pfInKey)
            keys << f->FieldName();
    if (!keys.isEmpty())
        return keys.join(QLatin1Char(';'));
    for (const TIndexDef &d : IndexDefs()) {
        if (!(d.Options & (ixPrimary | ixUnique)))
            continue;
        bool all = true;
        if (FieldCount() > 0)
            for (const QString &f : d.Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                all = all && FindField(f);
        if (all)
            return d.Fields;
    }
    return {};
}

// A mask of 0 returns all definitions; otherwise one shared option bit is enough.
TIndexDefs TCustomSQLDataSet::PSGetIndexDefs(int optionsMask)
{
    TIndexDefs out;
    if (m_commandType == ctStoredProc || m_commandType == ctServerMethod)
        return out;
    for (const TIndexDef &d : IndexDefs())
        if (optionsMask == 0 || (d.Options & optionsMask))
            out.append(d);
    return out;
}

// Values are bound by position to "?" markers. Bcd is converted as in toBindValue; everything else
// is passed on as it is.
int TCustomSQLDataSet::PSExecuteStatement(const QString &sql, const QVariantList &params)
{
    if (!m_conn)
        DatabaseError(QStringLiteral("SQLConnection property required for this operation"));
    QVariantList values;
    for (const QVariant &v : params) {
        if (v.userType() == qMetaTypeId<Bcd>()) {
            const Bcd b = v.value<Bcd>();
            values << QVariant::fromValue(fb::Decimal{b.units(), b.scale()});
        } else {
            values << v;
        }
    }
    return m_conn->ExecutePositional(sql, values);
}

bool TCustomSQLDataSet::PSInTransaction() { return m_conn && m_conn->InTransaction(); }

void TCustomSQLDataSet::PSStartTransaction()
{
    if (!m_conn)
        DatabaseError(QStringLiteral("SQLConnection property required for this operation"));
    m_conn->BeginTransaction(xilREADCOMMITTED);
}

// Without a connection or transaction support this returns silently, whereas PSStartTransaction
// raises an error when there is no connection.
void TCustomSQLDataSet::PSEndTransaction(bool commit)
{
    if (!m_conn || !m_conn->TransactionsSupported())
        return;
    TDBXTransaction *innermost = nullptr;  // not held: the connection takes its open one
    commit ? m_conn->CommitFreeAndNil(innermost) : m_conn->RollbackFreeAndNil(innermost);
}

QString TCustomSQLDataSet::PSGetQuoteChar() { return m_conn ? m_conn->QuoteChar() : QString(); }

void TCustomSQLDataSet::PSSetCommandText(const QString &text)
{
    if (!text.isEmpty())
        SetCommandText(text);
}

void TCustomSQLDataSet::PSSetParams(const TParams &params)
{
    if (!params.isEmpty()) {
        // An empty list takes over the given parameters whole, types included; an existing list
        // keeps its own parameters and receives values. The dataset is closed afterwards, so the
        // new values count from the next Open.
        if (m_params.isEmpty())
            m_params = params;
        else
            m_params.AssignValues(params);
    }
    Close();
}

void TCustomSQLDataSet::PSReset()
{
    if (Active()) {
        Close();
        Open();
    }
}

// ---------------------------------------------------------------- TSQLQuery

void TSQLStrings::Clear()
{
    m_lines.clear();
    // Each change calls back into sqlChanged, which closes the query and parses the text again.
    // Adding ten lines does so ten times, SetText once.
    m_onChange();
}

void TSQLStrings::Add(const QString &line)
{
    m_lines.append(line);
    m_onChange();
}

// Line ends are unified before splitting, and one empty last piece is dropped: "a\r\nb\n" gives
// the lines a and b, which Text() joins to "a\nb\n". An empty text gives no lines.
void TSQLStrings::SetText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = t.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_onChange();
}

QString TSQLStrings::Text() const
{
    QString out;
    for (const QString &l : m_lines)
        out += l + QLatin1Char('\n');
    return out;
}

TSQLQuery::TSQLQuery(const QString &name) : TCustomSQLDataSet(name), SQL([this] { sqlChanged(); })
{
    // With this off loadIndexDefs does not query the catalogue, so key columns come from the
    // fields' pfInKey flags unless it is switched on.
    GetMetadata = false;
}

// An open query is closed first, since the base setter insists on an inactive dataset.
void TSQLQuery::sqlChanged()
{
    Close();
    if (Prepared())
        freeStatement();
    const QString text = SQL.Text().trimmed();
    if (ParamCheck) {
        // The base setter would clear the values; a query keeps same-named ones.
        const TParams old = Params();
        TCustomSQLDataSet::SetCommandText(text);
        // The old list goes back in place because rebuildParams takes the values from it; names no
        // longer in the text drop out. Without a connection or with an empty text no parameters
        // remain.
        Params() = old;
        if (SQLConnection() && !text.isEmpty())
            rebuildParams(text, true);
        else
            Params().clear();
    } else {
        // With ParamCheck off nothing derives parameters from the text, so the caller's list
        // survives the change whole.
        const TParams old = Params();
        TCustomSQLDataSet::SetCommandText(text);
        Params() = old;
    }
}
