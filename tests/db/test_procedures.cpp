// The family database's procedures and views on a small hand-made exercise
// whose results are worked out by hand below each case.

#include "DbTestUtil.h"
#include "sqlset/schema/FamilySchema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using dbtest::money;
using dbtest::rows;
using dbtest::scalar;

namespace {

/*
  Appropriations: F10 personnel 1000.00 (+100 on 10.03, -50 on 10.07),
  F20 services 500.00 (+20 on 01.02), F90 carried-over account (BALCO 3211...).
  Commitments:
    1  F10  05.01  300.00  liquidated 300 (10.01), paid 300 (15.01)
    2  F10  10.02  200.00  cancelled -50 on 20.03 (row 3); liquidated 100 (15.02)
                           and reversed -20 (20.02); paid 50, reversed -50, paid 50 again
    4  F20  02.01  100.00  reserve of appropriation (RD), cancelled -40 on 30.06 (row 5)
    6  F20  15.02   80.00  liquidated 80 (20.02), paid 30 (10.03)
    7  F90  01.01   70.00  carried over, liquidated 70 (01.01), paid 20 (05.02)
  Revenue: F1 1721.01.02 forecast 1000 (+5 on 10.01, +100 on 10.07), receipts 100 (10.01),
  200 (10.02), 50 (15.03); F2 its FUNDEB deduction 9721.01.02 forecast -200 (-20 on 10.07),
  receipts -20, -40, -10; F3 9722.01.01 forecast -50, receipt -30 (10.02); F4 1112.02.00
  forecast 300, no receipts and no classification tree.
*/
const char *kFixture = R"SQL(
INSERT INTO CADCLI (EMPRESA, MEXER, EST, RD_DESPESANIVEL) VALUES (1, '2014', 'SP', 'F');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (10, 1, '3.1.90.11.00', 1000.00, 'FM', 'N', '292110000', '002', '118');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO) VALUES (20, 1, '3.3.90.39.00', 500.00, 'FO', 'N', '292110000');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO, RPROC) VALUES (90, 1, NULL, 0, 'FO', 'S', '321100000', 'N');
INSERT INTO DESALD (ID, FICHA, VALOR, IE, DTLAN) VALUES (1, 10, 100.00, 3, '10.03.2014');
INSERT INTO DESALD (ID, FICHA, VALOR, IE, DTLAN) VALUES (2, 10, -50.00, 1, '10.07.2014');
INSERT INTO DESALD (ID, FICHA, VALOR, IE, DTLAN) VALUES (3, 20, 20.00, 1, '01.02.2014');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (1, NULL, 10, 'OR', '05.01.2014', 300.00, 'FM');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (2, NULL, 10, 'OR', '10.02.2014', 200.00, 'FM');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (3, 2, 10, 'AN', '20.03.2014', -50.00, 'FM');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (4, NULL, 20, 'RD', '02.01.2014', 100.00, 'NV');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (5, 4, 20, 'AN', '30.06.2014', -40.00, 'NV');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (6, NULL, 20, 'OR', '15.02.2014', 80.00, 'FO');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO) VALUES (7, NULL, 90, 'OR', '01.01.2014', 70.00, 'FO');
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, 1, '10.01.2014', 300.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 2, 1, '15.02.2014', 100.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 2, 1, '20.02.2014', -20.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 6, 1, '20.02.2014', 80.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (5, 7, 1, '01.01.2014', 70.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (1, 1, 11, '15.01.2014', 300.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (2, 2, 12, '25.02.2014', 50.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (3, 2, 13, '26.02.2014', -50.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (4, 2, 14, '27.02.2014', 50.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (5, 6, 15, '10.03.2014', 30.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (6, 7, 16, '05.02.2014', 20.00);
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1000.00.00', 'RECEITAS CORRENTES', 1, NULL);
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1700.00.00', 'TRANSFERENCIAS CORRENTES', 2, '1000.00.00');
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1720.00.00', 'INTERGOVERNAMENTAIS', 3, '1700.00.00');
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1721.00.00', 'DA UNIAO', 4, '1720.00.00');
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1721.01.00', 'PARTICIPACAO NA RECEITA', 5, '1721.00.00');
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('1721.01.02', 'FPM', 6, '1721.01.00');
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, CODRE_ORIGEM) VALUES ('9721.01.02', 'DEDUCAO FPM', 6, NULL);
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, EXTRA) VALUES (1, '1721.01.02', 1, 1000.00, 'N');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, EXTRA) VALUES (2, '9721.01.02', 1, -200.00, 'N');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, EXTRA) VALUES (3, '9722.01.01', 1, -50.00, 'N');
INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, EXTRA) VALUES (4, '1112.02.00', 1, 300.00, 'N');
INSERT INTO RECALP (ID, FICHA, FICHA_DEDUZ, VALOR, DTLAN) VALUES (1, 1, NULL, 5.00, '10.01.2014');
INSERT INTO RECALP (ID, FICHA, FICHA_DEDUZ, VALOR, DTLAN) VALUES (2, 1, NULL, 100.00, '10.07.2014');
INSERT INTO RECALP (ID, FICHA, FICHA_DEDUZ, VALOR, DTLAN) VALUES (3, 2, 1, -20.00, '10.07.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (1, 1, NULL, 100.00, '10.01.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (2, 1, NULL, 200.00, '10.02.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (3, 1, NULL, 50.00, '15.03.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (4, 2, 1, -20.00, '10.01.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (5, 2, 1, -40.00, '10.02.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (6, 2, 1, -10.00, '15.03.2014');
INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (7, 3, NULL, -30.00, '10.02.2014');
COMMIT;
)SQL";

// Building the schema and loading the fixture happens once for the whole suite, so the cases share
// one attachment and one set of rows. They leave the commitment, payment and revenue rows
// untouched; what they change is CADCLI.RD_DESPESANIVEL, through setRd, and a session variable. A
// new case that inserts or updates fixture rows would shift the sums other cases expect, depending
// on the order they run in.
class ProceduresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The directory comes first because the database file is created inside it, and the
        // fixture script needs the open attachment.
        dir = new QTemporaryDir;
        db = new fb::Attachment(sqlset::createFamilyDatabase(dir->filePath(QStringLiteral("ZORV2014.FDB"))));
        fb::executeScript(*db, QString::fromUtf8(kFixture));
    }
    static void TearDownTestSuite()
    {
        // The attachment goes before the directory: QTemporaryDir deletes its folder when
        // destroyed, and a database file still held open can keep that from succeeding.
        delete db;
        delete dir;
        db = nullptr;
        dir = nullptr;
    }
    // The value is pasted into the statement as SQL text, so the caller supplies the quotes: "'F'"
    // stores the letter, while a bare "NULL" stores a null. There is no WHERE clause, which is
    // enough because the fixture has a single CADCLI row.
    static void setRd(const char *value)
    {
        dbtest::exec(*db, QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = %1").arg(QString::fromLatin1(value)));
    }
    // "key:col=value;..." text of the rows, money with two decimals.
    static QString table(const QString &sql)
    {
        QStringList out;
        for (const auto &r : rows(*db, sql)) {
            QStringList cells;
            // Decimals and nulls both go through money, so a null of whatever type shows as "null"
            // in the expected strings and an amount as "50.00". Other values use their plain text.
            // Cells are joined by commas and rows by semicolons with no escaping, and a query
            // without rows gives an empty string.
            for (const QVariant &v : r)
                cells << (v.userType() == qMetaTypeId<fb::Decimal>() || v.isNull() ? money(v) : v.toString());
            out << cells.join(',');
        }
        return out.join(';');
    }
    // Static because SetUpTestSuite and TearDownTestSuite are static and run outside any test
    // object; both pointers are null before the first and after the second.
    static QTemporaryDir *dir;
    static fb::Attachment *db;
};
QTemporaryDir *ProceduresTest::dir = nullptr;
fb::Attachment *ProceduresTest::db = nullptr;

// Three amounts per commitment at a date: PROCESSADO is liquidated minus paid, NPROCESSADO is
// committed minus liquidated, and APAGAR is their sum. For commitment 2 at year end that is 80-50
// = 30, (200-50)-80 = 70 and 100 together. Cancellation rows such as 3 and 5 have no line of their
// own but reduce the commitment their PKEMPA points to, and a commitment with nothing left to pay
// gives no row.
TEST_F(ProceduresTest, CalculaApagarSplitsTheBalanceIntoProcessedAndNotProcessed)
{
    struct Case {
        // The cut-off day itself counts: commitment 7 and its liquidation, both dated 01.01,
        // appear at 01.01.2014, while commitment 4 of 02.01 does not.
        const char *date;
        const char *expected;  // PKEMP,FICHA,APAGAR,PROCESSADO,NPROCESSADO per row
    } cases[] = {
        // Year end: 1 is settled; 2 = 200-50 committed, 80 liquidated, 50 paid;
        // 4 = RD 100-40; 6 = 80 liquidated, 30 paid; 7 = carried over 70, 20 paid.
        {"31.12.2014", "2,10,100.00,30.00,70.00;4,20,60.00,0.00,60.00;6,20,50.00,50.00,0.00;7,90,50.00,50.00,0.00"},
        // End of February: the cancellation of 2 and the payment of 6 come later.
        {"28.02.2014", "2,10,150.00,30.00,120.00;4,20,100.00,0.00,100.00;6,20,80.00,80.00,0.00;7,90,50.00,50.00,0.00"},
        // First day: only the carried-over commitment exists.
        {"01.01.2014", "7,90,70.00,70.00,0.00"},
    };
    for (const Case &c : cases) {
        // The whole result is compared as one string, so the ORDER BY is part of the check;
        // without it the row order would be up to the server.
        const QString sql = QStringLiteral("SELECT PKEMP, FICHA, APAGAR, PROCESSADO, NPROCESSADO FROM CALCULA_APAGAR('%1') "
                                           "ORDER BY PKEMP").arg(QString::fromLatin1(c.date));
        EXPECT_EQ(table(sql), QString::fromLatin1(c.expected)) << c.date;
    }
}

// The argument is built inside the SQL, '31.12.' joined to MEXER, so the procedure must accept
// text that becomes a date only at run time. The subquery has to return a single row, which holds
// while CADCLI has one.
TEST_F(ProceduresTest, CalculaApagarTakesTheYearEndAsAnSqlExpressionAndJoinsCommitments)
{
    // The reports' own form of the call.
    const QString sql = "SELECT COALESCE(SUM(A.NPROCESSADO), 0) FROM CALCULA_APAGAR('31.12.'||(SELECT MEXER FROM CADCLI)) A "
                        "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA = D.FICHA "
                        "WHERE DESDIS.EXTRA = 'N'";
    // The filter on EXTRA drops commitment 7, whose account F90 is marked 'S'. Commitment 6 is
    // fully liquidated and adds 0.00, which leaves 2 and 4.
    EXPECT_EQ(money(scalar(*db, sql)), "130.00");  // 70 + 60
}

// VADEM here is the amount still owed, equal to APAGAR above, and not the committed value stored
// under the same name in DESPES. TIPO comes from the commitment and not from its account: number 4
// shows NV although account F20 is FO. The second query picks F90 alone, the one account whose
// BALCO starts with 32110.
TEST_F(ProceduresTest, CalculaSituacaoGivesWhatEachCommitmentStillOwes)
{
    EXPECT_EQ(table("SELECT PKEMP, FICHA, TIPO, VADEM FROM CALCULA_SITUACAO('31.12.2014') ORDER BY PKEMP"),
              "2,10,FM,100.00;4,20,NV,60.00;6,20,FO,50.00;7,90,FO,50.00");
    // The annex's use: carried-over accounts of kind FO.
    EXPECT_EQ(money(scalar(*db, "SELECT COALESCE(SUM(A.VADEM), 0) FROM CALCULA_SITUACAO('31.12.2014') A "
                                "JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.BALCO LIKE '32110%' AND "
                                "COALESCE(D.TIPO, A.TIPO) = 'FO'")),
              "50.00");
}

// Unlike the two procedures above, this one also lists the settled commitment 1, with 0.00 left to
// pay. VAPAG adds up the positive payments alone and the reversals go to VAPAGANULA, so commitment
// 2 shows 50+50 = 100 and -50. Its APAGAR uses the net of both: 200-50-(100-50) = 100.
TEST_F(ProceduresTest, CalculaSituacaoComAnulacaoSeparatesPaymentsReversalsAndCancellations)
{
    // PKEMP, VAPAG, VAPAGANULA, VADEMANULA, APAGAR
    EXPECT_EQ(table("SELECT PKEMP, VAPAG, VAPAGANULA, VADEMANULA, APAGAR FROM CALCULA_SITUACAO_COM_ANULACAO('31.12.2014') "
                    "ORDER BY PKEMP"),
              "1,300.00,0.00,0.00,0.00;2,100.00,-50.00,-50.00,100.00;4,0.00,0.00,-40.00,60.00;"
              "6,30.00,0.00,0.00,50.00;7,20.00,0.00,0.00,50.00");
}

// Columns ending in MES cover the period asked for, those ending in ATUAL everything up to its
// last day. In February F10 therefore commits 200 in the period and 300+200 = 500 to date. ALTDO
// also runs up to the last day: 0.00 for F10 in February, 100-50 = 50 over the year. F90 gives no
// row, being marked EXTRA 'S'.
TEST_F(ProceduresTest, DespesaNivelSumsEachAccountAndHonoursTheReserveOption)
{
    struct Case {
        // An SQL literal with its quotes, as setRd needs it. 'T' and a lower-case 's' both bring
        // the RD commitments in; 'F' and NULL leave them out. Over the whole year that moves F20
        // from 80 to 80+100-40 = 140, the cancellation following its reserve.
        const char *rd;
        const char *from;
        const char *to;
        const char *expected;  // FICHA,DOTAC,ALTDO,EMPMES,EMPATUAL,LIQMES,LIQATUAL,PAGOMES,PAGOATUAL
    } cases[] = {
        // February, reserves left out: F10 commits 300+200, liquidates 300+100-20, pays
        // 300+50-50+50; F20 only commitment 6.
        {"'F'", "01.02.2014", "28.02.2014",
         "10,1000.00,0.00,200.00,500.00,80.00,380.00,50.00,350.00;20,500.00,20.00,80.00,80.00,80.00,80.00,0.00,0.00"},
        // The same with reserves shown: the RD commitment of January counts to date.
        {"'T'", "01.02.2014", "28.02.2014",
         "10,1000.00,0.00,200.00,500.00,80.00,380.00,50.00,350.00;20,500.00,20.00,80.00,180.00,80.00,80.00,0.00,0.00"},
        // Whole year; an empty option counts as "do not show".
        {"NULL", "01.01.2014", "31.12.2014",
         "10,1000.00,50.00,450.00,450.00,380.00,380.00,350.00,350.00;20,500.00,20.00,80.00,80.00,80.00,80.00,30.00,30.00"},
        {"'s'", "01.01.2014", "31.12.2014",
         "10,1000.00,50.00,450.00,450.00,380.00,380.00,350.00,350.00;20,500.00,20.00,140.00,140.00,80.00,80.00,30.00,30.00"},
    };
    for (const Case &c : cases) {
        // The option reaches the procedure through the CADCLI row and not as an argument, so it
        // has to be stored before the query runs.
        setRd(c.rd);
        const QString sql = QStringLiteral("SELECT FICHA, DOTAC, ALTDO, EMPMES, EMPATUAL, LIQMES, LIQATUAL, PAGOMES, PAGOATUAL "
                                           "FROM DESPESA_NIVEL('%1', '%2') ORDER BY FICHA")
                                .arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(table(sql), QString::fromLatin1(c.expected)) << c.rd << " " << c.from;
    }
    // Puts back the fixture's own value, since the database is shared with the other cases. The
    // loop uses EXPECT and not ASSERT, so a mismatch in it still reaches this line.
    setRd("'F'");
    // CATEC '3.1.90.11.00' comes back cut at its dots into five columns, 3, 1, 90, 11 and 00; the
    // leading zeros of '00' and '002' show that the parts stay text.
    EXPECT_EQ(table("SELECT FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO "
                    "FROM DESPESA_NIVEL('01.01.2014', '31.12.2014') WHERE FICHA = 10"),
              "10,3,1,90,11,00,002,118");
}

// Each account gives a row even when it has no receipts, as F4 does, or when its code is missing
// from RECTAB, as with F3 and F4. ORCADA_ATUAL is the initial forecast plus the changes up to the
// last day: F1 has 1000+5 = 1005 in February, because the +100 comes in July. Receipts follow the
// same split as the expenses, 200 in the month and 100+200 = 300 to date.
TEST_F(ProceduresTest, ReceitaNivelGivesForecastRealisedAndTheClassificationLevels)
{
    EXPECT_EQ(table("SELECT FICHA, ORCADA_INICIAL, ORCADA_ATUAL, MES, ATUAL FROM RECEITA_NIVEL('01.02.2014', '28.02.2014') "
                    "ORDER BY FICHA"),
              "1,1000.00,1005.00,200.00,300.00;2,-200.00,-200.00,-40.00,-60.00;3,-50.00,-50.00,-30.00,-30.00;"
              "4,300.00,300.00,0.00,0.00");
    // The fixture chains the code to its ancestors through CODRE_ORIGEM, one row per NIVEL from 6
    // up to 1, and each lands in the column of its level with the name from NOMRE.
    EXPECT_EQ(table("SELECT N1, N2, N3, N4, N5, N6, NOME1, NOME6 FROM RECEITA_NIVEL('01.01.2014', '31.12.2014') WHERE FICHA = 1"),
              "1000.00.00,1700.00.00,1720.00.00,1721.00.00,1721.01.00,1721.01.02,RECEITAS CORRENTES,FPM");
    // This code has NIVEL 6 and no parent, so it fills N6 and leaves N1 null instead of sliding
    // into the first column.
    EXPECT_EQ(table("SELECT N1, N6, NOME6 FROM RECEITA_NIVEL('01.01.2014', '31.12.2014') WHERE FICHA = 2"),
              "null,9721.01.02,DEDUCAO FPM");
    // The row must survive the missing classification: "null,null" is one row of nulls, whereas a
    // dropped account would give an empty string.
    EXPECT_EQ(table("SELECT N1, N6 FROM RECEITA_NIVEL('01.01.2014', '31.12.2014') WHERE FICHA = 4"), "null,null");
}

// The amounts of all deduction accounts matching the LIKE pattern are added into a single row.
// '97%' takes F2 and F3: the forecast is -200-50 = -250, then -270 with the July change, and the
// receipts are -20-40-10-30 = -100. '1721%' does match F1, but as ordinary revenue it is left out.
TEST_F(ProceduresTest, DeducoesFundebGivesOneRowForTheMatchingDeductions)
{
    struct Case {
        const char *from, *to, *pattern;
        const char *expected;  // PREV_INICIAL,PREV_ATUAL,PERIODO,ACUMULADO
        // PERC is ACUMULADO over PREV_ATUAL times 100, positive because both are negative: -60
        // over -200 gives 30. With a forecast of zero the result must be 0 and not a division
        // error.
        double perc;
    } cases[] = {
        {"01.02.2014", "28.02.2014", "9721.01.02%", "-200.00,-200.00,-40.00,-60.00", 30.0},
        {"01.01.2014", "31.12.2014", "97%", "-250.00,-270.00,-100.00,-100.00", 100.0 / 270.0 * 100.0},
        // Revenue codes are not deductions; nothing matches: one row of zeros.
        {"01.01.2014", "31.12.2014", "1721%", "0.00,0.00,0.00,0.00", 0.0},
    };
    for (const Case &c : cases) {
        // The form of arg with several strings replaces its markers in one pass, so the % inside a
        // pattern is not taken for another marker.
        const QString sql = QStringLiteral("SELECT PREV_INICIAL, PREV_ATUAL, PERIODO, ACUMULADO, PERC FROM DEDUCOES_FUNDEB('%1', '%2', '%3')")
                                .arg(QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.pattern));
        const auto r = rows(*db, sql);
        // Fatal on purpose: the lines below index r[0], which does not exist in an empty result.
        ASSERT_EQ(r.size(), 1u) << c.pattern;
        EXPECT_EQ(QStringList({money(r[0][0]), money(r[0][1]), money(r[0][2]), money(r[0][3])}).join(','),
                  QString::fromLatin1(c.expected))
            << c.pattern;
        // Compared with a tolerance because 100/270 has no exact decimal or binary form.
        EXPECT_NEAR(r[0][4].toDouble(), c.perc, 1e-6) << c.pattern;
    }
}

// Payments and their reversals stay separate rows, so orders 12, 13 and 14 of commitment 2 all
// appear; order 11 of January and 15 of March fall outside the period. The views carry signed
// amounts that can simply be summed: liquidations 300+100-20+80+70 = 530, payments
// 300+50-50+50+30+20 = 400.
TEST_F(ProceduresTest, PaymentViewsAndLiquidationView)
{
    EXPECT_EQ(table("SELECT PKEMP, ORDPG, VAPAG FROM VIEWVAPAG_ORDPG('01.02.2014', '28.02.2014') ORDER BY ORDPG"),
              "2,12,50.00;2,13,-50.00;2,14,50.00;7,16,20.00");
    EXPECT_EQ(money(scalar(*db, "SELECT SUM(VADEM) FROM VIEWLIQ")), "530.00");
    EXPECT_EQ(money(scalar(*db, "SELECT SUM(VADEM) FROM VIEWLIQ WHERE PKEMP = 2 AND DATAE <= '28.02.2014'")), "80.00");
    EXPECT_EQ(money(scalar(*db, "SELECT SUM(VAPAG) FROM VIEWVAPAG WHERE DTPAG <= '31.12.2014'")), "400.00");
}

// USER_SESSION variables outlast a transaction and end with the connection, so the value can be
// read by a later statement on this attachment. They are held as text, hence the comparison with
// "-1".
TEST_F(ProceduresTest, SetContextoKeepsTheValueForTheSession)
{
    dbtest::exec(*db, "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1')");
    // The context lives in the attachment, so read it on the same one.
    EXPECT_EQ(scalar(*db, "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE").toString(), "-1");
    // A second call replaces the stored value rather than failing on a name already set.
    dbtest::exec(*db, "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '5')");
    EXPECT_EQ(scalar(*db, "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE").toString(), "5");
}

}  // namespace
