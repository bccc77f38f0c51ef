// The provider's reading and statement generation, against a dataset that
// records what it is asked. The same paths on a real database are tested in
// the SQL dataset layer's tests.

#include "platform/data/Provider.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the source dataset and its database at once: the provider reads rows through the
// TClientDataSet half and sends statements through the PS hooks. PSExecuteStatement only records
// and answers, so no statement ever changes the three rows; tests judge by the SQL text, the
// parameters and the transaction log. The public fields are set by each test to choose the answers
// the hooks give.
class RecordingSource : public TClientDataSet, public IProviderSupport {
public:
    RecordingSource() : TClientDataSet("sqlFonte")
    {
        // Of these columns only ID, NOME and VALOR get values below. TITULO and OBS stay null in
        // every row, and the IS NULL term expected in StatementsByUpdateMode depends on that.
        FieldDefs().Add("ID", ftInteger, 0, true);
        FieldDefs().Add("NOME", ftString, 30);
        FieldDefs().Add("VALOR", ftFMTBcd, 2).Precision = 15;
        FieldDefs().Add("TITULO", ftString, 40);
        FieldDefs().Add("OBS", ftMemo);
        CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            Append();
            FieldByName("ID")->SetAsInteger(i);
            FieldByName("NOME")->SetAsString(QStringLiteral("nome %1").arg(i));
            FieldByName("VALOR")->SetValue(QStringLiteral("%1.50").arg(i));
            Post();
        }
        // Turns the three inserts into base data, so the source starts with no pending changes of
        // its own.
        MergeChangeLog();
    }

    struct Exec {
        QString sql;
        QVariantList params;
    };
    QList<Exec> executed;
    QStringList transactionLog;
    bool inTransaction = false;
    QString tableName = "CADASTRO";
    QString keyFields;
    QString quote = "\"";
    // statement text fragment -> what happens
    QMap<QString, int> affected;
    // Each entry is looked for as a piece of the SQL text or as a whole parameter value: "dup"
    // fails the row whose NOME is exactly "dup", whatever the statement looks like.
    QStringList failOn;
    TParams receivedParams;
    QString receivedCommandText;

    QString PSGetTableName() override { return tableName; }
    QString PSGetKeyFields() override { return keyFields; }
    TIndexDefs PSGetIndexDefs(int) override { return {}; }
    int PSExecuteStatement(const QString &sql, const QVariantList &params) override
    {
        // Recorded before the failure check, so executed also counts the statements that throw.
        executed << Exec{sql, params};
        for (const QString &f : failOn)
            if (sql.contains(f) || (!params.isEmpty() && params.contains(QVariant(f))))
                throw EDatabaseError(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_CADASTRO\""));
        // A failOn match has already thrown by now. The map is walked in key order and the first
        // fragment found in the SQL gives the affected-row count; with no match the count is 1,
        // the normal result for a statement aimed at one key.
        for (auto it = affected.cbegin(); it != affected.cend(); ++it)
            if (sql.contains(it.key()))
                return it.value();
        return 1;
    }
    // A test can set inTransaction itself to play a caller that already has a transaction open.
    bool PSInTransaction() override { return inTransaction; }
    void PSStartTransaction() override { transactionLog << "start"; inTransaction = true; }
    void PSEndTransaction(bool commit) override { transactionLog << (commit ? "commit" : "rollback"); inTransaction = false; }
    QString PSGetQuoteChar() override { return quote; }
    void PSSetCommandText(const QString &text) override { receivedCommandText = text; }
    void PSSetParams(const TParams &params) override { receivedParams = params; }
    TParams PSGetParams() override { return receivedParams; }
    void PSReset() override { First(); }
    TDataSet &PSDataSet() override { return *this; }
};

// Chains client, provider and source. Members are destroyed in reverse order, so the client and
// the provider go before the source they were pointed at.
struct ProviderFixture : ::testing::Test {
    RecordingSource src;
    TDataSetProvider dsp{"dspCadastro"};
    TClientDataSet cds{"cdsCadastro"};
    QStringList reconciled;

