#include "apps/tepali_pos/orders/parts/banner_parts.h"

#include <QPushButton>

#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kTextLines = 2;
constexpr int kButtonHeight = 48;

} // namespace

ElidedLabel* bannerLine(const QString& text, int pixels, QFont::Weight weight, QColor color,
                        const QString& key) {
    auto* line = new ElidedLabel(text, kTextLines);
    line->setObjectName(key);
    TextStyle style = TepaliTheme::light().text(TextRole::bodyLarge);
    style.font.setPixelSize(pixels);
    style.font.setWeight(weight);
    style.color = color;
    TepaliTheme::setTextStyle(line, style);
    return line;
}

void setBannerLineColor(ElidedLabel* line, QColor color) {
    TepaliTheme::setTextStyle(line, {line->font(), color});
}

QPushButton* bannerButton(const QString& text, const QString& key, int width, bool filled, QColor tone) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    setButtonVariant(button, filled ? ButtonVariant::filled : ButtonVariant::outlined);
    button->setMinimumSize(width, kButtonHeight);
    if (filled) {
        setBannerButtonTone(button, tone);
    } else {
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: transparent; color: white; border: 1px solid white; }"));
    }
    return button;
}

void setBannerButtonTone(QPushButton* button, QColor tone) {
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: white; color: %1; }").arg(tone.name(QColor::HexRgb)));
}

} // namespace tepali
