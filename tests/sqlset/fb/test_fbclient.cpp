/*
 * Exercises the fb client layer against a real Firebird file, from splitting a script to reading
 * values and server errors. An Attachment holds the database, a Transaction runs on it, and a
 * Statement is prepared on both, takes its parameters, executes, and is then fetched row by row.
 * The fixture builds a new database from kSchema for each of its tests, so row 1 from the script
 * is present in them all. The last two tests need no database: one attaches to a file that does
 * not exist, the other only parses path strings.
 */
#include "sqlset/fb/FbClient.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Doubles as input for the splitter test, so it carries semicolons that must not end a statement:
// in a block comment, in a line comment, in a string with a doubled quote, and in a procedure body
// under SET TERM.
const char *kSchema = R"SQL(
SET SQL DIALECT 3;
/* a comment with a ; inside */
CREATE TABLE CLIENTE (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOME VARCHAR(60),          -- text; with a comment
  COD CHAR(5),
  SALDO NUMERIC(15,2),
  PEQ NUMERIC(9,2),
  ATIVO BOOLEAN,
  NASC DATE,
  HORA TIME,
  CRIADO TIMESTAMP,
  OBS BLOB SUB_TYPE TEXT,
  FOTO BLOB SUB_TYPE 0,
  TAXA DOUBLE PRECISION);
INSERT INTO CLIENTE (ID, NOME) VALUES (1, 'it''s; here');
COMMIT;
SET TERM ^ ;
CREATE PROCEDURE SP_AJUSTA (P_ID INTEGER, P_DELTA NUMERIC(15,2)) RETURNS (NOVO_SALDO NUMERIC(15,2))
AS BEGIN
  UPDATE CLIENTE SET SALDO = COALESCE(SALDO, 0) + :P_DELTA WHERE ID = :P_ID RETURNING SALDO INTO :NOVO_SALDO;
END^
SET TERM ; ^
)SQL";

class FbClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("T.FDB");
        db = fb::Attachment::create({.database = path});
        fb::executeScript(db, QString::fromUtf8(kSchema));
    }
    // Members are destroyed in reverse order, so db goes before the folder that holds its file.
    QTemporaryDir dir;
    QString path;
    fb::Attachment db;
};

TEST_F(FbClientTest, ScriptSplitterKeepsStringsAndTerminators)
{
    const QStringList s = fb::splitScript(QString::fromUtf8(kSchema));
    // The four are CREATE TABLE, INSERT, COMMIT and CREATE PROCEDURE; SET SQL DIALECT and both SET
    // TERM lines yield no statement.
    ASSERT_EQ(s.size(), 4);
    EXPECT_TRUE(s[1].contains("'it''s; here'"));
    EXPECT_EQ(s[2], "COMMIT");
    EXPECT_TRUE(s[3].startsWith("CREATE PROCEDURE"));
    // The ^ terminator is cut off, while the semicolons inside the body stay.
    EXPECT_TRUE(s[3].endsWith("END"));
}

TEST_F(FbClientTest, ExactNumericRoundTrip)
{
    fb::Transaction tr(db);
    // Each pair is an unscaled integer and its number of decimals: {435, 2} is 4.35 and {-1005, 2}
    // is -10.05.
    const std::vector<fb::Decimal> values = {{435, 2}, {115, 2}, {9876543210987654, 2}, {-1005, 2}, {0, 2}};
    int id = 10;
    for (const auto &d : values) {
        fb::Statement ins(db, tr, "INSERT INTO CLIENTE (ID, SALDO) VALUES (?, ?)");
        ins.setParams({id++, QVariant::fromValue(d)});
        ins.execute(tr);
        EXPECT_EQ(ins.rowsAffected(), 1);
    }
    // A string and a double are converted by the server.
    fb::Statement ins(db, tr, "INSERT INTO CLIENTE (ID, SALDO, PEQ) VALUES (?, ?, ?)");
    // SALDO keeps two decimals, so the server rounds the string 1.005 to the 1.01 expected below.
    ins.setParams({99, QString("1.005"), 8.2});
    ins.execute(tr);
    tr.commit();

    fb::Transaction tr2(db);
    // ID >= 10 leaves out the schema's row 1, and the order by ID matches insertion: 10 to 14,
    // then 99. The cast gives the server's own text for each value.
    fb::Statement sel(db, tr2, "SELECT SALDO, CAST(SALDO AS VARCHAR(32)) FROM CLIENTE WHERE ID >= 10 ORDER BY ID");
    // The column description reports the scale as a negative power of ten, whereas fb::Decimal
    // holds it as a positive 2.
    EXPECT_EQ(sel.outputs()[0].scale, -2);
    EXPECT_EQ(sel.outputs()[0].relation, "CLIENTE");
    sel.execute(tr2);
    QStringList got, server;
    while (sel.fetch()) {
        got << sel.value(0).value<fb::Decimal>().toString();
        server << sel.value(1).toString();
    }
    EXPECT_EQ(got, (QStringList{"4.35", "1.15", "98765432109876.54", "-10.05", "0.00", "1.01"}));
    EXPECT_EQ(got, server);
}

