/*
 * Runs TSQLDataSet and TSQLQuery against a real Firebird database and checks what arrives in their
 * fields, parameters and definitions. A statement's text yields named parameters, opening it
 * yields field definitions, and a single-table TSQLDataSet also yields index definitions, from
 * which the key fields for a provider are chosen. A rule on column names, switched by the
 * program's arguments, changes both the Required flags and the keys. The last test calls the SQL
 * text parsing functions directly, without a database.
 */
#include "SqlFixture.h"

namespace {

class DataSetTest : public SqlFixture {
protected:
    // Extra tables for the key column tests. REGRA has one column per spelling, quoted where the
    // case or blanks must survive; CHAVEPK and CHAVEUQ put a PK_ column in a primary key and at
    // the head of a unique index; CTX and CTX2 share column names with different values, so a join
    // shows which one was read.
    const char *extraSchema() const override
    {
        return R"SQL(
CREATE TABLE REGRA (PK_ENTIDADE INTEGER NOT NULL, "PK_" INTEGER NOT NULL, "pk_entidade" INTEGER NOT NULL,
  PK INTEGER NOT NULL, PKEMP INTEGER NOT NULL, DB INTEGER NOT NULL, "db" INTEGER NOT NULL, " Db " INTEGER NOT NULL,
  DB2 INTEGER NOT NULL, DB_X INTEGER NOT NULL);
CREATE TABLE CHAVEPK (PK_ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10));
CREATE TABLE CHAVEUQ (PK_X INTEGER NOT NULL, Y INTEGER NOT NULL, Z INTEGER);
CREATE UNIQUE INDEX UQ_CHAVEUQ ON CHAVEUQ (PK_X, Y);
CREATE TABLE CTX (ID INTEGER NOT NULL PRIMARY KEY, DB INTEGER NOT NULL);
CREATE TABLE CTX2 (ID INTEGER NOT NULL PRIMARY KEY, DB INTEGER NOT NULL);
INSERT INTO CTX VALUES (1, 5);
INSERT INTO CTX2 VALUES (1, 6);
)SQL";
    }
};

// The text keeps the field's scale, so 8.2 in a column with two decimals compares as 8.20.
QString bcd(const TField *f) { return f->AsBCD().toString(); }

TEST_F(DataSetTest, ExactNumericRoundTripAndFieldTypes)
{
    TSQLQuery ins("qrAtualiza");
    ins.SetSQLConnection(&conn);
    ins.SQL.SetText("INSERT INTO CLIENTE (ID, NOME, SALDO, LIMITE, TAXA) VALUES (:ID, :NOME, :SALDO, :LIMITE, :TAXA)");
    // Each value is a whole number and a scale: 435 with scale 2 is 4.35. Neither 4.35 nor 1.15 is
    // exact in binary floating point, and 9876543210987654 lies above 2 to the 53rd, so a detour
    // through double could alter them.
    const QList<Bcd> values = {Bcd(435, 2), Bcd(115, 2), Bcd(9876543210987654, 2), Bcd(-100005, 2)};
    // Starts above the fixture's IDs, so the select on ID >= 10 sees just these four rows.
    int id = 10;
    for (const Bcd &v : values) {
        ins.ParamByName("ID").SetAsInteger(id++);
        ins.ParamByName("NOME").SetAsString("n");
        ins.ParamByName("SALDO").SetAsBCD(v);
        // Set from a double on purpose: 8.2 has to be stored as exactly 8.20.
        ins.ParamByName("LIMITE").SetAsCurrency(8.2);
        ins.ParamByName("TAXA").SetAsString("0.123456");
        EXPECT_EQ(ins.ExecSQL(), 1);
    }

    TSQLDataSet ds("sqlCliente");
    ds.SetSQLConnection(&conn);
    EXPECT_EQ(ds.MaxBlobSize, -1);  // copied from the connection's BlobSize
    // TOTAL repeats the sum of the four balances on each row: 4.35 + 1.15 + 98765432109876.54 -
    // 1000.05 = 98765432108881.99, which also tests a computed column with no definition in a
    // table.
    ds.SetCommandText("SELECT ID, SALDO, LIMITE, TAXA, SUM(SALDO) OVER () AS TOTAL FROM CLIENTE WHERE ID >= 10 ORDER BY ID");
    ds.Open();
    const TFieldDef *saldo = ds.FieldDefs().Find("SALDO");
    EXPECT_EQ(saldo->DataType, ftFMTBcd);  // NUMERIC(15,2): precision above 14
    EXPECT_EQ(saldo->Precision, 15);
    EXPECT_EQ(saldo->Size, 2);
    // Precision 9 and scale 2 stay within both limits, so this column gets the smaller type.
    EXPECT_EQ(ds.FieldDefs().Find("LIMITE")->DataType, ftBCD);  // NUMERIC(9,2)
    EXPECT_EQ(ds.FieldDefs().Find("LIMITE")->Precision, 9);
    EXPECT_EQ(ds.FieldDefs().Find("TAXA")->DataType, ftFMTBcd);  // scale above 4
    QStringList got;
    for (; !ds.Eof(); ds.Next()) {
        got << bcd(ds.FieldByName("SALDO"));
        EXPECT_EQ(bcd(ds.FieldByName("LIMITE")), "8.20");
        EXPECT_EQ(bcd(ds.FieldByName("TAXA")), "0.123456");
        EXPECT_EQ(bcd(ds.FieldByName("TOTAL")), "98765432108881.99");
    }
    EXPECT_EQ(got, (QStringList{"4.35", "1.15", "98765432109876.54", "-1000.05"}));
}

