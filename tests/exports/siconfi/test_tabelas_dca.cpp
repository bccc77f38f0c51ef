// The DCA line tables on the demo databases: each group against sums written
// directly in SQL, the court-chart and own-chart balance sheets with their
// signs, offsets and formula totals, the formula rule by a table of cases, a
// bounded number of statements, and a rebuild that replaces the three stored
// tables together or not at all.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "exports/siconfi/TabelasDCA.h"
#include "platform/data/ClientDataSet.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace siconfi;
using testsupport::escalar;

namespace {

using testsupport::kAno;

std::vector<LinhaDCA> grupo(const std::vector<LinhaDCA> &linhas, const char *norde)
{
    return TGeraDCA::LinhasDoGrupo(linhas, {QString::fromLatin1(norde)});
}

double soma(const std::vector<LinhaDCA> &linhas, int col)
{
    double s = 0;
    for (const LinhaDCA &l : linhas)
        s += l.v(col);
    return s;
}

void numeradasDeUm(const std::vector<LinhaDCA> &linhas, int base = 0)
{
    for (size_t i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].seq, base + int(i) + 1) << linhas[i].norde.toStdString();
}

const LinhaDCA *linha(const std::vector<LinhaDCA> &linhas, int seq)
{
    for (const LinhaDCA &l : linhas)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

// One computation of the demo exercise, shared by the tests that only read it.
struct DemoDca {
    std::unique_ptr<TSQLConnection> c = testsupport::conectaDemo(kAno);
    EstatisticasDCA est;
    TabelasDCA t = TGeraDCA::Calcula(*c, kAno, true, &est);
};
DemoDca &demoDca()
{
    static DemoDca d;
    return d;
}

} // namespace

TEST(FormulaDCA, TermsEnterByTheOperatorThatFollowsThem)
{
    const std::map<int, double> valores = {{3, 10}, {7, 20}, {11, 5}, {12, 1000}, {16, 1}, {17, 2}, {23, 40},
                                           {24, 8},  {26, 100}, {28, 30}, {29, 7}, {239, 3.5}, {240, 99},
                                           {50, 0}, {60, 2.00004}, {61, 1.00006}};
    auto valorDe = [&](int seq) -> std::optional<double> {
        const auto it = valores.find(seq);
        return it == valores.end() ? std::nullopt : std::optional<double>(it->second);
    };
    const struct {
        const char *formula;
        double esperado;
    } casos[] = {
        {"3+7+11+12", 35},          // the last term has no operator: line 12 is not added
        {"239+240", 3.5},
        {"16+17+23-24+", 1 + 2 - 40 + 8},  // 23 is followed by "-", 24 by "+"
        {"26+28+29-", 123},
        {"58+59+", 0},              // lines that do not exist are skipped
        {"3+999+7+", 30},
        {"3+7*", 200},              // "*" multiplies the running total by the term
        {"3+7/", 0.5},
        {"3+50/", 0},               // a division by a zero line leaves 0
        {"", 0},
        {"60+61+", 3.0001},         // terms read with four decimals, result rounded to four
    };
    for (const auto &c : casos)
        EXPECT_NEAR(AvaliaFormula(QString::fromLatin1(c.formula), valorDe), c.esperado, 1e-9) << c.formula;
}

