// The RGF annex IV dialog as the user drives it, on the demo databases (2014,
// state SP) with a Brazilian locale: the controls of each call mode, the
// period kind switching the period list and the grid's columns, the typed
// operations (kept while the form is open, fed to the checking block, never
// stored, a cell that is not a number told instead of printed), the checking
// block against 16 %, 14,4 % and 7 % of the RCL as the preview shows it, the
// period and unit reaching the run, the print button without a period, the
// "Contas" button opening the account lists of the statement's lines, and
// the offer to compute RREO annex III when the period's RCL is missing.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"
#include "support/ContextoRgfTeste.h"

#include "inputs/contas/UConfSQL.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportDocument.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo04/URGF04.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace rgf;
using testsupport::ContextoRgfTeste;
using testsupport::VisualizadorFalso;
using testsupport::habilitados;
using testsupport::UiRgfFalsa;

namespace {

class Rgf04Form : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        localAnterior = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        vis = std::make_shared<VisualizadorFalso>();
        DEFINE_VISUALIZADOR_RELATORIO(vis);
        rgf::RegistraRGF();
    }
    void TearDown() override
    {
        GeraSIGAP = false;
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        QLocale::setDefault(localAnterior);
        ShellFixture::TearDown();
    }
    // The form on a context whose PDFs and import file go to the test folder.
    std::unique_ptr<TFrmRGF04> novoForm(int tag = 0, int varMes = -1)
    {
        auto ctx = std::make_unique<ContextoRgfTeste>(dir.path());
        contexto = ctx.get();
        auto f = std::make_unique<TFrmRGF04>(nullptr, std::move(ctx));
        f->Tag = tag;
        f->varMes = varMes;
        f->show();
        return f;
    }
    // The RCL of the period, as RREO annex III stores it (annex I's run).
    void calculaRcl(const rreo::PeriodoAnexo &p)
    {
        ContextoRgfTeste ctx(dir.path());
        UiRgfFalsa ui;
        rreo::PedidoAnexo pedido;
        pedido.periodo = p;
        ASSERT_TRUE(rreo::ProcuraAnexo(QStringLiteral("RGF1"))->executa(pedido, ctx, ui).concluido)
            << recorder->texts().join(" | ").toStdString();
        recorder->clear();
    }
    static void escolhe(QButtonGroup *g, int id) { g->button(id)->click(); }
    static void digita(QTableWidget *grade, int linha, int coluna, const QString &texto)
    {
        grade->item(linha, coluna)->setText(texto);
    }
    std::vector<LimiteOPR> guardados()
    {
        ContextoRgfTeste ctx(dir.path());
        return LeLimitesOPR(ctx.tabelas());
    }

    QTemporaryDir dir;
    QLocale localAnterior;
    std::shared_ptr<VisualizadorFalso> vis;
    ContextoRgfTeste *contexto = nullptr;
};

