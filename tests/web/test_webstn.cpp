// The publication browser offscreen: it opens the generated site's index,
// records it once, follows the exercise's RGF menu page into the address box,
// goes back to the index selecting the item it had, and goes to an address
// typed and ended with Enter. A PDF chosen in a menu opens in the engine's
// viewer or on the desktop; one that is missing, or that nothing opens, is
// told. As root the program runs the engine without its sandbox itself.
// Opened by the main window, its ✕ closes the MDI frame around it.
// "Paginas" keeps a wait window on screen from the click until the browser
// has drawn its first page.

#include "shell/AmbienteShell.h"
#include "shell/MolduraFilho.h"
#include "shell/PrincipalFalso.h"
#include "shell/ShellFixture.h"
#include "support/JanelasMostradas.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/ui/JanelaEspera.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/ConfigPastas.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/RegistroFormularios.h"
#include "web/WebStn.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

template <typename F>
bool esperaAte(F &&cond, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// The demo site of 2014 in a publication folder of its own, the messages
// recorded. The test machines run as root, where the engine's sandbox
// refuses to start: the browser sees to that itself.
struct SiteDemo {
    QTemporaryDir td, ap;
    QString raiz = QDir(ap.path()).filePath(QStringLiteral("PAGINA/"));
    std::shared_ptr<w284::ui::MessageRecorder> rec = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{rec};
    SiteDemo()
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        QDir().mkpath(raiz + QStringLiteral("2014"));
        siconfi::EscreveModelosPaginasDemo(td.path(), 2014);
    }
    bool gera() { return siconfi::TGeradorPaginas(td.path(), raiz, 2014, QString()).Executa().abreNavegador; }
};

} // namespace

TEST(NavegadorStn, OpensTheSiteAndKeepsTheSitePagesInTheAddressBox)
{
    SiteDemo site;
    const QString &raiz = site.raiz;
    auto &rec = site.rec;
    ASSERT_TRUE(site.gera());

    web::TFormWEB f(raiz, [] { return QStringLiteral("2014"); });
    if (::geteuid() == 0)
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.resize(800, 600);
    const QString indice = QDir::cleanPath(siconfi::EnderecoIndice(raiz));
    const QString menu = QDir::cleanPath(siconfi::EnderecoMenuRgf(raiz, QStringLiteral("2014")));
    f.show();  // opens the index page
    if (!esperaAte([&] { return !f.historico.itens.isEmpty(); })) {
        // No navigation ever started: the engine cannot run here. The recording
        // is then driven as the engine reports navigations.
        f.WebBrowser1BeforeNavigate2(QUrl::fromLocalFile(indice));
        f.WebBrowser1BeforeNavigate2(QUrl::fromLocalFile(menu));
        f.WebBrowser1BeforeNavigate2(QUrl::fromLocalFile(raiz + QStringLiteral("2014/RGF_ANX01.htm")));
        f.WebBrowser1BeforeNavigate2(QUrl::fromLocalFile(indice));
        EXPECT_EQ(f.historico.itens, (QStringList{indice, menu}));
        EXPECT_EQ(f.URLs->currentIndex(), 0);
        GTEST_SKIP() << "o motor web não navegou neste ambiente; o registro de endereços foi conferido sem ele";
    }
    ASSERT_EQ(f.historico.itens, QStringList{indice});
    EXPECT_EQ(f.URLs->count(), 1);
    EXPECT_EQ(f.StatusBar1->currentMessage(), indice);
    ASSERT_TRUE(esperaAte([&] { return f.WebBrowser1->url().isLocalFile() && !f.WebBrowser1->title().isEmpty(); }));
    // No page before or after the first one.
    f.btnVoltaClick();
    EXPECT_EQ(rec->last().text, QStringLiteral("Fim das páginas anteriores"));
    EXPECT_EQ(rec->last().caption, QStringLiteral("HomePage"));
    f.btnAvancaClick();
    EXPECT_EQ(rec->last().text, QStringLiteral("Fim das páginas posteriores"));

    // The exercise's RGF menu page: appended and selected.
    f.URLs->setEditText(menu);
    f.NavegaURL();
    ASSERT_TRUE(esperaAte([&] { return f.historico.itens.size() == 2; }));
    EXPECT_EQ(f.historico.itens, (QStringList{indice, menu}));
    EXPECT_EQ(f.URLs->currentIndex(), 1);

    // Back to the index: the existing item is selected, none added.
    esperaAte([&] { return f.WebBrowser1->history()->canGoBack(); });
    f.btnVoltaClick();
    ASSERT_TRUE(esperaAte([&] { return f.URLs->currentIndex() == 0; }));
    EXPECT_EQ(f.historico.itens.size(), 2);

    // A new address typed into the box and ended with Enter.
    const QString rreo = QDir::cleanPath(siconfi::EnderecoMenuRreo(raiz, QStringLiteral("2014")));
    f.URLs->setFocus();
    f.URLs->clearEditText();
    QTest::keyClicks(f.URLs, rreo);
    QTest::keyClick(f.URLs, Qt::Key_Return);
    ASSERT_TRUE(esperaAte([&] { return f.historico.itens.size() == 3; }));
    EXPECT_EQ(f.historico.itens.last(), rreo);
    EXPECT_EQ(f.URLs->currentText(), rreo);
}

