// Net current revenue engine on the demo databases: every line against the
// per-line, per-month sums computed directly in SQL, the query count, the
// printed table and the yearly totals table.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "rreo/frame/Formulas.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace rreo;

namespace {

using testsupport::kAno;

// Builds the path for another exercise by changing the year in the demo database's name, for
// example ZORV2014 to ZORV2013. Both files must therefore follow the same naming.
std::unique_ptr<TSQLConnection> conectaRcl(int ano)
{
    return testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno).replace(QStringLiteral("ZORV%1").arg(kAno), QStringLiteral("ZORV%1").arg(ano)));
}

using testsupport::escalar;

using testsupport::r2;

// Counts progress steps, so that tests can compare how far a run advanced without any window.
struct Contador : IProgresso {
    int passos = 0;
    void Avanca() override { ++passos; }
};

// Common parameters for a run. The dates are text with the SQL quotes included: bimester 1 gives
// '01.01.2014' and '28.02.2014', bimester 6 gives '01.11.2014' and '28.12.2014'. ano sets RCL_Ano
// alone and the dates stay in kAno, as needed when the previous exercise is read for a period of
// the current one. The last day is 28 whatever the month, so tests that want the real month end
// overwrite it.
TRclParametros parametros(const QString &uf, int ano = kAno, int bim = 1)
{
    TRclParametros p;
    p.RCL_Ano = QString::number(ano);
    p.RCL_UF = uf;
    p.RCL_DataInicial = QStringLiteral("'01.%1.%2'").arg(2 * bim - 1, 2, 10, QLatin1Char('0')).arg(kAno);
    p.RCL_DataFinal = QStringLiteral("'28.%1.%2'").arg(2 * bim, 2, 10, QLatin1Char('0')).arg(kAno);
    return p;
}

// Numeric counterpart of a field read by line number. It moves the cursor of t, so a caller that
// is walking the same dataset would lose its place.
double valor(TClientDataSet &t, int seq, const QString &campo)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq})) << "SEQ " << seq;
    return t.FieldByName(campo)->AsFloat();
}

} // namespace

// Each line's months equal the per-line rule run month by month.
TEST(Anx3RclEngine, LinesMatchPerLineSqlOnTheDemoDatabase)
{
    auto conn = conectaRcl(kAno);
    TMemoryStoredTables store;
    TClientDataSet cds;
    TRclParametros p = parametros(QStringLiteral("SP"));
    Contador progresso;
    RclEstatisticas est;
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, p, cds, &progresso, &est);

    // The same parameters give the list of lines with their SQL conditions, and the expected sums
    // below are built from those conditions. The test thus checks how the engine groups and
    // assigns amounts, not the wording of each condition.
    const auto linhas = TRREO_ANX3_RCL::Linhas(p, false, false);
    EXPECT_EQ(int(linhas.size()), 27);
    EXPECT_EQ(cds.RecordCount(), 27);
    // 27 lines and 28 steps: the run advances once more than it has lines.
    EXPECT_EQ(progresso.passos, 28);
    EXPECT_LE(est.consultas, 5); // grouped statements, never lines x months
    EXPECT_TRUE(store.exists(kAnx3Rcl));

    double algumValor = 0;
    for (const LinhaRcl &l : linhas) {
        // Lines without a condition have nothing to query, and lines with a formula are checked
        // further down from the lines they add up.
        if (l.condicao.isEmpty() || !l.formula.isEmpty())
            continue;
        SCOPED_TRACE(l.seq);
        for (int m = 1; m <= 12; ++m) {
            // R is the record the posting belongs to and T is the record it deducts from, which
            // may not exist, hence the outer join. The line's condition is appended as it stands
            // and relies on these two aliases.
            double esperado = escalar(*conn, QStringLiteral(
                "SELECT CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) FROM RECEIT"
                " INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                " WHERE EXTRACT(MONTH FROM RECEIT.DTLAN) = %1 ").arg(m) + l.condicao);
            if (l.seq >= 3 && l.seq <= 7) {
                const double deducao = -escalar(*conn, QStringLiteral(
                    "SELECT CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) FROM RECEIT"
                    " INNER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHA)"
                    " LEFT OUTER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHADEDUZ)"
                    " WHERE (T.CODRE LIKE '9%') AND NOT (T.CODRE LIKE '95%' OR T.CODRE LIKE '97%' OR T.CODRE LIKE '99%')"
                    " AND EXTRACT(MONTH FROM RECEIT.DTLAN) = %1 ").arg(m) + l.condicao);
                esperado -= deducao;
            }
            if (l.seq == 38)
                esperado = std::fabs(esperado); // deduction lines are shown positive
            EXPECT_NEAR(valor(cds, l.seq, QStringLiteral("VALOR%1").arg(m)), r2(esperado), 0.001) << "month " << m;
            algumValor += std::fabs(esperado);
        }
        const double prev = escalar(*conn, QStringLiteral("SELECT CAST(SUM(R.TOTOR) AS DOUBLE PRECISION) FROM RECDIS R WHERE (NOT R.FICHA IS NULL) ") +
                                               (l.seq == 9 ? QStringLiteral(" AND (R.CODRE LIKE '13%') ") : l.condicao)) +
                            escalar(*conn, QStringLiteral("SELECT CAST(SUM(RECALP.VALOR) AS DOUBLE PRECISION) FROM RECALP"
                                                          " LEFT JOIN RECDIS R ON (R.FICHA = RECALP.FICHA)"
                                                          " LEFT JOIN RECDIS T ON (T.FICHA = RECALP.FICHA_DEDUZ)"
                                                          " WHERE (R.FICHA IS NOT NULL) ") + l.condicao);
        EXPECT_NEAR(valor(cds, l.seq, QStringLiteral("PREV_ATUAL")), r2(l.seq == 38 ? std::fabs(prev) : prev), 0.001);
    }
    // Guards against an empty database, where the comparisons above would all pass as zero against
    // zero.
    EXPECT_GT(algumValor, 0.0);

    // Totals by their formulas.
    for (int m = 1; m <= 12; ++m) {
        const QString c = QStringLiteral("VALOR%1").arg(m);
        double tributaria = 0, transf = 0;
        for (int s = 3; s <= 7; ++s)
            tributaria += valor(cds, s, c);
        for (int s = 14; s <= 21; ++s)
            transf += valor(cds, s, c);
        EXPECT_NEAR(valor(cds, 2, c), tributaria, 0.001);
        EXPECT_NEAR(valor(cds, 13, c), transf, 0.001);
        double correntes = valor(cds, 2, c) + valor(cds, 13, c) + valor(cds, 22, c);
        for (int s = 8; s <= 12; ++s)
            correntes += valor(cds, s, c);
        EXPECT_NEAR(valor(cds, 1, c), correntes, 0.001);
        EXPECT_NEAR(valor(cds, 30, c), valor(cds, 34, c) + valor(cds, 37, c) + valor(cds, 38, c), 0.001);
        EXPECT_NEAR(valor(cds, 45, c), valor(cds, 1, c) - valor(cds, 30, c), 0.001);
    }
    EXPECT_GT(valor(cds, 45, QStringLiteral("VALOR3")), 0.0);
    EXPECT_EQ(cds.Lookup(QStringLiteral("SEQ"), {4}, QStringLiteral("CODRE")).toString(), QStringLiteral("11132.05   "));
    EXPECT_EQ(cds.Lookup(QStringLiteral("SEQ"), {1}, QStringLiteral("ANO")).toString(), QStringLiteral("2014"));
}

TEST(Anx3RclEngine, DeductionSignsByStateAndDivisor)
{
    auto conn = conectaRcl(kAno);
    TMemoryStoredTables store;
    TClientDataSet ms, pi, mil;
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, parametros(QStringLiteral("MS")), ms);
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, parametros(QStringLiteral("PI")), pi);
    TRclParametros pm = parametros(QStringLiteral("MS"));
    pm.RCL_Divisor = 1000;
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, pm, mil);
    bool algum = false;
    for (int m = 1; m <= 12; ++m) {
        const QString c = QStringLiteral("VALOR%1").arg(m);
        const double raw = escalar(*conn, QStringLiteral(
            "SELECT CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) FROM RECEIT INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
            " WHERE EXTRACT(MONTH FROM RECEIT.DTLAN) = %1 AND ((R.CODRE LIKE '97%') OR (R.CODRE LIKE '95%'))").arg(m));
        // At least one month must have deductions, or the sign rules would be compared on zeros
        // alone.
        algum = algum || raw != 0;
        EXPECT_NEAR(valor(ms, 38, c), r2(std::fabs(raw)), 0.001);
        EXPECT_NEAR(valor(pi, 38, c), r2(-raw), 0.001);
        EXPECT_NEAR(valor(mil, 38, c), r2(std::fabs(raw) / 1000), 0.001);
        // Revenue lines keep their sign in thousands too.
        EXPECT_NEAR(valor(mil, 14, c), r2(valor(ms, 14, c) / 1000), 0.011);
    }
    EXPECT_TRUE(algum);
}

