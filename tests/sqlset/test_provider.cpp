// Client datasets read and written through a provider over the SQL datasets,
// on a real embedded database: the write protocol of the forms and the store.

#include "SqlFixture.h"

#include "platform/data/Provider.h"

namespace {

class ProviderDb : public SqlFixture {
protected:
    void SetUp() override
    {
        SqlFixture::SetUp();
        sql.SetSQLConnection(&conn);
        sql.SetCommandText("select ID, NOME, COD, SALDO from CLIENTE order by ID");
        sql.MaxBlobSize = -1;
        dsp.SetDataSet(&sql);
        dsp.UpdateMode = upWhereKeyOnly;
        cds.SetProvider(&dsp);
        cds.OnReconcileError = [this](TClientDataSet &, const EReconcileError &e, TUpdateKind kind, TReconcileAction &action) {
            errors << e.message();
            action = kind == ukDelete ? raCancel : raSkip;
        };
    }

    // Rows as the database has them now, "ID|NOME|COD|SALDO" in ID order.
    QStringList rows()
    {
        TSQLQuery q;
        q.SetSQLConnection(&conn);
        q.SQL.SetText("SELECT ID, NOME, COD, SALDO FROM CLIENTE ORDER BY ID");
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << QStringLiteral("%1|%2|%3|%4").arg(q.FieldByName("ID")->AsString(), q.FieldByName("NOME")->AsString(),
                                                     q.FieldByName("COD")->AsString(), q.FieldByName("SALDO")->AsString());
        q.Close();
        return out;
    }

    // The system's write protocol: begin when none is open, apply, commit or roll back.
    int applyInSharedTransaction()
    {
        TDBXTransaction *transacao = nullptr;
        if (!conn.InTransaction())
            transacao = conn.BeginTransaction(0);
        const int n = cds.ApplyUpdates(-1);
        if (n > 0)
            conn.RollbackFreeAndNil(transacao);
        else
            conn.CommitFreeAndNil(transacao);
        return n;
    }

    TSQLDataSet sql{"sqlCliente"};
    TDataSetProvider dsp{"dspCliente"};
    TClientDataSet cds{"cdsCliente"};
    QStringList errors;
};

} // namespace

TEST_F(ProviderDb, ReadsRowsAndAppliesInsertsUpdatesAndDeletesByKey)
{
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 2);
    EXPECT_FALSE(sql.Active()); // the provider closes what it opened
    EXPECT_TRUE(cds.FieldByName("ID")->Required);
    EXPECT_TRUE(cds.FieldByName("NOME")->Required);
    EXPECT_FALSE(cds.FieldByName("COD")->Required);
    EXPECT_EQ(cds.FieldByName("NOME")->Size(), 60);
    EXPECT_EQ(cds.FieldByName("SALDO")->AsBCD().toString(), "4.35");

    cds.Locate("ID", {1});
    cds.Edit();
    cds.FieldByName("SALDO")->SetValue("98765432109.99");
    cds.FieldByName("NOME")->SetAsString(QString::fromUtf8("João da Silva"));
    cds.Post();
    cds.Locate("ID", {2});
    cds.Delete();
    cds.Append();
    cds.FieldByName("ID")->SetAsInteger(3);
    cds.FieldByName("NOME")->SetAsString(QString::fromUtf8("Conceição"));
    cds.FieldByName("COD")->SetAsString("C3");
    cds.Post();

    EXPECT_EQ(applyInSharedTransaction(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(rows(), (QStringList{QString::fromUtf8("1|João da Silva|A1   |98765432109.99"),
                                   QString::fromUtf8("3|Conceição|C3   |")}));
}

TEST_F(ProviderDb, DuplicateKeyIsReportedAndNothingIsHalfWritten)
{
    const QStringList before = rows();
    cds.Open();
    cds.Locate("ID", {1});
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("alterado");
    cds.Post();
    cds.Append();
    cds.FieldByName("ID")->SetAsInteger(2); // already there
    cds.FieldByName("NOME")->SetAsString("duplicado");
    cds.Post();

    // Without an open transaction the provider runs its own and rolls it back.
    ASSERT_FALSE(conn.InTransaction());
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].toUpper().contains("PK_CLIENTE") || errors[0].toUpper().contains("UNIQUE"))
        << errors[0].toStdString();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(cds.ChangeCount(), 2); // both changes wait for another try

    // In the shared transaction the caller rolls everything back.
    errors.clear();
    EXPECT_EQ(applyInSharedTransaction(), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(rows(), before);

    // Fixing the row lets the whole apply through.
    cds.Locate("ID", {2});
    while (cds.FieldByName("NOME")->AsString() != "duplicado")
        cds.Next();
    cds.Edit();
    cds.FieldByName("ID")->SetAsInteger(7);
    cds.Post();
    errors.clear();
    EXPECT_EQ(applyInSharedTransaction(), 0);
    EXPECT_EQ(rows().size(), 3);
    EXPECT_TRUE(rows()[0].startsWith("1|alterado|"));
}

TEST_F(ProviderDb, RowChangedByAnotherUserFailsAndAFailedDeleteComesBack)
{
    cds.Open();
    // Someone else removes row 2 and changes row 1 after we read them.
    conn.ExecuteDirect("DELETE FROM CLIENTE WHERE ID = 2");
    cds.Locate("ID", {2});
    cds.Delete();
    EXPECT_EQ(applyInSharedTransaction(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Record not found or changed by another user");
    EXPECT_TRUE(cds.Locate("ID", {2})); // cancelled: the row is back in the client
    EXPECT_EQ(cds.ChangeCount(), 0);

    // With every column compared, a concurrent change of any of them is noticed.
    dsp.UpdateMode = upWhereAll;
    conn.ExecuteDirect("UPDATE CLIENTE SET SALDO = 5 WHERE ID = 1");
    cds.Locate("ID", {1});
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("meu");
    cds.Post();
    errors.clear();
    EXPECT_EQ(applyInSharedTransaction(), 1);
    EXPECT_EQ(errors.value(0), "Record not found or changed by another user");
    EXPECT_TRUE(rows()[0].startsWith(QString::fromUtf8("1|João|")));
}

TEST_F(ProviderDb, QueryWithoutIndexesUpdatesByFieldsMarkedAsKey)
{
    TSQLQuery q("qrCliente");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT ID, NOME, SALDO FROM CLIENTE WHERE ID = :ID");
    TDataSetProvider p("dspQuery");
    p.SetDataSet(&q);
    p.UpdateMode = upWhereKeyOnly;
    TClientDataSet c("cdsQuery");
    c.SetProvider(&p);
    c.Params.CreateParam(ftInteger, "ID", ptInput).SetValue(2);
    c.Open();
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("NOME")->AsString(), "Maria");
    c.Edit();
    c.FieldByName("SALDO")->SetValue("0.01");
    c.Post();

    // No key: the row fails, and the database is untouched.
    QStringList errs;
    c.OnReconcileError = [&](TClientDataSet &, const EReconcileError &e, TUpdateKind, TReconcileAction &) { errs << e.message(); };
    EXPECT_EQ(c.ApplyUpdates(-1), 1);
    EXPECT_EQ(errs.value(0), "Unable to find record. No key specified");

    c.FieldByName("ID")->ProviderFlags |= pfInKey;
    EXPECT_EQ(c.ApplyUpdates(-1), 0);
    EXPECT_TRUE(rows()[1].endsWith("|0.01")) << rows()[1].toStdString();
    EXPECT_TRUE(rows()[0].endsWith("|4.35"));
}
