// RREO annex VI on the demo databases: every line against the sums its own
// SQL fragment gives when run straight on the database (both variants of the
// transfers, the deductions, the unpaid commitments of the sixth bimester),
// the transfers counted once, the thousands; the whole print of bimesters 1
// and 6 with the previous exercise's database against golden dumps of the
// table and of AN07-560.TXT, the PDF's text and the SIGAP copy; the typed
// previous-exercise values and their formulas, the goal in reais, a damaged
// typed table, a missing previous database; the workbook's cells.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo06/RREO06Impressao.h"
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

using namespace rreo;
using testsupport::escalar;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

using testsupport::kAno;

// The process's demo database, or a copy of its own in `copia` for a test
// that changes data.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr, int ano = kAno)
{
    return testsupport::conectaDemo(kAno, ano, copia);
}

// Builds the parameters for a 1-based bimester: ItensBimestre counts from zero, so bimester 6
// reads item 5. The two dates arrive as SQL literals with their quotes, which is why the
// statements below paste them in without adding any.
TAnx6Parametros parametros(int bimestre, int divisor = 1, int ano = kAno)
{
    const PeriodoBimestre p = PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), ano);
    TAnx6Parametros par;
    par.ANX6_DataInicial = p.sqlDataInicial();
    par.ANX6_DataFinal = p.sqlDataFinal();
    par.ANX6_Bimestre = bimestre;
    par.ANX6_Divisor = divisor;
    return par;
}

// Expected amounts go through ARREDONDA as well, with the number of decimals given first, so both
// sides are compared at two places.
double r2(double v) { return ARREDONDA(2, v); }

// Unrounded amounts in reais, rounded by the caller. `per` covers the days between the two dates,
// `acu` has no lower date, and `rp` stays zero unless the final date falls in December.
struct Valores {
    double pi = 0, atual = 0, per = 0, acu = 0, rp = 0;
};