TEST_F(Rgf04Form, ControlsOfEachCallMode)
{
    struct Caso {
        const char *nome;
        int tag, varMes;
        bool sigap;
        const char *estado;
        // expected
        int op;
        bool opLivre, comboQVisivel, comboSVisivel, combosLivres;
        int indice; // of the visible period list
        bool unidadeLivre, ckmsVisivel, ckmsMarcado, ckmsLivre, rgVisivel;
    };
    const std::vector<Caso> casos = {
        {"lista", 0, -1, false, "SP", 0, true, true, false, true, -1, true, false, false, true, false},
        {"TCE-MS quadrimestre", 1, 2, false, "SP", 0, false, true, false, false, 2, false, true, true, false, false},
        {"TCE-MS semestre", 2, 1, false, "SP", 1, false, false, true, false, 1, false, true, true, false, false},
        {"SIGAP", 0, -1, true, "SP", 0, false, true, false, false, -1, false, false, false, false, false},
        {"Piauí", 0, -1, false, "PI", 0, true, true, false, true, -1, true, false, false, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(c.estado)));
        GeraSIGAP = c.sigap;
        auto f = novoForm(c.tag, c.varMes);
        GeraSIGAP = false;
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("RGF - Anexo IV - ")));
        EXPECT_EQ(f->OP->checkedId(), c.op);
        EXPECT_EQ(habilitados(f->OP), c.opLivre);
        EXPECT_EQ(f->comboQ->isVisibleTo(f.get()), c.comboQVisivel);
        EXPECT_EQ(f->comboS->isVisibleTo(f.get()), c.comboSVisivel);
        EXPECT_EQ(f->comboQ->isEnabled(), c.combosLivres);
        EXPECT_EQ(f->comboS->isEnabled(), c.combosLivres);
        EXPECT_EQ((c.op == 0 ? f->comboQ : f->comboS)->currentIndex(), c.indice);
        EXPECT_EQ(f->grunid->checkedId(), 0);
        EXPECT_EQ(habilitados(f->grunid), c.unidadeLivre);
        EXPECT_EQ(f->ckms->isVisibleTo(f.get()), c.ckmsVisivel);
        EXPECT_EQ(f->ckms->isChecked(), c.ckmsMarcado);
        EXPECT_EQ(f->ckms->isEnabled(), c.ckmsLivre);
        EXPECT_EQ(f->grupoRG->isVisibleTo(f.get()), c.rgVisivel);
        EXPECT_FALSE(f->pnlParametros->isVisibleTo(f.get()));
        // The limits table exists from the first show on, with its three rows.
        EXPECT_EQ(guardados().size(), 3u);
    }
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
}

TEST_F(Rgf04Form, PeriodKindSwitchesThePeriodListAndTheGridsColumns)
{
    auto f = novoForm();
    f->BitBtn3->click();
    ASSERT_TRUE(f->pnlParametros->isVisibleTo(f.get()));
    ASSERT_EQ(f->gridParOPC->rowCount(), 3);
    EXPECT_EQ(f->gridParOPC->item(0, 0)->text(), QStringLiteral("Do Período de Referência (III)"));
    EXPECT_EQ(f->gridParOPC->item(2, 0)->text(), QStringLiteral("OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEI"));
    // The descriptions are not the user's to type.
    EXPECT_FALSE(f->gridParOPC->item(0, 0)->flags() & Qt::ItemIsEditable);
    auto cabecalhos = [&] {
        QStringList r;
        for (int k = 1; k < 4; ++k)
            if (!f->gridParOPC->isColumnHidden(k))
                r << f->gridParOPC->horizontalHeaderItem(k)->text();
        return r;
    };
    EXPECT_EQ(cabecalhos(), (QStringList{"1º Quad.", "2º Quad.", "3º Quad."}));
    // With the panel open, the semester's columns follow the choice at once:
    // a semester reads QUAD2 and QUAD3.
    escolhe(f->OP, 1);
    EXPECT_FALSE(f->comboQ->isVisibleTo(f.get()));
    EXPECT_TRUE(f->comboS->isVisibleTo(f.get()));
    EXPECT_EQ(cabecalhos(), (QStringList{"1º Sem.", "2º Se."}));
    EXPECT_EQ(f->gridParOPC->columnWidth(0), 337);
    escolhe(f->OP, 0);
    EXPECT_EQ(cabecalhos(), (QStringList{"1º Quad.", "2º Quad.", "3º Quad."}));
    EXPECT_EQ(f->gridParOPC->columnWidth(0), 256);
    // A second click closes the panel.
    f->BitBtn3->click();
    EXPECT_FALSE(f->pnlParametros->isVisibleTo(f.get()));
}

TEST_F(Rgf04Form, PrintWithoutAPeriodTellsWhichOneAndRunsNothing)
{
    auto f = novoForm();
    for (int op : {0, 1}) {
        SCOPED_TRACE(op);
        escolhe(f->OP, op);
        recorder->clear();
        f->BtnImprimir->click();
        ASSERT_EQ(recorder->count(), 1u);
        EXPECT_EQ(recorder->last().text, op == 0 ? kInformeQuadrimestre : kInformeSemestre);
        EXPECT_EQ(vis->vezes, 0);
    }
    EXPECT_FALSE(contexto->tabelas().exists(kAnexo04));
    EXPECT_TRUE(f->isVisible());
}

