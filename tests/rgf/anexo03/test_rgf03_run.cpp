// RGF annex III through its print run on the demo databases (2014, state SP;
// the city hall's guarantees and counter-guarantees in the court ledger and
// its own ledger): each ledger line against SQL sums for the opening day and
// every period shown, the block totals with line 18, the RCL as RREO annex
// III stored it, the share of the guarantees (line 9) and the limits typed
// in the parameters (22 % of the RCL), the summary rows, a database error
// ending the run, the stored golden dumps, the PDF's text and AN03-559.TXT.

#include "shell/ShellFixture.h"
#include "support/GoldenDump.h"
#include "rgf/comum/FixturePeriodoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo03/RGF03Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "shell/EstadoPrincipal.h"
#include "sqlset/SQLDataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace rgf;
using testrgf::ContextoTeste;
using testrgf::UiFalsa;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome) { return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo03/golden/") + nome; }

double r4(double v) { return std::round(v * 10000.0) / 10000.0; }

class Rgf03Run : public testrgf::FixturePeriodoRGF<TRGF03Impressao> {
protected:
    // Credits less debits of a ledger between two dates.
    double soma(const QString &tabela, const QString &contas, const QDate &ini, const QDate &fim)
    {
        TSQLQuery q;
        q.SetSQLConnection(&modulo->Conexao);
        q.SQL.SetText(QStringLiteral("SELECT CAST(COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) AS DOUBLE PRECISION) FROM ") +
                      tabela + QStringLiteral(" WHERE (") + contas + QStringLiteral(") AND DATAE BETWEEN :I AND :F"));
        q.ParamByName(QStringLiteral("I")).SetAsDate(ini);
        q.ParamByName(QStringLiteral("F")).SetAsDate(fim);
        q.Open();
        const double v = q.Fields()[0]->AsFloat();
        q.Close();
        return v;
    }
    QString an03SemCabecalho() { return arquivoSemCabecalho(QStringLiteral("AN03-559.TXT")); }
    // The Senate limit and the alert typed in the parameters, as a user would.
    void digitaLimites(double limite, double alerta)
    {
        TRGF03Impressao &r = novoRun();
        std::vector<LinhaLimite> linhas = r.BitBtn3Click();
        for (LinhaLimite &l : linhas) {
            const double v = l.seq == 2 ? limite : l.seq == 5 ? alerta : 0.0;
            l.saldAnt = l.quad1 = l.quad2 = l.quad3 = v;
        }
        r.gravaLimites(linhas);
    }

};

TEST_F(Rgf03Run, PeriodsAgainstTheLedgersAnnexIIIAndTheTypedLimits)
{
    calculaRcl();
    digitaLimites(22, 19.8);
    struct Caso {
        int op, indice;
        const char *nome;
        std::vector<const char *> rcl;
    };
    const std::vector<Caso> casos = {{0, 0, "Q1", {"BIM2"}},
                                     {0, 1, "Q2", {"BIM2", "BIM4"}},
                                     {0, 2, "Q3", {"BIM2", "BIM4", "BIM6"}},
                                     {1, 0, "S1", {"BIM3"}},
                                     {1, 1, "S2", {"BIM3", "BIM6"}}};
    struct Razao {
        int seq;
        const char *tabela, *contas;
    };
    const std::vector<Razao> razoes = {
        {5, "CONDIA_TCE", "BALCO LIKE '8111%'"},
        {6, "CONDIA", "BALCO LIKE '812%'"},
        {13, "CONDIA_TCE", "BALCO LIKE '7121401%' OR BALCO LIKE '7121402%'"},
        {14, "CONDIA_TCE", "BALCO LIKE '7121499%' OR BALCO LIKE '7121403%'"},
        {16, "CONDIA_TCE", "BALCO LIKE '7121301%' OR BALCO LIKE '7121302%'"},
        {17, "CONDIA_TCE", "BALCO LIKE '7121399%' OR BALCO LIKE '7121303%'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        EXPECT_EQ(run->consultas(), 2);
        const size_t n = c.rcl.size();
        auto v = [&](int seq, size_t k) { return run->linha(seq)->v[k]; };
        const QDate jan1(kAno, 1, 1);
        for (const Razao &rz : razoes) {
            EXPECT_NEAR(v(rz.seq, 0), r4(soma(QString::fromLatin1(rz.tabela), QString::fromLatin1(rz.contas), jan1, jan1)), 1e-4)
                << rz.seq;
            for (size_t k = 1; k <= 3; ++k) {
                double esperado = 0;
                if (k <= n) {
                    const PeriodoRGF pk = c.op == 0 ? PeriodoRGF::quadrimestre(int(k), kAno) : PeriodoRGF::semestre(int(k), kAno);
                    esperado = r4(soma(QString::fromLatin1(rz.tabela), QString::fromLatin1(rz.contas), pk.dataInicial(),
                                       pk.dataFinal()));
                }
                EXPECT_NEAR(v(rz.seq, k), esperado, 1e-4) << rz.seq << " col " << k;
            }
        }
        // The demo's guarantees move in every period.
        EXPECT_GT(v(5, 0), 0);
        EXPECT_NE(v(5, n), 0);
        EXPECT_NE(v(16, n), 0);
        for (size_t k = 0; k <= 3; ++k) {
            EXPECT_NEAR(v(4, k), v(5, k) + v(6, k), 1e-4);
            EXPECT_NEAR(v(7, k), v(4, k), 1e-4);
            EXPECT_NEAR(v(12, k), v(13, k) + v(14, k), 1e-4);
            EXPECT_NEAR(v(15, k), v(16, k) + v(17, k), 1e-4);
            EXPECT_NEAR(v(18, k), v(12, k) + v(15, k), 1e-4);
        }
        // Line 8 is annex III's RCL to the cent; line 9 the share; 10 and 11 the typed limits.
        for (size_t k = 1; k <= n; ++k) {
            const double rcl = tot(QString::fromLatin1(c.rcl[k - 1]));
            ASSERT_GT(rcl, 0);
            EXPECT_NEAR(v(8, k), rcl, 0.005);
            EXPECT_NEAR(v(9, k), v(7, k) / rcl * 100.0, 1e-4);
            EXPECT_NEAR(v(10, k), rcl * 0.22, 1e-3);
            EXPECT_NEAR(v(11, k), rcl * 0.198, 1e-3);
        }
        EXPECT_EQ(run->perc(), QStringLiteral("<22% >"));
        EXPECT_EQ(run->percAlerta(), QStringLiteral("<19,8% >"));
        EXPECT_NEAR(anexo7(6, "VALOR01"), v(7, n), 0.01);
        EXPECT_NEAR(anexo7(7, "VALOR01"), v(10, n), 0.01);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx3MA), golden(QStringLiteral("MA_%1.txt").arg(c.nome))));
        EXPECT_TRUE(testsupport::matchesGolden(an03SemCabecalho(), golden(QStringLiteral("AN03-559_%1.txt").arg(c.nome))));
        const QString pdf = testrgf::textoPdf(run->ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("CONTRAGARANTIAS RECEBIDAS")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("<22% >")));
    }
}

