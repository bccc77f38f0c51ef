// RGF annex IV (credit operations) on the demo databases (2014, state SP;
// the city hall's loans and financed acquisitions listed under "RGF04"):
// the engine against the ledger's sums, its totals and formulas, the
// checking block against the net current revenue that RREO annex III
// stored (16 % for credit operations with the alert at 14,4 %, 7 % for
// revenue anticipation), the typed operations, the summary rows, the unit
// divided once, the stored golden dumps, the PDF's text and AN04-559.TXT.

#include "shell/ShellFixture.h"
#include "support/ContextoRgfTeste.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo04/RGF04Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/EstadoPrincipal.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace rgf;
using testsupport::ContextoRgfTeste;
using testsupport::UiRgfFalsa;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome)
{
    return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo04/golden/") + nome;
}

double r2(double v) { return std::round(v * 100.0) / 100.0; }

class Rgf04Run : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        ctx = std::make_unique<ContextoRgfTeste>(dir.path());
        rgf::RegistraRGF();
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }

    // Movements (credit less debit) of an account in months [de, ate].
    double movimento(const QString &conta, int de, int ate)
    {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(CREDI) - SUM(DEBIT), 0) FROM CONDIA_TCE WHERE BALCO = '%1' AND "
                                     "EXTRACT(MONTH FROM DATAE) BETWEEN %2 AND %3")
                          .arg(conta)
                          .arg(de)
                          .arg(ate))
            .toDouble();
    }
    // The RCL as annex I's run leaves it stored (annex III's engine).
    void calculaRcl(const rreo::PeriodoAnexo &p)
    {
        rreo::PedidoAnexo pedido;
        pedido.periodo = p;
        UiRgfFalsa outra;
        ASSERT_TRUE(rreo::ProcuraAnexo(QStringLiteral("RGF1"))->executa(pedido, *ctx, outra).concluido)
            << recorder->texts().join(" | ").toStdString();
    }
    double rclGuardada(const QString &coluna)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(QStringLiteral("RREO_ANEXO03_TOT.XML"), t));
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ANO")->AsInteger() == kAno)
                return t.FieldByName(coluna)->AsFloat();
        return -1;
    }
    TRGF04Impressao &novoRun()
    {
        run = std::make_unique<TRGF04Impressao>(*ctx, ui);
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    double anexo7(int ordem, const char *campo) { return ctx->anexo7(ordem, campo); }
    QString dump(const QString &chave) { return ctx->dump(chave); }

    QTemporaryDir dir;
    UiRgfFalsa ui;
    std::unique_ptr<ContextoRgfTeste> ctx;
    std::unique_ptr<TRGF04Impressao> run;
};

