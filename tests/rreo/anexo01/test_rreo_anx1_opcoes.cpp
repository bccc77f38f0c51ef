// The expense engine's options on a copy of the demo database: reserve
// commitments shown (PARAMEDU.RD), committed-as-liquidated and the TCE-MS run
// in the sixth bimester, and the unit in thousands; a non-budgetary revenue
// reaching no line.

#include "support/DemoDatabases.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace rreo;

namespace {

// The tests below insert and update rows, so this fixture gives them a private database file in a
// temporary folder, and what one test writes is not seen by the next. The tests compare runs of
// the engine with one another and not with fixed amounts, so they do not depend on the demo's own
// figures.
class Anx1Opcoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString destino = dir.filePath(QStringLiteral("ZORV2014.FDB"));
        ASSERT_TRUE(QFile::copy(testsupport::demoDatabasePath(2014), destino));
        // QFile::copy carries the source's permissions over, and a read-only demo file would give
        // a copy that refuses the inserts and updates.
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        c = std::make_unique<TSQLConnection>(QStringLiteral("Conexao"));
        c->SetDriverName(QStringLiteral("Firebird"));
        c->Params.SetValue(QStringLiteral("Database"), destino);
        c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        c->LoginPrompt = false;
    }
    // Parameters for November and December, where the year-end columns are filled. The dates carry
    // their SQL quotes inside the string.
    TAnx1DesParametros sexto() const
    {
        TAnx1DesParametros p;
        p.ANX1DES_DataInicial = QStringLiteral("'01.11.2014'");
        p.ANX1DES_DataFinal = QStringLiteral("'31.12.2014'");
        return p;
    }
    // Reads one column of the line numbered ordem, taking null as zero, and moves the table's
    // cursor on the way. A missing line is reported with its number but does not stop the test,
    // because a fatal assertion cannot be used in a function that returns a value.
    double valor(TClientDataSet &t, int ordem, const char *campo)
    {
        EXPECT_TRUE(t.Locate(QStringLiteral("ORDEM"), {ordem})) << ordem;
        TField *f = t.FieldByName(QString::fromLatin1(campo));
        return f->IsNull() ? 0.0 : f->AsFloat();
    }
    // Declared before the connection and so destroyed after it: the database is let go before its
    // folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<TSQLConnection> c;
};

TEST_F(Anx1Opcoes, ReserveCommitmentsCountOnlyWhenShown)
{
    // A reserve of 777 on a personnel account, not cancelled.
    c->ExecuteDirect(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, TPEM, DATAE, VADEM, CATEC, TIPO, ELEMENTO)"
        " SELECT 990001, FICHA, 'RD', '10.12.2014', 777, CATEC, TIPO, ELEMENTO FROM DESDIS"
        " WHERE FICHA = (SELECT MIN(FICHA) FROM DESDIS WHERE CATEC LIKE '3.1.90%')"));
    TClientDataSet sem, com;
    // The reserve is already in the database for both runs, so PARAMEDU.RD is the one thing that
    // differs between them.
    TRREO_ANX1_DESPESA::GeraQuadro(*c, sexto(), sem);
    c->ExecuteDirect(QStringLiteral("UPDATE PARAMEDU SET RD = 'T'"));
    TRREO_ANX1_DESPESA::GeraQuadro(*c, sexto(), com);
    EXPECT_DOUBLE_EQ(valor(sem, 1, "DLIQ_ACUM"), valor(com, 1, "DLIQ_ACUM"));
    // The reserve is dated 10 December, inside the period, so the period column must rise by the
    // same 777 as the accumulated one.
    EXPECT_NEAR(valor(com, 3, "DEMP_ACUM") - valor(sem, 3, "DEMP_ACUM"), 777, 0.001);
    EXPECT_NEAR(valor(com, 3, "DEMP_PER") - valor(sem, 3, "DEMP_PER"), 777, 0.001);
    // Not liquidated at year end either: in the year-end column only when shown.
    EXPECT_NEAR(valor(com, 3, "RP_NAO_PROCESSADO") - valor(sem, 3, "RP_NAO_PROCESSADO"), 777, 0.001);
}

TEST_F(Anx1Opcoes, CommittedAsLiquidatedAndTceMsInTheSixthBimester)
{
    TClientDataSet normal, empLiq, ms;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, sexto(), normal);
    TAnx1DesParametros p = sexto();
    p.ANX1DES_EmpenhadoLiquidado = true;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, p, empLiq);
    // With commitments taken as liquidated the two balances must meet as well, since both now
    // subtract the same amount from the appropriation.
    for (int o : {3, 5, 11}) {
        EXPECT_DOUBLE_EQ(valor(empLiq, o, "DLIQ_ACUM"), valor(empLiq, o, "DEMP_ACUM")) << o;
        EXPECT_DOUBLE_EQ(valor(empLiq, o, "DLIQ_PER"), valor(empLiq, o, "DEMP_PER")) << o;
        EXPECT_DOUBLE_EQ(valor(empLiq, o, "SALDO"), valor(empLiq, o, "SALDOEMP")) << o;
    }
    // Line 80 adds the commitments not liquidated only when the liquidated
    // column does not already hold them, and not in a TCE-MS run.
    const double rp = valor(normal, 50, "RP_NAO_PROCESSADO") + valor(normal, 60, "RP_NAO_PROCESSADO");
    ASSERT_GT(rp, 0.0);
    EXPECT_NEAR(valor(normal, 80, "DLIQ_ACUM"),
                valor(normal, 50, "DLIQ_ACUM") + valor(normal, 60, "DLIQ_ACUM") + rp, 0.01);
    EXPECT_NEAR(valor(empLiq, 80, "DLIQ_ACUM"), valor(empLiq, 50, "DLIQ_ACUM") + valor(empLiq, 60, "DLIQ_ACUM"), 0.01);
    // Starts again from the plain parameters, so that the TCE-MS run does not inherit the
    // committed-as-liquidated option.
    p = sexto();
    p.ANX1DES_ExportaMS = true;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, p, ms);
    EXPECT_NEAR(valor(ms, 80, "DLIQ_ACUM"), valor(ms, 50, "DLIQ_ACUM") + valor(ms, 60, "DLIQ_ACUM"), 0.01);
    EXPECT_NEAR(valor(ms, 80, "SALDO"), valor(ms, 80, "DOT_ATUAL") - valor(ms, 80, "DLIQ_ACUM"), 0.01);
}

