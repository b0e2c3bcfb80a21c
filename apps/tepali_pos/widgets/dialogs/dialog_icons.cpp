/*
 * Draws the dialog icons as filled vector paths laid out on a 24 by 24 grid. The builder functions
 * return outlines, `pathOf` keeps them in a table indexed by the icon's enum value, and
 * `paintAnyIcon` scales the chosen one into a box. An icon from the kit is handed to `paintIcon`
 * instead. Both `anyIconOf`, which renders a QIcon, and the `AnyIconView` widget paint through
 * `paintAnyIcon`, so an icon has the same shape in either.
 */
#include "apps/tepali_pos/widgets/dialogs/dialog_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

namespace tepali {

namespace {

// Turns a polyline into the outline of its stroke, because icons are painted with a brush and no
// pen. The width is therefore in grid units and scales with the icon. Round caps reach half the
// width past the end points, 1.1 for a width of 2.2.
QPainterPath line(std::initializer_list<QPointF> points, qreal width) {
    QPainterPath path;
    for (const QPointF& point : points) {
        if (path.elementCount() == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The tick is cut out of the body, so whatever lies behind the icon shows through it.
QPainterPath shield() {
    QPainterPath body;
    body.moveTo(12, 2.5);
    body.lineTo(20, 5.5);
    body.cubicTo(20, 13, 17, 18.5, 12, 21.5);
    body.cubicTo(7, 18.5, 4, 13, 4, 5.5);
    body.closeSubpath();
    return body.subtracted(line({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}, 2.2));
}

// The slash ends lie about 8.8 from the centre and their caps reach 9.9, which stays within the
// ring's outer edge at 10.1.
QPainterPath block() {
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9, 9);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    return stroker.createStroke(ring).united(line({{5.8, 5.8}, {18.2, 18.2}}, 2.2));
}

// Adding the stroked outline rounds the corners and grows the body by 0.7 on each side, so the
// left edge moves from 3 to 2.3. The hole is subtracted last.
QPainterPath priceTag() {
    QPainterPath tag;
    tag.moveTo(3, 4.5);
    tag.lineTo(3, 11);
    tag.lineTo(13, 21);
    tag.lineTo(21, 13);
    tag.lineTo(11, 3);
    tag.lineTo(4.5, 3);
    tag.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(7.5, 7.5), 1.7, 1.7);
    QPainterPathStroker stroker;
    stroker.setWidth(1.4);
    stroker.setJoinStyle(Qt::RoundJoin);
    return tag.united(stroker.createStroke(tag)).subtracted(hole);
}

QPainterPath arrowBack() {
    return line({{20, 12}, {4.5, 12}}, 2.2).united(line({{11, 5.5}, {4.5, 12}, {11, 18.5}}, 2.2));
}

// Qt measures arc angles counter-clockwise from three o'clock. The arc starts at 60 degrees and
// sweeps 300, leaving a gap between 0 and 60, and the triangular head sits over its start near
// (16, 5).
QPainterPath refresh() {
    QPainterPath arc;
    // Without this move, arcTo would first draw a line from the origin to the start of the arc.
    arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
    arc.arcTo(QRectF(4, 4, 16, 16), 60, 300);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath head;
    head.moveTo(13, 2.5);
    head.lineTo(19.5, 4);
    head.lineTo(16, 9.5);
    head.closeSubpath();
    return stroker.createStroke(arc).united(head);
}

QPainterPath lock() {
    QPainterPath body;
    body.addRoundedRect(QRectF(5, 10, 14, 11), 2.5, 2.5);
    QPainterPath shackle;
    shackle.moveTo(8, 10.5);
    shackle.lineTo(8, 7.5);
    // The negative sweep runs clockwise, from the left leg over the top to the right one. Both
    // legs end at 10.5, just inside the body that begins at 10.
    shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(12, 15.5), 1.6, 1.6);
    return body.united(stroker.createStroke(shackle)).subtracted(keyhole);
}

QPainterPath arrowIn() {
    return line({{18, 6}, {6, 18}}, 2.2).united(line({{6, 9}, {6, 18}, {15, 18}}, 2.2));
}

QPainterPath arrowOut() {
    return line({{6, 18}, {18, 6}}, 2.2).united(line({{9, 6}, {18, 6}, {18, 15}}, 2.2));
}

// The first polyline repeats its starting point, since `line` does not close its path.
QPainterPath tray() {
    return line({{3.5, 13}, {3.5, 19.5}, {20.5, 19.5}, {20.5, 13}, {3.5, 13}}, 2.2)
        .united(line({{9, 13}, {9, 15.5}, {15, 15.5}, {15, 13}}, 2.2))
        .united(line({{6, 9.5}, {18, 9.5}}, 2.2))
        .united(line({{8, 5.5}, {16, 5.5}}, 2.2));
}

// The arc runs clockwise from 200 degrees through 320, leaving a 40 degree gap at the lower left.
// The arrowhead sits at its start, near (4.5, 14.7).
QPainterPath history() {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(4, 4, 16, 16), 200);
    arc.arcTo(QRectF(4, 4, 16, 16), 200, -320);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(arc)
        .united(line({{12, 8}, {12, 12}, {15, 14}}, 2.2))
        .united(line({{2.5, 9.5}, {4.5, 13}, {7.5, 10.5}}, 2.2));
}

QPainterPath upDown() {
    return line({{8, 19}, {8, 5}}, 2.2)
        .united(line({{4.5, 8.5}, {8, 5}, {11.5, 8.5}}, 2.2))
        .united(line({{16, 5}, {16, 19}}, 2.2))
        .united(line({{12.5, 15.5}, {16, 19}, {19.5, 15.5}}, 2.2));
}

const QPainterPath& pathOf(DialogIcon icon) {
    // The order must match the enum's values, as the value is the index. The paths are built once,
    // on the first call.
    static const QPainterPath paths[] = {shield(),  block(),    priceTag(), arrowBack(), refresh(), lock(),
                                         arrowIn(), arrowOut(), tray(),     history(),   upDown()};
    return paths[static_cast<int>(icon)];
}

} // namespace

void paintAnyIcon(QPainter& painter, const AnyIcon& icon, const QRectF& box, const QColor& color) {
    if (const auto* kit = std::get_if<TepaliIcon>(&icon)) {
        paintIcon(painter, *kit, box, color);
        return;
    }
    // Saving and restoring keeps the scale, pen, brush and render hint from leaking into the
    // caller's later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // A 48 pixel box doubles the grid, so a 2.2 stroke becomes 4.4 wide. A box that isn't square
    // stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(pathOf(std::get<DialogIcon>(icon)));
    painter.restore();
}

QIcon anyIconOf(const AnyIcon& icon, int size, const QColor& color) {
    QIcon result;
    // Renders one pixmap for normal screens and one for double density. A size of 20 gives 20 and
    // 40 pixel squares, both painted in the same 0 to 20 logical coordinates.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, so it is cleared before painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintAnyIcon(painter, icon, QRectF(0, 0, size, size), color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

AnyIconView::AnyIconView(AnyIcon icon, int size, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(std::move(color)) {
    setFixedSize(size, size);
    // Lets clicks reach the widget beneath, such as a button that carries the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AnyIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintAnyIcon(painter, m_icon, QRectF(rect()), m_color);
}

} // namespace tepali