TEST_F(Rgf04Run, EngineSumsTheListedAccountsByPeriodAndYearInOneStatement)
{
    struct Caso {
        QDate inicio, fim;
    };
    for (const Caso &c : {Caso{{kAno, 1, 1}, {kAno, 4, 30}}, Caso{{kAno, 5, 1}, {kAno, 8, 31}},
                          Caso{{kAno, 9, 1}, {kAno, 12, 31}}, Caso{{kAno, 1, 1}, {kAno, 6, 30}}}) {
        SCOPED_TRACE(c.fim.toString().toStdString());
        TAnx4Parametros p;
        p.ANX4_DataInicial = c.inicio;
        p.ANX4_DataFinal = c.fim;
        p.ANX4_TipoGeracao = QStringLiteral("Q");
        int consultas = 0;
        const std::vector<LinhaAnx4> l = TRGF_ANX4::Calcula(modulo->Conexao, p, &consultas);
        EXPECT_EQ(consultas, 1);
        ASSERT_EQ(l.size(), 36u);
        const int de = c.inicio.month(), ate = c.fim.month();
        EXPECT_NEAR(LinhaPorOrdem(l, 7)->acumulado, r2(movimento("222110200", 1, ate)), 0.001);
        EXPECT_NEAR(LinhaPorOrdem(l, 7)->periodo, r2(movimento("222110200", de, ate)), 0.001);
        EXPECT_NEAR(LinhaPorOrdem(l, 10)->acumulado, r2(movimento("222110300", 1, ate)), 0.001);
        EXPECT_NEAR(LinhaPorOrdem(l, 22)->acumulado, r2(movimento("222140100", 1, ate)), 0.001);
        EXPECT_NEAR(LinhaPorOrdem(l, 26)->periodo, r2(movimento("222140300", de, ate)), 0.001);
        // Totals over their operands, both columns.
        for (bool acc : {false, true}) {
            auto v = [&](int o) { return acc ? LinhaPorOrdem(l, o)->acumulado : LinhaPorOrdem(l, o)->periodo; };
            EXPECT_NEAR(v(8), v(9) + v(10), 0.001);
            EXPECT_NEAR(v(6), v(7) + v(8) + v(11) + v(14) + v(15), 0.001);
            EXPECT_NEAR(v(5), v(6) + v(16), 0.001);
            EXPECT_NEAR(v(1), v(2) + v(5), 0.001);
            EXPECT_NEAR(v(21), v(22) + v(23) + v(26), 0.001);
            EXPECT_NEAR(v(20), v(21) + v(27) + v(28), 0.001);
            EXPECT_NEAR(v(100), v(1) + v(20), 0.001);
            for (int o : {30, 40, 41, 42, 50, 60, 70, 80, 90, 3, 4, 12})
                EXPECT_EQ(v(o), 0) << o;
        }
        // A period that starts in January shows the year's amounts.
        if (de == 1) {
            EXPECT_EQ(LinhaPorOrdem(l, 1)->periodo, LinhaPorOrdem(l, 1)->acumulado);
        }
        EXPECT_GT(LinhaPorOrdem(l, 1)->acumulado, 0);
        EXPECT_TRUE(LinhaPorOrdem(l, 7)->filtro.contains("S.ITEM = 7 "));
    }
}

TEST_F(Rgf04Run, EngineThousandsAndTheChosenChamberEntity)
{
    TAnx4Parametros p;
    p.ANX4_DataInicial = QDate(kAno, 1, 1);
    p.ANX4_DataFinal = QDate(kAno, 12, 31);
    p.ANX4_Divisor = 1000;
    const std::vector<LinhaAnx4> mil = TRGF_ANX4::Calcula(modulo->Conexao, p);
    EXPECT_NEAR(LinhaPorOrdem(mil, 7)->acumulado, r2(movimento("222110200", 1, 12) / 1000.0), 1e-9);
    EXPECT_NEAR(LinhaPorOrdem(mil, 1)->acumulado, r2(LinhaPorOrdem(mil, 2)->acumulado + LinhaPorOrdem(mil, 5)->acumulado),
                1e-9);
    // The chamber has no credit operations of its own.
    p.ANX4_Divisor = 1;
    p.EntidadeSelecionada = QStringLiteral("2");
    for (const LinhaAnx4 &l : TRGF_ANX4::Calcula(modulo->Conexao, p))
        EXPECT_EQ(l.acumulado, 0) << l.ordem;
    // A code that is not a number never reaches the SQL.
    p.EntidadeSelecionada = QStringLiteral("2 OR 1=1");
    EXPECT_THROW(TRGF_ANX4::Calcula(modulo->Conexao, p), std::invalid_argument);
}