    void SetUp() override
    {
        dsp.SetDataSet(&src);
        // The baseline for the tests: WHERE holds the key alone. Tests that need old values in
        // WHERE switch the mode themselves.
        dsp.UpdateMode = upWhereKeyOnly;
        cds.SetProvider(&dsp);
        cds.OnReconcileError = [this](TClientDataSet &delta, const EReconcileError &e, TUpdateKind kind, TReconcileAction &action) {
            // Each entry reads kind:ID:message. A failed delete of row 2 gives "2:2:..." and a
            // failed insert with ID 3 gives "1:3:...".
            reconciled << QStringLiteral("%1:%2:%3").arg(int(kind)).arg(delta.FieldByName("ID")->AsInteger()).arg(e.message());
            // as the system does: a failed delete comes back, anything else waits in the log
            action = kind == ukDelete ? raCancel : raSkip;
        };
    }
};

} // namespace

TEST_F(ProviderFixture, OpenReadsEveryRowWithDefinitionsFlagsAndParameters)
{
    // Set on the source before the client opens, because the flags are expected to travel with the
    // field definitions; the client's ID and TITULO are checked for them below.
    src.FieldByName("ID")->ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
    src.FieldByName("TITULO")->ProviderFlags = 0;
    cds.Params.CreateParam(ftString, "NOME", ptInput).SetAsString("X");
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD().toString(), "1.50");
    EXPECT_TRUE(cds.FieldByName("ID")->Required);
    EXPECT_FALSE(cds.FieldByName("NOME")->Required);
    EXPECT_EQ(cds.FieldByName("NOME")->Size(), 30);
    EXPECT_TRUE(cds.FieldByName("ID")->ProviderFlags & pfInKey);
    EXPECT_EQ(cds.FieldByName("TITULO")->ProviderFlags, 0);
    EXPECT_EQ(src.receivedParams.ParamByName("NOME").AsString(), "X");
    EXPECT_TRUE(src.Active()); // it was open before, so it stays open
    EXPECT_EQ(cds.ChangeCount(), 0);

    // Command text only when the provider allows it.
    cds.Close();
    cds.CommandText = "select * from CADASTRO where ID = 1";
    // The refused open must leave the client closed, so that the same object can be opened again
    // once the option is added.
    EXPECT_THROW(cds.Open(), EDatabaseError);
    EXPECT_FALSE(cds.Active());
    dsp.Options |= poAllowCommandText;
    cds.Open();
    EXPECT_EQ(src.receivedCommandText, "select * from CADASTRO where ID = 1");

    // A read-only provider gives a read-only client.
    cds.Close();
    cds.CommandText.clear();
    dsp.Options |= poReadOnly;
    cds.Open();
    EXPECT_FALSE(cds.CanModify());
    EXPECT_THROW(cds.Edit(), EDatabaseError);
}

TEST_F(ProviderFixture, StatementsByUpdateMode)
{
    src.keyFields = "ID";
    src.FieldByName("TITULO")->ProviderFlags = 0; // read-only column: never written
    cds.Open();

    // One change of each kind. The statements are expected in the order the changes were made:
    // update, delete, insert.
    cds.Locate("ID", {2});
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("novo");
    // Edited on purpose although its flags are 0: the new value must not appear in SET, nor in the
    // column list of the insert below.
    cds.FieldByName("TITULO")->SetAsString("ignored");
    cds.Post();
    cds.Locate("ID", {3});
    cds.Delete();
    cds.Append();
    cds.FieldByName("ID")->SetAsInteger(9);
    cds.FieldByName("NOME")->SetAsString("nove");
    cds.FieldByName("TITULO")->SetAsString("x");
    cds.Post();

    // With -1 there is no error limit and each row is tried; the return value is the number of
    // rows that failed.
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    ASSERT_EQ(src.executed.size(), 3);
    // The plain table name is written bare while column names are quoted; a name with a slash is
    // quoted too, as the PROJ/ATIV case shows.
    EXPECT_EQ(src.executed[0].sql, "UPDATE CADASTRO SET \"NOME\" = ? WHERE \"ID\" = ?");
    EXPECT_EQ(src.executed[0].params, (QVariantList{"novo", 2}));
    EXPECT_EQ(src.executed[1].sql, "DELETE FROM CADASTRO WHERE \"ID\" = ?");
    EXPECT_EQ(src.executed[1].params, (QVariantList{3}));
    // VALOR and OBS were never set on the new row, so they are left out rather than inserted as
    // null.
    EXPECT_EQ(src.executed[2].sql, "INSERT INTO CADASTRO (\"ID\", \"NOME\") VALUES (?, ?)");
    EXPECT_EQ(src.executed[2].params, (QVariantList{9, "nove"}));
    // The three rows share a single transaction.
    EXPECT_EQ(src.transactionLog, (QStringList{"start", "commit"}));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(reconciled.isEmpty());

    // upWhereAll: every comparable column with its old value; nulls as IS NULL; memos left out.
    src.executed.clear();
    dsp.UpdateMode = upWhereAll;
    // In WHERE but still not in SET: this puts TITULO into the comparison below and keeps it
    // unwritable for the last step of this test.
    cds.FieldByName("TITULO")->ProviderFlags = pfInWhere;
    cds.Locate("ID", {1});
    cds.Edit();
    cds.FieldByName("VALOR")->SetValue("7");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    ASSERT_EQ(src.executed.size(), 1);
    EXPECT_EQ(src.executed[0].sql,
              "UPDATE CADASTRO SET \"VALOR\" = ? WHERE \"ID\" = ? AND \"NOME\" = ? AND \"VALOR\" = ? AND \"TITULO\" IS NULL");

    // upWhereChanged: key plus the changed columns.
    src.executed.clear();
    dsp.UpdateMode = upWhereChanged;
    // No Locate is needed: the client is still on row 1 after the apply.
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("outro");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(src.executed[0].sql, "UPDATE CADASTRO SET \"NOME\" = ? WHERE \"ID\" = ? AND \"NOME\" = ?");
    // The last parameter is the old NOME, "nome 1", not the new one. That is how a change made by
    // somebody else since the read would be noticed.
    EXPECT_EQ(src.executed[0].params, (QVariantList{"outro", 1, "nome 1"}));

    // An edit that changes nothing written runs no statement.
    src.executed.clear();
    cds.Edit();
    cds.FieldByName("TITULO")->SetAsString("only a read-only column");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(src.executed.isEmpty());
}

