// RGF annex V (cash availability) on the demo databases (2014, state SP;
// entity 1 the city hall, 2 the chamber, 3 the pension institute): the
// cash table against the bank book and the unpaid commitments summed in
// SQL, by application code and by source of funds, the entity choices, the
// obligations counted part by part (UNION ALL) and even without any bank
// movement, the stored golden dumps, the PDF's text, AN05-559.TXT, and the
// obligations filter table.

#include "shell/ShellFixture.h"
#include "support/ContextoRgfTeste.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo05/ObrigacoesRGF.h"
#include "rgf/anexo05/RGF05Impressao.h"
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

QString golden(const QString &nome)
{
    return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/anexo05/golden/") + nome;
}

struct Totais {
    double caixa = 0, obrigacoes = 0, liquido = 0;
};

Totais soma(const std::vector<LinhaDispCaixa> &l, const QString &poder = {}, const QString &vinculado = {})
{
    Totais t;
    for (const LinhaDispCaixa &x : l)
        if ((poder.isEmpty() || x.poder == poder) && (vinculado.isEmpty() || x.vinculado == vinculado)) {
            t.caixa += x.caixa;
            t.obrigacoes += x.obrigacoes;
            t.liquido += x.liquido;
        }
    return t;
}

const LinhaDispCaixa *linha(const std::vector<LinhaDispCaixa> &l, const QString &g, const QString &c, const QString &poder)
{
    for (const LinhaDispCaixa &x : l)
        if (x.vingrupo == g && x.vincodigo == c && x.poder == poder)
            return &x;
    return nullptr;
}

class Rgf05Run : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        ctx = std::make_unique<ContextoRgfTeste>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }
    double valor(const QString &sql) { return scalar(sql).toDouble(); }
    // The bank book of the entities a condition on D (DESCON) keeps.
    double caixaSql(const QString &cond)
    {
        return valor(QStringLiteral("SELECT COALESCE(SUM(O.CREDI) - SUM(O.DEBIT), 0) FROM ORDCAI O JOIN DESCON D ON "
                                    "D.CONTA = O.CONTA WHERE ") +
                     cond);
    }
    // The obligations of the entities a condition on C (DESDIS) / A.UG keeps,
    // every part counted.
    double obrigacoesSql(const QString &condDesdis, const QString &condUg)
    {
        const QString apagar = QStringLiteral("FROM CALCULA_APAGAR('31.12.2014') A JOIN DESPES B ON B.PKEMP = A.PKEMP "
                                              "JOIN DESDIS C ON C.FICHA = B.FICHA WHERE ");
        return valor(QStringLiteral("SELECT COALESCE(SUM(A.APAGAR), 0) ") + apagar + QStringLiteral("C.BALCO LIKE '3211%' AND ") +
                     condDesdis) +
               valor(QStringLiteral("SELECT COALESCE(SUM(A.PROCESSADO), 0) ") + apagar + QStringLiteral("C.EXTRA = 'N' AND ") +
                     condDesdis) +
               valor(QStringLiteral("SELECT COALESCE(SUM(A.CREDI) - SUM(A.DEBIT), 0) FROM CONDIA_TCE A JOIN CONPLA_TCE P ON "
                                    "P.BALCO = A.BALCO WHERE A.BALCO LIKE '2188%' AND COALESCE(A.ISF, "
                                    "P.IDENTIFICADOR_SUP_FINAN) = 'F' AND ") +
                     condUg);
    }
    std::vector<LinhaDispCaixa> calcula(const QString &excluida, bool porFonte = false)
    {
        OpcoesDispCaixa o;
        o.DispCaixa_EmpresaExcluida = excluida;
        o.DispCaixa_PorFonte = porFonte;
        o.EntidadeSelecionada = EntidadeSelecionada;
        DispCaixaEstatisticas est;
        auto r = TRGFDispCaixa::Calcula(modulo->Conexao, o, nullptr, &est);
        EXPECT_LE(est.consultas, 6);
        return r;
    }
    TRGF05Impressao &novoRun()
    {
        run = std::make_unique<TRGF05Impressao>(*ctx, ui);
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    QString dump(const QString &chave)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(chave, t)) << chave.toStdString();
        return testsupport::dumpTable(t, chave);
    }

    QTemporaryDir dir;
    UiRgfFalsa ui;
    std::unique_ptr<ContextoRgfTeste> ctx;
    std::unique_ptr<TRGF05Impressao> run;
};