// Checks how state, exercise, court's method and the two flags change the list of lines, without
// any database.
TEST(Anx3RclEngine, LineListVariants)
{
    TRclParametros p = parametros(QStringLiteral("RO"), 2012);
    p.RCL_ApuracaoTCE = QStringLiteral("S");
    p.RCL_FiltroVinculo = QStringLiteral(" AND ((R.VINGRUPO||R.VINCODIGO) like '003401%')");
    // Returns a copy, because some calls pass a temporary list that is gone when the statement
    // ends. A line not in the list comes back as a default LinhaRcl, whose seq of 0 is what tells
    // that it is absent.
    auto linha = [](const std::vector<LinhaRcl> &ls, int seq) {
        for (const LinhaRcl &l : ls)
            if (l.seq == seq)
                return l;
        return LinhaRcl{};
    };
    auto ro2012 = TRREO_ANX3_RCL::Linhas(p, false, false);
    EXPECT_EQ(linha(ro2012, 39).condicao, QStringLiteral(" AND (R.CODRE LIKE '1112.04.31%') "));
    EXPECT_EQ(linha(ro2012, 40).condicao, p.RCL_FiltroVinculo);
    EXPECT_EQ(linha(ro2012, 30).formula, QStringLiteral("34+37+38+39+40+"));
    p.RCL_Ano = QStringLiteral("2013");
    EXPECT_TRUE(linha(TRREO_ANX3_RCL::Linhas(p, false, false), 39).condicao.contains(QStringLiteral("1112.04.31.05%")));
    p.RCL_ApuracaoTCE = QStringLiteral("N");
    EXPECT_EQ(linha(TRREO_ANX3_RCL::Linhas(p, false, false), 39).seq, 0);

    TRclParametros pr = parametros(QStringLiteral("PR"));
    auto lpr = TRREO_ANX3_RCL::Linhas(pr, false, false);
    EXPECT_EQ(linha(lpr, 23).exportar, QStringLiteral("RENUNCIA"));
    EXPECT_EQ(linha(lpr, 39).condicao, QString());

    TRclParametros sp = parametros(QStringLiteral("SP"));
    EXPECT_EQ(linha(TRREO_ANX3_RCL::Linhas(sp, true, false), 38).nome,
              QStringLiteral("   *Dedução da Receita para Formação do FUNDEB"));
    EXPECT_TRUE(linha(TRREO_ANX3_RCL::Linhas(sp, false, true), 9).condicao.contains(QStringLiteral("1328")));
}

