// Annex I engines on the scale-1 demo databases: every data line against its
// sums computed directly in SQL from the postings, every total line by its
// formula, a bounded number of statements, and a golden dump of each table;
// plus the line list's variants and the balance rules of the sixth bimester.
// W284_UPDATE_GOLDEN=1 rewrites the golden files (see support/GoldenDump.h).

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo01/CondicaoAnx1.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/frame/Formulas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace rreo;

namespace {

using testsupport::kAno;

// Each test opens a connection of its own and owns it through the unique_ptr, so it closes at the
// end of the test.
std::unique_ptr<TSQLConnection> conecta(const QString &banco)
{
    return testsupport::conectaArquivo(banco);
}

double soma(TSQLConnection &c, const QString &sql) { return testsupport::escalar(c, sql); }

// Rounds to cents, halves away from zero: 0.125 gives 12.5, then 13, then 0.13, and -0.125 gives
// -0.13. Expected values must pass through here at the same steps as the engine's, since a sum of
// rounded parts can differ by a cent from the rounded sum.
double r2(double v) { return std::round(v * 100.0) / 100.0; }

// Bimester b starts in month 2b - 1, so 1 gives 01.01 and 6 gives 01.11. The quotes are part of
// the result because the text is spliced straight into the SQL; b must lie in 1 to 6.
QString dataIni(int b) { return QStringLiteral("'01.%1.%2'").arg(2 * b - 1, 2, 10, QLatin1Char('0')).arg(kAno); }
QString dataFim(int b)
{
    // Going one month on from the first of month 2b and one day back finds the last day whatever
    // the month's length: bimester 1 ends on 28 or 29 February, and bimester 6 steps to 1 January
    // and back to 31 December.
    const QDate d = QDate(kAno, 2 * b, 1).addMonths(1).addDays(-1);
    return QStringLiteral("'") + d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("'");
}

// Reads the current row, so the caller must have placed the cursor with Locate or a loop. Null
// reads as 0 and therefore passes a comparison with 0; where Null itself matters the tests ask
// IsNull separately.
double campo(TClientDataSet &t, const char *nome)
{
    TField *f = t.FieldByName(QString::fromLatin1(nome));
    return f->IsNull() ? 0.0 : f->AsFloat();
}

// The total lines of a table by their formulas, over the table's own rows.
void confereTotais(TClientDataSet &t, const std::vector<std::pair<int, QString>> &formulas, const QStringList &cols)
{
    // Amounts by ORDEM, one entry per column of cols. Rows that share an ORDEM are added together,
    // so a formula sees the whole line.
    std::map<int, std::vector<double>> valores;
    for (t.First(); !t.Eof(); t.Next()) {
        std::vector<double> v;
        for (const QString &c : cols)
            v.push_back(campo(t, c.toLatin1().constData()));
        const int o = int(t.FieldByName(QStringLiteral("ORDEM"))->AsInteger());
        auto &acc = valores[o];
        if (acc.empty())
            acc = v;
        else
            for (size_t i = 0; i < v.size(); ++i)
                acc[i] += v[i];
    }
    for (const auto &[ordem, formula] : formulas) {
        // A formula whose line is not in the table is skipped without a failure; a missing line
        // has to be caught by the callers' record count and Locate checks.
        if (!valores.count(ordem))
            continue;
        // The evaluator asks for the total of a span of lines and this callback answers from the
        // rows just read, both ends included. Orders the table lacks add nothing, so a span with
        // no rows gives zeros. Totals are thus checked against what the table holds, not against
        // the database.
        const FormulaValues r = evaluateRowFormula(parseRowFormula(formula), int(cols.size()), [&](qint64 a, qint64 b) {
            FormulaValues s(cols.size(), 0.0);
            for (const auto &[o, v] : valores)
                if (o >= a && o <= b)
                    for (size_t i = 0; i < v.size(); ++i)
                        s[i] += v[i];
            return s;
        });
        // Half a cent of tolerance absorbs binary fractions but still catches a difference of one
        // cent. EXPECT, unlike ASSERT, lets the other columns and lines be reported after a
        // mismatch.
        for (int i = 0; i < cols.size(); ++i)
            EXPECT_NEAR(valores[ordem][size_t(i)], r2(r[size_t(i)]), 0.005)
                << "linha " << ordem << " coluna " << cols[i].toStdString();
    }
}

// One run of the engines: bimestre sets the dates through dataIni and dataFim, and detalhar sends
// 'S' or an empty string as the layout parameter.
struct Caso {
    int bimestre;
    bool detalhar;
};

// Holds the path of the demo database for the parameterised tests. It is static because it is
// fetched once for the suite, while googletest builds a new fixture object for each case.
class Anx1Demo : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite() { s_banco = testsupport::demoDatabasePath(kAno); }
    static QString s_banco;
};
QString Anx1Demo::s_banco;

