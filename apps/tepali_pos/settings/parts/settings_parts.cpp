#include "apps/tepali_pos/settings/parts/settings_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/checkout_parts.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

QLabel* settingsText(const QString& text, int pixelSize, QFont::Weight weight, QRgb color,
                     const QString& key) {
    QLabel* label = checkoutLabel(text, pixelSize, weight, color);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

QPushButton* settingsButton(const QString& text, const QString& key, ButtonVariant variant,
                            std::optional<AnyIcon> icon) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    setButtonVariant(button, variant);
    if (icon) {
        const QColor tint = variant == ButtonVariant::filled ? QColor(Qt::white)
                                                             : QColor::fromRgba(TepaliColors::kBrandPurple);
        button->setIcon(anyIconOf(*icon, 18, tint));
    }
    return button;
}

QWidget* settingsCard(const QString& title, const AnyIcon& icon, QWidget* body) {
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(16, 14, 16, 16);
    inner->addWidget(body);
    return new PosSectionCard({padded}, title,
                              new AnyIconView(icon, 20, QColor::fromRgba(TepaliColors::kBrandPurple)));
}

QWidget* iconTile(const AnyIcon& icon, QColor iconColor, QColor background, int size) {
    auto* tile = new RoundedSurface(std::move(background), 0.3 * size);
    tile->setFixedSize(size, size);
    auto* view = new AnyIconView(icon, qRound(0.55 * size), std::move(iconColor), tile);
    view->move((size - view->width()) / 2, (size - view->height()) / 2);
    return tile;
}

} // namespace tepali
