// RREO annex III through its print run on the demo databases, driven by a
// fake form: stored tables against sums computed in SQL, the PDF's text, the
// import text file against its golden copy, the SIGAP copy, the workbook
// cells, the calling modes of the form-driving protocol; the portal row and
// the footer line of the report output; the RREO list's pure parts.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ProgramaAnexo.h"
#include "support/VisualizadorFalso.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/MenuRREO.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/BaseDados.h"
#include "shell/Criptografa.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace rreo;
using w284::ui::MessageRecorder;

namespace {

using testsupport::textoPdf;

using testsupport::kAno;

// A cipher key whose raw forms of the test users are printable characters of
// the database's code page (raw cipher text may hold any byte).
QString chaveLimpa()
{
    // The search runs once per process and later calls get the same key. That matters because the
    // Portal fixture enciphers its users with this key, and the functions under test must be given
    // the same one to recognise them.
    static const QString chave = [] {
        // These are the texts that Portal::SetUp enciphers into SENHA: two user names and two
        // permission strings of 20 and 19 characters. A user added there needs its texts here too.
        const QStringList textos = {QStringLiteral("PUBLICA"), QStringLiteral("CURTO"), QString(20, QLatin1Char('S')),
                                    QString(19, QLatin1Char('S'))};
        for (int n = 0; n < 1000; ++n) {
            const QString k = QStringLiteral("CHAVE-%1").arg(n);
            TEvCriptografa c(k);
            bool limpa = true;
            // A key is dropped as soon as one cipher character falls outside 0x20 to 0x7E or is an
            // apostrophe, which is printable but delimits SQL strings.
            for (const QString &t : textos)
                for (QChar ch : c.TextToCriptoBin(t))
                    limpa = limpa && ch.unicode() >= 0x20 && ch.unicode() < 0x7F && ch != QLatin1Char('\'');
            if (limpa)
                return k;
        }
        // Reached when none of CHAVE-0 to CHAVE-999 qualifies; this key has not been through the
        // test above.
        return QStringLiteral("CHAVE");
    }();
    return chave;
}

std::unique_ptr<TSQLConnection> conecta(int ano)
{
    // The path of the other exercise is made from the current one by changing the year in the file
    // name: ZORV2014 becomes ZORV2013 for kAno - 1. The connection's name depends on the year as
    // well, Conexao for the current exercise and ConexaoAnt otherwise.
    return testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno).replace(QStringLiteral("ZORV%1").arg(kAno), QStringLiteral("ZORV%1").arg(ano)), ano == kAno ? QStringLiteral("Conexao") : QStringLiteral("ConexaoAnt"));
}

using testsupport::escalar;

using testsupport::r2;

// The workbook automation as the run sees it: every call recorded.
struct PlanilhaFalsa : IWorkbookFiller {
    QString aberta;
    int folha = 0;
    // Keyed by cell address, such as M12. A second write to the same cell replaces the first, so
    // the tests see the final content and not the order of the calls.
    std::map<QString, QVariant> celulas;
    // Stays false unless the run gets as far as conclui(), which is how a test tells a finished
    // workbook from one that was skipped.
    bool concluida = false;
    void abre(const QString &c) override { aberta = c; }
    void selecionaPlanilha(int i) override { folha = i; }
    void escreve(const QString &celula, const QVariant &v) override { celulas[celula] = v; }
    void conclui(TContextoAnexo &) override { concluida = true; }
};

// The form as the run sees it.
struct FormFalso : IAnnexUi {
    QStringList aguarde;
    int visualizacoes = 0;
    int fechamentos = 0;
    int focos = 0;
    ConfiguracaoVisualizacao ultimaConfig;
    std::shared_ptr<const rpt::Document> ultimoDoc;
    // What caminhoPlanilha() answers when the run asks for the workbook. It is empty until a test
    // names a file.
    QString planilhaCaminho;
    PlanilhaFalsa planilhaFalsa;
    // The bar's positions, each with the number of previews before it.
    std::vector<std::pair<int, int>> progressos;
    int totalProgresso = 0;
    QStringList ajudas;

    void mostraAguarde(const QString &t) override { aguarde << t; }
    void fechaAguarde() override {}
    void progresso(int p, int t) override
    {
        // The preview count is stored before visualiza() raises it, so positions paired with 0
        // were reported before the first preview. ProgressMovesThroughTheComputation relies on
        // this to separate the two phases.
        progressos.emplace_back(p, visualizacoes);
        totalProgresso = t;
    }
    void mostraAjuda(const QString &t) override { ajudas << t; }
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &c) override
    {
        ++visualizacoes;
        ultimoDoc = std::move(d);
        ultimaConfig = c;
    }
    // Closing is counted and nothing else happens, so a test can still inspect the run afterwards.
    void fechaFormulario() override { ++fechamentos; }
    void focaPeriodo() override { ++focos; }
    QString caminhoPlanilha() override { return planilhaCaminho; }
    // The filler belongs to this object and the pointer is good for as long as the form is; the
    // run must not delete it.
    IWorkbookFiller *planilha() override { return &planilhaFalsa; }
};

// The program's context on the demo databases, with the folders in a
// temporary directory and the portal offer made for a given user: no
// configuration file until a test names one, the export parameter and the
// SIGAP flag as the database and the program have them.
class ContextoTeste : public testsupport::ContextoRreoTeste {
public:
    ContextoTeste(TSQLConnection &a, TSQLConnection *ant, IStoredTables &t, const QString &raiz)
        : ContextoRreoTeste(a, ant, t, raiz)
    {
        // With the optional empty there is no export folder, and a print leaves the import text
        // file out. Anx3Run::SetUp assigns a folder afterwards; a context built directly in a test
        // stays without one.
        pastaExp.reset();
        parametrosDoPrograma();
    }
    QString usuario = QStringLiteral("ADMIN");
    // Handed to the run through cnpjExclusao1328(). It is empty unless a test sets it before
    // printing.
    QString cnpj1328;
    QString cnpjExclusao1328() override { return cnpj1328; }
    bool ofereceAoPortal(const PublicacaoPortal &d) override
    {
        // The offer is recorded before the user is asked, so publicacoes counts offers made,
        // whatever the answer. The return value is the answer itself.
        publicacoes.push_back(d);
        return PERGUNTA_PUBLICAR_WEB(conexao(), usuario, FiltroContexto{}, chaveLimpa());
    }
    bool publica(const PublicacaoPortal &d) override { return GRAVA_TRANSP_WEB(conexao(), d, FiltroContexto{}.and_); }
};

