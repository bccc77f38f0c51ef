// The report archive and what the preview does with the pages: kept in a
// file and read back whole, damaged files refused, the file kinds the
// settings allow, the window's opening size and its background at any size.

#include "platform/report/ReportArchive.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageRecorder.h"
#include "support/PlanilhaTeste.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// Builds a document by hand, without the engine, that uses text, rectangle and image operations.
// The first page differs from the others by its bold font and its extra image, so pages that were
// swapped or repeated would not compare equal.
Document relatorio(int paginas = 3)
{
    Document d;
    d.pageSize = QSizeF(297, 210);
    d.title = "ZORV";
    d.author = "Quorvane";
    for (int i = 0; i < paginas; ++i) {
        Page p;
        DrawOp t;
        t.type = DrawOp::Text;
        t.rect = QRectF(10, 10, 100, 5);
        t.text = QString::fromUtf8("Página %1 de %2 — Receita Líquida").arg(i + 1).arg(paginas);
        t.font.bold = i == 0;
        t.font.pointSize = 9.5;
        t.flags = Qt::AlignLeft | Qt::AlignVCenter;
        p.ops.push_back(t);
        // Starting from a copy keeps the font of the first text, so only position, text, alignment
        // and clip differ.
        DrawOp v = t;
        v.rect = QRectF(200, 10, 80, 5);
        v.text = "1.234,56";
        v.flags = Qt::AlignRight | Qt::AlignVCenter;
        // The other operations leave their clip at its default, so both a set and an unset clip go
        // through the archive.
        v.clip = QRectF(0, 0, 297, 100);
        p.ops.push_back(v);
        DrawOp r;
        r.type = DrawOp::Rect;
        r.rect = QRectF(5, 5, 287, 200);
        r.fill = QColor(240, 240, 240);
        r.pen = 0.3;
        p.ops.push_back(r);
        if (i == 0) {
            DrawOp img;
            img.type = DrawOp::Image;
            img.rect = QRectF(250, 20, 20, 20);
            img.image = QImage(4, 4, QImage::Format_ARGB32);
            img.image.fill(QColor(10, 120, 200));
            p.ops.push_back(img);
        }
        d.pages.push_back(p);
    }
    return d;
}

// Compares operation by operation, in order, and stops at the first difference. A field added to
// DrawOp is checked only once it is listed here.
bool mesmaPagina(const Page &a, const Page &b)
{
    if (a.ops.size() != b.ops.size())
        return false;
    for (size_t i = 0; i < a.ops.size(); ++i) {
        const DrawOp &x = a.ops[i], &y = b.ops[i];
        // Images are brought to one pixel format first, so only a difference in the pixels counts,
        // not in how they are stored. The pen width is compared exactly, so a loss of precision in
        // 0.3 would show.
        if (x.type != y.type || x.rect != y.rect || x.text != y.text || x.font.bold != y.font.bold ||
            x.font.pointSize != y.font.pointSize || x.font.family != y.font.family || x.flags != y.flags ||
            x.color != y.color || x.fill != y.fill || x.pen != y.pen || x.clip != y.clip ||
            x.image.convertToFormat(QImage::Format_ARGB32) != y.image.convertToFormat(QImage::Format_ARGB32))
            return false;
    }
    return true;
}

} // namespace

TEST(ReportArchive, PagesComeBackAsTheyWerePrinted)
{
    QTemporaryDir dir;
    const Document d = relatorio();
    const QString arq = dir.filePath("anexo.raf");
    writeArchive(d, arq);
    const Document lido = readArchive(arq);
    EXPECT_EQ(lido.pageSize, d.pageSize);
    EXPECT_EQ(lido.title, "ZORV");
    EXPECT_EQ(lido.author, "Quorvane");
    // The loop below indexes three pages, so a wrong count has to end the test here.
    ASSERT_EQ(lido.pageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mesmaPagina(lido.pages[size_t(i)], d.pages[size_t(i)])) << "página " << i + 1;
}

// Takes the bytes of one good archive and derives the bad files from them. Each must end in a
// std::runtime_error that states the kind of problem and the path of the file.
TEST(ReportArchive, DamagedOrForeignFilesAreRefusedWithTheirName)
{
    QTemporaryDir dir;
    const QString bom = dir.filePath("bom.raf");
    writeArchive(relatorio(), bom);
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();

    // Returns the full path, so that a case can be written and named in one expression. The file
    // is closed when g goes out of scope, before anyone reads it.
    auto grava = [&](const QString &nome, const QByteArray &conteudo) {
        QFile g(dir.filePath(nome));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(conteudo);
        return dir.filePath(nome);
    };
    // The first eight bytes of a good archive are kept so that the reader takes the file for an
    // archive and fails later, on the page count. The plain text file lacks them and gets the
    // other message.
    QByteArray enorme = inteiro.left(8);
    {
        // A page count far beyond any report, then nothing.
        QDataStream s(&enorme, QIODevice::Append);
        // A fixed stream version keeps the encoding of the size and the strings the same whichever
        // Qt 6 builds the test.
        s.setVersion(QDataStream::Qt_6_0);
        // The count still fits a qint32, whose largest value is 2147483647, so it arrives as a
        // positive number and not as a negative one.
        s << QSizeF(297, 210) << QString("x") << QString("y") << qint32(2000000000);
    }
    // The first two cases are half of a good file and a whole one with four bytes after its end,
    // so a reader has to notice both missing and left-over data.
    struct Caso {
        QString arquivo;
        const char *trecho;
    } casos[] = {
        {grava("cortado.raf", inteiro.left(inteiro.size() / 2)), "danificado"},
        {grava("sobra.raf", inteiro + "lixo"), "danificado"},
        {grava("enorme.raf", enorme), "danificado"},
        {grava("texto.raf", "isto não é um relatório"), "não é um relatório arquivado"},
        {dir.filePath("ausente.raf"), "Não foi possível abrir"},
    };
    // A case that does not throw is noted as a failure and the loop goes on, so one run reports on
    // every case.
    for (const Caso &c : casos) {
        try {
            readArchive(c.arquivo);
            ADD_FAILURE() << c.arquivo.toStdString() << " was read";
        } catch (const std::runtime_error &e) {
            const QString msg = QString::fromStdString(e.what());
            EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
            EXPECT_TRUE(msg.contains(c.arquivo)) << msg.toStdString();
        }
    }
}

