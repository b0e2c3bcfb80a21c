/*
 * Makes a flat icon button that carries its tooltip as accessible name too, since it has no text
 * to read out.
 */
#include "apps/tepali_pos/checkout/parts/close_button.h"

#include <QToolButton>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

QAbstractButton* closeIconButton(const QString& tooltip, std::function<void()> onClick) {
    auto* button = new QToolButton;
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(iconOf(TepaliIcon::close, 18, QColor::fromRgba(TepaliColors::kMuted)));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(kTouchTarget, kTouchTarget);
    button->setAutoRaise(true);
    // Tab reaches the button, but a click leaves the focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // With the button as context, the connection and its callback end with it.
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

} // namespace tepali