TEST_F(DataSetTest, TextCharDatesAndTheWin1252Limit)
{
    TSQLQuery q("qrAtualiza");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("UPDATE CLIENTE SET NOME = :NOME, COD = :COD, NASC = :NASC, CRIADO = :CRIADO, ATIVO = :ATIVO WHERE ID = :ID");
    // The dash, the euro sign and the curly quotes exist in Windows-1252 but not in Latin-1, so
    // mixing up the two character sets would show here.
    const QString nome = QString::fromUtf8("Ângela Müller — Coração € “x”");
    q.ParamByName("NOME").SetAsString(nome);
    q.ParamByName("COD").SetAsString(QString::fromUtf8("Çã"));
    q.ParamByName("NASC").SetAsDate(QDate(2014, 12, 31));
    q.ParamByName("CRIADO").SetAsDateTime(QDateTime(QDate(2014, 1, 2), QTime(3, 4, 5)));
    q.ParamByName("ATIVO").SetAsBoolean(true);
    q.ParamByName("ID").SetAsInteger(1);
    EXPECT_EQ(q.ExecSQL(), 1);

    q.SQL.SetText("SELECT NOME, COD, NASC, CRIADO, ATIVO FROM CLIENTE WHERE ID = :ID");
    // ID is the one parameter both statements name, so the select reads the row just updated
    // without a new assignment.
    EXPECT_EQ(q.ParamByName("ID").Value().toInt(), 1);  // same-named value kept
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), nome);
    EXPECT_EQ(q.FieldDefs().Find("NOME")->Size, 60);
    EXPECT_TRUE(q.FieldDefs().Find("NOME")->Required());
    // A fixed-length column comes back padded to its declared length: two letters and three blanks
    // make 5. The length counts characters, although both letters take two bytes in UTF-8.
    EXPECT_EQ(q.FieldByName("COD")->AsString(), QString::fromUtf8("Çã   "));
    EXPECT_EQ(q.FieldDefs().Find("COD")->Size, 5);
    EXPECT_TRUE(q.FieldDefs().Find("COD")->Attributes & faFixed);
    EXPECT_EQ(q.FieldDefs().Find("NASC")->DataType, ftDate);
    EXPECT_EQ(q.FieldDefs().Find("CRIADO")->DataType, ftTimeStamp);
    EXPECT_EQ(q.FieldByName("NASC")->AsDate(), QDate(2014, 12, 31));
    EXPECT_EQ(q.FieldByName("CRIADO")->AsDateTime(), QDateTime(QDate(2014, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(q.FieldByName("ATIVO")->AsBoolean());
    q.Close();

    q.SQL.SetText("UPDATE CLIENTE SET NOME = :NOME WHERE ID = 1");
    // These characters have no place in Windows-1252. The write must fail and not store
    // substitutes.
    q.ParamByName("NOME").SetAsString(QString::fromUtf8("日本 Ω"));
    try {
        q.ExecSQL();
        FAIL();
    } catch (const TDBXError &e) {
        EXPECT_TRUE(e.message().contains("Cannot transliterate character between character sets")) << e.what();
    }
}

TEST_F(DataSetTest, BlobsWholeAndLimited)
{
    QByteArray bin(100000, '\0');
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 0 xor 1 = 1. A lost or swapped chunk would therefore be noticed, and zero bytes are
    // included.
    for (int i = 0; i < bin.size(); ++i)
        bin[i] = char((i * 31) ^ (i >> 8));
    QString memo;
    // Accented letters make the encoded length differ from the character count, so a cut at the
    // wrong unit would show.
    while (memo.size() < 50000)
        memo += QString::fromUtf8("Relatório de Execução — ");
    TSQLQuery ins;
    ins.SetSQLConnection(&conn);
    ins.SQL.SetText("UPDATE CLIENTE SET OBS = :OBS, FOTO = :FOTO WHERE ID = 2");
    ins.ParamByName("OBS").SetAsMemo(memo);
    ins.ParamByName("FOTO").SetAsBlob(bin);
    ins.ExecSQL();

    TSQLDataSet ds;
    ds.SetSQLConnection(&conn);
    ds.SetCommandText("SELECT OBS, FOTO FROM CLIENTE WHERE ID = 2");
    ds.Open();
    EXPECT_EQ(ds.FieldDefs()[0].DataType, ftMemo);
    EXPECT_EQ(ds.FieldDefs()[1].DataType, ftBlob);
    EXPECT_EQ(ds.Fields()[0]->AsString(), memo);
    EXPECT_EQ(ds.Fields()[1]->AsBytes(), bin);
    ds.Close();

    TSQLDataSet small;
    // Set before the connection is assigned and still in force afterwards: the connection's -1
    // does not replace a limit chosen explicitly.
    small.MaxBlobSize = 1;  // KB
    small.SetSQLConnection(&conn);
    small.SetCommandText("SELECT FOTO FROM CLIENTE WHERE ID = 2");
    small.Open();
    // One KB gives the first 1024 of the 100000 bytes; the rest is cut without an error.
    EXPECT_EQ(small.Fields()[0]->AsBytes(), bin.left(1024));
}

TEST_F(DataSetTest, NamedParameters)
{
    TSQLDataSet ds("sqlCliente");
    ds.SetSQLConnection(&conn);
    // The third condition makes an unset ID visible: with ID null the first two comparisons match
    // nothing, and only ID = 2 comes back. With ID set to 1 the first condition alone finds row 1.
    ds.SetCommandText("SELECT ID, ':NOPE' AS T FROM CLIENTE WHERE ID = :ID OR NOME = :NOME OR (:ID IS NULL AND ID = 2)");
    ASSERT_EQ(ds.Params().size(), 2);  // one per name, quoted text left alone
    // Never assigned: NULL for both references.
    ds.Open();
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("T")->AsString(), ":NOPE");
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    ds.Close();
    ds.ParamByName("ID").SetAsInteger(1);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);

    // Setting the same text again keeps everything; a new text starts with empty parameters.
    ds.Close();
    // Differs only by blanks at both ends, which are ignored in the comparison, so the statement
    // stays prepared and ID keeps its 1.
    ds.SetCommandText("  SELECT ID, ':NOPE' AS T FROM CLIENTE WHERE ID = :ID OR NOME = :NOME OR (:ID IS NULL AND ID = 2)  ");
    EXPECT_TRUE(ds.Prepared());
    EXPECT_EQ(ds.ParamByName("ID").Value().toInt(), 1);
    ds.SetCommandText("SELECT NOME FROM CLIENTE WHERE ID = :ID");
    // Unlike TSQLQuery below, a TSQLDataSet drops the old value even when the new text uses the
    // same name.
    EXPECT_TRUE(ds.ParamByName("ID").Value().isNull());

    // A query keeps same-named values across new text.
    TSQLQuery q("QrAux");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT NOME FROM CLIENTE WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(2);
    q.SQL.SetText("SELECT COD FROM CLIENTE WHERE ID = :ID");
    q.Open();
    EXPECT_EQ(q.FieldByName("COD")->AsString(), "B2   ");

    // Text set before the connection: no parameters.
    TSQLQuery early("early");
    early.SQL.SetText("SELECT NOME FROM CLIENTE WHERE ID = :ID");
    early.SetSQLConnection(&conn);
    try {
        // Assigning the connection later does not read the text again, so the list stays empty and
        // the lookup raises.
        early.ParamByName("ID");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "early: Parameter 'ID' not found");
    }
}

