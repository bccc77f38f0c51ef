// Backdrops nested five deep, the folder picker, the module parameters and
// the help form's link.

#include "AmbienteShell.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/Dialogos.h"
#include "shell/Fundo.h"
#include "shell/ParametrosModulo.h"
#include "sqlset/SQLConnection.h"
#include "shell/ConexaoBanco.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// A form that, once shown, opens the next level over its own backdrop and
// then closes itself with a result of its own.
class FormAninhado : public QDialog
{
public:
    // The two vectors are shared by all the levels through references and must outlive every form.
    FormAninhado(int profundidade, std::vector<int> &resultados, std::vector<int> &niveis)
        : m_profundidade(profundidade), m_resultados(resultados), m_niveis(niveis)
    {
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Waits for the event loop, so that this form's show is finished before the next level
        // blocks inside it. Passing this as the context drops the call if the form is deleted
        // first.
        QTimer::singleShot(0, this, [this] {
            // Counts the backdrops in use, one per open level: the third form counts 3.
            int ocupados = 0;
            for (TFrmFundo *f : {FrmFundo, FrmFundo2, FrmFundo3, FrmFundo4, FrmFundo5})
                ocupados += f ? 1 : 0;
            m_niveis.push_back(ocupados);
            // The fifth level also builds a sixth form. Its showing is refused, so its showEvent
            // never runs and the nesting ends there.
            QDialog *proximo = new FormAninhado(m_profundidade + 1, m_resultados, m_niveis);
            const int r = MOSTRA_MODAL_FUNDO(proximo);
            delete proximo;
            // Reached only after the inner level has returned, so the results are stored from the
            // innermost outwards.
            m_resultados.push_back(r);
            done(100 + m_profundidade);
        });
    }

private:
    int m_profundidade;
    std::vector<int> &m_resultados;
    std::vector<int> &m_niveis;
};

} // namespace

TEST(Fundo, FiveNestedLevelsAndTheSixthRefused)
{
    std::vector<int> resultados, niveis;
    QDialog *primeiro = new FormAninhado(1, resultados, niveis);
    const int r = MOSTRA_MODAL_FUNDO(primeiro);
    delete primeiro;
    // The first form's own result comes back here and not in the vector, which receives only what
    // the nested calls returned.
    EXPECT_EQ(r, 101);
    // Each shown form saw its own level busy; the sixth was never shown.
    EXPECT_EQ(niveis, (std::vector<int>{1, 2, 3, 4, 5}));
    // Innermost first: the sixth call returned 0, then each level's result.
    EXPECT_EQ(resultados, (std::vector<int>{0, 105, 104, 103, 102}));
    // Each level must have released its backdrop, or later calls would find fewer than five free.
    for (TFrmFundo *f : {FrmFundo, FrmFundo2, FrmFundo3, FrmFundo4, FrmFundo5})
        EXPECT_EQ(f, nullptr);
}

TEST(Fundo, AFormClosedWithoutResultEndsAsCancel)
{
    auto *d = new QDialog;
    // The form is closed from a timer because the call below blocks until it ends.
    QTimer::singleShot(150, d, [d] { d->done(0); });
    QDialog *x = d;
    EXPECT_EQ(MOSTRA_MODAL_FUNDO(x), w284::ui::mrCancel);
    delete d;
    // A null form is answered as a cancel at once and leaves no backdrop behind.
    QDialog *nenhum = nullptr;
    EXPECT_EQ(MOSTRA_MODAL_FUNDO(nenhum), w284::ui::mrCancel);
    EXPECT_EQ(FrmFundo, nullptr);
}