// Runs the engine once, then recomputes every data line with statements of its own, checks the
// totals from the table's rows, and last the deficit and balance lines, which follow rules of
// their own. The SQL conditions come from the engine's class, so this proves that the amounts
// agree with those conditions, not that the conditions are right; the tests without a database
// cover which codes they accept.
TEST_P(Anx1Demo, RevenueLinesMatchTheirSqlSumsAndFormulas)
{
    const Caso caso = GetParam();
    auto c = conecta(s_banco);
    TAnx1RecParametros p;
    p.ANX1REC_DataInicial = dataIni(caso.bimestre);
    p.ANX1REC_DataFinal = dataFim(caso.bimestre);
    p.ANX1REC_Detalhar = caso.detalhar ? QStringLiteral("S") : QString();
    p.ANX1REC_UF = QStringLiteral("SP");
    TMemoryStoredTables store;
    TClientDataSet t(QStringLiteral("cdsRREO_ANX1_REC"));
    Anx1Estatisticas est;
    TRREO_ANX1_RECEITA::GeraQuadro(*c, &store, p, t, nullptr, &est);
    // The line list has more than 40 data lines, as asserted further down, so an engine that sent
    // one statement per line would break this limit.
    EXPECT_LE(est.consultas, 7);
    EXPECT_TRUE(store.exists(kAnx1Rec));

    const auto linhas = TRREO_ANX1_RECEITA::Linhas(p, false);
    ASSERT_EQ(t.RecordCount(), int(linhas.size()));
    std::vector<std::pair<int, QString>> formulas;
    int dados = 0;
    double naoZero = 0;
    for (const LinhaAnx1Rec &l : linhas) {
        // Line 190 has no balance to realise: checked on its own below.
        if (l.tipo == LinhaAnx1Rec::Formula && l.ordem != 190)
            formulas.push_back({l.ordem, l.formula});
        if (l.tipo != LinhaAnx1Rec::Dados)
            continue;
        ++dados;
        SCOPED_TRACE(l.ordem);
        ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {l.ordem}));
        const bool patr = l.ordem >= 21 && l.ordem <= 27;
        const QString cond = TRREO_ANX1_RECEITA::CondicaoRealizada(l);
        const QString from = patr ? QStringLiteral(" FROM RECEIT INNER JOIN RECDIS R ON R.FICHA = RECEIT.FICHA"
                                                   " LEFT JOIN RECDIS T ON T.FICHA = RECEIT.FICHADEDUZ WHERE R.EXTRA = 'N' AND ")
                                  : QStringLiteral(" FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA"
                                                   " WHERE RECDIS.EXTRA = 'N' AND ");
        double per = soma(*c, QStringLiteral("SELECT SUM(RECEIT.VAREC)") + from + cond +
                                  QStringLiteral(" AND RECEIT.DTLAN BETWEEN %1 AND %2").arg(p.ANX1REC_DataInicial, p.ANX1REC_DataFinal));
        // There is no lower date bound: the accumulated amount takes in everything posted up to
        // the end of the bimester.
        double acu = soma(*c, QStringLiteral("SELECT SUM(RECEIT.VAREC)") + from + cond +
                                  QStringLiteral(" AND RECEIT.DTLAN <= %1").arg(p.ANX1REC_DataFinal));
        // Tax lines also take the deductions posted on 9 accounts, except 95, 97 and 99. The
        // line's condition must then hold for the deducted account F, not for the posting's own
        // account D, so the RECDIS prefix in it is rewritten to F. The amounts are added with the
        // sign they are stored with.
        if (l.ordem == 4 || (l.ordem >= 4001 && l.ordem <= 4004)) {
            const QString ded = QStringLiteral(
                "SELECT SUM(R.VAREC) FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHADEDUZ"
                " INNER JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE LIKE '9%' AND D.CODRE NOT LIKE '95%'"
                " AND D.CODRE NOT LIKE '97%' AND D.CODRE NOT LIKE '99%' AND ") + QString(cond).replace(QStringLiteral("RECDIS."), QStringLiteral("F."));
            // The deductions are rounded before they join the line's sum, which is rounded again
            // when compared.
            per += r2(soma(*c, ded + QStringLiteral(" AND R.DTLAN BETWEEN %1 AND %2").arg(p.ANX1REC_DataInicial, p.ANX1REC_DataFinal)));
            acu += r2(soma(*c, ded + QStringLiteral(" AND R.DTLAN <= %1").arg(p.ANX1REC_DataFinal)));
        }
        // The forecast has its own condition text because RECORC is read alone, with no join to
        // RECDIS.
        const double ini = soma(*c, QStringLiteral("SELECT SUM(TOTOR) FROM RECORC WHERE ") + TRREO_ANX1_RECEITA::CondicaoPrevisao(l));
        const QString fromAlt = patr ? QStringLiteral(" FROM RECALP INNER JOIN RECDIS R ON R.FICHA = RECALP.FICHA"
                                                      " LEFT JOIN RECDIS T ON T.FICHA = RECALP.FICHA_DEDUZ WHERE R.EXTRA = 'N' AND ")
                                     : QStringLiteral(" FROM RECALP INNER JOIN RECDIS ON RECDIS.FICHA = RECALP.FICHA"
                                                      " WHERE RECDIS.EXTRA = 'N' AND ");
        // Changes to the forecast count up to the end of the bimester, even those dated before it
        // began; PREV_ATUAL is the initial forecast plus these.
        const double alt = soma(*c, QStringLiteral("SELECT SUM(RECALP.VALOR)") + fromAlt + cond +
                                        QStringLiteral(" AND RECALP.DTLAN <= %1").arg(p.ANX1REC_DataFinal));
        EXPECT_NEAR(campo(t, "PREV_INICIAL"), r2(ini), 0.005);
        EXPECT_NEAR(campo(t, "PREV_ATUAL"), r2(ini + alt), 0.005);
        EXPECT_NEAR(campo(t, "PERIODO"), r2(per), 0.005);
        EXPECT_NEAR(campo(t, "ACUMULADA"), r2(acu), 0.005);
        // The balance is the difference of the two amounts already rounded, so it agrees with the
        // figures shown in the same row.
        EXPECT_NEAR(campo(t, "AREALIZAR"), r2(r2(ini + alt) - r2(acu)), 0.005);
        // The percentage is checked only on a positive updated forecast, which also keeps the
        // division away from zero. With 200 forecast and 50 collected it is 25.
        if (r2(ini + alt) > 0) {
            EXPECT_NEAR(campo(t, "PERC2"), r2(r2(acu) / r2(ini + alt) * 100), 0.005);
        }
        // Absolute values keep negative deduction lines from cancelling positive ones and making a
        // filled table look empty.
        naoZero += std::fabs(acu);
        // The line's FILTRO is a statement that gives its bimester amount
        // (without the deductions of a tax line).
        if (!(l.ordem == 4 || (l.ordem >= 4001 && l.ordem <= 4004))) {
            EXPECT_NEAR(r2(soma(*c, t.FieldByName(QStringLiteral("FILTRO"))->AsString())), r2(per), 0.005);
        }
    }
    // These two guards keep the loop from passing on nothing: a short line list or a table of
    // zeros would satisfy every comparison above.
    EXPECT_GT(dados, 40);
    EXPECT_GT(naoZero, 0.0) << "the demo's revenue reached no line";
    // PERC2 is left out because percentages do not add up from line to line.
    confereTotais(t, formulas, {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                                QStringLiteral("ACUMULADA"), QStringLiteral("AREALIZAR")});

    // Deficit: the liquidated expense (plus, in the sixth bimester, the
    // commitments not liquidated) over subtotal V.
    double e = soma(*c, QStringLiteral("SELECT SUM(VIEWLIQ.VADEM) FROM VIEWLIQ INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP"
                                       " INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESDIS.EXTRA = 'N'"
                                       " AND VIEWLIQ.DATAE <= %1").arg(p.ANX1REC_DataFinal));
    if (caso.bimestre == 6)
        e += soma(*c, QStringLiteral("SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.%1') A INNER JOIN DESPES ON DESPES.PKEMP = A.PKEMP"
                                     " INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESDIS.EXTRA = 'N'").arg(kAno));
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {170}));
    const double v = campo(t, "ACUMULADA");
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {180}));
    // The deficit never goes below zero: an expense of 1000 against revenue of 900 gives 100,
    // while 900 against 1000 gives 0.
    EXPECT_NEAR(campo(t, "ACUMULADA"), r2(e > v ? e - v : 0.0), 0.005);
    // Asked through IsNull because campo would turn an empty field into 0 and hide the difference.
    EXPECT_TRUE(t.FieldByName(QStringLiteral("PREV_ATUAL"))->IsNull());
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {201}));
    EXPECT_NEAR(campo(t, "ACUMULADA"),
                r2(soma(*c, QStringLiteral("SELECT SUM(VALOR) FROM DESALD WHERE IE = 3 AND DTLAN <= %1").arg(p.ANX1REC_DataFinal))), 0.005);
    confereTotais(t, {{190, QStringLiteral("170+180+")}, {200, QStringLiteral("201+202+")}}, {QStringLiteral("ACUMULADA")});
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {190}));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("AREALIZAR"))->IsNull());
    EXPECT_TRUE(t.FieldByName(QStringLiteral("PERC2"))->IsNull());

    EXPECT_TRUE(testsupport::matchesGolden(
        testsupport::dumpTable(t, kAnx1Rec),
        QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/ANX1_REC_%1_BIM%2.txt")
            .arg(caso.detalhar ? QStringLiteral("DET") : QStringLiteral("RES")).arg(caso.bimestre)));

    // The same dataset run again gives the same table.
    const QString antes = testsupport::dumpTable(t, kAnx1Rec);
    // GeraQuadro gets the dataset still filled from the first run, so it must replace the rows;
    // appending them would double the dump.
    TRREO_ANX1_RECEITA::GeraQuadro(*c, &store, p, t);
    EXPECT_EQ(testsupport::dumpTable(t, kAnx1Rec), antes);
}

