/*
 * Keeps a table of named colours and paints the small parts of flat controls with it: nested
 * frames, gradients, arrow buttons, ticks and header cells. The defaults sit in a constant array,
 * and a map filled from it on first use holds the current values, shared by the whole program and
 * not guarded by a lock. The painters read that map at each call, mix shades with percentage
 * blends and build larger parts out of smaller ones: an arrow button is an outline, then a frame
 * set, then a chevron. The frame colours are fixed in code.
 */
#include "shell/look/XPPalette.h"

#include <QMap>

namespace xplook {

namespace {

struct Entry { const char *key; QColor def; };

// The single list of valid keys: table(), resetPalette() and colorKeys() walk it, so a new colour
// needs only a row here. Keys have to be unique, because a later duplicate would overwrite the
// earlier one in the map.
const Entry kEntries[] = {
    {"clEditBorder", QColor(117, 157, 195)},       {"clBtnFaceShadow", QColor(227, 227, 219)},
    {"clBtnFaceLight", QColor(244, 244, 238)},     {"clBtnBorder", QColor(0, 60, 116)},
    {"clBtnGrayText", QColor(161, 161, 146)},      {"clBtnFaceSilver", QColor(205, 204, 223)},
    {"clCheckBorder", QColor(28, 81, 128)},        {"clCheckMark", QColor(33, 161, 33)},
    {"clCheckMarkGrayed", QColor(115, 193, 114)},  {"clGroupBoxBorder", QColor(172, 168, 153)},
    {"clGroupBoxTitle", QColor(40, 77, 166)},      {"clProgressBorder", QColor(104, 104, 104)},
    {"clProgressBackground", QColor(255, 255, 255)}, {"clProgressBar", QColor(22, 171, 11)},
    {"clArrowBtnBorder", QColor(165, 185, 231)},   {"clArrowBtnBorderShadow", QColor(133, 146, 217)},
    {"clArrowBtnBorderDisable", QColor(229, 229, 219)}, {"clArrowBtnFace", QColor(193, 211, 251)},
    {"clArrowBtnFaceLight", QColor(210, 234, 254)}, {"clArrowBtnFaceShadow", QColor(147, 172, 242)},
    {"clArrowBtnFaceDisable", QColor(237, 237, 230)}, {"clArrow", QColor(77, 100, 133)},
    {"clArrowDisable", QColor(201, 201, 194)},     {"clPageControlBorder", QColor(145, 155, 156)},
    {"clPageControlFace", QColor(248, 247, 246)},  {"clPageControlTabBorder", QColor(145, 167, 180)},
    {"clStatusBarBorder", QColor(149, 147, 133)},  {"clGridHeaderFace", QColor(231, 229, 217)},
    {"clGridHeaderBorder", QColor(179, 177, 167)}, {"clGridHeaderSelected", QColor(229, 151, 0)},
};

QMap<QString, QColor> &table()
{
    // Built on the first call, so color() needs no setup step before it. Callers get a reference
    // to the live map, and what they write through it stays until changed again.
    static QMap<QString, QColor> t = [] {
        QMap<QString, QColor> m;
        for (const Entry &e : kEntries)
            m.insert(QLatin1String(e.key), e.def);
        return m;
    }();
    return t;
}

} // namespace

QColor color(const QString &key) { return table().value(key, QColor(Qt::black)); }

void ChangeColor(const QString &key, const QColor &c)
{
    // find() instead of operator[], which would insert an unknown key and leave the map holding
    // names that resetPalette() and colorKeys() do not cover.
    auto it = table().find(key);
    if (it != table().end())
        *it = c;
}

void resetPalette()
{
    for (const Entry &e : kEntries)
        table()[QLatin1String(e.key)] = e.def;
}

QStringList colorKeys()
{
    // Read from the array and not from the map, so the keys come in the order they are declared
    // above instead of sorted.
    QStringList l;
    for (const Entry &e : kEntries)
        l << QLatin1String(e.key);
    return l;
}

QColor sortArrowColor() { return QColor(100, 161, 201); }

FrameSet frameSet(Frame f)
{
    // The order inside a set matters, since drawFrameSet() picks by index: 0 and 2 for the outer
    // frame, 1 and 3 for the inner. These are constants, so ChangeColor() does not reach them.
    switch (f) {
    case Frame::Focus: return {QColor(188, 212, 246), QColor(188, 212, 246), QColor(105, 130, 238), QColor(157, 187, 235)};
    case Frame::Hot: return {QColor(254, 221, 149), QColor(253, 216, 137), QColor(229, 151, 0), QColor(249, 183, 59)};
    case Frame::Tab: return {QColor(255, 255, 255), QColor(245, 245, 234), QColor(213, 208, 196), QColor(226, 223, 214)};
    case Frame::Button: return {QColor(255, 255, 255), QColor(245, 245, 234), QColor(228, 225, 214), QColor(240, 240, 232)};
    case Frame::Check: return {QColor(226, 223, 214), QColor(240, 240, 234), QColor(245, 245, 234), QColor(245, 245, 234)};
    case Frame::ArrowNormal: return {QColor(201, 216, 252), QColor(201, 216, 252), QColor(178, 205, 251), QColor(182, 209, 251)};
    case Frame::ArrowHot: return {QColor(221, 240, 254), QColor(220, 237, 253), QColor(194, 226, 252), QColor(196, 232, 254)};
    case Frame::ArrowPressed: return {QColor(124, 164, 240), QColor(131, 166, 244), QColor(162, 178, 238), QColor(151, 167, 238)};
    case Frame::ArrowDisabled: return {QColor(241, 241, 236), QColor(240, 240, 234), QColor(235, 235, 227), QColor(236, 236, 228)};
    }
    return {};
}

QColor Blend(const QColor &a, const QColor &b, int p)
{
    // Integer division drops the fraction: 50% from 0 to 255 gives 127. A falling channel works as
    // well, because y - x is then negative: 33% from 200 to 100 gives 167.
    auto ch = [p](int x, int y) { return x + p * (y - x) / 100; };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

QColor gradientBand(const QColor &s, const QColor &e, int i)
{
    // Dividing by 255 and not 256 makes band 0 exactly s and band 255 exactly e.
    auto ch = [i](int x, int y) { return x + (y - x) * i / 255; };
    return QColor(ch(s.red(), e.red()), ch(s.green(), e.green()), ch(s.blue(), e.blue()));
}

void verticalGradient(QPainter &p, const QRect &r, const QColor &s, const QColor &e)
{
    const int h = r.height();
    for (int i = 0; i < 256; ++i) {
        // Low rectangles skip most bands. With h = 10, bands 0 to 24 start and end on row 0 and
        // paint nothing; band 25 runs from 0 to 1 and paints that row.
        const int y0 = r.top() + h * i / 255, y1 = r.top() + h * (i + 1) / 255;
        // Band 254 already ends on the last row. From 255 rows upwards band 255 would start just
        // below the rectangle, and min() cuts its height to zero.
        if (y1 > y0)
            p.fillRect(QRect(r.left(), y0, r.width(), std::min(y1, r.bottom() + 1) - y0), gradientBand(s, e, i));
    }
}

void horizontalGradient(QPainter &p, const QRect &r, const QColor &s, const QColor &e)
{
    const int w = r.width();
    for (int i = 0; i < 256; ++i) {
        // The same scheme on columns: with w = 510, bands 0 to 254 are two columns wide each.
        const int x0 = r.left() + w * i / 255, x1 = r.left() + w * (i + 1) / 255;
        if (x1 > x0)
            p.fillRect(QRect(x0, r.top(), std::min(x1, r.right() + 1) - x0, r.height()), gradientBand(s, e, i));
    }
}

void frame3D(QPainter &p, QRect r, const QColor &tl, const QColor &br)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(tl);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // The second pair of lines goes over the first, so the top-right and bottom-left pixels, which
    // both pairs touch, end up in br.
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.restore();
}

QRect drawFrameSet(QPainter &p, QRect r, const FrameSet &fs)
{
    // The second frame lies one pixel inside the first, so a 20 by 20 rectangle leaves 16 by 16
    // for the caller.
    frame3D(p, r, fs[0], fs[2]);
    r.adjust(1, 1, -1, -1);
    frame3D(p, r, fs[1], fs[3]);
    return r.adjusted(1, 1, -1, -1);
}

void smoothCorners(QPainter &p, const QRect &r, const QColor &border, const QColor &background)
{
    const QColor c = Blend(border, background, 50);
    p.save();
    p.setPen(c);
    const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    // For each corner: its neighbour on either edge and the pixel diagonally inside. The corner
    // pixel itself is left alone. The count passed to drawPoints must match this list.
    const QPoint pts[] = {
        {L, T + 1}, {L + 1, T}, {L + 1, T + 1},
        {R, T + 1}, {R - 1, T}, {R - 1, T + 1},
        {L, B - 1}, {L + 1, B}, {L + 1, B - 1},
        {R, B - 1}, {R - 1, B}, {R - 1, B - 1},
    };
    p.drawPoints(pts, 12);
    p.restore();
}

std::vector<QPolygon> chevron(const QRect &r, int s, int d)
{
    // For a 16 by 16 rectangle at 0,0 with s = 2 and d = 0, x and y are 8 and b is 3. The first
    // line is (5,7), (8,10), (12,6) and the second (4,7), (8,11), (13,6): same slope, tip one
    // pixel further on.
    const int x = r.left() + r.width() / 2, y = r.top() + r.height() / 2, b = s + 1;
    std::vector<QPolygon> out;
    for (int i = 0; i < 3; ++i) {
        QPolygon pl;
        switch (d) {
        case 0: pl << QPoint(x - b - i, y - 1) << QPoint(x, y + b + i - 1) << QPoint(x + b + i + 1, y - 2); break;
        case 1: pl << QPoint(x - b - i, y + 1) << QPoint(x, y - b - i + 1) << QPoint(x + b + i + 1, y + 2); break;
        case 2: pl << QPoint(x - 1, y - b - i) << QPoint(x + b + i - 1, y) << QPoint(x - 2, y + b + i + 1); break;
        default: pl << QPoint(x + 1, y - b - i) << QPoint(x - b - i + 1, y) << QPoint(x + 2, y + b + i + 1); break;
        }
        out.push_back(pl);
    }
    return out;
}

void drawChevron(QPainter &p, const QRect &r, int size, int direction, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c);
    for (const QPolygon &pl : chevron(r, size, direction))
        p.drawPolyline(pl);
    p.restore();
}