TEST_F(Rgf05Run, CashTableAgainstTheBankBookAndTheUnpaidCommitments)
{
    struct Caso {
        const char *nome, *excluida, *condDescon, *condDesdis, *condUg;
        bool camara;
    };
    for (const Caso &c : {Caso{"executivo", "2", "D.EMPRESA <> 2", "C.EMPRESA <> 2", "A.UG <> 2", false},
                          Caso{"consolidado", "", "1 = 1", "1 = 1", "1 = 1", true}}) {
        SCOPED_TRACE(c.nome);
        const std::vector<LinhaDispCaixa> l = calcula(QString::fromLatin1(c.excluida));
        const Totais t = soma(l);
        EXPECT_NEAR(t.caixa, caixaSql(QString::fromLatin1(c.condDescon)), 0.005);
        EXPECT_NEAR(t.obrigacoes,
                    obrigacoesSql(QString::fromLatin1(c.condDesdis), QString::fromLatin1(c.condUg)), 0.005);
        EXPECT_NEAR(t.liquido, t.caixa - t.obrigacoes, 0.005);
        for (const LinhaDispCaixa &x : l) {
            EXPECT_NEAR(x.liquido, x.caixa - x.obrigacoes, 0.005) << x.vincodigonome.toStdString();
            // The pension regime's rows are class C of branch P, and only they.
            EXPECT_EQ(x.vinculado == QLatin1String("C"), x.poder == QLatin1String("P"));
            EXPECT_EQ(x.sigap.size(), 16);
        }
        // One application code, one branch: its own bank accounts.
        const LinhaDispCaixa *livre = linha(l, "001", "000", "E");
        ASSERT_TRUE(livre);
        EXPECT_EQ(livre->vinculado, QStringLiteral("B"));
        EXPECT_EQ(livre->vincodigonome, QStringLiteral("(001.000) RECURSOS ORDINÁRIOS"));
        EXPECT_EQ(livre->sigap, QStringLiteral("0205020100000000"));
        EXPECT_NEAR(livre->caixa, caixaSql("D.EMPRESA = 1 AND D.VINGRUPO = '001' AND D.VINCODIGO = '000'"), 0.005);
        // The chamber's rows only in the consolidated report.
        EXPECT_EQ(linha(l, "001", "000", "L") != nullptr, c.camara);
        EXPECT_GT(soma(l, "P").caixa, 0);
        // Linked destinations are class A.
        const LinhaDispCaixa *sus = linha(l, "002", "212", "E");
        ASSERT_TRUE(sus);
        EXPECT_EQ(sus->vinculado, QStringLiteral("A"));
    }
    // By source of funds: the same money, other destinations.
    const std::vector<LinhaDispCaixa> f = calcula(QStringLiteral("2"), true);
    EXPECT_NEAR(soma(f).caixa, caixaSql("D.EMPRESA <> 2"), 0.005);
    for (const LinhaDispCaixa &x : f) {
        EXPECT_EQ(x.vingrupo, QStringLiteral("000"));
        if (!x.vincodigonome.isEmpty()) {
            EXPECT_TRUE(x.vincodigonome.startsWith(QLatin1Char('('))) << x.vincodigonome.toStdString();
        }
    }
}

TEST_F(Rgf05Run, EntityChoicesAndTheChamberModule)
{
    // The chamber chosen on the main window: its accounts and commitments only.
    EntidadeSelecionada = QStringLiteral("2");
    std::vector<LinhaDispCaixa> l = calcula(QString());
    EXPECT_NEAR(soma(l).caixa, caixaSql("D.EMPRESA = 2"), 0.005);
    for (const LinhaDispCaixa &x : l)
        EXPECT_EQ(x.poder, QStringLiteral("L"));
    EntidadeSelecionada.clear();
    // The module of a chamber counts its own entity whatever the options say.
    exec(QStringLiteral("UPDATE CADCLI SET EMPRESA = 2"));
    l = calcula(QStringLiteral("1"));
    EXPECT_NEAR(soma(l).caixa, caixaSql("D.EMPRESA = 2"), 0.005);
    EXPECT_NEAR(soma(l).obrigacoes, obrigacoesSql("C.EMPRESA = 2", "A.UG = 2"), 0.005);
}