// The line's values straight from its fragment, one statement per column.
Valores somaSql(TSQLConnection &c, const LinhaAnx6 &l, const TAnx6Parametros &p, const QString &cnpjSemLimite = {})
{
    // The fragment goes after a WHERE that already holds a condition, so for revenue and expense
    // lines it brings its own AND. For lines of type ReceitaDeducoes it is a bare condition and
    // the statement supplies the AND.
    const QString di = p.ANX6_DataInicial, df = p.ANX6_DataFinal;
    const QString f = QLatin1Char(' ') + l.filtro;
    Valores v;
    double alt = 0;
    switch (l.tipo) {
    case TipoLinhaAnx6::Receita: {
        // A copy, because replace() edits the string in place and `f` is still needed with RECDIS
        // in the statements that follow.
        QString fo = f;
        v.pi = escalar(c, QStringLiteral("SELECT COALESCE(SUM(TOTOR),0) FROM RECORC WHERE (NOT RECORC.CODRE IS NULL)") +
                              fo.replace(QStringLiteral("RECDIS"), QStringLiteral("RECORC")));
        alt = escalar(c, QStringLiteral("SELECT COALESCE(SUM(RECALP.VALOR),0) FROM RECALP INNER JOIN RECDIS ON"
                                        " (RECDIS.FICHA = RECALP.FICHA) WHERE RECALP.DTLAN <= %1")
                                 .arg(df) + f);
        // The fragment is joined before arg() runs, so a "%" in it must not be followed by a
        // digit. A pattern such as '17%' is fine, because a quote comes next and Qt sees no place
        // marker.
        const QString rec = QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC),0) FROM RECEIT INNER JOIN RECDIS ON"
                                           " (RECDIS.FICHA = RECEIT.FICHA) WHERE RECEIT.DTLAN %1") + f;
        v.per = escalar(c, rec.arg(QStringLiteral("BETWEEN %1 AND %2").arg(di, df)));
        v.acu = escalar(c, rec.arg(QStringLiteral("<= ") + df));
        if (l.ordem >= 3 && l.ordem <= 6) {
            const QString ded = QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC),0) FROM RECEIT INNER JOIN RECDIS R ON"
                                               " (R.FICHA = RECEIT.FICHA) INNER JOIN RECDIS ON (RECDIS.FICHA = RECEIT.FICHADEDUZ)"
                                               " WHERE R.CODRE LIKE '9%' AND NOT R.CODRE LIKE '95%' AND NOT R.CODRE LIKE '97%'"
                                               " AND NOT R.CODRE LIKE '99%' AND RECEIT.DTLAN %1") + f;
            // Subtracting the negated sum adds it with its own sign: 100 received and deductions
            // summing to -20 give 100 - 20 = 80.
            v.per -= -escalar(c, ded.arg(QStringLiteral("BETWEEN %1 AND %2").arg(di, df)));
            v.acu -= -escalar(c, ded.arg(QStringLiteral("<= ") + df));
        }
        break;
    }
    case TipoLinhaAnx6::ReceitaDeducoes: {
        // Returns the filter under another alias and leaves the line untouched: " (RECDIS.CODRE
        // LIKE '1722.01.01%')" becomes " (R.CODRE LIKE '1722.01.01%')" for em("R"). This lets one
        // filter test both the account and the account deducted in the same statement.
        auto em = [&](const QString &alias) { return QString(l.filtro).replace(QStringLiteral("RECDIS."), alias + QLatin1Char('.')); };
        const bool semLimite = l.ordem == 34 || !cnpjSemLimite.isEmpty();
        v.pi = escalar(c, QStringLiteral("SELECT COALESCE(SUM(R.TOTOR),0) FROM RECORC R WHERE (NOT R.CODRE IS NULL) AND ") + em("R")) +
               escalar(c, QStringLiteral("SELECT COALESCE(SUM(T.VALOR),0) FROM RECORC_DEDUCOES T WHERE (NOT T.CODRE IS NULL) AND ") +
                              em("T") + (semLimite ? QString() : QStringLiteral(" AND T.CODRE_REF LIKE '9%'")));
        // The LEFT JOIN keeps entries that deduct from no account: T is then null, its condition
        // is not true and R alone decides. With OR inside one statement, an entry matching on both
        // sides is still summed once.
        alt = escalar(c, QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) FROM RECALP A INNER JOIN RECDIS R ON (R.FICHA = A.FICHA)"
                                        " LEFT JOIN RECDIS T ON (T.FICHA = A.FICHA_DEDUZ) WHERE A.DTLAN <= %1 AND ((%2) OR (%3))")
                                 .arg(df, em("R"), em("T")));
        const QString rec = QStringLiteral("SELECT COALESCE(SUM(E.VAREC),0) FROM RECEIT E INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
                                           " LEFT JOIN RECDIS T ON (T.FICHA = E.FICHADEDUZ) WHERE E.DTLAN %1 AND ((%2) OR (%3))");
        // All the pieces go in through a single arg() call, so the "%" signs inside the filters
        // are not read again as place markers.
        v.per = escalar(c, rec.arg(QStringLiteral("BETWEEN %1 AND %2").arg(di, df), em("R"), em("T")));
        v.acu = escalar(c, rec.arg(QStringLiteral("<= ") + df, em("R"), em("T")));
        break;
    }
    case TipoLinhaAnx6::Despesa: {
        // Two copies, because the initial budget is filtered on DESORC and its changes on DESDIS,
        // while the liquidations below use the fragment as it stands, on DESPES.
        QString fo = f, fd = f;
        v.pi = escalar(c, QStringLiteral("SELECT COALESCE(SUM(DOTAC),0) FROM DESORC WHERE (NOT DESORC.CATEC IS NULL)") +
                              fo.replace(QStringLiteral("DESPES"), QStringLiteral("DESORC")));
        alt = escalar(c, QStringLiteral("SELECT COALESCE(SUM(DESALD.VALOR),0) FROM DESALD INNER JOIN DESDIS ON"
                                        " (DESDIS.FICHA = DESALD.FICHA) WHERE DESALD.DTLAN <= %1")
                                 .arg(df) + fd.replace(QStringLiteral("DESPES"), QStringLiteral("DESDIS")));
        // Executed expense comes from the liquidations, so these expectations fit only runs where
        // est.empenhado is false. The test that sets EMPENHADOSTN to 'S' makes its own sum over
        // DESPES instead.
        const QString liq = QStringLiteral("SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) FROM VIEWLIQ INNER JOIN DESPES ON"
                                           " (DESPES.PKEMP = VIEWLIQ.PKEMP) WHERE VIEWLIQ.DATAE %1") + f;
        v.per = escalar(c, liq.arg(QStringLiteral("BETWEEN %1 AND %2").arg(di, df)));
        v.acu = escalar(c, liq.arg(QStringLiteral("<= ") + df));
        // The literal includes its opening quote, so in '31.12.2014' the month is at positions 4
        // and 5. In a bimester ending in another month `rp` keeps its zero.
        if (df.mid(4, 2) == QLatin1String("12"))
            v.rp = escalar(c, QStringLiteral("SELECT COALESCE(SUM(A.NPROCESSADO),0) FROM CALCULA_APAGAR('31.12.%1') A"
                                             " INNER JOIN DESPES ON (DESPES.PKEMP = A.PKEMP) INNER JOIN DESDIS ON"
                                             " (DESDIS.FICHA = DESPES.FICHA) WHERE DESPES.DATAE <= %2")
                                      .arg(kAno)
                                      .arg(df) + f);
        break;
    }
    case TipoLinhaAnx6::ReservaContingencia:
    case TipoLinhaAnx6::ReservaRpps: {
        // TIPO 'PR' splits the accounts starting with 9 between the two reserves, and COALESCE
        // sends a null TIPO to the contingency one. The second condition has outer parentheses
        // because it is appended after an AND, which would otherwise bind to its first half only.
        const QString cond = l.tipo == TipoLinhaAnx6::ReservaContingencia
                                 ? QStringLiteral("D.CATEC LIKE '9%' AND COALESCE(D.TIPO, '') <> 'PR'")
                                 : QStringLiteral("((D.CATEC LIKE '9%' AND D.TIPO = 'PR') OR D.CATEC LIKE '7%')");
        v.atual = escalar(c, QStringLiteral("SELECT COALESCE(SUM(D.DOTAC),0) FROM DESDIS D WHERE ") + cond) +
                  escalar(c, QStringLiteral("SELECT COALESCE(SUM(A.VALOR),0) FROM DESALD A INNER JOIN DESDIS D ON"
                                            " (D.FICHA = A.FICHA) WHERE A.DTLAN <= %1 AND ")
                                     .arg(df) + cond);
        // Returns before the common sum at the end, which would replace `atual` by pi + alt, both
        // zero for a reserve.
        return v;
    }
    case TipoLinhaAnx6::SaldosAnteriores:
        // Only the accumulated column is filled for this line; the other amounts remain zero.
        v.acu = escalar(c, QStringLiteral("SELECT COALESCE(SUM(VALOR),0) FROM DESALD WHERE IE = 3 AND DTLAN <= ") + df);
        return v;
    default:
        return v;
    }
    // The updated forecast is the initial one plus the signed changes up to the final date: 1000
    // with changes of -200 gives 800.
    v.atual = v.pi + alt;
    return v;
}