// The header record's moment of issue (date and time fields) changes per run.
QString semMomento(QString linha)
{
    // The 28 characters from index 101 end at index 128, hence the minimum length of 129; a
    // shorter line is returned as it came. The filler has the same length, so the record keeps its
    // width and a width error would still show in the comparison.
    if (linha.size() >= 129)
        linha.replace(101, 28, QString(28, QLatin1Char('#')));
    return linha;
}

QByteArray semMomento(const QByteArray &arquivo)
{
    // Splitting at LF leaves the CR at the end of each line, and joining with LF restores the file
    // byte for byte apart from the header. Latin-1 maps one byte to one character, so the
    // positions used by the other overload are byte positions too.
    QList<QByteArray> linhas = arquivo.split('\n');
    if (!linhas.isEmpty())
        linhas[0] = semMomento(QString::fromLatin1(linhas[0])).toLatin1();
    return linhas.join('\n');
}

void comparaComDourado(const QString &produzido, const QString &nome)
{
    // The ASSERT macros return from this helper only. After a fatal failure here the calling test
    // carries on with its next statement.
    QFile f(produzido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << produzido.toStdString();
    const QByteArray obtido = semMomento(f.readAll());
    const QString caminho = QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo03/golden/") + nome;
    // In update mode the file is written first and then compared with itself, so such a run passes
    // and proves nothing about the results. The inner g closes at the end of this block, which
    // puts the bytes on disk before the file is opened again for reading.
    if (qEnvironmentVariableIsSet("W284_UPDATE_GOLDEN")) {
        QFile g(caminho);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(obtido);
    }
    QFile g(caminho);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << "missing golden file " << caminho.toStdString()
                                             << " (run with W284_UPDATE_GOLDEN=1 to write it)";
    // Both sides go through Latin-1, so a difference in any byte is a difference in the strings,
    // and a failure prints readable text.
    EXPECT_EQ(QString::fromLatin1(g.readAll()).toStdString(), QString::fromLatin1(obtido).toStdString());
}

// Opens both exercises, then builds the context on them and the run on the context. The members
// are declared in that same order because C++ destroys them in reverse: the run goes first, then
// its context, then the form, the store and the connections they refer to. The recorder likewise
// stands before the sink that is initialised from it. SetUp leaves the form unopened, so that a
// test can set Tag, the state or the globals before calling FormCreate.
class Anx3Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        atual = conecta(kAno);
        anterior = conecta(kAno - 1);
        QDir().mkpath(dir.path() + QStringLiteral("/exporta"));
        ctx = std::make_unique<ContextoTeste>(*atual, anterior.get(), store, dir.path());
        // The folder is created just above, because the run writes the import text file only into
        // a folder that exists.
        ctx->pastaExp = dir.path() + QStringLiteral("/exporta/");
        run = std::make_unique<TRREO03Impressao>(*ctx, ui);
        // GeraSIGAP and FazAnexoRREO are globals that outlive a test; without this reset the
        // outcome would depend on which test ran before.
        GeraSIGAP = false;
        FazAnexoRREO.fill(false);
    }
    // Undoes the true that the SIGAP test leaves behind, for tests that do not use this fixture.
    void TearDown() override { GeraSIGAP = false; }

    // Opens the form and prints the bimester (index 0-5).
    bool imprime(int indice, int unidade = 0)
    {
        // The period and the unit are set after FormShow because opening the form can change them:
        // in a SIGAP run it puts the unit back to 0. indice is zero-based, so 0 is the first
        // bimester. The result is that of BtnImprimirClick, false when the run fails.
        run->FormCreate();
        run->FormShow();
        run->c.combomes = indice;
        run->c.grunid = unidade;
        return run->BtnImprimirClick();
    }

    QTemporaryDir dir;
    std::unique_ptr<TSQLConnection> atual, anterior;
    TMemoryStoredTables store;
    FormFalso ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<TRREO03Impressao> run;
    std::shared_ptr<MessageRecorder> mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
};

// Sum of a line's postings for a month, as the per-line rule reads them.
double somaLinha(TSQLConnection &c, const LinhaRcl &l, int mes)
{
    // R is the classification of the posting's own FICHA and T that of the FICHA it deducts from;
    // the outer join keeps postings that deduct from none. No year is tested, since each database
    // holds one exercise. The month is filled in before the line's condition is joined on, so a
    // percent sign in a LIKE pattern is not taken for a place marker. The condition has to
    // continue the WHERE clause by itself.
    return escalar(c, QStringLiteral("SELECT CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) FROM RECEIT"
                                     " INNER JOIN RECDIS R ON (R.FICHA = RECEIT.FICHA)"
                                     " LEFT OUTER JOIN RECDIS T ON (T.FICHA = RECEIT.FICHADEDUZ)"
                                     " WHERE EXTRACT(MONTH FROM RECEIT.DTLAN) = %1 ")
                              .arg(mes) +
                          l.condicao);
}

} // namespace

// ---------------------------------------------------------------- whole runs

class Anx3RunBimestre : public Anx3Run, public ::testing::WithParamInterface<int> {};