TEST(TabelasDCA, AnnexOneGroupsMatchTheirSqlSums)
{
    DemoDca &d = demoDca();
    TSQLConnection &c = *d.c;
    const QString periodo = QStringLiteral("'01.01.2014', '31.12.2014'");

    // 300: the level-1 lines hold the year's collection of every revenue account.
    const auto g300 = grupo(d.t.receita, "300");
    ASSERT_FALSE(g300.empty());
    numeradasDeUm(g300);
    double nivel1 = 0;
    for (const LinhaDCA &l : g300)
        if (!l.nocat.startsWith(u' '))
            nivel1 += l.v(0);
    EXPECT_NEAR(nivel1, escalar(c, QStringLiteral("SELECT SUM(R.ATUAL) FROM RECEITA_NIVEL(%1) R JOIN RECDIS D ON D.FICHA = R.FICHA"
                                                  " WHERE R.N1 IS NOT NULL").arg(periodo)), 0.005);
    EXPECT_EQ(g300.front().valor[1], 0.0);
    EXPECT_FALSE(g300.front().valor[4].has_value());
    // A revenue whose classification has no code at level 4 keeps its level-5 line.
    bool semNivel4 = false;
    for (const LinhaDCA &l : g300)
        if (l.codigo == u"1210.99.00") {
            semNivel4 = true;
            EXPECT_NEAR(l.v(0), escalar(c, QStringLiteral("SELECT SUM(R.ATUAL) FROM RECEITA_NIVEL(%1) R JOIN RECDIS D"
                                                          " ON D.FICHA = R.FICHA WHERE D.CODRE = '1210.99.00' AND R.N4 IS NULL")
                                               .arg(periodo)),
                        0.005);
        }
    EXPECT_TRUE(semNivel4);
    // Ordered by code, and within a code by level (the deeper level indented further).
    for (size_t i = 1; i < g300.size(); ++i)
        EXPECT_LE(g300[i - 1].codigo, g300[i].codigo);

    // 301 and 302: the same committed, liquidated and paid totals, by nature and by function.
    const auto g301 = grupo(d.t.receita, "301");
    const auto g302 = grupo(d.t.despesa, "302");
    ASSERT_FALSE(g301.empty());
    numeradasDeUm(g301);
    numeradasDeUm(g302);
    const char *colunas[3] = {"EMPATUAL", "LIQATUAL", "PAGOATUAL"};
    for (int col = 0; col < 3; ++col) {
        const double esperado = escalar(c, QStringLiteral("SELECT SUM(%1) FROM DESPESA_NIVEL(%2)").arg(QLatin1String(colunas[col]), periodo));
        EXPECT_NEAR(soma(g301, col), esperado, 0.005) << colunas[col];
        EXPECT_NEAR(soma(g302, col), esperado, 0.005) << colunas[col];
    }
    for (const LinhaDCA &l : g301) {
        EXPECT_EQ(l.recur, u"00900");
        EXPECT_EQ(l.codigo3, l.codigo4.left(9));
        EXPECT_NEAR(l.v(3), l.v(0) - l.v(1), 0.005);  // unpaid not processed
        EXPECT_NEAR(l.v(4), l.v(1) - l.v(2), 0.005);  // unpaid processed
        EXPECT_TRUE(l.v(0) != 0 || l.v(1) != 0 || l.v(2) != 0);
    }
    for (const LinhaDCA &l : g302) {
        EXPECT_EQ(l.recur, u"00030");
        EXPECT_EQ(l.codigo1.left(3), l.codigo + u'.');
    }

    // 303 and 304: the carried-over commitments' payments and cancellations, split by RPROC.
    const auto g303 = grupo(d.t.receita, "303");
    const auto g304 = grupo(d.t.receita, "304");
    ASSERT_FALSE(g303.empty());
    numeradasDeUm(g303);
    numeradasDeUm(g304);
    const QString base = QStringLiteral(" FROM CALCULA_SITUACAO_COM_ANULACAO('31.12.2014') S JOIN DESPES E ON E.PKEMP = S.PKEMP"
                                        " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.BALCO LIKE '3211%' AND ");
    const QString naoProc = QStringLiteral("(D.RPROC IS NULL OR D.RPROC = 'N')"), proc = QStringLiteral("D.RPROC = 'S'");
    const double esperado[4] = {
        escalar(c, QStringLiteral("SELECT SUM(S.VAPAG + S.VAPAGANULA)") + base + naoProc),
        escalar(c, QStringLiteral("SELECT SUM(S.VADEMANULA)") + base + naoProc),
        escalar(c, QStringLiteral("SELECT SUM(S.VAPAG + S.VAPAGANULA)") + base + proc),
        escalar(c, QStringLiteral("SELECT SUM(S.VADEMANULA)") + base + proc),
    };
    for (int col = 0; col < 4; ++col) {
        EXPECT_NEAR(soma(g303, col), esperado[col], 0.005) << col;
        EXPECT_NEAR(soma(g304, col), esperado[col], 0.005) << col;
    }
    EXPECT_NE(esperado[0] + esperado[2], 0.0);
}