// A message shown while a wait form is up belongs to the wait form (the
// window system keeps a window's dialog above it) and stays on top when the
// wait form does; without a wait form it belongs to the active window.
TEST(Aguarde, MessageBoxesShowAboveTheWaitForm)
{
    // Real message boxes are needed here, since the test looks at their parent and window flags.
    w284::ui::ScopedMessageSink janelas(w284::ui::createWidgetMessageSink());
    // Shows a message and reports the box's parent and whether it is kept on top. The timer is set
    // first because aviso blocks; it fires inside the box's own loop, reads both values and only
    // then clicks the button that lets aviso return.
    auto donoDaCaixa = [] {
        QWidget *dono = nullptr;
        bool noTopo = false;
        QTimer::singleShot(0, [&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            dono = caixa->parentWidget();
            noTopo = caixa->windowFlags() & Qt::WindowStaysOnTopHint;
            caixa->buttons().first()->click();
        });
        w284::ui::aviso(QStringLiteral("Conta sem saldo."));
        return std::pair{dono, noTopo};
    };

    QDialog formulario;
    formulario.show();
    {
        TfrmAguardeVista aguarde(&formulario);
        aguarde.show();
        EXPECT_EQ(donoDaCaixa(), (std::pair<QWidget *, bool>{&aguarde, false}));
        // A hidden wait form must no longer own boxes, even though the object still exists.
        aguarde.hide();
        EXPECT_NE(donoDaCaixa().first, &aguarde);
    }
    // A wait form freed while its box waits takes the box with it, and the
    // program goes on (the box counts as closed).
    auto *solta = new TfrmAguardeVista(&formulario);
    solta->show();
    // Runs while the question below is waiting. The box vanishes without a click, and a Yes/No
    // question closed that way must answer No.
    QTimer::singleShot(0, [solta] { delete solta; });
    EXPECT_EQ(w284::ui::message(w284::ui::MessageKind::Confirmacao, QStringLiteral("Continuar?"),
                                w284::ui::mbYes | w284::ui::mbNo),
              w284::ui::mrNo);

    QWidget *calculando = nullptr;
    CRIA_AGUARDE(calculando);
    ASSERT_TRUE(calculando);
    // This wait form is kept on top of other windows, so its box has to be as well, or it would
    // open behind it.
    EXPECT_EQ(donoDaCaixa(), (std::pair<QWidget *, bool>{calculando, true}));
    delete calculando;
}

namespace {

// The desktop's program for a scheme, as QDesktopServices hands it addresses.
class ProgramaDoDesktop : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public Q_SLOTS:
    // Must stay a slot: setUrlHandler finds it by its name, given as text.
    void abre(const QUrl &url) { abertos << url; }
};

} // namespace

TEST(Ajuda, TheLinkOpensTheHelpOrSaysThatNothingHereOpensIt)
{
    auto rec = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    TfrmHelp f;
    f.show();
    // The click below is placed by the label's size, which is settled only once the window is
    // shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QLabel *link = nullptr;
    for (QLabel *l : f.findChildren<QLabel *>())
        if (l->text().contains(QStringLiteral(">Arquivo de Ajuda no Formato XLS (Excel)<")))
            link = l;
    ASSERT_TRUE(link);
    auto clica = [link] {
        // A link in a rich-text label answers only on its letters, so the point is three letters
        // in from the left and halfway down.
        const QPoint naPalavra(link->fontMetrics().horizontalAdvance(QStringLiteral("Arq")), link->height() / 2);
        QTest::mouseClick(link, Qt::LeftButton, {}, naPalavra);
    };
    // The expected address is parsed as user input, so that a plain local path gets a file scheme;
    // the handler is then registered for whichever scheme results.
    const QUrl endereco = QUrl::fromUserInput(TfrmHelp::enderecoAjuda(), QString(), QUrl::AssumeLocalFile);

    ProgramaDoDesktop programa;
    // While registered, the handler takes the address, and no real program is started.
    QDesktopServices::setUrlHandler(endereco.scheme(), &programa, "abre");
    clica();
    // Removed before the second click, which has to reach the platform itself, and before the
    // local receiver goes away.
    QDesktopServices::unsetUrlHandler(endereco.scheme());
    EXPECT_EQ(programa.abertos, QList<QUrl>{endereco});
    EXPECT_EQ(rec->count(), 0u);

    // The headless platform opens nothing.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "um desktop com programas";
    clica();
    ASSERT_EQ(rec->count(), 1u);
    EXPECT_EQ(rec->last().kind, w284::ui::MessageKind::Informacao);
    EXPECT_EQ(rec->last().text, QStringLiteral("Não há neste computador um programa que abra o Arquivo de Ajuda:\r%1\r\r"
                                               "Copie o endereço e abra-o no seu navegador para fazer o download.")
                                    .arg(TfrmHelp::enderecoAjuda()));
}