TEST_F(DataSetTest, StateAndErrorTexts)
{
    TSQLDataSet ds("sqlX");
    try {
        // Text and connection are both missing here; the text is checked first, so its error is
        // the one reported.
        ds.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "sqlX: Missing query, table name or procedure name");
    }
    ds.SetCommandText("SELECT * FROM CLIENTE");
    try {
        ds.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "sqlX: SQLConnection property required for this operation");
    }
    ds.SetSQLConnection(&conn);
    // A statement that returns no rows cannot be opened. The dataset must stay closed, and the
    // count below shows that the table is intact.
    ds.SetCommandText("DELETE FROM CLIENTE");
    try {
        ds.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "sqlX: Cursor not returned from Query");
    }
    EXPECT_FALSE(ds.Active());
    ds.SetCommandText("SELECT COUNT(*) AS N FROM CLIENTE");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 2);  // nothing was deleted on the way to the error
    try {
        // A TSQLDataSet refuses new text while open and needs Close first, whereas the TSQLQuery
        // at the end of this test closes itself.
        ds.SetCommandText("SELECT 1 FROM RDB$DATABASE");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "sqlX: Cannot perform this operation on an open dataset");
    }
    try {
        ds.ExecSQL();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "sqlX: Cannot perform this operation on an open dataset");
    }
    ds.Close();
    ds.SetCommandText("SELECT * FROM NO_SUCH_TABLE");
    try {
        ds.Open();
        FAIL();
    } catch (const TDBXError &e) {
        EXPECT_TRUE(e.message().contains("Table unknown")) << e.what();
    }
    // The server's error leaves the dataset closed, so it can be given another text.
    EXPECT_FALSE(ds.Active());

    // A query's new SQL closes it first.
    TSQLQuery q("QrAux");
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT ID FROM CLIENTE");
    q.Open();
    q.SQL.SetText("SELECT NOME FROM CLIENTE");
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(q.Edit(), EDatabaseError);
}