// Each line's figure is what its FILTRO statement sums (every posting of an
// account listed under the line for the exercise, with its account in the
// chart and its entity registered), whatever the lists repeat or leave out.
TEST_F(Rgf04Run, EngineAgreesWithEachLinesStatementOnOrphansRepeatsAndOtherLists)
{
    TAnx4Parametros p;
    p.ANX4_DataInicial = QDate(kAno, 1, 1);
    p.ANX4_DataFinal = QDate(kAno, 12, 31);
    const std::vector<LinhaAnx4> antes = TRGF_ANX4::Calcula(modulo->Conexao, p);
    ASSERT_NE(LinhaPorOrdem(antes, 10)->acumulado, 0);
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = 99")), QStringLiteral("0"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '999999999'")), QStringLiteral("0"));
    for (const char *lista : {
             "9001, 'RGF04', '2014', 7, '222110200', 'U'",   // the same account twice on one line
             "9002, 'RGF04', '2014', 7, '222110300', 'S'",   // line 10's account on line 7 too
             "9003, 'RGF04', '2013', 15, '222110200', 'S'",  // another exercise's list
             "9004, 'RGF04', '2014', 16, '222110200', 'X'",  // a type that is not listed
             "9005, 'RGF04', '2014', 27, '999999999', 'S'",  // an account the chart lacks
             "9006, 'RGF04', '2014', 95.1, '222110200', 'S'" // not a line
         })
        exec(QStringLiteral("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (%1)").arg(lista));
    for (const char *lancamento : {
             "990001, 99, 1, '222110200', '2014-03-10', 0, 1000", // an entity that is not registered
             "990002, NULL, 1, '222110300', '2014-03-10', 0, 2000", // no entity
             "990003, 1, 1, '999999999', '2014-03-10', 0, 4000"   // an account the chart lacks
         })
        exec(QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI) VALUES (%1)")
                 .arg(lancamento));

    const std::vector<LinhaAnx4> l = TRGF_ANX4::Calcula(modulo->Conexao, p);
    EXPECT_NEAR(LinhaPorOrdem(l, 7)->acumulado, LinhaPorOrdem(antes, 7)->acumulado + LinhaPorOrdem(antes, 10)->acumulado,
                0.001);
    EXPECT_EQ(LinhaPorOrdem(l, 10)->acumulado, LinhaPorOrdem(antes, 10)->acumulado);
    for (int o : {15, 16, 27})
        EXPECT_EQ(LinhaPorOrdem(l, o)->acumulado, 0) << o;
    for (const LinhaAnx4 &linha : l)
        if (linha.contas)
            EXPECT_NEAR(linha.acumulado, r2(scalar(linha.filtro).toDouble()), 0.001) << linha.ordem;
}

TEST(Rgf04Formulas, TotalsFromLeftToRightWithMissingLinesAsZero)
{
    struct Caso {
        const char *formula;
        double esperado;
    };
    auto linhas = [] {
        std::vector<LinhaAnx4> l = TRGF_ANX4::LinhasPadrao();
        LinhaPorOrdem(l, 3)->periodo = 10;
        LinhaPorOrdem(l, 4)->periodo = 4;
        return l;
    };
    for (const Caso &c : {Caso{"3+4+", 14}, Caso{"3-4+", -6}, Caso{"3+4-", 6}, Caso{"SOMA(3:4)", 14}, Caso{"3+4", 10},
                          Caso{"3+99+", 10}, Caso{"3/12/", 0}, Caso{"3+4*", 40}}) {
        SCOPED_TRACE(c.formula);
        std::vector<LinhaAnx4> l = linhas();
        TRGF_ANX4::Soma_Linhas(l, 2, QString::fromLatin1(c.formula));
        EXPECT_DOUBLE_EQ(LinhaPorOrdem(l, 2)->periodo, c.esperado);
    }
    std::vector<LinhaAnx4> l = linhas();
    EXPECT_ANY_THROW(TRGF_ANX4::Soma_Linhas(l, 2, QStringLiteral("3+x+")));
}