// A whole annex III run for bimester 1: both exercises, the printed table,
// the passes and the totals table.
TEST(Anx3RclEngine, WholeRunFillsPrintedAndTotalsTables)
{
    auto atual = conectaRcl(kAno);
    auto anterior = conectaRcl(kAno - 1);
    TMemoryStoredTables store;
    TClientDataSet conf, dados;
    // The line list and the typed table come first, as the printed table is put together over the
    // store that holds them.
    Cria_Tabela_Conf(store, conf, QStringLiteral("SP"));
    Cria_Tabela_Dados(store, dados);

    // One parameter object goes through the whole run. It starts on the previous exercise and is
    // switched to the current one before the second read, and the later steps leave their results
    // in it for the save.
    TRclParametros p = parametros(QStringLiteral("SP"), kAno - 1);
    p.TemBancoAnterior = true;
    TClientDataSet cdsAnt, cdsAtual;
    TRREO_ANX3_RCL::GeraQuadro(*anterior, store, p, cdsAnt);
    p.RCL_Ano = QString::number(kAno);
    TRREO_ANX3_RCL::GeraQuadro(*atual, store, p, cdsAtual);
    TRREO_ANX3_RCL::CalcDig(store, p, cdsAnt, cdsAtual);
    TRREO_ANX3_RCL::CAMPOS_CALCULADOS(store);
    TRREO_ANX3_RCL::Calcula_RCL(store, p);
    TRREO_ANX3_RCL::CALCULA_RCL_TOT(store, p);
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, kAno);

    TClientDataSet print;
    ASSERT_TRUE(store.load(kAnx3Print, print));
    // The period ends in February, so the twelve-month window is March to December of the previous
    // exercise plus January and February of the current one.
    double anoAnterior = 0, janela = 0;
    for (int m = 1; m <= 12; ++m)
        anoAnterior += valor(cdsAnt, 45, QStringLiteral("VALOR%1").arg(m));
    for (int m = 3; m <= 12; ++m)
        janela += valor(cdsAnt, 45, QStringLiteral("VALOR%1").arg(m));
    janela += valor(cdsAtual, 45, QStringLiteral("VALOR1")) + valor(cdsAtual, 45, QStringLiteral("VALOR2"));
    EXPECT_GT(anoAnterior, 0.0);
    EXPECT_NEAR(p.RCL_ExercicioAnterior, anoAnterior, 0.01);
    EXPECT_NEAR(p.RCL_Total12Meses, janela, 0.01);
    // The printed table's totals come from its own formulas.
    EXPECT_NEAR(valor(print, 45, QStringLiteral("VALOR14")),
                valor(print, 1, QStringLiteral("VALOR14")) - valor(print, 30, QStringLiteral("VALOR14")), 0.01);
    // Columns 1 to 12 are the previous exercise and 13 to 24 the current one, so March of the
    // current exercise is in column 12 + 3 = 15.
    EXPECT_NEAR(valor(print, 3, QStringLiteral("VALOR15")), valor(cdsAtual, 3, QStringLiteral("VALOR3")), 0.001);
    EXPECT_NEAR(valor(print, 14, QStringLiteral("PREV_ATUAL")), valor(cdsAtual, 14, QStringLiteral("PREV_ATUAL")), 0.001);

    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    // One row for the exercise and one for the year before it.
    EXPECT_EQ(tot.RecordCount(), 2);
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {kAno}));
    // February closes bimester 1, so the same total goes to MES2 and BIM1.
    EXPECT_NEAR(tot.FieldByName(QStringLiteral("MES2"))->AsFloat(), janela, 0.01);
    EXPECT_NEAR(tot.FieldByName(QStringLiteral("BIM1"))->AsFloat(), janela, 0.01);
    EXPECT_NEAR(tot.FieldByName(QStringLiteral("SALD_ANT"))->AsFloat(), anoAnterior, 0.01);
    // Just the month that ends the period is written, and the other months stay null rather than
    // zero.
    EXPECT_TRUE(tot.FieldByName(QStringLiteral("MES1"))->IsNull());
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {kAno - 1}));
    EXPECT_EQ(tot.FieldByName(QStringLiteral("BIM1"))->AsFloat(), 0.0);
    EXPECT_EQ(tot.FieldByName(QStringLiteral("NOME"))->AsString(), kNomeTotalRcl);

    // Without the previous database the first twelve columns hold only typed values.
    p.TemBancoAnterior = false;
    TRREO_ANX3_RCL::CalcDig(store, p, cdsAnt, cdsAtual);
    ASSERT_TRUE(store.load(kAnx3Print, print));
    EXPECT_EQ(valor(print, 3, QStringLiteral("VALOR05")), 0.0);

    // Thousands: divided, sign kept.
    TRREO_ANX3_RCL::CAMPOS_CALCULADOS(store);
    ASSERT_TRUE(store.load(kAnx3Print, print));
    const double antes = valor(print, 3, QStringLiteral("VALOR15"));
    ASSERT_TRUE(print.Locate(QStringLiteral("SEQ"), {34}));
    print.Edit();
    // A negative amount is planted to check the sign: -2500 must become -2.5.
    print.FieldByName(QStringLiteral("VALOR16"))->SetAsCurrency(-2500);
    print.Post();
    // Acerto_Valores receives just the store, so the planted amount has to be saved before the
    // call and the result loaded after it.
    store.save(kAnx3Print, print);
    TRREO_ANX3_RCL::Acerto_Valores(store);
    ASSERT_TRUE(store.load(kAnx3Print, print));
    EXPECT_NEAR(valor(print, 3, QStringLiteral("VALOR15")), antes / 1000, 0.0001);
    EXPECT_DOUBLE_EQ(valor(print, 34, QStringLiteral("VALOR16")), -2.5);
}

// --- totals table, store only ---------------------------------------------------

namespace {

void printComLinha45(TMemoryStoredTables &store, double porMes)
{
    TClientDataSet print;
    defineCamposDadosAnx3(print.FieldDefs());
    print.CreateDataSet();
    print.Append();
    print.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(45);
    for (int m = 1; m <= 24; ++m)
        print.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->SetAsCurrency(porMes * m);
    print.Post();
    store.save(kAnx3Print, print);
}

} // namespace