// Returns a reference into the vector, so the vector must outlive it. An absent order throws and
// ends the test, so a wrong line is never compared in its place.
const LinhaAnx6 &linha(const std::vector<LinhaAnx6> &ls, int ordem)
{
    for (const LinhaAnx6 &l : ls)
        if (l.ordem == ordem)
            return l;
    throw std::out_of_range("linha");
}

// Compares each line that reads the database with somaSql, to within half a cent. Columns that
// must exist fall back to -1, so a missing value fails even where the expected amount is zero; the
// updated forecast falls back to 0, so there an empty value and a zero are alike.
void confereComSql(TSQLConnection &c, const std::vector<LinhaAnx6> &ls, const TAnx6Parametros &p,
                   const QString &cnpj = {})
{
    const bool sexto = TRREO_ANX6_REC_DES::SextoBimestre(p.ANX6_DataFinal);
    for (const LinhaAnx6 &l : ls) {
        SCOPED_TRACE(l.ordem);
        // These lines have no fragment to run. The tests check the totals they need from their
        // parts.
        if (l.tipo == TipoLinhaAnx6::Formula || l.tipo == TipoLinhaAnx6::Zeros)
            continue;
        const Valores v = somaSql(c, l, p, cnpj);
        EXPECT_NEAR(l.prevAtual.value_or(0), r2(v.atual), 0.005);
        // The contingency reserve has an updated forecast and must leave the accumulated column
        // empty. ReservaRpps does not stop here: it goes on to the checks below, where its other
        // columns must be present and zero.
        if (l.tipo == TipoLinhaAnx6::ReservaContingencia) {
            EXPECT_FALSE(l.acumulada);
            continue;
        }
        if (l.tipo == TipoLinhaAnx6::SaldosAnteriores) {
            EXPECT_NEAR(l.acumulada.value_or(-1), r2(v.acu), 0.005);
            continue;
        }
        EXPECT_NEAR(l.prevInicial.value_or(-1), r2(v.pi), 0.005);
        EXPECT_NEAR(l.periodo.value_or(-1), r2(v.per), 0.005);
        EXPECT_NEAR(l.acumulada.value_or(-1), r2(v.acu), 0.005);
        // The column of unpaid commitments must be filled in the sixth bimester and empty, not
        // zero, in the others.
        EXPECT_EQ(l.rpNaoProcessado.has_value(), sexto);
        if (sexto) {
            EXPECT_NEAR(*l.rpNaoProcessado, r2(v.rp), 0.005);
        }
    }
}

// The parameter is the bimester number. The instantiated tests run under the name
// Bimestres/Anx6Engine, apart from the plain tests that share the suite name and take no
// parameter.
class Anx6Engine : public ::testing::TestWithParam<int> {};

