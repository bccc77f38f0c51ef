#pragma once
// TSQLConnection: the program's connection to a family Firebird database.
//
// - Params are "name=value" lines: "Database" (a file path for an embedded
//   database, "host:path" or "host/port:path" for a server; a "HostName" line
//   puts a plain path on that server), "User_Name", "Password", "BlobSize",
//   "RowsetSize", "LocaleCode", "Trim Char" and the rest, which are kept as
//   given. An embedded database is always opened as SYSDBA (the owner of the
//   family files; any other user would lack rights), a server with the user
//   and password of the parameters.
// - A statement run while a transaction of the stack is open runs inside it;
//   with none open it commits on its own when it completes.
// - With KeepConnection off the connection closes whenever it falls idle (a
//   transaction just ended, or a dataset's statement was freed, with no
//   transaction and no dataset open) and reconnects at its next use, running
//   BeforeConnect/AfterConnect again.
// - A connection whose server went away (stopped or restarted under it) is
//   marked lost at the failing call, which reports the server's error; its
//   next use closes it (datasets, transactions, the dead attachment) and
//   reconnects with BeforeConnect/AfterConnect. An operation that meets the
//   lost link at its start, with no transaction of the stack open and nothing
//   sent that could change data, reconnects and runs again at once, so a
//   restarted server costs the user nothing. A transaction that was open is
//   gone with the server: its commit fails, its rollback has nothing to do.
// - Errors of this layer are EDatabaseError with "<Name>: <message>"; errors
//   of the server are TDBXError with the server's own text.

#include "platform/data/DataSet.h"
#include "sqlset/SqlText.h"
#include "sqlset/fb/FbClient.h"

#include <functional>
#include <memory>
#include <vector>

class TCustomSQLDataSet;

// An error reported by the server or the client library, with its codes.
class TDBXError : public EDatabaseError {
public:
    TDBXError(const QString &message, int sqlCode, qint64 gdsCode)
        : EDatabaseError(message), SQLCode(sqlCode), ErrorCode(gdsCode) {}
    explicit TDBXError(const fb::Error &e) : TDBXError(e.text(), e.sqlCode(), e.gdsCode()) {}
    int SQLCode;       // e.g. -803
    qint64 ErrorCode;  // Firebird GDS code, e.g. 335544665
};

// A transaction of the connection's stack. Opaque to callers: they keep the
// pointer and hand it back to CommitFreeAndNil / RollbackFreeAndNil.
class TDBXTransaction {
public:
    explicit TDBXTransaction(fb::Attachment &att, int isolation) : Tra(att, false), IsolationLevel(isolation) {}
    fb::Transaction Tra;
    int IsolationLevel;
};

enum TTransIsolationLevel { xilREADCOMMITTED, xilREPEATABLEREAD, xilDIRTYREAD, xilCUSTOM };
enum TConnectionState { csStateClosed, csStateOpen, csStateConnecting, csStateExecuting, csStateFetching, csStateDisconnecting };
enum TTableScopeItem { tsSynonym = 1, tsSysTable = 2, tsTable = 4, tsView = 8 };

struct TTransactionItem {
    TDBXTransaction *Transaction = nullptr;
    int TransactionID = 0;  // count of open transactions at its start plus one
};

class TSQLConnection {
public:
    explicit TSQLConnection(const QString &name = QString());
    virtual ~TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    QString Name;

    // --- properties
    QString ConnectionName() const { return m_connectionName; }
    void SetConnectionName(const QString &name);
    QString DriverName() const { return m_driverName; }
    void SetDriverName(const QString &name);
    TStringList Params;
    bool KeepConnection = true;
    bool LoadParamsOnConnect = false;
    bool LoginPrompt = true;
    bool AutoClone = true;
    int TableScope = tsTable | tsView;
    // Stored and copied, never used: the client library is the system's libfbclient.
    QString LibraryName, VendorLib, GetDriverFunc;

    int LocaleCode() const;  // "LocaleCode" read as hexadecimal; 0 when absent or not a number
    void SetLocaleCode(int code);

    // --- events
    std::function<void(TSQLConnection &)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    // Called with the login list ("Database", "User_Name", "Password") when
    // LoginPrompt is on; the handler may change the values. Without a handler
    // the values are used as they are (there is no login dialog).
    std::function<void(TSQLConnection &, TStringList &)> OnLogin;
    // Called with a server's error before it goes on as TDBXError; it may
    // throw an error of its own in its place (the data module names the file
    // of a database found damaged while it was read).
    std::function<void(TSQLConnection &, const fb::Error &)> OnServerError;
    // Busy-cursor hook of the user interface (true before a connect or a
    // statement, false after). Shared by every connection.
    static std::function<void(bool busy)> BusyHook;

