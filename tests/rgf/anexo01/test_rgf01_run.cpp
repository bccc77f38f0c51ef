// RGF annex I through its print run on the demo databases (2014 and 2013,
// state SP; entity 1 the city hall, 2 the chamber, 3 the pension
// institute), with the program's data module and store: the statement
// against SQL sums, the RCL as annex III stored it, the limits by branch,
// the history per branch, the summary rows written only by a completed run,
// the unit divided once, the monthly analysis, the stored golden dumps, the
// PDF's text and AN01-559.TXT.

#include "shell/ShellFixture.h"
#include "support/DemoDatabases.h"
#include "support/GoldenDump.h"
#include "rgf/comum/RunRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/EstadoPrincipal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numeric>
#include <map>

using namespace rgf;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome)
{
    return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo01/golden/") + nome;
}

using testrgf::ContextoTeste;
using testrgf::textoPdf;
using testrgf::UiFalsa;

// Liquidated personnel expense by month as the database sums it, for a
// category condition and an entity condition over C (DESDIS).
std::array<double, 12> somaMeses(TSQLConnection &c, const QString &condicao)
{
    std::array<double, 12> m{};
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT EXTRACT(MONTH FROM L.DATAE), CAST(SUM(L.VADEM) AS DOUBLE PRECISION) FROM VIEWLIQ L "
                                 "JOIN DESPES B ON B.PKEMP = L.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA WHERE ") +
                  condicao + QStringLiteral(" GROUP BY 1"));
    q.Open();
    for (; !q.Eof(); q.Next())
        m[size_t(q.Fields()[0]->AsInteger() - 1)] = q.Fields()[1]->AsFloat();
    q.Close();
    return m;
}

double r2(double v) { return std::round(v * 100.0) / 100.0; }