TEST_P(Anx1Demo, ExpenseLinesMatchTheirSqlSumsAndFormulas)
{
    const Caso caso = GetParam();
    const bool sexto = caso.bimestre == 6;
    auto c = conecta(s_banco);
    TAnx1DesParametros p;
    p.ANX1DES_DataInicial = dataIni(caso.bimestre);
    p.ANX1DES_DataFinal = dataFim(caso.bimestre);
    p.ANX1DES_Detalhar = caso.detalhar ? QStringLiteral("S") : QString();
    TClientDataSet t(QStringLiteral("cdsRREO_ANX1_DES"));
    Anx1Estatisticas est;
    TRREO_ANX1_DESPESA::GeraQuadro(*c, p, t, nullptr, &est);
    EXPECT_LE(est.consultas, 7);

    // The demo keeps PARAMEDU.RD clear: reserve commitments are left out.
    const QString semRD = QStringLiteral(" AND COALESCE(D.TPEM, '') <> 'RD'"
                                         " AND COALESCE(D.PKEMPA, 0) NOT IN (SELECT X.PKEMP FROM DESPES X WHERE X.TPEM = 'RD')");
    const auto linhas = TRREO_ANX1_DESPESA::Linhas(p);
    ASSERT_EQ(t.RecordCount(), int(linhas.size()));
    std::vector<std::pair<int, QString>> formulas;
    double naoZero = 0;
    for (const LinhaAnx1Des &l : linhas) {
        if (l.tipo == LinhaAnx1Des::Formula && l.ordem != 80 && l.ordem != 100)
            formulas.push_back({l.ordem, l.formula});
        if (l.tipo != LinhaAnx1Des::Dados)
            continue;
        SCOPED_TRACE(l.ordem);
        ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {l.ordem}));
        const QString cDesdis = TRREO_ANX1_DESPESA::CondicaoSql(l.condicao, QStringLiteral("DESDIS.CATEC"),
                                                                QStringLiteral("DESDIS.TIPO"), QStringLiteral("DESDIS.ELEMENTO"));
        const QString cD = TRREO_ANX1_DESPESA::CondicaoSql(l.condicao, QStringLiteral("D.CATEC"), QStringLiteral("D.TIPO"),
                                                           QStringLiteral("D.ELEMENTO"));
        // The liquidated amounts use a separate condition, condicaoLiq, and take CATEC from the
        // commitment in DESPES rather than from the appropriation in DESDIS.
        const QString cLiq = TRREO_ANX1_DESPESA::CondicaoSql(l.condicaoLiq, QStringLiteral("DESPES.CATEC"),
                                                             QStringLiteral("DESDIS.TIPO"), QStringLiteral("DESDIS.ELEMENTO"));
        const QString &di = p.ANX1DES_DataInicial, &df = p.ANX1DES_DataFinal;
        const double dot = r2(soma(*c, QStringLiteral("SELECT SUM(DOTAC) FROM DESDIS WHERE ") + cDesdis));
        const double cred = r2(soma(*c, QStringLiteral("SELECT SUM(DESALD.VALOR) FROM DESALD INNER JOIN DESDIS ON DESDIS.FICHA = DESALD.FICHA"
                                                       " WHERE DESALD.DTLAN <= %1 AND ").arg(df) + cDesdis));
        // Both cD and semRD name the alias D, so DESPES must carry it. The COALESCE calls in semRD
        // matter: a Null TPEM compared with 'RD' is unknown in SQL, and without them such
        // commitments would drop out of the sum.
        const double eper = r2(soma(*c, QStringLiteral("SELECT SUM(D.VADEM) FROM DESPES D WHERE D.DATAE BETWEEN %1 AND %2 AND ").arg(di, df) + cD + semRD));
        const double eacu = r2(soma(*c, QStringLiteral("SELECT SUM(D.VADEM) FROM DESPES D WHERE D.DATAE <= %1 AND ").arg(df) + cD + semRD));
        // Commitments not liquidated are counted only in the sixth bimester, at 31 December; in
        // the others the column is expected to read 0.
        const double rp = sexto ? r2(soma(*c, QStringLiteral("SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.%1') A"
                                                              " INNER JOIN DESPES D ON D.PKEMP = A.PKEMP WHERE D.DATAE <= %2 AND ").arg(kAno).arg(df) + cD + semRD))
                                : 0.0;
        const QString liq = QStringLiteral("SELECT SUM(VIEWLIQ.VADEM) FROM VIEWLIQ INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP"
                                           " INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE ") + cLiq;
        const double lper = r2(soma(*c, liq + QStringLiteral(" AND VIEWLIQ.DATAE BETWEEN %1 AND %2").arg(di, df)));
        const double lacu = r2(soma(*c, liq + QStringLiteral(" AND VIEWLIQ.DATAE <= %1").arg(df)));
        const double atual = r2(dot + cred);
        EXPECT_NEAR(campo(t, "DOT_INICIAL"), dot, 0.005);
        EXPECT_NEAR(campo(t, "CRED_ADD"), cred, 0.005);
        EXPECT_NEAR(campo(t, "DOT_ATUAL"), atual, 0.005);
        EXPECT_NEAR(campo(t, "DEMP_PER"), eper, 0.005);
        EXPECT_NEAR(campo(t, "DEMP_ACUM"), eacu, 0.005);
        EXPECT_NEAR(campo(t, "DLIQ_PER"), lper, 0.005);
        EXPECT_NEAR(campo(t, "DLIQ_ACUM"), lacu, 0.005);
        EXPECT_NEAR(campo(t, "RP_NAO_PROCESSADO"), rp, 0.005);
        EXPECT_NEAR(campo(t, "SALDOEMP"), r2(atual - eacu), 0.005);
        EXPECT_NEAR(campo(t, "SALDO"), l.ordem == 30 ? atual : r2(atual - (lacu + rp)), 0.005);
        // Lines without a positive appropriation are passed over here; the case of zero is tested
        // directly on CalculaSaldos.
        if (atual > 0) {
            EXPECT_NEAR(campo(t, "DEMP_PERC"), r2(eacu / atual * 100), 0.005);
            EXPECT_NEAR(campo(t, "DLIQ_PERC"), r2((lacu + rp) / atual * 100), 0.005);
        }
        naoZero += std::fabs(eacu) + std::fabs(lacu) + std::fabs(rp);
    }
    EXPECT_GT(naoZero, 0.0);
    confereTotais(t, formulas, {QStringLiteral("DOT_INICIAL"), QStringLiteral("CRED_ADD"), QStringLiteral("DOT_ATUAL"),
                                QStringLiteral("DEMP_PER"), QStringLiteral("DEMP_ACUM"), QStringLiteral("DLIQ_PER"),
                                QStringLiteral("DLIQ_ACUM"), QStringLiteral("SALDO"), QStringLiteral("SALDOEMP"),
                                QStringLiteral("RP_NAO_PROCESSADO")});

    // Subtotal XII: in the sixth bimester the liquidated column carries the
    // commitments not liquidated, and RP_NAO_PROCESSADO is empty.
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {50}));
    const double liq50 = campo(t, "DLIQ_ACUM"), rp50 = campo(t, "RP_NAO_PROCESSADO");
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {60}));
    const double liq60 = campo(t, "DLIQ_ACUM"), rp60 = campo(t, "RP_NAO_PROCESSADO");
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {80}));
    const double liq80 = campo(t, "DLIQ_ACUM");
    EXPECT_NEAR(liq80, r2(liq50 + liq60 + (sexto ? rp50 + rp60 : 0.0)), 0.005);
    // The field must be Null in the sixth bimester and filled, if only with 0, in the others; both
    // directions are tested.
    EXPECT_EQ(t.FieldByName(QStringLiteral("RP_NAO_PROCESSADO"))->IsNull(), sexto);
    if (sexto) {
        // Without such commitments in the data the sixth bimester sum above would hold even if
        // they were never added.
        EXPECT_GT(rp50, 0.0) << "the demo leaves commitments not liquidated at year end";
    }

    // Surplus: budgetary revenue over subtotal XII; total XIV = XII + XIII.
    const double receita = soma(*c, QStringLiteral("SELECT SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA"
                                                   " WHERE RECDIS.EXTRA = 'N' AND RECEIT.DTLAN <= %1").arg(p.ANX1DES_DataFinal));
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {90}));
    const double sup = campo(t, "DLIQ_ACUM");
    // Mirror of the deficit in the revenue table: what revenue exceeds the expense by, or 0 when
    // it does not.
    EXPECT_NEAR(sup, r2(receita > liq80 ? receita - liq80 : 0.0), 0.005);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("DOT_ATUAL"))->IsNull());
    ASSERT_TRUE(t.Locate(QStringLiteral("ORDEM"), {100}));
    EXPECT_NEAR(campo(t, "DLIQ_ACUM"), r2(liq80 + sup), 0.005);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("SALDO"))->IsNull());

    EXPECT_TRUE(testsupport::matchesGolden(
        testsupport::dumpTable(t, kAnx1Des),
        QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/ANX1_DES_%1_BIM%2.txt")
            .arg(caso.detalhar ? QStringLiteral("DET") : QStringLiteral("RES")).arg(caso.bimestre)));
}

