/*
 * Checks the generated demonstration databases for two consecutive exercises, 2013 and 2014, by
 * querying them through the helpers of dbtest. The tests read a shared pair found through
 * testsupport; the two that call the generator themselves do so in temporary directories of their
 * own. Rules over the data are mostly written as a query that counts the rows breaking them, with
 * zero expected, while coverage is shown by sums that must be neither null nor zero. The shared
 * pair has to stay as generated: one test compares its totals with those of a fresh pair, so a
 * test that wrote to it would upset that comparison.
 */
#include "DbTestUtil.h"
#include "support/DemoDatabases.h"
#include "sqlset/demo/DemoDb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dbtest::money;
using dbtest::rows;
using dbtest::scalar;

namespace {

// Only the path is set, so the other connection parameters keep their defaults. The attachment is
// returned by value and belongs to the caller.
fb::Attachment open(const QString &path)
{
    fb::ConnectParams p;
    p.database = path;
    return fb::Attachment::attach(p);
}

// Totals that change whenever any generated amount or date changes.
QString fingerprint(fb::Attachment &db)
{
    // Weighting an amount by the day or month of its date makes a moved date show even when the
    // plain sum stays the same. With 10.00 on the 3rd and 20.00 on the 5th the weighted sum is
    // 130.00; with the two days exchanged it is 110.00, while the plain sum is 30.00 both times.
    const char *queries[] = {
        "SELECT COUNT(*), SUM(VAREC), SUM(EXTRACT(DAY FROM DTLAN) * VAREC) FROM RECEIT",
        "SELECT COUNT(*), SUM(VADEM), SUM(EXTRACT(MONTH FROM DATAE) * VADEM) FROM DESPES",
        "SELECT COUNT(*), SUM(VADEM) FROM DESLIQ",
        "SELECT COUNT(*), SUM(VAPAG), SUM(EXTRACT(DAY FROM DTPAG) * VAPAG) FROM DESPAG",
        "SELECT SUM(DOTAC) FROM DESDIS",
        "SELECT SUM(VALOR) FROM DESALD",
        "SELECT COUNT(*), SUM(DEBIT) FROM CONDIA_TCE",
    };
    QStringList out;
    for (const char *q : queries) {
        // An aggregate without GROUP BY gives one row even over an empty table, so front() has a
        // row to read. A SUM over nothing is NULL there and enters the text as "null".
        const auto r = rows(db, q);
        for (const QVariant &v : r.front())
            out << money(v);
    }
    // The separator keeps neighbouring values apart: without it "1" and "23" would read the same
    // as "12" and "3".
    return out.join('|');
}

// Settings are compared with exact values, but users and statement queries only with a lower
// bound, so more of them can be added to the generator without touching this test.
TEST(DemoDbTest, CreatesBothExercisesWithEntitiesAndSettings)
{
    fb::Attachment cur = open(testsupport::demoDatabasePath(2014));
    const auto cad = rows(cur, "SELECT MEXER, EST, EMPRESA, TRANSP_WEB FROM CADCLI");
    // An ASSERT, because the lines below index cad[0] and must not run when the query gave no row.
    ASSERT_EQ(cad.size(), 1u);
    EXPECT_EQ(cad[0][0].toString(), "2014");
    EXPECT_EQ(cad[0][1].toString(), "SP");
    EXPECT_EQ(cad[0][2].toInt(), 1);
    // The inner query orders the entities before LIST joins their types, so the expected text also
    // fixes which type each position in the EMPRESA order has.
    EXPECT_EQ(scalar(cur, "SELECT LIST(TIPO, ',') FROM (SELECT TIPO FROM TABEMPRESA ORDER BY EMPRESA)").toString(), "1,2,8");
    EXPECT_EQ(scalar(cur, "SELECT COUNT(*) FROM PARAMORC").toInt(), 1);
    EXPECT_EQ(scalar(cur, "SELECT COUNT(*) FROM PARAMEDU").toInt(), 1);
    EXPECT_EQ(scalar(cur, "SELECT ASSINAR577 FROM PARAMRELATORIO WHERE ID = 1").toString(), "S");
    EXPECT_GE(scalar(cur, "SELECT COUNT(*) FROM SENHA").toInt(), 2);
    EXPECT_GT(scalar(cur, "SELECT COUNT(*) FROM STN_SQL WHERE TIPO = 'S' AND EXERCICIO = '2014'").toInt(), 0);

    fb::Attachment prev = open(sqlset::demo::demoDatabasePath(testsupport::demoDatabaseDir(2014), 2013));
    EXPECT_EQ(scalar(prev, "SELECT MEXER FROM CADCLI").toString(), "2013");
    // Both exercises must carry the same number of statement queries. As the 2014 count of type S
    // was found above zero, equality also rules out an empty set for 2013.
    EXPECT_EQ(scalar(prev, "SELECT COUNT(*) FROM STN_SQL WHERE EXERCICIO = '2013'").toInt(),
              scalar(cur, "SELECT COUNT(*) FROM STN_SQL WHERE EXERCICIO = '2014'").toInt());
}

TEST(DemoDbTest, SameArgumentsGiveTheSameData)
{
    // A new directory is needed because the generator refuses to run where a database file already
    // exists.
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    // These arguments have to match the ones the shared pair was generated with; a different scale
    // or state here would make the comparison of fingerprints meaningless.
    const sqlset::demo::DemoResult r = sqlset::demo::createDemoDatabases(again.path(), 2014, 1, QStringLiteral("SP"));
    ASSERT_EQ(r.files.size(), 2);
    for (int year : {2013, 2014}) {
        fb::Attachment a = open(sqlset::demo::demoDatabasePath(testsupport::demoDatabaseDir(2014), year));
        fb::Attachment b = open(sqlset::demo::demoDatabasePath(again.path(), year));
        EXPECT_EQ(fingerprint(a), fingerprint(b)) << year;
    }
    // Scale 1 stays small enough for tests.
    EXPECT_LT(r.current.revenuePostings + r.current.expensePostings, 30000);
    // The lower bound keeps the size check above from being met by an almost empty database.
    EXPECT_GT(r.current.revenuePostings, 1000);
}

// Payments never exceed liquidations, liquidations never exceed what is
// committed, and what is committed never exceeds the appropriation - at the
// end of the year and at every month's end.
TEST(DemoDbTest, ExecutionNeverExceedsItsBase)
{
    for (int year : {2013, 2014}) {
        fb::Attachment db = open(sqlset::demo::demoDatabasePath(testsupport::demoDatabaseDir(2014), year));
        for (int month = 1; month <= 12; ++month) {
            // The month's last day is found by going to the first of the next month and back one
            // day, which handles month lengths and December: for February 2014, 01.03.2014 less a
            // day gives 28.02.2014.
            const QString d = QDate(year, month, 1).addMonths(1).addDays(-1).toString("dd.MM.yyyy");
            // Starts from the original commitments (PKEMPA null) and takes every amount as of the
            // date. NET adds the rows that point back to the commitment, so 1000.00 with a
            // cancellation of -150.00 gives 850.00, and liquidations of 850.01 would count as a
            // breach. COALESCE is needed because a commitment without such rows would otherwise
            // compare with NULL and never be counted. The single arg() fills each %1.
            const QString perCommitment = QStringLiteral(
                "SELECT COUNT(*) FROM (SELECT E.PKEMP, "
                " E.VADEM + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A WHERE A.PKEMPA = E.PKEMP AND A.DATAE <= '%1'), 0) NET, "
                " COALESCE((SELECT SUM(L.VADEM) FROM DESLIQ L WHERE L.PKEMP = E.PKEMP AND L.DATAE <= '%1'), 0) LIQ, "
                " COALESCE((SELECT SUM(P.VAPAG) FROM DESPAG P WHERE P.PKEMP = E.PKEMP AND P.DTPAG <= '%1'), 0) PAG "
                " FROM DESPES E WHERE E.PKEMPA IS NULL AND E.DATAE <= '%1') X "
                "WHERE X.PAG > X.LIQ OR X.LIQ > X.NET OR X.NET < 0 OR X.PAG < 0").arg(d);
            EXPECT_EQ(scalar(db, perCommitment).toInt(), 0) << year << " " << d.toStdString();
            // Compares per account rather than per commitment: the DESPES rows, cancellations
            // included, against DOTAC plus the DESALD changes dated so far. An expense committed
            // before the change that pays for it is therefore caught at the month's end in
            // between. Accounts 3211, which hold the carried-over commitments, are left out. The
            // percent sign in that pattern is no place marker for arg(), as no digit follows it.
            const QString perAccount = QStringLiteral(
                "SELECT COUNT(*) FROM DESDIS F WHERE F.BALCO NOT LIKE '3211%' AND "
                " COALESCE((SELECT SUM(E.VADEM) FROM DESPES E WHERE E.FICHA = F.FICHA AND E.DATAE <= '%1'), 0) > "
                " F.DOTAC + COALESCE((SELECT SUM(A.VALOR) FROM DESALD A WHERE A.FICHA = F.FICHA AND A.DTLAN <= '%1'), 0)")
                                           .arg(d);
            EXPECT_EQ(scalar(db, perAccount).toInt(), 0) << year << " " << d.toStdString();
        }
        // Cancellations and reversals always name an existing commitment.
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM DESPES A WHERE A.PKEMPA IS NOT NULL AND "
                             "NOT EXISTS (SELECT 1 FROM DESPES E WHERE E.PKEMP = A.PKEMPA AND E.PKEMPA IS NULL)").toInt(), 0);
        // A liquidation without its commitment would escape the monthly check, which begins at
        // DESPES, so it is looked for separately.
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM DESLIQ L WHERE NOT EXISTS (SELECT 1 FROM DESPES E WHERE E.PKEMP = L.PKEMP)").toInt(), 0);
    }
}

