#include "tepali_ui/widgets/settings_status.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

QFont statusFont(int pixelSize, QFont::Weight weight) {
    QFont font(TepaliFonts::textFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    TepaliTheme::setTextStyle(label, {font, color});
    return label;
}

} // namespace

SettingsStatusLabel::SettingsStatusLabel(const SettingsStatus& status, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new PosDot(styleOf(status.tone).accent, 8));
    auto* label = new ElidedLabel(status.label);
    TepaliTheme::setTextStyle(label,
                              {statusFont(13, QFont::DemiBold), QColor::fromRgba(TepaliColors::kMuted)});
    row->addWidget(label, 1);
}

SettingsStatusChip::SettingsStatusChip(const SettingsStatus& status, QWidget* parent)
    : RoundedSurface(styleOf(status.tone).background, -1, std::nullopt, parent) {
    const ToneStyle tone = styleOf(status.tone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    row->addWidget(new IconView(tone.icon, 16, tone.foreground));
    row->addWidget(plainLabel(status.label, statusFont(13, QFont::Bold), tone.foreground));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

SettingsBanner::SettingsBanner(const QString& text, SettingsTone tone, QWidget* action, QWidget* parent)
    : RoundedSurface(styleOf(tone).background, 12, std::nullopt, parent) {
    const ToneStyle style = styleOf(tone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(new IconView(style.icon, 22, style.foreground));
    row->addWidget(plainLabel(text, statusFont(14, QFont::Bold), style.foreground), 1);
    if (action) {
        row->addWidget(action);
    }
}

} // namespace tepali