TEST_F(Rgf03Run, ParametersKeepThreeGuaranteeRowsAndTheDefaultsOnce)
{
    TRGF03Impressao &r = novoRun();
    EXPECT_EQ(LeLimites(ctx->tabelas(), kLimites).size(), 4u);
    const std::vector<LinhaLimite> dgc = r.BitBtn3Click();
    ASSERT_EQ(dgc.size(), 3u);
    EXPECT_EQ(dgc[0].seq, 2);
    EXPECT_EQ(dgc[0].discricao, QStringLiteral("LIMITE DEFINIDO RES."));
    EXPECT_EQ(dgc[1].discricao, QStringLiteral("GARANTIAS E CONTRAGARANTIAS DE VALORES."));
    EXPECT_EQ(dgc[2].seq, 5);
    EXPECT_EQ(dgc[2].discricao, QStringLiteral("LIMITE DE ALERTA."));
    // Another show and another click add nothing.
    novoRun();
    EXPECT_EQ(run->BitBtn3Click().size(), 3u);
    EXPECT_EQ(LeLimites(ctx->tabelas(), kLimites).size(), 6u);
}

TEST_F(Rgf03Run, ThousandsAndNoLimitTyped)
{
    calculaRcl();
    ASSERT_TRUE(imprime(0, 1));
    const std::vector<LinhaAnx3> reais = run->quadro();
    const QString arquivoReais = an03SemCabecalho();
    ASSERT_TRUE(imprime(0, 1, 1));
    // The import text file and the summary carry reais, to the cent.
    EXPECT_EQ(an03SemCabecalho(), arquivoReais);
    EXPECT_NEAR(anexo7(6, "VALOR01"), reais[6].v[2], 0.001);
    for (int seq : {5, 8, 13, 16})
        for (size_t k = 0; k <= 2; ++k)
            EXPECT_NEAR(run->linha(seq)->v[k], reais[size_t(seq - 1)].v[k] / 1000.0, 1e-4) << seq;
    EXPECT_NEAR(run->linha(9)->v[2], reais[8].v[2], 1e-3);
    // With the default rows' zero limits lines 10 and 11 stay 0.
    EXPECT_EQ(run->linha(10)->v[2], 0.0);
    EXPECT_EQ(run->perc(), QStringLiteral("<0% >"));
}

TEST_F(Rgf03Run, DatabaseErrorEndsTheRunWithoutPrinting)
{
    calculaRcl();
    modulo->Conexao.ExecuteDirect(QStringLiteral("DROP TABLE CONDIA"));
    EXPECT_FALSE(imprime(0, 1));
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_FALSE(ctx->tabelas().exists(kAnx3MA));
    EXPECT_DOUBLE_EQ(anexo7(6, "VALOR01"), -2); // the guarantees' row keeps its empty value
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("CONDIA")));
}

TEST_F(Rgf03Run, WithoutTheRclNothingIsStored)
{
    ctx->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(imprime(0, 0));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("para o Quadrimestre Desejado!!!")));
    EXPECT_FALSE(ctx->tabelas().exists(kAnx3MA));
    EXPECT_EQ(ui.visualizacoes, 0);
}

} // namespace