TEST_F(Rgf04Run, FourMonthPeriodsAndSemesterAgainstAnnexIIIsRevenueAndTheLimits)
{
    struct Caso {
        int op, indice;
        rreo::PeriodoAnexo periodo;
        const char *nome, *colunaRcl;
    };
    const std::vector<Caso> casos = {{0, 0, {rreo::TipoPeriodo::Quadrimestre, 1}, "Q1", "BIM2"},
                                     {0, 1, {rreo::TipoPeriodo::Quadrimestre, 2}, "Q2", "BIM4"},
                                     {0, 2, {rreo::TipoPeriodo::Quadrimestre, 3}, "Q3", "BIM6"},
                                     {1, 0, {rreo::TipoPeriodo::Semestre, 1}, "S1", "BIM3"}};
    std::vector<LinhaAnx4> ultimas;
    double rclS1 = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        calculaRcl(c.periodo);
        TRGF04Impressao &r = novoRun();
        r.c.op = c.op;
        (c.op == 0 ? r.c.comboQ : r.c.comboS) = c.indice;
        // Typed in the grid: prohibited operations of the period (SEQ 1) and
        // of earlier periods (SEQ 2), revenue anticipation (SEQ 3).
        r.BitBtn3Click();
        ASSERT_EQ(r.parametros.size(), 3u);
        const double s1 = 12345.67, s2 = 2000, s3 = 98765.43;
        for (auto &p : r.parametros) {
            double &col = c.op == 1 ? (c.indice == 0 ? p.quad2 : p.quad3) : (c.indice == 0 ? p.quad1 : c.indice == 1 ? p.quad2 : p.quad3);
            col = p.seq == 1 ? s1 : p.seq == 2 ? s2 : s3;
        }
        ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
        const std::vector<LinhaAnx4> &l = r.linhas();
        // The RCL is annex III's stored one, to the cent.
        const double rcl = rclGuardada(QString::fromLatin1(c.colunaRcl));
        ASSERT_GT(rcl, 0);
        EXPECT_NEAR(LinhaPorOrdem(l, 30)->periodo, rcl, 0.005);
        EXPECT_EQ(LinhaPorOrdem(l, 30)->acumulado, 100);
        // The Senate's limits: 16 % (alert 14,4 %) and 7 % of the RCL.
        EXPECT_NEAR(LinhaPorOrdem(l, 60)->periodo, rcl * 0.16, 0.005);
        EXPECT_EQ(LinhaPorOrdem(l, 60)->acumulado, 16);
        EXPECT_NEAR(LinhaPorOrdem(l, 70)->periodo, rcl * 0.144, 0.005);
        EXPECT_EQ(LinhaPorOrdem(l, 70)->acumulado, 14.4);
        EXPECT_NEAR(LinhaPorOrdem(l, 90)->periodo, rcl * 0.07, 0.005);
        EXPECT_EQ(LinhaPorOrdem(l, 90)->acumulado, 7);
        // The typed operations and the totals considered.
        const double ia = LinhaPorOrdem(l, 1)->acumulado, iia = LinhaPorOrdem(l, 20)->acumulado;
        EXPECT_NEAR(LinhaPorOrdem(l, 41)->periodo, s1, 1e-6);
        EXPECT_NEAR(LinhaPorOrdem(l, 42)->periodo, s2, 1e-6);
        EXPECT_NEAR(LinhaPorOrdem(l, 40)->periodo, s1 + s2, 1e-6);
        EXPECT_NEAR(LinhaPorOrdem(l, 50)->periodo, ia + s1, 1e-4);
        EXPECT_NEAR(LinhaPorOrdem(l, 50)->acumulado, (ia + s1) / rcl * 100, 1e-4);
        EXPECT_NEAR(LinhaPorOrdem(l, 80)->periodo, s3, 1e-6);
        EXPECT_NEAR(LinhaPorOrdem(l, 80)->acumulado, s3 / rcl * 100, 1e-4);
        EXPECT_NEAR(LinhaPorOrdem(l, 100)->periodo, ia + s1 + iia, 1e-4);
        // The demo's operations stay within the limit and below the alert.
        EXPECT_LT(LinhaPorOrdem(l, 50)->acumulado, 14.4);
        EXPECT_LT(LinhaPorOrdem(l, 80)->acumulado, 7);
        // The summary rows annex VII prints, in reais.
        EXPECT_NEAR(anexo7(8, "VALOR01"), ia + s1, 1e-4);
        EXPECT_NEAR(anexo7(8, "VALOR02"), LinhaPorOrdem(l, 50)->acumulado, 1e-4);
        EXPECT_NEAR(anexo7(9, "VALOR01"), s3, 1e-4);
        EXPECT_NEAR(anexo7(10, "VALOR01"), rcl * 0.16, 0.005);
        EXPECT_NEAR(anexo7(11, "VALOR01"), rcl * 0.07, 0.005);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnexo04Apuracao), golden(QStringLiteral("ANX04_%1.txt").arg(c.nome))));
        // The PDF, named by the period.
        EXPECT_TRUE(r.ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX04_") +
                                           PeriodoRGF{c.op == 0 ? TipoPeriodoRGF::Quadrimestral : TipoPeriodoRGF::Semestral,
                                                      c.indice, kAno}
                                               .sufixoPdf()));
        const QString pdf = testsupport::textoPdf(r.ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DOS LIMITES")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Abertura de Crédito")));
        EXPECT_EQ(pdf.contains(QStringLiteral("No Semestre")), c.op == 1);
        EXPECT_EQ(ctx->ultimoCodigoPortal, QStringLiteral("RGF_ANX4"));
        ultimas = l;
        rclS1 = rcl;
    }
    // AN04 of the last run (the first semester): one record per exported
    // line, in reais; every record's third amount is ACUMULADO, which on the
    // checking lines is the share of the RCL.
    QFile f(dir.path() + QStringLiteral("/AN04-559.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1 + 18);
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_EQ(linhas.at(i).size(), 69);
    for (const auto &[codigo, ordem] : {std::pair{"OpCreAntRe", 80}, std::pair{"OperVedada", 40}, std::pair{"CIAbertCre", 7}})
        EXPECT_TRUE(linhas.contains(QStringLiteral("04Rec") + QLatin1String(codigo) + QStringLiteral("201406+000000000000000+000000000000000") +
                                    FormataValorSinal(LinhaPorOrdem(ultimas, ordem)->acumulado)))
            << codigo;
    EXPECT_NEAR(LinhaPorOrdem(ultimas, 80)->acumulado, 98765.43 / rclS1 * 100, 1e-4);
    EXPECT_TRUE(testsupport::matchesGolden(linhas.mid(1).join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                           golden(QStringLiteral("AN04-559_S1.txt"))));
}

TEST_F(Rgf04Run, WithoutAnnexIIIsRevenueNothingIsSummarised)
{
    ctx->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    const bool havia = ctx->tabelas().exists(kAnexo04);
    TRGF04Impressao &r = novoRun();
    r.c.comboQ = 1;
    EXPECT_FALSE(r.BtnImprimirClick());
    EXPECT_TRUE(recorder->texts().join('\n').contains(QStringLiteral("Favor Calcular o Anexo III da Portaria")));
    // A run that stops stores nothing: neither the engine's table nor the
    // summary; no preview is made.
    EXPECT_EQ(ctx->tabelas().exists(kAnexo04), havia);
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7));
    EXPECT_EQ(ui.visualizacoes, 0);
    // No period chosen: told, nothing runs.
    TRGF04Impressao &s = novoRun();
    s.c.op = 1;
    EXPECT_FALSE(s.BtnImprimirClick());
    EXPECT_TRUE(recorder->texts().contains(kInformeSemestre));
}

