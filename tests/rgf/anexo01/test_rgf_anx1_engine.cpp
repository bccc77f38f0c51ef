// The personnel-expense engine on a copy of the demo database with a small
// fixture of its own (the demo data has no indemnities, court decisions or
// earlier exercises' expense): the lines not counted, the reserve
// commitments and their reversals left out of line 8, the entity condition
// of each branch, the element-34 and PASEP options, the unpaid commitments
// of a December period, and a bounded number of statements.

#include "shell/ShellFixture.h"

#include "rgf/anexo01/RGF_ANX1.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rreo/frame/ContextoTdm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"

#include <QTemporaryDir>

using namespace rgf;

namespace {

class Rgf01Motor : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The fixture: commitments and liquidations on an allocation of the
        // city hall (entity 1) and one of the chamber (entity 2).
        fichaPrefeitura = scalar("SELECT FIRST 1 FICHA FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'N' ORDER BY FICHA").toInt();
        fichaCamara = scalar("SELECT FIRST 1 FICHA FROM DESDIS WHERE EMPRESA = 2 AND EXTRA = 'N' ORDER BY FICHA").toInt();
        ASSERT_GT(fichaPrefeitura, 0);
        ASSERT_GT(fichaCamara, 0);
        empenho(9000001, fichaPrefeitura, "3.1.90.94.16", "OR", 1000, "10.03.2014");
        liquida(9100001, 9000001, 1000, "15.03.2014");
        empenho(9000002, fichaPrefeitura, "3.1.90.91.01", "OR", 500, "02.05.2014");
        liquida(9100002, 9000002, 500, "20.05.2014");
        // Earlier exercises' expense: counted, a reserve commitment not, and
        // the reversal of a reserve commitment not either.
        empenho(9000003, fichaPrefeitura, "3.1.90.92.01", "OR", 300, "01.06.2014");
        liquida(9100003, 9000003, 300, "10.06.2014");
        empenho(9000004, fichaPrefeitura, "3.1.90.92.01", "RD", 70, "01.06.2014");
        liquida(9100004, 9000004, 70, "10.06.2014");
        empenho(9000005, fichaPrefeitura, "3.1.90.92.01", "OR", -50, "05.06.2014", 9000004);
        liquida(9100005, 9000005, -50, "12.06.2014");
        // The chamber's own indemnity.
        empenho(9000006, fichaCamara, "3.1.90.94.16", "OR", 200, "10.03.2014");
        liquida(9100006, 9000006, 200, "11.03.2014");
        // A PASEP element and an unliquidated personnel commitment.
        empenho(9000007, fichaPrefeitura, "3.1.90.16.01", "OR", 40, "10.04.2014");
        liquida(9100007, 9000007, 40, "11.04.2014");
        empenho(9000008, fichaPrefeitura, "3.1.90.94.16", "OR", 900, "10.11.2014");
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
    }
    void empenho(int pk, int ficha, const char *catec, const char *tpem, double valor, const char *data, int pkempa = 0)
    {
        exec(QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, TPEM, DATAE, VADEM, CATEC, TIPO) VALUES "
                            "(%1, %2, %3, '%4', '%5', %6, '%7', 'NV')")
                 .arg(pk)
                 .arg(pkempa ? QString::number(pkempa) : QStringLiteral("NULL"))
                 .arg(ficha)
                 .arg(QString::fromLatin1(tpem), QString::fromLatin1(data))
                 .arg(valor, 0, 'f', 2)
                 .arg(QString::fromLatin1(catec)));
    }
    void liquida(int pk, int pkemp, double valor, const char *data)
    {
        exec(QStringLiteral("INSERT INTO DESLIQ (PKLIQ, PKEMP, DATAE, VADEM) VALUES (%1, %2, '%3', %4)")
                 .arg(pk)
                 .arg(pkemp)
                 .arg(QString::fromLatin1(data))
                 .arg(valor, 0, 'f', 2));
    }
    std::vector<LinhaAnx1> calcula(TAnx1Parametros p, Anx1Estatisticas *est = nullptr)
    {
        p.Anx1_Ano = 2014;
        p.Anx1_UF = QStringLiteral("SP");
        return TRGF_ANX1::Calcula(modulo->Conexao, p, nullptr, est);
    }
    static const LinhaAnx1 &linha(const std::vector<LinhaAnx1> &v, int ordem)
    {
        for (const LinhaAnx1 &l : v)
            if (l.ordem == ordem)
                return l;
        static LinhaAnx1 vazia;
        ADD_FAILURE() << "sem linha " << ordem;
        return vazia;
    }
    int fichaPrefeitura = 0, fichaCamara = 0;
};