namespace {

void escrevePdf(const QString &arquivo)
{
    QPdfWriter w(arquivo);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("RGF - Anexo 1"));
}

} // namespace

TEST(NavegadorStn, PdfsOpenInTheViewerOrOnTheDesktopAndWhatCannotOpenIsTold)
{
    SiteDemo site;
    const QString &raiz = site.raiz;
    auto &rec = site.rec;
    const QString pdf = raiz + QStringLiteral("2014/STN_RGF_ANX01_1QUAD.PDF");
    escrevePdf(pdf);
    ASSERT_TRUE(site.gera());

    web::TFormWEB f(raiz, [] { return QStringLiteral("2014"); });
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.resize(800, 600);
    QList<QUrl> entregues;
    bool abre = true;
    f.abreNoSistema = [&](const QUrl &u) {
        entregues << u;
        return abre;
    };

    // A PDF the site names but that was never printed: told, and the page stays.
    const QUrl ausente = QUrl::fromLocalFile(raiz + QStringLiteral("2014/STN_RGF_ANX05.PDF"));
    EXPECT_FALSE(f.PermiteNavegacao(ausente));
    EXPECT_TRUE(rec->last().text.startsWith(QStringLiteral("O arquivo "))) << rec->last().text.toStdString();
    EXPECT_TRUE(rec->last().text.contains(QStringLiteral("STN_RGF_ANX05.PDF não foi encontrado")));
    EXPECT_TRUE(f.PermiteNavegacao(QUrl::fromLocalFile(pdf)));
    EXPECT_TRUE(f.PermiteNavegacao(QUrl::fromLocalFile(raiz + QStringLiteral("2014/NAO_HA.htm"))));  // the engine tells
    // A file the viewer does not take goes to the desktop; when nothing there opens it, the user is told.
    rec->clear();
    f.EntregaAoSistema(QUrl::fromLocalFile(pdf));
    EXPECT_EQ(entregues, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    EXPECT_EQ(rec->count(), 0u);
    abre = false;
    f.EntregaAoSistema(QUrl::fromLocalFile(pdf));
    EXPECT_TRUE(rec->last().text.startsWith(QStringLiteral("Não há neste computador um programa que abra o arquivo")));
    abre = true;
    entregues.clear();
    rec->clear();

    // The engine: choosing the period of the annex's page opens its PDF.
    f.show();
    const QUrl pagina = QUrl::fromLocalFile(raiz + QStringLiteral("2014/RGF_ANX01.htm"));
    f.URLs->setEditText(pagina.toLocalFile());
    f.NavegaURL();
    bool carregou = false;
    QObject::connect(f.WebBrowser1, &QWebEngineView::loadFinished, [&](bool ok) { carregou = carregou || ok; });
    if (!esperaAte([&] { return carregou && f.WebBrowser1->url() == pagina; }))
        GTEST_SKIP() << "o motor web não navegou neste ambiente; o tratamento dos PDFs foi conferido sem ele";
    f.WebBrowser1->page()->runJavaScript(QStringLiteral("var s = document.querySelector('select');"
                                                        "s.value = 'STN_RGF_ANX01_1QUAD.PDF';"
                                                        "s.dispatchEvent(new Event('change'));"));
    ASSERT_TRUE(esperaAte([&] { return f.WebBrowser1->url() == QUrl::fromLocalFile(pdf) || !entregues.isEmpty(); }));
    EXPECT_EQ(rec->count(), 0u) << rec->texts().join(u'\n').toStdString();
    EXPECT_FALSE(f.historico.itens.contains(QDir::cleanPath(pdf)));  // a PDF is not recorded

    // Through the engine, a missing PDF is told and nothing else opens.
    f.URLs->setEditText(ausente.toLocalFile());
    f.NavegaURL();
    ASSERT_TRUE(esperaAte([&] { return rec->count() > 0; }));
    EXPECT_TRUE(rec->last().text.contains(QStringLiteral("STN_RGF_ANX05.PDF não foi encontrado")));
}

TEST(NavegadorStn, TheWaitWindowStaysUntilTheBrowserHasDrawnItsFirstPage)
{
    SiteDemo site;
    QWidget principal; // the main window, owner of the wait window and of the browser
    principal.resize(800, 600);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    testsupport::JanelasMostradas janelas;
    bool naTelaAoGerar = false, naTelaAoAbrir = false;
    web::TFormWEB *f = nullptr;
    web::AbrePaginas(
        &principal,
        [&] {
            naTelaAoGerar = janelas.naTela(w284::ui::visibleWaitWindow());
            return siconfi::TGeradorPaginas(site.td.path(), site.raiz, 2014, QString()).Executa();
        },
        [&] {
            naTelaAoAbrir = janelas.naTela(w284::ui::visibleWaitWindow());
            f = new web::TFormWEB(site.raiz, [] { return QStringLiteral("2014"); }, &principal);
            f->setWindowFlags(Qt::Window);
            f->resize(800, 600);
            f->show();
            return f;
        });
    EXPECT_TRUE(naTelaAoGerar);
    EXPECT_TRUE(naTelaAoAbrir);
    ASSERT_TRUE(f);
    // The engine loads only as the event loop runs: the wait is still up.
    QWidget *espera = w284::ui::visibleWaitWindow();
    ASSERT_TRUE(espera);
    EXPECT_TRUE(f->esperando());
    bool carregou = false, fechouCarregada = false;
    QObject::connect(f->WebBrowser1, &QWebEngineView::loadFinished, [&] { carregou = true; });
    QObject::connect(espera, &QObject::destroyed, [&] { fechouCarregada = carregou; });
    if (esperaAte([&] { return !f->esperando(); })) {
        EXPECT_TRUE(fechouCarregada);
    } else {
        // The engine cannot run here: its report of the load is made by hand.
        EXPECT_FALSE(carregou);
        f->PaginaCarregada();
        EXPECT_TRUE(f->esperando()); // until the view paints, or shortly after
        EXPECT_TRUE(esperaAte([&] { return !f->esperando(); }, 3000));
    }
    EXPECT_EQ(w284::ui::visibleWaitWindow(), nullptr);
    EXPECT_EQ(site.rec->count(), 0u) << site.rec->texts().join(u'\n').toStdString();
    delete f;
}

namespace {
class BotaoPaginas : public ShellFixture {};

// Notes, at each message, whether a wait window was on screen.
class GravadorEspera : public w284::ui::MessageRecorder {
public:
    testsupport::JanelasMostradas janelas;
    std::vector<bool> esperaNaTela;
    int show(const w284::ui::MessageRequest &r) override
    {
        esperaNaTela.push_back(janelas.naTela(w284::ui::visibleWaitWindow()));
        return MessageRecorder::show(r);
    }
};
} // namespace

TEST_F(BotaoPaginas, WritesTheSiteOfTheExerciseFromTheInstallationsTemplates)
{
    start();
    auto rec = std::make_shared<GravadorEspera>();
    w284::ui::ScopedMessageSink sink(rec);
    const QString td = RETORNA_DIRETORIO(QStringLiteral("TD"));
    const QString raiz = RETORNA_DIRETORIO(QStringLiteral("AP")) + QStringLiteral("PAGINA/");
    siconfi::EscreveModelosPaginasDemo(td, 2014);
    web::RegistraNavegador();
    const formularios::Acao paginas = formularios::ACAO(QStringLiteral("BTN_NET"));
    ASSERT_TRUE(bool(paginas));
    // Before any statement printed its PDFs the exercise's folder is missing: told, no menu page.
    paginas(nullptr);
    EXPECT_TRUE(rec->last().text.startsWith(QStringLiteral("A pasta de publicação do exercício 2014")))
        << rec->texts().join(u'\n').toStdString();
    // Told while the pages were written, under the wait window; gone after.
    EXPECT_EQ(rec->esperaNaTela, std::vector<bool>{true});
    EXPECT_EQ(w284::ui::visibleWaitWindow(), nullptr);
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("STN_INDEX.htm")));
    QDir().mkpath(raiz + QStringLiteral("2014"));
    rec->clear();
    paginas(nullptr);
    EXPECT_EQ(rec->count(), 0u) << rec->texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("2014/RREO_MENUP.htm")));
    formularios::LIMPA_REGISTRO();
}