void drawArrowButton(QPainter &p, const QRect &r, bool enabled, bool pressed, bool hot, int direction, int size)
{
    QColor face, border;
    Frame fs;
    // Disabled wins over pressed, and pressed over hot, when several flags are set.
    if (!enabled) {
        face = color(QStringLiteral("clArrowBtnFaceDisable"));
        border = color(QStringLiteral("clArrowBtnBorderDisable"));
        fs = Frame::ArrowDisabled;
    } else if (pressed) {
        face = color(QStringLiteral("clArrowBtnFaceShadow"));
        border = color(QStringLiteral("clArrowBtnBorderShadow"));
        fs = Frame::ArrowPressed;
    } else if (hot) {
        face = color(QStringLiteral("clArrowBtnFaceLight"));
        border = color(QStringLiteral("clArrowBtnBorder"));
        fs = Frame::ArrowHot;
    } else {
        face = color(QStringLiteral("clArrowBtnFace"));
        border = color(QStringLiteral("clArrowBtnBorder"));
        fs = Frame::ArrowNormal;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(border);
    p.setBrush(face);
    // A one-pixel outline reaches one pixel past the width and height it is given, so the
    // rectangle is shrunk to keep the right and bottom edges inside r.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 2, 2);
    const QColor corner = Blend(border, Qt::white, 50);
    p.setPen(corner);
    p.drawPoint(r.topLeft());
    p.drawPoint(r.topRight());
    p.drawPoint(r.bottomLeft());
    p.drawPoint(r.bottomRight());
    drawFrameSet(p, r.adjusted(1, 1, -1, -1), frameSet(fs));
    p.restore();
    drawChevron(p, r, size, direction,
                enabled ? color(QStringLiteral("clArrow")) : color(QStringLiteral("clArrowDisable")));
}

void drawTick(QPainter &p, const QRect &r, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c);
    // Three equal ticks, one row apart, make the stroke three pixels thick. The offsets do not
    // scale: they span columns 2 to 9 and rows 1 to 8 from the top left.
    for (int i = 1; i <= 3; ++i) {
        QPolygon pl;
        pl << QPoint(r.left() + 2, r.top() + i + 3) << QPoint(r.left() + 4, r.top() + i + 5)
           << QPoint(r.left() + 9, r.top() + i);
        p.drawPolyline(pl);
    }
    p.restore();
}