// Typed in the grid as a Brazilian user types, kept while the form is open,
// reaching the checking block: 41 the period's prohibited operations, 42 the
// earlier ones, 80 the revenue anticipation; the limits are 16 %, 14,4 % and
// 7 % of the RCL, as the preview prints them. The store keeps its table.
TEST_F(Rgf04Form, TypedOperationsFeedTheCheckingBlockTheFormShows)
{
    calculaRcl({rreo::TipoPeriodo::Quadrimestre, 2});
    auto f = novoForm();
    f->comboQ->setCurrentIndex(1);
    f->BitBtn3->click();
    // Column 2 is "2º Quad.", the second four-month period's.
    digita(f->gridParOPC, 0, 2, QStringLiteral("12.345,67"));
    digita(f->gridParOPC, 1, 2, QStringLiteral("2000"));
    digita(f->gridParOPC, 2, 2, QStringLiteral("98765,43"));
    // Another period's column is kept but not read.
    digita(f->gridParOPC, 0, 1, QStringLiteral("555,55"));
    f->BitBtn3->click();
    ASSERT_FALSE(f->pnlParametros->isVisibleTo(f.get()));
    // Reopened, the panel shows what was typed, in the user's notation.
    f->BitBtn3->click();
    EXPECT_EQ(f->gridParOPC->item(0, 2)->text(), QStringLiteral("12.345,67"));
    EXPECT_EQ(f->gridParOPC->item(1, 2)->text(), QStringLiteral("2000"));
    f->BitBtn3->click();

    f->BtnImprimir->click();
    ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
    const std::vector<LinhaAnx4> &l = f->run().linhas();
    const double rcl = LinhaPorOrdem(l, 30)->periodo;
    ASSERT_GT(rcl, 0);
    EXPECT_DOUBLE_EQ(LinhaPorOrdem(l, 41)->periodo, 12345.67);
    EXPECT_DOUBLE_EQ(LinhaPorOrdem(l, 42)->periodo, 2000);
    EXPECT_DOUBLE_EQ(LinhaPorOrdem(l, 40)->periodo, 14345.67);
    EXPECT_DOUBLE_EQ(LinhaPorOrdem(l, 80)->periodo, 98765.43);

    // The checking block as printed: each line's description (wrapped over
    // as many text lines as it needs), then its amount and its percentage of
    // the RCL.
    const QStringList t = vis->textos();
    const QRegularExpression numero(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
    auto numerosDepois = [&](const QString &inicio) {
        QStringList r;
        int i = int(std::find_if(t.begin(), t.end(), [&](const QString &s) { return s.startsWith(inicio); }) - t.begin());
        for (++i; i < t.size() && r.size() < 2; ++i)
            if (numero.match(t.at(i)).hasMatch())
                r << t.at(i);
        return r;
    };
    const QLocale br;
    auto moeda = [&](double v) { return br.toString(std::round(v * 100) / 100, 'f', 2); };
    struct Linha {
        const char *rotulo;
        double valor;
        const char *percentual;
    };
    for (const Linha &x : {Linha{"RECEITA CORRENTE LÍQUIDA - RCL", rcl, "100,00"},
                           Linha{"LIMITE GERAL DEFINIDO POR RESOLUÇÃO DO SENADO", rcl * 0.16, "16,00"},
                           Linha{"LIMITE DE ALERTA (inciso III", rcl * 0.144, "14,40"},
                           Linha{"LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO", rcl * 0.07, "7,00"},
                           Linha{"   Do Período de Referência (III)", 12345.67, nullptr},
                           Linha{"OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA", 98765.43, nullptr}}) {
        SCOPED_TRACE(x.rotulo);
        const QStringList n = numerosDepois(QString::fromUtf8(x.rotulo));
        ASSERT_EQ(n.size(), 2) << t.join(" | ").toStdString();
        EXPECT_EQ(n.at(0), moeda(x.valor));
        if (x.percentual) {
            EXPECT_EQ(n.at(1), QString::fromLatin1(x.percentual));
        }
    }
    EXPECT_TRUE(t.contains(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DOS LIMITES")));

    // Nothing typed reached the store: a new form starts from the table.
    for (const LimiteOPR &p : guardados())
        EXPECT_EQ(p.quad1 + p.quad2 + p.quad3, 0) << p.seq;
    auto outro = novoForm();
    outro->BitBtn3->click();
    EXPECT_EQ(outro->gridParOPC->item(0, 2)->text(), QStringLiteral("0,00"));
}

// A cell that is not a number in the user's notation is told and nothing
// runs: "1234.56" is not read as 123456, nor "abc" as the previous value. An
// empty cell is zero.
TEST_F(Rgf04Form, TypedValueThatIsNotANumberIsToldAndNothingPrints)
{
    calculaRcl({rreo::TipoPeriodo::Quadrimestre, 1});
    auto f = novoForm();
    f->comboQ->setCurrentIndex(0);
    f->BitBtn3->click();
    digita(f->gridParOPC, 0, 1, QStringLiteral("500,00"));
    f->BitBtn3->click();
    ASSERT_FALSE(f->pnlParametros->isVisibleTo(f.get()));

    for (const char *errado : {"1234.56", "abc", "12,34,5", "R$ 10"}) {
        SCOPED_TRACE(errado);
        f->BitBtn3->click();
        ASSERT_TRUE(f->pnlParametros->isVisibleTo(f.get()));
        digita(f->gridParOPC, 0, 1, QString::fromLatin1(errado));
        recorder->clear();
        // Closing the panel: told, the panel stays open on the cell.
        f->BitBtn3->click();
        ASSERT_EQ(recorder->count(), 1u);
        EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("\"") + QString::fromLatin1(errado) +
                                                   QStringLiteral("\" digitado em \"Do Período de Referência (III)\" "
                                                                  "(1º Quad.) não é um número")))
            << recorder->last().text.toStdString();
        EXPECT_TRUE(f->pnlParametros->isVisibleTo(f.get()));
        EXPECT_EQ(f->gridParOPC->currentRow(), 0);
        EXPECT_EQ(f->gridParOPC->currentColumn(), 1);
        // Printing with the panel open: told again, nothing runs.
        recorder->clear();
        f->BtnImprimir->click();
        EXPECT_EQ(recorder->count(), 1u);
        EXPECT_EQ(vis->vezes, 0);
        digita(f->gridParOPC, 0, 1, QStringLiteral("500,00"));
        f->BitBtn3->click();
    }
    EXPECT_FALSE(contexto->tabelas().exists(kAnexo04));

    // Emptied, the cell is zero; the other cells keep what was typed.
    f->BitBtn3->click();
    digita(f->gridParOPC, 0, 1, QString());
    digita(f->gridParOPC, 2, 1, QStringLiteral(" 1.000,5 "));
    recorder->clear();
    f->BtnImprimir->click();
    ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(LinhaPorOrdem(f->run().linhas(), 41)->periodo, 0);
    EXPECT_DOUBLE_EQ(LinhaPorOrdem(f->run().linhas(), 80)->periodo, 1000.5);
}

// The choices on the form reach the run: the semester list's second item,
// the unit in thousands and the TCE-PI layout; the stored table, the preview
// and the PDF's name follow them.
TEST_F(Rgf04Form, PeriodUnitAndLayoutChoicesReachTheRun)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'PI'"));
    calculaRcl({rreo::TipoPeriodo::Semestre, 2});
    auto f = novoForm();
    escolhe(f->OP, 1);
    f->comboS->setCurrentIndex(1);
    escolhe(f->grunid, 1);
    escolhe(f->RG, 1);
    f->BtnImprimir->click();
    ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(f->run().ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX04_7SEM.PDF"))) << f->run().ultimoPdf().toStdString();
    const QStringList t = vis->textos();
    EXPECT_TRUE(t.contains(QStringLiteral("R$ Milhares")));
    EXPECT_TRUE(t.contains(QStringLiteral("No Semestre")));
    EXPECT_TRUE(t.contains(QStringLiteral("PERIODO: JANEIRO A DEZEMBRO/2014")));
    EXPECT_TRUE(t.contains(QStringLiteral("Referência: JANEIRO/2014 A DEZEMBRO/2014"))) << t.join(" | ").toStdString();
    // The stored table is in the printed unit; the run keeps reais.
    TClientDataSet cds;
    ASSERT_TRUE(contexto->tabelas().load(kAnexo04Apuracao, cds));
    const std::vector<LinhaAnx4> mil = TRGF_ANX4::DoDataSet(cds);
    const double rcl = LinhaPorOrdem(f->run().linhas(), 30)->periodo;
    EXPECT_NEAR(LinhaPorOrdem(mil, 30)->periodo, rcl / 1000, 1e-4);
    // The form stays open outside a TCE-MS semester run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
}

// A TCE-MS semester run (Tag 2) prints the preset period and closes the
// form; the four-month one (Tag 1) stays open. Both flag the annex.
TEST_F(Rgf04Form, TceMsRunsPrintThePresetPeriodAndTheSemesterOneCloses)
{
    calculaRcl({rreo::TipoPeriodo::Semestre, 1});
    calculaRcl({rreo::TipoPeriodo::Quadrimestre, 3});
    struct Caso {
        int tag, varMes;
        const char *pdf;
        bool fecha;
    };
    for (const Caso &c : {Caso{1, 2, "STN_RGF_ANX04_3QUAD.PDF", false}, Caso{2, 0, "STN_RGF_ANX04_1SEM.PDF", true}}) {
        SCOPED_TRACE(c.tag);
        FazAnexoRGF[4] = false;
        auto f = novoForm(c.tag, c.varMes);
        f->BtnImprimir->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->run().ultimoPdf().endsWith(QString::fromLatin1(c.pdf)))
            << f->run().ultimoPdf().toStdString() << recorder->texts().join(" | ").toStdString();
        EXPECT_TRUE(FazAnexoRGF[4]);
        EXPECT_EQ(f->isVisible(), !c.fecha);
        if (c.fecha) {
            EXPECT_EQ(f->result(), QDialog::Accepted);
        }
    }
}

