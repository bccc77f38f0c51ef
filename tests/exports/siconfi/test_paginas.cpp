// The publication site from the demo templates of 2014 over a publication
// folder with some PDFs: the pages byte for byte against goldens (Windows-1252,
// CR LF, "Não Disponivel" options, the exercises without a folder), static
// pages written once, banners never overwritten, PDFs linked under their names
// on disk, the missing template and exercise folder messages, and the same run
// headless through w284-exporta.

#include "support/GoldenDump.h"
#include "support/ProgramaAnexo.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/HistoricoEnderecos.h"
#include "exports/siconfi/PaginasPublicacao.h"
#include "platform/text/Codecs.h"
#include "platform/ui/MessageRecorder.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;

namespace {

const QString kGolden = QStringLiteral(W284_SOURCE_DIR "/tests/exports/siconfi/golden/paginas/");

using testsupport::le;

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

TEST(PaginasPublicacao, APdfFoundInAnotherCaseIsLinkedUnderItsNameOnDisk)
{
    Site s;
    s.pdf(QStringLiteral("stn_rreo_anx141.pdf"));
    s.pdf(QStringLiteral("Stn_Rgf_Anx02_2Quad.Pdf"));
    TGeradorPaginas(s.td.path(), s.raiz, 2014, QString()).Executa();
    const QByteArray rreo = le(s.raiz + QStringLiteral("2014/RREO_ANX14.htm"));
    EXPECT_TRUE(rreo.contains("<option value=\"stn_rreo_anx141.pdf\">")) << rreo.constData();
    EXPECT_FALSE(rreo.contains("STN_RREO_ANX141.PDF"));
    const QByteArray rgf = le(s.raiz + QStringLiteral("2014/RGF_ANX02.htm"));
    EXPECT_TRUE(rgf.contains("<option value=\"Stn_Rgf_Anx02_2Quad.Pdf\">")) << rgf.constData();
    EXPECT_FALSE(rgf.contains("STN_RGF_ANX02_2QUAD.PDF"));
}

TEST(PaginasPublicacao, EveryLinkOfTheDemoSiteOpensAFile)
{
    Site s;
    for (const char *pdf : {"STN_RGF_ANX05.PDF", "STN_RGF_ANX06.PDF", "STN_RGF_ANX03_2QUAD.PDF", "STN_RREO_ANX105.PDF"})
        s.pdf(QLatin1String(pdf));
    ASSERT_TRUE(TGeradorPaginas(s.td.path(), s.raiz, 2014, QString()).Executa().abreNavegador);
    // From the index, every page a user reaches: its links, images and the
    // options of its period lists (which open what they name when chosen).
    const QRegularExpression alvo(QStringLiteral("(?:href|src|option value)=\"([^\"]+)\""));
    int alvos = 0;
    QStringList visitar{QDir::cleanPath(s.raiz + QStringLiteral("STN_INDEX.htm"))}, vistas;
    while (!visitar.isEmpty()) {
        const QString pagina = visitar.takeFirst();
        if (vistas.contains(pagina))
            continue;
        vistas << pagina;
        const QString texto = w284::text::fromCp1252(le(pagina));
        if (texto.contains(QStringLiteral("<select")))
            EXPECT_TRUE(texto.contains(QStringLiteral("onchange=\"if (this.value) window.location.href = this.value;\">")))
                << pagina.toStdString();
        for (auto m = alvo.globalMatch(texto); m.hasNext(); ++alvos) {
            const QString a = QDir::cleanPath(QFileInfo(pagina).dir().filePath(m.next().captured(1)));
            EXPECT_TRUE(QFileInfo::exists(a)) << pagina.toStdString() << " -> " << a.toStdString();
            if (a.endsWith(QStringLiteral(".htm")) && QFileInfo::exists(a))
                visitar << a;
        }
    }
    EXPECT_EQ(vistas.size(), 1 + 1 + 2 + 5 + 17);  // index, the exercise's page, the two menus and the annex pages
    EXPECT_GT(alvos, 80);
}

namespace {

// Every page under the root, in path order: its path, then its lines with
// their CR LF shown, so the golden holds the bytes.
QString dumpSite(const QString &raiz)
{
    QStringList paginas;
    QDirIterator it(raiz, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paginas << QDir(raiz).relativeFilePath(it.next());
    paginas.sort();
    QString out;
    for (const QString &p : paginas) {
        out += QStringLiteral("== ") + p + u'\n';
        QString texto = w284::text::fromCp1252(le(QDir(raiz).filePath(p)));
        out += texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n\n"));
    }
    return out;
}

// The paths a run of the tool listed as written.
QStringList escritas(const QString &saida)
{
    QStringList r;
    for (const QString &l : saida.split(u'\n'))
        if (l.startsWith(QStringLiteral("Página: ")))
            r << QDir::cleanPath(l.mid(8));
    return r;
}

} // namespace

TEST(FerramentaPaginas, WritesTheSiteAndASecondRunLeavesTheStaticPagesAlone)
{
    if (!QFileInfo(testsupport::ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta não construído";
    testsupport::DemoInstallation inst;
    inst.writeIni();
    const QString td = RETORNA_DIRETORIO(QStringLiteral("TD"));
    const QString raiz = RaizPublicacao();
    EscreveModelosPaginasDemo(td, 2014);

    // No statement printed yet: the root pages only, and the run fails saying why.
    testsupport::SaidaFerramenta r = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst, {QStringLiteral("paginas")});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("A pasta de publicação do exercício 2014"))) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(raiz + QStringLiteral("STN_INDEX.htm")));