TEST_P(Anx6Engine, LinesMatchTheirFragmentsAndTotalsTheirFormulas)
{
    const int b = GetParam();
    auto c = conecta();
    const TAnx6Parametros p = parametros(b);
    Anx6Estatisticas est;
    const std::vector<LinhaAnx6> ls = TRREO_ANX6_REC_DES::Calcula(*c, p, &est);
    ASSERT_EQ(ls.size(), 56u);
    EXPECT_TRUE(est.varianteA); // the demo has FUNDEB deduction accounts "97..."
    // A bounded number of statements, whatever the number of lines.
    EXPECT_LE(est.consultas, 11);
    confereComSql(*c, ls, p);
    EXPECT_GT(linha(ls, 3).acumulada.value_or(0), 0);
    // The first bimester opens the year, so the period and the accumulated amount must be the
    // same. The optionals themselves are compared, so a value present on one side only also fails.
    if (b == 1)
        for (const LinhaAnx6 &l : ls)
            if (l.natu == QLatin1String("C")) {
                EXPECT_EQ(l.periodo, l.acumulada) << l.ordem;
            }

    // Totals from their parts.
    auto acu = [&](int o) { return linha(ls, o).acumulada.value_or(0); };
    EXPECT_NEAR(acu(90), r2(acu(1) + acu(80)), 0.001);
    EXPECT_NEAR(acu(180), r2(acu(90) - acu(170)), 0.001);
    EXPECT_NEAR(acu(162), r2(acu(155) - acu(158) - acu(159) - acu(161)), 0.001);
    // Compared in the updated forecast, the column that confereComSql checks even for the
    // contingency reserve, which has no accumulated amount.
    EXPECT_NEAR(linha(ls, 170).prevAtual.value_or(0),
                r2(linha(ls, 154).prevAtual.value_or(0) + linha(ls, 162).prevAtual.value_or(0) +
                   linha(ls, 163).prevAtual.value_or(0) + linha(ls, 165).prevAtual.value_or(0)),
                0.001);
    if (b == 6) {
        EXPECT_NEAR(linha(ls, 154).rpNaoProcessado.value_or(-1),
                    r2(linha(ls, 150).rpNaoProcessado.value_or(0) - linha(ls, 152).rpNaoProcessado.value_or(0)), 0.001);
    }

    // Every transfer code counted once: the lines 31 to 38 split them.
    const double transferencias = escalar(
        *c, QStringLiteral("SELECT COALESCE(SUM(E.VAREC),0) FROM RECEIT E INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
                           " WHERE (R.CODRE LIKE '17%' OR R.CODRE LIKE '97%') AND E.DTLAN <= ") + p.ANX6_DataFinal);
    EXPECT_NEAR(acu(30), r2(transferencias), 0.01);
}

// The two ends of the year cover the special cases: in bimester 1 the period equals the
// accumulated amount, and in bimester 6 the unpaid commitments appear.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx6Engine, ::testing::Values(1, 6));

TEST(Anx6Engine, ThousandsDivideEachLineOnceAndTotalsFollow)
{
    auto c = conecta();
    std::vector<LinhaAnx6> reais;
    // The last argument receives the same calculation before the division, so both vectors come
    // from one run and can be compared line by line.
    const std::vector<LinhaAnx6> mil = TRREO_ANX6_REC_DES::Calcula(*c, parametros(6, 1000), nullptr, nullptr, &reais);
    // -1 stands for an empty amount on both sides, so a line must be empty in both units or in
    // neither. Otherwise 1,234,567 reais must give 1,234.57.
    for (int o : {3, 41, 151, 163, 190})
        EXPECT_EQ(linha(mil, o).acumulada.has_value() ? *linha(mil, o).acumulada : -1.0,
                  linha(reais, o).acumulada ? r2(*linha(reais, o).acumulada / 1000) : -1.0)
            << o;
    auto acu = [&](int o) { return linha(mil, o).acumulada.value_or(0); };
    // In thousands too the totals add the rounded parts and are not divided themselves. Parts of
    // 1,234 and 1,234 reais show as 1.23 + 1.23 = 2.46, while dividing their total of 2,468 would
    // show 2.47 and the printed column would not add up.
    EXPECT_NEAR(acu(90), r2(acu(1) + acu(80)), 0.001);
    EXPECT_NEAR(linha(mil, 151).rpNaoProcessado.value_or(-1), r2(linha(reais, 151).rpNaoProcessado.value_or(0) / 1000), 0.001);
}

TEST(Anx6Engine, VariantBWithDeductionsAndTheEntityWithoutTheLimit)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // No deduction account "97...": the transfers take their deductions
    // through the deducted account; one forecast deduction outside "9...".
    c->ExecuteDirect(QStringLiteral("UPDATE RECDIS SET CODRE = '95' || SUBSTRING(CODRE FROM 3) WHERE CODRE LIKE '97%'"));
    c->ExecuteDirect(QStringLiteral("UPDATE RECORC_DEDUCOES SET CODRE_REF = '1999.00.00' WHERE CODRE LIKE '1722.01.01%'"));
    const TAnx6Parametros p = parametros(3);
    Anx6Estatisticas est;
    const std::vector<LinhaAnx6> ls = TRREO_ANX6_REC_DES::Calcula(*c, p, &est);
    EXPECT_FALSE(est.varianteA);
    EXPECT_EQ(linha(ls, 34).titulo, QStringLiteral("     FPM      "));
    EXPECT_EQ(linha(ls, 38).exportar, QStringLiteral("OUTRTRANSF"));
    EXPECT_EQ(linha(ls, 35).filtro, QStringLiteral(" (RECDIS.CODRE LIKE '1722.01.01%')"));
    EXPECT_EQ(linha(ls, 35).natu, QStringLiteral("C"));
    confereComSql(*c, ls, p);

    // The entity of the setting takes every forecast deduction.
    TAnx6Parametros semLimite = p;
    {
        // The number is read from the database itself, so it is the entity's own. The block closes
        // and destroys the query before the next calculation uses the connection.
        TSQLQuery q;
        q.SetSQLConnection(c.get());
        q.SQL.SetText(QStringLiteral("SELECT CGC FROM CADCLI"));
        q.Open();
        semLimite.ANX6_CnpjSemLimiteDeducao = q.Fields()[0]->AsString();
        q.Close();
    }
    // With an empty number somaSql would keep the limit, and the second calculation would repeat
    // the first.
    ASSERT_FALSE(semLimite.ANX6_CnpjSemLimiteDeducao.isEmpty());
    const std::vector<LinhaAnx6> sl = TRREO_ANX6_REC_DES::Calcula(*c, semLimite);
    confereComSql(*c, sl, semLimite, semLimite.ANX6_CnpjSemLimiteDeducao);
    EXPECT_NE(linha(sl, 35).prevInicial, linha(ls, 35).prevInicial);
    EXPECT_EQ(linha(sl, 34).prevInicial, linha(ls, 34).prevInicial); // FPM never had the limit
}