class Rgf01Run : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        ASSERT_TRUE(TemBancoAnterior);
        ctx = std::make_unique<ContextoTeste>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }

    TRGF01Impressao &novoRun()
    {
        run = std::make_unique<TRGF01Impressao>(*ctx, ui);
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    bool imprime(int op, int indice, int grunid = 0)
    {
        TRGF01Impressao &r = novoRun();
        r.c.op = op;
        (op == 0 ? r.c.comboM : op == 1 ? r.c.comboQ : r.c.comboS) = indice;
        r.c.grunid = grunid;
        return r.BtnImprimirClick();
    }
    double totalTOT(const QString &coluna)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(QStringLiteral("RREO_ANEXO03_TOT.XML"), t));
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ANO")->AsInteger() == kAno)
                return t.FieldByName(coluna)->AsFloat();
        return -1;
    }
    QString dump(const QString &chave)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(chave, t)) << chave.toStdString();
        return testsupport::dumpTable(t, chave);
    }
    double anexo7(int ordem, const char *campo)
    {
        TClientDataSet t;
        if (!ctx->tabelas().load(kAnexo7, t) || !t.Locate("ORDEM", {ordem}))
            return -1;
        return t.FieldByName(campo)->IsNull() ? -2 : t.FieldByName(campo)->AsFloat();
    }

    // AN01-559.TXT without its header record (which carries the time of writing).
    QString an01SemCabecalho()
    {
        QFile f(dir.path() + QStringLiteral("/AN01-559.TXT"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return linhas.mid(1).join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    QTemporaryDir dir;
    UiFalsa ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<TRGF01Impressao> run;
};

TEST_F(Rgf01Run, FourMonthPeriodsAndSemesterOfTheExecutiveAgainstSqlAndAnnexIII)
{
    struct Caso {
        int op, indice;
        const char *nome, *colunaRcl;
        int mesFinal;
    };
    const std::vector<Caso> casos = {{1, 0, "Q1", "BIM2", 4}, {1, 1, "Q2", "BIM4", 8}, {1, 2, "Q3", "BIM6", 12},
                                     {2, 0, "S1", "BIM3", 6}};
    // The executive leaves the chamber's allocations out.
    const QString executivo = QStringLiteral("C.EMPRESA NOT IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 2)");
    const std::array<double, 12> ativoAtual = somaMeses(
        modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1%' AND NOT (B.CATEC LIKE '3.1.__.01%' OR B.CATEC LIKE "
                                        "'3.1.__.03%' OR B.CATEC LIKE '3.1.__.05%' OR B.CATEC LIKE '3.1.__.09%' OR "
                                        "(B.CATEC LIKE '3.1.__.08%' AND C.TIPO = 'PR')) AND ") +
                             executivo);
    const std::array<double, 12> ativoAnterior = somaMeses(
        modulo->ConexaoAnt, QStringLiteral("B.CATEC LIKE '3.1%' AND NOT (B.CATEC LIKE '3.1.__.01%' OR B.CATEC LIKE "
                                           "'3.1.__.03%' OR B.CATEC LIKE '3.1.__.05%' OR B.CATEC LIKE '3.1.__.09%' OR "
                                           "(B.CATEC LIKE '3.1.__.08%' AND C.TIPO = 'PR')) AND ") +
                                executivo);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        const QuadroAnx1 &q = run->quadro();
        // Current months of the active personnel line.
        for (int m = 0; m < 12; ++m)
            EXPECT_NEAR(q.linha(2)->valores[size_t(12 + m)], r2(ativoAtual[size_t(m)]), 0.005) << m;
        // The previous exercise only where the window reaches into it
        // (December also holds what was left unliquidated at its end).
        if (c.mesFinal < 12) {
            for (int m = c.mesFinal; m < 11; ++m)
                EXPECT_NEAR(q.linha(2)->valores[size_t(m)], r2(ativoAnterior[size_t(m)]), 0.005) << m;
        }
        double janela = 0;
        for (int col = c.mesFinal + 1; col <= c.mesFinal + 12; ++col)
            janela += q.linha(2)->valores[size_t(col - 1)];
        EXPECT_NEAR(q.total(2), janela, 0.005);
        // Line 1 = 2 + 3 + 4, line 30 = 1 - 5, line 40 = 30 (+ year-end unpaid in December).
        EXPECT_NEAR(q.total(1), q.total(2) + q.total(3) + q.total(4), 0.01);
        EXPECT_NEAR(q.total(30), q.total(1) - q.total(5), 0.01);
        const double restos = c.mesFinal == 12 ? q.linha(1)->restos - q.linha(5)->restos : 0.0;
        EXPECT_NEAR(q.total(40), q.total(30) + restos, 0.01);
        if (c.mesFinal == 12) {
            EXPECT_GT(q.linha(1)->restos, 0);
        }
        // The RCL is annex III's stored for the period, to the cent, and the
        // percentage and limits follow from it.
        const double rcl = totalTOT(QString::fromLatin1(c.colunaRcl));
        EXPECT_GT(rcl, 0);
        EXPECT_DOUBLE_EQ(q.total(50), rcl);
        EXPECT_NEAR(q.total(60), q.total(40) / rcl * 100.0, 1e-4);
        EXPECT_NEAR(q.total(70), rcl * 0.54, 1e-4);
        EXPECT_NEAR(q.total(80), rcl * 0.513, 1e-4);
        EXPECT_NEAR(q.total(90), rcl * 0.486, 1e-4);
        EXPECT_EQ(q.linha(70)->nocat, QStringLiteral("LIMITE MÁXIMO (incisos I, II e III do art.20 da LRF) - <54%>"));
        // Summary rows in reais.
        EXPECT_NEAR(anexo7(1, "VALOR01"), q.total(40), 0.01);
        EXPECT_NEAR(anexo7(1, "VALOR02"), q.total(60), 1e-4);
        EXPECT_NEAR(anexo7(2, "VALOR01"), q.total(70), 0.01);
        EXPECT_NEAR(anexo7(30, "VALOR01"), q.total(90), 0.01);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx1Print), golden(QStringLiteral("PRINT_%1.txt").arg(c.nome))));
        // The PDF, named by the period.
        EXPECT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX01_") + PeriodoRGF{TipoPeriodoRGF(c.op), c.indice, kAno}.sufixoPdf()));
        const QString pdf = textoPdf(run->ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DA DESPESAS COM PESSOAL")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("SANTA AURORA - PODER EXECUTIVO")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL ( V )")));
        EXPECT_EQ(pdf.contains(QStringLiteral("NÃO PROCESSADOS")), c.mesFinal == 12);
        // The executive's import file, in cents, dated at the period's end.
        EXPECT_TRUE(testsupport::matchesGolden(an01SemCabecalho(), golden(QStringLiteral("AN01-559_%1.txt").arg(c.nome))));
    }
    // One history row per period printed (the semester as the third), all of
    // the executive.
    TClientDataSet h;
    CarregaHistorico(ctx->tabelas(), h);
    const auto regs = LeHistorico(h);
    EXPECT_EQ(regs.size(), 3u);
    for (const auto &r : regs)
        EXPECT_EQ(r.poder, QStringLiteral("E"));
    EXPECT_EQ(ctx->publicacoes, 4);
}