    for (const char *pdf : {"STN_RGF_ANX01_1QUAD.PDF", "STN_RGF_ANX01_7SEM.PDF", "STN_RGF_ANX05.PDF", "STN_RREO_ANX011.PDF",
                            "STN_RREO_ANX012.PDF", "STN_RREO_ANX066.PDF", "stn_rreo_anx141.pdf"})
        escreve(raiz + QStringLiteral("2014/") + QLatin1String(pdf), "%PDF-1.4\n");
    QDir().mkpath(raiz + QStringLiteral("2012"));
    r = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst, {QStringLiteral("paginas")});
    ASSERT_TRUE(r.terminou);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("w284-exporta:"))) << r.erros.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(dumpSite(raiz), kGolden + QStringLiteral("site_exporta_2014.txt")));
    // The static pages of the exercise, written by this run.
    const QStringList estaticas = {QStringLiteral("RGF_MENUP.htm"), QStringLiteral("RGF_TOPO.htm"), QStringLiteral("RGF_ESTILO.htm"),
                                   QStringLiteral("RGF_RODAPE.htm"), QStringLiteral("RREO_MENUP.htm"), QStringLiteral("RREO_TOPO.htm"),
                                   QStringLiteral("RREO_ESTILO.htm"), QStringLiteral("RREO_RODAPE.htm")};
    for (const QString &e : estaticas)
        EXPECT_TRUE(escritas(r.saida).contains(QDir::cleanPath(raiz + QStringLiteral("2014/") + e))) << e.toStdString();

    // A second run: the static pages stay as they are (an edit survives), the others are written again.
    escreve(raiz + QStringLiteral("2014/RGF_MENUP.htm"), "editada");
    QMap<QString, QByteArray> antes;
    for (const QString &e : estaticas)
        antes.insert(e, le(raiz + QStringLiteral("2014/") + e));
    for (const char *e : {"STN_TOPO.htm", "STN_MENU.htm", "STN_RODAPE.htm"})
        antes.insert(QLatin1String(e), le(raiz + QLatin1String(e)));
    escreve(raiz + QStringLiteral("2014/STN_RREO_ANX013.PDF"), "%PDF-1.4\n");
    r = testsupport::RodaProgramaDemo(testsupport::ProgramaExporta(), inst, {QStringLiteral("paginas")});
    ASSERT_TRUE(r.terminou);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        const QString arq = it.key().startsWith(QStringLiteral("STN_")) ? raiz + it.key() : raiz + QStringLiteral("2014/") + it.key();
        EXPECT_EQ(le(arq), it.value()) << it.key().toStdString();
        EXPECT_FALSE(escritas(r.saida).contains(QDir::cleanPath(arq))) << it.key().toStdString();
    }
    EXPECT_EQ(escritas(r.saida).size(), 9 + 5 + 17);  // index, eight year pages and the menus
    EXPECT_TRUE(le(raiz + QStringLiteral("2014/RREO_ANX01.htm")).contains("STN_RREO_ANX013.PDF"));
}