TEST(Anx6Engine, SixthBimesterCommittedWhenTheParameterSaysSo)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // Changes the parameter in the test's own copy, so the demo database shared by the other tests
    // keeps its value.
    c->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET EMPENHADOSTN = 'S'"));
    Anx6Estatisticas est;
    const std::vector<LinhaAnx6> ls = TRREO_ANX6_REC_DES::Calcula(*c, parametros(6), &est);
    EXPECT_TRUE(est.empenhado);
    // The expected amount is everything committed up to the year's end, taken from DESPES and not
    // from the liquidations.
    const double emp = escalar(*c, QStringLiteral("SELECT COALESCE(SUM(VADEM),0) FROM DESPES WHERE DATAE <= '31.12.2014'"
                                                  " AND CATEC LIKE '3.1%'"));
    EXPECT_NEAR(linha(ls, 151).acumulada.value_or(0), r2(emp), 0.005);
    // The fifth bimester keeps the liquidations and writes no unpaid commitments.
    const std::vector<LinhaAnx6> b5 = TRREO_ANX6_REC_DES::Calcula(*c, parametros(5), &est);
    // The same `est` is filled again by the second call. The parameter is still 'S', so it is the
    // bimester that turns the committed amounts off.
    EXPECT_FALSE(est.empenhado);
    EXPECT_FALSE(linha(b5, 151).rpNaoProcessado);
}

TEST(Anx6Arquivo, RecordLayout)
{
    // The key takes 21 characters: "07Rec", the name padded to 10, the year in 4 and the bimester
    // in 2. Amount fields of 16 follow, and a revenue record leaves the third one blank.
    const QString rec = RegistroAN07Receita(QStringLiteral("IPTU"), 2014, 1, 1234.5, -20);
    EXPECT_EQ(rec, QStringLiteral("07RecIPTU      201401") + FormataValorSinal(1234.5) + FormataValorSinal(-20) +
                       QString(16, QLatin1Char(' ')));
    const QString des = RegistroAN07Despesa(QStringLiteral("PESSOAL"), 2014, 3, 0, 10, 20);
    EXPECT_EQ(des.left(21), QStringLiteral("07DesPESSOAL   201403"));
    // Skips the 21 characters of the key and the first amount field. The three amounts passed
    // differ, so a zero in the second field shows that neither 10 nor 20 landed there.
    EXPECT_EQ(des.mid(21 + 16, 16), FormataValorSinal(0));
    EXPECT_EQ(FechamentoAN07(2014, 12).left(21), QStringLiteral("07ConSUPERAVIT 201412"));
}

// ---------------------------------------------------------------- the print

// Whatever the configuration says, no entity takes every forecast deduction.
class ContextoTeste : public testsupport::ContextoRreoTeste {
public:
    ContextoTeste(TSQLConnection &a, TSQLConnection *anterior, IStoredTables &t, QString raiz)
        : ContextoRreoTeste(a, anterior, t, std::move(raiz))
    {
        // Off by default, so a test that wants the SIGAP copy by this flag must turn it on before
        // printing.
        sigap = false;
    }
    QString cnpjSemLimiteDeducoesAnx6() override { return {}; }
};

// Leaves the table positioned on the line found, so each call moves its cursor. A missing line is
// reported as a failure, but the test continues and the value returned is that of the current
// record.
double valor(TClientDataSet &t, int ordem, const char *campo)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("ORDEM"), {double(ordem)}));
    return t.FieldByName(QString::fromLatin1(campo))->AsFloat();
}

// What a print needs: the two years' connections, a temporary root and tables held in memory.
// `ctx` is given the connections and the store, so it is declared last and destroyed first.
struct Ambiente {
    std::unique_ptr<TSQLConnection> atual, anterior;
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    std::unique_ptr<ContextoTeste> ctx;
    explicit Ambiente(bool comAnterior = true)
    {
        atual = conecta();
        // Without it `anterior` stays null, and the context is given a null pointer for the
        // previous exercise.
        if (comAnterior)
            anterior = conecta(nullptr, kAno - 1);
        QDir().mkpath(raiz.path() + QStringLiteral("/exporta"));
        ctx = std::make_unique<ContextoTeste>(*atual, anterior.get(), store, raiz.path());
    }
};

// Whether the run said something containing `texto` (the batch UI records
// every message while it lives).
bool disse(const TInterfaceLote &ui, const QString &texto)
{
    for (const auto &m : ui.mensagens())
        if (m.texto.contains(texto))
            return true;
    return false;
}

