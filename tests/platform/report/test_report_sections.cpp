// Sections of one document on their own page orientation: a portrait section
// followed by a landscape one, page numbers over the whole document, and the
// pages kept in their sizes by the PDF, the report archive and the preview.

#include "platform/report/ReportArchive.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// A section of `linhas` rows, each 10 mm tall, with "page x of y" in its footer.
struct Secao {
    Secao(const QString &nome, int linhas, bool deitada) : fonte({"NOME"})
    {
        for (int i = 0; i < linhas; ++i)
            fonte.addRow({QStringLiteral("%1 %2").arg(nome).arg(i)});
        r.pageSize(QPageSize::A4).landscape(deitada).margins(10).dataSource(&fonte).documentTitle(nome);
        r.detail(10).field("NOME", {0, 0, 80, 10});
        r.pageFooter(6).system(SystemVar::PageXofY, {0, 0, 60, 6});
    }
    RowsDataSource fonte;
    Report r;
};

QSizeF pdfPageSizeMm(const QString &pdf, int page)
{
    QProcess p;
    p.start("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(page)).match(info);
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

const QSizeF kRetrato(210, 297), kPaisagem(297, 210);

} // namespace

TEST(ReportSections, EachSectionKeepsItsOrientationAndPagesAreCountedOverAll)
{
    Secao receita("Receita", 60, false), despesa("Despesa", 40, true);
    const Document doc = runSections({&receita.r, &despesa.r});
    // 60 rows of 10 mm on portrait pages, 40 on landscape ones.
    const Document soReceita = runReport(receita.r), soDespesa = runReport(despesa.r);
    ASSERT_EQ(doc.pageCount(), soReceita.pageCount() + soDespesa.pageCount());
    EXPECT_EQ(doc.pageSize, kRetrato);
    EXPECT_EQ(doc.title, "Receita");
    EXPECT_TRUE(doc.mixedPageSizes());
    const QString total = QString::number(doc.pageCount());
    for (int p = 0; p < doc.pageCount(); ++p) {
        const bool primeira = p < soReceita.pageCount();
        EXPECT_EQ(doc.pageSizeOf(p), primeira ? kRetrato : kPaisagem) << p;
        const QStringList textos = doc.pageTexts(p);
        EXPECT_TRUE(textos.first().startsWith(primeira ? "Receita" : "Despesa")) << p;
        EXPECT_TRUE(textos.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(total))) << textos.join('|').toStdString();
    }
    // One section alone is as it always was: one page size, its own count.
    EXPECT_FALSE(soReceita.mixedPageSizes());
    EXPECT_TRUE(soDespesa.pageTexts(0).contains(QStringLiteral("Página 1 de %1").arg(soDespesa.pageCount())));
    const Document um = runSections({&despesa.r});
    EXPECT_EQ(um.pageSize, kPaisagem);
    EXPECT_FALSE(um.mixedPageSizes());
}

TEST(ReportSections, PdfArchiveAndPreviewKeepEachPagesSize)
{
    Secao receita("Receita", 30, false), despesa("Despesa", 20, true);
    auto doc = std::make_shared<Document>(runSections({&receita.r, &despesa.r}));
    const int n = doc->pageCount();
    int primeiraDeitada = 0;
    while (primeiraDeitada < n && doc->pageSizeOf(primeiraDeitada) == kRetrato)
        ++primeiraDeitada;
    ASSERT_GT(primeiraDeitada, 0);
    ASSERT_LT(primeiraDeitada, n);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("secoes.pdf");
    writePdf(*doc, pdf);
    for (int p = 0; p < n; ++p) {
        const QSizeF s = pdfPageSizeMm(pdf, p + 1);
        const QSizeF esperado = doc->pageSizeOf(p);
        EXPECT_NEAR(s.width(), esperado.width(), 1) << p;
        EXPECT_NEAR(s.height(), esperado.height(), 1) << p;
    }

    const QString raf = dir.filePath("secoes.raf");
    writeArchive(*doc, raf);
    const Document lido = readArchive(raf);
    ASSERT_EQ(lido.pageCount(), n);
    for (int p = 0; p < n; ++p)
        EXPECT_EQ(lido.pageSizeOf(p), doc->pageSizeOf(p)) << p;
    EXPECT_EQ(lido.pageTexts(n - 1), doc->pageTexts(n - 1));

    // The preview stacks each page in its own size: the landscape pages are
    // wider and shorter, and the canvas is as wide as the widest page.
    ReportPreview preview(doc);
    preview.resize(900, 700);
    preview.show();
    QApplication::processEvents();
    // The page buttons move what is shown, not only the label: the canvas
    // sits where the scroll bar says, and the page asked is at the top.
    auto *area = preview.findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    const auto mostrada = [&] { return -area->widget()->y(); };
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_GT(mostrada(), 0);
    EXPECT_EQ(mostrada(), area->verticalScrollBar()->value());
    const int segunda = mostrada();
    preview.goToPage(primeiraDeitada);
    EXPECT_EQ(preview.currentPage(), primeiraDeitada);
    EXPECT_EQ(mostrada(), area->verticalScrollBar()->value());
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), n - 1);
    EXPECT_EQ(mostrada(), area->verticalScrollBar()->value());
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(mostrada(), area->verticalScrollBar()->value());
    EXPECT_LT(mostrada(), segunda);
    preview.nextPage();
    EXPECT_EQ(mostrada(), segunda);
    const int larguraDeitada = preview.pageViewWidth();
    ReportPreview soRetrato(std::make_shared<Document>(runReport(receita.r)));
    EXPECT_GT(larguraDeitada, soRetrato.pageViewWidth());
}

// A document of one page size is stored as it always was (format 1), so
// archives of every other report keep their bytes.
TEST(ReportSections, ArchiveOfOnePageSizeKeepsTheFirstFormat)
{
    Secao receita("Receita", 5, false);
    const Document doc = runReport(receita.r);
    QTemporaryDir dir;
    writeArchive(doc, dir.filePath("a.raf"));
    QFile f(dir.filePath("a.raf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cabeca = f.read(8);
    EXPECT_EQ(cabeca.mid(4, 4), QByteArray("\x00\x00\x00\x01", 4));
}
