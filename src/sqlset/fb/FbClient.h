#pragma once
// Thin C++ layer over the Firebird 3 client (OO API of libfbclient).
//
// Everything the program does with Firebird goes through these few classes:
// the SQL dataset layer (TSQLConnection / TSQLDataSet / TSQLQuery) builds on
// them, and so do the tools that create the family databases from db/*.sql.
//
// Conventions
// - Text is QString everywhere. Attachments always use the UTF8 connection
//   character set; the server transliterates to and from the column's own
//   character set (WIN1252 in the family databases). A character that the
//   column's set cannot hold fails with the server's "Cannot transliterate"
//   error.
// - NUMERIC/DECIMAL values are exact: fb::Decimal holds the scaled integer and
//   the number of decimal places (4.35 = {435, 2}). Never a double.
// - Every failure is an fb::Error carrying the server's formatted text, the
//   SQLCODE and the first GDS code of the status vector.
// - Objects are move-only RAII owners; destroying an attachment detaches,
//   destroying an active transaction rolls it back, destroying a statement
//   frees it. Destroy statements and transactions before their attachment.
//
// Typical use:
//   fb::Attachment db = fb::Attachment::attach({.database = "/x/ZORV2014.FDB"});
//   fb::Transaction tr(db);                  // started: read committed, wait
//   fb::Statement st(db, tr, "SELECT NOME, SALDO FROM CLIENTE WHERE ID = ?");
//   st.setParams({42});
//   st.execute(tr);
//   while (st.fetch()) { QString n = st.value(0).toString(); ... }
//   tr.commit();
//
// Values bound as parameters (QVariant):
//   invalid/null QVariant -> NULL; QString; int, uint, qint64, quint64; double, float;
//   bool; QDate; QTime; QDateTime; fb::Decimal (exact); QByteArray (bytes; a
//   binary blob when the parameter is a blob); QString for a text blob.
//   The server converts a value to the parameter's own type (a QString "12.5"
//   into a NUMERIC, say), with its usual conversion errors.
// Values read from a row (QVariant; null columns give a null QVariant of the
//   column's kind, test with isNull()):
//   SMALLINT/INTEGER -> int; BIGINT -> qint64; NUMERIC/DECIMAL (scale != 0) ->
//   fb::Decimal; FLOAT/DOUBLE -> double; CHAR(n) -> QString of exactly n
//   characters (blank padded as stored; see setTrimChar); VARCHAR -> QString;
//   BOOLEAN -> bool; DATE -> QDate; TIME -> QTime; TIMESTAMP -> QDateTime;
//   BLOB SUB_TYPE TEXT -> QString; other blobs -> QByteArray.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace fb {

// Firebird SQL type codes as the client reports them (nullable bit cleared).
enum SqlType : unsigned {
    SqlText = 452,       // CHAR
    SqlVarying = 448,    // VARCHAR
    SqlShort = 500,      // SMALLINT (or NUMERIC with scale)
    SqlLong = 496,       // INTEGER (or NUMERIC with scale)
    SqlInt64 = 580,      // BIGINT (or NUMERIC with scale)
    SqlFloat = 482,
    SqlDouble = 480,
    SqlDFloat = 530,
    SqlTimestamp = 510,
    SqlBlob = 520,
    SqlArray = 540,
    SqlQuad = 550,
    SqlTypeTime = 560,
    SqlTypeDate = 570,
    SqlBoolean = 32764,
    SqlNull = 32766,
};

// Character set ids that matter here.
enum CharSetId : unsigned { CsNone = 0, CsOctets = 1, CsUnicodeFss = 3, CsUtf8 = 4, CsWin1252 = 53 };

// Exact decimal: value = units / 10^scale (scale = number of decimal places, >= 0).
struct Decimal {
    qint64 units = 0;
    int scale = 0;

    // "4.35", "-0.05", "98765432109876.54"; always scale decimal places.
    QString toString() const;
    // Parses "1234.5", "-0,05" (either separator); false on anything else or overflow.
    static bool fromString(const QString &text, Decimal *out);
    // Same value at another scale (rounds half away from zero when scale shrinks).
    Decimal rescaled(int newScale) const;
    double toDouble() const;
    bool operator==(const Decimal &o) const;  // by value: {435,2} == {4350,3}
};