TEST_F(Rgf01Motor, LinesNotCountedByBranchWithReserveCommitmentsLeftOut)
{
    TAnx1Parametros p;
    p.Anx1_MesFinal = 8;
    Anx1Estatisticas est;
    const auto executivo = calcula(p, &est);
    EXPECT_LE(est.consultas, 8);
    EXPECT_EQ(linha(executivo, 6).valores[2], 1000);  // March, the chamber's 200 left out
    EXPECT_EQ(linha(executivo, 7).valores[4], 500);   // May
    EXPECT_EQ(linha(executivo, 8).valores[5], 300);   // June: not the RD 70 nor its reversal
    const auto &l5 = linha(executivo, 5);
    for (int m = 0; m < 12; ++m)
        EXPECT_DOUBLE_EQ(l5.valores[size_t(m)], linha(executivo, 6).valores[size_t(m)] + linha(executivo, 7).valores[size_t(m)] +
                                                     linha(executivo, 8).valores[size_t(m)] + linha(executivo, 9).valores[size_t(m)]);
    EXPECT_EQ(std::count_if(executivo.begin(), executivo.end(), [](const LinhaAnx1 &l) { return l.ordem == 10; }), 0);
    // Before December no unpaid commitments.
    EXPECT_EQ(linha(executivo, 6).restos, 0);

    // The chamber: its allocations only, and the convocation line.
    p.Anx1_Poder = QStringLiteral("C");
    p.EntidadeSelecionada = QStringLiteral("2");
    const auto camara = calcula(p);
    EXPECT_EQ(linha(camara, 6).valores[2], 200);
    EXPECT_EQ(linha(camara, 7).valores[4], 0);
    EXPECT_EQ(linha(camara, 10).exportar, QStringLiteral("CONVOCACAO"));

    // Consolidated: both.
    p.Anx1_Poder = QStringLiteral("P");
    p.EntidadeSelecionada.clear();
    p.Anx1_Consolidado = true;
    EXPECT_EQ(linha(calcula(p), 6).valores[2], 1200);

    // December: the unpaid commitments at the year's end in the lines.
    p.Anx1_Consolidado = false;
    p.Anx1_MesFinal = 12;
    const auto dezembro = calcula(p);
    EXPECT_NEAR(linha(dezembro, 6).restos, 900, 0.001);
    // The previous exercise's December counts them as executed.
    p.Anx1_MesFinal = 4;
    p.Anx1_ExercicioAnterior = true;
    const auto anterior = calcula(p);
    EXPECT_NEAR(linha(anterior, 6).valores[11], 900, 0.001);
}

TEST_F(Rgf01Motor, ElementThirtyFourAndPasepOptions)
{
    TAnx1Parametros p;
    p.Anx1_MesFinal = 8;
    const auto base = calcula(p);
    EXPECT_NE(linha(base, 4).filtro, QString());
    const double ativoAbril = linha(base, 2).valores[3];

    exec(QStringLiteral("UPDATE CADCLI SET RGF_DP_PASEP = 'S'"));
    const auto pasep = calcula(p);
    EXPECT_TRUE(linha(pasep, 4).nome.endsWith(QStringLiteral("terceirização  (PASEP)")));
    EXPECT_NEAR(linha(pasep, 2).valores[3], ativoAbril - 40, 0.001);
    EXPECT_NEAR(linha(pasep, 4).valores[3], linha(base, 4).valores[3] + 40, 0.001);

    exec(QStringLiteral("UPDATE CADCLI SET RGF_DP_PASEP = 'N'"));
    exec(QStringLiteral("UPDATE PARAMORC SET ANX_DP_ELEMENTO_34 = 'S'"));
    const auto sem34 = calcula(p);
    for (double v : linha(sem34, 4).valores)
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(linha(sem34, 4).filtro.isEmpty());
}

TEST_F(Rgf01Motor, OlderRevenueTypedTableGetsAThirtyWideSigapColumn)
{
    rreo::TContextoTdm ctx;
    // An annex III typed table of an older layout, with a typed row.
    TClientDataSet velha;
    // (every column of today's but the SIGAP code; a run stores its tables
    // only when it completes).
    velha.FieldDefs().Add("CODRE", ftString, 13);
    velha.FieldDefs().Add("RECUR", ftString, 5);
    velha.FieldDefs().Add("NOCAT", ftString, 55);
    velha.FieldDefs().Add("SEQ", ftInteger);
    velha.FieldDefs().Add("TIPO", ftString, 2);
    velha.FieldDefs().Add("TPEM", ftString, 2);
    velha.FieldDefs().Add("IE", ftInteger);
    velha.FieldDefs().Add("DTLAN", ftDate);
    velha.FieldDefs().Add("CALCULO", ftString, 80);
    for (int m = 1; m <= 24; ++m)
        velha.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    velha.FieldDefs().Add("TOTAL", ftCurrency);
    velha.FieldDefs().Add("PREV_ATUAL", ftCurrency);
    velha.CreateDataSet();
    velha.Append();
    velha.FieldByName("SEQ")->SetAsInteger(45);
    velha.FieldByName("VALOR01")->SetAsCurrency(12.5);
    velha.Post();
    ctx.tabelas().save(QStringLiteral("RREO_ANEXO03_DADOS.XML"), velha);
    struct Ui : rreo::IAnnexUi {
        void mostraAguarde(const QString &) override {}
        void fechaAguarde() override {}
        void visualiza(std::shared_ptr<const rpt::Document>, const ConfiguracaoVisualizacao &) override {}
        void fechaFormulario() override {}
        void focaPeriodo() override {}
        QString caminhoPlanilha() override { return {}; }
        rreo::IWorkbookFiller *planilha() override { return nullptr; }
    } ui;
    QTemporaryDir dir;
    struct Ctx : rreo::TContextoTdm {
        QString raiz;
        QString pastaPdf(const QString &) override { return raiz + QStringLiteral("/"); }
        bool exportaLrf() override { return false; }
        bool ofereceAoPortal(const PublicacaoPortal &) override { return false; }
    } c;
    c.raiz = dir.path();
    TRGF01Impressao run(c, ui);
    run.FormCreate();
    run.FormShow();
    run.c.op = 1;
    run.c.comboQ = 0;
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    ASSERT_TRUE(run.BtnImprimirClick()) << mensagens->texts().join(QLatin1Char('\n')).toStdString();
    TClientDataSet lida;
    ASSERT_TRUE(ctx.tabelas().load(QStringLiteral("RREO_ANEXO03_DADOS.XML"), lida));
    const TFieldDef *d = lida.FieldDefs().Find(QStringLiteral("SIGAPLRF_RO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Size, 30);
    ASSERT_TRUE(lida.Locate("SEQ", {45}));
    EXPECT_DOUBLE_EQ(lida.FieldByName("VALOR01")->AsFloat(), 12.5);
}

} // namespace