// What was left to pay at the end of one exercise is what the next one
// carries over on its first day.
TEST(DemoDbTest, CarriedOverCommitmentsMatchThePreviousYearEnd)
{
    const QString dir = testsupport::demoDatabaseDir(2014);
    fb::Attachment prev = open(sqlset::demo::demoDatabasePath(dir, 2013));
    fb::Attachment cur = open(sqlset::demo::demoDatabasePath(dir, 2014));
    const auto p = rows(prev, "SELECT SUM(APAGAR), SUM(PROCESSADO), SUM(NPROCESSADO) FROM CALCULA_APAGAR('31.12.2013')").front();
    // (January's payroll is committed on the 1st too; only carried-over accounts count here.)
    const auto c = rows(cur, "SELECT SUM(A.APAGAR), SUM(A.PROCESSADO), SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('01.01.2014') A "
                             "JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.BALCO LIKE '3211%'").front();
    // Two zero totals would also satisfy the comparisons below, so the amount carried over must
    // first be shown not to be zero.
    EXPECT_NE(money(p[0]), "0.00");
    EXPECT_EQ(money(p[0]), money(c[0]));
    EXPECT_EQ(money(p[1]), money(c[1]));
    EXPECT_EQ(money(p[2]), money(c[2]));
    // Carried-over commitments sit on accounts 3211..., processed and not.
    EXPECT_EQ(scalar(cur, "SELECT COUNT(DISTINCT D.RPROC) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA "
                          "WHERE D.BALCO LIKE '3211%'").toInt(), 2);
    // Needs at least one carried-over commitment with a cancelled amount in 2014; cancellations
    // are stored as negative values.
    EXPECT_GT(scalar(cur, "SELECT COUNT(*) FROM CALCULA_SITUACAO_COM_ANULACAO('31.12.2014') A "
                          "JOIN DESDIS D ON D.FICHA = A.FICHA WHERE D.BALCO LIKE '3211%' AND A.VADEMANULA < 0").toInt(), 0);
}

