// The print run of annex I on the scale-1 demo databases: the stored tables
// and their SIGAP copies, the Maranhão copy table and workbook cells, the
// two-section PDF, AN01-560.TXT (golden; reais whatever unit was printed)
// and the TCE-MS flag; the record layouts and filters.
// W284_UPDATE_GOLDEN=1 rewrites the golden files (see support/GoldenDump.h).

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo01/RREO01Impressao.h"
#include "rreo/frame/AnnexRun.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace rreo;
using w284::ui::MessageRecorder;

namespace {

using testsupport::textoPdf;

using testsupport::kAno;

std::unique_ptr<TSQLConnection> conecta()
{
    return testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
}

using testsupport::PlanilhaFalsa;

struct FormFalso : IAnnexUi {
    QString planilhaCaminho;
    PlanilhaFalsa planilhaFalsa;
    void mostraAguarde(const QString &) override {}
    void fechaAguarde() override {}
    std::shared_ptr<const rpt::Document> documento;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &) override
    {
        documento = std::move(d);
    }
    void fechaFormulario() override {}
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return planilhaCaminho; }
    IWorkbookFiller *planilha() override { return &planilhaFalsa; }
};

// The export parameter and the SIGAP flag as the database and the program have them.
class ContextoTeste : public testsupport::ContextoRreoTeste {
public:
    ContextoTeste(TSQLConnection &a, IStoredTables &t, const QString &raiz) : ContextoRreoTeste(a, t, raiz)
    {
        parametrosDoPrograma();
    }
    QString cnpjLinha22() override { return cnpj22; }
    QString cnpj22;
};

// The file's lines, the header record's moment of issue masked.
QStringList linhasArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromLatin1(f.readAll());
    t.remove(QLatin1Char('\r'));
    QStringList l = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!l.isEmpty() && l[0].size() >= 129)
        l[0].replace(101, 28, QString(28, QLatin1Char('#')));
    return l;
}

class Anx1Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + QStringLiteral("/exporta"));
        atual = conecta();
        ctx = std::make_unique<ContextoTeste>(*atual, store, dir.path());
        run = std::make_unique<TRREO01Impressao>(*ctx, ui);
        GeraSIGAP = false;
        FazAnexoRREO.fill(false);
    }
    void TearDown() override { GeraSIGAP = false; }

    bool imprime(int indice, int unidade = 0, bool ms = false)
    {
        run->FormCreate();
        run->FormShow();
        run->c.combomes = indice;
        run->c.grunid = unidade;
        run->c.ckms = ms;
        return run->BtnImprimirClick();
    }

    QTemporaryDir dir;
    std::unique_ptr<TSQLConnection> atual;
    TMemoryStoredTables store;
    FormFalso ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<TRREO01Impressao> run;
    std::shared_ptr<MessageRecorder> mensagens = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
};