TEST_F(FbClientTest, TextCharBooleanDates)
{
    // Insert and select share one transaction, so the row is visible without a commit.
    fb::Transaction tr(db);
    fb::Statement ins(db, tr, "INSERT INTO CLIENTE (ID, NOME, COD, ATIVO, NASC, HORA, CRIADO, TAXA) VALUES (?,?,?,?,?,?,?,?)");
    const QString nome = QString::fromUtf8("Ângela Müller ÇÃÕ ñ € “aspas” – fim");
    const QDateTime ts(QDate(2014, 2, 28), QTime(13, 45, 10, 250));
    ins.setParams({2, nome, QString::fromUtf8("Ação"), true, QDate(1980, 5, 17), QTime(8, 30), ts, 0.5});
    ins.execute(tr);
    fb::Statement sel(db, tr, "SELECT NOME, COD, ATIVO, NASC, HORA, CRIADO, TAXA, OCTET_LENGTH(NOME), CHAR_LENGTH(NOME) FROM CLIENTE WHERE ID = 2");
    EXPECT_EQ(sel.outputs()[1].charLength(), 5);
    sel.execute(tr);
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.value(0).toString(), nome);
    // Four characters plus one blank: the padding counts characters, not UTF-8 bytes.
    EXPECT_EQ(sel.value(1).toString(), QString::fromUtf8("Ação "));  // CHAR(5) keeps its padding
    EXPECT_EQ(sel.value(2).toBool(), true);
    EXPECT_EQ(sel.value(3).toDate(), QDate(1980, 5, 17));
    EXPECT_EQ(sel.value(4).toTime(), QTime(8, 30));
    EXPECT_EQ(sel.value(5).toDateTime(), ts);
    EXPECT_DOUBLE_EQ(sel.value(6).toDouble(), 0.5);
    EXPECT_EQ(sel.value(7).toInt(), sel.value(8).toInt());  // stored one byte per character (WIN1252)
    EXPECT_FALSE(sel.fetch());
}

TEST_F(FbClientTest, CharacterOutsideWin1252FailsWithServerText)
{
    fb::Transaction tr(db);
    fb::Statement ins(db, tr, "INSERT INTO CLIENTE (ID, NOME) VALUES (?, ?)");
    // Preparing and binding stay outside the try block, so only execute can supply the expected
    // error.
    ins.setParams({3, QString::fromUtf8("日本 Ω")});
    try {
        ins.execute(tr);
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.text().contains("Cannot transliterate character between character sets")) << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -802);
    }
}

