/*
 * Manages one Firebird link: its parameters, opening and closing, statements, a stack of
 * transactions and catalogue queries. Statements, new transactions and the name lists open the
 * link themselves when it is down. Opening merges the parameters with the driver defaults and the
 * login step before attaching; closing shuts the datasets, then drops the transactions, then the
 * attachment they were built on. m_lost marks a link the server dropped: Connected() then reads
 * false although the attachment object still exists, and the next Open clears it away.
 * Transactions on the stack are owned here, registered datasets are only pointed to.
 */
#include "sqlset/SQLConnection.h"
#include "platform/medida/Etapas.h"

#include "platform/ini/IniFile.h"
#include "sqlset/SQLDataSet.h"

#include <QFileInfo>

// One hook for all connection objects, since it is a static member; it may stay empty.
std::function<void(bool)> TSQLConnection::BusyHook;

namespace {

// Reports true on entry and false on every way out of the scope, exceptions included. The
// destructor is implicitly noexcept, so a hook that throws when called with false ends the
// program.
struct Busy {
    Busy() { if (TSQLConnection::BusyHook) TSQLConnection::BusyHook(true); }
    ~Busy() { if (TSQLConnection::BusyHook) TSQLConnection::BusyHook(false); }
};

}  // namespace

// An empty result is also how doConnect() recognises an unknown driver, so a new driver has to
// return at least one line here.
QStringList DriverDefaultParams(const QString &driverName)
{
    // The defaults that the "Firebird" driver brings; the library names are kept
    // for whoever reads them, the connection itself always uses libfbclient.
    if (driverName.compare(QLatin1String("Firebird"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("DriverName=Firebird"),
                QStringLiteral("LibraryName=dbxfb.dll"),
                QStringLiteral("GetDriverFunc=getSQLDriverINTERBASE"),
                QStringLiteral("VendorLib=fbclient.dll"),
                QStringLiteral("Database=database.fdb"),
                QStringLiteral("RoleName=RoleName"),
                QStringLiteral("User_Name=sysdba"),
                QStringLiteral("SQLDialect=3"),
                QStringLiteral("LocaleCode=0000"),
                QStringLiteral("BlobSize=-1"),
                QStringLiteral("CommitRetain=False"),
                QStringLiteral("WaitOnLocks=True"),
                QStringLiteral("IsolationLevel=ReadCommitted"),
                QStringLiteral("Trim Char=False")};
    return {};
}

TSQLConnection::TSQLConnection(const QString &name) : Name(name) {}

TSQLConnection::~TSQLConnection()
{
    // Walks a copy, so that a dataset which registers or unregisters itself during these calls
    // does not upset the loop. Errors are swallowed because none may leave a destructor.
    for (TCustomSQLDataSet *ds : std::vector<TCustomSQLDataSet *>(m_dataSets)) {
        try {
            ds->Close();
        } catch (...) {
        }
        ds->releaseStatement();
        ds->SetSQLConnection(nullptr);
    }
    try {
        Close();
    } catch (...) {
    }
    // Whatever is left (a failing disconnect) is released without further events.
    for (auto &item : m_stack)
        delete item.Transaction;
    // The transactions must be gone by now: they were built on *m_att, and that member is
    // destroyed right after this body.
    m_stack.clear();
}

void TSQLConnection::DatabaseError(const QString &message) const
{
    // Always throws. Callers such as attachment() rely on that and use the checked pointer
    // straight after the call.
    throw EDatabaseError(Name.isEmpty() ? message : Name + QStringLiteral(": ") + message);
}

void TSQLConnection::SetConnectionName(const QString &name)
{
    if (name == m_connectionName)
        return;
    // A new name closes an open link, whereas SetDriverName() refuses to work on one.
    if (Connected())
        Close();
    // Tested before m_connectionName is overwritten: only the first name given to a connection
    // without a driver clears the parameters. Later changes of name keep them.
    if (m_driverName.isEmpty() && m_connectionName.isEmpty()) {
        Params.Clear();
        LibraryName.clear();
        VendorLib.clear();
        GetDriverFunc.clear();
    }
    m_paramsLoaded = false;
    m_connectionName = name;
    // Close() has dealt with the datasets if the link was up. This pass also closes those still
    // open while Connected() read false.
    for (TCustomSQLDataSet *ds : std::vector<TCustomSQLDataSet *>(m_dataSets))
        ds->Close();
}

void TSQLConnection::SetDriverName(const QString &name)
{
    if (name == m_driverName)
        return;
    if (Connected())
        DatabaseError(QStringLiteral("Cannot perform this operation on an open connection"));
    // Copied before the Clear() below, as the merge further down still needs the earlier lines.
    const QStringList before = Params.Lines();
    const bool hadDriver = !m_driverName.isEmpty();
    m_driverName = name;
    if (name.isEmpty())
        return;
    if (m_connectionName.isEmpty())
        Params.Clear();
    TStringList rebuilt(DriverDefaultParams(name));
    // Only the first choice of driver merges. With Database=x.fdb set beforehand, the result has
    // x.fdb in place of database.fdb and SQLDialect=3 from the defaults. Changing from one driver
    // to another drops the old lines.
    if (!hadDriver && !rebuilt.Lines().isEmpty()) {
        // Lines given before the driver was chosen win over its defaults.
        TStringList old(before);
        for (int i = 0; i < old.Count(); ++i) {
            const QString n = old.Names(i);
            if (n.isEmpty())
                continue;
            const QString v = old.Values(n);
            // A line with a name but no value must not blank out a default.
            if (v.isEmpty())
                continue;
            rebuilt.SetValue(n, v);
        }
    }
    Params.Assign(rebuilt.Lines());
}

int TSQLConnection::LocaleCode() const
{
    bool ok = false;
    // The text is hexadecimal: "0416" gives 1046. A missing or unreadable value gives 0.
    const int v = Params.Values(QStringLiteral("LocaleCode")).trimmed().toInt(&ok, 16);
    return ok ? v : 0;
}

void TSQLConnection::SetLocaleCode(int code)
{
    // Four digits, padded with zeros and in upper case: 1050 is stored as "041A", which
    // LocaleCode() reads back as 1050.
    Params.SetValue(QStringLiteral("LocaleCode"), QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper());
}

bool TSQLConnection::Connected() const
{
    // csStateExecuting counts as connected. During connecting and disconnecting the result is
    // false, even though m_att may already or still be set.
    return m_att && m_att->isOpen() && !m_lost && m_state != csStateClosed && m_state != csStateConnecting &&
           m_state != csStateDisconnecting;
}

bool TSQLConnection::trimChar() const
{
    return Params.Values(QStringLiteral("Trim Char")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void TSQLConnection::Open()
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Conexao);
    if (Connected())
        return;
    // What was left of a link the server dropped goes first, as at any close.
    if (m_lost)
        Close();
    // Runs before the parameters are read, so a handler can still change Params for this attempt.
    // If it throws, nothing has been opened yet.
    if (BeforeConnect)
        BeforeConnect(*this);
    doConnect();
    if (AfterConnect)
        AfterConnect(*this);
}

void TSQLConnection::doConnect()
{
    // Covers the login step too, so OnLogin runs while the hook has been told the program is busy.
    Busy busy;
    // 1-2. The property list; the driver must be named.
    if (LoadParamsOnConnect && !m_connectionName.isEmpty()) {
        // There is no registry file here: the parameters come from the INI
        // section of the same name when one was loaded explicitly.
        m_paramsLoaded = true;
    }
    if (m_driverName.isEmpty())
        DatabaseError(QStringLiteral("Missing DriverName property"));
    if (DriverDefaultParams(m_driverName).isEmpty())
        DatabaseError(QStringLiteral("Unknown driver: %1").arg(m_driverName));
    // Work on a copy: what the login step enters, the password included, reaches this attach but
    // is not written back to Params. A later reconnect therefore goes through the login step
    // again.
    TStringList props(Params.Lines());
    if (!props.HasName(QStringLiteral("DriverName")))
        props.SetValue(QStringLiteral("DriverName"), m_driverName);

    m_state = csStateConnecting;
    try {
        // 4-5. The login step.
        TStringList defaults(DriverDefaultParams(m_driverName));
        TStringList login;
        for (const QString &n : {QStringLiteral("Password"), QStringLiteral("User_Name"), QStringLiteral("Database")}) {
            // A name present in Params counts even when its value is empty; the driver default
            // applies only when the name is missing. With no User_Name line the handler sees
            // "sysdba".
            const QString v = props.HasName(n) ? props.Values(n) : defaults.Values(n);
            if (!v.isEmpty())
                login.SetValue(n, v);
        }
        if (LoginPrompt && OnLogin)
            OnLogin(*this, login);
        // The database is taken over even if the handler emptied it. An emptied user name or
        // password, by contrast, leaves the one from the parameters in place.
        if (login.Values(QStringLiteral("Database")) != props.Values(QStringLiteral("Database")))
            props.SetValue(QStringLiteral("Database"), login.Values(QStringLiteral("Database")));
        m_loginUser = login.Values(QStringLiteral("User_Name"));
        if (!m_loginUser.isEmpty())
            props.SetValue(QStringLiteral("User_Name"), m_loginUser);
        if (!login.Values(QStringLiteral("Password")).isEmpty())
            props.SetValue(QStringLiteral("Password"), login.Values(QStringLiteral("Password")));

        // 6. Attach.
        fb::ConnectParams cp;
        QString database = props.Values(QStringLiteral("Database"));
        const QString host = props.Values(QStringLiteral("HostName")).trimmed();
        // HostName is put in front only when the database does not name a server itself: "srv" and
        // "data.fdb" become "srv:data.fdb".
        if (!host.isEmpty() && !fb::namesServer(database))
            database = host + QLatin1Char(':') + database;
        cp.database = database;
        if (fb::namesServer(database)) {
            cp.user = props.Values(QStringLiteral("User_Name"));
            cp.password = props.Values(QStringLiteral("Password"));
            const QString role = props.Values(QStringLiteral("RoleName"));
            // The family's settings carry the placeholder "RoleName": no role.
            if (role.compare(QLatin1String("RoleName"), Qt::CaseInsensitive) != 0)
                cp.role = role;
        } else {
            cp.user = QStringLiteral("SYSDBA");
        }
        m_att = std::make_unique<fb::Attachment>(serverCall([&] { return fb::Attachment::attach(cp); }));
    } catch (...) {
        // A failed attach and an exception out of OnLogin both end here, so the object is back in
        // a plain closed state before the caller sees the error.
        m_att.reset();
        m_lost = false;
        m_state = csStateClosed;
        throw;
    }
    // 7-8. Capabilities of Firebird: double-quoted names, one transaction at a time.
    m_quoteChar = QStringLiteral("\"");
    m_transactionsSupported = true;
    // The precisions were read from the previous link's database, and this one may be another.
    m_precisions.clear();
    m_state = csStateOpen;
}

void TSQLConnection::Close()
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Conexao);
    // Nothing attached means no disconnect events, so a repeated Close() stays silent.
    if (!m_att) {
        m_state = csStateClosed;
        m_lost = false;
        return;
    }
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
    // Set before the datasets are closed. Connected() is now false, so a DisconnectWhenIdle()
    // reached from a dataset's close returns at once instead of starting a second Close().
    m_state = csStateDisconnecting;
    for (TCustomSQLDataSet *ds : std::vector<TCustomSQLDataSet *>(m_dataSets)) {
        // A dataset whose own close brought us here is already on its way out.
        if (ds->isOpenForConnection()) {
            try {
                ds->Close();
            } catch (...) {
            }
        }
        // Done for closed datasets as well, since a prepared statement can outlive the cursor and
        // has to go before the attachment.
        ds->releaseStatement();
    }
    // Open transactions are abandoned: rolled back by the server.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        delete it->Transaction;
    m_stack.clear();
    // Detaching from a server that went away fails quietly.
    m_att.reset();
    m_lost = false;
    m_state = csStateClosed;
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

fb::Attachment &TSQLConnection::attachment()
{
    // Checks only that an attachment exists. On a lost link it still returns the old one, and the
    // error then comes from the call made with it.
    if (!m_att)
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed connection"));
    return *m_att;
}

fb::Transaction *TSQLConnection::currentTransaction()
{
    // The innermost transaction. The pointer is good only until that item is ended or the
    // connection closes, as both delete it.
    return m_stack.empty() ? nullptr : &m_stack.back().Transaction->Tra;
}

void TSQLConnection::registerDataSet(TCustomSQLDataSet *ds)
{
    // Registering twice keeps a single entry, so one unregisterDataSet() is always enough.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void TSQLConnection::unregisterDataSet(TCustomSQLDataSet *ds)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), ds), m_dataSets.end());
}

void TSQLConnection::DisconnectWhenIdle()
{
    // Any one of these keeps the link up: KeepConnection, a hold, an open transaction or, below, a
    // dataset that is still open.
    if (!Connected() || KeepConnection || m_holds > 0 || InTransaction())
        return;
    for (TCustomSQLDataSet *ds : m_dataSets)
        if (ds->isOpenForConnection())
            return;
    Close();
}

// ---------------------------------------------------------------- statements

int TSQLConnection::runStatement(const QString &sql, const QVariantList &values)
{
    // At most two rounds. The second happens only after a lost link, where Connected() is false
    // and Open() clears the old one before attaching again.
    for (int attempt = 0;; ++attempt) {
        if (!Connected())
            Open();
        Busy busy;
        const bool inTransaction = InTransaction();
        bool sent = false;
        const TConnectionState before = m_state;
        m_state = csStateExecuting;
        try {
            const int rows = serverCall([&] {
                fb::Attachment &att = attachment();
                if (fb::Transaction *t = currentTransaction()) {
                    fb::Statement st(att, *t, sql);
                    st.setParams(values);
                    // Set just before execute: from here on the server may have done the work, and
                    // a second run could insert the same row twice.
                    sent = true;
                    st.execute(*t);
                    st.closeCursor();
                    return int(st.rowsAffected());
                }
                // No transaction open: the statement commits on its own.
                fb::Transaction own(att);
                // The inner block ends the statement before the commit, so the row count has to be
                // fetched inside it. If execute throws, the commit is skipped.
                int n = 0;
                {
                    fb::Statement st(att, own, sql);
                    st.setParams(values);
                    sent = true;
                    st.execute(own);
                    st.closeCursor();
                    n = int(st.rowsAffected());
                }
                own.commit();
                return n;
            });
            m_state = before == csStateExecuting ? csStateOpen : before;
            return rows;
        } catch (...) {
            // Only a state still at executing is put back. If something closed the connection
            // meanwhile, its closed state must stand.
            if (m_state == csStateExecuting)
                m_state = csStateOpen;
            // Lost before the statement reached the server: run it on a new link.
            if (attempt == 0 && m_lost && !sent && !inTransaction)
                continue;
            throw;
        }
    }
}

int TSQLConnection::ExecuteDirect(const QString &sql) { return runStatement(sql, {}); }

int TSQLConnection::ExecutePositional(const QString &sql, const QVariantList &values) { return runStatement(sql, values); }

int TSQLConnection::Execute(const QString &sql, const TParams *params)
{
    // Without parameters the text is sent as it is and never parsed.
    if (!params || params->isEmpty())
        return runStatement(sql, {});
    const sqlset::ParsedParams parsed = sqlset::parseParams(sql);
    QVariantList values;
    // One value for each reference, so a name listed twice is bound twice. A name not found falls
    // back to the parameter at the same position, and failing that to a null value.
    for (int i = 0; i < parsed.references.size(); ++i) {
        const TParam *p = params->FindParam(parsed.references[i]);
        if (!p && i < params->size())
            p = &params->at(i);
        values << (p ? p->Value() : QVariant());
    }
    return runStatement(parsed.positional, values);
}

// ---------------------------------------------------------------- transactions

TDBXTransaction *TSQLConnection::BeginTransaction(int isolation)
{
    if (!m_transactionsSupported)
        return nullptr;
    for (int attempt = 0;; ++attempt) {
        if (!Connected())
            Open();
        if (!m_att)
            DatabaseError(QStringLiteral("Cannot perform this operation on a closed connection"));
        if (InTransaction() && !MultipleTransactionsSupported())
            DatabaseError(QStringLiteral("A transaction is already active"));
        // Built anew in each round, because it refers to *m_att and a reconnect replaces that
        // object.
        auto *t = new TDBXTransaction(*m_att, isolation == xilCUSTOM ? xilREADCOMMITTED : isolation);
        try {
            serverCall([&] { t->Tra.start(); });
        } catch (...) {
            delete t;
            // Nothing was open: a new link starts it.
            if (attempt == 0 && m_lost && !InTransaction())
                continue;
            throw;
        }
        // Pushed only after the start succeeded, so the stack holds started transactions only. It
        // owns the object; the caller's pointer is just a handle for ending it.
        m_stack.push_back({t, int(m_stack.size()) + 1});
        return t;
    }
}

void TSQLConnection::endTransaction(TDBXTransaction *&t, bool commit)
{
    if (m_stack.empty())
        DatabaseError(QStringLiteral("Invalid transaction Object"));
    // Innermost outwards; a handle we do not hold means the outermost.
    int index = 0;
    // With three items and t as the second, index becomes 1: that one is ended, the third is
    // deleted and the first stays open.
    for (int i = int(m_stack.size()) - 1; i >= 0; --i)
        if (m_stack[size_t(i)].Transaction == t) {
            index = i;
            break;
        }
    if (m_transactionsSupported) {
        if (m_stack.empty())
            DatabaseError(QStringLiteral("There is no active transaction"));
        if (!m_att)
            DatabaseError(QStringLiteral("Cannot perform this operation on a closed connection"));
        TDBXTransaction *chosen = m_stack[size_t(index)].Transaction;
        // Cursors reading in the ending transaction stop here.
        for (TCustomSQLDataSet *ds : std::vector<TCustomSQLDataSet *>(m_dataSets))
            ds->transactionEnding(&chosen->Tra);
        // The server took the transaction with it when the link was lost:
        // nothing on the stack can end any more, a rollback has nothing left
        // to undo and a commit fails.
        auto abandonStack = [&] {
            for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
                delete it->Transaction;
            m_stack.clear();
            t = nullptr;
        };
        // Rolling back on a lost link needs no server call, so it succeeds and leaves the caller's
        // handle null.
        if (m_lost && !commit) {
            abandonStack();
            return;
        }
        try {
            serverCall([&] { commit ? chosen->Tra.commit() : chosen->Tra.rollback(); });
        } catch (const TDBXError &) {
            // On a live link a refused commit leaves both stack and handle untouched, so the
            // caller can still roll back.
            if (!m_lost)
                throw;
            abandonStack();
            if (commit)
                throw;
            return;
        }
        // Items above the chosen one go with it.
        for (size_t i = m_stack.size(); i-- > size_t(index) + 1;)
            delete m_stack[i].Transaction;
        // The stack must be cut before DisconnectWhenIdle(), which does nothing while a
        // transaction is open; and Close() would delete whatever is still listed a second time.
        m_stack.resize(size_t(index));
        delete chosen;
        DisconnectWhenIdle();
    }
    t = nullptr;
}

void TSQLConnection::CommitFreeAndNil(TDBXTransaction *&t) { endTransaction(t, true); }

void TSQLConnection::RollbackFreeAndNil(TDBXTransaction *&t) { endTransaction(t, false); }

void TSQLConnection::RollbackIncompleteFreeAndNil(TDBXTransaction *&t)
{
    // Unlike RollbackFreeAndNil(), a handle that is not on the stack is only set to null and does
    // not take the outermost transaction down. That allows cleanup code to call this after a
    // commit or a Close().
    const bool held = t && std::any_of(m_stack.begin(), m_stack.end(), [&](const TTransactionItem &i) { return i.Transaction == t; });
    if (held && m_att)
        endTransaction(t, false);
    t = nullptr;
}

void TSQLConnection::RunInTransaction(const std::function<void()> &work, int isolation)
{
    // Joins a transaction already open: isolation is ignored, and the commit or rollback is left
    // to whoever started it.
    if (InTransaction()) {
        work();
        return;
    }
    TDBXTransaction *t = BeginTransaction(isolation);
    try {
        work();
        CommitFreeAndNil(t);
    } catch (...) {
        // A refused commit leaves the transaction open: it goes too. The
        // first error is the one the caller hears of.
        try {
            // t is already null if the commit failed on a lost link. If work() closed the
            // connection, endTransaction() finds an empty stack and throws without touching the
            // deleted object; that error is dropped.
            if (t)
                RollbackFreeAndNil(t);
        } catch (...) {
        }
        // The inner handler has ended, so this rethrows the error from work() or from the commit,
        // not the one from the rollback.
        throw;
    }
}

// ---------------------------------------------------------------- metadata

int TSQLConnection::declaredPrecision(const QString &relation, const QString &field, int fallback)
{
    if (relation.isEmpty() || !m_att)
        return fallback;
    // All columns of a relation are read at once and kept until the next connect. A failed query
    // is kept as well, so it is not repeated for each field.
    auto it = m_precisions.find(relation);
    if (it == m_precisions.end()) {
        std::map<QString, int> cols;
        try {
            fb::Transaction tr(*m_att);
            fb::Statement st(*m_att, tr,
                             QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_PRECISION FROM RDB$RELATION_FIELDS rf "
                                            "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                            "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$FIELD_PRECISION IS NOT NULL"));
            st.setParams({relation});
            st.execute(tr);
            while (st.fetch())
                cols[st.value(0).toString()] = st.value(1).toInt();
            tr.commit();
        } catch (const fb::Error &e) {
            // A procedure's output or a view without precision info: use the fallback.
            noteServerError(e);
        }
        it = m_precisions.emplace(relation, std::move(cols)).first;
    }
    auto f = it->second.find(field);
    // A field without a stored precision, or with zero, gets the fallback; a NUMERIC(15,2) column
    // gives 15.
    return f == it->second.end() || f->second <= 0 ? fallback : f->second;
}

QStringList TSQLConnection::GetTableNames(bool systemTables)
{
    if (!Connected())
        Open();
    if (!m_att)
        DatabaseError(QStringLiteral("Connection name missing"));
    QStringList names;
    serverCall([&] {
        fb::Transaction tr(*m_att);
        QString where;
        // Each missing scope bit adds a restriction. Without tsView only tables remain, without
        // tsTable only views, and with neither the two conditions exclude each other and the list
        // is empty.
        if (!(TableScope & tsView))
            where += QStringLiteral(" AND RDB$VIEW_BLR IS NULL");
        if (!(TableScope & tsTable))
            where += QStringLiteral(" AND RDB$VIEW_BLR IS NOT NULL");
        if (!systemTables && !(TableScope & tsSysTable))
            where += QStringLiteral(" AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        // "1 = 1" lets every optional condition start with AND. TRIM removes the blanks that pad
        // names in the catalogue.
        fb::Statement st(*m_att, tr, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE 1 = 1") + where);
        st.execute(tr);
        while (st.fetch())
            names << st.value(0).toString();
        tr.commit();
    });
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

QStringList TSQLConnection::GetFieldNames(const QString &table)
{
    if (!Connected())
        Open();
    if (!m_att)
        DatabaseError(QStringLiteral("Connection name missing"));
    QStringList names;
    serverCall([&] {
        fb::Transaction tr(*m_att);
        fb::Statement st(*m_att, tr,
                         QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"));
        // Compared as stored, and Firebird stores unquoted names in upper case: "customer" finds
        // nothing for a table created as CUSTOMER. An unknown table gives an empty list, not an
        // error.
        st.setParams({table});
        st.execute(tr);
        while (st.fetch())
            names << st.value(0).toString();
        tr.commit();
    });
    // The result is alphabetical and does not show the order of the columns in the table.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

void TSQLConnection::LoadParamsFromIniFile(const QString &fileName)
{
    // The connection name is the section to read, so SetConnectionName() has to come first.
    if (m_connectionName.isEmpty())
        DatabaseError(QStringLiteral("Connection name missing"));
    if (fileName.isEmpty() || !QFileInfo::exists(w284::ini::resolveCaseInsensitive(fileName)))
        DatabaseError(QStringLiteral("Driver/Connection Registry File '%1' not found").arg(fileName));
    w284::ini::IniFile ini(fileName);
    // Replaces all parameters, driver defaults included. A DriverName line in the section does not
    // set m_driverName, which doConnect() insists on. Calling SetDriverName() for the first time
    // after this merges the loaded lines over the defaults.
    Params.Assign(ini.readSectionValues(m_connectionName));
    m_paramsLoaded = true;
}
