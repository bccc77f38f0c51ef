// RGF annex VII through its print run on the demo databases (2014, state SP;
// entity 1 the city hall, 2 the chamber): the summary table that annex I
// (and whichever of II to VI the catalogue runs) filled, completed
// with the Senate limits and the shares of the period's RCL as annex III
// stored it, the copies for the TCE-MS and SIGAP exports, the report and
// the Maranhão workbook.

#include "shell/ShellFixture.h"
#include "support/GoldenDump.h"
#include "rgf/comum/RunRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo07/RGF07Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>

using namespace rgf;
using testrgf::ContextoTeste;
using testrgf::textoPdf;
using testrgf::UiFalsa;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome) { return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo07/golden/") + nome; }

double r4(double v) { return std::round(v * 10000.0) / 10000.0; }

// The summary's lines by ORDEM: {VALOR01, VALOR02} (NAN for an empty value).
std::map<int, std::pair<double, double>> linhasResumo(rreo::IStoredTables &store, const QString &chave)
{
    std::map<int, std::pair<double, double>> r;
    TClientDataSet t;
    if (!store.load(chave, t))
        return r;
    for (t.First(); !t.Eof(); t.Next()) {
        auto v = [&](const char *c) {
            const TField *f = t.FieldByName(QString::fromLatin1(c));
            return f->IsNull() ? NAN : f->AsFloat();
        };
        r[t.FieldByName(QStringLiteral("ORDEM"))->AsInteger()] = {v("VALOR01"), v("VALOR02")};
    }
    return r;
}

class Rgf07Run : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        ctx = std::make_unique<ContextoTeste>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }

    TRGF07Impressao &novoRun(UiFalsa &u)
    {
        run = std::make_unique<TRGF07Impressao>(*ctx, u);
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    bool imprime(int op, int indice, int grunid = 0)
    {
        TRGF07Impressao &r = novoRun(ui);
        r.c.op = op;
        (op == 0 ? r.c.comboQ : r.c.comboS) = indice;
        r.c.grunid = grunid;
        return r.BtnImprimirClick();
    }
    // Annex I for the period (it stores the RCL and its summary rows).
    double anexoI(int op, int indice)
    {
        UiFalsa u;
        TRGF01Impressao r(*ctx, u);
        r.FormCreate();
        r.FormShow();
        r.c.op = op == 0 ? 1 : 2;
        (op == 0 ? r.c.comboQ : r.c.comboS) = indice;
        EXPECT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
        return r.quadro().total(40);
    }
    double rclDe(const QString &coluna)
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

    QTemporaryDir dir;
    UiFalsa ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<TRGF07Impressao> run;
};

// Every four-month period and semester after annex I: the limits and
// shares from annex III's revenue, the amounts as the annexes stored them,
// the unpaid commitments only in a period that ends in December.
TEST_F(Rgf07Run, LimitsAndSharesOfEveryPeriodFromTheStoredRevenue)
{
    struct Caso {
        int op, indice;
        const char *nome, *colunaRcl, *periodo;
        bool dezembro;
    };
    const std::vector<Caso> casos = {
        {0, 0, "Q1", "BIM2", "PERIODO: ATÉ O 1º QUADRIMESTRE DE 2014", false},
        {0, 1, "Q2", "BIM4", "PERIODO: ATÉ O 2º QUADRIMESTRE DE 2014", false},
        {0, 2, "Q3", "BIM6", "PERIODO: ATÉ O 3º QUADRIMESTRE DE 2014", true},
        {1, 0, "S1", "BIM3", "PERIODO: ATÉ O 1º SEMESTRE DE 2014", false},
        {1, 1, "S2", "BIM6", "PERIODO: ATÉ O 2º SEMESTRE DE 2014", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const double dtp = anexoI(c.op, c.indice);
        ASSERT_TRUE(imprime(c.op, c.indice)) << recorder->texts().join(" | ").toStdString();
        const double rcl = rclDe(QString::fromLatin1(c.colunaRcl));
        ASSERT_GT(rcl, 0);
        EXPECT_DOUBLE_EQ(run->rcl(), rcl);
        auto s = linhasResumo(ctx->tabelas(), kAnexo7);
        EXPECT_NEAR(s[1].first, dtp, 0.005);
        EXPECT_DOUBLE_EQ(s[5].first, r4(rcl * 1.2));
        EXPECT_DOUBLE_EQ(s[7].first, r4(rcl * 0.22));
        EXPECT_DOUBLE_EQ(s[10].first, r4(rcl * 0.16));
        EXPECT_DOUBLE_EQ(s[11].first, r4(rcl * 0.07));
        for (int ordem : {1, 2, 3, 5, 7, 10, 11, 30})
            EXPECT_NEAR(s[ordem].second, r4(s[ordem].first / rcl * 100.0), 1e-9) << ordem;
        // Annex I's own limits read back as shares: 54 %, 51,3 %, 48,6 %.
        EXPECT_NEAR(s[2].second, 54.0, 1e-3);
        EXPECT_NEAR(s[30].second, 48.6, 1e-3);
        // The printed lines are the table's, in section order.
        ASSERT_EQ(run->linhas().size(), 13u);
        EXPECT_EQ(run->linhas().front().ordem, 1);
        EXPECT_EQ(run->linhas().back().ordem, 12);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnexo7MA), golden(QStringLiteral("MA_%1.txt").arg(c.nome))));
        EXPECT_TRUE(run->ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX07_") +
                                              PeriodoRGF{c.op == 0 ? TipoPeriodoRGF::Quadrimestral : TipoPeriodoRGF::Semestral,
                                                         c.indice, kAno}
                                                  .sufixoPdf()));
        const QString pdf = textoPdf(run->ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL")));
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(c.periodo))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("DESPESA COM PESSOAL")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("% SOBRE A RCL")));
        EXPECT_EQ(pdf.contains(QStringLiteral("RESTOS A PAGAR")), c.dezembro);
    }
    // No TCE-MS run: no SIGAP copy.
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7Sigap));
}

