/*
 * Builds the action and device icons as closed shapes, so that a caller can fill each one in a
 * single colour. Lines are turned into areas by strokePath() and outline(), then joined with
 * united() or cut out with subtracted(), and what is cut shows the background. The order of these
 * steps matters: a hole cut before a later union could be filled again. actionIconPath() builds
 * the whole set once and hands out references to it.
 */
#include "tepali_ui/widgets/action_icon_paths.h"

#include <QPainterPathStroker>

namespace tepali {

namespace {

QPainterPath strokePath(std::initializer_list<QPointF> points, qreal width) {
    QPainterPath path;
    for (const QPointF& point : points) {
        if (path.elementCount() == 0) {
            // The first point has to start the path; a lineTo() on an empty path would draw from
            // the origin.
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

QPainterPath shield() {
    QPainterPath body;
    body.moveTo(12, 2.5);
    body.lineTo(20, 5.5);
    body.cubicTo(20, 13, 17, 18.5, 12, 21.5);
    body.cubicTo(7, 18.5, 4, 13, 4, 5.5);
    body.closeSubpath();
    return body.subtracted(strokePath({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}, 2.2));
}

QPainterPath block() {
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9, 9);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    // The ring covers radii 7.9 to 10.1 and the slash ends about 8.8 from the centre, so its ends
    // merge into the ring.
    return stroker.createStroke(ring).united(strokePath({{5.8, 5.8}, {18.2, 18.2}}, 2.2));
}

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
    // Adding the outline's own stroke rounds the corners and grows the tag by 0.7 all round. The
    // hole is cut last, at its full radius.
    return tag.united(stroker.createStroke(tag)).subtracted(hole);
}

QPainterPath arrowBack() {
    return strokePath({{20, 12}, {4.5, 12}}, 2.2).united(strokePath({{11, 5.5}, {4.5, 12}, {11, 18.5}}, 2.2));
}

QPainterPath refresh() {
    QPainterPath arc;
    // Angles run counter-clockwise from three o'clock. Starting at 60 and sweeping 300 leaves a
    // gap from 0 to 60, and the arrowhead covers the start, near (16, 5.1). Without arcMoveTo() a
    // line from the origin would lead into the arc.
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
    // The negative sweep goes clockwise over the top, from (8, 7) to (16, 7). Both legs end at
    // 10.5, just inside the body that begins at 10, so the union leaves no gap.
    shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(12, 15.5), 1.6, 1.6);
    return body.united(stroker.createStroke(shackle)).subtracted(keyhole);
}

QPainterPath arrowIn() {
    return strokePath({{18, 6}, {6, 18}}, 2.2).united(strokePath({{6, 9}, {6, 18}, {15, 18}}, 2.2));
}

QPainterPath arrowOut() {
    return strokePath({{6, 18}, {18, 6}}, 2.2).united(strokePath({{9, 6}, {18, 6}, {18, 15}}, 2.2));
}

QPainterPath tray() {
    // The first point is repeated at the end to close the box, as strokePath() does not close its
    // line.
    return strokePath({{3.5, 13}, {3.5, 19.5}, {20.5, 19.5}, {20.5, 13}, {3.5, 13}}, 2.2)
        .united(strokePath({{9, 13}, {9, 15.5}, {15, 15.5}, {15, 13}}, 2.2))
        .united(strokePath({{6, 9.5}, {18, 9.5}}, 2.2))
        .united(strokePath({{8, 5.5}, {16, 5.5}}, 2.2));
}

QPainterPath history() {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(4, 4, 16, 16), 200);
    // Sweeps clockwise from 200 to -120 degrees, which is 240, and so leaves a gap of 40 degrees
    // at the lower left beside the arrowhead.
    arc.arcTo(QRectF(4, 4, 16, 16), 200, -320);
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(arc)
        .united(strokePath({{12, 8}, {12, 12}, {15, 14}}, 2.2))
        .united(strokePath({{2.5, 9.5}, {4.5, 13}, {7.5, 10.5}}, 2.2));
}

QPainterPath upDown() {
    return strokePath({{8, 19}, {8, 5}}, 2.2)
        .united(strokePath({{4.5, 8.5}, {8, 5}, {11.5, 8.5}}, 2.2))
        .united(strokePath({{16, 5}, {16, 19}}, 2.2))
        .united(strokePath({{12.5, 15.5}, {16, 19}, {19.5, 15.5}}, 2.2));
}

// The stroke is centred on the shape's edge, so the result reaches 1.1 outside it: a left side at
// x = 3 is drawn from 1.9 to 4.1.
QPainterPath outline(const QPainterPath& shape) {
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(shape);
}

QPainterPath computer() {
    QPainterPath screen;
    screen.addRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
    return outline(screen)
        .united(strokePath({{12, 16}, {12, 19.5}}, 2.2))
        .united(strokePath({{7.5, 20}, {16.5, 20}}, 2.2));
}

QPainterPath printer() {
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
    QPainterPath paper;
    paper.addRect(QRectF(7, 14, 10, 7));
    QPainterPath top;
    top.addRect(QRectF(7, 3, 10, 4));
    // The paper's area is cut from the body before its outline is added, which leaves the sheet
    // hollow where the two overlap.
    return body.subtracted(paper).united(outline(paper)).united(outline(top));
}

QPainterPath printerOff() {
    return printer()
        .subtracted(strokePath({{3, 3}, {21, 21}}, 4.6))
        .united(strokePath({{3.5, 3.5}, {20.5, 20.5}}, 2.2));
}

QPainterPath wifi() {
    QPainterPath arcs;
    for (const qreal radius : {4.5, 9.0, 13.5}) {
        const QRectF box(12 - radius, 19 - radius, 2 * radius, 2 * radius);
        // Each arc starts its own subpath, so no line joins one to the next. All three share the
        // centre (12, 19) and span 45 to 135 degrees, opening upwards.
        arcs.arcMoveTo(box, 45);
        arcs.arcTo(box, 45, 90);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(2.2);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath dot;
    dot.addEllipse(QPointF(12, 19), 1.8, 1.8);
    return stroker.createStroke(arcs).united(dot);
}

QPainterPath bluetooth() {
    // Drawn as one continuous line, so the order of the points is the shape.
    return strokePath({{6.5, 7.5}, {17, 16.5}, {12, 21}, {12, 3}, {17, 7.5}, {6.5, 16.5}}, 2.2);
}

QPainterPath usb() {
    return strokePath({{12, 3}, {12, 20}}, 2.2)
        .united(strokePath({{9.5, 5.5}, {12, 3}, {14.5, 5.5}}, 2.2))
        .united(strokePath({{12, 15}, {7, 12}, {7, 9}}, 2.2))
        .united(strokePath({{12, 13}, {17, 10}, {17, 8}}, 2.2));
}

QPainterPath linkOff() {
    QPainterPath left;
    left.addRoundedRect(QRectF(2.5, 8, 9, 8), 4, 4);
    QPainterPath right;
    right.addRoundedRect(QRectF(12.5, 8, 9, 8), 4, 4);
    // Cuts and fills the slash as printerOff() does, after both links are joined, so the gap runs
    // through the two of them.
    return outline(left)
        .united(outline(right))
        .subtracted(strokePath({{4, 4}, {20, 20}}, 4.6))
        .united(strokePath({{4, 4}, {20, 20}}, 2.2));
}

QPainterPath inventory() {
    QPainterPath box;
    box.addRoundedRect(QRectF(4, 9, 16, 11), 1.5, 1.5);
    QPainterPath lid;
    lid.addRoundedRect(QRectF(3, 4, 18, 5), 1.5, 1.5);
    return outline(box).united(outline(lid)).united(strokePath({{10, 13}, {14, 13}}, 2.2));
}

QPainterPath search() {
    QPainterPath lens;
    lens.addEllipse(QPointF(10, 10), 6, 6);
    // The handle starts about 6.4 from the lens's centre, within the rim's 4.9 to 7.1, so it joins
    // the rim without entering the glass.
    return outline(lens).united(strokePath({{14.5, 14.5}, {20, 20}}, 2.6));
}

QPainterPath edit() {
    QPainterPath pencil;
    pencil.moveTo(4, 20);
    pencil.lineTo(5, 15.5);
    pencil.lineTo(15.5, 5);
    pencil.lineTo(19, 8.5);
    pencil.lineTo(8.5, 19);
    pencil.closeSubpath();
    return outline(pencil).united(strokePath({{13, 7.5}, {16.5, 11}}, 2.2));
}

QPainterPath swap() {
    return strokePath({{4, 8}, {19, 8}}, 2.2)
        .united(strokePath({{15.5, 4.5}, {19, 8}, {15.5, 11.5}}, 2.2))
        .united(strokePath({{20, 16}, {5, 16}}, 2.2))
        .united(strokePath({{8.5, 12.5}, {5, 16}, {8.5, 19.5}}, 2.2));
}

QPainterPath chevronRight() {
    return strokePath({{9, 5.5}, {15.5, 12}, {9, 18.5}}, 2.4);
}

} // namespace

const QPainterPath& actionIconPath(TepaliIcon icon) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries must follow the enum's order from shield to chevronRight, as the position
    // is the distance from shield; an icon outside that range has no entry and must not be passed.
    static const QPainterPath paths[] = {
        shield(), block(),   priceTag(),  arrowBack(), refresh(), lock(),       arrowIn(),     arrowOut(),
        tray(),   history(), upDown(),    computer(),  printer(), printerOff(), wifi(),        bluetooth(),
        usb(),    linkOff(), inventory(), search(),    edit(),    swap(),       chevronRight()};
    return paths[static_cast<int>(icon) - static_cast<int>(TepaliIcon::shield)];
}

} // namespace tepali
