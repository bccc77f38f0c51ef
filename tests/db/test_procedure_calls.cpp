// The balance procedures as the statements call them: each case is one
// statement in the form its annex sends it (the year's end or start given as
// an SQL expression over CADCLI, a bound date, the joins and conditions of
// the row), on a small hand-made exercise with capital expenses and
// carried-over commitments, the expected figure worked out below.

#include "DbTestUtil.h"
#include "sqlset/schema/FamilySchema.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dbtest::money;
using dbtest::scalar;

namespace {

/*
  F40  capital 4.4.90.52.00, budget            F41  capital 4.4.90.52.00, extra-budget (EXTRA 'S')
  F91  carried-over, processed (3211 10..., FM) F92  carried-over, not processed (3211 00..., FO)

  Commitments:
    1  F40  10.03  1000.00  liquidated 600 (15.04), reversed -100 (20.04), paid 300 (30.04)
    2  F40  20.12   400.00  cancelled -150 on 28.12 (row 3), nothing liquidated
    4  F41  05.05   200.00  nothing liquidated
    5  F91  01.01   300.00  carried over with its liquidation (01.01), paid 100 (10.02)
    6  F92  01.01   250.00  cancelled -50 on 30.06 (row 7), liquidated 120 (10.03), paid 120 (20.03)
*/
const char *kFixtureChamadas = R"SQL(
INSERT INTO CADCLI (EMPRESA, MEXER, EST, RD_DESPESANIVEL) VALUES (1, '2014', 'SP', 'F');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO) VALUES (40, 1, '4.4.90.52.00', 5000.00, 'NV', 'N', '292110000');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO) VALUES (41, 1, '4.4.90.52.00', 0, 'NV', 'S', '292110000');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO, RPROC) VALUES (91, 1, NULL, 0, 'FM', 'S', '321110000', 'S');
INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, DOTAC, TIPO, EXTRA, BALCO, RPROC) VALUES (92, 1, NULL, 0, NULL, 'S', '321100000', 'N');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CATEC) VALUES (1, NULL, 40, 'OR', '10.03.2014', 1000.00, 'NV', '4.4.90.52.00');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CATEC) VALUES (2, NULL, 40, 'OR', '20.12.2014', 400.00, 'NV', '4.4.90.52.00');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CATEC) VALUES (3, 2, 40, 'AN', '28.12.2014', -150.00, 'NV', '4.4.90.52.00');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CATEC) VALUES (4, NULL, 41, 'OR', '05.05.2014', 200.00, 'NV', '4.4.90.52.00');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CODLO_ANT) VALUES (5, NULL, 91, 'OR', '01.01.2014', 300.00, 'FM', '010101');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CODLO_ANT) VALUES (6, NULL, 92, 'OR', '01.01.2014', 250.00, 'FO', '010101');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, TIPO, CODLO_ANT) VALUES (7, 6, 92, 'AN', '30.06.2014', -50.00, 'FO', '010101');
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, 1, '15.04.2014', 600.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, 1, '20.04.2014', -100.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 5, 1, '01.01.2014', 300.00);
INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 6, 1, '10.03.2014', 120.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (1, 1, 1, '30.04.2014', 300.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (2, 5, 2, '10.02.2014', 100.00);
INSERT INTO DESPAG (PKPAG, PKEMP, ORDPG, DTPAG, VAPAG) VALUES (3, 6, 3, '20.03.2014', 120.00);
COMMIT;
)SQL";

class ProcedureCallsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = new fb::Attachment(sqlset::createFamilyDatabase(dir->filePath(QStringLiteral("ZORV2014.FDB"))));
        fb::executeScript(*db, QString::fromUtf8(kFixtureChamadas));
    }
    static void TearDownTestSuite()
    {
        delete db;
        delete dir;
        db = nullptr;
        dir = nullptr;
    }
    static QTemporaryDir *dir;
    static fb::Attachment *db;
};
QTemporaryDir *ProcedureCallsTest::dir = nullptr;
fb::Attachment *ProcedureCallsTest::db = nullptr;

