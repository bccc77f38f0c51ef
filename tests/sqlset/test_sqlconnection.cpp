/*
 * Drives a TSQLConnection through opening, transactions, idle closing, login and lost links,
 * against real Firebird databases. The first group of tests shares the embedded fixture's conn,
 * path and dir; the ServerConnection group starts a server of its own so that it can be stopped
 * under an open connection. State is checked from two sides: the flags and event counters of the
 * connection, and the rows a later query finds. Most row checks depend on order, because a test
 * builds on what its earlier steps committed or rolled back.
 */
#include "SqlFixture.h"

#include "sqlset/TestaConexao.h"
#include "support/FirebirdServer.h"

#include <functional>

namespace {

using ConnectionTest = SqlFixture;

// Counts through a query on the given connection, which reconnects by itself if it is closed;
// TransactionStack relies on that after Close. The condition is pasted into the statement as SQL
// text, and the default 1=1 counts the whole table.
int countRows(TSQLConnection &c, const QString &where = "1=1")
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText("SELECT COUNT(*) FROM CLIENTE WHERE " + where);
    q.Open();
    const int n = q.Fields()[0]->AsInteger();
    q.Close();
    return n;
}

TEST_F(ConnectionTest, OpensEmbeddedAsOwnerAndRunsDirectStatements)
{
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(conn.GetLoginUsername(), "QVNZORV8");
    EXPECT_EQ(conn.QuoteChar(), "\"");
    // The result is the number of rows touched: the fixture's table starts with two, so an update
    // without WHERE answers 2.
    EXPECT_EQ(conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = SALDO + 1"), 2);
    TParams ps;
    ps.append(TParam("ID", ptInput));
    ps.ParamByName("ID").SetAsInteger(2);
    // The :ID in the text is bound by name from the list, so only row 2 goes and one row is left
    // for the count below.
    EXPECT_EQ(conn.Execute("DELETE FROM CLIENTE WHERE ID = :ID", &ps), 1);
    EXPECT_EQ(countRows(conn), 1);  // committed on its own
    conn.Close();
    EXPECT_FALSE(conn.Connected());
}

TEST_F(ConnectionTest, TransactionStack)
{
    // Never opened: nothing to ask the server, no connect.
    EXPECT_EQ(conn.BeginTransaction(), nullptr);
    EXPECT_FALSE(conn.Connected());

    conn.Open();
    TDBXTransaction *t = nullptr;
    try {
        // A null handle is an error only because no transaction is open; further down the same
        // call with a null handle commits the one that is open.
        conn.CommitFreeAndNil(t);
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Conexao: Invalid transaction Object");
    }

    t = conn.BeginTransaction(0);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(conn.InTransaction());
    try {
        // FAIL ends the test if no exception comes. The refusal must leave the first transaction
        // in place, since the insert and rollback below still use it.
        conn.BeginTransaction(0);
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Conexao: A transaction is already active");
    }
    EXPECT_TRUE(conn.InTransaction());  // the open one is untouched
    conn.ExecuteDirect("INSERT INTO CLIENTE (ID, NOME) VALUES (3, 'C')");
    // The handle is taken by reference and set to null. The insert of row 3 goes with it, so the
    // count is back at 2 and ID 3 is free for the next insert.
    conn.RollbackFreeAndNil(t);
    EXPECT_EQ(t, nullptr);
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(countRows(conn), 2);

    // A foreign handle (nil) still ends the open transaction.
    t = conn.BeginTransaction(0);
    conn.ExecuteDirect("INSERT INTO CLIENTE (ID, NOME) VALUES (3, 'C')");
    TDBXTransaction *other = nullptr;
    // Afterwards t still holds its old non-null value although its transaction has ended, which is
    // the state the incomplete rollback below needs.
    conn.CommitFreeAndNil(other);
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(countRows(conn), 3);

    // Incomplete rollback of a handle that is gone: nil, no error.
    conn.RollbackIncompleteFreeAndNil(t);
    EXPECT_EQ(t, nullptr);

    // Closing abandons an open transaction.
    t = conn.BeginTransaction(0);
    // Left uncommitted on purpose: if Close committed instead of abandoning, the count after
    // reconnecting would be 0 and not 3.
    conn.ExecuteDirect("DELETE FROM CLIENTE");
    conn.Close();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(countRows(conn), 3);
}

TEST_F(ConnectionTest, ServerErrorPassesThroughAndTransactionSurvives)
{
    conn.Open();
    TDBXTransaction *t = conn.BeginTransaction(0);
    try {
        // The fixture already holds a row with ID 1, so the primary key rejects this insert.
        conn.ExecuteDirect("INSERT INTO CLIENTE (ID, NOME) VALUES (1, 'dup')");
        FAIL();
    } catch (const TDBXError &e) {
        EXPECT_TRUE(e.message().startsWith("violation of PRIMARY or UNIQUE KEY constraint \"PK_CLIENTE\"")) << e.what();
        EXPECT_EQ(e.SQLCode, -803);
    }
    // A failed statement does not end the transaction around it; the caller still has to commit or
    // roll back.
    EXPECT_TRUE(conn.InTransaction());
    conn.RollbackFreeAndNil(t);
}

TEST_F(ConnectionTest, IdleCloseReconnectsRunningTheEventsAgain)
{
    // With this off, the connection closes itself once it is idle, meaning no open dataset, no
    // transaction and no Hold. The three counters below show when that happens.
    conn.KeepConnection = false;
    int before = 0, after = 0, disconnects = 0;
    conn.BeforeConnect = [&](TSQLConnection &) { ++before; };
    conn.AfterConnect = [&](TSQLConnection &) { ++after; };
    conn.AfterDisconnect = [&](TSQLConnection &) { ++disconnects; };

    TSQLQuery q("QrAux");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT NOME FROM CLIENTE ORDER BY ID");
    q.Open();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    int closes = 0;
    // The dataset's own event must still fire exactly once when closing it also takes the
    // connection down.
    q.AfterClose = [&](TDataSet &) { ++closes; };
    q.Close();  // the only dataset, no transaction: idle
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(closes, 1);

    // The next query reconnects with both events.
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), QString::fromUtf8("João"));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);

    // A commit with a dataset still open keeps the connection.
    TDBXTransaction *t = conn.BeginTransaction(0);
    // The transaction is over but q still has its cursor, so the connection is not idle until
    // q.Close.
    conn.CommitFreeAndNil(t);
    EXPECT_TRUE(conn.Connected());
    q.Close();
    EXPECT_FALSE(conn.Connected());

    // A commit with nothing open closes it.
    t = conn.BeginTransaction(0);
    // Starting a transaction reconnects here, as opening a query did: this is the third connect,
    // after the two q.Open calls.
    EXPECT_EQ(before, 3);
    conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 0 WHERE ID = 1");
    conn.CommitFreeAndNil(t);
    EXPECT_FALSE(conn.Connected());
    // The three are the two q.Close calls and this commit.
    EXPECT_EQ(disconnects, 3);

    // A hold keeps it across several idle moments, and the last hold to end
    // lets it close.
    {
        // Holds nest. The end of inner leaves outer in force, so the update after the inner block
        // still finds the connection open.
        TSQLConnection::Hold outer(&conn);
        {
            TSQLConnection::Hold inner(&conn);
            conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 1 WHERE ID = 1");
            q.Open();
            q.Close();
        }
        conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 2 WHERE ID = 1");
        EXPECT_TRUE(conn.Connected());
        // One connect served both updates and the query, taking the count from 3 to 4; without the
        // holds each would have reconnected.
        EXPECT_EQ(before, 4);
    }
    EXPECT_FALSE(conn.Connected());
    EXPECT_EQ(disconnects, 4);
}