// A failure reported by Firebird or by this layer.
class Error : public std::runtime_error {
public:
    Error(const QString &text, int sqlCode = 0, qint64 gdsCode = 0, bool connectionLost = false);
    QString text() const { return m_text; }  // the server's formatted status text
    int sqlCode() const { return m_sqlCode; }  // e.g. -803 unique violation, -902 cannot open
    qint64 gdsCode() const { return m_gdsCode; }  // e.g. 335544665 unique key violation
    // True when the link to the server is gone (the server stopped or restarted
    // under an open attachment, or shut it down): the attachment is dead and
    // only a new one can go on.
    bool connectionLost() const { return m_connectionLost; }

private:
    QString m_text;
    int m_sqlCode;
    qint64 m_gdsCode;
    bool m_connectionLost = false;
};

// Points FIREBIRD_LOCK at a folder of the process's own (unless the user has
// set it; see LockFolder.h) so that embedded databases work without access to
// /tmp/firebird and no other process's death can stall them. Called by every
// attach/create; harmless to call again.
void prepareEnvironment();

// The client library takes SIGINT and SIGTERM over at the first attach: on
// either it shuts every attachment down from a thread of its own and calls
// exit(0), racing the program's own way out (a crash, or a killed run told
// as a success). Before the library is first used, a signal still left at
// its default is made to kill the process as it would have, whatever the
// library does later (the batch tools: what a run stores it stores in one
// transaction and its files are written whole). A program that ends itself
// on these signals installs its handlers and calls this once, so that the
// library leaves the signal to it and the program detaches as it always
// does on its way out.
void leaveSignalsToTheProgram();

struct ConnectParams {
    // A file path (embedded), or "host:path", "host/port:path" for a server.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;  // passed on only when not empty
    QString role;      // passed on only when not empty
    // Write mode set on the file at this attach: -1 leaves it as it is,
    // 0 turns forced writes off (fast bulk loads), 1 turns them on.
    int forcedWrites = -1;
};

// True when the database string names a server ("host:path" / "host/port:path").
bool namesServer(const QString &database);

class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(Attachment &&o) noexcept;
    Attachment &operator=(Attachment &&o) noexcept;
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    static Attachment attach(const ConnectParams &p);
    // New database: page size 8192, default character set WIN1252 (or as given), dialect 3.
    static Attachment create(const ConnectParams &p, const QString &defaultCharSet = QStringLiteral("WIN1252"),
                             int pageSize = 8192);

    bool isOpen() const { return m_att != nullptr; }
    void detach();
    void drop();  // drops (deletes) the database; the attachment is closed afterwards
    Firebird::IAttachment *raw() const { return m_att; }

private:
    Firebird::IAttachment *m_att = nullptr;
};

class Transaction {
public:
    // Starts a read-committed (record version), wait, read-write transaction.
    explicit Transaction(Attachment &att, bool start = true);
    ~Transaction();  // rolls back when still active
    Transaction(Transaction &&o) noexcept;
    Transaction &operator=(Transaction &&o) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void rollback();
    bool isActive() const { return m_tra != nullptr; }
    Firebird::ITransaction *raw() const { return m_tra; }
    Attachment &attachment() const { return *m_att; }

private:
    Attachment *m_att = nullptr;
    Firebird::ITransaction *m_tra = nullptr;
};

// One column of a statement's output or one of its "?" parameters.
struct Column {
    QString name;      // alias (the name a query column comes out as)
    QString field;     // the underlying column name, empty for expressions
    QString relation;  // the table, empty for expressions
    unsigned type = 0; // SqlType
    int subType = 0;   // blob subtype (1 = text), or 1 NUMERIC / 2 DECIMAL for integer types
    unsigned length = 0;  // bytes
    int scale = 0;        // Firebird scale (<= 0: -2 for NUMERIC(15,2))
    unsigned charSet = 0;
    bool nullable = true;

