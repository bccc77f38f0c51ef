// The relationships form and the look-up dialog, offscreen on a copy of the
// demo database with the demo lists: automatic relationship and saving under
// the wait form, a page change that saves, closing that offers to save only
// the balance sheet's page, the row in hand drawn bold, whole headings and
// codes, the PCASP note, a missing list, the look-up's type rules on every
// close and its colours, and the form opened over its backdrop.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/JanelasMostradas.h"

#include "exports/siconfi/Anexo101siconfi.h"
#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/GradeSiconfi.h"
#include "exports/siconfi/UListasiconfi.h"
#include "exports/siconfi/URelacionar.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/StoredTables.h"
#include "shell/Fundo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;
using testsupport::escalar;
using w284::ui::MessageRecorder;

namespace {

using testsupport::kAno;

QApplication &app()
{
    static int argc = 1;
    static char nome[] = "test";
    static char *argv[] = {nome, nullptr};
    static QApplication *a = qobject_cast<QApplication *>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
    return *a;
}

struct Ambiente {
    QTemporaryDir copia, td;
    std::unique_ptr<TSQLConnection> c = testsupport::conectaDemo(kAno, &copia);
    std::shared_ptr<MessageRecorder> rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{rec};
    Ambiente()
    {
        app();
        EscreveListasDemo(*c, td.path());
        for (const char *t : {"CONPLA_TCE", "RECTAB", "TABCATEC", "TABFUNCAOSUBFUNCAO"})
            c->ExecuteDirect(QStringLiteral("UPDATE %1 SET CONTA_SICONFI = NULL").arg(QLatin1String(t)));
    }
    double relacionadas(const char *tabela)
    {
        return escalar(*c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONTA_SICONFI IS NOT NULL").arg(QLatin1String(tabela)));
    }
};

} // namespace

TEST(URelacionar, ActionsRunUnderTheWaitFormAndAPageChangeSaves)
{
    Ambiente a;
    testsupport::JanelasMostradas janelas;
    TFRelacionar f(*a.c, kAno, a.td.path(), true);
    f.FormShow();
    EXPECT_EQ(a.rec->count(), 0u);
    ASSERT_GT(f.Grade(AnexoLista::AB)->rowCount(), 0);

    f.BitRelacionarClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Relacionamento Automático Executado com Sucesso!"));
    EXPECT_FALSE(f.Grade(AnexoLista::AB)->item(0, 0)->text().isEmpty());
    EXPECT_EQ(a.relacionadas("CONPLA_TCE"), 0);

    // A page change saves the pending page without a message.
    const size_t antes = a.rec->count();
    f.RzPageControlR->setCurrentIndex(int(AnexoLista::DF));
    EXPECT_EQ(a.rec->count(), antes);
    EXPECT_GT(a.relacionadas("CONPLA_TCE"), 0);
    f.btnOKClick();
    EXPECT_EQ(janelas.janelas, (QStringList{QStringLiteral("Aguarde...\nCarregando Relacionamentos"),
                                            QStringLiteral("Aguarde...\nRelacionando Contas"),
                                            QStringLiteral("Aguarde...\nGravando Relacionamentos"),
                                            QStringLiteral("Aguarde...\nGravando Relacionamentos")}));
    EXPECT_TRUE(janelas.esperasNuncaVistas.isEmpty()) << janelas.esperasNuncaVistas.join(u'|').toStdString();
    EXPECT_EQ(testsupport::JanelasMostradas::esperasVivas(), 0);
}

TEST(URelacionar, ClosingOffersToSaveOnlyTheBalanceSheetPage)
{
    Ambiente a;
    {
        // Fechar on another page: its edits are left, without a question.
        TFRelacionar f(*a.c, kAno, a.td.path(), true);
        f.FormShow();
        f.RzPageControlR->setCurrentIndex(int(AnexoLista::DF));
        f.BitRelacionarClick();
        ASSERT_TRUE(f.Dados().Pendente(AnexoLista::DF));
        const size_t antes = a.rec->count();
        f.show();
        f.btncancelar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(a.rec->count(), antes);
        EXPECT_EQ(a.relacionadas("TABCATEC"), 0);
    }
    {
        // The window's close box saves nothing either, even on the balance sheet's page.
        TFRelacionar f(*a.c, kAno, a.td.path(), true);
        f.FormShow();
        f.BitRelacionarClick();
        const size_t antes = a.rec->count();
        f.show();
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(a.rec->count(), antes);
        EXPECT_EQ(a.relacionadas("CONPLA_TCE"), 0);
    }
    // Fechar or Esc on the balance sheet's page with edits asks; Yes saves them, without the success message.
    TFRelacionar f(*a.c, kAno, a.td.path(), true);
    f.FormShow();
    f.BitRelacionarClick();
    f.show();
    a.rec->answerNext(w284::ui::mrYes);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
    EXPECT_EQ(a.rec->last().caption, QStringLiteral("Atenção"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_GT(a.relacionadas("CONPLA_TCE"), 0);
    EXPECT_FALSE(f.PENDENTES);
}

TEST(URelacionar, RowInHandIsBoldOnOrangeAndHeadingsAndCodesShowWhole)
{
    Ambiente a;
    TFRelacionar f(*a.c, kAno, a.td.path(), true);
    f.resize(980, 640);
    f.show();  // loads as it shows
    QTableWidget *g = f.Grade(AnexoLista::AB);
    ASSERT_GT(g->rowCount(), 1);
    g->setCurrentCell(1, 0);
    auto *d = dynamic_cast<TDelegadoLinhaAtual *>(g->itemDelegate());
    ASSERT_NE(d, nullptr);
    QStyleOptionViewItem base;
    base.initFrom(g->viewport());
    base.state |= QStyle::State_Selected;
    // No account yet: the account cell keeps its red, the others go orange; all bold and black.
    const QStyleOptionViewItem conta = d->opcao(base, g->model()->index(1, 0));
    const QStyleOptionViewItem codigo = d->opcao(base, g->model()->index(1, 1));
    EXPECT_EQ(conta.backgroundBrush.color(), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(codigo.backgroundBrush.color(), QColor(0xFF, 0xB1, 0x64));
    EXPECT_TRUE(conta.font.bold());
    EXPECT_TRUE(codigo.font.bold());
    EXPECT_EQ(codigo.palette.color(QPalette::Text), QColor(Qt::black));
    // Another row keeps its own colour and weight.
    base.state &= ~QStyle::State_Selected;
    const QStyleOptionViewItem outra = d->opcao(base, g->model()->index(0, 1));
    EXPECT_FALSE(outra.font.bold());
    EXPECT_EQ(outra.backgroundBrush.color(), QColor(0xDF, 0xDF, 0xCE));
    // And that is what the grid paints.
    const QImage imagem = g->viewport()->grab().toImage();
    const QRect celula = g->visualRect(g->model()->index(1, 1));
    EXPECT_EQ(imagem.pixelColor(celula.left() + 2, celula.center().y()), QColor(0xFF, 0xB1, 0x64));

    // Every heading and code whole, on one line.
    for (const DefinicaoLista &dl : Definicoes()) {
        QTableWidget *grade = f.Grade(dl.anexo);
        EXPECT_FALSE(grade->wordWrap());
        const QString titulo = grade->horizontalHeaderItem(0)->text();
        EXPECT_GE(grade->horizontalHeader()->sectionSize(0), grade->horizontalHeader()->fontMetrics().horizontalAdvance(titulo))
            << dl.pagina.toStdString();
    }
    // Codes whole also in the bold of the row in hand.
    QFont negrito = g->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    for (int r = 0; r < g->rowCount(); ++r)
        for (int col : {0, 1})
            EXPECT_GT(g->columnWidth(col), medida.horizontalAdvance(g->item(r, col)->text())) << r;
}

TEST(URelacionar, OpensFromTheDcaFormOverItsBackdrop)
{
    Ambiente a;
    rreo::TMemoryStoredTables store;
    TFrmAnexo101siconfi dca(*a.c, store);
    dca.pcasp = true;
    dca.pastaTD = a.td.path();
    bool sobreFundo = false;
    int linhas = 0;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        // The user acts once the form's wait form, which takes no input, is gone.
        if (w284::ui::visibleWaitWindow())
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<TFRelacionar *>(w); f && f->isVisible()) {
                espera.stop();
                sobreFundo = FrmFundo != nullptr && FrmFundo->isVisible();
                linhas = f->Grade(AnexoLista::AB)->rowCount();
                f->btncancelar->click();
            }
    });
    espera.start(10);
    dca.BtnOpcoesClick();
    EXPECT_TRUE(sobreFundo);
    EXPECT_GT(linhas, 0);  // loaded as it showed
    EXPECT_EQ(FrmFundo, nullptr);
}

TEST(URelacionar, SaveReportsThePageAndNonPcaspBalancePagesAreLeftAlone)
{
    Ambiente a;
    TFRelacionar f(*a.c, kAno, a.td.path(), false);
    f.FormShow();
    f.BitRelacionarClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Não será necessário correlacionar os códigos da aba \"Anexo1-AB\" pois os "
                                                 "mesmos só serão exportados se o plano for PCASP!"));
    EXPECT_FALSE(f.Dados().Pendente(AnexoLista::AB));

    f.RzPageControlR->setCurrentIndex(int(AnexoLista::EG));
    f.BitRelacionarClick();
    f.Grade(AnexoLista::EG)->setCurrentCell(0, 0);
    f.LimparCampo();  // clears the row on this page as on the others
    EXPECT_TRUE(f.Dados().Linhas(AnexoLista::EG).front().conta.isEmpty());
    f.btnOKClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Alteração Salva Com Sucesso [SICONFI ANEXO I-E/G]"));
    EXPECT_EQ(a.rec->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(a.relacionadas("TABFUNCAOSUBFUNCAO"), double(f.Dados().Linhas(AnexoLista::EG).size() - 1));
}

