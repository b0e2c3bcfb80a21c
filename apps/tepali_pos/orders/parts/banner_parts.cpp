#include "apps/tepali_pos/orders/parts/banner_parts.h"

#include <QPushButton>

#include "tepali_ui/theme/tepali_colors.h"

namespace tepali {

namespace {

constexpr int kTextLines = 2;
constexpr int kButtonHeight = 48;

} // namespace

ElidedLabel* bannerLine(const QString& text, TextRole role, const QString& key) {
    auto* line = new ElidedLabel(text, kTextLines);
    line->setObjectName(key);
    TepaliTheme::setTextStyle(line, {textFont(role), QColor::fromRgba(TepaliColors::kSurface)});
    return line;
}

void setBannerLineColor(ElidedLabel* line, QColor color) {
    TepaliTheme::setTextStyle(line, {line->font(), color});
}

QPushButton* bannerButton(const QString& text, const QString& key, int width, bool filled, Tone tone) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    setButtonVariant(button, filled ? ButtonVariant::filled : ButtonVariant::outlined);
    button->setMinimumSize(width, kButtonHeight);
    if (filled) {
        setBannerButtonTone(button, tone);
    } else {
        setStyleProperty(button, "bannerButton", QStringLiteral("outlined"));
    }
    return button;
}

void setBannerButtonTone(QPushButton* button, Tone tone) {
    setStyleProperty(button, "bannerButton", nameOf(tone));
}

} // namespace tepali
