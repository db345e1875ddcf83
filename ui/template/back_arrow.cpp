/*
 * Draws the arrow with every measure derived from the side, so the picture keeps its proportions
 * at any size.
 */
#include "ui/template/back_arrow.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace repquib {

QPixmap backArrowPixmap(int side, const QColor &colour)
{
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = side / 16.0;
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);

    // Inset by a whole stroke because half the pen's width falls outside the path: for side 32,
    // the circle spans 2 to 30.
    const QRectF circle(stroke, stroke, side - 2 * stroke, side - 2 * stroke);
    painter.drawEllipse(circle);

    const QPointF centre = circle.center();
    const qreal reach = side * 0.25;
    const qreal head = side * 0.14;
    QPainterPath arrow;
    arrow.moveTo(centre.x() + reach, centre.y());
    arrow.lineTo(centre.x() - reach, centre.y());
    arrow.moveTo(centre.x() - reach + head, centre.y() - head);
    arrow.lineTo(centre.x() - reach, centre.y());
    arrow.lineTo(centre.x() - reach + head, centre.y() + head);
    painter.drawPath(arrow);
    return pixmap;
}

} // namespace repquib