TEST_F(ProviderFixture, KeysFromFieldFlagsTableHookQuoteAndBeforeUpdateRecord)
{
    cds.Open();
    cds.FieldByName("NOME")->ProviderFlags |= pfInKey; // the client's own flags win over the dataset's answer
    src.keyFields = "ID";
    src.quote = "";
    // The name given by the handler replaces the CADASTRO that PSGetTableName would answer.
    dsp.OnGetTableName = [](TDataSet &, QString &t) { t = "CADASTRO_2014"; };
    cds.First();
    cds.Edit();
    cds.FieldByName("VALOR")->SetValue("5");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(src.executed[0].sql, "UPDATE CADASTRO_2014 SET VALOR = ? WHERE NOME = ?");

    // The handler marks the fields per row (as the education-marks form does).
    src.executed.clear();
    src.quote = "\"";
    // Without the handler the table name comes from PSGetTableName again, so the next line takes
    // effect.
    dsp.OnGetTableName = nullptr;
    src.tableName = "PROJ/ATIV";
    // These flags are set on the delta row and override the client's: NOME, marked as key above,
    // now has flags 0, so its edit to "n" reaches neither SET nor WHERE.
    dsp.BeforeUpdateRecord = [](TDataSet &, TClientDataSet &delta, TUpdateKind, bool &) {
        delta.FieldByName("ID")->ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
        delta.FieldByName("NOME")->ProviderFlags = 0;
        delta.FieldByName("VALOR")->ProviderFlags = pfInUpdate | pfInWhere;
        delta.FieldByName("TITULO")->ProviderFlags = 0;
    };
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("n");
    cds.FieldByName("VALOR")->SetValue("6");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(src.executed[0].sql, "UPDATE \"PROJ/ATIV\" SET \"VALOR\" = ? WHERE \"ID\" = ?");

    // A handler that writes the row itself: no statement.
    src.executed.clear();
    // Setting applied tells the provider the row is done. It sends nothing, yet the change leaves
    // the client's log as after a normal success.
    dsp.BeforeUpdateRecord = [](TDataSet &, TClientDataSet &, TUpdateKind, bool &applied) { applied = true; };
    cds.Edit();
    cds.FieldByName("VALOR")->SetValue("8");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(src.executed.isEmpty());
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(ProviderFixture, FailedRowsRollBackOwnTransactionAndReachTheReconcileHandler)
{
    src.keyFields = "ID";
    cds.Open();
    cds.Locate("ID", {1});
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("alterado");
    cds.Post();
    cds.Locate("ID", {2});
    cds.Delete();
    cds.Append();
    cds.FieldByName("ID")->SetAsInteger(3); // duplicate key
    cds.FieldByName("NOME")->SetAsString("dup");
    cds.Post();
    // Matches the NOME parameter of the insert, so only that row throws.
    src.failOn << "dup";
    // A statement that runs but touches 0 rows counts as a failed row, even though nothing was
    // thrown by the source.
    src.affected.insert("DELETE", 0); // someone else deleted it first

    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(src.executed.size(), 3); // every row is tried
    EXPECT_EQ(src.transactionLog, (QStringList{"start", "rollback"}));
    ASSERT_EQ(reconciled.size(), 2);
    EXPECT_EQ(reconciled[0], "2:2:Record not found or changed by another user");
    EXPECT_TRUE(reconciled[1].startsWith("1:3:violation of PRIMARY or UNIQUE KEY")) << reconciled[1].toStdString();

    // The delete was cancelled (the row is back); the rolled-back update and
    // the failed insert stay pending for another try.
    EXPECT_TRUE(cds.Locate("ID", {2}));
    EXPECT_EQ(cds.UpdateStatus(), usUnmodified);
    // The update ran without error but was undone by the rollback, so it has to stay pending
    // beside the insert.
    EXPECT_EQ(cds.ChangeCount(), 2);
    cds.Locate("ID", {1});
    EXPECT_EQ(cds.UpdateStatus(), usModified);

    // Inside the caller's transaction: the provider neither starts nor ends one.
    src.transactionLog.clear();
    src.executed.clear();
    src.failOn.clear();
    // Both leftover changes now succeed, so an empty log can only mean the provider left the
    // caller's transaction alone.
    src.inTransaction = true;
    reconciled.clear();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(src.transactionLog.isEmpty());
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(ProviderFixture, MaxErrorsStopsTheApplyAndAbortKeepsTheRest)
{
    src.keyFields = "ID";
    cds.Open();
    for (int id : {1, 2, 3}) {
        cds.Locate("ID", {id});
        cds.Edit();
        cds.FieldByName("NOME")->SetAsString(QStringLiteral("bad%1").arg(id));
        cds.Post();
    }
    src.failOn << "bad1" << "bad2" << "bad3";
    // With a limit of 0 the first failure ends the apply: one statement runs, rows 2 and 3 are not
    // tried, and all three changes stay pending because the fixture's handler skips.
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    EXPECT_EQ(src.executed.size(), 1);
    EXPECT_EQ(cds.ChangeCount(), 3);

    // raMerge takes the failed change as done; raAbort stops the reconciling.
    reconciled.clear();
    int calls = 0;
    cds.OnReconcileError = [&](TClientDataSet &, const EReconcileError &, TUpdateKind, TReconcileAction &action) {
        // Three rows fail but the handler runs twice. The first answer drops row 1 from the log, 3
        // - 1 = 2 pending; the second ends the calls before row 3 is offered.
        action = ++calls == 1 ? raMerge : raAbort;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cds.ChangeCount(), 2);

    // raCorrect keeps the row pending with the values the handler set.
    cds.OnReconcileError = [&](TClientDataSet &delta, const EReconcileError &, TUpdateKind, TReconcileAction &action) {
        delta.Edit();
        delta.FieldByName("NOME")->SetAsString("fixed");
        action = raCorrect;
    };
    // Rows 2 and 3 fail once more with their old values; the corrected ones are sent by the next
    // apply.
    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    src.failOn.clear();
    src.executed.clear();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    ASSERT_EQ(src.executed.size(), 2);
    // The first parameter of an update is its SET value, here the text put in by the handler.
    EXPECT_EQ(src.executed[0].params.first().toString(), "fixed");
}

TEST_F(ProviderFixture, RowsWithoutKeyOrTableFail)
{
    cds.Open();
    cds.First();
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("x");
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 1); // key-only with no key
    // value(0) gives an empty string when the list is empty, so a handler that was not called
    // fails the check instead of stopping the program.
    EXPECT_TRUE(reconciled.value(0).endsWith("Unable to find record. No key specified"));
    // The key is supplied now, so the row left pending by the first attempt gets past that check
    // and fails on the table name instead.
    src.keyFields = "ID";
    src.tableName.clear();
    reconciled.clear();
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_TRUE(reconciled.value(0).contains("Table name not found"));
    EXPECT_EQ(src.transactionLog.last(), "rollback");
}