// Every family of statement lines finds something to sum.
TEST(DemoDbTest, DataReachTheCodesTheStatementsSelect)
{
    fb::Attachment db = open(testsupport::demoDatabasePath(2014));
    // Patterns may overlap: a posting under 1112.04.31.01 also satisfies 1112.04%, so the narrow
    // entries are the stricter ones and are worth keeping beside the wide ones.
    const char *revenue[] = {
        "1112.02%", "1113.05%", "1112.08%", "1112.04.31.01%", "1112.04%", "112%", "113%", "121%", "1230%", "1210.29.07%",
        "1210.29.09%", "1210.29.11%", "1210.29.01%", "131%", "132%", "1325.01.05%", "133%", "134%", "136%", "139%",
        "141%", "142%", "149%", "151%", "152%", "153%", "159%", "16%", "1721.01.02%", "1722.01.01%", "1722.01.02%",
        "1721.01.05%", "1721.36%", "1722.01.04%", "1724%", "1721.33%", "1721.35.01%", "173%", "174%", "175%", "176%",
        "177%", "191%", "192%", "1922.10%", "193%", "199%", "211%", "2114.01.00%", "2115%", "212%", "221%", "222%",
        "23%", "242%", "243%", "247%", "259%", "7210.29.01%", "7210.29.03%", "7210.29.05%", "7210.29.13%",
        "7210.29.15%", "731%", "76%", "9721.01.02%", "9722.01.01%", "9722.01.02%", "9721.01.05%", "9721.36.00%",
        "9722.01.04%", "91%"};
    for (const char *code : revenue) {
        const QVariant v = scalar(db, "SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA WHERE R.CODRE LIKE ?",
                                  {QString::fromLatin1(code)});
        // SUM over no matching rows is NULL, so "null" means that nothing was posted under the
        // code, while "0.00" below means that postings exist but cancel out.
        EXPECT_NE(money(v), "null") << code;
        EXPECT_NE(money(v), "0.00") << code;
    }
    // Tax deductions name the tax they reduce.
    EXPECT_NE(money(scalar(db, "SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS T ON T.FICHA = E.FICHA "
                               "JOIN RECDIS F ON F.FICHA = E.FICHADEDUZ WHERE T.CODRE LIKE '9%' AND T.CODRE NOT LIKE '97%' "
                               "AND F.CODRE LIKE '1112.02%'")),
              "null");

    // In the pattern with underscores each one stands for exactly one character, so it accepts
    // 3.1.91 as well as 4.4.91.
    const char *expense[] = {"3.1%", "3.2%", "3.3%", "4.4%", "4.5%", "4.6%", "_._.91%", "3.1.90.01%", "3.1.90.03%",
                             "3.3.20.01.01%", "3.3.90.34%", "3.3.90.47%", "4.6.90.76%"};
    for (const char *catec : expense) {
        // The category is read from the commitment, but the amount from its liquidations, so a
        // category that was only committed fails here.
        const QVariant v = scalar(db, "SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES D ON D.PKEMP = L.PKEMP WHERE D.CATEC LIKE ?",
                                  {QString::fromLatin1(catec)});
        EXPECT_NE(money(v), "null") << catec;
        EXPECT_NE(money(v), "0.00") << catec;
    }
    // Reserves have appropriations only.
    EXPECT_NE(money(scalar(db, "SELECT SUM(DOTAC) FROM DESDIS WHERE CATEC LIKE '9.9%' AND TIPO <> 'PR'")), "0.00");
    EXPECT_NE(money(scalar(db, "SELECT SUM(DOTAC) FROM DESDIS WHERE CATEC LIKE '7%'")), "0.00");

    // Every function with an account executes something (annex II joins).
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM (SELECT D.FUNCAO, SUM(N.LIQATUAL) LIQ FROM DESPESA_NIVEL('01.01.2014', '31.12.2014') N "
                         "JOIN DESDIS D ON D.FICHA = N.FICHA JOIN TABFUNCAO A ON A.FUNCAO = D.FUNCAO "
                         "JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = D.SUBFUNCAO WHERE D.FUNCAO <> '99' GROUP BY D.FUNCAO) X "
                         "WHERE X.LIQ = 0").toInt(),
              0);
    // Education and health kinds, the pension regime, FUNDEB accounts.
    for (const char *tipo : {"FM", "FO", "ED", "EI", "EF", "QE", "SD", "PR"})
        EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.TIPO = ?",
                         {QString::fromLatin1(tipo)}).toInt(), 0)
            << tipo;
    EXPECT_NE(money(scalar(db, "SELECT SUM(O.CREDI - O.DEBIT) FROM ORDCAI O JOIN DESCON C ON C.CONTA = O.CONTA WHERE C.TIPO = 'FU'")),
              "0.00");
    EXPECT_NE(money(scalar(db, "SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R JOIN DESCON C ON C.CONTA = R.CONTA WHERE C.TIPO = 'FA'")),
              "null");
    EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'RD'").toInt(), 0);
    EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM RECALP WHERE FICHA_DEDUZ IS NOT NULL").toInt(), 0);
    EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM DESALD WHERE IE = 3").toInt(), 0);

    // Ledger balances behind the account lists.
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM STN_SQL S WHERE S.TIPO = 'S' AND NOT EXISTS "
                         "(SELECT 1 FROM CONDIA_TCE C WHERE C.BALCO = S.BALCO)").toInt(),
              0);
    EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 14").toInt(), 0);
}

// A refused call must leave the directory as it found it, both for bad arguments and for a file
// already in the way.
TEST(DemoDbTest, RefusesBadArgumentsAndExistingFiles)
{
    QTemporaryDir dir;
    EXPECT_THROW(sqlset::demo::createDemoDatabases(dir.path(), 1999), std::runtime_error);
    EXPECT_THROW(sqlset::demo::createDemoDatabases(dir.path(), 2014, 0), std::runtime_error);
    EXPECT_THROW(sqlset::demo::createDemoDatabases(dir.path(), 2014, 1, QStringLiteral("S1")), std::runtime_error);
    // Also fails if arguments were checked only after a first file had been created and left
    // behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Only the 2014 file is put in place, so the call meets one existing file and one free path.
    QFile f(sqlset::demo::demoDatabasePath(dir.path(), 2014));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    // Closing flushes the text to disk before the generator runs and lets the same object be
    // opened again for reading.
    f.close();
    EXPECT_THROW(sqlset::demo::createDemoDatabases(dir.path(), 2014), std::runtime_error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo::exists(sqlset::demo::demoDatabasePath(dir.path(), 2013)));
}

}  // namespace