TEST_F(Rgf01Run, ChamberReadsTheStoredRevenueAndKeepsItsOwnHistoryAndFileKind)
{
    // Without the revenue stored for the period the chamber's run stops:
    // nothing of the annex is stored, the summary stays as it was.
    EntidadeSelecionada = QStringLiteral("2");
    ctx = std::make_unique<ContextoTeste>(dir.path());
    ctx->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(imprime(1, 1));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Favor Calcular o Anexo III da Portaria")));
    EXPECT_FALSE(ctx->tabelas().exists(kAnx1Print));
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7));
    EXPECT_EQ(ui.visualizacoes, 0);

    // The executive computes and stores the revenue; then the chamber reads it.
    EntidadeSelecionada.clear();
    ctx = std::make_unique<ContextoTeste>(dir.path());
    ASSERT_TRUE(imprime(1, 1));
    const double dtpExecutivo = run->quadro().total(40);
    EntidadeSelecionada = QStringLiteral("2");
    ctx = std::make_unique<ContextoTeste>(dir.path());
    ASSERT_TRUE(imprime(1, 1)) << recorder->texts().join(" | ").toStdString();
    const QuadroAnx1 &q = run->quadro();
    EXPECT_EQ(run->poder(), Poder::Camara);
    const double rcl = totalTOT(QStringLiteral("BIM4"));
    EXPECT_DOUBLE_EQ(q.total(50), rcl);
    EXPECT_NEAR(q.total(70), rcl * 0.06, 1e-4);
    EXPECT_NEAR(q.total(80), rcl * 0.057, 1e-4);
    EXPECT_NEAR(q.total(90), rcl * 0.054, 1e-4);
    EXPECT_EQ(q.linha(90)->nocat, QStringLiteral("LIMITE DE ALERTA (inciso II do § 1º do art.59 da LRF) - <5,4%>"));
    // Only the chamber's own allocations (entity 2).
    const std::array<double, 12> camara =
        somaMeses(modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1%' AND C.EMPRESA = 2"));
    for (int m = 0; m < 12; ++m)
        EXPECT_NEAR(q.linha(1)->valores[size_t(12 + m)], r2(camara[size_t(m)]), 0.01) << m;
    EXPECT_LT(q.total(40), dtpExecutivo);
    EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx1Print), golden(QStringLiteral("PRINT_Q2_camara.txt"))));
    // Its history row stands beside the executive's.
    TClientDataSet h;
    CarregaHistorico(ctx->tabelas(), h);
    QStringList poderes;
    for (const auto &r : LeHistorico(h))
        poderes << QStringLiteral("%1/%2/%3").arg(r.ano).arg(r.quadrimestre).arg(r.poder);
    poderes.sort();
    EXPECT_EQ(poderes, (QStringList{QStringLiteral("2014/2/C2"), QStringLiteral("2014/2/E")}));
    // AN01: the legislative kind, amounts in cents, the header of the RGF.
    QFile f(dir.path() + QStringLiteral("/AN01-559.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 1);
    EXPECT_EQ(linhas.at(0).size(), 239);
    for (int i = 1; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas.at(i).size(), 69);
        EXPECT_EQ(linhas.at(i).mid(2, 3), QStringLiteral("DCA"));
    }
    EXPECT_TRUE(testsupport::matchesGolden(linhas.mid(1).join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                           golden(QStringLiteral("AN01-559_Q2_camara.txt"))));
}

// The chamber over the other periods and the two months: each after the
// executive's run of the same period has stored the revenue; its own
// allocations, its limits, its history row and its stored statement.
TEST_F(Rgf01Run, ChamberOverEveryPeriodAndMonth)
{
    struct Caso {
        int op, indice;
        const char *nome;
    };
    const std::vector<Caso> casos = {{1, 0, "Q1"}, {1, 2, "Q3"}, {2, 0, "S1"}, {0, 5, "M6"}, {0, 11, "M12"}};
    const std::array<double, 12> camara = somaMeses(modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1%' AND C.EMPRESA = 2"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EntidadeSelecionada.clear();
        ctx = std::make_unique<ContextoTeste>(dir.path());
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        EntidadeSelecionada = QStringLiteral("2");
        ctx = std::make_unique<ContextoTeste>(dir.path());
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        EXPECT_EQ(run->poder(), Poder::Camara);
        if (c.op == 0) {
            const QuadroMensal &m = run->quadroMensal();
            EXPECT_GT(m.total(20), 0);
            EXPECT_NEAR(m.total(40), m.total(20) * 0.06, 1e-4);
            EXPECT_NEAR(m.linha(1)->valores[11], r2(camara[size_t(c.indice)]), 0.01);
            EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx1Mensal), golden(QStringLiteral("MENSAL_%1_camara.txt").arg(c.nome))));
            continue;
        }
        const QuadroAnx1 &q = run->quadro();
        const PeriodoRGF p{TipoPeriodoRGF(c.op), c.indice, kAno};
        EXPECT_DOUBLE_EQ(q.total(50), totalTOT(p.colunaRcl()));
        EXPECT_NEAR(q.total(70), q.total(50) * 0.06, 1e-4);
        for (int m = 0; m < p.mesFinal(); ++m)
            EXPECT_NEAR(q.linha(1)->valores[size_t(12 + m)], r2(camara[size_t(m)]), 0.01) << m;
        EXPECT_NEAR(anexo7(1, "VALOR01"), q.total(40), 0.01);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx1Print), golden(QStringLiteral("PRINT_%1_camara.txt").arg(c.nome))));
    }
    // One history row per branch and period: the semester counts as the third.
    TClientDataSet h;
    CarregaHistorico(ctx->tabelas(), h);
    QStringList poderes;
    for (const auto &r : LeHistorico(h))
        poderes << QStringLiteral("%1/%2").arg(r.quadrimestre).arg(r.poder);
    poderes.sort();
    EXPECT_EQ(poderes, (QStringList{QStringLiteral("1/C2"), QStringLiteral("1/E"), QStringLiteral("3/C2"), QStringLiteral("3/E")}));
}