TEST_F(DataSetTest, ForwardOnlyReadingAndFirst)
{
    TSQLQuery q;
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT ID FROM CLIENTE ORDER BY ID");
    q.Open();
    QList<int> ids;
    for (; !q.Eof(); q.Next())
        ids << q.FieldByName("ID")->AsInteger();
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    q.First();  // runs the cursor again
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);
    q.Close();
    q.SQL.SetText("SELECT ID FROM CLIENTE WHERE ID < 0");
    q.Open();
    // With no rows, Eof holds right after Open, so the usual reading loop does not run at all.
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.IsEmpty());
}

TEST_F(DataSetTest, StatementsRunInsideTheOpenTransaction)
{
    conn.Open();
    TDBXTransaction *t = conn.BeginTransaction(0);
    TSQLQuery upd;
    upd.SetSQLConnection(&conn);
    upd.SQL.SetText("UPDATE CLIENTE SET NOME = 'X' WHERE ID = 1");
    EXPECT_EQ(upd.ExecSQL(), 1);
    // A second object, yet on the same connection, and therefore inside the same transaction as
    // the update.
    TSQLQuery sel;
    sel.SetSQLConnection(&conn);
    sel.SQL.SetText("SELECT NOME FROM CLIENTE WHERE ID = 1");
    sel.Open();
    EXPECT_EQ(sel.FieldByName("NOME")->AsString(), "X");  // sees its own transaction's work
    sel.Close();
    conn.RollbackFreeAndNil(t);
    // Opened again after the rollback, it must run the select anew and not return the X it read
    // before.
    sel.Open();
    EXPECT_EQ(sel.FieldByName("NOME")->AsString(), QString::fromUtf8("João"));
}