TEST_F(ConnectionTest, BeforeConnectMayAbandonTheConnect)
{
    // A type unrelated to the database exceptions, to show that whatever the event throws reaches
    // the caller of Open unchanged.
    struct Abandon {};
    conn.BeforeConnect = [](TSQLConnection &) { throw Abandon{}; };
    EXPECT_THROW(conn.Open(), Abandon);
    EXPECT_FALSE(conn.Connected());
}

TEST_F(ConnectionTest, DriverNameAndParams)
{
    // Setting the same driver again changes nothing; on an open connection it is refused.
    conn.SetDriverName("Firebird");
    EXPECT_EQ(conn.Params.Values("Database"), path);
    conn.Open();
    try {
        conn.SetDriverName("Other");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Conexao: Cannot perform this operation on an open connection");
    }
    conn.Close();

    // Params assigned after the driver are kept exactly; no DriverName line needed.
    TSQLConnection c2("C2");
    c2.SetDriverName("Firebird");
    // Choosing the driver fills in default parameters, of which this is one.
    EXPECT_EQ(c2.Params.Values("BlobSize"), "-1");
    // Assign replaces the whole list, so the driver's defaults are gone too and LocaleCode, no
    // longer backed by a line, reads as 0.
    c2.Params.Assign({"Database=" + path});
    EXPECT_EQ(c2.LocaleCode(), 0);
    c2.Open();
    EXPECT_TRUE(c2.Connected());
    c2.SetLocaleCode(0x416);
    // The code is stored as four hexadecimal digits without a prefix, so 0x416 becomes 0416 and is
    // read back as base 16.
    EXPECT_EQ(c2.Params.Values("LocaleCode"), "0416");
    EXPECT_EQ(c2.LocaleCode(), 0x416);

    TSQLConnection c3("C3");
    // Only the database is given. The driver's name is checked on opening, and the message starts
    // with the component's name.
    c3.Params.Assign({"Database=" + path});
    try {
        c3.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "C3: Missing DriverName property");
    }
    EXPECT_FALSE(c3.Connected());
}