TEST_F(Rgf01Run, ThousandsDivideOnceAndTheSummaryStaysInReais)
{
    ASSERT_TRUE(imprime(1, 0, 0));
    const double dtp = run->quadro().total(40), rcl = run->quadro().total(50), perc = run->quadro().total(60);
    ASSERT_TRUE(imprime(1, 0, 1));
    TClientDataSet p;
    ASSERT_TRUE(ctx->tabelas().load(kAnx1Print, p));
    ASSERT_TRUE(p.Locate("SEQ", {40}));
    EXPECT_NEAR(p.FieldByName("TOTAL")->AsFloat(), dtp / 1000.0, 1e-4);
    ASSERT_TRUE(p.Locate("SEQ", {50}));
    EXPECT_NEAR(p.FieldByName("TOTAL")->AsFloat(), rcl / 1000.0, 1e-4);
    ASSERT_TRUE(p.Locate("SEQ", {60}));
    EXPECT_NEAR(p.FieldByName("TOTAL")->AsFloat(), perc, 1e-4);
    EXPECT_NEAR(anexo7(1, "VALOR01"), dtp, 0.01);
    EXPECT_NEAR(anexo7(1, "VALOR02"), perc, 1e-4);
    // The import file in reais, in cents, whatever the unit printed.
    QFile f(dir.path() + QStringLiteral("/AN01-559.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("01DESRCL       201404+000000000000000") +
                               FormataValorSinal(rcl) + QStringLiteral("+000000000000000")));
}

TEST_F(Rgf01Run, ConsolidatedLimitsAndADamagedHistoryTold)
{
    // A history that cannot be read: the print goes on, says so, and leaves it as it was.
    TClientDataSet lixo;
    lixo.FieldDefs().Add("X", ftString, 5);
    lixo.CreateDataSet();
    ctx->tabelas().save(kAnx1Historico, lixo);
    exec(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = 'nao e um pacote' WHERE NOMEARQUIVO LIKE '%RGF_ANEXO01_TPD.XML'"));
    TRGF01Impressao &r = novoRun();
    r.c.op = 1;
    r.c.comboQ = 2;
    r.comboChange();
    EXPECT_TRUE(r.c.pnlConsolidado);
    EXPECT_FALSE(r.c.btnImprimirHabilitado);
    ASSERT_TRUE(r.btnConsolidadoClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(r.poder(), Poder::Consolidado);
    const QuadroAnx1 &q = r.quadro();
    EXPECT_NEAR(q.total(70), q.total(50) * 0.60, 1e-4);
    EXPECT_NEAR(q.total(80), q.total(50) * 0.57, 1e-4);
    EXPECT_NEAR(q.total(90), q.total(50) * 0.54, 1e-4);
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("RGF_ANEXO01_TPD.XML")));
    EXPECT_TRUE(textoPdf(r.ultimoPdf()).contains(QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESAS COM PESSOAL")));
}

TEST_F(Rgf01Run, MonthlyAnalysisOfJuneAndDecember)
{
    for (int mes : {6, 12}) {
        SCOPED_TRACE(mes);
        ASSERT_TRUE(imprime(0, mes - 1)) << recorder->texts().join(" | ").toStdString();
        const QuadroMensal &q = run->quadroMensal();
        ASSERT_FALSE(q.faltaRcl);
        EXPECT_EQ(q.titulos.last(), QStringLiteral("%1/2014").arg(Mes_Abreviado(mes)));
        EXPECT_EQ(q.titulos.first(), mes == 12 ? QStringLiteral("JAN/2014") : QStringLiteral("JUL/2013"));
        // RCL (V) is annex III's twelve months ending in the month.
        EXPECT_DOUBLE_EQ(q.total(20), totalTOT(QStringLiteral("MES%1").arg(mes)));
        EXPECT_NEAR(q.total(18), q.total(1) - q.total(5), 0.01);
        const double rp = mes == 12 ? q.linha(1)->valorRP - q.linha(5)->valorRP : 0.0;
        EXPECT_NEAR(q.total(19), q.total(18) + rp, 0.01);
        EXPECT_NEAR(q.total(30), q.total(19) / q.total(20) * 100.0, 1e-4);
        EXPECT_NEAR(q.total(40), q.total(20) * 0.54, 1e-4);
        // The month agrees with the four-month statement's month column.
        TClientDataSet t;
        ASSERT_TRUE(ctx->tabelas().load(kAnx1Mensal, t));
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnx1Mensal), golden(QStringLiteral("MENSAL_M%1.txt").arg(mes))));
        EXPECT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX01_%1MES.PDF").arg(mes)));
        EXPECT_TRUE(textoPdf(run->ultimoPdf()).contains(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL")));
    }
}

TEST_F(Rgf01Run, SigapRunStoresItsCopyAndCloses)
{
    GeraSIGAP = true;
    TRGF01Impressao &r = novoRun();
    r.Tag = 2;
    r.c.op = 2;
    r.c.comboS = 0;
    const bool ok = r.BtnImprimirClick();
    GeraSIGAP = false;
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ctx->tabelas().exists(QStringLiteral("SEM1_RGF_ANEXO01_SIGAP.XML")));
    EXPECT_EQ(ui.fechamentos, 1);
}