// A NOT NULL column is normally Required. The rule exempts names that begin with PK_ in capitals,
// and the name DB in either case once outer blanks are trimmed. So pk_entidade stays required for
// its case, PKEMP for the missing underscore, and DB2 because it is more than DB.
TEST_F(DataSetTest, KeyColumnRuleOnFieldDefinitions)
{
    struct Case {
        const char *column;
        bool required;
    };
    // Firebird drops trailing blanks of names, so " Db" stands for the blanks-around case.
    const Case cases[] = {{"PK_ENTIDADE", false}, {"PK_", false}, {"pk_entidade", true}, {"PK", true}, {"PKEMP", true},
                          {"DB", false},          {"db", false},  {" Db", false},        {"DB2", true}, {"DB_X", true}};
    TSQLDataSet ds("sqlRegra");
    ds.SetSQLConnection(&conn);
    for (const Case &c : cases) {
        // The quotes keep the case and blanks of the name; without them Firebird would fold db to
        // DB and read the wrong column.
        ds.SetCommandText(QStringLiteral("SELECT \"%1\" FROM REGRA").arg(c.column));
        ds.Open();
        ASSERT_EQ(ds.FieldDefs().size(), 1);
        EXPECT_EQ(ds.FieldDefs()[0].Name, c.column);
        EXPECT_EQ(ds.FieldDefs()[0].Required(), c.required) << c.column;
        ds.Close();
    }
    EXPECT_TRUE(IsKeyColumnExempt(" Db "));
    EXPECT_TRUE(IsKeyColumnExempt("\tdB\n"));
    EXPECT_FALSE(IsKeyColumnExempt("D B"));
    EXPECT_FALSE(IsKeyColumnExempt(QString::fromUtf8("DB\u00A0")));  // only blanks and control characters are trimmed

    // Two columns cannot share a name in the dataset, so the second becomes DB_1. The exemption
    // looks at that final name, which is not DB, and the column stays Required.
    ds.SetCommandText("SELECT A.DB, B.DB FROM CTX A JOIN CTX2 B ON B.ID = A.ID");
    ds.Open();
    ASSERT_EQ(ds.FieldDefs().size(), 2);
    EXPECT_EQ(ds.FieldDefs()[0].Name, "DB");
    EXPECT_FALSE(ds.FieldDefs()[0].Required());
    EXPECT_EQ(ds.FieldDefs()[1].Name, "DB_1");
    EXPECT_TRUE(ds.FieldDefs()[1].Required());
    EXPECT_EQ(ds.FieldByName("DB_1")->AsInteger(), 6);
}

TEST_F(DataSetTest, KeyColumnRuleFollowsTheCommandLine)
{
    struct Case {
        QStringList argv;
        bool ruleInForce;
    };
    // The rule is in force unless the third argument is exactly design, and a fourth argument of
    // exactly mtoblkkj puts it back in force. Both comparisons respect case: Design does not
    // switch it off, and MTOBLKKJ does not restore it.
    const Case cases[] = {
        {{"W284", "VRET", "123"}, true},
        {{"W284"}, true},
        {{"W284", "VRET", "design"}, false},
        {{"W284", "VRET", "design", "mtoblkkj"}, true},
        {{"W284", "VRET", "Design"}, true},
        {{"W284", "VRET", "design", "MTOBLKKJ"}, false},
    };
    for (const Case &c : cases) {
        SetKeyColumnRuleArguments(c.argv);
        EXPECT_EQ(KeyColumnRuleInForce(), c.ruleInForce) << c.argv.join(' ').toStdString();
        // New on each pass, so its definitions are built under the arguments just set.
        TSQLDataSet ds;
        ds.SetSQLConnection(&conn);
        ds.SetCommandText("SELECT * FROM CHAVEPK");
        ds.Open();
        EXPECT_EQ(ds.FieldDefs().Find("PK_ID")->Required(), !c.ruleInForce);
        ASSERT_EQ(ds.IndexDefs().size(), 1);
        // Under the rule the index is still listed but loses its primary mark, and with it the
        // table loses its key.
        EXPECT_EQ(bool(ds.IndexDefs()[0].Options & ixPrimary), !c.ruleInForce);
        EXPECT_EQ(ds.PSGetKeyFields(), c.ruleInForce ? QString() : QString("PK_ID"));
    }
}