TEST_F(ConnectionTest, LoginHookMayChangeTheDatabase)
{
    // Starts from a path that does not exist, so Open can succeed only if the value written by the
    // login event is the one used.
    conn.Params.SetValue("Database", dir.filePath("WRONG.FDB"));
    conn.LoginPrompt = true;
    QStringList seen;
    conn.OnLogin = [&](TSQLConnection &, TStringList &login) {
        // Copied before the change, to show that the event receives the list with the user name
        // already filled in.
        seen = login.Lines();
        login.SetValue("Database", path);
    };
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_TRUE(seen.contains("User_Name=QVNZORV8"));
    EXPECT_EQ(conn.ConnectionName(), "FBConnection");
}

TEST_F(ConnectionTest, MissingDatabaseFailsAndStaysUsable)
{
    // The failed open must not leave the object half connected: the same connection is opened
    // again below with only its path corrected.
    conn.Params.SetValue("Database", dir.filePath("ZORV2013.FDB"));
    try {
        conn.Open();
        FAIL();
    } catch (const TDBXError &e) {
        EXPECT_TRUE(e.message().contains("I/O error during \"open\" operation for file")) << e.what();
        EXPECT_EQ(e.SQLCode, -902);
    }
    EXPECT_FALSE(conn.Connected());
    conn.Params.SetValue("Database", path);
    conn.Open();
    EXPECT_TRUE(conn.Connected());
}

TEST_F(ConnectionTest, TestaConexao)
{
    QString error;
    EXPECT_TRUE(TestaConexao(path, "QVNZORV8", "secret"));
    EXPECT_FALSE(TestaConexao(dir.filePath("ZORV2013.FDB"), "QVNZORV8", "secret", &error));
    EXPECT_TRUE(error.contains("ZORV2013.FDB")) << error.toStdString();
    EXPECT_FALSE(TestaConexao(QString(), "QVNZORV8", "secret"));
    // The test leaves the file free for the real connection.
    conn.Open();
    EXPECT_TRUE(conn.Connected());
}

TEST_F(ConnectionTest, IniSectionReplacesParams)
{
    const QString ini = dir.filePath("dbxconnections.ini");
    {
        // The inner block closes the file, which flushes it to disk before LoadParamsFromIniFile
        // reads it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[FBConnection]\r\nDriverName=Firebird\r\nDatabase=" + path + "\r\nBlobSize=-1\r\n").toUtf8());
    }
    // Emptied first, so the path found afterwards can only have come from the file. The section
    // read is the one that carries the connection's name.
    conn.Params.Clear();
    conn.LoadParamsFromIniFile(ini);
    EXPECT_EQ(conn.Params.Values("Database"), path);
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    try {
        conn.LoadParamsFromIniFile(dir.filePath("none.ini"));
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith("Conexao: Driver/Connection Registry File '")) << e.what();
    }
}

TEST_F(ConnectionTest, TableAndFieldNames)
{
    // An exact match: the system tables, which Firebird keeps in the same database, are left out
    // of the list.
    EXPECT_EQ(conn.GetTableNames(), QStringList{"CLIENTE"});
    EXPECT_TRUE(conn.GetFieldNames("CLIENTE").contains("SALDO"));
}

