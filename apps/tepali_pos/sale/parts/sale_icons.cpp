#include "apps/tepali_pos/sale/parts/sale_icons.h"

#include <QPainter>

#include "apps/tepali_pos/sale/parts/drawn_icon.h"

namespace tepali {

QIcon plusIcon(int size, const QColor& color) {
    return drawnIcon(size, [size, color](QPainter& painter) {
        const qreal unit = size / 16.0;
        painter.setPen(QPen(color, 1.8 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3, 8) * unit, QPointF(13, 8) * unit);
        painter.drawLine(QPointF(8, 3) * unit, QPointF(8, 13) * unit);
    });
}

QIcon pencilIcon(int size, const QColor& color) {
    return drawnIcon(size, [size, color](QPainter& painter) {
        const qreal unit = size / 14.0;
        painter.setPen(QPen(color, 1.4 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(3, 11) * unit, QPointF(11, 3) * unit);
        painter.drawLine(QPointF(3, 11) * unit, QPointF(2.5, 12.5) * unit);
        painter.drawLine(QPointF(9.5, 1.5) * unit, QPointF(12.5, 4.5) * unit);
    });
}

} // namespace tepali