TEST_F(Rgf07Run, WithoutTheRevenueNothingIsPrintedOrStored)
{
    ctx->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(imprime(0, 1));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Favor Calcular o Anexo III da Portaria")));
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7MA));
    EXPECT_EQ(ui.visualizacoes, 0);

    // A revenue of 0 for the period counts as not computed; the summary keeps
    // what the annexes wrote.
    anexoI(0, 1);
    const auto antes = linhasResumo(ctx->tabelas(), kAnexo7);
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("RREO_ANEXO03_TOT.XML"), t));
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("ANO")->AsInteger() == kAno) {
            t.Edit();
            t.FieldByName("BIM4")->SetAsFloat(0);
            t.Post();
        }
    ctx->tabelas().save(QStringLiteral("RREO_ANEXO03_TOT.XML"), t);
    recorder->clear();
    EXPECT_FALSE(imprime(0, 1));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("não foi Calculada!")));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("ou Digite a RCL Manualmente.")));
    const auto depois = linhasResumo(ctx->tabelas(), kAnexo7);
    EXPECT_EQ(depois.size(), antes.size());
    EXPECT_DOUBLE_EQ(depois.at(1).first, antes.at(1).first);
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7MA));
}

// A chamber prints zeros for debt, guarantees and credit operations, in the
// TCE-MS copy too; the summary itself keeps the limits.
TEST_F(Rgf07Run, ChamberPrintsNoDebtGuaranteesOrCreditOperations)
{
    anexoI(0, 2);
    EntidadeSelecionada = QStringLiteral("2");
    ASSERT_TRUE(imprime(0, 2)) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(run->legislativo());
    const auto ma = linhasResumo(ctx->tabelas(), kAnexo7MA);
    for (int ordem = 4; ordem <= 11; ++ordem) {
        EXPECT_EQ(ma.at(ordem).first, 0) << ordem;
        EXPECT_EQ(ma.at(ordem).second, 0) << ordem;
    }
    EXPECT_GT(ma.at(1).first, 0);
    const auto resumo = linhasResumo(ctx->tabelas(), kAnexo7);
    EXPECT_GT(resumo.at(5).first, 0);
}