TEST_F(Anx1Opcoes, ThousandsAreAThousandthRoundedAndPercentagesKept)
{
    TClientDataSet reais, milhares;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, sexto(), reais);
    TAnx1DesParametros p = sexto();
    p.ANX1DES_Divisor = 1000;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, p, milhares);
    for (int o : {3, 4, 5, 11, 62}) {
        // The expected value is rounded to cents after the division: 1234567.89 / 10 = 123456.789,
        // rounded to 123457, over 100 gives 1234.57. The tolerance is about half a cent, so a
        // result one whole cent away fails.
        for (const char *f : {"DOT_INICIAL", "DEMP_ACUM", "DLIQ_ACUM", "SALDO", "RP_NAO_PROCESSADO"})
            EXPECT_NEAR(valor(milhares, o, f), std::round(valor(reais, o, f) / 10.0) / 100.0, 0.0051) << o << f;
        // A percentage is a ratio of two amounts divided alike, so the unit must leave it exactly
        // as it was.
        EXPECT_DOUBLE_EQ(valor(milhares, o, "DLIQ_PERC"), valor(reais, o, "DLIQ_PERC")) << o;
    }
    TAnx1RecParametros r;
    r.ANX1REC_DataInicial = QStringLiteral("'01.11.2014'");
    r.ANX1REC_DataFinal = QStringLiteral("'31.12.2014'");
    TClientDataSet rr, rm;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, rr);
    r.ANX1REC_Divisor = 1000;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, rm);
    // Here the quotient is not rounded first, so the tolerance has to cover the half cent that
    // rounding can move the stored value.
    for (int o : {11, 61, 180})
        EXPECT_NEAR(valor(rm, o, "ACUMULADA"), valor(rr, o, "ACUMULADA") / 1000.0, 0.0051) << o;
}

TEST_F(Anx1Opcoes, NonBudgetaryRevenueReachesNoLine)
{
    TAnx1RecParametros r;
    r.ANX1REC_DataInicial = QStringLiteral("'01.01.2014'");
    r.ANX1REC_DataFinal = QStringLiteral("'28.02.2014'");
    TClientDataSet antes, depois;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, antes);
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (990001, '1112.02.01', 'S')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, VAREC, DTLAN) VALUES (990001, 990001, 5000, '10.01.2014')"));
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, depois);
    EXPECT_DOUBLE_EQ(valor(depois, 4, "ACUMULADA"), valor(antes, 4, "ACUMULADA"));
    EXPECT_DOUBLE_EQ(valor(depois, 1, "ACUMULADA"), valor(antes, 1, "ACUMULADA"));
    // A budgetary one on the same code does.
    c->ExecuteDirect(QStringLiteral("UPDATE RECDIS SET EXTRA = 'N' WHERE FICHA = 990001"));
    TClientDataSet orc;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, orc);
    EXPECT_NEAR(valor(orc, 4, "ACUMULADA"), valor(antes, 4, "ACUMULADA") + 5000, 0.001);
}

// A deduction posting on an IPTU revenue counts with IPTU (line 4, or 4001 in
// the detailed layout) in both columns, never with the other taxes.
TEST_F(Anx1Opcoes, DeductionOfIptuGoesToTheIptuLine)
{
    // Both accounts exist before the first runs, so the later differences come from the posting
    // alone.
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (990010, '1112.02.01.99', 'N')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EXTRA) VALUES (990011, '9112.02.01.99', 'N')"));
    TAnx1RecParametros r;
    r.ANX1REC_DataInicial = QStringLiteral("'01.01.2014'");
    r.ANX1REC_DataFinal = QStringLiteral("'28.02.2014'");
    TClientDataSet res0, det0, res1, det1;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, res0);
    r.ANX1REC_Detalhar = QStringLiteral("S");
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, det0);
    // The posting sits on the deduction account 990011 and names in FICHADEDUZ the revenue it
    // reduces, 990010. Its date falls in the period, so both columns must move.
    c->ExecuteDirect(QStringLiteral(
        "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (990010, 990011, 990010, -300, '15.02.2014')"));
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, det1);
    // An empty option brings back the summary layout for the last run.
    r.ANX1REC_Detalhar.clear();
    TRREO_ANX1_RECEITA::GeraQuadro(*c, nullptr, r, res1);
    for (const char *f : {"PERIODO", "ACUMULADA"}) {
        EXPECT_NEAR(valor(res1, 4, f) - valor(res0, 4, f), -300, 0.001) << f;
        EXPECT_NEAR(valor(det1, 4001, f) - valor(det0, 4001, f), -300, 0.001) << f;
        EXPECT_DOUBLE_EQ(valor(det1, 4004, f), valor(det0, 4004, f)) << f;
        EXPECT_NEAR(valor(det1, 4, f) - valor(det0, 4, f), -300, 0.001) << f;
    }
}

} // namespace
