/*
 * Small builders for the settings screens: muted text, buttons, titled cards and icon tiles. Each
 * returns a new widget, and all but the tile's inner icon are made without a parent, so the caller
 * has to place the result in a layout or parent that will own it.
 */
#include "apps/tepali_pos/settings/parts/settings_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

QLabel* smallBoldText(const QString& text) {
    auto* small = new QLabel(text);
    // Plain text keeps markup characters in the string from being read as rich text.
    small->setTextFormat(Qt::PlainText);
    small->setWordWrap(true);
    TepaliTheme::setTextStyle(small,
                              {textFont(TextRole::smallStrong), QColor::fromRgba(TepaliColors::kMuted)});
    return small;
}

QPushButton* settingsButton(const QString& text, const QString& key, ButtonVariant variant,
                            std::optional<TepaliIcon> icon) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    // Inside a `QDialog` a push button is auto-default, and Enter could press it.
    button->setAutoDefault(false);
    setButtonVariant(button, variant);
    if (icon) {
        // A filled button needs an icon in the surface colour to stand out from its background.
        const QColor tint = variant == ButtonVariant::filled ? QColor::fromRgba(TepaliColors::kSurface)
                                                             : QColor::fromRgba(TepaliColors::kBrandPurple);
        button->setIcon(iconOf(*icon, 18, tint));
    }
    return button;
}

QWidget* settingsCard(const QString& title, const TepaliIcon& icon, QWidget* body) {
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::l);
    inner->addWidget(body);
    return new PosSectionCard({padded}, title,
                              new IconView(icon, 20, QColor::fromRgba(TepaliColors::kBrandPurple)));
}

// The sizes all scale with `size`: for 40, the surface gets 0.3 * 40 = 12 and the icon 22, and a
// view 22 wide moves to (40 - 22) / 2 = 9. The tile has a fixed size and no layout, so this
// position is set once.
QWidget* iconTile(const TepaliIcon& icon, QColor iconColor, QColor background, int size) {
    auto* tile = new RoundedSurface(std::move(background), 0.3 * size);
    tile->setFixedSize(size, size);
    auto* view = new IconView(icon, qRound(0.55 * size), std::move(iconColor), tile);
    setPlacedByHand(view);
    view->move((size - view->width()) / 2, (size - view->height()) / 2);
    return tile;
}

} // namespace tepali