// Checks which columns the twelve-month window takes and where the result is saved. For an end
// month m the window is columns m + 1 to m + 12: December gives 13 to 24, which add up to 222, and
// February gives 3 to 14, which add up to 102.
TEST(Anx3RclTotals, BimesterSixAndWindowColumns)
{
    TMemoryStoredTables store;
    printComLinha45(store, 1);
    TRclParametros p = parametros(QStringLiteral("SP"), kAno, 6);
    p.RCL_DataFinal = QStringLiteral("'31.12.2014'");
    TRREO_ANX3_RCL::Calcula_RCL(store, p);
    TRREO_ANX3_RCL::CALCULA_RCL_TOT(store, p);
    EXPECT_DOUBLE_EQ(p.RCL_ExercicioAnterior, 78);      // 1 + ... + 12
    EXPECT_DOUBLE_EQ(p.RCL_Total12Meses, 222);          // 13 + ... + 24
    p.RCL_DataFinal = QStringLiteral("'28.02.2014'");
    // This call alone moves the window when the end date changes, without running Calcula_RCL
    // again.
    TRREO_ANX3_RCL::CALCULA_RCL_TOT(store, p);
    EXPECT_DOUBLE_EQ(p.RCL_Total12Meses, 102);          // 3 + ... + 14

    p.RCL_DataFinal = QStringLiteral("'31.12.2014'");
    // Set again by hand, because the February calculation above left 102 here.
    p.RCL_Total12Meses = 222;
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, kAno);
    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {kAno}));
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("MES12"))->AsFloat(), 222);
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM6"))->AsFloat(), 222);
    // The other bimesters keep the zero they were created with.
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM1"))->AsFloat(), 0);

    // An odd month writes MES only; a later exercise gets its own row.
    p.RCL_DataFinal = QStringLiteral("'31.03.2015'");
    p.RCL_Total12Meses = 7;
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, 2015);
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    // The rows for 2013 and 2014 stay and 2015 is added to them.
    EXPECT_EQ(tot.RecordCount(), 3);
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {2015}));
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("MES3"))->AsFloat(), 7);
    // March falls in bimester 2 but does not close it, so BIM2 is not written. In a row added this
    // way it is null, not the zero of the first two rows.
    EXPECT_TRUE(tot.FieldByName(QStringLiteral("BIM2"))->IsNull());
}

// With no end date there is no month to write to, so the total of 999 must appear nowhere. The
// table is still created with its two default rows, bimesters at zero and months null.
TEST(Anx3RclTotals, EmptyPeriodCreatesDefaultRowsOnly)
{
    TMemoryStoredTables store;
    TRclParametros p; // as the main window's RCL items call it before any run
    p.RCL_DataFinal.clear();
    p.RCL_Total12Meses = 999;
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, kAno);
    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    EXPECT_EQ(tot.RecordCount(), 2);
    for (tot.First(); !tot.Eof(); tot.Next()) {
        for (int b = 1; b <= 6; ++b)
            EXPECT_EQ(tot.FieldByName(QStringLiteral("BIM%1").arg(b))->AsFloat(), 0.0);
        EXPECT_TRUE(tot.FieldByName(QStringLiteral("MES1"))->IsNull());
    }
    // Creating again adds no duplicate year rows.
    TClientDataSet ds;
    // Runs the creation over a table that already has both years, and the count must stay at two.
    TRREO_ANX3_RCL::Cria_Tabela_Anx3_P407_Tot(store, ds, kAno);
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    EXPECT_EQ(tot.RecordCount(), 2);
}

// Saves into a table from before the monthly columns existed. The save has to add those columns
// and keep the values of both years, since they cannot be computed again from the printed table.
TEST(Anx3RclTotals, OlderLayoutUpgradedKeepingValues)
{
    TMemoryStoredTables store;
    TClientDataSet velho;
    velho.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
    velho.FieldDefs().Add(QStringLiteral("NOME"), ftString, 40);
    for (int b = 1; b <= 6; ++b)
        velho.FieldDefs().Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    velho.FieldDefs().Add(QStringLiteral("SALD_ANT"), ftCurrency);
    velho.CreateDataSet();
    for (int ano : {2012, 2013}) {
        velho.Append();
        velho.FieldByName(QStringLiteral("ANO"))->SetAsInteger(ano);
        velho.FieldByName(QStringLiteral("NOME"))->SetAsString(kNomeTotalRcl);
        // A different amount for each year, 21126 for 2012 and 21136.5 for 2013, so that values
        // swapped between rows would be noticed.
        velho.FieldByName(QStringLiteral("BIM3"))->SetAsCurrency(ano * 10.5);
        velho.FieldByName(QStringLiteral("SALD_ANT"))->SetAsCurrency(5);
        velho.Post();
    }
    store.save(kAnx3Tot, velho);

    TRclParametros p = parametros(QStringLiteral("SP"), 2013, 2);
    p.RCL_DataFinal = QStringLiteral("'30.04.2013'");
    p.RCL_Total12Meses = 40;
    p.RCL_ExercicioAnterior = 30;
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, 2013);
    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    // The rows for 2013 and the year before it are already there, so the upgrade adds none.
    EXPECT_EQ(tot.RecordCount(), 2);
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {2012}));
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM3"))->AsFloat(), 2012 * 10.5);
    // A column added by the upgrade is null in the row that this save does not touch.
    EXPECT_TRUE(tot.FieldByName(QStringLiteral("MES4"))->IsNull());
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {2013}));
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM3"))->AsFloat(), 2013 * 10.5);
    // April closes bimester 2, so both MES4 and BIM2 get 40. BIM3, which was there before, is left
    // as it was, while SALD_ANT goes from 5 to 30.
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("MES4"))->AsFloat(), 40);
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("BIM2"))->AsFloat(), 40);
    EXPECT_DOUBLE_EQ(tot.FieldByName(QStringLiteral("SALD_ANT"))->AsFloat(), 30);
}

