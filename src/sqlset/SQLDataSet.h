#pragma once
// SQL datasets: read-only, forward-only cursors over one statement on a
// TSQLConnection. TSQLDataSet takes its statement in CommandText, TSQLQuery in
// SQL. Named parameters (":NAME") become positional markers; a parameter that
// was never given a value is bound as NULL.
//
// The key-column rule: columns named "PK_..." and the database-context column
// "DB" are never required in field definitions and never make an index
// primary or unique, so client datasets accept rows where they are null and
// providers never key on them. It is off only in the developer mode (second
// command-line argument "design" and third not "mtoblkkj").

#include "platform/data/DataSet.h"
#include "platform/data/ProviderSupport.h"
#include "sqlset/SQLConnection.h"

#include <memory>

enum TSQLCommandType { ctQuery, ctTable, ctStoredProc, ctServerMethod };

// ---------------------------------------------------------------- key-column rule

// The command line the rule reads (argv[0] is the program). Defaults to the
// running application's arguments; tests set their own.
void SetKeyColumnRuleArguments(const QStringList &argv);
bool KeyColumnRuleInForce();
// True for "PK_..." (exact case) and for "DB" with blanks/control characters
// around it and any letter case.
bool IsKeyColumnExempt(const QString &name);

// One result column as the field-definition builder sees it.
struct TFLDDesc {
    int FFldNum = 0;
    QString FName;
    int FFldType = 0;   // driver type code (1 string, 3 blob, 8 FMTBcd, 25 BCD, ...)
    int FSubType = 0;
    int FUnits1 = 0;    // precision or length
    int FUnits2 = 0;    // scale
    int FLen = 0;       // size in bytes
    int FFLDRights = 0; // 1 = read-only
    bool FNullable = true;
    bool FCalcField = false;
};

// Maps a Firebird column to its description (type code, sizes in characters).
TFLDDesc DescribeColumn(const fb::Column &c, int number, int declaredPrecision);
// Appends the definition of one column to defs, with the name, type, size and
// required rules of the layer (see the .cpp). MaxBlobSize may grow.
void BuildFieldDef(TFieldDefs &defs, const TFLDDesc &desc, bool numericMapping, int &maxBlobSize);

// ---------------------------------------------------------------- datasets

class TCustomSQLDataSet : public TDataSet, public IProviderSupport {
public:
    explicit TCustomSQLDataSet(const QString &name = QString());
    ~TCustomSQLDataSet() override;

    // --- properties
    TSQLConnection *SQLConnection() const { return m_conn; }
    void SetSQLConnection(TSQLConnection *conn);
    QString CommandText() const { return m_commandText; }
    virtual void SetCommandText(const QString &text);
    TSQLCommandType CommandType() const { return m_commandType; }
    void SetCommandType(TSQLCommandType t);
    QString DbxCommandType() const;
    void SetDbxCommandType(const QString &kind);
    TParams &Params() { return m_params; }
    const TParams &Params() const { return m_params; }
    TParam &ParamByName(const QString &name);  // "<Name>: Parameter 'X' not found"
    bool ParamCheck = true;
    int MaxBlobSize = 0;  // KB; -1 whole blobs
    bool GetMetadata = true;
    bool NumericMapping = false;
    QString SchemaName;
    QString SortFieldNames;

    // --- running
    int ExecSQL(bool execDirect = false);
    int RowsAffected() const { return int(m_rowsAffected); }
    bool Prepared() const { return m_stmt != nullptr; }
    void SetPrepared(bool on);
    void Refresh();

    // --- metadata
    TIndexDefs &IndexDefs();
    int GetKeyFieldNames(QStringList &list);

    // --- navigation (forward only)
    void First() override;
    void Next() override;
    QVariant GetFieldValue(int fieldIndex) const override;
    int RecNo() const override { return -1; }

    // --- provider support
    QString PSGetTableName() override;
    QString PSGetKeyFields() override;
    TIndexDefs PSGetIndexDefs(int optionsMask) override;
    int PSExecuteStatement(const QString &sql, const QVariantList &params) override;
    bool PSInTransaction() override;
    void PSStartTransaction() override;
    void PSEndTransaction(bool commit) override;
    QString PSGetQuoteChar() override;
    bool PSIsSQLBased() override { return true; }
    void PSSetCommandText(const QString &text) override;
    void PSSetParams(const TParams &params) override;
    TParams PSGetParams() override { return m_params; }
    void PSReset() override;
    TDataSet &PSDataSet() override { return *this; }
    // "LCID" packet attribute.
    int PSGetLocaleCode() const { return m_conn ? m_conn->LocaleCode() : 0; }

    // For the connection: true while the cursor is open (and not being closed).
    bool isOpenForConnection() const { return Active() && !m_closing; }
    // For the connection: drops the cursor and the statement (connection closing).
    void releaseStatement();
    // For the connection: the transaction t is ending; a cursor reading in it stops.
    void transactionEnding(fb::Transaction *t);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    // Rebuilds Params from the statement text; keepValues copies values of same-named ones.
    void rebuildParams(const QString &text, bool keepValues);
    void freeStatement();  // unprepare: runs the connection's idle check

private:
    void checkConnection();
    void prepare();
    QVariantList bindValues() const;
    QString sentText() const;
    void fetchRow();
    void endCursorTransaction(bool commit);
    void loadIndexDefs();

    TSQLConnection *m_conn = nullptr;
    QString m_commandText;
    TSQLCommandType m_commandType = ctQuery;
    TParams m_params;
    QStringList m_references;  // parameter names in marker order
    std::unique_ptr<fb::Statement> m_stmt;
    std::unique_ptr<fb::Transaction> m_ownTra;  // used when no transaction of the stack is open
    fb::Transaction *m_cursorTra = nullptr;
    QVariantList m_row;
    int m_rowNo = 0;
    qint64 m_rowsAffected = 0;
    TIndexDefs m_indexDefs;
    bool m_indexDefsLoaded = false;
    bool m_closing = false;
};

class TSQLDataSet : public TCustomSQLDataSet {
public:
    explicit TSQLDataSet(const QString &name = QString()) : TCustomSQLDataSet(name) {}
};

// The statement as lines; every change is a new statement for the query.
class TSQLStrings {
public:
    explicit TSQLStrings(std::function<void()> onChange) : m_onChange(std::move(onChange)) {}
    void Clear();
    void Add(const QString &line);
    void SetText(const QString &text);
    QString Text() const;
    int Count() const { return int(m_lines.size()); }
    const QStringList &Lines() const { return m_lines; }
    TSQLStrings &operator=(const QString &text) { SetText(text); return *this; }

private:
    QStringList m_lines;
    std::function<void()> m_onChange;
};

class TSQLQuery : public TCustomSQLDataSet {
public:
    explicit TSQLQuery(const QString &name = QString());
    TSQLStrings SQL;
    // Same as SQL.SetText.
    void SetCommandText(const QString &text) override { SQL.SetText(text); }

private:
    void sqlChanged();
};
