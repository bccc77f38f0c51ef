// RGF annex VI through its print run on the demo databases (2014, state SP;
// entity 1 the city hall, 2 the chamber, 3 the pension institute): the
// unpaid commitments of the exercise and of earlier exercises against the
// database's own sums, the net cash of annex V's engine beside them, the
// stored table and its SIGAP copy, the report, the summary row in reais,
// and who is left out of an executive's, a consolidated and a chamber's run.

#include "shell/ShellFixture.h"
#include "support/GoldenDump.h"
#include "rgf/comum/RunRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo05/ApagarExercicio.h"
#include "rgf/anexo05/RGFDispCaixa.h"
#include "rgf/anexo06/CaixaRGF06.h"
#include "rgf/anexo06/RGF06Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/MenuRGF.h"

#include <QRegularExpression>
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/RegistroAnexos.h"

#include <QTemporaryDir>

#include <set>

using namespace rgf;
using testrgf::ContextoTeste;
using testrgf::textoPdf;
using testrgf::UiFalsa;

namespace {

QString golden(const QString &nome) { return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo06/golden/") + nome; }

// The exercise of a commitment: a carried one is dated at the opening of the
// exercise that carries it and keeps the one it was inscribed in.
const QString kAnoDoEmpenho = QStringLiteral(
    "(CASE WHEN DESPES.PKEMPA IS NULL AND TRIM(COALESCE(DESPES.ANO_RESTO, '')) <> '' THEN TRIM(DESPES.ANO_RESTO) "
    "ELSE CAST(EXTRACT(YEAR FROM DESPES.DATAE) AS VARCHAR(4)) END)");

struct Totais {
    double inscPR = 0, inscNP = 0, antPR = 0, antNP = 0, disp = 0;
};

Totais somaLinhas(const std::vector<LinhaRestos> &linhas)
{
    Totais t;
    for (const LinhaRestos &l : linhas) {
        t.inscPR += l.inscPR;
        t.inscNP += l.inscNP;
        t.antPR += l.saldoAntPR;
        t.antNP += l.saldoAntNP;
        t.disp += l.disponibilidade;
    }
    return t;
}

class Rgf06Run : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        ctx = std::make_unique<ContextoTeste>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }
    TRGF06Impressao &novoRun()
    {
        run = std::make_unique<TRGF06Impressao>(*ctx, ui, CaixaDoAnexoV(ctx->conexao()));
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    // The database's own sums of the unpaid amounts at the year's end under a
    // condition over the commitment (DESPES) and its allocation (DESDIS).
    std::pair<double, double> somaApagar(const QString &condicao)
    {
        const QString base = QStringLiteral(
            "FROM CALCULA_APAGAR(CAST('31.12.2014' AS DATE)) A JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
            "JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE ");
        return {scalar(QStringLiteral("SELECT SUM(A.PROCESSADO) ") + base + condicao).toDouble(),
                scalar(QStringLiteral("SELECT SUM(A.NPROCESSADO) ") + base + condicao).toDouble()};
    }
    double caixaLiquida(const QString &excluida, bool porFonte)
    {
        OpcoesDispCaixa o;
        o.DispCaixa_EmpresaExcluida = excluida;
        o.DispCaixa_PorFonte = porFonte;
        double t = 0;
        for (const LinhaDispCaixa &l : TRGFDispCaixa::Calcula(ctx->conexao(), o))
            t += l.liquido;
        return t;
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

    QTemporaryDir dir;
    UiFalsa ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<TRGF06Impressao> run;
};

// The executive's run by application code and by source of funds: the same
// amounts as the database sums (the chamber left out), the cash of annex V
// beside them, the stored table, the report and the summary row.
TEST_F(Rgf06Run, ExecutiveByApplicationCodeAndBySourceAgainstSql)
{
    const QString semCamara = QStringLiteral(" AND DESDIS.EMPRESA <> 2");
    const auto exercicio = somaApagar(kAnoDoEmpenho + QStringLiteral(" = '2014' AND DESDIS.EXTRA = 'N'") + semCamara);
    const auto anteriores = somaApagar(kAnoDoEmpenho + QStringLiteral(" < '2014' AND DESDIS.BALCO LIKE '3211%'") + semCamara);
    ASSERT_GT(exercicio.second, 0);
    for (const int grupo : {0, 1}) {
        SCOPED_TRACE(grupo);
        TRGF06Impressao &r = novoRun();
        EXPECT_TRUE(r.c.pnlConsolidado);
        r.btnPoderClick();
        ASSERT_TRUE(grupo == 0 ? r.BitImpCAClick() : r.BitImpFRClick()) << recorder->texts().join(" | ").toStdString();
        EXPECT_EQ(r.empresaExcluida(), QStringLiteral("2"));
        EXPECT_LE(r.consultasMotor(), 3);
        const Totais t = somaLinhas(r.linhas());
        EXPECT_NEAR(t.inscPR, exercicio.first, 0.005);
        EXPECT_NEAR(t.inscNP, exercicio.second, 0.005);
        EXPECT_NEAR(t.antPR, anteriores.first, 0.005);
        EXPECT_NEAR(t.antNP, anteriores.second, 0.005);
        EXPECT_NEAR(t.disp, caixaLiquida(QStringLiteral("2"), grupo == 1), 0.01);
        std::set<QString> poderes, classes;
        for (const LinhaRestos &l : r.linhas()) {
            poderes.insert(l.chave.poder);
            classes.insert(l.chave.vinculado);
            // The pension regime's rows of the exercise are its own branch.
            if (l.chave.poder == QLatin1String("P")) {
                EXPECT_EQ(l.chave.vinculado, QStringLiteral("C"));
            }
            EXPECT_LE(l.nome.size(), 40);
            EXPECT_TRUE(l.sigap.startsWith(l.chave.vinculado == QLatin1String("A")   ? QStringLiteral("02060101")
                                           : l.chave.vinculado == QLatin1String("B") ? QStringLiteral("02060201")
                                                                                     : QStringLiteral("02060500")));
        }
        EXPECT_EQ(poderes.count(QStringLiteral("L")), 0u);
        EXPECT_EQ(poderes.count(QStringLiteral("P")), 1u);
        EXPECT_EQ(classes.count(QStringLiteral("C")), 1u);
        // The summary: the unprocessed commitments and the cash of classes A
        // and B, in reais.
        double np = 0, disp = 0;
        for (const LinhaRestos &l : r.linhas())
            if (l.chave.vinculado != QLatin1String("C")) {
                np += l.inscNP;
                disp += l.disponibilidade;
            }
        EXPECT_NEAR(anexo7(12, "VALOR01"), np, 0.005);
        EXPECT_NEAR(anexo7(12, "VALOR02"), disp, 0.005);
        EXPECT_TRUE(testsupport::matchesGolden(dump(kAnexo6), golden(grupo == 0 ? QStringLiteral("ANEXO06_CA.txt")
                                                                                  : QStringLiteral("ANEXO06_FR.txt"))));
        EXPECT_TRUE(r.ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX06.PDF")));
        const QString pdf = textoPdf(r.ultimoPdf());
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("PERIODO: JANEIRO a DEZEMBRO / 2014")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("TOTAL (III) = (I+II)")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES")));
        EXPECT_TRUE(pdf.contains(grupo == 0 ? QStringLiteral("* Relatório agrupado por código de aplicação (grupo.codigo)")
                                            : QStringLiteral("* Relatório agrupado por fonte de recurso (grupo.codigo.detalhamento)")));
    }
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo6Sigap));
    EXPECT_EQ(ctx->publicacoes, 2);
}

// Annex V subtracts from the cash what the commitments leave to pay at the
// year's end (the earlier exercises' whole balance, the exercise's
// liquidated part); annex VI must show those same commitments, the carried
// ones of the demo (dated at the exercise's opening) among the earlier ones.
TEST_F(Rgf06Run, AnnexVObligationsFromCommitmentsAreWhatAnnexVIAccountsFor)
{
    const double depositos =
        scalar(QStringLiteral("SELECT SUM(A.CREDI - A.DEBIT) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                              "INNER JOIN TABEMPRESA T ON T.EMPRESA = A.UG WHERE A.UG <> 2 AND A.BALCO LIKE '2188%' "
                              "AND COALESCE(A.ISF, P.IDENTIFICADOR_SUP_FINAN) = 'F'"))
            .toDouble();
    OpcoesDispCaixa o;
    o.DispCaixa_EmpresaExcluida = QStringLiteral("2");
    double obrigacoes = 0;
    for (const LinhaDispCaixa &l : TRGFDispCaixa::Calcula(ctx->conexao(), o))
        obrigacoes += l.obrigacoes;

    TRGF06Impressao &r = novoRun();
    r.btnPoderClick();
    ASSERT_TRUE(r.BitImpCAClick()) << recorder->texts().join(" | ").toStdString();
    const Totais t = somaLinhas(r.linhas());
    ASSERT_GT(t.antPR + t.antNP, 0);
    EXPECT_NEAR(obrigacoes - depositos, t.antPR + t.antNP + t.inscPR, 0.01);
}

// Annex VI reads the year-end balances once and hands them to annex V's cash
// engine, which then gives the rows of its own read with one statement
// fewer; balances taken at another date are not used.
TEST_F(Rgf06Run, AnnexVCashFromTheBalancesAnnexVIReadIsItsOwn)
{
    auto igual = [](const std::vector<LinhaDispCaixa> &a, const std::vector<LinhaDispCaixa> &b) {
        auto texto = [](const LinhaDispCaixa &l) {
            return QStringList{l.vingrupo, l.vincodigo, l.vincodigonome, l.vinculado, QString::number(l.foninduso), l.fongrupo,
                               l.foncodigo, QString::number(l.fonro), QString::number(l.caixa, 'f', 2),
                               QString::number(l.obrigacoes, 'f', 2), QString::number(l.liquido, 'f', 2), l.poder, l.sigap,
                               l.filtro}
                .join(QLatin1Char('|'));
        };
        QStringList ta, tb;
        for (const LinhaDispCaixa &l : a)
            ta << texto(l);
        for (const LinhaDispCaixa &l : b)
            tb << texto(l);
        return ta == tb;
    };
    const ApagarExercicio fim = LeApagarExercicio(ctx->conexao(), QDate(2014, 12, 31));
    const ApagarExercicio junho = LeApagarExercicio(ctx->conexao(), QDate(2014, 6, 30));
    ASSERT_FALSE(fim.grupos.empty());
    for (const bool porFonte : {false, true}) {
        SCOPED_TRACE(porFonte);
        OpcoesDispCaixa o;
        o.DispCaixa_EmpresaExcluida = QStringLiteral("2");
        o.DispCaixa_PorFonte = porFonte;
        DispCaixaEstatisticas propria, dada, outraData;
        const auto lidas = TRGFDispCaixa::Calcula(ctx->conexao(), o, nullptr, &propria);
        EXPECT_TRUE(igual(TRGFDispCaixa::Calcula(ctx->conexao(), o, nullptr, &dada, &fim), lidas));
        EXPECT_EQ(dada.consultas, propria.consultas - 1);
        EXPECT_TRUE(igual(TRGFDispCaixa::Calcula(ctx->conexao(), o, nullptr, &outraData, &junho), lidas));
        EXPECT_EQ(outraData.consultas, propria.consultas);
    }

    int chamadas = 0;
    const FonteCaixaRestos anexoV = CaixaDoAnexoV(ctx->conexao());
    const FonteCaixaRestos contada = [&](const OpcoesRestos &o, const ApagarExercicio &apagar) {
        ++chamadas;
        EXPECT_EQ(apagar.data, QDate(2014, 12, 31));
        EXPECT_EQ(apagar.grupos.size(), fim.grupos.size());
        return anexoV(o, apagar);
    };
    OpcoesRestos o;
    o.empresaExcluida = QStringLiteral("2");
    int consultas = 0;
    const Totais t = somaLinhas(TRGFRestosPagar::Calcula(ctx->conexao(), o, contada, &consultas));
    EXPECT_EQ(chamadas, 1);
    EXPECT_LE(consultas, 3);
    EXPECT_NEAR(t.disp, caixaLiquida(QStringLiteral("2"), false), 0.01);
}

// Who is reported: the consolidated run leaves nobody out; a chosen chamber
// and a chamber module report only the chamber, and the module's own code
// stays chosen.
TEST_F(Rgf06Run, ConsolidatedChosenChamberAndChamberModule)
{
    TRGF06Impressao &r = novoRun();
    EXPECT_FALSE(r.BitImpCAClick());
    EXPECT_EQ(ui.visualizacoes, 0);
    r.btnConsolidadoClick();
    ASSERT_TRUE(r.BitImpCAClick());
    EXPECT_TRUE(r.empresaExcluida().isEmpty());
    const auto todos = somaApagar(QStringLiteral("EXTRACT(YEAR FROM DESPES.DATAE) = 2014 AND DESDIS.EXTRA = 'N'"));
    EXPECT_NEAR(somaLinhas(r.linhas()).inscNP, todos.second, 0.005);
    EXPECT_TRUE(textoPdf(r.ultimoPdf()).contains(QStringLiteral("DEMONSTRATIVO CONSOLIDADO DOS RESTOS A PAGAR")));

    const auto camara =
        somaApagar(QStringLiteral("EXTRACT(YEAR FROM DESPES.DATAE) = 2014 AND DESDIS.EXTRA = 'N' AND DESDIS.EMPRESA = 2"));
    for (const bool modulo : {false, true}) {
        SCOPED_TRACE(modulo);
        EntidadeSelecionada = modulo ? QString() : QStringLiteral("2");
        if (modulo)
            exec(QStringLiteral("UPDATE CADCLI SET EMPRESA = 2"));
        ctx = std::make_unique<ContextoTeste>(dir.path());
        TRGF06Impressao &c = novoRun();
        EXPECT_FALSE(c.c.pnlConsolidado);
        ASSERT_TRUE(c.BitImpCAClick()) << recorder->texts().join(" | ").toStdString();
        EXPECT_TRUE(c.camara());
        EXPECT_TRUE(RGFCamara);
        EXPECT_EQ(EntidadeSelecionada, QStringLiteral("2"));
        EXPECT_TRUE(c.empresaExcluida().isEmpty());
        EXPECT_NEAR(somaLinhas(c.linhas()).inscNP, camara.second, 0.005);
        for (const LinhaRestos &l : c.linhas())
            EXPECT_EQ(l.chave.poder, QStringLiteral("L")) << l.nome.toStdString();
    }
}

// The TCE-MS run in thousands: the stored table and its SIGAP copy divided,
// the summary in reais, the flag set.
TEST_F(Rgf06Run, TceMsRunInThousands)
{
    TRGF06Impressao &r = novoRun();
    r.btnPoderClick();
    ASSERT_TRUE(r.BitImpCAClick());
    const double np = anexo7(12, "VALOR01"), disp = anexo7(12, "VALOR02");
    run = std::make_unique<TRGF06Impressao>(*ctx, ui, CaixaDoAnexoV(ctx->conexao()));
    run->Tag = 1;
    run->FormCreate();
    run->FormShow();
    EXPECT_TRUE(run->c.ckms);
    EXPECT_FALSE(run->c.grunidHabilitado);
    run->btnPoderClick();
    run->c.grunid = 1;
    ASSERT_TRUE(run->BitImpCAClick());
    EXPECT_TRUE(FazAnexoRGF[6]);
    EXPECT_NEAR(anexo7(12, "VALOR01"), np, 0.005);
    EXPECT_NEAR(anexo7(12, "VALOR02"), disp, 0.005);
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(kAnexo6Sigap, t));
    double soma = 0;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("VINCULADO")->AsString() != QLatin1String("C"))
            soma += t.FieldByName("INSC_NP")->AsFloat();
    EXPECT_NEAR(soma, np / 1000.0, 1e-4);
    const QString pdf = textoPdf(run->ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("R$ Milhares")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("0,00")));
}