// A table that cannot be read must not be taken for one that does not exist, or the defaults would
// overwrite earlier years. The packet here is cut off in the middle of its XML, and after the
// error it must be the same byte for byte.
TEST(Anx3RclTotals, UnreadableOrUnsavableTableIsNeverWiped)
{
    TMemoryStoredTables store;
    store.packets.insert(kAnx3Tot, QByteArray("<DATAPACKET Version=\"2.0\"><METADATA>quebrado"));
    TRclParametros p = parametros(QStringLiteral("SP"));
    p.RCL_Total12Meses = 10;
    EXPECT_THROW(TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, kAno), std::exception);
    EXPECT_EQ(store.packets.value(kAnx3Tot), QByteArray("<DATAPACKET Version=\"2.0\"><METADATA>quebrado"));

    // A store that refuses the write: the error reaches the caller.
    TMemoryStoredTables outra;
    // Makes the store refuse a save under this key, so the creation itself fails and nothing may
    // be left stored.
    outra.failSaveKey = kAnx3Tot;
    EXPECT_THROW(TRREO_ANX3_RCL::SALVA_RCL_TOT(outra, p, kAno), EDatabaseError);
    EXPECT_FALSE(outra.exists(kAnx3Tot));
}

TEST(Anx3RclTotals, FailedFormulaPassStoresNothing)
{
    TMemoryStoredTables store;
    printComLinha45(store, 1);
    TClientDataSet print;
    store.load(kAnx3Print, print);
    print.Append();
    print.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
    print.FieldByName(QStringLiteral("TPEM"))->SetAsString(QStringLiteral("VA"));
    print.FieldByName(QStringLiteral("CALCULO"))->SetAsString(QStringLiteral("45+"));
    print.Post();
    print.Append();
    print.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(2);
    print.FieldByName(QStringLiteral("TPEM"))->SetAsString(QStringLiteral("TI"));
    print.FieldByName(QStringLiteral("CALCULO"))->SetAsString(QStringLiteral("45+x"));
    print.Post();
    store.save(kAnx3Print, print);
    const QByteArray antes = store.packets.value(kAnx3Print);
    EXPECT_THROW(TRREO_ANX3_RCL::CAMPOS_CALCULADOS(store), EFormulaError);
    EXPECT_EQ(store.packets.value(kAnx3Print), antes); // pass 1's results not stored alone
}

// Line 40 of the court's method with IndicadorRD "D": liquidated personnel
// expense of the linked resources instead of revenue.
TEST(Anx3RclEngine, Line40FromPersonnelExpense)
{
    auto conn = conectaRcl(kAno);
    TMemoryStoredTables store;
    TClientDataSet cds;
    TRclParametros p = parametros(QStringLiteral("RO"));
    p.RCL_ApuracaoTCE = QStringLiteral("S");
    p.IndicadorRD = QStringLiteral("D");
    // The filter is written with the alias R of the revenue records, although under indicator D it
    // has to apply to the commitments. The expected query below writes the same condition with the
    // alias B.
    p.RCL_FiltroVinculo = QStringLiteral(" AND ((R.VINGRUPO||R.VINCODIGO) LIKE '001%')");
    RclEstatisticas est;
    // The progress object is optional, and here the run gets none.
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, p, cds, nullptr, &est);
    EXPECT_LE(est.consultas, 5);
    double total = 0;
    for (int m = 1; m <= 12; ++m) {
        // Sums the liquidations of commitments in category 3.1, leaving out extra-budget records
        // and commitments of type RD. The NOT EXISTS drops a commitment that has a negative record
        // pointing through PKEMPA to one of type RD.
        const double esperado = escalar(*conn, QStringLiteral(
            "SELECT CAST(SUM(L.VADEM) AS DOUBLE PRECISION) FROM VIEWLIQ L"
            " JOIN DESPES B ON B.PKEMP = L.PKEMP JOIN DESDIS D ON D.FICHA = B.FICHA"
            " WHERE D.EXTRA = 'N' AND B.TPEM <> 'RD' AND B.CATEC LIKE '3.1%'"
            " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0 AND Z.PKEMP = L.PKEMP"
            "   AND EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMP = Z.PKEMPA AND X.TPEM = 'RD'))"
            " AND EXTRACT(MONTH FROM L.DATAE) = %1 AND ((B.VINGRUPO||B.VINCODIGO) LIKE '001%')").arg(m));
        EXPECT_NEAR(valor(cds, 40, QStringLiteral("VALOR%1").arg(m)), r2(esperado), 0.001) << "month " << m;
        total += esperado;
    }
    // The demo data must have such expense, otherwise each month would match as zero.
    EXPECT_GT(total, 0.0);

    // An empty link condition selects nothing (never every posting).
    p.RCL_FiltroVinculo.clear();
    p.IndicadorRD = QStringLiteral("R");
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, p, cds);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(valor(cds, 40, QStringLiteral("VALOR%1").arg(m)), 0.0);
    // The forecast follows the same rule as the months, since it is selected by the same
    // condition.
    EXPECT_EQ(valor(cds, 40, QStringLiteral("PREV_ATUAL")), 0.0);
}

// --- the whole calculation, the line-9 exclusion, literals, IndicadorRD ----------