TEST_F(Rgf05Run, ObligationsOfEveryPartCountAndAreMergedWithoutBankMovements)
{
    // A commitment of an allocation of account 3211 in the budget, liquidated
    // and not paid: its unpaid amount and its processed part are the same row
    // of two parts, and both count.
    exec(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO) VALUES ('009', '901', 'TESTE "
                        "DUPLICADO', 'U')"));
    exec(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, TIPO) VALUES (99001, 1, '321100000', 'N', 'OR')"));
    exec(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, VINGRUPO, VINCODIGO) VALUES (99001, 99001, "
                        "'2014-03-10', 1500, '009', '901')"));
    exec(QStringLiteral("INSERT INTO DESLIQ (PKLIQ, PKEMP, DATAE, VADEM) VALUES (99001, 99001, '2014-03-20', 1500)"));
    std::vector<LinhaDispCaixa> l = calcula(QStringLiteral("2"));
    const LinhaDispCaixa *teste = linha(l, "009", "901", "E");
    ASSERT_TRUE(teste);
    EXPECT_EQ(teste->caixa, 0);
    EXPECT_NEAR(teste->obrigacoes, 3000, 1e-9);
    EXPECT_NEAR(teste->liquido, -3000, 1e-9);

    // No bank movement at all: the obligations still make their rows.
    exec(QStringLiteral("DELETE FROM ORDCAI"));
    l = calcula(QStringLiteral("2"));
    ASSERT_FALSE(l.empty());
    const Totais t = soma(l);
    EXPECT_EQ(t.caixa, 0);
    EXPECT_NEAR(t.obrigacoes, obrigacoesSql("C.EMPRESA <> 2", "A.UG <> 2"), 0.005);
    EXPECT_NEAR(t.liquido, -t.obrigacoes, 0.005);
}

