// The publication site from the demo templates of 2014 over a publication
// folder with some PDFs: the pages byte for byte against goldens (Windows-1252,
// CR LF, "Não Disponivel" options, the exercises without a folder), static
// pages written once, banners never overwritten, and the missing template and
// exercise folder messages.

#include "support/GoldenDump.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/HistoricoEnderecos.h"
#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/text/Codecs.h"
#include "platform/ui/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;

namespace {

const QString kGolden = QStringLiteral(W284_SOURCE_DIR "/tests/exports/siconfi/golden/paginas/");

QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString &arquivo, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Byte-exact comparison with the golden file of that name (rewritten with W284_UPDATE_GOLDEN=1).
void confereGolden(const QString &pagina, const QString &nomeGolden)
{
    const QByteArray bytes = le(pagina);
    ASSERT_FALSE(bytes.isEmpty()) << pagina.toStdString();
    if (testsupport::updatingGoldens())
        escreve(kGolden + nomeGolden, bytes);
    EXPECT_EQ(bytes, le(kGolden + nomeGolden)) << nomeGolden.toStdString();
}

struct Site {
    QTemporaryDir td, ap;
    QString raiz = QDir(ap.path()).filePath(QStringLiteral("PAGINA/"));
    std::shared_ptr<w284::ui::MessageRecorder> rec = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{rec};
    explicit Site(int ano = 2014) { EscreveModelosPaginasDemo(td.path(), ano); }
    void pdf(const QString &nome) { escreve(QDir(raiz).filePath(QStringLiteral("2014/") + nome), "%PDF-1.4\n"); }
};

} // namespace

TEST(PaginasPublicacao, SiteOfTheExerciseAgainstGoldens)
{
    Site s;
    QDir().mkpath(s.raiz + QStringLiteral("2012"));
    s.pdf(QStringLiteral("STN_RGF_ANX02_1QUAD.PDF"));
    s.pdf(QStringLiteral("STN_RREO_ANX031.PDF"));
    s.pdf(QStringLiteral("STN_RREO_ANX032.PDF"));
    s.pdf(QStringLiteral("STN_RREO_ANX141.PDF"));
    // A banner already there is never overwritten.
    escreve(s.raiz + QStringLiteral("BannerSTN.jpg"), "meu");

    TGeradorPaginas g(s.td.path(), s.raiz, 2014, QStringLiteral("https://atualiza.exemplo"));
    const ResultadoPaginas r = g.Executa();
    EXPECT_TRUE(r.abreNavegador);
    EXPECT_EQ(s.rec->count(), 0u) << s.rec->texts().join(u'\n').toStdString();
    // 3 static + index + 8 year pages; RGF 4 static + 5 menus; RREO 4 static + 17 menus.
    EXPECT_EQ(r.escritas.size(), 42);
    EXPECT_EQ(r.banners.size(), 8);
    EXPECT_EQ(le(s.raiz + QStringLiteral("BannerSTN.jpg")), QByteArray("meu"));
    for (int ano = 2007; ano <= 2014; ++ano)
        EXPECT_TRUE(QFile::exists(s.raiz + QStringLiteral("STN_%1.htm").arg(ano))) << ano;
    EXPECT_FALSE(QFile::exists(s.raiz + QStringLiteral("2014/RGF_ANX05.htm")));  // positions 9 and 10 are not written

    confereGolden(s.raiz + QStringLiteral("STN_INDEX.htm"), QStringLiteral("STN_INDEX.htm"));
    confereGolden(s.raiz + QStringLiteral("STN_2012.htm"), QStringLiteral("STN_2012.htm"));
    confereGolden(s.raiz + QStringLiteral("2014/RGF_ANX02.htm"), QStringLiteral("RGF_ANX02.htm"));
    confereGolden(s.raiz + QStringLiteral("2014/RREO_ANX03B.htm"), QStringLiteral("RREO_ANX03B.htm"));
    confereGolden(s.raiz + QStringLiteral("2014/RREO_ANX14.htm"), QStringLiteral("RREO_ANX14.htm"));
    confereGolden(s.raiz + QStringLiteral("2014/RGF_MENUP.htm"), QStringLiteral("RGF_MENUP.htm"));

    const QString indice = w284::text::fromCp1252(le(s.raiz + QStringLiteral("STN_INDEX.htm")));
    EXPECT_TRUE(indice.contains(QStringLiteral("Exercício 2012")));
    EXPECT_FALSE(indice.contains(QStringLiteral("Exercício 2013")));  // no folder
    EXPECT_TRUE(indice.contains(QStringLiteral("\r\n")));
    const QString rgf = w284::text::fromCp1252(le(s.raiz + QStringLiteral("2014/RGF_ANX01.htm")));
    EXPECT_EQ(rgf.count(QStringLiteral("<option value=\"RGF_MENUP.htm\">Não Disponivel</option>")), 2);

    // Static pages are written once: an edit survives the next run; the menus are rewritten.
    escreve(s.raiz + QStringLiteral("2014/RGF_MENUP.htm"), "editada");
    escreve(s.raiz + QStringLiteral("2014/RGF_ANX01.htm"), "velha");
    s.pdf(QStringLiteral("STN_RGF_ANX01_1QUAD.PDF"));
    g.Executa();
    EXPECT_EQ(le(s.raiz + QStringLiteral("2014/RGF_MENUP.htm")), QByteArray("editada"));
    const QString rgf2 = w284::text::fromCp1252(le(s.raiz + QStringLiteral("2014/RGF_ANX01.htm")));
    EXPECT_EQ(rgf2.count(QStringLiteral("Não Disponivel")), 1);
}