// The browser opened by the main window as its MDI child: its ✕ closes the
// frame too, so the window's caption and menu bar are its own again and
// "Sair" ends the program at the first click.
TEST(NavegadorStn, ItsCloseButtonTakesTheMainWindowsFrameWithIt)
{
    AmbienteShell amb;
    auto rec = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    formularios::LIMPA_REGISTRO();
    web::RegistraNavegador();
    {
        Tdm tdm;
        TFrmPrincipalW284 w(QStringList{QStringLiteral("W284"), QStringLiteral("ZORV8"), QStringLiteral("ADMIN")},
                            std::make_shared<PrincipalFalso>());
        w.show();
        const QString titulo = w.windowTitle();
        w.AbreFilhoMdi(QStringLiteral("FormWEB"));
        QCoreApplication::processEvents();
        QPointer<web::TFormWEB> f = dynamic_cast<web::TFormWEB *>(w.filhoAtivo());
        ASSERT_TRUE(f);
        molduras::confereAberta(w, QStringLiteral("Navegador ZORV 8.0"));
        f->btnSair->click();
        molduras::confereFechada(w, titulo);
        EXPECT_TRUE(f.isNull());
    }
    handshake::LIMPA_USUARIO_HANDSHAKE();
    formularios::LIMPA_REGISTRO();
}