TEST_F(Rgf05Run, PrintByApplicationCodeAndBySourceOfFunds)
{
    TRGF05Impressao &r = novoRun();
    // The executive chooses first: nothing prints before.
    EXPECT_TRUE(r.c.pnlConsolidado);
    EXPECT_FALSE(r.BitImpCAClick());
    EXPECT_EQ(ui.visualizacoes, 0);
    r.btnPoderClick();
    ASSERT_TRUE(r.BitImpCAClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(r.empresaExcluida(), QStringLiteral("2"));
    EXPECT_TRUE(testsupport::matchesGolden(dump(kAnexo05), golden(QStringLiteral("ANEXO05_aplicacao.txt"))));
    EXPECT_FALSE(ctx->tabelas().exists(kAnexo05Sigap));
    EXPECT_TRUE(r.ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX05.PDF")));
    QString pdf = testsupport::textoPdf(r.ultimoPdf());
    for (const char *t : {"DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA", "RECURSOS VINCULADOS", "RECURSOS NÃO VINCULADOS",
                          "TOTAL DOS RECURSOS VINCULADOS (I)", "TOTAL (III) = (I+II)",
                          "REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES", "Referência: JANEIRO a DEZEMBRO /2014",
                          "(001.000) RECURSOS ORDINÁRIOS", "agrupado por código de aplicação"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    // AN05: linked, unlinked and pension blocks, in reais.
    QFile f(dir.path() + QStringLiteral("/AN05-559.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 3);
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_EQ(linhas.at(i).size(), 163);
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("05   RecVincDis     201412")));
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("05   RecDisRPPS     201412")));
    EXPECT_TRUE(testsupport::matchesGolden(linhas.mid(1).join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                           golden(QStringLiteral("AN05-559_aplicacao.txt"))));

    // Consolidated, by source of funds, in thousands: the stored table keeps reais.
    TRGF05Impressao &s = novoRun();
    s.btnConsolidadoClick();
    s.c.grunid = 1;
    ASSERT_TRUE(s.BitImpFRClick()) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(s.empresaExcluida().isEmpty());
    EXPECT_TRUE(testsupport::matchesGolden(dump(kAnexo05), golden(QStringLiteral("ANEXO05_fonte_consolidado.txt"))));
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(kAnexo05, t));
    EXPECT_NEAR(soma(TRGFDispCaixa::DoDataSet(t)).caixa, caixaSql("1 = 1"), 0.005);
    pdf = testsupport::textoPdf(s.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DISPONIBILIDADE DE CAIXA")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("R$ Milhares")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("agrupado por fonte de recurso")));
}

TEST_F(Rgf05Run, TceMsRunKeepsReaisSavesTheCopyAndTheCatalogueRunsIt)
{
    rgf::RegistraRGF();
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Exercicio, 1};
    const rreo::ResultadoAnexo res = rreo::ProcuraAnexo(QStringLiteral("RGF5"))->executa(pedido, *ctx, ui);
    ASSERT_TRUE(res.concluido) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(res.pdf.endsWith(QStringLiteral("STN_RGF_ANX05.PDF")));
    EXPECT_TRUE(res.arquivoTexto.endsWith(QStringLiteral("AN05-559.TXT")));
    EXPECT_TRUE(ctx->tabelas().exists(kAnexo05Sigap));
    EXPECT_TRUE(FazAnexoRGF[5]);
    EXPECT_EQ(ctx->ultimoCodigoPortal, QStringLiteral("RGF_ANX5"));
}

TEST_F(Rgf05Run, ObligationsFilterTableDefaultsSwitchAndDamage)
{
    rreo::IStoredTables &store = ctx->tabelas();
    novoRun();
    ASSERT_TRUE(store.exists(kObrigacoesRGF)) << recorder->texts().join(" | ").toStdString();
    auto planos = CarregaObrigacoes(store, QStringLiteral("SP"));
    ASSERT_TRUE(planos);
    ASSERT_EQ(planos->size(), 2u);
    // SP uses the SIAFI chart.
    EXPECT_EQ(PlanoAtivo(*planos)->tipoplano, QStringLiteral("SIAFI"));
    EXPECT_EQ(PlanoAtivo(*planos)->contas, (std::vector<std::pair<QString, QString>>{{kFiltra, QStringLiteral("211%")}}));
    // Switched, one mask removed from the other chart, stored, read back.
    AtivaPlano(*planos, QStringLiteral("ZORV"));
    PlanoAtivo(*planos)->contas.pop_back();
    GravaObrigacoes(store, *planos);
    auto lidos = CarregaObrigacoes(store, QStringLiteral("SP"));
    ASSERT_TRUE(lidos);
    EXPECT_EQ(PlanoAtivo(*lidos)->tipoplano, QStringLiteral("ZORV"));
    EXPECT_EQ(PlanoAtivo(*lidos)->contas.size(), 2u);
    // Showing annex V again never overwrites it.
    novoRun();
    lidos = CarregaObrigacoes(store, QStringLiteral("SP"));
    ASSERT_TRUE(lidos);
    EXPECT_EQ(PlanoAtivo(*lidos)->tipoplano, QStringLiteral("ZORV"));
    // Elsewhere the family's chart is the default.
    std::vector<PlanoObrigacoes> mg = ObrigacoesPadrao(QStringLiteral("MG"));
    EXPECT_EQ(PlanoAtivo(mg)->tipoplano, QStringLiteral("ZORV"));

    // A table that does not parse: told in Portuguese, left as it is.
    exec(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = 'isto nao e um pacote' WHERE NOMEARQUIVO LIKE "
                        "'%ANX5_RGF_OBRIGACOES.XML'"));
    recorder->clear();
    EXPECT_FALSE(CarregaObrigacoes(store, QStringLiteral("SP")));
    EXPECT_TRUE(recorder->texts().join('\n').contains(QStringLiteral("não puderam ser lidos: o arquivo está danificado")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ARQUIVO AS VARCHAR(100)) FROM XMLFORFILES WHERE NOMEARQUIVO LIKE "
                                    "'%ANX5_RGF_OBRIGACOES.XML'")),
              QStringLiteral("isto nao e um pacote"));
    // The annex still prints.
    TRGF05Impressao &r = novoRun();
    r.btnPoderClick();
    EXPECT_TRUE(r.BitImpCAClick());
}

} // namespace
