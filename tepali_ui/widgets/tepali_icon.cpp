/*
 * Draws the kit's icons in one colour, as vector shapes scaled to the box they are given. Painting
 * first asks three other icon families whether the icon is theirs and otherwise fills a path from
 * a table built here. The same painting serves the widget that shows an icon and the conversion to
 * a QIcon, which renders to pixmaps with a transparent background. The shapes here are fillable
 * outlines joined or cut with path operations, so they need no pen.
 */
#include "tepali_ui/widgets/tepali_icon.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include "tepali_ui/widgets/account_menu_icons.h"
#include "tepali_ui/widgets/action_icon_paths.h"
#include "tepali_ui/widgets/fitted_icons.h"
#include "tepali_ui/widgets/outline_icons.h"

namespace tepali {

namespace {

// Every icon is drawn on a 24 x 24 grid and scaled to its box.
QPainterPath stroked(const QPainterPath& line, qreal width) {
    // Turns a line into an outline that can be filled, because paintIcon sets a brush and no pen.
    // Round caps add half the width at the ends: a line from y = 3 to 21 with width 2 covers 2 to
    // 22.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

// Leaves the path open; callers that need a closed ring call closeSubpath themselves.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath disc(qreal cx, qreal cy, qreal r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath storefront() {
    QPainterPath awning = polyline({{3, 9}, {4.5, 4}, {19.5, 4}, {21, 9}});
    awning.closeSubpath();
    QPainterPath shop = stroked(polyline({{5, 11}, {5, 20}, {19, 20}, {19, 11}}), 2);
    QPainterPath door = roundedRect(10, 14, 4, 6, 1);
    // The awning is both filled and stroked, which rounds its corners and grows it by 1 around.
    // Joining with united matters: under a path's default odd-even rule, overlapping parts merely
    // added together would show as holes.
    QPainterPath path = stroked(awning, 2).united(awning).united(shop).united(door);
    return path;
}

QPainterPath receipt() {
    // The lower edge zigzags between y = 21 and 19.5 to look like torn paper.
    QPainterPath body = polyline(
        {{5, 3}, {19, 3}, {19, 21}, {16.7, 19.5}, {14.3, 21}, {12, 19.5}, {9.7, 21}, {7.3, 19.5}, {5, 21}});
    body.closeSubpath();
    QPainterPath path = stroked(body, 2);
    for (qreal y : {8.0, 12.0, 16.0}) {
        path = path.united(stroked(polyline({{8.5, y}, {15.5, y}}), 1.8));
    }
    return path;
}

QPainterPath restaurantMenu() {
    QPainterPath path = stroked(polyline({{7, 3}, {7, 21}}), 2);
    path = path.united(stroked(polyline({{4, 3}, {4, 8}, {10, 8}, {10, 3}}), 2));
    QPainterPath knife;
    knife.moveTo(17, 3);
    knife.quadTo(21, 6, 20, 13);
    knife.lineTo(17, 13);
    knife.closeSubpath();
    return path.united(knife).united(stroked(knife, 1.5)).united(stroked(polyline({{17, 13}, {17, 21}}), 2));
}

QPainterPath pointOfSale() {
    QPainterPath path = stroked(roundedRect(4, 11, 16, 9, 2), 2);
    path = path.united(roundedRect(6, 3, 12, 5, 1)).united(stroked(polyline({{12, 8}, {12, 11}}), 2));
    for (qreal x : {8.0, 12.0, 16.0}) {
        path = path.united(disc(x, 14.5, 1.1));
    }
    return path.united(stroked(polyline({{8, 17.5}, {16, 17.5}}), 1.6));
}

QPainterPath settings() {
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Four points make a tooth, 11.25 degrees apart: points 0 and 1 lie on the outer radius, 2
        // and 3 on the inner one, and point 4 starts the next tooth at 45 degrees.
        const qreal angle = i * std::numbers::pi / (kTeeth * 2);
        const qreal radius = (i % 4 == 0 || i % 4 == 1) ? 10.0 : 7.6;
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        if (i == 0) {
            gear.moveTo(point);
        } else {
            gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    // The stroke softens the corners and adds 0.6 all round, taking the teeth to about 10.6 from
    // the centre, still inside the 24 grid.
    gear = gear.united(stroked(gear, 1.2));
    return gear.subtracted(disc(12, 12, 3.2));
}

QPainterPath backspace() {
    QPainterPath outline = polyline({{8, 5}, {21, 5}, {21, 19}, {8, 19}, {2.5, 12}});
    outline.closeSubpath();
    return stroked(outline, 2)
        .united(stroked(polyline({{11, 9}, {17, 15}}), 2))
        .united(stroked(polyline({{17, 9}, {11, 15}}), 2));
}

QPainterPath checkCircle() {
    // The tick is cut out of the disc, so whatever lies behind the icon shows through and one
    // colour is enough.
    return disc(12, 12, 10).subtracted(stroked(polyline({{7.5, 12.5}, {10.5, 15.5}, {16.5, 9}}), 2.2));
}

QPainterPath schedule() {
    return stroked(disc(12, 12, 9), 2).united(stroked(polyline({{12, 7}, {12, 12}, {15.5, 14.5}}), 2));
}

QPainterPath error() {
    return disc(12, 12, 10)
        .subtracted(stroked(polyline({{12, 7}, {12, 13}}), 2.2))
        .subtracted(disc(12, 16.5, 1.3));
}

QPainterPath info() {
    return disc(12, 12, 10)
        .subtracted(stroked(polyline({{12, 11}, {12, 17}}), 2.2))
        .subtracted(disc(12, 7.5, 1.3));
}

QPainterPath close() {
    return stroked(polyline({{6, 6}, {18, 18}}), 2.2).united(stroked(polyline({{18, 6}, {6, 18}}), 2.2));
}

const QPainterPath& pathOf(TepaliIcon icon) {
    // Built once, on the first call, and then shared. The table is indexed by the enumerator's
    // number, so its order must follow TepaliIcon; values from `shield` on are looked up elsewhere
    // and must not reach the index.
    static const QPainterPath paths[] = {storefront(), receipt(),   restaurantMenu(), pointOfSale(),
                                         settings(),   backspace(), checkCircle(),    schedule(),
                                         error(),      info(),      close()};
    return icon >= TepaliIcon::shield ? actionIconPath(icon) : paths[static_cast<int>(icon)];
}

} // namespace

void paintIcon(QPainter& painter, TepaliIcon icon, const QRectF& box, const QColor& color) {
    // The three families are tried before the table, and a match returns without touching the
    // painter's state here.
    if (isAccountMenuIcon(icon)) {
        paintAccountMenuIcon(painter, icon, box, color);
        return;
    }
    if (isFittedIcon(icon)) {
        paintFittedIcon(painter, icon, box, color);
        return;
    }
    if (isOutlineIcon(icon)) {
        paintOutlineIcon(painter, icon, box, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving before scaling keeps the box's position in the caller's units; the other way round,
    // the offset would be scaled too.
    painter.translate(box.topLeft());
    // Width and height scale separately, so a box that is not square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(pathOf(icon));
    painter.restore();
}

QIcon iconOf(TepaliIcon icon, int size, const QColor& color) {
    if (isFittedIcon(icon)) {
        // Drawn at twice their size only, as the screens that drew them themselves always had them.
        QPixmap pixmap(size * 2, size * 2);
        // Set before painting starts, so the painter works in logical units: for size 24 the
        // pixmap has 48 pixels a side but the box is still 24.
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintFittedIcon(painter, icon, QRectF(0, 0, size, size), color);
        painter.end();
        return QIcon(pixmap);
    }
    if (isOutlineIcon(icon)) {
        // The outline icons have always been drawn at twice their size only and scaled down where
        // the screen is not dense: drawn at their own size their thin strokes would fall elsewhere.
        QPixmap pixmap(size * 2, size * 2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The ratio is still 1 here, so the box is given in real pixels, 48 for size 24; setting
        // the ratio afterwards makes the result count as 24.
        paintIcon(painter, icon, QRectF(0, 0, size * 2, size * 2), color);
        painter.end();
        pixmap.setDevicePixelRatio(2);
        return QIcon(pixmap);
    }
    QIcon result;
    // Holds one pixmap per density, 24 and 48 pixels for size 24, and QIcon picks the one that
    // suits the screen.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined until filled, so this must come before painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIcon(painter, icon, QRectF(0, 0, size, size), color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

IconView::IconView(TepaliIcon icon, int size, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(std::move(color)) {
    setFixedSize(size, size);
    // Mouse events pass to the widget beneath, so an icon laid over a clickable parent does not
    // swallow its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setColor(const QColor& color) {
    // An unchanged colour causes no repaint.
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintIcon(painter, m_icon, QRectF(rect()), m_color);
}

} // namespace tepali