namespace {

// A private copy of a demo database, for tests that add postings.
QString copiaBanco(const QTemporaryDir &dir, int ano)
{
    const QString origem = testsupport::demoDatabasePath(kAno).replace(QStringLiteral("ZORV%1").arg(kAno),
                                                                        QStringLiteral("ZORV%1").arg(ano));
    const QString destino = dir.filePath(QStringLiteral("ZORV%1.FDB").arg(ano));
    // QFile::copy does not overwrite, so an earlier file of the same name has to go first.
    QFile::remove(destino);
    EXPECT_TRUE(QFile::copy(origem, destino));
    // The copy takes over the permissions of the original, which may be read-only, and the tests
    // that use it have to write to it.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

// Connects to a given database file, where conectaRcl can reach just the shared demo files. The
// login prompt is off so that a test run does not wait for a dialog.
std::unique_ptr<TSQLConnection> conectaArquivo(const QString &arquivo)
{
    auto c = std::make_unique<TSQLConnection>(QStringLiteral("Copia"));
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), arquivo);
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("QVNZORV8"));
    c->LoginPrompt = false;
    return c;
}

// Link filter for group 003 and code 401, which the condition compares as one joined text, 003401.
const QString kVinculo003401 = QStringLiteral(" AND ( ((R.VINGRUPO||R.VINCODIGO)   like '003401%'))");

} // namespace