// The typed table with its default lines and some typed values.
void digitada(TMemoryStoredTables &store, const std::map<double, std::map<int, double>> &valores)
{
    // The fields must be defined before the data set is created, and the default lines must exist
    // before any value is typed, because the values are placed by locating an existing SEQ.
    TClientDataSet t;
    inputs::defineCamposAnx6Dig(t.FieldDefs());
    t.CreateDataSet();
    for (const auto &l : inputs::linhasPadraoAnx6Dig())
        inputs::Grava_Linha_Anx6_Dig(t, l.norde, l.codre, l.calculo, l.tipo, l.nocat, l.seq);
    for (const auto &[seq, meses] : valores) {
        // A failed ASSERT leaves only this helper, before the save, so the calling test would go
        // on with no typed table stored.
        ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
        t.Edit();
        // The month is written with two digits, so {3, {{4, 40}}} puts 40 in VALOR04 of the line
        // with SEQ 3.
        for (const auto &[m, v] : meses)
            t.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->SetAsCurrency(v);
        t.Post();
    }
    store.save(inputs::kAnx6Dig, t);
}

class Anx6Impressao : public ::testing::TestWithParam<int> {};

TEST_P(Anx6Impressao, StoredTablesImportFilePdfAndSigapCopy)
{
    const int b = GetParam();
    Ambiente a;
    // The SIGAP copy is asked for in two ways: by the context's flag in bimester 6 and by the
    // TCE-MS option in bimester 1. Both must leave it in the store.
    a.ctx->sigap = b == 6;
    // SEQ 200 holds the goal in its first month, in reais. Without it the run would say
    // kMetaNaoDefinidaAnx6, which is checked below.
    digitada(a.store, {{200, {{1, 2500000}}}});
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    // The combo index counts from zero, one less than the bimester. The options are set after
    // FormShow and before the print.
    run.c.combomes = b - 1;
    run.c.ckms = b == 1; // a TCE-MS run saves the SIGAP copy without the flag
    ASSERT_TRUE(run.BtnImprimirClick()) << ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ui.erros().isEmpty()) << ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(disse(ui, kMetaNaoDefinidaAnx6));
    EXPECT_TRUE(run.usouExercicioAnterior);

    TClientDataSet guardada, sigap;
    ASSERT_TRUE(a.store.load(kAnx6, guardada));
    ASSERT_TRUE(a.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx6), sigap));
    // The SIGAP copy is compared with the table as printed, after the previous-exercise columns
    // are filled, and not with the one stored under kAnx6.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx6), testsupport::dumpTable(run.cdsReceita, kAnx6));

    // The stored table is the table as built; the previous-exercise columns
    // come from the previous exercise's table.
    EXPECT_EQ(valor(guardada, 3, "ACUM_ANTER"), 0.0);
    for (int o : {3, 41, 151, 190})
        EXPECT_EQ(valor(run.cdsReceita, o, "ACUM_ANTER"), valor(run.cdsDRP_Ant, o, "ACUMULADA")) << o;
    if (b == 6) {
        // The unprocessed unpaid commitments join the total and the result.
        const double rp = valor(run.cdsReceita, 154, "RP_NAO_PROCESSADO") + valor(run.cdsReceita, 162, "RP_NAO_PROCESSADO");
        // Makes sure the demo data has such commitments; with zero the next check could not tell
        // whether they were added.
        EXPECT_GT(rp, 0);
        EXPECT_NEAR(valor(run.cdsReceita, 170, "ACUMULADA"), r2(valor(guardada, 170, "ACUMULADA") + rp), 0.001);
        EXPECT_NEAR(valor(run.cdsReceita, 180, "ACUMULADA"),
                    r2(valor(run.cdsReceita, 90, "ACUMULADA") - valor(run.cdsReceita, 170, "ACUMULADA")), 0.001);
        EXPECT_EQ(valor(run.cdsReceita, 151, "RP_NAO_PROCESSADO_ANTER"), valor(run.cdsDRP_Ant, 151, "RP_NAO_PROCESSADO"));
    }
    // The Maranhão rows: the goal first, then one row per line with a workbook row.
    TClientDataSet ma;
    ASSERT_TRUE(a.store.load(kAnx6MA, ma));
    ma.First();
    EXPECT_EQ(ma.FieldByName(QStringLiteral("LINHA"))->AsInteger(), 64);
    EXPECT_EQ(ma.FieldByName(QStringLiteral("E"))->AsFloat(), 2500000.0);

    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    // The newline ties the count to the start of a record, so the same letters inside a line are
    // not counted.
    EXPECT_EQ(arquivo.count(QStringLiteral("\n07Rec")), 24);
    // The table and the text file go into a single dump, so each bimester has one golden file.
    const QString dump = testsupport::dumpTable(run.cdsReceita, kAnx6) + QStringLiteral("# AN07-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo06/golden/RREO06_BIM%1.txt").arg(b)));

    ASSERT_FALSE(run.ultimoPdf().isEmpty());
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX06%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf());
    for (const char *t : {"DEMONSTRATIVO DO RESULTADO PRIMÁRIO", "RECEITAS PRIMÁRIAS", "DESPESAS PRIMÁRIAS",
                          "RESULTADO PRIMÁRIO (XIX)=(VII-XVIII)", "DISCRIMINAÇÃO DA META FISCAL"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(pdf.contains(QStringLiteral("2.500.000,00")));
    EXPECT_TRUE(pdf.contains(b == 1 ? QStringLiteral("Jan a Fev 2013") : QStringLiteral("Jan a Dez 2013")));
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx6Impressao, ::testing::Values(1, 6));

TEST(Anx6Impressao, TypedValuesWithoutThePreviousDatabase)
{
    Ambiente a(false);
    // Line 3 typed for months 1, 2, 4 and 5; in the second bimester months 1 to 4 count.
    digitada(a.store, {{3, {{1, 10}, {2, 20}, {4, 40}, {5, 80}}}});
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 1;
    ASSERT_TRUE(run.BtnImprimirClick());
    EXPECT_TRUE(disse(ui, QStringLiteral("exercício de 2013 não foi encontrado")));
    EXPECT_TRUE(disse(ui, kMetaNaoDefinidaAnx6));
    EXPECT_FALSE(run.usouExercicioAnterior);
    // The second bimester ends in April: 10 + 20 + 40 = 70. March was not typed and adds nothing,
    // and the 80 of May is left out.
    EXPECT_EQ(valor(run.cdsReceita, 3, "ACUM_ANTER"), 70.0);
    // The totals of the typed table, line 1 listed before its parts included.
    EXPECT_EQ(valor(run.cdsReceita, 2, "ACUM_ANTER"), 70.0);
    EXPECT_EQ(valor(run.cdsReceita, 1, "ACUM_ANTER"), 70.0);
    EXPECT_EQ(valor(run.cdsReceita, 90, "ACUM_ANTER"), 70.0);
    // With nothing typed for the expenses, the 70 passes unchanged through the totals: 90 is 1
    // plus 80, and 180 is 90 less 170.
    EXPECT_EQ(valor(run.cdsReceita, 180, "ACUM_ANTER"), 70.0);
    EXPECT_EQ(valor(run.cdsReceita, 4, "ACUM_ANTER"), 0.0);
    // The typed table keeps what was typed and holds its totals.
    TClientDataSet t;
    ASSERT_TRUE(a.store.load(inputs::kAnx6Dig, t));
    ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), {1.0}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("VALOR05"))->AsFloat(), 80.0);
    // In thousands the typed reais are divided like every other amount.
    run.c.grunid = 1;
    ASSERT_TRUE(run.BtnImprimirClick());
    // The second print uses the same run with only the unit changed: 70 / 1000 = 0.07.
    EXPECT_EQ(valor(run.cdsReceita, 3, "ACUM_ANTER"), 0.07);
}