// The first bimester stands for the ordinary rules and the sixth for the year-end ones, each in
// both layouts.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx1Demo,
                         ::testing::Values(Caso{1, false}, Caso{1, true}, Caso{6, false}, Caso{6, true}),
                         [](const ::testing::TestParamInfo<Caso> &i) {
                             // Builds names such as Bim1Res and Bim6Det; googletest needs them
                             // unique and made of letters, digits or underscores.
                             return "Bim" + std::to_string(i.param.bimestre) + (i.param.detalhar ? "Det" : "Res");
                         });

// ------------------------------------------------------------ without a database

TEST(Anx1Saldos, SixthBimesterCountsEachCommitmentOnce)
{
    // 2000 appropriated, 1000 committed of which 700 liquidated and 300 not.
    const auto s = TRREO_ANX1_DESPESA::CalculaSaldos(2000, 0, 1000, 700, 300, true);
    // The 300 joins the liquidated amount, (700 + 300) / 2000 = 50%, and the balance is 2000 -
    // 1000. It must not be added to the 1000 committed, which already contains it.
    EXPECT_DOUBLE_EQ(s.dliqPerc, 50);
    EXPECT_DOUBLE_EQ(s.saldo, 1000);
    EXPECT_DOUBLE_EQ(s.dempPerc, 50);
    EXPECT_DOUBLE_EQ(s.saldoEmp, 1000);
    // Outside the sixth bimester only the liquidated amount counts: 700 / 2000 = 35%, and 2000 -
    // 700 = 1300.
    const auto b = TRREO_ANX1_DESPESA::CalculaSaldos(2000, 0, 1000, 700, 0, false);
    EXPECT_DOUBLE_EQ(b.dliqPerc, 35);
    EXPECT_DOUBLE_EQ(b.saldo, 1300);
    // With nothing appropriated the percentage is 0 instead of a division by zero, while the
    // balance may still go negative.
    const auto z = TRREO_ANX1_DESPESA::CalculaSaldos(0, 0, 10, 10, 0, false);
    EXPECT_DOUBLE_EQ(z.dliqPerc, 0);
    EXPECT_DOUBLE_EQ(z.saldo, -10);
}