TEST(PastaDialogo, NewFolderCancelledCreatesNothing)
{
    QTemporaryDir dir;
    auto gravador = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink escopo(gravador);
    TfrmOpenDiretorio f;
    f.selecionaPasta(dir.path());
    EXPECT_EQ(f.pastaAtual(), dir.path() + QLatin1Char('/'));

    // Replaces the prompt for a name; an empty optional stands for the user cancelling.
    f.pedeNomePasta = [] { return std::optional<QString>(); };
    f.NovaPastaClick();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    f.pedeNomePasta = [] { return std::optional<QString>(QStringLiteral("Saída")); };
    f.NovaPastaClick();
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/Saída")).isDir());
    // The same name a second time only produces the message, and the folder stays.
    f.NovaPastaClick();
    EXPECT_EQ(gravador->texts(), QStringList{QStringLiteral("Diretório Já Existe!")});

    f.SelecionarClick();
    EXPECT_EQ(f.DiretorioSelecionado, dir.path() + QLatin1Char('/'));
    // Leaving discards the folder accepted just above, so a caller reads an empty string as no
    // choice.
    f.SairClick();
    EXPECT_TRUE(f.DiretorioSelecionado.isEmpty());

    gravador->clear();
    f.selecionaPasta(dir.path() + QStringLiteral("/nao-existe"));
    f.SelecionarClick();
    EXPECT_EQ(gravador->texts(), QStringList{QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!")});
}

TEST(ParametrosModulo, ReadingRules)
{
    // This rule accepts T or Y in either case, and whole words that begin with them, but not S.
    for (const char *v : {"T", "t", "Y", "y", "True", "yes"})
        EXPECT_TRUE(RD_MARCADO(QString::fromLatin1(v))) << v;
    for (const char *v : {"", "F", "N", "S", " "})
        EXPECT_FALSE(RD_MARCADO(QString::fromLatin1(v))) << v;
    // The other rule accepts only a capital S, so the two are not interchangeable.
    EXPECT_TRUE(SN_MARCADO(QStringLiteral("S")));
    EXPECT_FALSE(SN_MARCADO(QStringLiteral("s")));
    EXPECT_FALSE(SN_MARCADO(QString()));
}

TEST(ParametrosModulo, OkWritesEveryOptionAndCreatesMissingRows)
{
    AmbienteShell amb;
    TSQLConnection con(QStringLiteral("Conexao"));
    ConexaoBanco::configuraConexao(con);
    con.Params.SetValue(QStringLiteral("DataBase"), amb.banco());
    con.Open();

    // Rows present: all five written.
    ParametrosModulo p;
    p.rd = true;
    p.empenhadoStn = true;
    p.elemento34 = false;
    p.exportLrf = false;
    p.empenhadoPr = true;
    GRAVA_PARAMETROS_MODULO(con, p);
    EXPECT_EQ(amb.consulta(QStringLiteral("SELECT RD FROM PARAMEDU")), QStringLiteral("T"));
    // The four columns are joined in the order of the query: S for empenhadoStn, N for elemento34,
    // N for exportLrf and S for empenhadoPr. These use S and N, while RD above is stored as T.
    EXPECT_EQ(amb.consulta(QStringLiteral("SELECT EMPENHADOSTN || ANX_DP_ELEMENTO_34 || EXPORTLRF || EMPENHADOSPR "
                                          "FROM PARAMORC")),
              QStringLiteral("SNNS"));
    const ParametrosModulo lido = LE_PARAMETROS_MODULO(con);
    EXPECT_TRUE(lido.rd);
    EXPECT_TRUE(lido.empenhadoStn);
    EXPECT_FALSE(lido.exportLrf);
    EXPECT_TRUE(lido.empenhadoPr);

    // No rows: reading shows everything clear, OK creates the rows.
    con.Close();
    // Both tables are emptied, so the write below has to insert where the first one had rows to
    // update.
    amb.executa({QStringLiteral("DELETE FROM PARAMEDU"), QStringLiteral("DELETE FROM PARAMORC")});
    // The connection was closed above and is not opened again here, so reading must also work from
    // a closed one.
    const ParametrosModulo vazio = LE_PARAMETROS_MODULO(con);
    EXPECT_FALSE(vazio.rd || vazio.empenhadoStn || vazio.elemento34 || vazio.exportLrf || vazio.empenhadoPr);
    p.exportLrf = true;
    GRAVA_PARAMETROS_MODULO(con, p);
    // Exactly one row: the four options share it and are not inserted one by one.
    EXPECT_EQ(amb.consulta(QStringLiteral("SELECT COUNT(*) FROM PARAMORC")), QStringLiteral("1"));
    EXPECT_EQ(amb.consulta(QStringLiteral("SELECT EXPORTLRF FROM PARAMORC")), QStringLiteral("S"));
    EXPECT_EQ(amb.consulta(QStringLiteral("SELECT RD FROM PARAMEDU")), QStringLiteral("T"));
    // Writing must end its own transaction, or the connection would still hold it.
    EXPECT_FALSE(con.InTransaction());
    con.Close();
}

#include "test_dialogos.moc"