// Without annex III's revenue the form tells which annex to compute, shows
// no preview and stays open for another try.
TEST_F(Rgf04Form, WithoutTheRevenueTheUserIsToldAndTheFormStaysOpen)
{
    auto f = novoForm(2, 0);
    contexto->tabelas().remove(QStringLiteral("RREO_ANEXO03_TOT.XML"));
    f->BtnImprimir->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(vis->vezes, 0);
    EXPECT_TRUE(recorder->texts().join('\n').contains(QStringLiteral("Favor Calcular o Anexo III da Portaria")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// "Contas" asks for the period first; then the account-list dialog opens
// with the statement's 26 lines (headings marked "S", the ITEM being the
// engine's line) for the year up to the period's end.
TEST_F(Rgf04Form, ContasOpensTheAccountListsOfTheStatementsLines)
{
    auto f = novoForm();
    int abertos = 0;
    QString nome;
    int linhas = -1;
    QDate dti, dtf;
    QStringList titulos, itens;
    // The dialog opens over a backdrop: wait for it to show, read it, close it.
    QTimer espera;
    espera.setInterval(10);
    auto observa = [&] {
        QObject::disconnect(&espera, nullptr, nullptr, nullptr);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            TfrmConfSQL *d = frmConfSQL;
            if (!d || !d->isVisible())
                return;
            espera.stop();
            ++abertos;
            nome = d->objectName();
            linhas = d->cdsDADOS.RecordCount();
            dti = d->VAR_DTI;
            dtf = d->VAR_DTF;
            titulos.clear();
            itens.clear();
            for (d->cdsDADOS.First(); !d->cdsDADOS.Eof(); d->cdsDADOS.Next()) {
                if (d->cdsDADOS.FieldByName(QStringLiteral("ANEXO"))->AsString() != QLatin1String("RGF04"))
                    continue;
                const QString item = d->cdsDADOS.FieldByName(QStringLiteral("ITEM"))->AsString();
                itens << item;
                if (d->cdsDADOS.FieldByName(QStringLiteral("TITULO"))->AsString() == QLatin1String("S"))
                    titulos << item;
            }
            d->reject();
        });
        espera.start();
    };
    recorder->clear();
    f->BtnContas->click();
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().text, kInformeQuadrimestre);
    EXPECT_EQ(abertos, 0);

    f->comboQ->setCurrentIndex(1);
    observa();
    f->BtnContas->click();
    ASSERT_EQ(abertos, 1);
    EXPECT_EQ(nome, QStringLiteral("frmConfSQL"));
    EXPECT_EQ(linhas, 26);
    EXPECT_EQ(itens.size(), 26);
    EXPECT_EQ(dti, QDate(2014, 1, 1));
    EXPECT_EQ(dtf, QDate(2014, 8, 31));
    EXPECT_EQ(titulos, (QStringList{"1", "2", "5", "6", "8", "11", "20", "21", "23"}));
    EXPECT_TRUE(itens.contains(QStringLiteral("29")));
    EXPECT_FALSE(itens.contains(QStringLiteral("17")));

    // A semester runs to its end from 1 January too.
    escolhe(f->OP, 1);
    f->comboS->setCurrentIndex(1);
    observa();
    f->BtnContas->click();
    ASSERT_EQ(abertos, 2);
    EXPECT_EQ(dti, QDate(2014, 1, 1));
    EXPECT_EQ(dtf, QDate(2014, 12, 31));
    EXPECT_EQ(recorder->count(), 1u) << recorder->texts().join(" | ").toStdString();
}