void drawHeaderCell(QPainter &p, const QRect &r, bool pressed, bool selected, bool leftLine, bool rightLine)
{
    QColor base = color(QStringLiteral("clGridHeaderFace"));
    const QColor border = color(QStringLiteral("clGridHeaderBorder"));
    // With the default colours a pressed cell goes from (231, 229, 217) to (205, 203, 192).
    if (pressed)
        base = Blend(base, border, 50);
    p.save();
    p.fillRect(r, base);
    // In a cell 20 high the gradient covers rows 0 to 16. max() keeps a cell lower than three rows
    // from passing a negative height.
    verticalGradient(p, QRect(r.left(), r.top(), r.width(), std::max(0, r.height() - 3)), Blend(base, Qt::white, 40), base);
    const QColor to = selected ? color(QStringLiteral("clGridHeaderSelected")) : border;
    const int pct[] = {33, 66, 99};
    for (int k = 0; k < 3; ++k) {
        p.setPen(Blend(base, to, pct[k]));
        // For the same cell these are rows 16, 17 and 18, each closer to the target colour; row 19
        // keeps the plain fill.
        const int y = r.top() + r.height() - 4 + k;
        p.drawLine(r.left(), y, r.right(), y);
    }
    if (rightLine) {
        p.setPen(border);
        // Ends at row 14 of a 20-row cell, so the separator stays clear of the three bottom lines.
        p.drawLine(r.left() + r.width() - 2, r.top() + 2, r.left() + r.width() - 2, r.bottom() - 5);
    }
    if (leftLine) {
        p.setPen(Blend(border, Qt::white, 90));
        p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
    }
    p.restore();
}

} // namespace xplook
