// The RGF annex I dialog as the user drives it, on the demo databases (2014,
// entity 1 the city hall): the programmes' links panel of RO and PI opened
// from its link and closed by "Voltar" with the typed links stored, the TCE-PI
// layout choice reaching both reports' headings, the notice rewritten by the
// entity choice before the run, and the history grid edited by hand.

#include "shell/ShellFixture.h"
#include "support/ContextoRgfTeste.h"
#include "support/VisualizadorFalso.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo01/URGF01.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>

#include <optional>

using namespace rgf;
using testsupport::ContextoRgfTeste;
using testsupport::VisualizadorFalso;

namespace {

class Rgf01Form : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        vis = std::make_shared<VisualizadorFalso>();
        DEFINE_VISUALIZADOR_RELATORIO(vis);
        ctx = std::make_unique<ContextoRgfTeste>(dir.path());
    }
    void TearDown() override
    {
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        ctx.reset();
        ShellFixture::TearDown();
    }
    std::unique_ptr<TFrmRGF01> novoForm()
    {
        auto f = std::make_unique<TFrmRGF01>(nullptr, std::make_unique<ContextoRgfTeste>(dir.path()));
        f->show();
        return f;
    }
    static void escolhe(QButtonGroup *g, int id) { g->button(id)->click(); }
    static void periodo(QComboBox *cb, int indice)
    {
        cb->setCurrentIndex(indice);
        emit cb->activated(indice);
    }
    // The stored history's row of a branch and period.
    std::optional<RegistroHistorico> guardado(int ano, int quadrimestre, const QString &poder)
    {
        TClientDataSet h;
        CarregaHistorico(ctx->tabelas(), h);
        for (const RegistroHistorico &r : LeHistorico(h))
            if (r.ano == ano && r.quadrimestre == quadrimestre && r.poder == poder)
                return r;
        return std::nullopt;
    }

    QTemporaryDir dir;
    std::shared_ptr<VisualizadorFalso> vis;
    std::unique_ptr<ContextoRgfTeste> ctx;
};

// RO and PI: the link shows while the court's method is ticked, opens the
// links panel with the state's texts over the default row, and "Voltar"
// stores what was typed (a cell still being typed included) and goes back.
TEST_F(Rgf01Form, ProgrammesLinksPanelOpensFromItsLinkAndStoresOnVoltar)
{
    struct Caso {
        const char *uf, *link, *titulo, *nota;
    };
    for (const Caso &c : {Caso{"RO", "* Clique aqui para Configurar PACS/PSF", "  Exclusão para Apuração Conforme TCE/RO",
                               "IRRF será usado a código de Receita \"1112.04.31\""},
                          Caso{"PI", "* Clique aqui para Configuração do Acordão 1.153/2014",
                               "  Exclusão para Apuração Conforme TCE/PI", "Programas com Saúde para o TCE-PI"}}) {
        SCOPED_TRACE(c.uf);
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QLatin1String(c.uf)));
        ctx->tabelas().remove(QStringLiteral("DESPSA_PESSOAL_RO.XML"));
        auto f = novoForm();
        EXPECT_EQ(f->chRO->text(), QStringLiteral("Apuração Conforme TCE/") + QLatin1String(c.uf));
        EXPECT_FALSE(f->chRO->isChecked());
        EXPECT_FALSE(f->lblPACS->isVisibleTo(f.get()));
        f->chRO->click();
        ASSERT_TRUE(f->lblPACS->isVisibleTo(f.get()));
        EXPECT_TRUE(f->lblPACS->text().contains(QString::fromUtf8(c.link).toHtmlEscaped()));
        f->chRO->click();
        EXPECT_FALSE(f->lblPACS->isVisibleTo(f.get()));
        f->chRO->click();

        emit f->lblPACS->linkActivated(QStringLiteral("#"));
        ASSERT_TRUE(f->rzPanelRO->isVisibleTo(f.get()));
        EXPECT_FALSE(f->chRO->isVisibleTo(f.get()));
        EXPECT_TRUE(f->BtnImprimir->isVisibleTo(f.get()));
        EXPECT_EQ(f->lblTituloAcordao->text(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(f->lblObsAcordao->text().contains(QString::fromUtf8(c.nota)));
        ASSERT_EQ(f->DBGInduso->rowCount(), 1);
        EXPECT_EQ(f->DBGInduso->item(0, 0)->text(), QStringLiteral("Receitas PSF e PACS"));
        EXPECT_FALSE(f->DBGInduso->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(f->DBGInduso->horizontalHeaderItem(1)->text(), QStringLiteral("VINCULO DE APLICAÇÃO"));

        // Typed, and "Voltar" pressed while the cell's editor is still open.
        f->DBGInduso->setCurrentCell(0, 1);
        f->DBGInduso->editItem(f->DBGInduso->item(0, 1));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            editor = f->DBGInduso->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral(" 001002;003004 "));
        f->btnFechar->click();
        EXPECT_FALSE(f->rzPanelRO->isVisibleTo(f.get()));
        EXPECT_TRUE(f->chRO->isVisibleTo(f.get()));
        TClientDataSet par;
        ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("DESPSA_PESSOAL_RO.XML"), par));
        ASSERT_TRUE(par.Locate("SEQ", {1}));
        EXPECT_EQ(par.FieldByName("CONTAS")->AsString(), QStringLiteral("001002;003004"));
        EXPECT_EQ(par.FieldByName("DESCRICAO")->AsString(), QStringLiteral("Receitas PSF e PACS"));

        // Opened again, the panel shows what is stored.
        emit f->lblPACS->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(f->DBGInduso->item(0, 1)->text(), QStringLiteral("001002;003004"));
        // Printing from the panel stores what was typed first (the period is
        // not chosen, so the run stops at once).
        f->DBGInduso->item(0, 1)->setText(QStringLiteral("005006"));
        f->BtnImprimir->click();
        EXPECT_FALSE(f->rzPanelRO->isVisibleTo(f.get()));
        ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("DESPSA_PESSOAL_RO.XML"), par));
        ASSERT_TRUE(par.Locate("SEQ", {1}));
        EXPECT_EQ(par.FieldByName("CONTAS")->AsString(), QStringLiteral("005006"));
        EXPECT_EQ(recorder->texts(), QStringList{kInformeQuadrimestre});
        recorder->clear();
    }
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
}

