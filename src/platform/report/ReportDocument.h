#pragma once
// A run's result: pages of drawing operations in millimetres, laid out once
// and painted on any device (PDF writer, printer, preview).
#include "platform/report/ReportLayout.h"

#include <QLineF>
#include <QPainter>
#include <QSizeF>
#include <vector>

namespace rpt {

struct DrawOp {
    enum Type { Text, Line, Rect, Image } type = Text;
    QRectF rect;           // text box / rectangle / image box; for lines p1 = topLeft, p2 = bottomRight
    QString text;
    FontSpec font;
    int flags = 0;         // Qt alignment flags of a single text line
    QColor color = Qt::black;
    QColor fill;           // rectangles: invalid = no fill
    double pen = 0.2;      // mm; 0 = no outline
    QImage image;
    QRectF clip;           // empty = none (parts of a band that broke across pages)
    bool pageTokens = false; // text carries {PAGE}/{PAGES}
};

struct Page {
    std::vector<DrawOp> ops;
    QSizeF size;            // mm; empty: the document's page size (a section printed the other way round)
};

class Document {
public:
    QSizeF pageSize;        // mm
    std::vector<Page> pages;
    QString title;
    QString author;

    int pageCount() const { return int(pages.size()); }
    // The size of one page: its own when its section has one, else the
    // document's.
    QSizeF pageSizeOf(int index) const;
    // Whether some page is not of the document's size.
    bool mixedPageSizes() const;
    // Paints a page with its top-left at the painter's origin, one millimetre
    // being the device's logical DPI / 25.4 pixels (scale the painter to zoom).
    void paintPage(QPainter &p, int index) const;
    // All text of a page, in drawing order (tests and searches).
    QStringList pageTexts(int index) const;
};

} // namespace rpt
