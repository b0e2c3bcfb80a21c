/*
 * Paints the ticket's header and account menu marks in the units of each mark's own grid.
 * paintAccountMenuIcon() fits that grid to the box, then draws the dots and the person itself and
 * leaves the stroked marks to paintMenuMark(), which relies on the scaling already being in place.
 */
#include "tepali_ui/widgets/account_menu_icons.h"

#include <QPainter>

namespace tepali {

namespace {

// The grid each mark was drawn on, at the size the ticket shows it: drawn on it at that size, the
// strokes fall on the same pixels as they always have.
qreal gridOf(TepaliIcon icon) {
    switch (icon) {
    case TepaliIcon::moreVertical:
        return 22;
    case TepaliIcon::personSmall:
        return 16;
    default:
        return 20;
    }
}

void paintMenuMark(QPainter& painter, TepaliIcon icon, const QColor& color) {
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (icon) {
    case TepaliIcon::swapHorizontal:
        painter.drawLine(QPointF(4, 7), QPointF(16, 7));
        painter.drawLine(QPointF(13, 4), QPointF(16, 7));
        painter.drawLine(QPointF(13, 10), QPointF(16, 7));
        painter.drawLine(QPointF(4, 13), QPointF(16, 13));
        painter.drawLine(QPointF(7, 10), QPointF(4, 13));
        painter.drawLine(QPointF(7, 16), QPointF(4, 13));
        break;
    case TepaliIcon::linkAdd:
        painter.drawRoundedRect(QRectF(2, 7, 8, 6), 3, 3);
        painter.drawRoundedRect(QRectF(7, 7, 8, 6), 3, 3);
        painter.drawLine(QPointF(17, 2), QPointF(17, 8));
        painter.drawLine(QPointF(14, 5), QPointF(20, 5));
        break;
    case TepaliIcon::printSmall:
        painter.drawRect(QRectF(6, 3, 8, 4));
        painter.drawRoundedRect(QRectF(3, 7, 14, 7), 2, 2);
        painter.drawRect(QRectF(6, 12, 8, 5));
        break;
    case TepaliIcon::blockSmall:
        painter.drawEllipse(QRectF(3, 3, 14, 14));
        painter.drawLine(QPointF(5.5, 14.5), QPointF(14.5, 5.5));
        break;
    // An icon without a case here draws nothing.
    default:
        break;
    }
}

} // namespace

bool isAccountMenuIcon(TepaliIcon icon) {
    // Relies on the enum keeping these icons together, with moreVertical first and personSmall
    // last.
    return icon >= TepaliIcon::moreVertical && icon <= TepaliIcon::personSmall;
}

void paintAccountMenuIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color) {
    painter.save();
    painter.translate(box.topLeft());
    const qreal grid = gridOf(icon);
    // Comes after the translation, so the box's offset is not scaled. Pen widths scale too: a box
    // 40 wide on the grid of 20 doubles the 1.8 stroke to 3.6.
    painter.scale(box.width() / grid, box.height() / grid);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case TepaliIcon::moreVertical:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (int i = 0; i < 3; ++i) {
            // The centres lie at 5, 11 and 17, evenly about the middle of the 22 grid.
            painter.drawEllipse(QPointF(11, 5 + 6 * i), 1.8, 1.8);
        }
        break;
    case TepaliIcon::personSmall:
        painter.setPen(QPen(color, 1.5));
        painter.drawEllipse(QRectF(5, 2, 6, 6));
        // Angles are in sixteenths of a degree: the upper half of the ellipse, from y = 14 up to
        // 9, makes the shoulders.
        painter.drawArc(QRectF(2, 9, 12, 10), 0, 180 * 16);
        break;
    default:
        paintMenuMark(painter, icon, color);
        break;
    }
    painter.restore();
}

} // namespace tepali