TEST_F(Rgf06Run, CatalogueRunsAnnexVIHeadless)
{
    rgf::RegistraRGF();
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(QStringLiteral("RGF6"));
    ASSERT_TRUE(d && d->construido());
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Exercicio, 1};
    // The run is one operation: its connection, idle when it starts,
    // connects once and is idle again when it ends.
    TSQLConnection &conexao = ctx->conexao();
    ASSERT_FALSE(conexao.KeepConnection);
    conexao.Close();
    int conexoes = 0;
    const auto antes = conexao.BeforeConnect;
    conexao.BeforeConnect = [&](TSQLConnection &c) {
        ++conexoes;
        if (antes)
            antes(c);
    };
    const rreo::ResultadoAnexo res = d->executa(pedido, *ctx, ui);
    conexao.BeforeConnect = antes;
    EXPECT_TRUE(res.concluido) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(conexoes, 1);
    EXPECT_FALSE(conexao.Connected());
    EXPECT_TRUE(res.pdf.endsWith(QStringLiteral("STN_RGF_ANX06.PDF")));
    EXPECT_TRUE(ctx->tabelas().exists(kAnexo6Sigap));
}

} // namespace

namespace {

// A SIGAP batch run asked for thousands still stores reais, by source of
// resources: the court reads the copy as reais and numbers the sources.
TEST_F(Rgf06Run, SigapRunStoresReaisBySource)
{
    rgf::RegistraRGF();
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(QStringLiteral("RGF6"));
    ASSERT_TRUE(d && d->construido());
    auto somaInscritos = [&](bool &porFonte) {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(kAnexo6Sigap, t));
        double soma = 0;
        porFonte = t.RecordCount() > 0;
        static const QRegularExpression fonte(QStringLiteral("^\\(\\d{2}\\.\\d{2}\\.\\d{2}\\.\\d{2}\\) "));
        for (t.First(); !t.Eof(); t.Next()) {
            soma += t.FieldByName("INSC_NP")->AsFloat() + t.FieldByName("SALDO_ANT_FINAL_NP")->AsFloat();
            porFonte = porFonte && fonte.match(t.FieldByName("VINCODIGONOME")->AsString()).hasMatch();
        }
        return soma;
    };
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Exercicio, 1};
    ASSERT_TRUE(d->executa(pedido, *ctx, ui).concluido) << recorder->texts().join(" | ").toStdString();
    bool porFonte = true;
    const double reais = somaInscritos(porFonte);
    EXPECT_FALSE(porFonte); // the ordinary batch prints by application code
    ASSERT_NE(reais, 0.0);

    pedido.divisor = 1000;
    pedido.geraSigap = true;
    ASSERT_TRUE(d->executa(pedido, *ctx, ui).concluido) << recorder->texts().join(" | ").toStdString();
    EXPECT_NEAR(somaInscritos(porFonte), reais, 0.005);
    EXPECT_TRUE(porFonte);
}

} // namespace