// ---------------------------------------------------------------- through a server

// The schema on a Firebird server started for the test (see FirebirdServer).
class ServerConnection : public ::testing::Test {
protected:
    // The order matters: the server has to run before its data directory and address are asked
    // for, and the schema is created on a separate attachment that is detached before conn is set
    // up. The key column arguments live outside the fixture, which is why TearDown clears them.
    void SetUp() override
    {
        SetKeyColumnRuleArguments({"W284", "VRET", "123"});
        server = std::make_unique<testsupport::FirebirdServer>();
        server->start();
        database = server->database(server->dataDir() + "ZORV2014.FDB");
        fb::Attachment db = fb::Attachment::create(
            {.database = database, .user = server->user(), .password = server->password()});
        fb::executeScript(db, QString::fromUtf8(kSqlsetSchema));
        db.detach();
        configure(conn);
        conn.BeforeConnect = [this](TSQLConnection &) { ++connects; };
        conn.AfterConnect = [this](TSQLConnection &) { ++afterConnects; };
    }
    void TearDown() override { SetKeyColumnRuleArguments({}); }

    // Also used for the extra connection in nome, so both reach the same database with the same
    // user. The events are added in SetUp only, which keeps extra connections out of the counters.
    void configure(TSQLConnection &c)
    {
        c.Name = "Conexao";
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", database);
        c.Params.SetValue("User_Name", server->user());
        c.Params.SetValue("Password", server->password());
        c.LoginPrompt = false;
    }
    // Reconnects use the database string built once in SetUp, so the server must come back at the
    // same address with the same data.
    void restartServer()
    {
        server->stop();
        server->start();
    }
    // Read on a connection of its own.
    QString nome(int id)
    {
        TSQLConnection c;
        configure(c);
        TSQLQuery q;
        q.SetSQLConnection(&c);
        q.SQL.SetText(QStringLiteral("SELECT NOME FROM CLIENTE WHERE ID = %1").arg(id));
        q.Open();
        return q.Eof() ? QStringLiteral("<none>") : q.Fields()[0]->AsString();
    }

    // Members are destroyed in reverse order, so conn goes before the server object it talks to.
    std::unique_ptr<testsupport::FirebirdServer> server;
    QString database;
    TSQLConnection conn;
    int connects = 0, afterConnects = 0;
};

TEST_F(ServerConnection, OpensThroughTheServerWithUserAndPassword)
{
    conn.Open();
    EXPECT_EQ(conn.GetLoginUsername(), "SYSDBA");
    TSQLQuery q;
    q.SetSQLConnection(&conn);
    // The protocol the server records for this very attachment shows that the link runs over the
    // network and not embedded.
    q.SQL.SetText("SELECT MON$REMOTE_PROTOCOL, NOME FROM MON$ATTACHMENTS, CLIENTE "
                  "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION AND ID = 1");
    q.Open();
    EXPECT_EQ(q.Fields()[0]->AsString().trimmed(), "TCPv4");
    EXPECT_EQ(q.Fields()[1]->AsString(), QString::fromUtf8("João"));
    q.Close();
    EXPECT_TRUE(TestaConexao(database, server->user(), server->password()));

    conn.Close();
    conn.Params.SetValue("Password", "wrong-password");
    try {
        conn.Open();
        FAIL();
    } catch (const TDBXError &e) {
        EXPECT_TRUE(e.message().contains("Your user name and password are not defined")) << e.what();
        // A refused login is an error of its own and must not be taken for a lost link, which
        // would call for a reconnect.
        EXPECT_FALSE(conn.ConnectionLost());
    }
    EXPECT_FALSE(conn.Connected());
    EXPECT_FALSE(TestaConexao(database, server->user(), "wrong-password"));
}

