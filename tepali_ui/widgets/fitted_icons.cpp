/*
 * Draws a family of icons whose shapes are given as fractions of the target box or as points on a
 * small grid laid over it. The public paint call saves the painter, sets antialiasing and an empty
 * brush, picks a drawing function from a table by the icon's position in its enum, and restores
 * the painter afterwards. The drawing functions can therefore change the pen and brush freely, and
 * those that need a filled shape set a brush themselves. Sizes come mostly from the box's width,
 * so the icons are meant for square boxes.
 */
#include "tepali_ui/widgets/fitted_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tepali {

namespace {

/// Maps a point of a `grid`-wide drawing into `box`.
class Grid {
public:
    // One unit is the box's width over the grid's, on both axes: in a box 56 wide, a grid of 28
    // gives a unit of 2, and the point (7, 20) lands 14 right of and 40 below the box's corner.
    Grid(const QRectF& box, qreal grid)
        : m_origin(box.topLeft())
        , m_unit(box.width() / grid) {}

    qreal unit() const { return m_unit; }
    QPointF at(qreal x, qreal y) const { return m_origin + QPointF(x, y) * m_unit; }
    QRectF rect(qreal x, qreal y, qreal w, qreal h) const { return {at(x, y), QSizeF(w, h) * m_unit}; }

private:
    QPointF m_origin;
    qreal m_unit;
};

void paintAdd(QPainter& painter, const QRectF& box, const QColor& color) {
    const Grid grid(box, 16);
    // Pen widths are given in grid units too, so strokes thicken with the box: 1.8 units are 3.6
    // in a box 32 wide.
    painter.setPen(QPen(color, 1.8 * grid.unit(), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(grid.at(3, 8), grid.at(13, 8));
    painter.drawLine(grid.at(8, 3), grid.at(8, 13));
}

void paintPencil(QPainter& painter, const QRectF& box, const QColor& color) {
    const Grid grid(box, 14);
    painter.setPen(QPen(color, 1.4 * grid.unit(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(grid.at(3, 11), grid.at(11, 3));
    painter.drawLine(grid.at(3, 11), grid.at(2.5, 12.5));
    // This short stroke crosses the shaft at a right angle, its middle at the shaft's upper end
    // (11, 3).
    painter.drawLine(grid.at(9.5, 1.5), grid.at(12.5, 4.5));
}

// Draws the horizontal bar in both cases and the vertical one only for `up`, which gives a plus or
// a minus. In a box 18 wide the pen is 2 and the bar runs from 3.96 to 14.04.
void paintStep(QPainter& painter, bool up, const QRectF& box, const QColor& color) {
    const qreal size = box.width();
    painter.setPen(QPen(color, size / 9.0, Qt::SolidLine, Qt::RoundCap));
    const qreal margin = size * 0.22;
    const QPointF origin = box.topLeft();
    painter.drawLine(origin + QPointF(margin, size / 2.0), origin + QPointF(size - margin, size / 2.0));
    if (up) {
        painter.drawLine(origin + QPointF(size / 2.0, margin), origin + QPointF(size / 2.0, size - margin));
    }
}

// The two wrappers fix `up`, so that both signs fit the signature the paint table needs.
void paintStepDown(QPainter& painter, const QRectF& box, const QColor& color) {
    paintStep(painter, false, box, color);
}

void paintStepUp(QPainter& painter, const QRectF& box, const QColor& color) {
    paintStep(painter, true, box, color);
}

void paintMagnifier(QPainter& painter, const QRectF& box, const QColor& color) {
    const qreal size = box.width();
    painter.setPen(QPen(color, size / 10.0, Qt::SolidLine, Qt::RoundCap));
    const qreal r = size * 0.3;
    const QPointF centre = box.topLeft() + QPointF(size * 0.42, size * 0.42);
    painter.drawEllipse(centre, r, r);
    // At 45 degrees the rim lies about 0.707 of the radius along each axis; 0.72 starts the handle
    // just on it, leaving the lens empty.
    painter.drawLine(centre + QPointF(r * 0.72, r * 0.72), box.topLeft() + QPointF(size * 0.86, size * 0.86));
}

void paintGuest(QPainter& painter, const QRectF& box, const QColor& color) {
    const qreal s = box.width();
    const QPointF origin = box.topLeft();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(origin + QPointF(s * 0.5, s * 0.32), s * 0.19, s * 0.19);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this fills
    // the upper half of the ellipse. In a box 100 wide its rectangle runs from 58 to 122, past the
    // bottom, but the half drawn ends at 90.
    painter.drawPie(QRectF(origin + QPointF(s * 0.16, s * 0.58), QSizeF(s * 0.68, s * 0.64)), 0, 180 * 16);
}

void paintScooter(QPainter& painter, const QRectF& box, const QColor& color) {
    const Grid grid(box, 28);
    painter.setPen(QPen(color, 2.2 * grid.unit(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal wheel = 3.5 * grid.unit();
    painter.drawEllipse(grid.at(7, 20), wheel, wheel);
    painter.drawEllipse(grid.at(21, 20), wheel, wheel);
    // Starts just above the left wheel, whose top is at 16.5 (20 less 3.5), and ends at the right
    // wheel's centre.
    painter.drawPolyline(QList<QPointF>{grid.at(7, 16), grid.at(11, 12), grid.at(17, 12), grid.at(21, 20)});
    painter.drawLine(grid.at(17, 12), grid.at(19, 6));
    painter.drawLine(grid.at(16, 6), grid.at(22, 6));
    painter.drawRect(grid.rect(4, 8, 7, 5));
}

void paintRingingBell(QPainter& painter, const QRectF& box, const QColor& color) {
    const Grid grid(box, 28);
    painter.setPen(QPen(color, 2.2 * grid.unit(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath bell;
    bell.moveTo(grid.at(7, 19));
    bell.cubicTo(grid.at(9, 16), grid.at(8, 7), grid.at(14, 6));
    bell.cubicTo(grid.at(20, 7), grid.at(19, 16), grid.at(21, 19));
    bell.closeSubpath();
    painter.drawPath(bell);
    painter.drawLine(grid.at(12, 22), grid.at(16, 22));
    // The left arc sweeps from 120 to 240 degrees and the right one from -60 to 60, so they bulge
    // away from the bell. Their rectangles mirror each other about x = 14, the bell's middle.
    painter.drawArc(grid.rect(1, 4, 8, 12), 120 * 16, 120 * 16);
    painter.drawArc(grid.rect(19, 4, 8, 12), -60 * 16, 120 * 16);
}

// The shackle's round top reaches the box's top edge and its body its bottom one.
void paintPadlock(QPainter& painter, const QRectF& box, const QColor& color) {
    const Grid grid(box, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(grid.rect(3, 9, 14, 11), 2.5 * grid.unit(), 2.5 * grid.unit());
    painter.setPen(QPen(color, 2.2 * grid.unit()));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(grid.rect(5.5, 1.5, 9, 13), 0, 180 * 16);
    // The arc ends at half its rectangle's height, 1.5 + 6.5 = 8; these two strokes carry the
    // shackle down to the body's top at 9.
    painter.drawLine(grid.at(5.5, 8), grid.at(5.5, 9));
    painter.drawLine(grid.at(14.5, 8), grid.at(14.5, 9));
}

/// The update marks keep a twentieth of their box clear all round.
QRectF updateGlyph(const QRectF& box) {
    // A box 40 wide loses 2 on each side, so the marks are drawn in 36. Their pen widths and
    // positions are then taken from this smaller box.
    const qreal margin = box.width() / 20;
    return box.adjusted(margin, margin, -margin, -margin);
}

void paintDownload(QPainter& painter, const QRectF& area, const QColor& color) {
    const QRectF box = updateGlyph(area);
    QPen pen(color, box.width() * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const qreal x = box.center().x();
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.12),
                     QPointF(x, box.top() + box.height() * 0.62));
    painter.drawPolyline(QList<QPointF>{{box.left() + box.width() * 0.3, box.top() + box.height() * 0.42},
                                        {x, box.top() + box.height() * 0.64},
                                        {box.right() - box.width() * 0.3, box.top() + box.height() * 0.42}});
    // A tray open at the top: down the left side, along the bottom and up the right side, around
    // the arrow's tip.
    painter.drawPolyline(
        QList<QPointF>{{box.left() + box.width() * 0.14, box.top() + box.height() * 0.7},
                       {box.left() + box.width() * 0.14, box.bottom() - box.height() * 0.12},
                       {box.right() - box.width() * 0.14, box.bottom() - box.height() * 0.12},
                       {box.right() - box.width() * 0.14, box.top() + box.height() * 0.7}});
}

void paintPriority(QPainter& painter, const QRectF& area, const QColor& color) {
    const QRectF box = updateGlyph(area);
    QPen pen(color, box.width() * 0.14, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const qreal x = box.center().x();
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.14), QPointF(x, box.top() + box.height() * 0.6));
    // A single point takes the shape of the pen's cap, so the round cap makes this a dot as wide
    // as the stroke.
    painter.drawPoint(QPointF(x, box.bottom() - box.height() * 0.14));
}

// Drawn for 18 pixels: its pen and the room at its ends do not grow with the box.
void paintTrade(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal left = box.left() + 2;
    const qreal right = box.right() - 2;
    const qreal top = box.top() + box.height() * 0.32;
    const qreal bottom = box.top() + box.height() * 0.68;
    // The upper arrow points right and the lower one left. In a box 18 wide the lines run from 2
    // to 16 and each head reaches back 3.6.
    const qreal head = box.width() * 0.2;
    painter.drawLine(QPointF(left, top), QPointF(right, top));
    painter.drawPolyline(QPolygonF{{right - head, top - head}, {right, top}, {right - head, top + head}});
    painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    painter.drawPolyline(
        QPolygonF{{left + head, bottom - head}, {left, bottom}, {left + head, bottom + head}});
}

// Drawn for 20 pixels: its pen and the room at its ends do not grow with the box.
void paintSideTable(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // In a box 20 wide the top lies at 7, and the legs stand at 5 and 15 and end at 19.
    const qreal top = box.top() + box.height() * 0.35;
    painter.drawLine(QPointF(box.left() + 1, top), QPointF(box.right() - 1, top));
    painter.drawLine(QPointF(box.left() + box.width() * 0.25, top),
                     QPointF(box.left() + box.width() * 0.25, box.bottom() - 1));
    painter.drawLine(QPointF(box.right() - box.width() * 0.25, top),
                     QPointF(box.right() - box.width() * 0.25, box.bottom() - 1));
}

} // namespace

// Tests a range of enum values, so the fitted icons must stay together in the enum, with `add`
// first and `sideTable` last.
bool isFittedIcon(TepaliIcon icon) {
    return icon >= TepaliIcon::add && icon <= TepaliIcon::sideTable;
}

void paintFittedIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color) {
    using Paint = void (*)(QPainter&, const QRectF&, const QColor&);
    // The entries must follow the enum's order from `add` on: the index is the icon's distance
    // from `add`, so an icon added or moved there needs the same change here.
    static constexpr Paint paints[] = {paintAdd,       paintPencil,   paintStepDown, paintStepUp,
                                       paintMagnifier, paintGuest,    paintScooter,  paintRingingBell,
                                       paintPadlock,   paintDownload, paintPriority, paintTrade,
                                       paintSideTable};
    Q_ASSERT(isFittedIcon(icon));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Closed shapes such as wheels and lenses come out as outlines unless a function sets its own
    // brush.
    painter.setBrush(Qt::NoBrush);
    paints[static_cast<int>(icon) - static_cast<int>(TepaliIcon::add)](painter, box, color);
    painter.restore();
}

} // namespace tepali