TEST_F(FbClientTest, BlobsLargerThanOnePiece)
{
    QByteArray bin(70000, '\0');
    // The factor 7 is odd, so the pattern passes through all 256 byte values every 256 positions,
    // zero included (i = 219 gives 1536, which is 6 * 256). A blob cut at a zero byte would fail
    // the comparison.
    for (int i = 0; i < bin.size(); ++i)
        bin[i] = char(i * 7 + 3);
    QString text;
    // The phrase has 21 characters, so the loop stops at 1905 copies, or 40005 characters.
    while (text.size() < 40000)
        text += QString::fromUtf8("Ação São João € çãõ; ");
    {
        fb::Transaction tr(db);
        fb::Statement ins(db, tr, "INSERT INTO CLIENTE (ID, OBS, FOTO) VALUES (?, ?, ?)");
        ins.setParams({4, text, bin});
        ins.execute(tr);
        tr.commit();
    }
    fb::Transaction tr(db);
    fb::Statement sel(db, tr, "SELECT OBS, FOTO, OCTET_LENGTH(OBS), CHAR_LENGTH(OBS) FROM CLIENTE WHERE ID = 4");
    EXPECT_TRUE(sel.outputs()[0].isTextBlob());
    sel.execute(tr);
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.value(0).toString(), text);
    EXPECT_EQ(sel.value(1).toByteArray(), bin);
    // Both lengths are 40005; as UTF-8 the same text would take 57150 bytes.
    EXPECT_EQ(sel.value(2).toLongLong(), sel.value(3).toLongLong());  // transliterated to WIN1252 on the server
}

TEST_F(FbClientTest, ProcedureAndNulls)
{
    fb::Transaction tr(db);
    fb::Statement ep(db, tr, "EXECUTE PROCEDURE SP_AJUSTA(?, ?)");
    EXPECT_TRUE(ep.returnsSingleRow());
    // Row 1 has a null SALDO, which the procedure's COALESCE turns into 0, so adding 5.05 returns
    // 5.05. The value is read straight after execute, with no fetch.
    ep.setParams({1, QVariant::fromValue(fb::Decimal{505, 2})});
    ep.execute(tr);
    EXPECT_EQ(ep.value(0).value<fb::Decimal>().toString(), "5.05");
    fb::Statement sel(db, tr, "SELECT NOME, SALDO, OBS, NASC FROM CLIENTE WHERE ID = ? OR ID = ?");
    // ID = NULL is not true for any row, so only the first condition can match and the second
    // fetch finds nothing.
    sel.setParams({1});  // second parameter missing: NULL
    sel.execute(tr);
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.value(0).toString(), "it's; here");
    EXPECT_FALSE(sel.isNull(1));
    EXPECT_TRUE(sel.isNull(2));
    EXPECT_TRUE(sel.isNull(3));
    EXPECT_FALSE(sel.fetch());
}

TEST_F(FbClientTest, ErrorsCarryServerTextAndCodes)
{
    fb::Transaction tr(db);
    try {
        // The schema already inserted ID 1, so the key is a duplicate and execute is refused.
        fb::Statement s(db, tr, "INSERT INTO CLIENTE (ID) VALUES (1)");
        s.execute(tr);
        FAIL();
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.text().contains("violation of PRIMARY or UNIQUE KEY constraint")) << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_EQ(e.gdsCode(), 335544665);
    }
    try {
        // No execute is needed here: the constructor itself must throw, because the server rejects
        // the unknown table while preparing.
        fb::Statement s(db, tr, "SELECT * FROM NO_SUCH_TABLE");
        FAIL();
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.text().contains("Table unknown")) << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -204);
    }
}

TEST(FbClientAttach, MissingFile)
{
    QTemporaryDir dir;
    try {
        fb::Attachment::attach({.database = dir.filePath("NONE.FDB")});
        FAIL();
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.text().contains("I/O error during \"open\" operation for file")) << e.text().toStdString();
        EXPECT_EQ(e.sqlCode(), -902);
    }
    // The attach failed, yet FIREBIRD_LOCK must be set in the process environment by now.
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"));
}

TEST(FbClientAttach, NamesServer)
{
    EXPECT_FALSE(fb::namesServer("/var/db/ZORV2014.FDB"));
    // A single drive letter before the colon is not taken for a host.
    EXPECT_FALSE(fb::namesServer("C:\\ZORV\\ZORV2014.FDB"));
    EXPECT_TRUE(fb::namesServer("localhost:/var/db/ZORV2014.FDB"));
    // Here the host carries a port after a slash, and the drive's colon comes second.
    EXPECT_TRUE(fb::namesServer("srv/3051:C:\\ZORV\\ZORV2014.FDB"));
}

}  // namespace
