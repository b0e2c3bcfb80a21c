/*
 * Paints the round home button from a single factor: the animated selection sets the scale, and
 * the circle, its rim and the icon derive from it, so they grow together. The label keeps its
 * size. Shadow and font weight follow isChecked() instead and so switch at once, ahead of the
 * animation.
 */
#include "tepali_ui/nav/home_button.h"

#include <QPainter>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/soft_shadow.h"

namespace tepali {

namespace {

using namespace std::chrono_literals;

constexpr int kLabelHeight = 16;

} // namespace

// The widget comes out 86 by 86: 62 + 24 across, 62 + 2 + 16 + 6 down.
TepaliHomeButton::TepaliHomeButton(QWidget* parent)
    : NavItem(TepaliDestination::home, 220ms, QEasingCurve::OutBack, parent) {
    // Room for the circle's shadow around it and for the label under it.
    setFixedSize(kCircle + 24, kCircle + 2 + kLabelHeight + 6);
}

void TepaliHomeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is 57.04 across when unselected and 62 when selected; the OutBack curve carries
    // it slightly past 62 before it settles.
    const qreal scale = 0.92 + 0.08 * selection();
    const qreal side = kCircle * scale;
    const QRectF circle((width() - side) / 2, (kCircle - side) / 2, side, side);

    // Unselected, the alpha is 51 * 10 / 14 = 36 in integer arithmetic. Multiplying first matters,
    // as 10 / 14 alone would be 0.
    paintSoftShadow(painter, circle, side / 2, isChecked() ? 0x33 : 0x33 * 10 / 14, 4, isChecked() ? 14 : 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(TepaliColors::kSurface));
    painter.drawEllipse(circle);
    painter.setBrush(QColor::fromRgba(TepaliColors::kBrandPurple));
    // The inset leaves a ring of the disc beneath visible, 4 wide at full size.
    painter.drawEllipse(circle.adjusted(4 * scale, 4 * scale, -4 * scale, -4 * scale));
    const qreal icon = 28 * scale;
    paintIcon(painter, TepaliIcon::storefront,
              QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
              QColor::fromRgba(TepaliColors::kSurface));

    QFont font = textFont(TextRole::labelSmall);
    font.setWeight(isChecked() ? QFont::ExtraBold : QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(foreground());
    painter.drawText(QRectF(0, kCircle + 2, width(), kLabelHeight), Qt::AlignCenter, label(destination()));
}

} // namespace tepali
