/*
 * Paints a laid-out page and answers questions about pages. paintPage turns millimetres into
 * device pixels and draws the operations in their stored order, so later ones cover earlier ones.
 * An index out of range paints nothing, and gives the document's size or an empty list of texts.
 */
#include "platform/report/ReportDocument.h"

#include <QPaintDevice>

namespace rpt {

void Document::paintPage(QPainter &p, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    // Pixels per millimetre, across and down apart: at 96 dpi a millimetre is about 3.78 pixels.
    const double k = p.device()->logicalDpiX() / 25.4;
    const double ky = p.device()->logicalDpiY() / 25.4;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * k, r.y() * ky, r.width() * k, r.height() * ky); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const DrawOp &op : pages[size_t(index)].ops) {
        // The clip is set or lifted for each operation, or the one left by a cut band would hide
        // what follows.
        if (!op.clip.isEmpty()) {
            p.setClipRect(px(op.clip));
        } else {
            p.setClipping(false);
        }
        switch (op.type) {
        case DrawOp::Text: {
            p.setFont(op.font.toQFont());
            p.setPen(op.color);
            // TextDontClip lets a text wider than its box run on past the edge instead of being
            // cut.
            p.drawText(px(op.rect), op.flags | Qt::TextSingleLine | Qt::TextDontClip, op.text);
            break;
        }
        case DrawOp::Line: {
            QPen pen(op.color);
            // At least one pixel wide: 0.2 mm at 96 dpi would be 0.76 of a pixel.
            pen.setWidthF(std::max(op.pen * k, 1.0));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QLineF(op.rect.topLeft().x() * k, op.rect.topLeft().y() * ky, op.rect.bottomRight().x() * k,
                              op.rect.bottomRight().y() * ky));
            break;
        }
        case DrawOp::Rect: {
            if (op.pen > 0) {
                QPen pen(op.color);
                pen.setWidthF(std::max(op.pen * k, 1.0));
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            p.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            p.drawRect(px(op.rect));
            p.setBrush(Qt::NoBrush);
            break;
        }
        case DrawOp::Image:
            p.drawImage(px(op.rect), op.image);
            break;
        }
    }
    p.restore();
}

QSizeF Document::pageSizeOf(int index) const
{
    if (index < 0 || index >= pageCount())
        return pageSize;
    const QSizeF &own = pages[size_t(index)].size;
    // An empty size means the page has none of its own, the same test as in mixedPageSizes.
    return own.isEmpty() ? pageSize : own;
}

bool Document::mixedPageSizes() const
{
    for (const Page &page : pages)
        if (!page.size.isEmpty() && page.size != pageSize)
            return true;
    return false;
}

QStringList Document::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pageCount())
        return out;
    for (const DrawOp &op : pages[size_t(index)].ops)
        if (op.type == DrawOp::Text)
            out << op.text;
    return out;
}

} // namespace rpt
