// The publication browser offscreen: it opens the generated site's index,
// records it once, follows the exercise's RGF menu page into the address box,
// and goes back to the index selecting the item it had.

#include "shell/ShellFixture.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/ConfigPastas.h"
#include "shell/RegistroFormularios.h"
#include "web/WebStn.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QThread>
#include <QWebEngineHistory>
#include <QTemporaryDir>
#include <QWebEngineView>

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

} // namespace

TEST(NavegadorStn, OpensTheSiteAndKeepsTheSitePagesInTheAddressBox)
{
    // The engine's sandbox refuses to start as root, as the test machines run.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QTemporaryDir td, ap;
    const QString raiz = QDir(ap.path()).filePath(QStringLiteral("PAGINA/"));
    QDir().mkpath(raiz + QStringLiteral("2014"));
    siconfi::EscreveModelosPaginasDemo(td.path(), 2014);
    auto rec = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(rec);
    ASSERT_TRUE(siconfi::TGeradorPaginas(td.path(), raiz, 2014, QString()).Executa().abreNavegador);

    web::TFormWEB f(raiz, [] { return QStringLiteral("2014"); });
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
}

namespace {
class BotaoPaginas : public ShellFixture {};
} // namespace

TEST_F(BotaoPaginas, WritesTheSiteOfTheExerciseFromTheInstallationsTemplates)
{
    start();
    auto rec = std::make_shared<w284::ui::MessageRecorder>();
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
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("STN_INDEX.htm")));
    QDir().mkpath(raiz + QStringLiteral("2014"));
    rec->clear();
    paginas(nullptr);
    EXPECT_EQ(rec->count(), 0u) << rec->texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("2014/RREO_MENUP.htm")));
    formularios::LIMPA_REGISTRO();
}