TEST(Anx6Impressao, DamagedTypedTableIsReportedAndKept)
{
    // The previous exercise's database is available here, so the failure comes from the damaged
    // typed table alone.
    Ambiente a;
    // Written straight into the packets, because save() takes a data set and could not store a
    // broken one.
    a.store.packets[inputs::kAnx6Dig] = QByteArray("<DATAPACKET quebrado");
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 0;
    // Without its typed values a run without a user is a failed one: it
    // stores and writes nothing.
    EXPECT_FALSE(run.BtnImprimirClick());
    EXPECT_TRUE(disse(ui, QStringLiteral("não pôde ser lida")));
    EXPECT_FALSE(ui.erros().isEmpty());
    EXPECT_EQ(a.store.packets[inputs::kAnx6Dig], QByteArray("<DATAPACKET quebrado"));
    EXPECT_FALSE(a.store.exists(kAnx6));
    // The run may already have chosen a file name when it stops; what matters is that no file was
    // written.
    EXPECT_TRUE(run.ultimoPdf().isEmpty() || !QFile::exists(run.ultimoPdf()));
    // The goal panel refuses to open over it, and nothing is written.
    EXPECT_FALSE(run.BitBtn1Click());
    EXPECT_FALSE(run.painelMetaVisivel());
    EXPECT_EQ(a.store.packets[inputs::kAnx6Dig], QByteArray("<DATAPACKET quebrado"));
}

TEST(Anx6Meta, StoredInReaisShownInTheUnitAndNonNumbersRefused)
{
    Ambiente a;
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.grunid = 1; // thousands showing
    ASSERT_TRUE(run.BitBtn1Click());
    EXPECT_TRUE(run.painelMetaVisivel());
    EXPECT_TRUE(a.store.exists(inputs::kAnx6Dig)); // created with its default lines
    // Taken after the panel has opened, since opening creates the table and would itself count as
    // a change.
    const QByteArray antes = a.store.packets[inputs::kAnx6Dig];
    // One stray letter refuses the whole text; the readable part, 1.500,5, must not be taken as
    // the goal.
    EXPECT_FALSE(run.BitBtn2Click(QStringLiteral("1.500,5x")));
    EXPECT_TRUE(disse(ui, QStringLiteral("não é um número")));
    EXPECT_TRUE(run.painelMetaVisivel());
    EXPECT_EQ(a.store.packets[inputs::kAnx6Dig], antes);
    ASSERT_TRUE(run.BitBtn2Click(QStringLiteral("1500,5")));
    EXPECT_FALSE(run.painelMetaVisivel());
    // 1500,5 typed in thousands is stored as 1500.5 x 1000 = 1,500,500 reais. metaExibida divides
    // by the unit selected at the moment of the call, so changing grunid changes what is shown and
    // not what is stored.
    EXPECT_EQ(run.meta, 1500500.0);
    EXPECT_EQ(run.metaExibida(), 1500.5);
    run.c.grunid = 0;
    EXPECT_EQ(run.metaExibida(), 1500500.0);
    TClientDataSet t;
    ASSERT_TRUE(a.store.load(inputs::kAnx6Dig, t));
    ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), {200.0}));
    EXPECT_EQ(t.FieldByName(QStringLiteral("VALOR01"))->AsFloat(), 1500500.0);
    // "Fechar" closes without storing.
    ASSERT_TRUE(run.BitBtn1Click());
    run.BitBtn3Click();
    EXPECT_FALSE(run.painelMetaVisivel());
}