// The server stopped and started again under an open connection: whatever
// runs next meets the dead link, and every way in reconnects at once with the
// connect events, running the work as if nothing had happened.
TEST_F(ServerConnection, RestartedServerIsMetWithANewLinkByEveryOperation)
{
    conn.KeepConnection = true;  // stays open across the restart
    TSQLQuery q("QrAux");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT NOME FROM CLIENTE WHERE ID = 1");
    q.Open();  // prepared and kept: its statement dies with the server
    q.Close();

    struct Case {
        const char *what;
        std::function<void()> run;
    } cases[] = {
        {"prepared query", [&] { q.Open(); EXPECT_EQ(q.Fields()[0]->AsString(), QString::fromUtf8("João")); q.Close(); }},
        {"direct statement", [&] { EXPECT_EQ(conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 7 WHERE ID = 1"), 1); }},
        {"statement of a query", [&] {
             TSQLQuery u;
             u.SetSQLConnection(&conn);
             u.SQL.SetText("UPDATE CLIENTE SET NOME = 'Ana' WHERE ID = 2");
             EXPECT_EQ(u.ExecSQL(), 1);
         }},
        {"transaction", [&] {
             TDBXTransaction *t = conn.BeginTransaction(0);
             conn.ExecuteDirect("INSERT INTO CLIENTE (ID, NOME) VALUES (3, 'Rui')");
             conn.CommitFreeAndNil(t);
         }},
    };
    // The q.Open above made the first connect. Each case may add exactly one, so the counters run
    // 2, 3, 4, 5; a retry that connected twice would show here.
    int expected = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restartServer();
        ASSERT_NO_THROW(c.run());
        ++expected;
        EXPECT_EQ(connects, expected);
        EXPECT_EQ(afterConnects, expected);
        EXPECT_FALSE(conn.ConnectionLost());
    }
    // Read from outside, so the work done after a reconnect was really committed and done once.
    EXPECT_EQ(nome(2), "Ana");
    EXPECT_EQ(nome(3), "Rui");
}

// What the server took with it is reported, never taken for done: an open
// transaction fails at its next statement or at its commit, its rollback has
// nothing left to do, a cursor stops with the server's error; the next use
// reconnects, and nothing of the lost transaction was written.
TEST_F(ServerConnection, WorkInFlightWhenTheServerGoesIsReportedAndTheNextUseReconnects)
{
    conn.KeepConnection = true;
    conn.Open();
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "next statement, then rollback");
        TDBXTransaction *t = conn.BeginTransaction(0);
        // Must vanish with the server in both rounds; the names read after the loop prove that it
        // did.
        conn.ExecuteDirect("UPDATE CLIENTE SET NOME = 'perdido' WHERE ID = 1");
        restartServer();
        if (commit) {
            EXPECT_THROW(conn.CommitFreeAndNil(t), TDBXError);
        } else {
            try {
                conn.ExecuteDirect("UPDATE CLIENTE SET NOME = 'perdido' WHERE ID = 2");
                FAIL();
            } catch (const TDBXError &e) {
                EXPECT_TRUE(conn.ConnectionLost()) << e.what();
            }
            EXPECT_NO_THROW(conn.RollbackFreeAndNil(t));
        }
        // The handle is cleared even when the commit throws, so the caller is not left with a
        // dangling transaction.
        EXPECT_EQ(t, nullptr);
        EXPECT_FALSE(conn.InTransaction());
        EXPECT_FALSE(conn.Connected());
        // Touches SALDO only, so it proves the reconnect without disturbing the names checked
        // after the loop.
        EXPECT_EQ(conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 1 WHERE ID = 1"), 1);
        EXPECT_TRUE(conn.Connected());
    }
    EXPECT_EQ(nome(1), QString::fromUtf8("João"));
    EXPECT_EQ(nome(2), "Maria");

    // A cursor reading when the server goes (more rows than one batch of the wire).
    TSQLQuery q;
    q.SetSQLConnection(&conn);
    // A cross join without a condition: n relations give n times n rows, too many to be in the
    // client when the server stops.
    q.SQL.SetText("SELECT a.RDB$RELATION_ID, b.RDB$RELATION_NAME FROM RDB$RELATIONS a, RDB$RELATIONS b");
    q.Open();
    q.Next();
    restartServer();
    // Rows already fetched may still be delivered, so the loop reads on until the error arrives
    // and does not expect it from the first Next.
    EXPECT_THROW(
        {
            while (!q.Eof())
                q.Next();
        },
        TDBXError);
    EXPECT_TRUE(conn.ConnectionLost());
    EXPECT_EQ(countRows(conn), 2);
    EXPECT_FALSE(q.Active());  // closed with the lost link
}

}  // namespace
