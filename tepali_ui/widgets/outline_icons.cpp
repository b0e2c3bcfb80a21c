/*
 * Draws icons as pen strokes on a 24 x 24 grid that the painter's transform maps onto the target
 * box. The pen, the transform and the empty brush are set up once before the switch and serve
 * every case, so the cases differ in geometry alone. An icon without a case draws nothing. The
 * painter's state is saved first and restored last, so the caller gets it back as it was.
 */
#include "tepali_ui/widgets/outline_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tepali {

bool isOutlineIcon(TepaliIcon icon) {
    // Rests on the order of the enum: an icon declared before banknotes counts as filled, so a new
    // outline icon has to come after it and needs a case in the switch below as well.
    return icon >= TepaliIcon::banknotes;
}

void paintOutlineIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color) {
    painter.save();
    painter.translate(box.topLeft());
    // From here on everything is in grid units, the pen's width included: a 48 x 48 box gives a
    // scale of 2, and the 2-wide pen paints 4 wide. A box that is not square stretches the strokes
    // along with the shape.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case TepaliIcon::banknotes:
        painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        painter.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        // A line only 0.1 long shows as a dot as wide as the pen, because the round caps make up
        // nearly all of it. The point of the warning sign is made the same way.
        painter.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.6));
        painter.drawLine(QPointF(18.5, 14.4), QPointF(18.5, 14.5));
        break;
    case TepaliIcon::phone:
        painter.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        painter.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case TepaliIcon::qrCode:
        painter.drawRect(QRectF(3, 3, 7, 7));
        painter.drawRect(QRectF(14, 3, 7, 7));
        painter.drawRect(QRectF(3, 14, 7, 7));
        painter.drawLine(QPointF(14, 14), QPointF(14, 17));
        painter.drawLine(QPointF(17.5, 17.5), QPointF(21, 17.5));
        painter.drawLine(QPointF(17.5, 21), QPointF(21, 21));
        break;
    case TepaliIcon::creditCard:
        painter.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
        painter.drawLine(QPointF(2, 10), QPointF(22, 10));
        painter.drawLine(QPointF(6, 15), QPointF(10, 15));
        break;
    case TepaliIcon::bank:
        // A polyline does not close itself, so the first point is given again at the end to draw
        // the base of the roof.
        painter.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9), QPointF(3, 9)}));
        for (const qreal x : {6.0, 10.0, 14.0, 18.0}) {
            painter.drawLine(QPointF(x, 11.5), QPointF(x, 17));
        }
        painter.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        break;
    case TepaliIcon::wallet:
        painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        painter.drawLine(QPointF(5, 6), QPointF(16, 3));
        painter.drawRoundedRect(QRectF(15, 11, 6, 4), 1.5, 1.5);
        break;
    case TepaliIcon::percent:
        painter.drawLine(QPointF(19, 5), QPointF(5, 19));
        painter.drawEllipse(QPointF(7, 7), 2.5, 2.5);
        painter.drawEllipse(QPointF(17, 17), 2.5, 2.5);
        break;
    case TepaliIcon::split:
        painter.drawLine(QPointF(12, 21), QPointF(12, 12));
        // The arms meet the stem at (12, 12). The two polylines after this put an arrow head on
        // each tip, with its corner on the arm's end at (4, 4) and at (20, 4).
        painter.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(12, 12), QPointF(20, 4)}));
        painter.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(4, 4), QPointF(9, 4)}));
        painter.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(20, 4), QPointF(20, 9)}));
        break;
    case TepaliIcon::plus:
        painter.drawLine(QPointF(12, 5), QPointF(12, 19));
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case TepaliIcon::person:
    case TepaliIcon::personAdd:
        // With the plus beside it the figure stands 2 units further left, head and shoulders
        // alike, which leaves the right side free.
        painter.drawEllipse(QPointF(icon == TepaliIcon::person ? 12 : 10, 8), 3.8, 3.8);
        // Arc angles are in sixteenths of a degree, so this is the upper half of the ellipse: its
        // top is at y 14 and its ends at y 21, halfway down the rectangle.
        painter.drawArc(QRectF(icon == TepaliIcon::person ? 4 : 2, 14, 16, 14), 0, 180 * 16);
        if (icon == TepaliIcon::personAdd) {
            painter.drawLine(QPointF(19.5, 6), QPointF(19.5, 12));
            painter.drawLine(QPointF(16.5, 9), QPointF(22.5, 9));
        }
        break;
    case TepaliIcon::print:
        painter.drawRect(QRectF(7, 3, 10, 5));
        painter.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        painter.drawRect(QRectF(7, 14, 10, 7));
        break;
    case TepaliIcon::bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(6.5, 15);
        bell.lineTo(6.5, 10.5);
        bell.cubicTo(6.5, 6.5, 9, 4, 12, 4);
        bell.cubicTo(15, 4, 17.5, 6.5, 17.5, 10.5);
        bell.lineTo(17.5, 15);
        bell.lineTo(19, 17);
        bell.closeSubpath();
        painter.drawPath(bell);
        painter.drawLine(QPointF(10, 20.5), QPointF(14, 20.5));
        // Runs from 100 to 180 degrees, anticlockwise from three o'clock; the next arc, from 0 to
        // 80, is its mirror image about x 12.
        painter.drawArc(QRectF(1.5, 4, 5, 8), 100 * 16, 80 * 16);
        painter.drawArc(QRectF(17.5, 4, 5, 8), 0, 80 * 16);
        break;
    }
    case TepaliIcon::warning:
        painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(22, 20.5), QPointF(2, 20.5)}));
        painter.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        painter.drawLine(QPointF(12, 17.2), QPointF(12, 17.3));
        break;
    case TepaliIcon::hourglass:
        painter.drawLine(QPointF(6, 3), QPointF(18, 3));
        painter.drawLine(QPointF(6, 21), QPointF(18, 21));
        // Each polyline changes sides on its way down, and the two cross at (12, 12), the neck of
        // the glass.
        painter.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 7), QPointF(17, 17), QPointF(17, 21)}));
        painter.drawPolyline(QPolygonF({QPointF(17, 3), QPointF(17, 7), QPointF(7, 17), QPointF(7, 21)}));
        break;
    case TepaliIcon::check:
        painter.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
        break;
    case TepaliIcon::editLight:
        painter.drawPolygon(QPolygonF(
            {QPointF(4, 20), QPointF(5, 15.5), QPointF(16, 4.5), QPointF(19.5, 8), QPointF(8.5, 19)}));
        break;
    case TepaliIcon::minusCircle:
    case TepaliIcon::plusCircle:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        if (icon == TepaliIcon::plusCircle) {
            painter.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        }
        break;
    case TepaliIcon::expand:
        painter.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
        break;
    case TepaliIcon::collapse:
        painter.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
        break;
    case TepaliIcon::searchLight:
        painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        // On the diagonal the rim lies at about 10.5 + 6.5 x 0.71 = 15.1, so a handle starting at
        // 15.5 joins it within the pen's width.
        painter.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    default:
        // The filled icons are paths of the kit's own.
        break;
    }
    painter.restore();
}

} // namespace tepali