TEST(TabelasDCA, CourtChartLinesCarryTheClosingBalancesWithTheirClassSigns)
{
    DemoDca &d = demoDca();
    TSQLConnection &c = *d.c;
    const auto &p = d.t.patrimonial;
    const QString contas = QStringLiteral("SELECT COUNT(DISTINCT M.BALCO) FROM CONPLA_TCE_MES M JOIN CONPLA_TCE T ON T.BALCO = M.BALCO WHERE ");
    const QString saldo = QStringLiteral("SELECT SUM(M.SALDO_FINAL) FROM CONPLA_TCE_MES M JOIN CONPLA_TCE T ON T.BALCO = M.BALCO WHERE ");
    const struct {
        const char *norde, *onde;
        double sinal;
    } grupos[] = {
        {"310", "M.MES = 14 AND M.BALCO LIKE '1%'", 1},
        {"311", "M.MES = 14 AND M.BALCO LIKE '2%'", -1},
        {"410", "M.MES = 13 AND M.BALCO LIKE '3%'", 1},
        {"411", "M.MES = 13 AND M.BALCO LIKE '4%'", -1},
    };
    size_t total = 0;
    for (const auto &g : grupos) {
        const auto linhas = grupo(p, g.norde);
        EXPECT_EQ(double(linhas.size()), escalar(c, contas + QLatin1String(g.onde))) << g.norde;
        EXPECT_NEAR(soma(linhas, 0), g.sinal * escalar(c, saldo + QLatin1String(g.onde)), 0.005) << g.norde;
        total += linhas.size();
    }
    EXPECT_EQ(total, p.size());  // classes 5 to 7 are left out
    ASSERT_FALSE(p.empty());

    // One counter over all accounts in code order: SEQ n, n + 200, n + 400, n + 600.
    for (size_t i = 0; i < p.size(); ++i) {
        const LinhaDCA &l = p[i];
        const int base = l.norde == u"310" ? 0 : l.norde == u"311" ? 200 : l.norde == u"410" ? 400 : 600;
        EXPECT_EQ(l.seq, base + int(i) + 1) << l.codigo.toStdString();
        EXPECT_EQ(l.recur, l.codigo);
        EXPECT_TRUE(l.nocat.startsWith(QStringLiteral("     ")));  // the demo chart's accounts are analytic
        EXPECT_EQ(l.valor[3], 0.0);
    }
}

TEST(TabelasDCA, ReadsInABoundedNumberOfStatements)
{
    // Nine small tables of names and relationships, the revenue, the
    // expense, the unpaid commitments and the balance sheet.
    EXPECT_EQ(demoDca().est.consultas, 13);
}