TEST_F(Rgf04Run, ThousandsDivideTheStoredTableOnceAndTheSummaryStaysInReais)
{
    calculaRcl({rreo::TipoPeriodo::Quadrimestre, 3});
    TRGF04Impressao &r = novoRun();
    r.c.comboQ = 2;
    r.c.grunid = 1;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    const std::vector<LinhaAnx4> &reais = r.linhas();
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(kAnexo04Apuracao, t));
    const std::vector<LinhaAnx4> mil = TRGF_ANX4::DoDataSet(t);
    EXPECT_NEAR(LinhaPorOrdem(mil, 1)->acumulado, r2(LinhaPorOrdem(reais, 1)->acumulado / 1000), 1e-9);
    EXPECT_NEAR(LinhaPorOrdem(mil, 30)->periodo, LinhaPorOrdem(reais, 30)->periodo / 1000, 1e-4);
    EXPECT_EQ(LinhaPorOrdem(mil, 60)->acumulado, 16);
    EXPECT_NEAR(anexo7(10, "VALOR01"), LinhaPorOrdem(reais, 60)->periodo, 1e-4);
    QFile f(dir.path() + QStringLiteral("/AN04-559.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(f.readAll())
                    .contains(QStringLiteral("04RecCIAbertCre201412+000000000000000+000000000000000") +
                              FormataValorSinal(LinhaPorOrdem(reais, 7)->acumulado)));
}