TEST(ReportPreviewFiles, SavesTheKindsTheSettingsAllow)
{
    // Collects the messages that the preview would show, so the test can count them and no dialog
    // waits for an answer.
    auto recorder = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(recorder);
    QTemporaryDir dir;
    ReportPreview preview(std::make_shared<Document>(relatorio()));
    QStringList abertas;
    // Stands in for starting a spreadsheet program and keeps the paths it is given.
    preview.setSpreadsheetOpener([&](const QString &p) { abertas << p; });

    EXPECT_TRUE(preview.saveToFile(dir.filePath("a.raf")));
    EXPECT_EQ(readArchive(dir.filePath("a.raf")).pageCount(), 3);
    // The capital extension checks that the file kind is chosen without regard to case.
    EXPECT_TRUE(preview.saveToFile(dir.filePath("a.PDF")));
    EXPECT_TRUE(QFile(dir.filePath("a.PDF")).size() > 0);
    EXPECT_TRUE(preview.saveToFile(dir.filePath("a.xlsx")));
    EXPECT_EQ(abertas, QStringList{dir.filePath("a.xlsx")}); // opened after the export
    // The page holds the text "1.234,56"; the cell must hold the number 1234.56, not that text.
    EXPECT_EQ(testsupport::leCelula(dir.filePath("a.xlsx"), 1, "B1").valor, "1234.56");
    EXPECT_EQ(recorder->count(), 0u);

    // With both options off, the archive is refused and leaves no file, while the spreadsheet is
    // still written but not opened, so the list stays at one path.
    PreviewOptions semArquivo;
    semArquivo.allowArchive = false;
    semArquivo.openSpreadsheet = false;
    preview.setOptions(semArquivo);
    EXPECT_FALSE(preview.saveToFile(dir.filePath("b.raf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.raf")));
    EXPECT_TRUE(preview.saveToFile(dir.filePath("b.xlsx")));
    EXPECT_EQ(abertas.size(), 1);
    EXPECT_FALSE(preview.saveToFile(dir.filePath("b.doc")));
    // Two messages are due, one for the refused b.raf and one for the unknown kind b.doc, which
    // came last.
    ASSERT_EQ(recorder->count(), 2u);
    EXPECT_TRUE(recorder->last().text.contains("b.doc"));
}

TEST(ReportPreviewFiles, OpensWideEnoughForAPageAndPaintsTheBackgroundAtAnySize)
{
    ReportPreviewDialog dlg(std::make_shared<Document>(relatorio()));
    // The zoom is set before the opening size, because the width checked below is that of the page
    // view at this zoom.
    dlg.preview()->setZoom(0.5);
    dlg.setOpeningSize(false);
    dlg.show();
    QApplication::processEvents();
    auto *scroll = dlg.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // The whole width of a landscape page shows: nothing to scroll sideways.
    EXPECT_GE(dlg.width(), dlg.preview()->pageViewWidth());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);

    // Grown past the pages, the window is grey on both sides of a centred page.
    dlg.resize(dlg.width() + 300, dlg.height());
    QApplication::processEvents();
    const QImage shot = scroll->viewport()->grab().toImage();
    // One row of pixels is scanned, and it has to cross a page. Only the first and last white
    // pixels are kept, so anything printed between them does not matter.
    const int y = 40;
    int primeiroBranco = -1, ultimoBranco = -1;
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == Qt::white) {
            if (primeiroBranco < 0)
                primeiroBranco = x;
            ultimoBranco = x;
        }
    ASSERT_GT(primeiroBranco, 0);
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, y), QColor(128, 128, 128));
    EXPECT_EQ(shot.pixelColor(2, y), QColor(128, 128, 128));
    // Both are counts of pixels outside the page. In an image 1000 wide with white from 100 to
    // 899, the left is 100 and the right is 1000 - 1 - 899 = 100.
    const int esquerda = primeiroBranco, direita = shot.width() - 1 - ultimoBranco;
    EXPECT_NEAR(esquerda, direita, 6); // the shadow takes three pixels on the right

    dlg.setOpeningSize(true);
    EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
    dlg.hide();
}