TEST(TabelasDCA, OwnChartBalanceSheetTakesLedgerSumsAndTotalsInTwoPasses)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    {
        TSQLQuery q(QStringLiteral("q"));
        q.SetSQLConnection(c.get());
        q.SQL.SetText(QStringLiteral("INSERT INTO CONPLA (BALCO, SALDO) VALUES (:B, :S)"));
        const std::pair<const char *, double> contas[] = {
            {"311100", 100.10},  {"311100001", 0.90}, {"311500", 200},   {"311300", 50},   {"3113100", 7},
            {"313200", 30},      {"313400", 12},      {"331000", 1000},  {"370000", 500},  {"371000", 40},
            {"321102", 80},      {"380000", 9},       {"360000", 1200},  {"334200", 3},
        };
        for (const auto &[b, s] : contas) {
            q.ParamByName(QStringLiteral("B")).SetAsString(QString::fromLatin1(b));
            q.ParamByName(QStringLiteral("S")).SetAsFloat(s);
            q.ExecSQL();
        }
    }
    EstatisticasDCA est;
    const TabelasDCA t = TGeraDCA::Calcula(*c, kAno, false, &est);
    const auto &p = t.patrimonial;
    ASSERT_EQ(p.size(), 115u);
    EXPECT_EQ(LinhasPlanoProprio().size(), 115u);
    EXPECT_EQ(est.consultas, 13);  // every filter in one read of the ledger

    auto v = [&](int seq) { return linha(p, seq)->v(0); };
    EXPECT_NEAR(v(4), 101.0, 1e-9);          // "Caixa": the prefix takes the sub-accounts
    EXPECT_NEAR(v(5), 200.0, 1e-9);          // listed accounts only
    EXPECT_NEAR(v(6), 50.0, 1e-9);           // 3113100 left out by its own filter
    EXPECT_NEAR(v(3), 351.0, 1e-9);          // 4 + 5 + 6
    EXPECT_NEAR(v(10), 42.0, 1e-9);          // a filter with "or"
    EXPECT_NEAR(v(7), 42.0, 1e-9);
    EXPECT_NEAR(v(2), 393.0, 1e-9);          // 3 + 7 + 11 (12 has no operator)
    EXPECT_NEAR(v(52), 1000.0, 1e-9);
    EXPECT_NEAR(v(59), 500.0, 1e-9);         // filter and formula: the filter decides
    EXPECT_NEAR(v(13), v(14) + v(30) + v(34) + v(45), 1e-9);
    EXPECT_NEAR(v(58), v(2) + v(13), 1e-9);  // "ATIVO REAL" uses lower-numbered totals
    EXPECT_NEAR(v(1), v(58) + v(59), 1e-9);  // and "ATIVO" uses it: right after the second pass
    EXPECT_NEAR(v(1), 393.0 + 1003.0 + 500.0, 1e-9);
    EXPECT_NEAR(v(201), v(247) + v(248) + v(252), 1e-9);
    EXPECT_NEAR(v(201), 80.0 + 1200.0 + 9.0, 1e-9);
    EXPECT_EQ(v(9), 0.0);                    // neither filter nor formula
    const LinhaDCA &caixa = *linha(p, 4);
    EXPECT_EQ(caixa.nocat, QStringLiteral("      Caixa"));
    EXPECT_EQ(caixa.recur, u"00040");
    EXPECT_EQ(caixa.norde, u"310");
    EXPECT_EQ(linha(p, 201)->norde, u"311");
    EXPECT_FALSE(caixa.valor[3].has_value());
}

TEST(TabelasDCA, StoredTogetherOrNotAtAllAndReadBackAsBuilt)
{
    DemoDca &d = demoDca();
    rreo::TMemoryStoredTables store;
    int perguntas = 0;
    auto pergunta = [&] { ++perguntas; return false; };
    EXPECT_TRUE(TGeraDCA::PrecisaRecalcular(store, pergunta));
    EXPECT_EQ(perguntas, 0);  // a missing table rebuilds without asking

    TGeraDCA::Grava(store, d.t);
    EXPECT_FALSE(TGeraDCA::PrecisaRecalcular(store, pergunta));
    EXPECT_EQ(perguntas, 1);

    TClientDataSet cds(QStringLiteral("cds"));
    ASSERT_TRUE(store.load(kTabelaReceita, cds));
    const auto lidas = TGeraDCA::Le(cds);
    ASSERT_EQ(lidas.size(), d.t.receita.size());
    const auto g301 = grupo(lidas, "301");
    const auto orig = grupo(d.t.receita, "301");
    ASSERT_EQ(g301.size(), orig.size());
    EXPECT_EQ(g301.front().codigo4, orig.front().codigo4);
    EXPECT_EQ(g301.front().valor[4], orig.front().valor[4]);
    EXPECT_FALSE(grupo(lidas, "300").front().valor[4].has_value());

    // A store that refuses one of the three keeps all three previous tables.
    const auto antes = store.packets;
    TabelasDCA outra = d.t;
    outra.receita.clear();
    store.failSaveKey = kTabelaPatrimonial;
    EXPECT_ANY_THROW(TGeraDCA::Grava(store, outra));
    EXPECT_EQ(store.packets, antes);

    // Only the balance sheet missing: the whole set is rebuilt, still without asking.
    store.remove(kTabelaPatrimonial);
    EXPECT_TRUE(TGeraDCA::PrecisaRecalcular(store, pergunta));
    EXPECT_EQ(perguntas, 1);
}
