// RGF annex II through its print run on the demo databases (2014, state SP;
// entity 3 the pension institute): the debt lines against SQL sums of the
// court ledger over their account lists, the formulas, the pension regime,
// the RCL as RREO annex III stored it, the percentages and the Senate limits
// (120 %, alert 108 %), the summary rows, the unit, the stored golden dumps,
// the PDF's text and AN02-559.TXT.

#include "shell/ShellFixture.h"
#include "support/GoldenDump.h"
#include "rgf/comum/FixturePeriodoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo02/RGF02Impressao.h"
#include "rgf/anexo02/URGF02.h"
#include "rgf/anexo03/URGF03.h"
#include "rgf/frame/UMenuRGF.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "shell/EstadoPrincipal.h"
#include "sqlset/SQLDataSet.h"

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace rgf;
using testrgf::ContextoTeste;
using testrgf::UiFalsa;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome) { return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo02/golden/") + nome; }

double r2(double v) { return std::round(v * 100.0) / 100.0; }

class Rgf02Run : public testrgf::FixturePeriodoRGF<TRGF02Impressao> {
protected:
    void SetUp() override
    {
        FixturePeriodoRGF::SetUp();
        ASSERT_TRUE(TemBancoAnterior);
    }
    // A line's balance as the database sums it: its account list, entities
    // that are not the pension regime's (or that are), a column condition.
    double saldo(const QString &anexo, const QString &item, bool previdencia, const QString &condicao, bool devedora)
    {
        TSQLQuery q;
        q.SetSQLConnection(&modulo->Conexao);
        q.SQL.SetText(QStringLiteral("SELECT CAST(COALESCE(SUM(C.CREDI), 0) - COALESCE(SUM(C.DEBIT), 0) AS DOUBLE PRECISION) "
                                     "FROM CONDIA_TCE C JOIN TABEMPRESA T ON T.EMPRESA = C.UG WHERE ") +
                      (previdencia ? QStringLiteral("T.TIPO = 8") : QStringLiteral("(T.TIPO <> 8 OR T.TIPO IS NULL)")) +
                      QStringLiteral(" AND C.BALCO IN (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO = '") + anexo +
                      QStringLiteral("' AND S.ITEM = ") + item + QStringLiteral(" AND S.TIPO IN ('S','U')) AND ") + condicao);
        q.Open();
        const double v = q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
        q.Close();
        return devedora ? -v : v;
    }
    QString an02SemCabecalho() { return arquivoSemCabecalho(QStringLiteral("AN02-559.TXT")); }

};

TEST_F(Rgf02Run, PeriodsAgainstTheLedgerAnnexIIIAndTheSenateLimits)
{
    calculaRcl();
    struct Caso {
        int op, indice;
        const char *nome;
        std::vector<int> limites; // the months each period column reaches
        std::vector<const char *> rcl;
    };
    const std::vector<Caso> casos = {{0, 0, "Q1", {4}, {"BIM2"}},
                                     {0, 1, "Q2", {4, 8}, {"BIM2", "BIM4"}},
                                     {0, 2, "Q3", {4, 8, 12}, {"BIM2", "BIM4", "BIM6"}},
                                     {1, 0, "S1", {6}, {"BIM3"}},
                                     {1, 1, "S2", {6, 12}, {"BIM3", "BIM6"}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        // One grouped read per source, whatever the lines and periods.
        EXPECT_EQ(run->consultas(), 4);
        // Ledger lines (credit and debit kinds), column by column; later columns stay 0.
        struct Ledger {
            int ordem;
            const char *item;
            bool devedora;
        };
        for (const Ledger &l : {Ledger{4, "4", false}, Ledger{21, "21", true}, Ledger{23, "23", false}, Ledger{93, "93", false}}) {
            const LinhaAnx2 *x = run->linha(l.ordem);
            ASSERT_NE(x, nullptr);
            EXPECT_NEAR(x->v[0], r2(saldo("RGF02", l.item, false, "C.IE <= 3", l.devedora)), 0.005) << l.ordem;
            for (size_t k = 0; k < 3; ++k) {
                const double esperado =
                    k < c.limites.size()
                        ? r2(saldo("RGF02", l.item, false, QStringLiteral("EXTRACT(MONTH FROM C.DATAE) <= %1").arg(c.limites[k]),
                                   l.devedora))
                        : 0.0;
                EXPECT_NEAR(x->v[k + 1], esperado, 0.005) << l.ordem << " col " << k + 1;
            }
        }
        const size_t col = c.limites.size();
        auto v = [&](int ordem, size_t k) { return run->linha(ordem)->v[k]; };
        for (size_t k = 0; k <= col; ++k) {
            EXPECT_NEAR(v(1, k), v(2, k) + v(3, k) + v(6, k) + v(7, k), 0.011);
            EXPECT_GE(v(20, k), 0.0);
            const double deducoes = v(21, k) + v(22, k) - v(23, k);
            EXPECT_NEAR(v(20, k), std::max(0.0, deducoes), 0.011);
            EXPECT_NEAR(v(130, k), std::max(0.0, -deducoes), 0.011);
            EXPECT_NEAR(v(30, k), v(1, k) - v(20, k), 0.011);
        }
        // The RCL of each column is annex III's, to the cent; the shares and the limits follow from it.
        for (size_t k = 0; k < c.rcl.size(); ++k) {
            const double rcl = tot(QString::fromLatin1(c.rcl[k]));
            ASSERT_GT(rcl, 0);
            EXPECT_NEAR(v(40, k + 1), rcl, 0.005);
            EXPECT_NEAR(v(50, k + 1), v(1, k + 1) / rcl * 100.0, 1e-4);
            EXPECT_NEAR(v(60, k + 1), v(30, k + 1) / rcl * 100.0, 1e-4);
        }
        const double rclPeriodo = tot(QString::fromLatin1(c.rcl.back()));
        EXPECT_NEAR(v(70, 1), rclPeriodo * 1.20, 1e-4);
        EXPECT_NEAR(v(71, 1), rclPeriodo * 1.08, 1e-4);
        // The pension regime: its actuarial liability from the pension entity's ledger.
        const std::vector<LinhaPrevAnx2> &prev = run->previdencia();
        ASSERT_EQ(prev.size(), 9u);
        const LinhaPrevAnx2 &passivo = prev[1];
        EXPECT_NEAR(passivo.v[0], r2(saldo("RGF02_PR", "2", true, "C.IE <= 3", false)), 0.005);
        const int periodos = c.op == 0 ? 3 : 2;
        for (int k = 1; k <= periodos; ++k) {
            const int mes = (c.op == 0 ? 4 : 6) * k;
            EXPECT_NEAR(passivo.v[size_t(k)], r2(saldo("RGF02_PR", "2", true, QStringLiteral("EXTRACT(MONTH FROM C.DATAE) <= %1").arg(mes), false)), 0.005);
        }
        EXPECT_NEAR(prev[8].v[1], prev[0].v[1] - prev[3].v[1], 0.011);
        // Summary rows in reais: the period's net debt and the Senate limit.
        EXPECT_NEAR(anexo7(4, "VALOR01"), v(30, col), 0.01);
        EXPECT_NEAR(anexo7(5, "VALOR01"), v(70, 1), 0.01);
        // Stored copies, PDF, import file.
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx2DclMA), golden(QStringLiteral("B_MA_%1.txt").arg(c.nome))));
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx2PrevMA), golden(QStringLiteral("A_MA_%1.txt").arg(c.nome))));
        EXPECT_TRUE(testsupport::matchesGolden(an02SemCabecalho(), golden(QStringLiteral("AN02-559_%1.txt").arg(c.nome))));
        EXPECT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX02_") +
                                             PeriodoRGF{c.op == 0 ? TipoPeriodoRGF::Quadrimestral : TipoPeriodoRGF::Semestral,
                                                        c.indice, kAno}
                                                 .sufixoPdf()));
        const QString pdf = testrgf::textoPdf(run->ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("LIMITE DEFINIDO POR RES. DO SENADO FEDERAL - (120%)")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("REGIME PREVIDENCIÁRIO")));
        EXPECT_TRUE(pdf.contains(c.op == 0 ? QStringLiteral("Até o %1º Quadrimestre").arg(c.indice + 1)
                                           : QStringLiteral("Até o %1º Semestre").arg(c.indice + 1)));
    }
}

