/*
 * Paints two plain backgrounds, a rounded box and a thin line, from values fixed at construction.
 */
#include "tepali_ui/widgets/rounded_surface.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

RoundedSurface::RoundedSurface(QColor fill, qreal radius, std::optional<QColor> border, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_radius(radius)
    , m_border(std::move(border)) {}

void RoundedSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the 1-wide border, centred on the outline, stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A widget 31 high has a box 30 high, so a negative radius becomes 15.
    const qreal radius = m_radius < 0 ? box.height() / 2 : m_radius;
    painter.setPen(m_border ? QPen(*m_border, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, radius, radius);
}

HairlineDivider::HairlineDivider(int inset, QWidget* parent)
    : QWidget(parent)
    , m_inset(inset) {
    setFixedHeight(1);
}

void HairlineDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(m_inset, 0, width() - 2 * m_inset, 1), QColor::fromRgba(TepaliColors::kHairline));
}

} // namespace tepali