TEST_F(Anx1Run, FirstBimesterStoresTablesPrintsBothSectionsAndWritesAN01)
{
    ASSERT_TRUE(imprime(0)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    // The stored tables are the engines' (the summary layouts of the goldens).
    TClientDataSet rec, des;
    ASSERT_TRUE(store.load(kAnx1Rec, rec));
    ASSERT_TRUE(store.load(kAnx1Des, des));
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::dumpTable(rec, kAnx1Rec),
                                           QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/ANX1_REC_RES_BIM1.txt")));
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::dumpTable(des, kAnx1Des),
                                           QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/ANX1_DES_RES_BIM1.txt")));
    EXPECT_FALSE(store.exists(TAnnexRun::chaveSigap(1, kSufixoSigapAnx1Rec))); // GeraSIGAP off
    EXPECT_LE(run->estatisticasRec.consultas + run->estatisticasDes.consultas, 14);
    EXPECT_FALSE(FazAnexoRREO[1]);

    // The Maranhão copy table: one row per revenue line and per expense line.
    TClientDataSet ma;
    ASSERT_TRUE(store.load(kAnx1MA, ma));
    EXPECT_EQ(ma.RecordCount(), rec.RecordCount() + des.RecordCount());

    // The PDF: both sections, their lines and totals.
    const QString texto = textoPdf(run->ultimoPdf());
    for (const char *t : {"BALANÇO ORÇAMENTÁRIO", "RECEITAS CORRENTES", "SUBTOTAL DAS RECEITAS (III)=(I+II)",
                          "TOTAL (VII) = (V+VI)", "PESSOAL E ENCARGOS SOCIAIS", "TOTAL (XIV)=(XII + XIII)",
                          "JAN A FEV 2014", "(g/f)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    ASSERT_TRUE(des.Locate(QStringLiteral("ORDEM"), {100}));
    const QString total = QLocale(QLocale::Portuguese, QLocale::Brazil)
                              .toString(des.FieldByName(QStringLiteral("DLIQ_ACUM"))->AsFloat(), 'f', 2);
    EXPECT_TRUE(texto.contains(total)) << total.toStdString();

    // AN01-560.TXT: header, the revenue and expense records, the closing one.
    ASSERT_EQ(run->ultimoArquivoTexto(), dir.path() + QStringLiteral("/exporta/AN01-560.TXT"));
    const QStringList linhas = linhasArquivo(run->ultimoArquivoTexto());
    int nRec = 0, nDes = 0;
    for (const QString &l : linhas.mid(1)) {
        if (l.startsWith(QLatin1String("01Rec"))) {
            ++nRec;
            EXPECT_EQ(l.size(), 74) << l.toStdString();
        } else if (l.startsWith(QLatin1String("01Des"))) {
            ++nDes;
            EXPECT_EQ(l.size(), 90) << l.toStdString();
        }
    }
    int esperadoRec = 0, esperadoDes = 0;
    for (rec.First(); !rec.Eof(); rec.Next())
        esperadoRec += ReceitaNoArquivoAN01(int(rec.FieldByName(QStringLiteral("ORDEM"))->AsInteger()));
    for (des.First(); !des.Eof(); des.Next())
        esperadoDes += DespesaNoArquivoAN01(int(des.FieldByName(QStringLiteral("ORDEM"))->AsInteger()));
    EXPECT_EQ(nRec, esperadoRec);
    EXPECT_EQ(nDes, esperadoDes);
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("01ConSUPERAVIT      201402")));
    EXPECT_TRUE(testsupport::matchesGolden(linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                           QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/AN01-560_BIM1.TXT")));
}

// A TCE-MS run in thousands in the sixth bimester: both intra-budget details,
// the flag, the stored tables equal to their SIGAP copies (the statement as
// printed, which the TCE-MS file carries), and an import file and copies of
// the tables in reais equal to the R$ run's (only the unit printed differs).
TEST_F(Anx1Run, SixthBimesterInThousandsKeepsReaisInAN01AndTheStoredTables)
{
    GeraSIGAP = true;
    ASSERT_TRUE(imprime(5, 0, true)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    const QStringList reais = linhasArquivo(run->ultimoArquivoTexto());
    // The stored tables of the R$ run, with the unit printed set aside.
    auto semUnidadeImpressa = [&](const QString &chave) {
        TClientDataSet t;
        EXPECT_TRUE(store.load(chave, t));
        QStringList linhas;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList l;
            for (const auto &f : t.Fields())
                if (f->FieldName() != QLatin1String("UNIDADE_IMPRESSAO"))
                    l << f->FieldName() + QLatin1Char('=') + f->AsString();
            linhas << l.join(QLatin1Char(';'));
        }
        return linhas;
    };
    const QStringList recReais = semUnidadeImpressa(kAnx1Rec), desReais = semUnidadeImpressa(kAnx1Des);
    ASSERT_TRUE(imprime(5, 1, true)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    const QStringList milhares = linhasArquivo(run->ultimoArquivoTexto());
    ASSERT_GT(reais.size(), 50);
    EXPECT_EQ(milhares.mid(1), reais.mid(1));
    EXPECT_TRUE(testsupport::matchesGolden(reais.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                                           QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo01/golden/AN01-560_BIM6_MS.TXT")));
    EXPECT_TRUE(FazAnexoRREO[1]);
    EXPECT_EQ(run->ultimaReceita.ANX1REC_Detalhar, QStringLiteral("S"));
    EXPECT_EQ(run->ultimaDespesa.ANX1DES_Detalhar, QStringLiteral("S"));
    EXPECT_TRUE(run->ultimaDespesa.ANX1DES_ExportaMS);
    EXPECT_EQ(semUnidadeImpressa(kAnx1RecReais), recReais);
    EXPECT_EQ(semUnidadeImpressa(kAnx1DesReais), desReais);
    TClientDataSet rec, des, copia;
    ASSERT_TRUE(store.load(kAnx1RecReais, rec));
    ASSERT_TRUE(store.load(kAnx1DesReais, des));
    for (TClientDataSet *t : {&rec, &des})
        for (t->First(); !t->Eof(); t->Next()) {
            EXPECT_EQ(t->FieldByName(QStringLiteral("UNIDADE"))->AsInteger(), 1);
            EXPECT_EQ(t->FieldByName(QStringLiteral("UNIDADE_IMPRESSAO"))->AsInteger(), 1000);
            EXPECT_EQ(t->FieldByName(QStringLiteral("BIMESTRE"))->AsInteger(), 6);
        }
    // The stored tables are the statement as printed, in thousands, as their
    // SIGAP copies: dividing the reais back would miss the printed totals by
    // a cent here and there.
    for (const auto &[chave, sufixo] : {std::pair{kAnx1Rec, kSufixoSigapAnx1Rec}, std::pair{kAnx1Des, kSufixoSigapAnx1Des}}) {
        TClientDataSet guardada;
        ASSERT_TRUE(store.load(chave, guardada));
        ASSERT_TRUE(store.load(TAnnexRun::chaveSigap(6, sufixo), copia));
        EXPECT_EQ(testsupport::dumpTable(guardada, chave), testsupport::dumpTable(copia, chave));
        EXPECT_EQ(copia.FieldByName(QStringLiteral("UNIDADE"))->AsInteger(), 1000);
    }
    EXPECT_TRUE(rec.Locate(QStringLiteral("ORDEM"), {1123}));
    // The detailed tax and intra-budget lines stay out of the file: line 4's
    // code is written once, not again by line 4004.
    auto registros = [&](const QString &inicio) {
        return int(std::count_if(reais.begin(), reais.end(), [&](const QString &l) { return l.startsWith(inicio); }));
    };
    ASSERT_TRUE(rec.Locate(QStringLiteral("ORDEM"), {4004}));
    ASSERT_TRUE(rec.Locate(QStringLiteral("ORDEM"), {4}));
    const QString linha4 = RegistroAN01Rec(rec.FieldByName(QStringLiteral("CODIGO"))->AsString(), 2014, 12, 0, 0).left(20);
    EXPECT_EQ(registros(linha4), 1) << linha4.toStdString();
    const int nRec = registros(QStringLiteral("01Rec"));
    int intra = 0, noArquivo = 0;
    for (rec.First(); !rec.Eof(); rec.Next()) {
        const int o = int(rec.FieldByName(QStringLiteral("ORDEM"))->AsInteger());
        intra += o > 1001 && o < 2000;
        noArquivo += ReceitaNoArquivoAN01(o);
    }
    EXPECT_GT(intra, 50);
    EXPECT_EQ(nRec, noArquivo);
}

// The note prints on the expense pages only in the sixth bimester with
// "Considerar o Empenhado como Liquidado" ticked.
// The entity named by the line-22 setting also counts its revenues of codes
// 91 as securities income; any other CNPJ leaves the line as it was.
TEST_F(Anx1Run, Line22TakesTheCodes91OfTheEntityTheSettingNames)
{
    auto linha22 = [&](const QString &cnpj) {
        ctx->cnpj22 = cnpj;
        EXPECT_TRUE(imprime(5)) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(run->ultimaReceita.CnpjLinha22, cnpj);
        TClientDataSet rec;
        EXPECT_TRUE(store.load(kAnx1Rec, rec));
        EXPECT_TRUE(rec.Locate(QStringLiteral("ORDEM"), {22}));
        return rec.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat();
    };
    const double semEntidade = linha22(QString());
    EXPECT_DOUBLE_EQ(linha22(QStringLiteral("99.999.999/0001-99")), semEntidade);

    const double codigos91 = testsupport::escalar(
        *atual, QStringLiteral("SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
                               " WHERE R.CODRE LIKE '91%' AND E.DTLAN <= '31.12.2014'"));
    ASSERT_NE(codigos91, 0.0); // the demo has such revenues
    // The demo's own CNPJ, written with other punctuation.
    EXPECT_NEAR(linha22(QStringLiteral("12345678000190")), semEntidade + codigos91, 0.005);
}

TEST_F(Anx1Run, SixthBimesterNoteOnlyWithItsOptionTicked)
{
    const struct {
        int indice;
        bool marcado, nota;
    } casos[] = {{5, true, true}, {5, false, false}, {4, true, false}};
    for (const auto &c : casos) {
        run->FormCreate();
        run->FormShow();
        run->c.combomes = c.indice;
        run->combomesChange();
        run->c.chValor = c.marcado;
        ui.documento.reset();
        ASSERT_TRUE(run->BtnImprimirClick()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(ui.documento);
        const rpt::Document &doc = *ui.documento;
        int comNota = 0, deitadas = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const bool despesa = doc.pageSizeOf(p).width() > doc.pageSizeOf(p).height();
            deitadas += despesa;
            bool tem = false;
            for (const QString &t : doc.pageTexts(p))
                tem = tem || t.startsWith(QStringLiteral("Nota: Durante o exercício"));
            comNota += tem;
            EXPECT_FALSE(tem && !despesa) << p;
        }
        EXPECT_GT(deitadas, 0);
        EXPECT_EQ(comNota, c.nota ? deitadas : 0) << c.indice << " " << c.marcado;
    }
}

// An entity of PI chooses the layout: the TCE-PI heading (with the period's
// reference) heads both sections only with the second item chosen.
TEST_F(Anx1Run, TcePiHeadingFollowsTheLayoutChosen)
{
    ctx->estado = QStringLiteral("PI");
    for (int item : {0, 1}) {
        run->FormCreate();
        ASSERT_TRUE(run->c.rgVisivel);
        EXPECT_EQ(run->c.rgItens, (QStringList{QStringLiteral("ANEXO 1 STN"), QStringLiteral("ANEXO 25 TCE-PI")}));
        run->FormShow();
        run->c.combomes = 1;
        run->c.rg = item;
        ui.documento.reset();
        ASSERT_TRUE(run->BtnImprimirClick()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(ui.documento);
        const rpt::Document &doc = *ui.documento;
        bool retrato = false, paisagem = false;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList t = doc.pageTexts(p);
            const bool deitada = doc.pageSizeOf(p).width() > doc.pageSizeOf(p).height();
            (deitada ? paisagem : retrato) = true;
            EXPECT_EQ(t.contains(QStringLiteral("ANEXO XXV")), item == 1) << p;
            const QStringList ref = t.filter(QStringLiteral("Referência:"));
            EXPECT_EQ(ref.size() == 1 && ref.first().endsWith(QStringLiteral("Março - Abril/2014")), item == 1) << p;
        }
        EXPECT_TRUE(retrato && paisagem);
    }
}

TEST_F(Anx1Run, MaranhaoCellsSkipDeficitSurplusAndUnplacedLines)
{
    ctx->estado = QStringLiteral("MA");
    QFile planilha(dir.path() + QStringLiteral("/tcema.xlsx"));
    ASSERT_TRUE(planilha.open(QIODevice::WriteOnly));
    planilha.write("x");
    planilha.close();
    ui.planilhaCaminho = planilha.fileName();
    mensagens->answerNext(w284::ui::mrYes);
    ASSERT_TRUE(imprime(1));
    const PlanilhaFalsa &p = ui.planilhaFalsa;
    EXPECT_EQ(p.folha, 2);
    TClientDataSet rec, des;
    ASSERT_TRUE(store.load(kAnx1Rec, rec));
    ASSERT_TRUE(store.load(kAnx1Des, des));
    ASSERT_TRUE(rec.Locate(QStringLiteral("ORDEM"), {11}));  // row 20
    EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("B20")).toDouble(), rec.FieldByName(QStringLiteral("PREV_INICIAL"))->AsFloat());
    EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("D20")).toDouble(), rec.FieldByName(QStringLiteral("PERIODO"))->AsFloat());
    EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("G20")).toDouble(), rec.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat());
    ASSERT_TRUE(des.Locate(QStringLiteral("ORDEM"), {3}));  // row 95
    EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("F95")).toDouble(), des.FieldByName(QStringLiteral("DEMP_ACUM"))->AsFloat());
    EXPECT_DOUBLE_EQ(p.celulas.at(QStringLiteral("H95")).toDouble(), des.FieldByName(QStringLiteral("DLIQ_ACUM"))->AsFloat());
    for (const char *c : {"B84", "G84", "H114", "B0", "B114"})
        EXPECT_EQ(p.celulas.count(QString::fromLatin1(c)), 0u) << c;
    EXPECT_TRUE(p.celulas.count(QStringLiteral("A116")));
    // The entity and the period head the sheet.
    EXPECT_EQ(p.celulas.at(QStringLiteral("A3")).toString(), ctx->cabecalho().clnt1);
    EXPECT_TRUE(p.celulas.at(QStringLiteral("A7")).toString().contains(QStringLiteral("2014"))) << p.celulas.at(QStringLiteral("A7")).toString().toStdString();
}