// PI: the layout box is offered; "ANEXO 37 TCE-PI" prints the court's heading
// on the four-month and on the monthly report, "ANEXO 1 STN" leaves it out.
TEST_F(Rgf01Form, PiLayoutChoiceReachesBothReports)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'PI'"));
    auto f = novoForm();
    ASSERT_TRUE(f->grpRG->isVisibleTo(f.get()));
    EXPECT_EQ(f->RG->checkedId(), 0);
    EXPECT_EQ(f->RG->button(1)->text(), QStringLiteral("ANEXO 37 TCE-PI"));
    struct Caso {
        int op, indice, rg;
        bool cabecalhoPI;
        const char *periodo;
    };
    for (const Caso &c : {Caso{1, 0, 1, true, "Referência: JANEIRO/2014 A ABRIL/2014"},
                          Caso{0, 5, 1, true, "Analise de Despesa com Pessoal - Mês Ref: 6 - Junho"},
                          Caso{0, 5, 0, false, "Analise de Despesa com Pessoal - Mês Ref: 6 - Junho"}}) {
        SCOPED_TRACE(c.op * 100 + c.rg);
        escolhe(f->OP, c.op);
        periodo(c.op == 0 ? f->comboM : f->comboQ, c.indice);
        escolhe(f->RG, c.rg);
        vis->vezes = 0;
        f->BtnImprimir->click();
        ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
        EXPECT_EQ(vis->texto.contains(QStringLiteral("ANEXO XXXVII")), c.cabecalhoPI) << vis->texto.toStdString();
        EXPECT_TRUE(vis->texto.contains(QString::fromUtf8(c.periodo))) << vis->texto.toStdString();
        // The court's heading takes the place of the branch's title line.
        EXPECT_EQ(vis->texto.contains(QStringLiteral("PODER EXECUTIVO")), !(c.cabecalhoPI && c.op == 0));
    }
}

// The executive at the year's last period: printing waits for the entity
// choice, whose button rewrites the notice before the run starts.
TEST_F(Rgf01Form, EntityChoiceRewritesTheNoticeBeforeTheRun)
{
    auto f = novoForm();
    EXPECT_EQ(f->Memo1->text(), TRGF01Impressao::TextoMemo1(false).join(QLatin1Char('\n')));
    EXPECT_EQ(f->Memo1->text().count(QLatin1Char('\n')), 7);
    escolhe(f->OP, 1);
    periodo(f->comboQ, 2);
    ASSERT_TRUE(f->pnlConsolidado->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnImprimir->isEnabled());

    QString notaNoRun;
    vis->aoVisualizar = [&] { notaNoRun = f->Memo1->text(); };
    f->btnConsolidado->click();
    ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
    EXPECT_TRUE(notaNoRun.contains(QStringLiteral("As Informações deste relatório serão executadas com dados Consolidados")));
    EXPECT_FALSE(notaNoRun.contains(QStringLiteral("Poder Executivo, serão excluidos")));
    EXPECT_EQ(notaNoRun.count(QLatin1Char('\n')), 6);
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESAS COM PESSOAL")));
    EXPECT_FALSE(f->pnlConsolidado->isVisibleTo(f.get()));
    EXPECT_TRUE(f->BtnImprimir->isEnabled());

    // Another period and back: the panel again, and the branch's own notice.
    periodo(f->comboQ, 1);
    EXPECT_FALSE(f->pnlConsolidado->isVisibleTo(f.get()));
    periodo(f->comboQ, 2);
    f->btnPoder->click();
    ASSERT_EQ(vis->vezes, 2);
    EXPECT_EQ(notaNoRun, TRGF01Impressao::TextoMemo1(false).join(QLatin1Char('\n')));
    EXPECT_FALSE(vis->texto.contains(QStringLiteral("CONSOLIDADO")));
}

