#include "platform/report/ReportOutput.h"
#include "platform/medida/Etapas.h"

#include "platform/io/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace rpt {
namespace {

QPageLayout layoutFor(const QSizeF &s)
{
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::runtime_error failure(const QString &path, const QString &why)
{
    return std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why).toStdString());
}

} // namespace

QByteArray renderPdf(const Document &doc, const QString &path, int dpi)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Relatorio);
    QByteArray pdf;
    bool ok = false;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&buffer);
        w.setResolution(dpi);
        w.setPageLayout(layoutFor(doc.pageSize));
        w.setTitle(doc.title);
        w.setCreator(doc.author);
        QPainter p;
        ok = p.begin(&w);
        if (ok) {
            // A page of another size than the one before it (a section
            // printed the other way round) gets its layout before it starts.
            QSizeF current = doc.pageSize;
            for (int i = 0; i < doc.pageCount(); ++i) {
                const QSizeF size = doc.pageSizeOf(i);
                if (size != current) {
                    w.setPageLayout(layoutFor(size));
                    current = size;
                }
                if (i > 0)
                    w.newPage();
                doc.paintPage(p, i);
            }
            ok = p.end();
        }
    }
    if (!ok || pdf.isEmpty())
        throw failure(path, QStringLiteral("erro ao gerar o PDF"));
    return pdf;
}

void writePdf(const Document &doc, const QString &path, int dpi)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Relatorio);
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        throw failure(path, QStringLiteral("a pasta não existe"));
    // The whole PDF is made in memory first: the disk then gets it through
    // one checked write, so a full disk fails the print and keeps the
    // previous file instead of leaving a truncated one in its place.
    w284::io::writeFileAtomically(fi.absoluteFilePath(), renderPdf(doc, path, dpi));
}

void printDocument(const Document &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    // The first page printed sets the layout before printing starts; a page
    // of another size gets its own right before it.
    QSizeF current = doc.pageSizeOf(from - 1);
    printer.setPageLayout(layoutFor(current));
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão.");
    for (int i = from; i <= to; ++i) {
        const QSizeF size = doc.pageSizeOf(i - 1);
        if (size != current) {
            printer.setPageLayout(layoutFor(size));
            current = size;
        }
        if (i > from)
            printer.newPage();
        doc.paintPage(p, i - 1);
    }
    p.end();
}

} // namespace rpt
