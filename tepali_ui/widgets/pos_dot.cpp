/*
 * Paints two small circles of fixed size, each filling its widget's rectangle. The dot repaints
 * whenever its colour is set, while the check mark has no state and places its stroke by fractions
 * of a centred square.
 */
#include "tepali_ui/widgets/pos_dot.h"

#include <QPainter>
#include <QPainterPath>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

PosDot::PosDot(QColor color, int size, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color)) {
    setFixedSize(size, size);
}

void PosDot::setColor(const QColor& color) {
    m_color = color;
    update();
}

void PosDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
}

PosCheckMark::PosCheckMark(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kSize, kSize);
}

void PosCheckMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TepaliColors::kBrandPurple));
    painter.drawEllipse(QRectF(rect()));
    // The check is 11.52 across, centred.
    constexpr qreal kCheck = 11.52;
    // (16 - 11.52) / 2 = 2.24, used down as well as across since the widget is square: the stroke
    // starts at about (4.31, 8.23).
    const qreal left = (kSize - kCheck) / 2;
    QPainterPath check;
    check.moveTo(left + kCheck * 0.18, left + kCheck * 0.52);
    check.lineTo(left + kCheck * 0.42, left + kCheck * 0.74);
    check.lineTo(left + kCheck * 0.84, left + kCheck * 0.30);
    painter.setPen(
        QPen(QColor::fromRgba(TepaliColors::kSurface), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills an open path too, and the circle's brush is still set.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

} // namespace tepali
