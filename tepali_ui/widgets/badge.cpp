#include "tepali_ui/widgets/badge.h"

#include <QHBoxLayout>
#include <QLabel>

#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

TepaliBadge::TepaliBadge(const QString& text, QColor background, QColor textColor, QWidget* parent)
    : RoundedSurface(std::move(background), -1, std::nullopt, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font(TepaliFonts::textFamily());
    font.setPixelSize(11);
    font.setWeight(QFont::ExtraBold);
    TepaliTheme::setTextStyle(label, {font, std::move(textColor)});
    row->addWidget(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace tepali
