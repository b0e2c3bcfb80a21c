/*
 * Keeps two forms of a tab's selection in step: the checked flag, which changes at once, and the
 * animated progress that the colours and sizes are drawn from.
 */
#include "tepali_ui/nav/nav_item.h"

#include <algorithm>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

NavItem::NavItem(TepaliDestination destination, std::chrono::milliseconds motion, QEasingCurve curve,
                 QWidget* parent)
    : QAbstractButton(parent)
    , m_destination(destination)
    , m_selection(this, motion, curve) {
    setObjectName(navKey(destination));
    setAccessibleName(label(destination));
    // Without this QAbstractButton ignores setChecked, and setSelected could not change
    // isChecked().
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void NavItem::setSelected(bool selected) {
    setChecked(selected);
    m_selection.setSelected(selected);
    // The font weight follows the checked flag, so a repaint is due whatever the animation does.
    update();
}

QColor NavItem::foreground() const {
    const qreal mutedAlpha = qAlpha(TepaliColors::kOnGradientMuted);
    QColor color = QColor::fromRgba(TepaliColors::kSurface);
    // A bouncing curve carries the selection past 1 for a moment: the colour stops at white.
    color.setAlpha(qRound(mutedAlpha + (255 - mutedAlpha) * std::clamp(selection(), 0.0, 1.0)));
    return color;
}

} // namespace tepali
