/*
 * Turns mouse drags into strokes and paints them. A press starts a stroke, moves extend it and the
 * release ends it, all in coordinates of the canvas inside the border. Starting a stroke or
 * clearing emits `strokesChanged`, and letting go emits `strokeEnded`; moves emit nothing, so the
 * owner judges a drawing only when a stroke is over.
 */
#include "apps/tepali_pos/cash/signature_pad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr qreal kRadius = Radius::l;
constexpr qreal kInkWidth = 3;
constexpr qreal kGuideWidth = 1.5;

} // namespace

SignaturePad::SignaturePad(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("lienzo-firma"));
    setAccessibleName(QStringLiteral("Firma aquí con el dedo"));
    // A pen's cross: the canvas is drawn on.
    setCursor(Qt::CrossCursor);
    // The corners outside the rounded shape are left unpainted, so Qt must still draw the
    // background beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// The area inside the border, held at zero for a pad too small to have one.
QSizeF SignaturePad::canvasSize() const {
    return QSizeF(std::max(0, width() - 2 * kBorder), std::max(0, height() - 2 * kBorder));
}

void SignaturePad::clear() {
    m_strokes.clear();
    // If cleared in the middle of a touch, the remaining moves find no stroke and are dropped by
    // `_move`.
    m_ignoring = false;
    update();
    Q_EMIT strokesChanged();
}

// Only shifts the origin: a drag past the pad gives negative or oversized coordinates, which are
// kept as they are.
QPointF SignaturePad::inArea(const QPointF& position) {
    return position - QPointF(kBorder, kBorder);
}

void SignaturePad::mousePressEvent(QMouseEvent* event) {
    _start(inArea(event->position()));
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
    // A move with no button held is mere hovering and must not extend the last stroke.
    if (event->buttons() != Qt::NoButton) {
        _move(inArea(event->position()));
    }
}

void SignaturePad::mouseReleaseEvent(QMouseEvent*) {
    _end();
}

void SignaturePad::_start(const QPointF& position) {
    if (m_strokes.size() >= kMaxStrokes) {
        // Returning alone would not do: the moves of this touch would then be added to the last
        // stroke.
        m_ignoring = true;
        return;
    }
    m_strokes.append({position});
    update();
    Q_EMIT strokesChanged();
}

void SignaturePad::_move(const QPointF& position) {
    if (m_strokes.isEmpty() || m_ignoring) {
        return;
    }
    m_strokes.last().append(position);
    update();
}

void SignaturePad::_end() {
    m_ignoring = false;
    // Emitted even after an ignored touch; the owner then just judges the same drawing again.
    Q_EMIT strokeEnded();
}

void SignaturePad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border's pen is centred on its path, so half a border of inset keeps the whole line
    // inside the widget.
    const QRectF outer =
        QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(outer, kRadius, kRadius);
    painter.fillPath(shape, QColor::fromRgba(TepaliColors::kSurface));
    painter.save();
    painter.setClipPath(shape);
    painter.translate(kBorder, kBorder);
    const QSizeF area = canvasSize();

    QPen guide(QColor::fromRgba(TepaliColors::kHairline), kGuideWidth);
    painter.setPen(guide);
    // On a canvas of 600 by 200 the guide runs at y = 156, from x = 48 to 552.
    const qreal guideY = area.height() * 0.78;
    painter.drawLine(QPointF(area.width() * 0.08, guideY), QPointF(area.width() * 0.92, guideY));

    if (m_strokes.isEmpty()) {
        painter.setFont(textFont(TextRole::bodyLarge));
        painter.setPen(QColor::fromRgba(TepaliColors::kMuted));
        painter.drawText(QRectF(QPointF(0, 0), area), Qt::AlignCenter,
                         QStringLiteral("Firma aquí con el dedo"));
    }

    const QColor ink = QColor::fromRgba(TepaliColors::kInk);
    QPen pen(ink, kInkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const QList<QPointF>& stroke : m_strokes) {
        // A polyline needs two points, so a lone point is drawn as a dot as wide as the pen.
        if (stroke.size() == 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(stroke.first(), kInkWidth / 2, kInkWidth / 2);
            continue;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(stroke.constData(), static_cast<int>(stroke.size()));
    }
    // Drops the clip and the shift, so that the border is drawn last, whole and in widget
    // coordinates, over any ink at the edge.
    painter.restore();

    painter.setPen(QPen(QColor::fromRgba(TepaliColors::kHairline), kBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace tepali