// The one-call calculation stores exactly what the step-by-step calls store,
// byte for byte, whatever the state, the court's method and the bimester.
TEST(Anx3RclEngine, WholeCalculationStoresWhatTheStepByStepCallsStore)
{
    auto atual = conectaRcl(kAno);
    auto anterior = conectaRcl(kAno - 1);
    struct Caso {
        const char *uf;
        bool tribunal;
        const char *indicador;
        int bimestre;
        bool comAnterior;
    };
    const Caso casos[] = {{"SP", false, "R", 1, true}, {"SP", false, "R", 6, false}, {"PR", false, "R", 3, true},
                          {"MS", false, "R", 2, true}, {"RO", true, "D", 4, true},  {"PI", true, "R", 5, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 bimester %2").arg(QLatin1String(c.uf)).arg(c.bimestre).toStdString());
        const QString uf = QLatin1String(c.uf);
        TRclParametros base = parametros(uf, kAno, c.bimestre);
        if (c.tribunal) {
            base.RCL_ApuracaoTCE = QStringLiteral("S");
            base.RCL_FiltroVinculo = kVinculo003401;
            base.IndicadorRD = QLatin1String(c.indicador);
        }
        // Each way of calculating gets its own store with the same starting tables, since a shared
        // one would let the first run feed the second.
        TMemoryStoredTables passos, inteiro;
        for (TMemoryStoredTables *s : {&passos, &inteiro}) {
            TClientDataSet conf, dados;
            Cria_Tabela_Conf(*s, conf, uf);
            Cria_Tabela_Dados(*s, dados);
        }

        TRclParametros p1 = base;
        // The step-by-step calls need this flag from the caller. CalculaRCL works it out from
        // whether it gets a previous connection, as the check on p2 confirms.
        p1.TemBancoAnterior = c.comAnterior;
        TClientDataSet ant1, atual1;
        Contador prog1;
        if (c.comAnterior) {
            p1.RCL_Ano = QString::number(kAno - 1);
            TRREO_ANX3_RCL::GeraQuadro(*anterior, passos, p1, ant1, &prog1);
        }
        // The current exercise is read last, so its twelve-month table is the one left in the
        // store for the comparison.
        p1.RCL_Ano = QString::number(kAno);
        TRREO_ANX3_RCL::GeraQuadro(*atual, passos, p1, atual1, &prog1);
        TRREO_ANX3_RCL::CalcDig(passos, p1, ant1, atual1);
        // The two formula passes are called one by one here, the formula lines before the title
        // lines that add them up.
        TRREO_ANX3_RCL::CAMPOS_CALCULADOS_FORMULA(passos);
        TRREO_ANX3_RCL::CAMPOS_CALCULADOS_TITULOS(passos);
        TRREO_ANX3_RCL::Calcula_RCL(passos, p1);
        TRREO_ANX3_RCL::CALCULA_RCL_TOT(passos, p1);
        TRREO_ANX3_RCL::SALVA_RCL_TOT(passos, p1, kAno);

        TRclParametros p2 = base;
        TClientDataSet ant2, atual2;
        Contador prog2;
        RclEstatisticas est;
        // A null pointer stands for no previous database, while the current connection is passed
        // by reference and is required.
        TRREO_ANX3_RCL::CalculaRCL(c.comAnterior ? anterior.get() : nullptr, *atual, inteiro, p2, kAno, ant2, atual2,
                                   &prog2, &est);

        for (const QString &k : {kAnx3Rcl, kAnx3Print, kAnx3Tot}) {
            ASSERT_TRUE(inteiro.exists(k)) << k.toStdString();
            EXPECT_EQ(inteiro.packets.value(k), passos.packets.value(k)) << k.toStdString();
        }
        EXPECT_EQ(p2.RCL_ExercicioAnterior, p1.RCL_ExercicioAnterior);
        EXPECT_EQ(p2.RCL_Total12Meses, p1.RCL_Total12Meses);
        EXPECT_EQ(p2.RCL_Ano, p1.RCL_Ano);
        EXPECT_EQ(p2.TemBancoAnterior, c.comAnterior);
        EXPECT_EQ(prog2.passos, prog1.passos);
        if (c.comAnterior) {
            // Compared just when there is a previous exercise, because otherwise neither run fills
            // this dataset.
            EXPECT_EQ(ant2.Data().toXml(), ant1.Data().toXml());
        }
        EXPECT_GT(p2.RCL_Total12Meses, 0.0);
        // Per exercise: the grouped read of the postings and the two forecast
        // statements, plus line 40's expense under the court's method "D".
        EXPECT_EQ(est.consultas, (c.comAnterior ? 2 : 1) * (QLatin1String(c.indicador) == QLatin1String("D") ? 4 : 3));
    }
}

// A failed read leaves the twelve-month table stored empty, as the
// step-by-step calls would, and the error reaches the caller.
TEST(Anx3RclEngine, WholeCalculationReportsAFailedRead)
{
    auto atual = conectaRcl(kAno);
    auto anterior = conectaRcl(kAno - 1);
    TMemoryStoredTables store;
    TClientDataSet conf, dados, ant, cds;
    Cria_Tabela_Conf(store, conf, QStringLiteral("RO"));
    Cria_Tabela_Dados(store, dados);
    TRclParametros p = parametros(QStringLiteral("RO"));
    p.RCL_ApuracaoTCE = QStringLiteral("S");
    // A column that does not exist makes the database reject the statement, which stands in for
    // any failed read.
    p.RCL_FiltroVinculo = QStringLiteral(" AND (R.NAO_EXISTE = 1)");
    EXPECT_THROW(TRREO_ANX3_RCL::CalculaRCL(anterior.get(), *atual, store, p, kAno, ant, cds), std::exception);
    TClientDataSet guardada;
    ASSERT_TRUE(store.load(kAnx3Rcl, guardada));
    EXPECT_EQ(guardada.RecordCount(), 0);
    // The error stops the calculation before the printed table is put together.
    EXPECT_FALSE(store.exists(kAnx3Print));
}

// Line 9 leaves out deduction postings of classification 1328 only for the
// entity whose CNPJ the setting names (any punctuation).
TEST(Anx3RclEngine, Line9Excludes1328OnlyForTheConfiguredEntity)
{
    // Declared before the connection, so it is destroyed after it. The database file is then
    // closed by the time the directory is removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto conn = conectaArquivo(copiaBanco(dir, kAno));
    // A deduction of the 1328 revenue in March: its own record is of class 9.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TOTOR, TIPO, EXTRA) VALUES (9901, '9132.80.00', 0, 'NV', 'N')"));
    // The posting belongs to record 9901 and names the 1328 record as the one it deducts from,
    // which is the link the exclusion looks at. The amount is negative, as deductions are posted.
    conn->ExecuteDirect(QStringLiteral(
        "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) SELECT (SELECT MAX(ID) + 1 FROM RECEIT), 9901, FICHA,"
        " -1234.56, DATE '2014-03-10' FROM RECDIS WHERE CODRE LIKE '1328%' ROWS 1"));
    TSQLQuery q;
    q.SetSQLConnection(conn.get());
    q.SQL.SetText(QStringLiteral("SELECT CGC FROM CADCLI"));
    q.Open();
    const QString cgc = q.Fields()[0]->AsString().trimmed();
    q.Close();
    // An empty number would make the last two runs the same as the first, with no setting.
    ASSERT_FALSE(cgc.isEmpty());

    auto linha9Marco = [&](const QString &cnpj) {
        TMemoryStoredTables store;
        TClientDataSet cds;
        TRclParametros p = parametros(QStringLiteral("SP"));
        p.CnpjExclusao1328 = cnpj;
        TRREO_ANX3_RCL::GeraQuadro(*conn, store, p, cds);
        return std::pair{valor(cds, 9, QStringLiteral("VALOR3")), valor(cds, 45, QStringLiteral("VALOR3"))};
    };
    const auto sem = linha9Marco(QString());
    const auto outra = linha9Marco(QStringLiteral("99.999.999/0001-99"));
    const auto comPontuacao = linha9Marco(cgc);
    QString digitos = cgc;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const auto soDigitos = linha9Marco(digitos);

    // Exact equality is meant here: the CNPJ of another entity must leave the calculation as if
    // nothing were set.
    EXPECT_EQ(outra, sem);
    EXPECT_NEAR(comPontuacao.first - sem.first, 1234.56, 0.001); // the deduction no longer lowers line 9
    EXPECT_NEAR(comPontuacao.second - sem.second, 1234.56, 0.001);
    EXPECT_EQ(soDigitos, comPontuacao);
}

// Line 40 by personnel expense reads the link accounts as typed: a link whose
// text holds "R." is not rewritten with the commitment's alias.
TEST(Anx3RclEngine, Line40KeepsLinkAccountsAsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto conn = conectaArquivo(copiaBanco(dir, kAno));
    // Renames the link so that the joined text is 0R.401. Replacing each "R." of the filter by the
    // commitment's alias would also change this literal, and the line would then find nothing.
    conn->ExecuteDirect(QStringLiteral("UPDATE DESPES SET VINGRUPO = '0R.', VINCODIGO = '401' WHERE VINGRUPO = '003' AND VINCODIGO = '401'"));
    TMemoryStoredTables store;
    TClientDataSet cds;
    TRclParametros p = parametros(QStringLiteral("RO"));
    p.RCL_ApuracaoTCE = QStringLiteral("S");
    p.IndicadorRD = QStringLiteral("D");
    p.RCL_FiltroVinculo = QStringLiteral(" AND ( ((R.VINGRUPO||R.VINCODIGO)   like '0R.401%'))");
    TRREO_ANX3_RCL::GeraQuadro(*conn, store, p, cds);
    double total = 0;
    for (int m = 1; m <= 12; ++m) {
        // The expected sum compares group and code separately, so it does not depend on how the
        // filter text is handled.
        const double esperado = escalar(*conn, QStringLiteral(
            "SELECT CAST(SUM(L.VADEM) AS DOUBLE PRECISION) FROM VIEWLIQ L"
            " JOIN DESPES B ON B.PKEMP = L.PKEMP JOIN DESDIS D ON D.FICHA = B.FICHA"
            " WHERE D.EXTRA = 'N' AND B.TPEM <> 'RD' AND B.CATEC LIKE '3.1%'"
            " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0 AND Z.PKEMP = L.PKEMP"
            "   AND EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMP = Z.PKEMPA AND X.TPEM = 'RD'))"
            " AND EXTRACT(MONTH FROM L.DATAE) = %1 AND B.VINGRUPO = '0R.' AND B.VINCODIGO = '401'").arg(m));
        EXPECT_NEAR(valor(cds, 40, QStringLiteral("VALOR%1").arg(m)), r2(esperado), 0.001) << "month " << m;
        total += esperado;
    }
    // A total above zero is what shows that the renamed link was found, since months at zero could
    // match by chance.
    EXPECT_GT(total, 0.0);
}

// IndicadorRD counts, in each exercise's database, only what is dated in that
// exercise: a posting or a liquidation of another year does not turn it (and
// so does not change how line 40, and with it the net current revenue, is
// measured).
TEST(Anx3RclEngine, IndicadorRDCountsOnlyTheExercisesOwnYear)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto atual = conectaArquivo(copiaBanco(dir, kAno));
    auto anterior = conectaArquivo(copiaBanco(dir, kAno - 1));
    const int bimestre = 2;
    // Reads both databases again at each call, so it can be repeated after the data changes. For
    // bimester 2 the window runs from month 5 of the previous exercise to month 4 of the current
    // one.
    auto indicador = [&] {
        return TRREO_ANX3_RCL::CalculaIndicadorRD(*atual, anterior.get(), kVinculo003401, 2 * bimestre + 1,
                                                  2 * bimestre, kAno);
    };
    auto soma = [&](TSQLConnection &c, const QString &sql) { return escalar(c, sql); };
    // The window's sums as the rule reads them, each exercise in its own year.
    const QString receitaSql = QStringLiteral(
        "SELECT CAST(SUM(E.VAREC) AS DOUBLE PRECISION) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
        " WHERE R.VINGRUPO = '003' AND R.VINCODIGO = '401' AND EXTRACT(YEAR FROM E.DTLAN) = %1"
        " AND EXTRACT(MONTH FROM E.DTLAN) %2");
    const QString despesaSql = QStringLiteral(
        "SELECT CAST(SUM(L.VADEM) AS DOUBLE PRECISION) FROM VIEWLIQ L"
        " JOIN DESPES B ON B.PKEMP = L.PKEMP JOIN DESDIS D ON D.FICHA = B.FICHA"
        " WHERE D.EXTRA = 'N' AND B.TPEM <> 'RD' AND B.CATEC LIKE '3.1%'"
        " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0 AND Z.PKEMP = L.PKEMP"
        "   AND EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMP = Z.PKEMPA AND X.TPEM = 'RD'))"
        " AND B.VINGRUPO = '003' AND B.VINCODIGO = '401' AND EXTRACT(YEAR FROM L.DATAE) = %1"
        " AND EXTRACT(MONTH FROM L.DATAE) %2");
    // May to December comes from the previous database and January to April from the current one.
    const double rec = soma(*anterior, receitaSql.arg(kAno - 1).arg(QStringLiteral(">= 5"))) +
                       soma(*atual, receitaSql.arg(kAno).arg(QStringLiteral("<= 4")));
    const double desp = soma(*anterior, despesaSql.arg(kAno - 1).arg(QStringLiteral(">= 5"))) +
                        soma(*atual, despesaSql.arg(kAno).arg(QStringLiteral("<= 4")));
    // There has to be something on at least one side, or the indicator would be decided by a tie
    // at zero.
    ASSERT_GT(rec + desp, 0.0);
    const QString antes = indicador();
    // D is chosen when revenue is equal to or greater than expense. With 100 and 100 it is D, and
    // with 100 of revenue and 120 of expense it is R.
    EXPECT_EQ(antes, rec >= desp ? QStringLiteral("D") : QStringLiteral("R"));

    // Whatever the measure, a large amount of another year on the other side
    // would turn it: a posting dated in the previous year, or a liquidation.
    const double grande = 10 * (rec + desp) + 1000;
    // R means that revenue is the smaller side, so revenue is what has to be added. February is
    // inside the current database's month range, which leaves the year as the one reason to ignore
    // the posting.
    if (antes == QLatin1String("R")) {
        atual->ExecuteDirect(QStringLiteral(
            "INSERT INTO RECEIT (ID, FICHA, VAREC, DTLAN) SELECT (SELECT MAX(ID) + 1 FROM RECEIT), FICHA, %1,"
            " DATE '%2-02-10' FROM RECDIS WHERE VINGRUPO = '003' AND VINCODIGO = '401' ROWS 1").arg(grande, 0, 'f', 2).arg(kAno - 1));
    } else {
        // The commitment is picked with the same conditions as the expense sum, so that nothing
        // but the year of the date keeps the new liquidation out.
        atual->ExecuteDirect(QStringLiteral(
            "INSERT INTO DESLIQ (PKLIQ, PKEMP, DATAE, VADEM) SELECT (SELECT MAX(PKLIQ) + 1 FROM DESLIQ), B.PKEMP,"
            " DATE '%2-02-10', %1 FROM DESPES B JOIN DESDIS D ON D.FICHA = B.FICHA WHERE B.VINGRUPO = '003'"
            " AND B.VINCODIGO = '401' AND B.CATEC LIKE '3.1%' AND B.TPEM <> 'RD' AND D.EXTRA = 'N'"
            " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.VADEM < 0 AND Z.PKEMP = B.PKEMP"
            "   AND EXISTS (SELECT 1 FROM DESPES X WHERE X.PKEMP = Z.PKEMPA AND X.TPEM = 'RD')) ROWS 1")
                                 .arg(grande, 0, 'f', 2)
                                 .arg(kAno + 1));
    }
    EXPECT_EQ(indicador(), antes);

    // The same posting or liquidation inside the exercise does turn it.
    atual->ExecuteDirect(antes == QLatin1String("R")
                             ? QStringLiteral("UPDATE RECEIT SET DTLAN = DATE '%1-02-10' WHERE ID = (SELECT MAX(ID) FROM RECEIT)").arg(kAno)
                             : QStringLiteral("UPDATE DESLIQ SET DATAE = DATE '%1-02-10' WHERE PKLIQ = (SELECT MAX(PKLIQ) FROM DESLIQ)").arg(kAno));
    EXPECT_NE(indicador(), antes);
}
