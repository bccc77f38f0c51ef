#pragma once
// The flat look's colour table and the drawing primitives its painters
// share. One table for the whole program: a change through ChangeColor shows
// on every styled control at its next repaint.

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace xplook {

// Looks a named entry up ("clEditBorder", ...). Unknown names give black.
QColor color(const QString &key);
// Sets a named entry (exact, case-sensitive); an unknown key changes nothing.
void ChangeColor(const QString &key, const QColor &c);
// Puts every entry back to its default.
void resetPalette();
QStringList colorKeys();

// Sort arrows in grid titles; not one of the changeable entries.
QColor sortArrowColor();

// Two nested one-pixel 3D frames: outer top-left, inner top-left, outer
// bottom-right, inner bottom-right.
using FrameSet = std::array<QColor, 4>;
enum class Frame { Focus, Hot, Tab, Button, Check, ArrowNormal, ArrowHot, ArrowPressed, ArrowDisabled };
FrameSet frameSet(Frame f);

// a + p% of the way to b, per channel.
QColor Blend(const QColor &a, const QColor &b, int percent);

// Colour of band i (0..255) of a gradient from s to e.
QColor gradientBand(const QColor &s, const QColor &e, int i);
void verticalGradient(QPainter &p, const QRect &r, const QColor &s, const QColor &e);
void horizontalGradient(QPainter &p, const QRect &r, const QColor &s, const QColor &e);

void frame3D(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight);
// Draws both frames of a set; returns the rectangle inside them.
QRect drawFrameSet(QPainter &p, QRect r, const FrameSet &fs);

// The three pixels next to each corner of a rounded rectangle, blended
// half-way between border and background.
void smoothCorners(QPainter &p, const QRect &r, const QColor &border, const QColor &background);

// Chevron of size s in direction d (0 down, 1 up, 2 right, 3 left), centred
// in r: three polylines of three points each.
std::vector<QPolygon> chevron(const QRect &r, int size, int direction);
void drawChevron(QPainter &p, const QRect &r, int size, int direction, const QColor &c);

void drawArrowButton(QPainter &p, const QRect &r, bool enabled, bool pressed, bool hot, int direction, int size);
void drawTick(QPainter &p, const QRect &r, const QColor &c);

// Header cell of grids and list views.
void drawHeaderCell(QPainter &p, const QRect &r, bool pressed, bool selected, bool leftLine, bool rightLine);

} // namespace xplook