TEST_F(Rgf04Run, SigapSemesterRunStoresItsCopiesAndClosesAndTheCatalogueRunsIt)
{
    calculaRcl({rreo::TipoPeriodo::Semestre, 2});
    GeraSIGAP = true;
    TRGF04Impressao &r = novoRun();
    r.Tag = 2;
    r.FormShow();
    // The SIGAP export sets the period itself; the form locks the choices.
    EXPECT_FALSE(r.c.opHabilitado);
    EXPECT_FALSE(r.c.ckmsVisivel);
    r.c.op = 1;
    r.c.comboS = 1;
    const bool ok = r.BtnImprimirClick();
    GeraSIGAP = false;
    ASSERT_TRUE(ok) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(ctx->tabelas().exists(QStringLiteral("SEM7_RGF_ANEXO04_SIGAP.XML")));
    EXPECT_EQ(ui.fechamentos, 1);

    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Semestre, 2};
    const rreo::ResultadoAnexo res = rreo::ProcuraAnexo(QStringLiteral("RGF4"))->executa(pedido, *ctx, ui);
    EXPECT_TRUE(res.concluido);
    EXPECT_TRUE(res.pdf.endsWith(QStringLiteral("STN_RGF_ANX04_7SEM.PDF")));
    EXPECT_TRUE(res.arquivoTexto.endsWith(QStringLiteral("AN04-559.TXT")));
    // A TCE-MS run stores the complete table for the export and flags the annex.
    EXPECT_TRUE(FazAnexoRGF[4]);
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(kAnexo04, t));
    EXPECT_GT(LinhaPorOrdem(TRGF_ANX4::DoDataSet(t), 60)->periodo, 0);
}

TEST_F(Rgf04Run, MaranhaoWorkbookOfASemesterSitsOneRowLower)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MA'"));
    calculaRcl({rreo::TipoPeriodo::Semestre, 1});
    QFile arquivo(dir.path() + QStringLiteral("/tce.xls"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ui.caminho = arquivo.fileName();
    ctx = std::make_unique<ContextoRgfTeste>(dir.path());
    TRGF04Impressao &r = novoRun();
    r.c.op = 1;
    r.c.comboS = 0;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(ui.p.folha, 8);
    EXPECT_DOUBLE_EQ(ui.p.celulas["C20"].toDouble(), LinhaPorOrdem(r.linhas(), 7)->periodo);
    EXPECT_DOUBLE_EQ(ui.p.celulas["D20"].toDouble(), LinhaPorOrdem(r.linhas(), 7)->acumulado);
    EXPECT_DOUBLE_EQ(ui.p.celulas["C44"].toDouble(), LinhaPorOrdem(r.linhas(), 30)->periodo);
    EXPECT_FALSE(ui.p.celulas["A53"].toString().isEmpty());
}

} // namespace
