/*
 * Builds a pill-shaped surface around a single caption-styled label, with the colours taken from
 * the caller and the padding from the shared spacing constants.
 */
#include "tepali_ui/widgets/badge.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

TepaliBadge::TepaliBadge(const QString& text, QColor background, QColor textColor, QWidget* parent)
    : RoundedSurface(std::move(background), Radius::pill, std::nullopt, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::s, Space::xxs + Space::hairline, Space::s, Space::xxs + Space::hairline);
    auto* label = new QLabel(text);
    // Markup characters in the text are shown as typed.
    label->setTextFormat(Qt::PlainText);
    TepaliTheme::setTextStyle(label, {textFont(TextRole::caption), std::move(textColor)});
    row->addWidget(label);
    // Fixed both ways, so a layout neither stretches nor squeezes the pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace tepali