TEST(Anx1Condicao, LikeAndNullsFollowSql)
{
    using namespace anx1;
    struct C { const char *texto, *padrao; bool casa; };
    // The percent sign stands for any run of characters, even none, and the underscore for exactly
    // one. The pattern must cover the whole text, which is why "abc" fails "a_".
    const C casos[] = {{"3.1.90.11", "3.1%", true}, {"3.1.91.13", "_._.91%", true}, {"3.3.90.39", "_._.91%", false},
                       {"1112.02.01", "1112.02%", true}, {"1112.0", "1112.02%", false}, {"", "%", true},
                       {"ab", "a_", true}, {"abc", "a_", false}};
    for (const C &c : casos)
        EXPECT_EQ(casaLike(QString::fromLatin1(c.texto), QString::fromLatin1(c.padrao)), c.casa) << c.texto << " " << c.padrao;
    // A Null deducted account fails its test, and a NOT LIKE on Null too.
    const Condicao patr = {{{0, Op::Like, QStringLiteral("131%")}}, {{1, Op::Like, QStringLiteral("131%")}}};
    // The outer list holds alternatives and each inner list tests that must all pass; the number
    // in a test picks the value by position. Here the first alternative succeeds, so the Null in
    // the second does no harm.
    EXPECT_TRUE(avalia(patr, {QStringLiteral("1310.01"), std::nullopt, std::nullopt}));
    EXPECT_FALSE(avalia(patr, {QStringLiteral("1320.01"), std::nullopt, std::nullopt}));
    EXPECT_TRUE(avalia(patr, {QStringLiteral("9131"), QStringLiteral("1310.01"), std::nullopt}));
    const Condicao naoPR = {{{0, Op::Like, QStringLiteral("9.9%")}, {1, Op::Ne, QStringLiteral("PR")}}};
    // Null differs from 'PR' neither truly nor falsely in SQL, so the test fails and takes its
    // whole group with it.
    EXPECT_FALSE(avalia(naoPR, {QStringLiteral("9.9.99"), std::nullopt, std::nullopt}));
    EXPECT_TRUE(avalia(naoPR, {QStringLiteral("9.9.99"), QStringLiteral("OR"), std::nullopt}));
    // Trailing blanks do not count in the comparison, so "PR " equals "PR", as with padded CHAR
    // columns in SQL.
    EXPECT_FALSE(avalia(naoPR, {QStringLiteral("9.9.99"), QStringLiteral("PR "), std::nullopt}));
}