// The history grid: a typed amount recomputes the share and the excess
// against the row's branch limit, a click turns EXCEDEU over, a period
// outside 1 to 3 is refused, and every change is stored at once.
TEST_F(Rgf01Form, HistoryGridEditsRecomputeAndStore)
{
    GravaHistorico(ctx->tabelas(), {{2013, 3, QStringLiteral("E"), 100, 40, 40, false},
                                    {2013, 3, QStringLiteral("C2"), 100, 5, 5, false}});
    auto f = novoForm();
    f->BitBtn3->click();
    ASSERT_TRUE(f->Panel3->isVisibleTo(f.get()));
    ASSERT_EQ(f->DBGrid1->rowCount(), 2);
    const int e = f->DBGrid1->item(0, 2)->text() == QLatin1String("E") ? 0 : 1, c = 1 - e;
    auto celula = [&](int linha, int coluna) { return f->DBGrid1->item(linha, coluna)->text(); };
    auto excedeu = [&](int linha) { return f->DBGrid1->item(linha, 6)->checkState() == Qt::Checked; };

    struct Caso {
        const char *nome;
        int linha, coluna;
        const char *valor;
        double perc;
        bool sit;
    };
    // Executive limit 54, chamber 6; TDP 60 of TRCL 100 exceeds, the share is
    // kept as typed when TDP is not positive, and TRCL 0 gives no share.
    for (const Caso &k : {Caso{"executivo excede", e, 4, "60", 60, true},
                          Caso{"executivo igual ao limite", e, 4, "54,00", 54, false},
                          Caso{"RCL digitada em reais", e, 3, "1.080,00", 5, false},
                          Caso{"câmara excede", c, 4, "7", 7, true},
                          Caso{"sem despesa, percentual mantido", c, 4, "", 7, true},
                          Caso{"RCL zero sem despesa", c, 3, "0", 7, true},
                          Caso{"despesa sobre RCL zero", c, 4, "5", 0, false}}) {
        SCOPED_TRACE(k.nome);
        f->DBGrid1->item(k.linha, k.coluna)->setText(QString::fromUtf8(k.valor));
        EXPECT_EQ(celula(k.linha, 5), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(k.perc, 'f', 2) + QLatin1Char('%'));
        EXPECT_EQ(excedeu(k.linha), k.sit);
        const auto r = guardado(2013, 3, f->DBGrid1->item(k.linha, 2)->text());
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->perc, k.perc, 1e-9);
        EXPECT_EQ(r->sit, k.sit);
    }

    emit f->DBGrid1->cellClicked(e, 6);
    EXPECT_TRUE(excedeu(e));
    EXPECT_TRUE(guardado(2013, 3, QStringLiteral("E"))->sit);

    // The period is picked from its three values; one typed otherwise is refused.
    {
        std::unique_ptr<QWidget> editor(f->DBGrid1->itemDelegateForColumn(1)->createEditor(
            f->DBGrid1->viewport(), QStyleOptionViewItem(), f->DBGrid1->model()->index(e, 1)));
        const auto *cb = qobject_cast<QComboBox *>(editor.get());
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(cb->count(), 3);
        EXPECT_EQ(cb->itemText(2), QStringLiteral("03"));
    }
    f->DBGrid1->item(e, 1)->setText(QStringLiteral("4"));
    EXPECT_EQ(celula(e, 1), QStringLiteral("03"));
    EXPECT_TRUE(recorder->texts().contains(QStringLiteral("Valor deve Estar entre 1 e 3")));
    f->DBGrid1->item(e, 1)->setText(QStringLiteral("2"));
    EXPECT_TRUE(guardado(2013, 2, QStringLiteral("E")));
    EXPECT_FALSE(guardado(2013, 3, QStringLiteral("E")));
    // Another branch's row moved onto a period the executive has: refused.
    f->DBGrid1->item(c, 2)->setText(QStringLiteral("E"));
    f->DBGrid1->item(c, 1)->setText(QStringLiteral("02"));
    EXPECT_EQ(celula(c, 1), QStringLiteral("03"));
    EXPECT_TRUE(recorder->texts().contains(QStringLiteral("O 2º Quadrimestre de 2013 já está no histórico desse poder.")));
    EXPECT_TRUE(guardado(2013, 3, QStringLiteral("E")));

    f->BitBtn3->click();
    EXPECT_FALSE(f->Panel3->isVisibleTo(f.get()));
}

} // namespace