    // Length in characters for CHAR/VARCHAR (bytes / bytes-per-character of its charset).
    int charLength() const;
    bool isText() const { return type == SqlText || type == SqlVarying; }
    bool isTextBlob() const { return type == SqlBlob && subType == 1; }
    bool isExactNumeric() const { return (type == SqlShort || type == SqlLong || type == SqlInt64) && scale < 0; }
};

class Statement {
public:
    // Prepares the text ("?" for parameters) within the transaction.
    Statement(Attachment &att, Transaction &tra, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const std::vector<Column> &inputs() const { return m_in; }
    const std::vector<Column> &outputs() const { return m_out; }
    // Statement kind: true for SELECT (a cursor comes back on execute).
    bool isSelect() const;
    // EXECUTE PROCEDURE with outputs: execute() fills one row, read with value().
    bool returnsSingleRow() const;
    // Firebird's statement type (isc_info_sql_stmt_*: 1 select, 2 insert, 3 update,
    // 4 delete, 8 execute procedure, 9 DDL, ...).
    unsigned statementType() const { return m_type; }

    // Binds values by position (index 0 = first "?"); missing values bind NULL.
    void setParams(const QVariantList &values);
    void setParam(int index, const QVariant &value);
    void clearParams();

    // Largest blob read per value, in bytes (-1 = whole; 0 = none, values come back empty).
    void setBlobLimit(qint64 bytes) { m_blobLimit = bytes; }
    // When on, CHAR values lose their trailing blanks (off: padded to n characters).
    void setTrimChar(bool on) { m_trimChar = on; }

    // Runs the statement in the transaction. A SELECT opens its cursor (read
    // with fetch()); anything else runs to completion.
    void execute(Transaction &tra);
    // Next row of the cursor; false at the end (the cursor is then closed).
    bool fetch();
    void closeCursor();
    bool hasCursor() const { return m_cursor != nullptr; }

    int columnCount() const { return int(m_out.size()); }
    QVariant value(int column) const;
    bool isNull(int column) const;
    QVariantList row() const;

    // Rows inserted + updated + deleted by the last execute.
    qint64 rowsAffected() const;

    Firebird::IStatement *raw() const { return m_stmt; }

private:
    void readRow();
    QVariant readColumn(int i) const;
    QByteArray readBlob(const void *blobId) const;
    Firebird::IMessageMetadata *buildInputMessage(std::vector<unsigned char> &buf);

    Attachment *m_att;
    Transaction *m_tra = nullptr;
    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    std::vector<Column> m_in, m_out;
    std::vector<unsigned char> m_outBuf;
    std::vector<unsigned> m_outOffsets, m_outNullOffsets;
    QVariantList m_params;
    QVariantList m_row;
    unsigned m_type = 0;
    qint64 m_blobLimit = -1;
    bool m_trimChar = false;
    bool m_rowValid = false;
};

// Runs one statement without parameters in the transaction; returns rows affected.
qint64 executeImmediate(Attachment &att, Transaction &tra, const QString &sql);

// Splits a script into statements: handles "SET TERM x ;" (any terminator),
// -- and /* */ comments, '...' strings and "..." identifiers. "SET NAMES",
// "SET SQL DIALECT", "CONNECT" and "CREATE DATABASE" lines are dropped (the
// caller attached already); "COMMIT" / "COMMIT WORK" and "ROLLBACK" come back
// as statements of their own for the runner to act on.
QStringList splitScript(const QString &script);

// Runs a DDL/DML script (as db/*.sql hold them) on the attachment, in one
// transaction that a COMMIT / ROLLBACK of the script ends and restarts; every
// DDL statement commits at once (as isql's AUTODDL does) so that later
// statements see its objects. What is left commits at the end. On a failing statement the
// open work is rolled back and an fb::Error is thrown whose text names the
// statement's first line after the server's text.
void executeScript(Attachment &att, const QString &script);

}  // namespace fb

Q_DECLARE_METATYPE(fb::Decimal)