TEST_P(Anx3RunBimestre, StoresPrintsExportsAndPublishes)
{
    const int b = GetParam();
    // Everything below reads what this one print left behind: the store, the run's fields, the
    // files and the recorded calls. A failure here therefore ends the test at once, showing the
    // messages collected so far.
    ASSERT_TRUE(imprime(b - 1)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();

    // Stored tables of the run.
    for (const QString &k : {kAnx3Rcl, kAnx3Print, kAnx3Tot})
        EXPECT_TRUE(store.exists(k)) << k.toStdString();
    EXPECT_FALSE(store.exists(TAnnexRun::chaveSigap(b, kSufixoSigapAnx3))); // GeraSIGAP off
    // Columns 1 to 12 are the previous exercise and 13 to 24 the current one, so the window of
    // bimester 1 ends in column 14 (February) and that of bimester 6 in column 24 (December).
    EXPECT_EQ(run->UltimaColuna, 12 + 2 * b);

    // The printed table's months against SQL sums over the postings: the
    // current exercise in VALOR13-24, the previous one in VALOR01-12.
    TClientDataSet print;
    ASSERT_TRUE(store.load(kAnx3Print, print));
    int comparadas = 0;
    // The lines come from the same table of rules and the same parameters as the run, so their
    // conditions match; what is checked independently is the summing, done here in SQL.
    for (const LinhaRcl &l : TRREO_ANX3_RCL::Linhas(run->parametros, false, false)) {
        if (l.condicao.isEmpty() || !l.formula.isEmpty() || (l.seq >= 3 && l.seq <= 7) || l.seq >= 30)
            continue;
        ASSERT_TRUE(print.Locate(QStringLiteral("SEQ"), {l.seq})) << l.seq;
        // The first month, the last of the window and December. For bimester 1, December of the
        // current exercise lies outside the window, so its column is checked to be filled too; for
        // bimester 6 the last two coincide.
        for (int m : {1, 2 * b, 12}) {
            SCOPED_TRACE(QStringLiteral("line %1 month %2").arg(l.seq).arg(m).toStdString());
            // The number is padded to two digits: month 1 is VALOR13 in the current exercise and
            // VALOR01 in the previous one.
            EXPECT_NEAR(print.FieldByName(QStringLiteral("VALOR%1").arg(12 + m, 2, 10, QLatin1Char('0')))->AsFloat(),
                        r2(somaLinha(*atual, l, m)), 0.005);
            EXPECT_NEAR(print.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->AsFloat(),
                        r2(somaLinha(*anterior, l, m)), 0.005);
            ++comparadas;
        }
    }
    // Guards against a filter that lets almost nothing through. Each line adds 3 to the count, so
    // more than 10 takes at least four lines.
    EXPECT_GT(comparadas, 10);

    // The RCL of the window (line 45) is the totals table's month and bimester.
    ASSERT_TRUE(print.Locate(QStringLiteral("SEQ"), {45}));
    double rcl = 0;
    // Twelve columns ending at UltimaColuna: 3 to 14 for bimester 1, 13 to 24 for bimester 6.
    for (int i = run->UltimaColuna - 11; i <= run->UltimaColuna; ++i)
        rcl += print.FieldByName(QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0')))->AsFloat();
    EXPECT_GT(rcl, 0);
    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {kAno}));
    // The same twelve-month sum is kept under the month and under the bimester, for example in
    // MES2 and BIM1, or in MES12 and BIM6.
    EXPECT_NEAR(tot.FieldByName(QStringLiteral("MES%1").arg(2 * b))->AsFloat(), rcl, 0.01);
    EXPECT_NEAR(tot.FieldByName(QStringLiteral("BIM%1").arg(b))->AsFloat(), rcl, 0.01);

    // The PDF in the publication folder: headings, a line, the RCL total.
    const QString pdf = dir.path() + QStringLiteral("/AP/PAGINA/2014/STN_RREO_ANX03%1.PDF").arg(b);
    // The last digit of the name is the bimester, so STN_RREO_ANX031.PDF is annex 03 of bimester
    // 1.
    EXPECT_EQ(run->ultimoPdf(), pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    if (qEnvironmentVariableIsSet("W284_TEST_OUT")) // keep the PDF for a look
        QFile::copy(pdf, qEnvironmentVariable("W284_TEST_OUT") + QStringLiteral("/STN_RREO_ANX03%1.PDF").arg(b));
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA")));
    EXPECT_TRUE(texto.contains(JanelaDozeMeses(b, kAno))) << texto.left(2000).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FONTE: ZORV - Contabilidade")));
    EXPECT_TRUE(texto.contains(print.FieldByName(QStringLiteral("NOCAT"))->AsString().trimmed()));
    EXPECT_TRUE(texto.contains(rpt::displayText(rcl, QStringLiteral("#,0.00;-#,0.00"))))
        << rpt::displayText(rcl, QStringLiteral("#,0.00;-#,0.00")).toStdString();
    EXPECT_EQ(ui.visualizacoes, 1);
    EXPECT_EQ(ui.ultimaConfig.zoomPercentual, 95);
    EXPECT_EQ(ui.aguarde, QStringList{QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 03")});

    // The import text file, with its success message.
    const QString txt = dir.path() + QStringLiteral("/exporta/AN03-560.TXT");
    EXPECT_EQ(run->ultimoArquivoTexto(), txt);
    comparaComDourado(txt, QStringLiteral("AN03-560_2014_BIM%1.TXT").arg(b));
    EXPECT_EQ(mensagens->last().caption, kTituloExportacao);
    // The path follows the fixed text directly, and this has to be the last message of the run:
    // one shown after the export would fail the check.
    EXPECT_EQ(mensagens->last().text, kArquivoGerado + txt);

    // The portal offer: asked, answered No by default, nothing written.
    EXPECT_EQ(ctx->publicacoes.size(), 1u);
    EXPECT_EQ(ui.fechamentos, 0); // an interactive run leaves the form open
    EXPECT_FALSE(FazAnexoRREO[3]);
}

// The two ends of the range: bimester 1 takes ten of its twelve months from the previous exercise,
// bimester 6 takes none.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx3RunBimestre, ::testing::Values(1, 6));

TEST_F(Anx3Run, ImportFileRecordsCarryReaisWhateverUnitWasPrinted)
{
    // Unit 1 prints in thousands; the first bimester is chosen so that the file can be held
    // against the golden copy of the run in R$ 1.
    ASSERT_TRUE(imprime(0, 1));
    QFile f(dir.path() + QStringLiteral("/exporta/AN03-560.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GT(linhas.size(), 3);
    // The lines were split at LF, so the CR is still there: 239 characters of record and one more.
    EXPECT_EQ(linhas[0].size(), 239 + 1); // CR before LF
    // Records in R$: line code, year, month and the amounts in cents.
    run->cdsRCL.First();
    TClientDataSet print;
    ASSERT_TRUE(store.load(kAnx3Print, print));
    ASSERT_TRUE(print.Locate(QStringLiteral("SEQ"), {45}));
    // The printed table is in thousands, the totals table in R$.
    TClientDataSet tot;
    ASSERT_TRUE(store.load(kAnx3Tot, tot));
    ASSERT_TRUE(tot.Locate(QStringLiteral("ANO"), {kAno}));
    double rclMilhares = 0;
    // The window of bimester 1, March of the previous exercise to February of this one, is columns
    // 3 to 14.
    for (int i = 3; i <= 14; ++i)
        rclMilhares += print.FieldByName(QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0')))->AsFloat();
    // Twelve amounts in thousands are added and scaled back to reais, hence an allowance of R$ 1
    // for each month.
    EXPECT_NEAR(rclMilhares * 1000, tot.FieldByName(QStringLiteral("MES2"))->AsFloat(), 12 * 1.0);
    // Same file as the run in R$1 (the golden copy of bimester 1).
    comparaComDourado(f.fileName(), QStringLiteral("AN03-560_2014_BIM1.TXT"));
    EXPECT_TRUE(textoPdf(run->ultimoPdf()).contains(QStringLiteral("R$ Milhares")));
}

TEST(Anx3Records, DetailRecordLayout)
{
    // The 58 characters are 2 of record type, 3 blanks, 10 of line code, 6 of year and month, two
    // amounts of 16 and 5 blanks. An amount is a sign and 15 digits of cents: 1234.56 becomes +
    // and 123456 padded with zeros, -20 becomes - and 2000 padded likewise.
    const QString r = RegistroAN03(QStringLiteral("RECCORRENT"), 2023, 1, 1234.56, -20);
    EXPECT_EQ(r.size(), 58);
    EXPECT_EQ(r, QStringLiteral("03   RECCORRENT202301+000000000123456-000000000002000     "));
    // The code field starts at index 5 and is exactly ten wide: a shorter code is filled with
    // blanks on the right, a longer one is cut.
    EXPECT_EQ(RegistroAN03(QStringLiteral("LC 87/96"), 2023, 2, 0, 1).mid(5, 10), QStringLiteral("LC 87/96  "));
    EXPECT_EQ(RegistroAN03(QStringLiteral("ABCDEFGHIJKL"), 2023, 2, 0, 1).mid(5, 10), QStringLiteral("ABCDEFGHIJ"));
    // 1e16 reais are 1e18 cents, nineteen digits for a field of fifteen. The amount is refused
    // with an exception, since a cut number would still look valid in the file.
    EXPECT_THROW(RegistroAN03(QStringLiteral("X"), 2023, 2, 0, 1e16), CampoTextoFixoError);

    // The window ends with the bimester's second month and starts eleven months earlier: bimester
    // 1 of 2023 ends in February and so begins in March 2022.
    EXPECT_EQ(JanelaDozeMeses(1, 2023), QStringLiteral("MAR/2022 A FEV/2023"));
    EXPECT_EQ(JanelaDozeMeses(6, 2023), QStringLiteral("JAN/2023 A DEZ/2023"));
    const QStringList t2 = TitulosDozeMeses(2, 2023);
    EXPECT_EQ(t2.first(), QStringLiteral("MAI/2022"));
    EXPECT_EQ(t2.last(), QStringLiteral("ABR/2023"));
}

TEST(AnnexPeriod, DatesLabelsAndNames)
{
    const QStringList itens = ItensBimestre();
    ASSERT_EQ(itens.size(), 6);
    // The uneven blanks in these labels are part of the expected text. PeriodoBimestre::de takes
    // such a label as its input, so the labels are more than display text.
    EXPECT_EQ(itens[3], QStringLiteral("4 - Julho -  Agosto"));
    EXPECT_EQ(itens[4], QStringLiteral("5 - Setembro - Outubro "));
    const PeriodoBimestre p = PeriodoBimestre::de(itens[1], 2023);
    // The second item covers March and April, so the dates run from the 1st of the first month to
    // the last day of the second. They come with their quotes, ready to be put into SQL text.
    EXPECT_EQ(p.sqlDataInicial(), QStringLiteral("'01.03.2023'"));
    EXPECT_EQ(p.sqlDataFinal(), QStringLiteral("'30.04.2023'"));
    // The period label accumulates from January, while the dates above cover the two months of the
    // bimester alone.
    EXPECT_EQ(p.rotuloPeriodo(), QStringLiteral("PERIODO: Janeiro a Abril 2023/BIMESTRE  Março - Abril"));
    EXPECT_EQ(p.rotuloReferencia(), QStringLiteral("Referência:  Março - Abril/2023"));
    const PeriodoBimestre p6 = PeriodoBimestre::de(itens[5], 2024);
    EXPECT_EQ(p6.dataInicial(), QDate(2024, 11, 1));
    EXPECT_EQ(p6.dataFinal(), QDate(2024, 12, 31));
    EXPECT_EQ(TAnnexRun::chaveSigap(3, kSufixoSigapAnx3), QStringLiteral("BIM3_RREO_ANEXO03_SIGAP.XML"));
    // A text that is not one of the bimester items is refused, not mapped to some default period.
    EXPECT_THROW(PeriodoBimestre::de(QStringLiteral("x"), 2023), std::invalid_argument);
}

// ---------------------------------------------------------------- without the previous exercise

// The months of the previous exercise print 0,00 without its database: the
// print says so (once, before computing), and only for a window that reaches
// into that exercise; the statement is still printed and published.
TEST_F(Anx3Run, PrintWithoutThePreviousDatabaseSaysItsMonthsAreZero)
{
    // A second context on the same database and store, with a null pointer where the previous
    // exercise's connection would be. The fixture's run is replaced by one that refers to this
    // local object.
    ContextoTeste semAnterior(*atual, nullptr, store, dir.path());
    run = std::make_unique<TRREO03Impressao>(semAnterior, ui);
    // The window of bimester 2 is May 2013 to April 2014, so the eight months May to December 2013
    // are the ones without data.
    const QString aviso = AvisoSemExercicioAnterior(2, kAno);
    EXPECT_EQ(aviso.toStdString(), "Não foi encontrada a Base de Dados do exercício anterior (2013): os meses de MAI/2013 a "
                                   "DEZ/2013 saem com 0,00 e a Receita Corrente Líquida dos doze meses fica incompleta.");
    ASSERT_TRUE(imprime(1)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(mensagens->texts().count(aviso), 1);
    for (const auto &m : mensagens->entries())
        if (m.text == aviso)
            EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(QFile::exists(run->ultimoPdf()));
    TClientDataSet print;
    ASSERT_TRUE(store.load(kAnx3Print, print));
    ASSERT_TRUE(print.Locate(QStringLiteral("SEQ"), {45}));
    // VALOR12 is December 2013, the last month without a database, and VALOR13 is January 2014,
    // the first one with data: the zeros must stop exactly between the two.
    EXPECT_EQ(print.FieldByName(QStringLiteral("VALOR12"))->AsFloat(), 0.0);
    EXPECT_NE(print.FieldByName(QStringLiteral("VALOR13"))->AsFloat(), 0.0);

    // The sixth bimester's window is the exercise itself: nothing to say.
    mensagens->clear();
    // The same run prints again, and the messages were cleared first so that the notice of the
    // earlier print cannot be mistaken for a new one.
    ASSERT_TRUE(imprime(5));
    EXPECT_FALSE(mensagens->texts().join(QLatin1Char('\n')).contains(QStringLiteral("exercício anterior")))
        << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    run.reset(); // it refers to the context above
}

// Headless, the notice goes to stderr and the run still succeeds.
TEST(Anx3Ferramenta, WithoutThePreviousDatabaseTheNoticeGoesToStderrAndTheRunSucceeds)
{
    // The test needs the separate command-line program; where that was not built it is skipped,
    // not failed.
    if (!testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst(kAno, false);
    QTemporaryDir saida;
    const testsupport::SaidaFerramenta r = testsupport::RodaFerramentaAnexo(
        inst, {QStringLiteral("--anexo"), QStringLiteral("RREO3"), QStringLiteral("--periodo"), QStringLiteral("2"),
               QStringLiteral("--saida"), saida.path()},
        true);
    ASSERT_TRUE(r.terminou);
    // The notice must not turn into an error: the exit code stays 0 and the PDF is still named in
    // the output.
    EXPECT_EQ(r.codigo, 0) << (r.saida + r.erros).toStdString();
    // Outside a window a message is written as its caption in brackets followed by its text, the
    // same text that the dialog run shows.
    EXPECT_TRUE(r.erros.contains(QStringLiteral("[Atenção] ") + AvisoSemExercicioAnterior(2, kAno))) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("STN_RREO_ANX032.PDF"))) << r.saida.toStdString();
}

// ---------------------------------------------------------------- calling modes

TEST_F(Anx3Run, NoBimesterShowsTheMessageAndComputesNothing)
{
    run->FormCreate();
    run->FormShow();
    // No period was chosen after FormShow, so the click has to stop before any computation: it
    // returns false, shows one message and puts the focus on the period.
    EXPECT_FALSE(run->BtnImprimirClick());
    ASSERT_EQ(mensagens->count(), 1u);
    EXPECT_EQ(mensagens->last().text, kEspecifiqueBimestre);
    EXPECT_EQ(ui.focos, 1);
    EXPECT_FALSE(store.exists(kAnx3Print));
    EXPECT_EQ(ui.visualizacoes, 0);
}

TEST_F(Anx3Run, SigapRunStoresItsCopyAndClosesWithTagTwo)
{
    // The global and the Tag are set before the form opens, because opening it acts on them: the
    // checks after FormShow find period and unit locked and the unit back at 0.
    GeraSIGAP = true;
    run->Tag = 2;
    run->FormCreate();
    run->c.grunid = 1; // "R$1000" left chosen: the court still gets reais
    run->FormShow();
    EXPECT_FALSE(run->c.combomesHabilitado);
    EXPECT_FALSE(run->c.grunidHabilitado);
    EXPECT_EQ(run->c.grunid, 0);
    // The period is locked for the user but not for the calling code, which sets it here as the
    // caller of a SIGAP run would. Index 2 is the third bimester, hence BIM3 in the key below.
    run->c.combomes = 2;
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_EQ(run->Tag, 2);
    EXPECT_EQ(ui.fechamentos, 1);
    const QString chave = QStringLiteral("BIM3_RREO_ANEXO03_SIGAP.XML");
    ASSERT_TRUE(store.exists(chave));
    // The SIGAP copy is compared as stored bytes, so it must be the printed table itself and not a
    // table computed again.
    EXPECT_EQ(store.packets.value(chave), store.packets.value(kAnx3Print));
}

TEST_F(Anx3Run, TceMsRunPrintsOnShowClosesAndSetsTheFlag)
{
    run->Tag = 1;
    run->FecharForm = true;
    // varMes is zero-based like the period box, so 5 asks for the sixth bimester. These three
    // values are in place before FormShow, because that call does the whole print.
    run->varMes = 5;
    run->FormCreate();
    run->FormShow(); // prints and closes without user input
    EXPECT_TRUE(run->c.ckms);
    EXPECT_TRUE(run->c.ckmsVisivel);
    EXPECT_FALSE(run->c.ckmsHabilitado);
    EXPECT_EQ(run->ultimoPeriodo()->bimestre, 6);
    EXPECT_EQ(ui.visualizacoes, 1);
    EXPECT_EQ(ui.fechamentos, 1);
    EXPECT_EQ(run->Tag, 1);
    // The index is the annex number. The flag tells the caller that annex 3 was done; an
    // interactive print and a refused one both leave it false.
    EXPECT_TRUE(FazAnexoRREO[3]);
}

TEST_F(Anx3Run, CancelReportsThirtyThree)
{
    run->Tag = 2;
    run->btncancelClick();
    // The 33 replaces the caller's 2. A finished SIGAP run leaves the 2 in place, so the caller
    // can tell the two endings apart by Tag.
    EXPECT_EQ(run->Tag, 33);
}

// The tables are stored together at the end of the run: one that the store
// refuses fails the run, told as an error, and none of them is stored.
TEST_F(Anx3Run, RefusedTableFailsTheRunAndStoresNone)
{
    // One key out of three is refused; the other two could be saved by themselves, so their
    // absence below shows that the saving is all or nothing.
    store.failSaveKey = kAnx3Tot;
    EXPECT_FALSE(imprime(0));
    ASSERT_GE(mensagens->count(), 1u);
    EXPECT_EQ(mensagens->last().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(mensagens->last().text.contains(kAnx3Tot)) << mensagens->last().text.toStdString();
    for (const QString &chave : {kAnx3Rcl, kAnx3Print, kAnx3Tot})
        EXPECT_FALSE(store.exists(chave)) << chave.toStdString();
    EXPECT_FALSE(FazAnexoRREO[3]);
}

TEST_F(Anx3Run, ImportFileOnlyWhenTheFolderExists)
{
    ctx->pastaExp = dir.path() + QStringLiteral("/nao-existe/");
    ASSERT_TRUE(imprime(0));
    EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());
    // An absent setting behaves like an absent folder: the print succeeds and reports no file. The
    // form stays open between the prints, so the button is clicked again without reopening it.
    ctx->pastaExp = std::nullopt; // no configuration file
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_TRUE(run->ultimoArquivoTexto().isEmpty());
    // A folder written without its final separator still gets the file inside it.
    ctx->pastaExp = dir.path() + QStringLiteral("/exporta");
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_EQ(run->ultimoArquivoTexto(), dir.path() + QStringLiteral("/exporta/AN03-560.TXT"));
}

TEST_F(Anx3Run, MaranhaoWorkbookCells)
{
    // The state is changed before the print because the run asks for the workbook only under the
    // state's rules.
    ctx->estado = QStringLiteral("MA");
    QFile planilha(dir.path() + QStringLiteral("/tcema.xlsx"));
    ASSERT_TRUE(planilha.open(QIODevice::WriteOnly));
    // One byte is enough: the file has to exist, but the fake filler does not open it.
    planilha.write("x");
    planilha.close();
    ui.planilhaCaminho = planilha.fileName();
    // The answer is queued in advance, since the question comes up in the middle of the print and
    // nobody is there to reply.
    mensagens->answerNext(w284::ui::mrYes);
    ASSERT_TRUE(imprime(1));
    EXPECT_EQ(mensagens->entries().front().text, kPerguntaPlanilha);
    const PlanilhaFalsa &p = ui.planilhaFalsa;
    EXPECT_EQ(p.folha, 4);
    EXPECT_TRUE(p.concluida);
    // Columns B to M take the twelve months of the window in order, so bimester 2 puts May 2013 in
    // B and April 2014 in M.
    EXPECT_EQ(p.celulas.at(QStringLiteral("B12")).toString(), QStringLiteral("MAI/2013"));
    EXPECT_EQ(p.celulas.at(QStringLiteral("M12")).toString(), QStringLiteral("ABR/2014"));
    EXPECT_EQ(p.celulas.at(QStringLiteral("O12")).toString(), QStringLiteral("2014"));
    EXPECT_EQ(p.celulas.at(QStringLiteral("A7")).toString(), QStringLiteral("MAI/2013 A ABR/2014"));
    EXPECT_TRUE(p.celulas.at(QStringLiteral("A33")).toString().startsWith(QStringLiteral("FONTE: ZORV")));
    // Rows come from the printed table's TIPO; column M holds the bimester's last month.
    TClientDataSet print;
    ASSERT_TRUE(store.load(kAnx3Print, print));
    int linhas = 0;
    for (print.First(); !print.Eof(); print.Next()) {
        const QString tipo = print.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed();
        // TIPO is the row number in the sheet; a line where it is empty or 0 has no row there and
        // is not copied.
        if (tipo.isEmpty() || tipo == QLatin1String("0"))
            continue;
        ++linhas;
        // Bimester 2 ends in column 12 + 4 = 16 of the printed table and starts eleven columns
        // earlier, in 05, which go to M and B.
        EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("M") + tipo).toDouble(),
                         print.FieldByName(QStringLiteral("VALOR16"))->AsFloat());
        EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("B") + tipo).toDouble(),
                         print.FieldByName(QStringLiteral("VALOR05"))->AsFloat());
    }
    // Without this a table with no usable TIPO would pass, the loop having compared nothing.
    EXPECT_GT(linhas, 5);
}

TEST_F(Anx3Run, MaranhaoMissingWorkbookIsReportedAndTheRunGoesOn)
{
    ctx->estado = QStringLiteral("MA");
    ui.planilhaCaminho = dir.path() + QStringLiteral("/nao-existe.xlsx");
    mensagens->answerNext(w284::ui::mrYes);
    ASSERT_TRUE(imprime(0));
    // Entry 0 is the question answered with Yes and entry 1 the report that the file does not
    // exist. The import text file is still written afterwards.
    EXPECT_EQ(mensagens->entries().at(1).text, kPlanilhaNaoExiste);
    EXPECT_FALSE(ui.planilhaFalsa.concluida);
    EXPECT_FALSE(run->ultimoArquivoTexto().isEmpty());
}

// The bar of 50 parts moves through the computation in steps (the form
// repaints at each), reaches its end before the preview and is back at 0 for it.
TEST_F(Anx3Run, ProgressMovesThroughTheComputation)
{
    ASSERT_TRUE(imprime(1));
    EXPECT_EQ(ui.totalProgresso, 50);
    std::vector<int> antes;
    for (const auto &[pos, previas] : ui.progressos)
        if (previas == 0)
            antes.push_back(pos);
    // Ends the test if too few positions were recorded, before front() and back() are used on the
    // list.
    ASSERT_GE(antes.size(), 20u);
    EXPECT_EQ(antes.front(), 0);
    EXPECT_EQ(antes.back(), 0); // reset before the preview
    const int maximo = *std::max_element(antes.begin(), antes.end());
    EXPECT_EQ(maximo, 50);
    // Up to the top in small steps, never backwards.
    const auto topo = std::find(antes.begin(), antes.end(), 50);
    // The walk stops at the first 50, so the later return to 0 does not count as a step backwards.
    // With steps of at most 4 the bar needs 13 moves or more to get there.
    for (auto it = antes.begin() + 1; it <= topo; ++it) {
        EXPECT_LE(*(it - 1), *it);
        EXPECT_LE(*it - *(it - 1), 4);
    }
    EXPECT_EQ(ui.progressos.back().first, 0);
}

TEST_F(Anx3Run, HelpTopicAndTheLine9SettingReachTheEngine)
{
    run->spHelpClick();
    EXPECT_EQ(ui.ajudas, QStringList{QStringLiteral("::/RREO_577_ANEXO_III.htm")});
    // Set before the print, which fetches the value from the context and hands it to the engine's
    // parameters.
    ctx->cnpj1328 = QStringLiteral("12.345.678/0001-90");
    ASSERT_TRUE(imprime(0));
    EXPECT_EQ(run->parametros.CnpjExclusao1328, QStringLiteral("12.345.678/0001-90"));
}

// Piauí: the layout choice with annex III's items; the court's item prints
// the TCE-PI heading with the reference line.
TEST_F(Anx3Run, PiauiLayoutChoicePrintsTheCourtHeading)
{
    // The state comes before FormCreate, which decides there whether the layout choice is shown
    // and fills in its items.
    ctx->estado = QStringLiteral("PI");
    run->FormCreate();
    EXPECT_TRUE(run->c.rgVisivel);
    EXPECT_EQ(run->c.rgItens, (QStringList{QStringLiteral("ANEXO 3 STN"), QStringLiteral("ANEXO 27 TCE-PI")}));
    EXPECT_EQ(run->c.rg, 0);
    run->FormShow();
    run->c.combomes = 1;
    ASSERT_TRUE(run->BtnImprimirClick());
    EXPECT_FALSE(textoPdf(run->ultimoPdf()).contains(QStringLiteral("ANEXO XXVII")));
    // The layout is read again at each click: the same open form prints the STN heading first and
    // the court's heading now.
    run->c.rg = 1;
    ASSERT_TRUE(run->BtnImprimirClick());
    const QString texto = textoPdf(run->ultimoPdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("ANEXO XXVII")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Março - Abril/2014"))) << texto.left(1500).toStdString();

    ctx->estado = QStringLiteral("SP");
    // A second FormCreate on the same run must also take the choice away again, not just show it.
    run->FormCreate();
    EXPECT_FALSE(run->c.rgVisivel);
}

// ---------------------------------------------------------------- report output

TEST(ReportOutput, FooterSourceLine)
{
    // The text is compared exactly, including the Portuguese month in small letters, the two
    // blanks before the hour, the minutes padded to 05 and the quotation mark at the end.
    EXPECT_EQ(TextoFonteRodape(QStringLiteral("8.25.25.1503"), QStringLiteral("PREFEITURA"),
                               QDateTime(QDate(2024, 5, 3), QTime(14, 5))),
              QStringLiteral("FONTE: ZORV - Contabilidade [8.25.25.1503], PREFEITURA, Data/hora da emissão: 03/mai/2024  "
                             "14h e 05m\""));
}

// Prepares what a publication depends on: two users in SENHA, the entity's TRANSP_WEB set to S and
// a file to publish. The rows go into the demo database and stay there after a test, so they are
// written with UPDATE OR INSERT, which finds an existing user by CODIGO and does not add it twice.
class Portal : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = conecta(kAno);
        ASSERT_TRUE(dir.isValid());
        TEvCriptografa c(chaveLimpa());
        // Users enciphered as the family's main module writes them.
        conn->ExecutePositional(QStringLiteral("UPDATE OR INSERT INTO SENHA (CODIGO, NOME, PERMISSAO, DB) VALUES (?,?,?,-1) MATCHING (CODIGO)"),
                                {c.TextToCriptoBin(QStringLiteral("PUBLICA")), QStringLiteral("PUBLICA"),
                                 c.TextToCriptoBin(QString(20, QLatin1Char('S')))});
        // One S fewer than PUBLICA has. Apart from the name this is the sole difference between
        // the two users, and it must be enough to lose the right to publish.
        conn->ExecutePositional(QStringLiteral("UPDATE OR INSERT INTO SENHA (CODIGO, NOME, PERMISSAO, DB) VALUES (?,?,?,-1) MATCHING (CODIGO)"),
                                {c.TextToCriptoBin(QStringLiteral("CURTO")), QStringLiteral("CURTO"),
                                 c.TextToCriptoBin(QString(19, QLatin1Char('S')))});
        conn->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = 'S'"));
        pdf = dir.path() + QStringLiteral("/STN_RREO_ANX032.PDF");
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 primeiro");
    }
    int linhas()
    {
        // The period is spelled out here and must stay equal to the one in dados(), or the count
        // would be 0 whatever was published.
        return int(escalar(*conn, QStringLiteral("SELECT COUNT(*) FROM TAB_TRANSP_WEB WHERE CODIGOREL = 'RREO_ANX3' "
                                                 "AND PERIODO = '2 - Março - Abril'")));
    }
    PublicacaoPortal dados()
    {
        // Returns a new record at each call, so a test can change one field without touching the
        // next publication.
        PublicacaoPortal d;
        d.exercicio = QStringLiteral("2014");
        d.entidade = QStringLiteral("1");
        d.subgrupo = QStringLiteral("RREO");
        d.codigoRel = QStringLiteral("RREO_ANX3");
        d.relatorio = QStringLiteral("Anexo 03 - Receita Corrente Líquida");
        d.periodo = QStringLiteral("2 - Março - Abril");
        d.arquivo = pdf;
        return d;
    }
    std::unique_ptr<TSQLConnection> conn;
    QTemporaryDir dir;
    QString pdf;
    std::shared_ptr<MessageRecorder> mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
};

TEST_F(Portal, PublishingTwiceKeepsOneRowWithTheLastPdf)
{
    // Removes rows left by earlier publications of this report, so that the counts below start
    // from none.
    conn->ExecuteDirect(QStringLiteral("DELETE FROM TAB_TRANSP_WEB WHERE CODIGOREL = 'RREO_ANX3'"));
    mensagens->answerNext(w284::ui::mrYes);
    EXPECT_TRUE(SALVA_WEB(*conn, dados(), QStringLiteral("PUBLICA"), {}, chaveLimpa()));
    EXPECT_EQ(mensagens->last().text, kPerguntaPublicar);
    EXPECT_EQ(mensagens->last().caption, kTituloPerguntaPublicar);
    EXPECT_EQ(mensagens->last().defaultButton, w284::ui::mrNo);
    EXPECT_EQ(linhas(), 1);

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 segundo, maior");
    // Closing writes the buffered bytes to disk; the publication reads the file by its path and
    // could otherwise find it incomplete.
    f.close();
    mensagens->answerNext(w284::ui::mrYes);
    EXPECT_TRUE(SALVA_WEB(*conn, dados(), QStringLiteral("PUBLICA"), {}, chaveLimpa()));
    EXPECT_EQ(linhas(), 1);
    TSQLQuery q;
    q.SetSQLConnection(conn.get());
    q.SQL.SetText(QStringLiteral("SELECT PDF, GRUPO, ENTIDADE, RELATORIO, DB FROM TAB_TRANSP_WEB WHERE CODIGOREL = 'RREO_ANX3'"));
    q.Open();
    // With the count still 1, the new bytes show that the second publication replaced the first
    // and did not merely get ignored.
    EXPECT_EQ(q.FieldByName(QStringLiteral("PDF"))->AsBytes(), QByteArray("%PDF-1.4 segundo, maior"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("GRUPO"))->AsString(), QStringLiteral("FISCAL"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("RELATORIO"))->AsString(), QStringLiteral("Anexo 03 - Receita Corrente Líquida"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("DB"))->AsInteger(), -1);
    q.Close();

    // Answering No writes nothing.
    mensagens->answerNext(w284::ui::mrNo);
    EXPECT_FALSE(SALVA_WEB(*conn, dados(), QStringLiteral("PUBLICA"), {}, chaveLimpa()));
    EXPECT_EQ(linhas(), 1);
}

TEST_F(Portal, RightOfTheUserAndTheEntity)
{
    EXPECT_TRUE(USUARIO_PODE_PUBLICAR(*conn, QStringLiteral("PUBLICA"), {}, chaveLimpa()));
    EXPECT_FALSE(USUARIO_PODE_PUBLICAR(*conn, QStringLiteral("CURTO"), {}, chaveLimpa())); // 19 characters
    // A name with quotes in it has to be compared as plain text: no user is called that, so the
    // answer is no.
    EXPECT_FALSE(USUARIO_PODE_PUBLICAR(*conn, QStringLiteral("NINGUEM' OR '1'='1"), {}, chaveLimpa()));
    EXPECT_FALSE(USUARIO_PODE_PUBLICAR(*conn, QString(), {}, chaveLimpa()));
    // Without the right no question is asked.
    EXPECT_FALSE(SALVA_WEB(*conn, dados(), QStringLiteral("CURTO"), {}, chaveLimpa()));
    // The right is tested before the question, so a user who may not publish sees no message at
    // all.
    EXPECT_EQ(mensagens->count(), 0u);
    conn->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = 'N'"));
    // Both conditions are needed: with the entity's switch at N even the user who has the right is
    // turned down.
    EXPECT_FALSE(PUBLICA_WEB_LIBERADA(*conn, QStringLiteral("PUBLICA"), {}, chaveLimpa()));
    conn->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = 'S'"));
    EXPECT_TRUE(PUBLICA_WEB_LIBERADA(*conn, QStringLiteral("PUBLICA"), {}, chaveLimpa()));
}

TEST_F(Portal, FailedPublicationIsReportedNotDone)
{
    PublicacaoPortal d = dados();
    d.entidade = QStringLiteral("ENTIDADE-LONGA-DEMAIS"); // wider than the column
    // Called directly, past the question and the test of the right. The database's refusal comes
    // back as false with one message, not as an exception.
    EXPECT_FALSE(GRAVA_TRANSP_WEB(*conn, d));
    ASSERT_EQ(mensagens->count(), 1u);
    EXPECT_TRUE(mensagens->last().text.startsWith(QStringLiteral("O seguinte erro ocorreu:")));
    // A missing PDF writes nothing and is not an error.
    d = dados();
    d.arquivo = dir.path() + QStringLiteral("/nao-existe.pdf");
    // A true result therefore does not prove that a row was written.
    EXPECT_TRUE(GRAVA_TRANSP_WEB(*conn, d));
}

// ---------------------------------------------------------------- RREO list

TEST(MenuRREO, ItemsNoticesAndChamberTest)
{
    const auto &itens = ItensMenuRREO();
    ASSERT_EQ(itens.size(), 14);
    EXPECT_EQ(itens[1].anexo, QStringLiteral("Anexo II "));
    // The list is zero-based, so index 2 is annex III and index 12 is annex XIII.
    EXPECT_EQ(itens[2].formulario(), QStringLiteral("FrmRREO03"));
    EXPECT_TRUE(itens[12].titulo.isEmpty());
    EXPECT_EQ(itens[3].modelo, QStringLiteral("ORÇAMENTO DA SEGURIDADE SOCIAL"));

    auto conn = conecta(kAno);
    EXPECT_FALSE(EntidadeEhCamara(*conn, QString()));       // the executive
    EXPECT_TRUE(EntidadeEhCamara(*conn, QStringLiteral("2")));  // TIPO 2
    EXPECT_FALSE(EntidadeEhCamara(*conn, QStringLiteral("3")));

    CabecalhoAnexo cab;
    cab.clnt1 = QStringLiteral("CÂMARA MUNICIPAL");
    cab.cid = QStringLiteral("SANTA AURORA");
    const auto doc = MontaAvisoCamara(itens[2], cab);
    // Checked with ASSERT because the next statement reads page 0.
    ASSERT_EQ(doc->pageCount(), 1);
    const QString texto = doc->pageTexts(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(kAvisoCamara));
    EXPECT_TRUE(texto.contains(QStringLiteral("LRF, Art. 53, § 1º, Inciso I - Anexo III")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MUNICIPIO: SANTA AURORA")));
}

TEST(MenuRREO, FolderBoxIsStoredInTheConfiguration)
{
    QTemporaryDir cfg;
    // An unset variable and an empty one both read as empty here, and the end of the test removes
    // the variable in either case. It is restored so that later tests find the configuration
    // folder they started with.
    const QByteArray antes = qgetenv("W284_CONFIG_DIR");
    qputenv("W284_CONFIG_DIR", cfg.path().toUtf8());
    GravaPastaExportacao(QStringLiteral("C:\\"));
    EXPECT_EQ(LePastaExportacao(), QStringLiteral("C:\\"));
    GravaPlanilhaTCEMA(QStringLiteral("/tmp/tcema.xlsx"));
    EXPECT_EQ(LePlanilhaTCEMA(), QStringLiteral("/tmp/tcema.xlsx"));
    // The file appearing in the temporary folder shows that the variable decides where both
    // settings go.
    EXPECT_TRUE(QFile::exists(cfg.path() + QStringLiteral("/ZORV.INI")));
    if (antes.isEmpty())
        qunsetenv("W284_CONFIG_DIR");
    else
        qputenv("W284_CONFIG_DIR", antes);
}

namespace {
using testsupport::VisualizadorFalso;
} // namespace

// The list window: the executive opens the annex forms (placeholders for
// those still to come); a chamber gets the notice instead, except for annex
// XIII. Outside PE the box never reaches the export folder.
TEST(MenuRREO, ClicksOpenTheAnnexOrTheNotice)
{
    QTemporaryDir cfg;
    const QByteArray antes = qgetenv("W284_CONFIG_DIR");
    qputenv("W284_CONFIG_DIR", cfg.path().toUtf8());
    auto conn = conecta(kAno);
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos;
    // The two hooks are static members shared by the whole process. The replacement captures the
    // local list abertos by reference, so the old hooks must be back before this test returns.
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    // Notes the form's name and returns at once; a real modal dialog would wait for a user and
    // block the test.
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        return 0;
    };
    const auto criaAntes = TFrmMenuRREO::CriaAnexo;
    // Creates no form for any annex, which makes the list fall back to its placeholder; that one
    // still carries the annex form's object name.
    TFrmMenuRREO::CriaAnexo = [](const QString &, QWidget *) -> QDialog * { return nullptr; };

    // Set to true beforehand, so that the check after the constructor can see it being cleared.
    GeraSIGAP = true;
    {
        TFrmMenuRREO menu(nullptr, conn.get());
        // The window is a local variable; with delete-on-close Qt would call delete on an object
        // that lives on the stack.
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_FALSE(GeraSIGAP); // the list clears it
        EXPECT_EQ(FrmMenuRREO, &menu);
        EXPECT_EQ(menu.ListView1->topLevelItemCount(), 14);
        EXPECT_EQ(menu.TIT->text(), QStringLiteral("Anexos da Portaria 637 - STN"));
        EXPECT_FALSE(menu.RzGroupArq->isVisibleTo(&menu)); // SP: no folder box
        menu.Edit1->setText(QStringLiteral("/tmp/"));
        menu.ListView1Click(1);
        EXPECT_TRUE(LePastaExportacao().isEmpty());
        EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO02")});
        EXPECT_EQ(menu.ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_FALSE(RREOCamara);

        // A global that selects the entity; 2 is a chamber, as the previous list test shows. It is
        // cleared at the end of the block, so that later tests work with the executive again.
        EntidadeSelecionada = QStringLiteral("2");
        // For the chamber the click on annex III goes to the report viewer with the notice, where
        // the executive would get the annex form.
        menu.ListView1Click(2);
        EXPECT_TRUE(RREOCamara);
        EXPECT_EQ(vis->vezes, 1);
        EXPECT_TRUE(vis->texto.contains(QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA")));
        EXPECT_TRUE(vis->texto.contains(QStringLiteral("CÂMARA MUNICIPAL DE SANTA AURORA")));
        menu.ListView1Click(12); // annex XIII opens its form even for a chamber
        EXPECT_EQ(abertos.last(), QStringLiteral("FrmRREO13"));
        // Still 1: annex XIII opened a form and added no notice.
        EXPECT_EQ(vis->vezes, 1);
        EntidadeSelecionada.clear();
    }
    // The window's destructor clears the global pointer, which is why the block above has to end
    // before this check.
    EXPECT_EQ(FrmMenuRREO, nullptr);
    TFrmMenuRREO::MostraModal = mostraAntes;
    TFrmMenuRREO::CriaAnexo = criaAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
    if (antes.isEmpty())
        qunsetenv("W284_CONFIG_DIR");
    else
        qputenv("W284_CONFIG_DIR", antes);
}