TEST(URelacionar, MissingListIsTold)
{
    Ambiente a;
    QTemporaryDir vazia;
    TFRelacionar f(*a.c, kAno, vazia.path(), true);
    f.FormShow();
    EXPECT_EQ(a.rec->last().text.left(30), QStringLiteral("Tabdef está desatualizado! Atu"));
    f.BitRelacionarClick();
    EXPECT_FALSE(f.Dados().Pendente(AnexoLista::AB));
}

TEST(UListasiconfi, EveryCloseKeepsTheTypeRuleAndTheRowInHandHasItsColours)
{
    app();
    auto rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    const std::vector<ContaSiconfi> lista = {{QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("Ativo"), QStringLiteral("S")},
                                             {QStringLiteral("1.1.1.1.1.01.00"), QStringLiteral("Caixa"), QStringLiteral("A")}};
    const QString tipoA = QStringLiteral("Faça o Relacionamento com contas do mesmo TIPO nesse caso o TIPO: A !");
    TFListasiconfi dlg;
    dlg.CarregaLista(lista);
    dlg.DefineMascara(QStringLiteral("!9.9.9.9.9.99.99;1;_"));
    dlg.mesmo_tipo = QStringLiteral("A");
    dlg.DefineCodigo(QStringLiteral("1.1"), 4);
    EXPECT_EQ(dlg.LinhasVisiveis(), 1);
    dlg.DefineCodigo(QString(), 0);
    EXPECT_EQ(dlg.LinhasVisiveis(), 2);
    dlg.show();
    // The synthetic row is in hand: neither "&OK", "&Voltar" nor Esc leaves.
    dlg.btnOKClick();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(rec->last().text, tipoA);
    rec->clear();
    dlg.btncancelar->click();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(rec->texts(), (QStringList{tipoA, tipoA}));
    // An empty filtered list does not leave either.
    dlg.DefineCodigo(QStringLiteral("9"), 2);
    EXPECT_EQ(dlg.LinhasVisiveis(), 0);
    dlg.btncancelar->click();
    EXPECT_TRUE(dlg.isVisible());
    // With a row of the type in hand "&Voltar" leaves, without a pick.
    dlg.DefineCodigo(QString(), 0);
    dlg.DBGrid1->setCurrentCell(1, 0);
    dlg.btncancelar->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // Where only analytic accounts may be picked, a synthetic row in hand is white bold on teal; another is orange.
    TFListasiconfi trava;
    trava.trava_analitica = true;
    trava.CarregaLista(lista);
    auto *d = dynamic_cast<TDelegadoLinhaAtual *>(trava.DBGrid1->itemDelegate());
    ASSERT_NE(d, nullptr);
    QStyleOptionViewItem base;
    base.initFrom(trava.DBGrid1->viewport());
    base.state |= QStyle::State_Selected;
    const QStyleOptionViewItem sintetica = d->opcao(base, trava.DBGrid1->model()->index(0, 1));
    EXPECT_EQ(sintetica.backgroundBrush.color(), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(sintetica.palette.color(QPalette::Text), QColor(Qt::white));
    EXPECT_TRUE(sintetica.font.bold());
    const QStyleOptionViewItem analitica = d->opcao(base, trava.DBGrid1->model()->index(1, 1));
    EXPECT_EQ(analitica.backgroundBrush.color(), QColor(0xFF, 0xB6, 0x6C));
    EXPECT_EQ(analitica.palette.color(QPalette::Text), QColor(Qt::black));
    // Rows not in hand: synthetic ones white on teal while the rule holds, the others alternating.
    base.state &= ~QStyle::State_Selected;
    EXPECT_EQ(d->opcao(base, trava.DBGrid1->model()->index(0, 0)).backgroundBrush.color(), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(d->opcao(base, trava.DBGrid1->model()->index(1, 0)).backgroundBrush.color(), QColor(0xF9, 0xF9, 0xF7));

    // A list with no account of the required type could never be left by the rule: it is not held.
    TFListasiconfi semTipo;
    semTipo.CarregaLista({lista[0]});
    semTipo.mesmo_tipo = QStringLiteral("A");
    semTipo.show();
    semTipo.btncancelar->click();
    EXPECT_FALSE(semTipo.isVisible());
}