TEST_F(Rgf01Run, CatalogueRunsAnnexIHeadless)
{
    rgf::RegistraRGF();
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(QStringLiteral("RGF1"));
    ASSERT_TRUE(d && d->construido());
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Quadrimestre, 3};
    const rreo::ResultadoAnexo res = d->executa(pedido, *ctx, ui);
    EXPECT_TRUE(res.concluido);
    EXPECT_TRUE(res.pdf.endsWith(QStringLiteral("STN_RGF_ANX01_3QUAD.PDF")));
    EXPECT_TRUE(res.arquivoTexto.endsWith(QStringLiteral("AN01-559.TXT")));
}

} // namespace

namespace {

// A previous exercise's database that exists but is damaged is no missing
// one: the statement stops with the file and the cause, and stores nothing.
TEST_F(Rgf01Run, ADamagedPreviousDatabaseStopsTheStatementNamingItsFile)
{
    modulo->ConexaoAnt.Close();
    const QString caminho = inst->databasePath(kAno - 1);
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(8192, 'x'));
    }
    recorder->clear();
    EXPECT_FALSE(imprime(1, 0));
    const QString todas = recorder->texts().join(QStringLiteral(" | "));
    EXPECT_TRUE(todas.contains(QStringLiteral("A Base de Dados do ano anterior (2013) está danificada"))) << todas.toStdString();
    EXPECT_TRUE(todas.contains(caminho)) << todas.toStdString();
    EXPECT_FALSE(ctx->tabelas().exists(kAnx1Print));
}

// Damaged further in, where only the reading of the previous year's postings
// meets it: told the same way, never in the engine's words ("page appears
// encrypted") nor as a call to update the previous exercise's tables.
TEST_F(Rgf01Run, APreviousDatabaseDamagedFurtherInIsNamedWhenRead)
{
    modulo->ConexaoAnt.Close();
    const QString caminho = inst->databasePath(kAno - 1);
    testsupport::damageDataPagesOf(caminho, {QStringLiteral("DESPES"), QStringLiteral("DESLIQ"), QStringLiteral("DESPAG")},
                                   '\xFF');
    recorder->clear();
    EXPECT_FALSE(imprime(1, 0));
    const QString todas = recorder->texts().join(QStringLiteral(" | "));
    EXPECT_TRUE(todas.contains(QStringLiteral("A Base de Dados do ano anterior (2013) está danificada"))) << todas.toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("Arquivo: ") + caminho)) << todas.toStdString();
    EXPECT_FALSE(todas.contains(QStringLiteral("crypt")) || todas.contains(QStringLiteral("TABDEF"))) << todas.toStdString();
    EXPECT_FALSE(ctx->tabelas().exists(kAnx1Print));
}

} // namespace

namespace {

// Without the previous exercise's database: the months before the exercise
// hold only what was typed, and the run still completes.
class Rgf01SemAnterior : public Rgf01Run {
protected:
    bool withPrevious() const override { return false; }
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        ctx = std::make_unique<ContextoTeste>(dir.path());
    }
};

TEST_F(Rgf01SemAnterior, FirstFourMonthPeriodKeepsOnlyTheTypedPreviousMonths)
{
    EXPECT_FALSE(TemBancoAnterior);
    ASSERT_TRUE(imprime(1, 0)) << recorder->texts().join(" | ").toStdString();
    const QuadroAnx1 &q = run->quadro();
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(q.linha(2)->valores[size_t(m)], 0) << m;
    double janela = 0;
    for (int col = 5; col <= 16; ++col)
        janela += q.linha(2)->valores[size_t(col - 1)];
    EXPECT_NEAR(q.total(2), janela, 0.005);
    EXPECT_GT(q.total(50), 0);
    ASSERT_TRUE(imprime(0, 5)) << recorder->texts().join(" | ").toStdString();
    EXPECT_FALSE(run->quadroMensal().faltaRcl);
}

} // namespace