TEST_F(Rgf02Run, ThousandsDivideTheAmountsAndKeepThePercentages)
{
    calculaRcl();
    ASSERT_TRUE(imprime(0, 1));
    const std::vector<LinhaAnx2> reais = run->quadro();
    const QString arquivoReais = an02SemCabecalho();
    ASSERT_TRUE(imprime(0, 1, 1));
    // The import text file and the summary carry reais, to the cent.
    EXPECT_EQ(an02SemCabecalho(), arquivoReais);
    const auto emReais = [&](int ordem) {
        return std::find_if(reais.begin(), reais.end(), [&](const LinhaAnx2 &l) { return l.ordem == ordem; })->v;
    };
    EXPECT_NEAR(anexo7(4, "VALOR01"), emReais(30)[2], 0.001);
    EXPECT_NEAR(anexo7(5, "VALOR01"), emReais(70)[1], 0.001);
    for (const LinhaAnx2 &l : reais) {
        const LinhaAnx2 *m = run->linha(l.ordem);
        ASSERT_NE(m, nullptr);
        if (l.ordem == 50 || l.ordem == 60) {
            EXPECT_NEAR(m->v[2], l.v[2], 1e-3) << l.ordem;
            continue;
        }
        if (l.ordem == 4 || l.ordem == 21 || l.ordem == 40) {
            EXPECT_NEAR(m->v[2], l.v[2] / 1000.0, 0.006) << l.ordem;
        }
    }
    EXPECT_TRUE(testrgf::textoPdf(run->ultimoPdf()).contains(QStringLiteral("R$ Milhares")));
}

