#include "platform/report/ReportArchive.h"

#include "platform/io/AtomicFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <stdexcept>

namespace rpt {
namespace {

constexpr quint32 kMagic = 0x57323834; // "W284"
// 1: one page size per document; 2: each page's own size after its
// operations' count (written only when some page has one, so a document of
// one page size is stored as before).
constexpr quint32 kFormat = 2;
constexpr quint32 kFormatOneSize = 1;
// Limits far above any statement's size; past them the file is damaged, and
// reading it must not ask for unbounded memory.
constexpr qint32 kMaxPages = 100000;
constexpr qint32 kMaxOpsPerPage = 1000000;

std::runtime_error failure(const QString &text) { return std::runtime_error(text.toStdString()); }

void writeFont(QDataStream &out, const FontSpec &f)
{
    out << f.family << f.pointSize << f.bold << f.italic << f.underline;
}

void readFont(QDataStream &in, FontSpec &f)
{
    in >> f.family >> f.pointSize >> f.bold >> f.italic >> f.underline;
}

} // namespace

void writeArchive(const Document &doc, const QString &path)
{
    // Made in memory, then written through one checked write: a full disk
    // keeps the previous archive.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(QDataStream::Qt_6_0);
    const bool ownSizes = doc.mixedPageSizes();
    out << kMagic << (ownSizes ? kFormat : kFormatOneSize) << doc.pageSize << doc.title << doc.author
        << qint32(doc.pageCount());
    for (const Page &page : doc.pages) {
        out << qint32(page.ops.size());
        if (ownSizes)
            out << page.size;
        for (const DrawOp &op : page.ops) {
            out << qint32(op.type) << op.rect << op.text;
            writeFont(out, op.font);
            out << qint32(op.flags) << op.color << op.fill << op.pen << op.clip << op.pageTokens;
            if (op.type == DrawOp::Image)
                out << op.image;
        }
    }
    if (out.status() != QDataStream::Ok)
        throw failure(QStringLiteral("Não foi possível gravar o arquivo \"%1\": erro ao montar o relatório arquivado").arg(path));
    w284::io::writeFileAtomically(path, bytes);
}

Document readArchive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, file.errorString()));
    const auto damaged = [&] {
        return failure(QStringLiteral("O arquivo \"%1\" está danificado e não pôde ser lido como relatório arquivado.").arg(path));
    };
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0;
    in >> magic >> format;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        throw failure(QStringLiteral("O arquivo \"%1\" não é um relatório arquivado.").arg(path));
    if (format > kFormat)
        throw failure(QStringLiteral("O arquivo \"%1\" foi gravado por uma versão mais nova do sistema.").arg(path));
    Document doc;
    qint32 pages = 0;
    in >> doc.pageSize >> doc.title >> doc.author >> pages;
    if (in.status() != QDataStream::Ok || pages < 0 || pages > kMaxPages)
        throw damaged();
    doc.pages.resize(size_t(pages));
    for (Page &page : doc.pages) {
        qint32 ops = 0;
        in >> ops;
        if (format >= 2) {
            in >> page.size;
            // An invalid size is a page of the document's size.
            if (page.size.isValid() && (page.size.width() > 10000 || page.size.height() > 10000))
                throw damaged();
        }
        if (in.status() != QDataStream::Ok || ops < 0 || ops > kMaxOpsPerPage)
            throw damaged();
        // Grown as the operations arrive: a count from a damaged file must
        // not reserve memory the file does not back.
        for (qint32 i = 0; i < ops; ++i) {
            DrawOp op;
            qint32 type = 0, flags = 0;
            in >> type >> op.rect >> op.text;
            readFont(in, op.font);
            in >> flags >> op.color >> op.fill >> op.pen >> op.clip >> op.pageTokens;
            if (type < DrawOp::Text || type > DrawOp::Image)
                throw damaged();
            op.type = DrawOp::Type(type);
            op.flags = flags;
            if (op.type == DrawOp::Image)
                in >> op.image;
            if (in.status() != QDataStream::Ok)
                throw damaged();
            page.ops.push_back(std::move(op));
        }
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw damaged();
    return doc;
}

} // namespace rpt