namespace {

using testrgf::UiMaranhao;

// State MA: the court's workbook gets the statement (sheet 2) and the monthly
// analysis (sheet 3) in the rows of their lines.
TEST_F(Rgf01Run, MaranhaoWorkbookCellsOfTheStatementAndTheMonth)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MA'"));
    QFile arquivo(dir.path() + QStringLiteral("/tce.xls"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    UiMaranhao uiMa;
    uiMa.caminho = arquivo.fileName();
    ctx = std::make_unique<ContextoTeste>(dir.path());
    TRGF01Impressao r(*ctx, uiMa);
    r.FormCreate();
    r.FormShow();
    r.c.op = 1;
    r.c.comboQ = 2;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    const QuadroAnx1 &q = r.quadro();
    EXPECT_EQ(uiMa.p.folha, 2);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["F19"].toDouble(), q.total(2));
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["F28"].toDouble(), q.total(50));
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["G16"].toDouble(), q.linha(2)->restos);
    EXPECT_EQ(uiMa.p.celulas.count("F31"), 0u);
    EXPECT_FALSE(uiMa.p.celulas["A33"].toString().isEmpty());

    uiMa.p.celulas.clear();
    r.c.op = 0;
    r.c.comboM = 5;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    const QuadroMensal &m = r.quadroMensal();
    EXPECT_EQ(uiMa.p.folha, 3);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["B19"].toDouble(), m.linha(2)->valores[0]);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["M19"].toDouble(), m.linha(2)->valores[11]);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["N19"].toDouble(), m.total(2));
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["B31"].toDouble(), m.total(20));
    EXPECT_EQ(uiMa.p.celulas.count("O19"), 0u);
}

} // namespace

namespace {

// The court's method of RO and PI (the demo's SUS transfers as the PACS/PSF
// links): the RCL that annex I recomputes and stores for its period is the
// one annex III computes and stores for the same choices, the programmes'
// deduction included.
TEST_F(Rgf01Run, CourtMethodKeepsTheRclThatAnnexIIIComputes)
{
    for (const char *uf : {"RO", "PI"}) {
        SCOPED_TRACE(uf);
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(uf)));
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(uf)), kAno - 1);
        ctx = std::make_unique<ContextoTeste>(dir.path());

        // Annex I without the court's method: the figure without the deduction.
        ASSERT_TRUE(imprime(1, 0)) << recorder->texts().join(" | ").toStdString();
        const double semMetodo = totalTOT(QStringLiteral("MES4"));

        rreo::TRREO03Impressao a3(*ctx, ui);
        a3.FormCreate();
        a3.FormShow();
        TClientDataSet par(QStringLiteral("cdsPAR"));
        ASSERT_TRUE(ctx->tabelas().load(rreo::kLinkRO, par));
        ASSERT_TRUE(par.Locate(QStringLiteral("SEQ"), {1}));
        par.Edit();
        par.FieldByName(QStringLiteral("CONTAS"))->SetAsString(QStringLiteral("002212"));
        par.Post();
        ctx->tabelas().save(rreo::kLinkRO, par);
        a3.c3.chRO = true;
        a3.c.combomes = 1; // the second bimester ends with April, as the first four-month period
        ASSERT_TRUE(a3.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
        const double anexo3 = totalTOT(QStringLiteral("MES4"));
        ASSERT_GT(anexo3, 0);
        ASSERT_GT(std::abs(anexo3 - semMetodo), 0.01) << "the demo's links must change the RCL";

        for (int op : {1, 0}) {
            TRGF01Impressao &r = novoRun();
            r.c.chRO = true;
            r.c.op = op;
            (op == 1 ? r.c.comboQ : r.c.comboM) = op == 1 ? 0 : 3;
            ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
            EXPECT_DOUBLE_EQ(totalTOT(QStringLiteral("MES4")), anexo3) << op;
            if (op == 1)
                EXPECT_DOUBLE_EQ(r.quadro().total(50), anexo3);
            else
                EXPECT_DOUBLE_EQ(r.quadroMensal().total(20), anexo3);
        }
    }
}

} // namespace

