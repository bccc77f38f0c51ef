#include "shell/IconePrograma.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kLaranja(0xF2, 0x8C, 0x28);

QPixmap marca(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(kLaranja);
    const qreal m = lado / 16.0;
    g.drawEllipse(QRectF(m, m, lado - 2 * m, lado - 2 * m));
    g.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(8, int(lado * 0.62)));
    g.setFont(f);
    g.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("Z"));
    return p;
}

// An open door with an arrow leaving it, in near-white: legible on black.
QPixmap sair(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal u = lado / 32.0;
    QPen traco(QColor(0xF5, 0xF5, 0xF5), qMax(1.5, 2.6 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(traco);
    g.setBrush(Qt::NoBrush);
    // The door frame, open on the right.
    QPainterPath porta;
    porta.moveTo(18 * u, 9 * u);
    porta.lineTo(18 * u, 4 * u);
    porta.lineTo(5 * u, 4 * u);
    porta.lineTo(5 * u, 28 * u);
    porta.lineTo(18 * u, 28 * u);
    porta.lineTo(18 * u, 23 * u);
    g.drawPath(porta);
    // The arrow going out.
    g.drawLine(QPointF(11 * u, 16 * u), QPointF(28 * u, 16 * u));
    QPainterPath ponta;
    ponta.moveTo(22 * u, 10 * u);
    ponta.lineTo(28 * u, 16 * u);
    ponta.lineTo(22 * u, 22 * u);
    g.drawPath(ponta);
    return p;
}

} // namespace

QIcon ICONE_PROGRAMA()
{
    // Built at each call: a pixmap kept past the application's end would
    // outlive the graphics system it belongs to.
    QIcon i;
    for (int lado : {16, 24, 32, 48, 64, 128})
        i.addPixmap(marca(lado));
    return i;
}

QIcon ICONE_SAIR_CLARO()
{
    QIcon i;
    for (int lado : {16, 24, 32, 48})
        i.addPixmap(sair(lado));
    return i;
}