// Which revenue line a code reaches, by layout.
TEST(Anx1Linhas, CodesReachTheirLines)
{
    struct C { const char *codre; bool detalhado; std::set<int> linhas; };
    // The sets are compared whole, so a code that also falls into a second line fails as much as
    // one that misses its own. An empty set means that no data line may take the code.
    const C casos[] = {
        {"1112.02.01", false, {4}},      {"1112.02.01", true, {4001}}, {"1112.09.00", true, {4004}},
        {"1220.29.00", false, {13}},     {"1230.00.00", false, {13}},  {"1220.10.00", false, {12}},
        {"2115.01", false, {152}},       {"2122.01", false, {161}},    {"2110.01", false, {82}},
        {"9721.01", false, {61}},        {"9511.01", false, {61}},     {"9211.01", false, {111}},
        {"7210.01", false, {131}},       {"7910.01", false, {134}},    {"7910.01", true, {1071}},
        {"7999.01", true, {1074}},       {"1600.01", false, {51}},     {"1600.01", true, {50}},
        {"9100.00", false, {}},
    };
    for (const C &c : casos) {
        TAnx1RecParametros p;
        p.ANX1REC_Detalhar = c.detalhado ? QStringLiteral("S") : QString();
        std::set<int> achadas;
        for (const LinhaAnx1Rec &l : TRREO_ANX1_RECEITA::Linhas(p, false))
            if (l.tipo == LinhaAnx1Rec::Dados && anx1::avalia(l.condicao, {QString::fromLatin1(c.codre), std::nullopt, std::nullopt}))
                achadas.insert(l.ordem);
        EXPECT_EQ(achadas, c.linhas) << c.codre << (c.detalhado ? " detalhado" : " resumido");
    }
    // Line 22 takes the 91 codes only for the one entity.
    TAnx1RecParametros p;
    for (bool ent : {false, true}) {
        bool em22 = false;
        for (const LinhaAnx1Rec &l : TRREO_ANX1_RECEITA::Linhas(p, ent))
            if (l.ordem == 22)
                em22 = anx1::avalia(l.condicao, {QStringLiteral("9100.01"), std::nullopt, std::nullopt});
        EXPECT_EQ(em22, ent);
    }
}