// The TCE-MS run in thousands: the printed amounts divided, the copies in
// reais; the TCE-MS copy's line 12 from the carried commitments and the
// banks' opening balances; the flag set.
TEST_F(Rgf07Run, TceMsRunInThousandsKeepsItsCopiesInReais)
{
    anexoI(0, 0);
    run = std::make_unique<TRGF07Impressao>(*ctx, ui);
    TRGF07Impressao &r = *run;
    r.Tag = 1;
    r.varMes = 0;
    r.FormCreate();
    r.FormShow();
    EXPECT_TRUE(r.c.ckms);
    EXPECT_FALSE(r.c.combosHabilitados);
    EXPECT_EQ(r.c.comboQ, 0);
    r.c.grunid = 1;
    ASSERT_TRUE(r.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(FazAnexoRGF[7]);
    const auto resumo = linhasResumo(ctx->tabelas(), kAnexo7);
    const auto sigap = linhasResumo(ctx->tabelas(), kAnexo7Sigap);
    const auto ma = linhasResumo(ctx->tabelas(), kAnexo7MA);
    EXPECT_DOUBLE_EQ(sigap.at(1).first, resumo.at(1).first);
    EXPECT_DOUBLE_EQ(ma.at(5).first, resumo.at(5).first);
    const double restos = scalar(QStringLiteral(
                                     "SELECT CAST(COALESCE(SUM(A.VADEM),0) AS NUMERIC(14,2)) FROM DESPES A INNER JOIN DESDIS B ON "
                                     "B.FICHA = A.FICHA WHERE B.BALCO LIKE '3211%' AND (B.RPROC = 'N' OR B.RPROC IS NULL) AND "
                                     "A.VADEM > 0 AND B.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)"))
                              .toDouble();
    const double saldo =
        scalar(QStringLiteral("SELECT SUM(SALDOINICIAL) FROM DESCON WHERE EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)")).toDouble();
    EXPECT_NEAR(ma.at(12).first, restos, 0.005);
    EXPECT_NEAR(ma.at(12).second, saldo, 0.005);
    // The printed line 1 in thousands, without decimals.
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString milhares = br.toString(std::round(resumo.at(1).first / 1000.0), 'f', 0);
    EXPECT_TRUE(textoPdf(r.ultimoPdf()).contains(milhares)) << milhares.toStdString();
    EXPECT_TRUE(textoPdf(r.ultimoPdf()).contains(QStringLiteral("R$ Milhares")));
}

TEST_F(Rgf07Run, MaranhaoWorkbookGetsEachLineInItsRow)
{
    anexoI(0, 1);
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MA'"));
    QFile arquivo(dir.path() + QStringLiteral("/tce.xls"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    testrgf::UiMaranhao uiMa;
    uiMa.caminho = arquivo.fileName();
    ctx = std::make_unique<ContextoTeste>(dir.path());
    run = std::make_unique<TRGF07Impressao>(*ctx, uiMa);
    run->FormCreate();
    run->FormShow();
    run->c.op = 0;
    run->c.comboQ = 1;
    ASSERT_TRUE(run->BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(uiMa.p.folha, 14);
    const auto resumo = linhasResumo(ctx->tabelas(), kAnexo7);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["B12"].toDouble(), resumo.at(1).first);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["C12"].toDouble(), resumo.at(1).second);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["B18"].toDouble(), resumo.at(5).first);
    EXPECT_DOUBLE_EQ(uiMa.p.celulas["B28"].toDouble(), resumo.at(11).first);
    EXPECT_EQ(uiMa.p.celulas.count("B0"), 0u);
    EXPECT_EQ(uiMa.p.celulas["A8"].toString(), QStringLiteral("PERIODO: ATÉ O 2º QUADRIMESTRE DE 2014"));
    EXPECT_FALSE(uiMa.p.celulas["A33"].toString().isEmpty());
}

// Annexes I to VII for the third four-month period, each through the
// catalogue once it is built: annex VII prints what each annex stored
// (amounts) and replaces only the Senate limits and the shares.
TEST_F(Rgf07Run, EveryAnnexOfTheThirdPeriodThenTheSummary)
{
    rgf::RegistraRGF();
    rreo::PedidoAnexo quad;
    quad.periodo = {rreo::TipoPeriodo::Quadrimestre, 3};
    rreo::PedidoAnexo exercicio;
    exercicio.periodo = {rreo::TipoPeriodo::Exercicio, 1};
    std::map<int, double> gravado; // ORDEM -> VALOR01 as the annex that owns it left it
    const std::map<QString, std::vector<int>> linhasDoAnexo = {
        {QStringLiteral("RGF1"), {1, 2, 3, 30}}, {QStringLiteral("RGF2"), {4}}, {QStringLiteral("RGF3"), {6}},
        {QStringLiteral("RGF4"), {8, 9}},        {QStringLiteral("RGF6"), {12}}};
    for (const char *codigo : {"RGF1", "RGF2", "RGF3", "RGF4", "RGF5", "RGF6"}) {
        const QString c = QString::fromLatin1(codigo);
        const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(c);
        if (!d || !d->construido())
            continue;
        SCOPED_TRACE(codigo);
        UiFalsa u;
        const bool anual = c == QLatin1String("RGF5") || c == QLatin1String("RGF6");
        EXPECT_TRUE(d->executa(anual ? exercicio : quad, *ctx, u).concluido) << recorder->texts().join(" | ").toStdString();
        const auto s = linhasResumo(ctx->tabelas(), kAnexo7);
        auto it = linhasDoAnexo.find(c);
        if (it != linhasDoAnexo.end())
            for (int ordem : it->second)
                gravado[ordem] = s.count(ordem) ? s.at(ordem).first : NAN;
    }
    ASSERT_TRUE(gravado.count(1));
    ASSERT_TRUE(imprime(0, 2)) << recorder->texts().join(" | ").toStdString();
    const double rcl = rclDe(QStringLiteral("BIM6"));
    std::map<int, const LinhaAnx7 *> impresso;
    for (const LinhaAnx7 &l : run->linhas())
        impresso[l.ordem] = &l;
    for (const auto &[ordem, valor] : gravado) {
        SCOPED_TRACE(ordem);
        if (std::isnan(valor))
            EXPECT_FALSE(impresso.at(ordem)->valor01.has_value());
        else
            EXPECT_DOUBLE_EQ(impresso.at(ordem)->valor01.value_or(NAN), valor);
        if (ordem != 12 && !std::isnan(valor)) {
            EXPECT_NEAR(impresso.at(ordem)->valor02.value_or(NAN), r4(valor / rcl * 100.0), 1e-9);
        }
    }
    EXPECT_DOUBLE_EQ(impresso.at(5)->valor01.value_or(NAN), r4(rcl * 1.2));
    EXPECT_DOUBLE_EQ(impresso.at(7)->valor01.value_or(NAN), r4(rcl * 0.22));
    EXPECT_DOUBLE_EQ(impresso.at(10)->valor01.value_or(NAN), r4(rcl * 0.16));
    EXPECT_DOUBLE_EQ(impresso.at(11)->valor01.value_or(NAN), r4(rcl * 0.07));
    EXPECT_TRUE(textoPdf(run->ultimoPdf()).contains(QStringLiteral("RESTOS A PAGAR")));
}

// A summary row left by an annex printed for another period is refused with
// a message that names that annex; nothing is printed or stored, until that
// annex is printed for the period.
TEST_F(Rgf07Run, RefusesFiguresOfAnotherPeriod)
{
    rgf::RegistraRGF();
    const rreo::DescricaoAnexo *anexo2 = rreo::ProcuraAnexo(QStringLiteral("RGF2"));
    ASSERT_TRUE(anexo2 && anexo2->construido());
    auto imprimeAnexo2 = [&](int quadrimestre) {
        rreo::PedidoAnexo pedido;
        pedido.periodo = {rreo::TipoPeriodo::Quadrimestre, quadrimestre};
        UiFalsa u;
        return anexo2->executa(pedido, *ctx, u).concluido;
    };
    anexoI(0, 0);
    ASSERT_TRUE(imprimeAnexo2(1)) << recorder->texts().join(" | ").toStdString();
    anexoI(0, 2);
    recorder->clear();
    EXPECT_FALSE(imprime(0, 2));
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo7MA));
    EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral(
        "O resumo do Anexo II do RGF (Dívida Consolidada Líquida) foi calculado para o 1º Quadrimestre de 2014 e não "
        "para o 3º Quadrimestre de 2014!")))
        << recorder->texts().join(" | ").toStdString();
    // The semester is another period too.
    EXPECT_FALSE(imprime(1, 1));

    ASSERT_TRUE(imprimeAnexo2(3)) << recorder->texts().join(" | ").toStdString();
    ASSERT_TRUE(imprime(0, 2)) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(ui.visualizacoes, 1);
}

// The headless catalogue: a SIGAP semester run stores its copy and closes.
TEST_F(Rgf07Run, CatalogueRunsAnnexVIIHeadless)
{
    rgf::RegistraRGF();
    anexoI(1, 1);
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(QStringLiteral("RGF7"));
    ASSERT_TRUE(d && d->construido());
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Semestre, 2};
    pedido.geraSigap = true;
    const rreo::ResultadoAnexo res = d->executa(pedido, *ctx, ui);
    EXPECT_TRUE(res.concluido) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(res.pdf.endsWith(QStringLiteral("STN_RGF_ANX07_7SEM.PDF")));
    EXPECT_TRUE(ctx->tabelas().exists(QStringLiteral("SEM7") + kSufixoSigapAnx7));
    EXPECT_EQ(ui.fechamentos, 1);
}

} // namespace