TEST_F(DataSetTest, IndexDefinitionsAndKeyFields)
{
    TSQLDataSet ds("sqlCliente");
    ds.SetSQLConnection(&conn);
    ds.SetCommandText("SELECT * FROM CLIENTE WHERE ID > 0 ORDER BY NOME");
    ds.Open();
    EXPECT_EQ(ds.PSGetTableName(), "CLIENTE");
    // Two indexes are expected: the primary key on ID and the unique one on COD. The primary key
    // comes first and supplies the key fields.
    const TIndexDefs defs = ds.IndexDefs();
    ASSERT_EQ(defs.size(), 2);
    EXPECT_EQ(defs[0].Name, "PK_CLIENTE");  // the constraint's name does not make it exempt; its column does
    EXPECT_EQ(defs[0].Fields, "ID");
    EXPECT_TRUE(defs[0].Options & ixPrimary);
    EXPECT_EQ(defs[1].Fields, "COD");
    EXPECT_TRUE(defs[1].Options & ixUnique);
    EXPECT_EQ(ds.PSGetKeyFields(), "ID");
    QStringList keys;
    EXPECT_EQ(ds.GetKeyFieldNames(keys), 2);
    // pfInKey wins over indexes.
    ds.FieldByName("NOME")->ProviderFlags |= pfInKey;
    // A flag on a single field replaces the key found from the indexes; it is not added to ID.
    EXPECT_EQ(ds.PSGetKeyFields(), "NOME");
    ds.Close();

    // Only the indexes whose columns are all in the dataset.
    ds.SetCommandText("SELECT NOME, COD FROM CLIENTE");
    ds.Open();
    // ID is not selected, so the primary key drops out and the unique index on COD becomes the
    // key.
    ASSERT_EQ(ds.IndexDefs().size(), 1);
    EXPECT_EQ(ds.PSGetKeyFields(), "COD");
    ds.Close();

    // A unique index led by a PK_ column is not unique.
    ds.SetCommandText("SELECT * FROM CHAVEUQ");
    ds.Open();
    ASSERT_EQ(ds.IndexDefs().size(), 1);
    EXPECT_EQ(ds.IndexDefs()[0].Fields, "PK_X;Y");
    // The leading PK_X falls under the naming rule, so the index is listed with both columns but
    // without either mark, and no key can be taken from it.
    EXPECT_EQ(ds.IndexDefs()[0].Options & (ixUnique | ixPrimary), 0);
    EXPECT_EQ(ds.PSGetKeyFields(), "");
    ds.Close();

    // Joins have none; queries never have any.
    ds.SetCommandText("SELECT A.ID FROM CTX A, CTX2 B");
    EXPECT_TRUE(ds.IndexDefs().isEmpty());
    TSQLQuery q;
    q.SetSQLConnection(&conn);
    q.SQL.SetText("SELECT * FROM CLIENTE");
    q.Open();
    EXPECT_TRUE(q.IndexDefs().isEmpty());
    EXPECT_EQ(q.PSGetKeyFields(), "");
    // For a query the flags are the only source of a key, so a caller that wants to update by key
    // has to set them.
    q.FieldByName("ID")->ProviderFlags |= pfInKey;
    EXPECT_EQ(q.PSGetKeyFields(), "ID");
}