TEST(PaginasPublicacao, MissingTemplatesAndFolderAreToldAndWriteNothing)
{
    {
        Site s;
        QFile::remove(QDir(s.td.path()).filePath(QStringLiteral("STN637_2014.XML")));
        TGeradorPaginas g(s.td.path(), s.raiz, 2014, QStringLiteral("https://atualiza.exemplo"));
        const ResultadoPaginas r = g.Executa();
        EXPECT_FALSE(r.abreNavegador);
        EXPECT_TRUE(r.escritas.isEmpty());
        EXPECT_TRUE(r.banners.isEmpty());
        EXPECT_TRUE(s.rec->last().text.endsWith(QStringLiteral("STN637_2014.XML - Arquivo Não Encontrado!\r\r"
                                                               "Faça uma Atualização dos \"Arquivos Auxiliares TABDEF\", Antes de Continuar...")));
    }
    {
        // An exercise without templates: banners, then the update note; no page.
        Site s;
        TGeradorPaginas g(s.td.path(), s.raiz, 2015, QStringLiteral("https://atualiza.exemplo"));
        const ResultadoPaginas r = g.Executa();
        EXPECT_TRUE(r.escritas.isEmpty());
        EXPECT_EQ(r.banners.size(), 9);
        EXPECT_EQ(s.rec->last().text, QStringLiteral(" Atenção: Atualize o TABDEF na Pagina https://atualiza.exemplo"));
    }
    {
        // No folder of the exercise yet: the root pages are written, then the message; no browser.
        Site s;
        TGeradorPaginas g(s.td.path(), s.raiz, 2014, QString());
        const ResultadoPaginas r = g.Executa();
        EXPECT_FALSE(r.abreNavegador);
        EXPECT_EQ(r.escritas.size(), 12);
        EXPECT_TRUE(s.rec->last().text.startsWith(QStringLiteral("A pasta de publicação do exercício 2014"))) << s.rec->last().text.toStdString();
    }
}

TEST(HistoricoEnderecos, RecordsOnlyTheSitePagesEachOnce)
{
    const QStringList site = {QStringLiteral("/p/PAGINA/STN_INDEX.htm"), QStringLiteral("/p/PAGINA/2014/RGF_MENUP.htm"),
                              QStringLiteral("/p/PAGINA/2014/RREO_MENUP.htm")};
    THistoricoEnderecos h;
    EXPECT_TRUE(h.Registra(QStringLiteral("file:///p/PAGINA/STN_INDEX.htm"), site));
    EXPECT_TRUE(h.Registra(QStringLiteral("/p/PAGINA/2014/RREO_MENUP.htm"), site));
    EXPECT_EQ(h.selecionado, 1);
    EXPECT_TRUE(h.Registra(QStringLiteral("file:///p/PAGINA/STN_INDEX.htm"), site));  // selected, not added
    EXPECT_EQ(h.selecionado, 0);
    EXPECT_EQ(h.itens.size(), 2);
    EXPECT_EQ(h.status, QStringLiteral("/p/PAGINA/STN_INDEX.htm"));
    for (const char *fora : {"file:///p/PAGINA/2014/STN_RGF_ANX01_1QUAD.PDF", "file:///p/PAGINA/2013/RGF_MENUP.htm",
                             "https://www.exemplo.gov.br/"})
        EXPECT_FALSE(h.Registra(QString::fromLatin1(fora), site)) << fora;
    EXPECT_EQ(h.itens.size(), 2);
    EXPECT_EQ(h.status, QStringLiteral("/p/PAGINA/STN_INDEX.htm"));
}