TEST_F(Anx1Run, EntityOfMatoGrossoDoSulNeverGetsTheSixthBimesterOption)
{
    run->FormCreate();
    run->FormShow();
    run->c.combomes = 5;
    run->combomesChange();
    EXPECT_TRUE(run->c.chValorVisivel);
    ctx->estado = QStringLiteral("MS");
    run->c.chValor = false;
    run->c.chValorVisivel = false;
    run->combomesChange();
    EXPECT_FALSE(run->c.chValorVisivel);
    EXPECT_FALSE(run->empenhadoComoLiquidado());
}

TEST(Anx1Arquivo, RecordsAndFilters)
{
    const QString r = RegistroAN01Rec(QStringLiteral("1112.02.00"), 2014, 2, 1234.5, -10);
    EXPECT_EQ(r.size(), 74);
    EXPECT_EQ(r.left(20), QStringLiteral("01Rec411120200      "));
    EXPECT_EQ(r.mid(20, 6), QStringLiteral("201402"));
    const QString d = RegistroAN01Des(QStringLiteral("3.1.00.00"), 2014, 12, 0, 1, 2, 3);
    EXPECT_EQ(d.size(), 90);
    EXPECT_EQ(d.left(20), QStringLiteral("01Des3310000        "));
    // The headings, the subtotal and the lines from the subtotal with
    // refinancing on stay out, and so do the detailed layout's tax lines
    // (4001-4004) and intra-budget lines (1001-1123).
    for (int o : {1, 130, 140, 170, 180, 190, 200, 201, 202, 1001, 1002, 1080, 1123, 4001, 4004})
        EXPECT_FALSE(ReceitaNoArquivoAN01(o)) << o;
    for (int o : {2, 4, 131, 134, 152, 162, 169})
        EXPECT_TRUE(ReceitaNoArquivoAN01(o)) << o;
    for (int o : {1, 40, 50, 60, 61, 70, 80, 90, 100})
        EXPECT_FALSE(DespesaNoArquivoAN01(o)) << o;
    for (int o : {2, 3, 62, 71, 1001, 1030})
        EXPECT_TRUE(DespesaNoArquivoAN01(o)) << o;
}

} // namespace