namespace {

// The chamber as the exercise's own entity (CADCLI's entity of type 2) with
// no entity chosen: its own allocations, in the statement and in the month.
TEST_F(Rgf01Run, ChamberThatIsTheExercisesEntityCountsOnlyItsAllocations)
{
    ASSERT_TRUE(imprime(1, 1)) << recorder->texts().join(" | ").toStdString(); // the executive stores the RCL
    ASSERT_TRUE(imprime(0, 5)) << recorder->texts().join(" | ").toStdString();
    for (int ano : {kAno, kAno - 1})
        exec(QStringLiteral("UPDATE CADCLI SET EMPRESA = 2"), ano);
    ctx = std::make_unique<ContextoTeste>(dir.path());
    const std::array<double, 12> camara = somaMeses(modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1%' AND C.EMPRESA = 2"));

    ASSERT_TRUE(imprime(1, 1)) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(run->poder(), Poder::Camara);
    const QuadroAnx1 &q = run->quadro();
    for (int m = 0; m < 8; ++m)
        EXPECT_NEAR(q.linha(1)->valores[size_t(12 + m)], r2(camara[size_t(m)]), 0.01) << m;
    EXPECT_LT(q.total(60), 6.0);

    ASSERT_TRUE(imprime(0, 5)) << recorder->texts().join(" | ").toStdString();
    EXPECT_NEAR(run->quadroMensal().linha(1)->valores[11], r2(camara[5]), 0.01);
}

} // namespace

namespace {

// The monthly analysis sums each line with its own conditions, not the
// four-month statement's: indemnities of kind 'CE' stay out of line 6, and
// line 8 counts only the earlier exercises' expense that fell due before the
// twelve months began.
TEST_F(Rgf01Run, MonthlyAnalysisSumsEachLineWithItsOwnConditions)
{
    // Two of the city hall's commitments of each kind, liquidated in the first half of the year.
    const QString doisEmpenhos = QStringLiteral(
        "(SELECT FIRST 2 B.PKEMP FROM DESPES B JOIN DESDIS C ON C.FICHA = B.FICHA WHERE B.CATEC LIKE '%1%' AND "
        "C.EMPRESA = 1 AND EXISTS (SELECT 1 FROM DESLIQ L WHERE L.PKEMP = B.PKEMP AND L.DATAE < '01.07.2014') "
        "ORDER BY B.PKEMP)");
    exec(QStringLiteral("UPDATE DESPES SET CATEC = '3.1.90.94.01', TPEM = 'CE' WHERE PKEMP IN ") +
         doisEmpenhos.arg(QLatin1String("3.1.90.13")));
    exec(QStringLiteral("UPDATE DESPES SET CATEC = '3.1.90.92.01' WHERE PKEMP IN ") +
         doisEmpenhos.arg(QLatin1String("3.1.90.11")));
    exec(QStringLiteral("UPDATE DESLIQ SET VENCI = DATAE WHERE PKEMP IN (SELECT PKEMP FROM DESPES WHERE CATEC LIKE '3.1.90.92%')"));
    exec(QStringLiteral("UPDATE DESLIQ SET VENCI = '01.01.2013' WHERE PKEMP = (SELECT MIN(PKEMP) FROM DESPES WHERE CATEC LIKE "
                        "'3.1.90.92%')"));
    const QString executivo = QStringLiteral(" AND C.EMPRESA NOT IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 2)");
    // The fixture has such expense: the lines' other conditions alone would count it.
    const std::array<double, 12> indenizacoes = somaMeses(modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1.__.94%'") + executivo);
    const std::array<double, 12> anteriores = somaMeses(modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1.__.92%'") + executivo);
    const std::array<double, 12> vencidas = somaMeses(
        modulo->Conexao, QStringLiteral("B.CATEC LIKE '3.1.__.92%' AND L.VENCI < '01.07.2013' AND B.TPEM <> 'RD'") + executivo);
    ASSERT_GT(std::accumulate(indenizacoes.begin(), indenizacoes.begin() + 6, 0.0), 0);
    ASSERT_GT(std::accumulate(anteriores.begin(), anteriores.begin() + 6, 0.0),
              std::accumulate(vencidas.begin(), vencidas.begin() + 6, 0.0));

    ASSERT_TRUE(imprime(0, 5)) << recorder->texts().join(" | ").toStdString();
    const QuadroMensal &q = run->quadroMensal();
    // Columns 6 .. 11 are January .. June of the exercise.
    for (int m = 0; m < 6; ++m) {
        SCOPED_TRACE(m + 1);
        EXPECT_EQ(q.linha(6)->valores[size_t(6 + m)], 0);
        EXPECT_NEAR(q.linha(8)->valores[size_t(6 + m)], r2(vencidas[size_t(m)]), 0.005);
    }
    EXPECT_NEAR(q.total(5), q.total(6) + q.total(7) + q.total(8) + q.total(9), 0.01);
}

} // namespace

namespace {

// A chamber as the exercise's entity whose RCL totals table predates the
// monthly columns: the columns are added, the user is told where to type the
// months, and nothing is computed.
TEST_F(Rgf01Run, ChamberWithoutMonthlyRclColumnsIsSentToTypeThem)
{
    for (int ano : {kAno, kAno - 1})
        exec(QStringLiteral("UPDATE CADCLI SET EMPRESA = 2"), ano);
    TClientDataSet antiga;
    antiga.FieldDefs().Add("ANO", ftInteger);
    antiga.FieldDefs().Add("NOME", ftString, 40);
    for (int b = 1; b <= 6; ++b)
        antiga.FieldDefs().Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    antiga.FieldDefs().Add("SALD_ANT", ftCurrency);
    antiga.CreateDataSet();
    antiga.Append();
    antiga.FieldByName("ANO")->SetAsInteger(kAno);
    antiga.FieldByName("BIM3")->SetAsFloat(1000);
    antiga.Post();
    ctx->tabelas().save(QStringLiteral("RREO_ANEXO03_TOT.XML"), antiga);

    EXPECT_FALSE(imprime(0, 5));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral(
        "Informe no Menu \"RCL\" os valores em \"Digitação da Receita Corrente Líquida - Quadro Mensal\"!")));
    EXPECT_FALSE(ctx->tabelas().exists(kAnx1Mensal));
    EXPECT_EQ(ui.visualizacoes, 0);
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("RREO_ANEXO03_TOT.XML"), t));
    EXPECT_NE(t.FindField("MES1"), nullptr);
    ASSERT_TRUE(t.Locate("ANO", {kAno}));
    EXPECT_DOUBLE_EQ(t.FieldByName("BIM3")->AsFloat(), 1000);
}

} // namespace