TEST(Anx1Linhas, LayoutsAndStateChooseTheirLines)
{
    auto ordens = [](bool det, const char *uf) {
        TAnx1RecParametros p;
        p.ANX1REC_Detalhar = det ? QStringLiteral("S") : QString();
        p.ANX1REC_UF = QString::fromLatin1(uf);
        std::vector<int> r;
        QString f140;
        for (const LinhaAnx1Rec &l : TRREO_ANX1_RECEITA::Linhas(p, false)) {
            r.push_back(l.ordem);
            if (l.ordem == 140)
                f140 = l.formula;
        }
        return std::make_pair(r, f140);
    };
    const auto [res, f140res] = ordens(false, "SP");
    const auto [det, f140det] = ordens(true, "SP");
    const auto [pr, f140pr] = ordens(false, "PR");
    // Counts instead of merely finding, so a line listed twice gives 2 and fails the checks for 1.
    auto tem = [](const std::vector<int> &v, int o) { return std::count(v.begin(), v.end(), o); };
    // The total must name a line its own layout has: 130 exists only in the summary one, and a
    // formula that kept it in the detailed layout would add nothing for that term.
    EXPECT_EQ(f140res, QStringLiteral("1+130+"));
    EXPECT_EQ(f140det, QStringLiteral("1+1001+"));
    // These lines appear for the state PR and are left out for SP.
    for (int o : {7, 14, 28, 34, 45, 52, 76}) {
        EXPECT_EQ(tem(res, o), 0) << o;
        EXPECT_EQ(tem(pr, o), 1) << o;
    }
    for (int o : {130, 131, 132, 133, 134, 41, 51}) {
        EXPECT_EQ(tem(res, o), 1) << o;
        EXPECT_EQ(tem(det, o), 0) << o;
    }
    int intra = 0;
    for (int o : det)
        intra += o >= 1001 && o <= 1123;
    // The numbering has gaps: 57 lines are used of the 123 numbers from 1001 to 1123, so a line
    // added to or removed from that block must change this count.
    EXPECT_EQ(intra, 57);
    for (int o : {4001, 4002, 4003, 4004, 1001, 1123})
        EXPECT_EQ(tem(det, o), 1) << o;
    // Every line once per layout.
    for (const auto *v : {&res, &det, &pr})
        EXPECT_EQ(std::set<int>(v->begin(), v->end()).size(), v->size());
}

} // namespace
