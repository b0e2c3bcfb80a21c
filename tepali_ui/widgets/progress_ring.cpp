/*
 * Paints a three-quarter arc whose start angle follows an endless animation of one turn per
 * second. Showing the widget starts the animation and hiding it stops it, so a hidden ring asks
 * for no repaints.
 */
#include "tepali_ui/widgets/progress_ring.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

ProgressRing::ProgressRing(int size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Cargando"));
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ProgressRing::showEvent(QShowEvent*) {
    m_turn.start();
}

void ProgressRing::hideEvent(QHideEvent*) {
    m_turn.stop();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    const qreal stroke = std::max(2.0, width() / 10.0);
    // Inset by half the stroke, which is centred on the arc and would otherwise be clipped.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(TepaliColors::kBrandPurple), stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // drawArc counts sixteenths of a degree, counter-clockwise; the minus turns the ring
    // clockwise, so 90 degrees gives -1440.
    const int start = -m_turn.currentValue().toInt() * 16;
    painter.drawArc(box, start, 270 * 16);
}

} // namespace tepali