namespace {

// The checks that only inform: allocations of the chamber without an entity,
// and the previous exercise's chamber allocations under the city hall's
// entity; the statement is still printed.
TEST_F(Rgf01Run, InformativeChecksOfTheAllocationsEntities)
{
    exec(QStringLiteral("UPDATE DESDIS SET EMPRESA = NULL WHERE FUNCAO = '01'"));
    exec(QStringLiteral("UPDATE DESDIS SET EMPRESA = (SELECT FIRST 1 EMPRESA FROM DESDIS WHERE FUNCAO <> '01' AND PODER <> '01') "
                        "WHERE FUNCAO = '01'"),
         kAno - 1);
    ASSERT_TRUE(imprime(1, 0)) << recorder->texts().join(" | ").toStdString();
    const QString textos = recorder->texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(textos.contains(QStringLiteral("As entidades das fichas da despesa não estão definidas! Altere as fichas da "
                                               "despesa do exercício atual!")))
        << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Altere as fichas da despesa do exercício anterior! E classifique as entidades "
                                               "corretamente!")))
        << textos.toStdString();
    EXPECT_EQ(ui.visualizacoes, 1);
}

} // namespace

namespace {

// RO and PI: the court's method box named by the state, and the programmes'
// link table made with its default row when the form opens.
TEST_F(Rgf01Run, CourtMethodBoxAndDefaultLinkRowByState)
{
    for (const char *uf : {"RO", "PI"}) {
        SCOPED_TRACE(uf);
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(uf)));
        ctx = std::make_unique<ContextoTeste>(dir.path());
        ctx->tabelas().remove(QStringLiteral("DESPSA_PESSOAL_RO.XML"));
        TRGF01Impressao &r = novoRun();
        EXPECT_TRUE(r.c.chROVisivel);
        EXPECT_EQ(r.c.chROCaption, QStringLiteral("Apuração Conforme TCE/") + QLatin1String(uf));
        TClientDataSet par;
        ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("DESPSA_PESSOAL_RO.XML"), par));
        ASSERT_EQ(par.RecordCount(), 1);
        EXPECT_EQ(par.FieldByName("SEQ")->AsInteger(), 1);
        EXPECT_EQ(par.FieldByName("DESCRICAO")->AsString(), QStringLiteral("Receitas PSF e PACS"));
        EXPECT_TRUE(par.FieldByName("CONTAS")->AsString().isEmpty());
    }
}

} // namespace

namespace {

// The previous exercise's database cannot give its months (its structure
// lacks what the engine reads): the user is told once, with the cause, and
// nothing is printed or stored.
TEST_F(Rgf01Run, PreviousExerciseThatCannotBeReadStopsThePrintWithItsCause)
{
    exec(QStringLiteral("DROP VIEW VIEWLIQ"), kAno - 1);
    EXPECT_FALSE(imprime(1, 0));
    const QStringList textos = recorder->texts();
    ASSERT_EQ(textos.size(), 1) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.first().startsWith(QStringLiteral("Esse relatório utiliza informações do exercício anterior! Portanto "
                                                         "atualize a estrutura dos arquivos(TABDEF) do ano de 2013\rO "
                                                         "seguinte erro ocorreu:")))
        << textos.first().toStdString();
    EXPECT_TRUE(textos.first().contains(QStringLiteral("VIEWLIQ"), Qt::CaseInsensitive)) << textos.first().toStdString();
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_FALSE(ctx->tabelas().exists(kAnx1Print));
}

// A chamber entity code longer than the family registers is warned of, and
// the print goes on.
TEST_F(Rgf01Run, ChamberEntityCodeOfMoreThanTwoDigitsIsWarned)
{
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1234, 'CAMARA MUNICIPAL NOVA', 2)"));
    exec(QStringLiteral("UPDATE DESDIS SET EMPRESA = 1234 WHERE FUNCAO = '01'"));
    TRGF01Impressao &r = novoRun();
    EXPECT_EQ(r.empresaCamara(), QStringLiteral("1234"));
    r.c.op = 1;
    r.c.comboQ = 0;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(recorder->texts().contains(QStringLiteral(
        "O número da entidade no cadastro de entidades contábeis, deve possuir somente 2 dígitos, altere o cadastro de "
        "entidades e mude o código para 2 dígitos apenas!")))
        << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(ui.visualizacoes, 1);
}

} // namespace

namespace {

// Opening the form makes the default entity's typed table; changing the
// period kind reads the FUNDEB choice again as the entity keeps it (SP).
TEST_F(Rgf01Run, FormShowMakesTheTypedTableAndThePeriodKindRereadsFundeb)
{
    ctx->tabelas().remove(chaveTabelaDigitada(QString()));
    TRGF01Impressao &r = novoRun();
    EXPECT_TRUE(ctx->tabelas().exists(chaveTabelaDigitada(QString())));
    EXPECT_TRUE(r.c.chFundeb);
    exec(QStringLiteral("UPDATE CADCLI SET RREO_RCL_FUNDEB = 'N'"));
    r.c.op = 0;
    r.OPClick();
    EXPECT_FALSE(r.c.chFundeb);
}

} // namespace