    // --- connect / disconnect
    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool on) { on ? Open() : Close(); }
    // The link to the server was found gone; the next use reconnects.
    bool ConnectionLost() const { return m_lost; }
    TConnectionState ConnectionState() const { return m_state; }
    QString GetLoginUsername() const { return m_loginUser; }

    // --- capabilities read at connect
    QString QuoteChar() const { return m_quoteChar; }
    bool TransactionsSupported() const { return m_transactionsSupported; }
    bool MultipleTransactionsSupported() const { return false; }
    int MaxStmtsPerConn() const { return 0; }

    // --- statements without a dataset
    // Runs one statement (no parameters); rows affected.
    int ExecuteDirect(const QString &sql);
    // Runs one statement whose ":NAME" references are bound by name from params
    // (positionally, in order, when a name has no parameter of its own).
    int Execute(const QString &sql, const TParams *params);
    // Runs one statement with "?" markers bound by position; rows affected.
    int ExecutePositional(const QString &sql, const QVariantList &values);

    // --- transactions
    bool InTransaction() const { return !m_stack.empty(); }
    TDBXTransaction *BeginTransaction(int isolation = xilREADCOMMITTED);
    void CommitFreeAndNil(TDBXTransaction *&t);
    void RollbackFreeAndNil(TDBXTransaction *&t);
    void RollbackIncompleteFreeAndNil(TDBXTransaction *&t);
    // Runs `work` in the open transaction when there is one (it is its
    // owner's to end), else in one of its own: committed when `work`
    // returns, rolled back when it throws, the error going on to the caller.
    void RunInTransaction(const std::function<void()> &work, int isolation = xilREADCOMMITTED);

    // Replaces Params with the section named ConnectionName of an INI file.
    void LoadParamsFromIniFile(const QString &fileName);

    // Tables (views when TableScope says so) and the columns of a table, sorted.
    QStringList GetTableNames(bool systemTables = false);
    QStringList GetFieldNames(const QString &table);

    // --- used by the datasets (not by forms)
    fb::Attachment &attachment();
    // The innermost open transaction, or nullptr.
    fb::Transaction *currentTransaction();
    void registerDataSet(TCustomSQLDataSet *ds);
    void unregisterDataSet(TCustomSQLDataSet *ds);
    int DataSetCount() const { return int(m_dataSets.size()); }
    // Closes the connection when KeepConnection is off and nothing is open.
    void DisconnectWhenIdle();
    // Holds the connection open across the steps of one long piece of work
    // (a statement's calculation and its saves), so that it is not closed and
    // reopened, with the start-up checks, between each step; it may close
    // when the last hold ends.
    class Hold {
    public:
        explicit Hold(TSQLConnection *c) : m_c(c) { if (m_c) ++m_c->m_holds; }
        ~Hold()
        {
            if (m_c && --m_c->m_holds == 0) {
                try {
                    m_c->DisconnectWhenIdle();
                } catch (...) {
                }
            }
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TSQLConnection *m_c;
    };
    // Declared precision of NUMERIC columns of a table (cached per connect).
    int declaredPrecision(const QString &relation, const QString &field, int fallback);
    bool trimChar() const;
    // Raises EDatabaseError "<Name>: <message>".
    [[noreturn]] void DatabaseError(const QString &message) const;
    // Runs a call to the server: its failure becomes TDBXError, and one that
    // says the link is gone marks the connection lost.
    template <typename F>
    auto serverCall(F &&f) -> decltype(f())
    {
        try {
            return f();
        } catch (const fb::Error &e) {
            noteServerError(e);
            if (OnServerError)
                OnServerError(*this, e);
            throw TDBXError(e);
        }
    }
    // For a server error met and handled elsewhere: a lost link still counts.
    void noteServerError(const fb::Error &e)
    {
        if (e.connectionLost() && m_att)
            m_lost = true;
    }

private:
    void doConnect();
    void endTransaction(TDBXTransaction *&t, bool commit);
    int runStatement(const QString &positionalSql, const QVariantList &values);

    QString m_connectionName;
    QString m_driverName;
    QString m_loginUser;
    QString m_quoteChar = QStringLiteral("\"");
    bool m_transactionsSupported = false;
    bool m_paramsLoaded = false;
    bool m_lost = false;
    int m_holds = 0;
    TConnectionState m_state = csStateClosed;
    std::unique_ptr<fb::Attachment> m_att;
    std::vector<TTransactionItem> m_stack;  // outermost first
    std::vector<TCustomSQLDataSet *> m_dataSets;
    std::map<QString, std::map<QString, int>> m_precisions;
};

// The parameters a driver name brings along (empty for a driver we do not know).
QStringList DriverDefaultParams(const QString &driverName);