using testsupport::FormPlanilha;

TEST(Anx6Impressao, MaranhaoWorkbookSheet7)
{
    Ambiente a;
    a.ctx->estado = QStringLiteral("MA");
    digitada(a.store, {{200, {{1, 1000}}}});
    const QString xls = a.raiz.filePath(QStringLiteral("ma.xls"));
    {
        // The workbook may be empty, because the cells are read back from the fake sheet in `ui.p`
        // and not from this file. It only has to exist at the path the form returns.
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FormPlanilha ui;
    ui.caminho = xls;
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    // The answer is queued before the print, which asks the question while it runs.
    mensagens->answerNext(w284::ui::mrYes); // export to the workbook
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 2;
    ASSERT_TRUE(run.BtnImprimirClick());
    EXPECT_EQ(ui.p.folha, 7);
    auto cel = [&](const char *n) { return ui.p.celulas[QString::fromLatin1(n)]; };
    EXPECT_EQ(cel("D12").toString(), QStringLiteral("Jan a Jun 2014"));
    EXPECT_EQ(cel("E40").toString(), QStringLiteral("Jan a Jun 2013"));
    EXPECT_EQ(cel("B20").toDouble(), -valor(run.cdsReceita, 22, "PREV_ATUAL"));
    double soma23 = 0;
    for (int o : {31, 32, 34, 35, 36, 37, 38})
        soma23 += valor(run.cdsReceita, o, "ACUMULADA");
    EXPECT_NEAR(cel("D23").toDouble(), soma23, 0.001);
    EXPECT_EQ(cel("D25").toDouble(), valor(run.cdsReceita, 41, "ACUMULADA"));
    EXPECT_EQ(cel("E42").toDouble(), valor(run.cdsReceita, 151, "ACUM_ANTER"));
    EXPECT_EQ(cel("E64").toDouble(), 1000.0);
    EXPECT_TRUE(ui.p.celulas.count(QStringLiteral("A65")));
}

TEST(Anx6Impressao, PiauiLayoutPrintsTheCourtsHeading)
{
    Ambiente a;
    a.ctx->estado = QStringLiteral("PI");
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    run.FormCreate();
    run.FormShow();
    ASSERT_TRUE(run.c.rgVisivel);
    EXPECT_EQ(run.c.rgItens, (QStringList{QStringLiteral("ANEXO 6 STN"), QStringLiteral("ANEXO 30 TCE-PI")}));
    // Picks the second item, the TCE-PI layout, which changes the heading of the PDF.
    run.c.rg = 1;
    run.c.combomes = 3;
    ASSERT_TRUE(run.BtnImprimirClick());
    const QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("ANEXO XXX")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Referência:")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Jan a Ago 2014")));
}

TEST(Anx6Impressao, TceMsRunPrintsClosesAndSetsItsFlag)
{
    Ambiente a;
    TInterfaceLote ui;
    TRREO06Impressao run(*a.ctx, ui);
    // With Tag 1 and FecharForm set, FormShow itself prints and closes, so no button is clicked in
    // this test and the bimester has to be chosen before FormShow.
    run.Tag = 1;
    run.FecharForm = true;
    run.FormCreate();
    run.c.combomes = 5; // preset by the export
    // The flag is global to the process. It is cleared first so that only this run can set it, and
    // cleared again at the end so that later tests do not find it set.
    FazAnexoRREO[6] = false;
    run.FormShow();
    EXPECT_TRUE(FazAnexoRREO[6]);
    EXPECT_EQ(ui.fechamentos, 1);
    EXPECT_EQ(run.Tag, 1);
    // The export reads the SIGAP copy, saved without the SIGAP flag.
    EXPECT_TRUE(a.store.exists(TAnnexRun::chaveSigap(6, kSufixoSigapAnx6)));
    FazAnexoRREO[6] = false;
}

TEST(Anx6Catalogo, HeadlessToolPrintsAnnexVI)
{
    testsupport::DemoInstallation inst;
    // The digit before ".PDF" is the bimester, so asking for "1" must give ANX061.
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo06"), QStringLiteral("RREO6"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX061.PDF"), QStringLiteral("AN07-560.TXT")});
}

} // namespace