// Annex IX: the unprocessed unpaid capital commitments of the budget at the
// period's last day, a bound date.
TEST_F(ProcedureCallsTest, UnprocessedCapitalCommitmentsAtABoundDate)
{
    const QString sql = QStringLiteral(
        "SELECT CAST(COALESCE(SUM(A.NPROCESSADO), 0) AS DOUBLE PRECISION) FROM CALCULA_APAGAR(?) A"
        " INNER JOIN DESPES ON (DESPES.PKEMP = A.PKEMP) INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
        " WHERE DESDIS.EXTRA = 'N' AND DESDIS.CATEC LIKE '4%'");
    const struct {
        QDate data;
        double esperado;
    } casos[] = {
        // 1: 1000 - (600 - 100); 2: 400 - 150. The extra-budget 4 stays out.
        {QDate(2014, 12, 31), 750.0},
        // Before commitment 2 and with commitment 1 not yet liquidated at all.
        {QDate(2014, 10, 31), 500.0},
        {QDate(2014, 2, 28), 0.0},
        {QDate(2014, 3, 31), 1000.0},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(scalar(*db, sql, {QVariant(c.data)}).toDouble(), c.esperado) << c.data.toString().toStdString();
}

// Annexes VII and VIII: carried-over commitments through the year's start and
// end given as expressions, the period's end, and the situation procedure.
TEST_F(ProcedureCallsTest, CarriedOverCommitmentsInTheAnnexesForms)
{
    const struct {
        const char *qual;
        const char *sql;
        const char *esperado;
    } casos[] = {
        // Annex VIII row 101: still to pay on 1 January, carried FM commitments.
        {"VIII 101", "SELECT COALESCE(SUM(A.APAGAR), 0) FROM CALCULA_APAGAR('01.01.'||(SELECT MEXER FROM CADCLI)) A"
                     " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS F ON F.FICHA = D.FICHA"
                     " WHERE F.BALCO LIKE '3211%' AND D.TIPO = 'FM'",
         "300.00"},
        // Annex VIII row 102: the unprocessed carried FO account, kind taken from
        // the commitment when the line has none: 250 - 50 - 120.
        {"VIII 102", "SELECT COALESCE(SUM(A.VADEM), 0) FROM CALCULA_SITUACAO('31.12.'||(SELECT MEXER FROM CADCLI)) A"
                     " INNER JOIN DESDIS F ON F.FICHA = A.FICHA"
                     " WHERE F.BALCO LIKE '32110%' AND COALESCE(F.TIPO, A.TIPO) = 'FO'",
         "80.00"},
        // Annex VIII row 162 in the first bimester: 300 - 100 and 250 (its
        // cancellation and payment come later).
        {"VIII 162", "SELECT COALESCE(SUM(A.APAGAR), 0) FROM CALCULA_APAGAR('28.02.2014') A"
                     " INNER JOIN DESDIS F ON F.FICHA = A.FICHA INNER JOIN DESPES D ON D.PKEMP = A.PKEMP"
                     " WHERE F.BALCO LIKE '3211%' AND D.TIPO IN ('FM', 'FO')",
         "450.00"},
        // Annex VIII RESTOS of the close: the budget's unprocessed commitments.
        {"VIII restos", "SELECT COALESCE(SUM(A.NPROCESSADO), 0) FROM CALCULA_APAGAR('31.12.'||(SELECT MEXER FROM CADCLI)) A"
                        " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS F ON F.FICHA = D.FICHA"
                        " WHERE F.EXTRA = 'N' AND COALESCE(D.TPEM, '') <> 'RD' AND D.DATAE <= '31.12.2014'",
         "750.00"},
        // Annex VII, still to pay at the end of April, processed and not.
        {"VII S", "SELECT COALESCE(SUM(A.APAGAR), 0) FROM CALCULA_APAGAR('30.04.2014') A"
                  " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS F ON F.FICHA = D.FICHA"
                  " WHERE D.CODLO_ANT IS NOT NULL AND F.RPROC = 'S'",
         "200.00"},
        {"VII N", "SELECT COALESCE(SUM(A.APAGAR), 0) FROM CALCULA_APAGAR('30.04.2014') A"
                  " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS F ON F.FICHA = D.FICHA"
                  " WHERE D.CODLO_ANT IS NOT NULL AND F.RPROC = 'N'",
         "130.00"},
        // A settled carried commitment leaves the procedure's rows: at year end
        // only 5 (200) and 6 (80) remain of the carried ones.
        {"saldo", "SELECT COUNT(*) FROM CALCULA_APAGAR('31.12.2014') A INNER JOIN DESDIS F ON F.FICHA = A.FICHA"
                  " WHERE F.BALCO LIKE '3211%'",
         "2.00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(money(scalar(*db, QString::fromLatin1(c.sql))), QString::fromLatin1(c.esperado)) << c.qual;
}

} // namespace