// The table is there but the period's RCL was never computed: the user is
// asked whether to compute RREO annex III now. Yes opens annex III's form
// and asks for the print again; No says how to get the revenue. Neither
// previews anything.
TEST_F(Rgf04Form, MissingRevenueOffersToComputeAnnexThree)
{
    struct Caso {
        int resposta;
        bool abreAnexo3;
        const char *depois;
    };
    struct Restaura {
        std::function<int(QDialog *&)> antes = TFrmMenuRGF::MostraModal;
        ~Restaura() { TFrmMenuRGF::MostraModal = antes; }
    } restaura;
    QStringList abertos;
    TFrmMenuRGF::MostraModal = [&](QDialog *&d) {
        abertos << d->objectName();
        return 0;
    };
    for (const Caso &c : {Caso{w284::ui::mrYes, true, "Efetue a Impressão deste Relatorio novamente!"},
                          Caso{w284::ui::mrNo, false, "Efetue o Calculo do Anexo III da Portaria"}}) {
        SCOPED_TRACE(c.resposta);
        abertos.clear();
        auto f = novoForm();
        // A totals table without the exercise's row: the period reads 0.
        TClientDataSet tot;
        tot.FieldDefs().Add(QStringLiteral("ANO"), ftInteger);
        tot.FieldDefs().Add(QStringLiteral("BIM4"), ftFloat);
        tot.CreateDataSet();
        contexto->tabelas().save(QStringLiteral("RREO_ANEXO03_TOT.XML"), tot);
        f->comboQ->setCurrentIndex(1);
        recorder->clear();
        recorder->answerNext(c.resposta);
        f->BtnImprimir->click();
        ASSERT_GE(recorder->count(), 2u);
        const auto &pergunta = recorder->entries().at(0);
        EXPECT_EQ(pergunta.text, QStringLiteral("A Receita Corrente Líquida (RREO - Anexo III da Portaria ") +
                                     NumeroPortariaRGF() +
                                     QStringLiteral(") para o 2º Quadrimestre não foi Calculada! \rDeseja fazer o calculo "
                                                    "deste Anexo Agora? "));
        EXPECT_EQ(pergunta.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(pergunta.defaultButton, w284::ui::mrNo);
        EXPECT_EQ(abertos, c.abreAnexo3 ? QStringList{QStringLiteral("FrmRREO03")} : QStringList{});
        EXPECT_TRUE(recorder->last().text.startsWith(QString::fromUtf8(c.depois))) << recorder->last().text.toStdString();
        EXPECT_EQ(vis->vezes, 0);
        EXPECT_TRUE(f->isVisible());
    }
}

} // namespace