TEST_F(DataSetTest, ProviderSupportAnswers)
{
    TSQLDataSet ds("sqlCliente");
    ds.SetSQLConnection(&conn);
    ds.SetCommandText("SELECT * FROM CLIENTE");
    // The calls below go through the interface a provider uses, not through the dataset's own
    // methods.
    IProviderSupport &ps = ds;
    EXPECT_EQ(ps.PSGetQuoteChar(), "\"");
    EXPECT_FALSE(ps.PSInTransaction());
    conn.Open();
    TDBXTransaction *t = conn.BeginTransaction(0);
    EXPECT_TRUE(ps.PSInTransaction());
    // The question marks are filled in list order. The quote mark in the number separates the
    // decimals: with scale 2 it stands for 98765432109876.54. The statement joins the transaction
    // t, so the commit below makes it permanent.
    EXPECT_EQ(ps.PSExecuteStatement("UPDATE \"CLIENTE\" SET \"SALDO\" = ? WHERE \"ID\" = ?",
                                    {QVariant::fromValue(Bcd(98765432109876'54, 2)), 1}),
              1);
    conn.CommitFreeAndNil(t);
    ps.PSStartTransaction();
    ps.PSExecuteStatement("DELETE FROM CLIENTE WHERE ID = ?", {2});
    // False asks for a rollback, so the delete is undone and row 2 still shows 1.15 in the list
    // below.
    ps.PSEndTransaction(false);
    EXPECT_FALSE(conn.InTransaction());
    ds.Open();
    QStringList saldos;
    for (; !ds.Eof(); ds.Next())
        saldos << bcd(ds.FieldByName("SALDO"));
    EXPECT_EQ(saldos, (QStringList{"98765432109876.54", "1.15"}));
    ps.PSReset();
    // Resetting must not close a dataset that is open.
    EXPECT_TRUE(ds.Active());
    ds.Close();
    ps.PSSetCommandText("SELECT NOME FROM CLIENTE WHERE ID = :ID");
    // The values are filled into a local list, so they take effect only after PSSetParams hands it
    // back.
    TParams p = ps.PSGetParams();
    p.ParamByName("ID").SetAsInteger(2);
    ps.PSSetParams(p);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("NOME")->AsString(), "Maria");
}

// A table name is returned only when the statement reads exactly one table, otherwise the result
// is empty. Unquoted names are raised to capitals as Firebird does, and quoted ones keep their
// case.
TEST(SqlText, TableNamesAndParameters)
{
    EXPECT_EQ(sqlset::singleTableName("select * from cadcli where db = 1"), "CADCLI");
    // The FROM inside the parentheses belongs to a subquery and is passed over, so B does not
    // count as a second table.
    EXPECT_EQ(sqlset::singleTableName("SELECT (SELECT MAX(X) FROM B) FROM A ORDER BY 1"), "A");
    EXPECT_EQ(sqlset::singleTableName("SELECT * FROM A JOIN B ON A.X = B.X"), "");
    EXPECT_EQ(sqlset::singleTableName("SELECT * FROM A, B"), "");
    EXPECT_EQ(sqlset::singleTableName("SELECT * FROM \"Mixed\" WHERE 1=1"), "Mixed");
    // The argument list marks a stored procedure, which is not a table that could be updated.
    EXPECT_EQ(sqlset::singleTableName("SELECT * FROM SP_LISTA(1)"), "");
    EXPECT_EQ(sqlset::singleTableName("select 'from x' as a from rdb$database"), "RDB$DATABASE");
    // Colons inside literals, quoted names and the comment are not parameters, so :A, :B, :Z and
    // 10:30 stay as they are. The comment ends at the line break, and the quoted w after it is
    // found again with its case kept.
    const auto p = sqlset::parseParams("SELECT ':A', \":B\" FROM T WHERE X = :X AND Y=:Y -- :Z\n AND D = '10:30' AND W = :\"w\"");
    EXPECT_EQ(p.references, (QStringList{"X", "Y", "w"}));
    EXPECT_EQ(p.positional, "SELECT ':A', \":B\" FROM T WHERE X = ? AND Y=? -- :Z\n AND D = '10:30' AND W = ?");
}

}  // namespace
