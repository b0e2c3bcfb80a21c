/*
 * Paints a filled, rounded rectangle with a border as a widget's background.
 */
#include "apps/tepali_pos/checkout/parts/checkout_box.h"

#include <QPainter>

namespace tepali {

CheckoutBox::CheckoutBox(QRgb fill, QRgb border, qreal borderWidth, int radius, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_border(border)
    , m_borderWidth(borderWidth)
    , m_radius(radius) {}

void CheckoutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m_border), m_borderWidth));
    painter.setBrush(QColor::fromRgba(m_fill));
    // A pen is centred on its path, so a border of 1 needs the rectangle 0.5 smaller on each side
    // to stay whole inside the widget.
    const qreal half = m_borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}

} // namespace tepali