TEST_F(Rgf02Run, WithoutTheRclNothingIsStoredNorSummarised)
{
    ctx->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(imprime(0, 1));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("para o Período Desejado!!!")));
    EXPECT_FALSE(ctx->tabelas().exists(kAnx2DclMA));
    EXPECT_FALSE(ctx->tabelas().exists(kAnx2PrevMA));
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7));
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/AN02-559.TXT")));
}

TEST_F(Rgf02Run, PensionFundCodeIsBoundAndRowsWithoutFundStay)
{
    calculaRcl();
    ASSERT_TRUE(imprime(0, 2));
    const std::vector<LinhaAnx2> semCodigo = run->quadro();
    TRGF02Impressao &r = novoRun();
    r.vinGrupo = QStringLiteral("9'9");
    r.c.op = 0;
    r.c.comboQ = 2;
    EXPECT_EQ(r.vinculo(), QStringLiteral("9'9%"));
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    // A code no posting carries takes nothing away, and postings without a fund are not dropped.
    ASSERT_EQ(run->quadro().size(), semCodigo.size());
    for (size_t i = 0; i < semCodigo.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(run->quadro()[i].v[k], semCodigo[i].v[k]) << semCodigo[i].ordem;
    r.vinGrupo = QStringLiteral("001");
    r.vinCodigo = QStringLiteral("000");
    EXPECT_EQ(r.vinculo(), QStringLiteral("001000"));
}

TEST_F(Rgf02Run, SigapRunStoresItsCopiesAndCloses)
{
    calculaRcl();
    GeraSIGAP = true;
    TRGF02Impressao &r = novoRun();
    r.Tag = 2;
    r.varMes = 1;
    r.FormShow();
    EXPECT_FALSE(r.c.combosHabilitados);
    // The SIGAP export sets the period itself.
    r.c.op = 1;
    r.c.comboS = 1;
    const bool ok = r.BtnImprimirClick();
    GeraSIGAP = false;
    ASSERT_TRUE(ok) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(ui.fechamentos, 1);
    for (const char *sufixo : {"_RGF_ANEXO02_SIGAP.XML", "_RGF_ANEXO02_SIGAP_PREV.XML", "_RGF_ANEXO02_SIGAP_LIMITES.XML"})
        EXPECT_TRUE(ctx->tabelas().exists(QStringLiteral("SEM7") + QString::fromLatin1(sufixo))) << sufixo;
    // The limits table exists from the first show, with its four default rows.
    EXPECT_EQ(LeLimites(ctx->tabelas(), kLimites).size(), 4u);
}

TEST_F(Rgf02Run, TheRgfListOpensTheFormsOfAnnexesTwoAndThree)
{
    for (const char *nome : {"FrmRGF02", "FrmRGF03"}) {
        std::unique_ptr<QDialog> f(TFrmMenuRGF::CriaAnexo(QString::fromLatin1(nome), nullptr));
        ASSERT_NE(f, nullptr) << nome;
        EXPECT_EQ(f->objectName(), QString::fromLatin1(nome));
        f->show();
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("RGF - Anexo I")));
        f->reject();
    }
    // The first show made the limits table.
    EXPECT_EQ(LeLimites(ctx->tabelas(), kLimites).size(), 4u);
    auto *f3 = new TFrmRGF03();
    std::unique_ptr<QDialog> dono(f3);
    f3->show();
    f3->BitBtn3Click();
    EXPECT_TRUE(f3->Panel4->isVisible());
    EXPECT_EQ(f3->DBGrid1->rowCount(), 3);
    f3->BitBtn3Click();
    EXPECT_FALSE(f3->Panel4->isVisible());
}

} // namespace
