#include "tepali_ui/widgets/pos_section_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_fonts.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

PosSectionCard::PosSectionCard(QList<QWidget*> children, std::optional<QString> title, QWidget* leading,
                               QWidget* trailing, bool dividers, QWidget* parent)
    : RoundedSurface(Qt::white, 16, QColor::fromRgba(TepaliColors::kHairline), parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (title) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 14, 12, 12);
        header->setSpacing(0);
        if (leading) {
            header->addWidget(leading);
            header->addSpacing(10);
        }
        auto* titleLabel = new ElidedLabel(*title, 2);
        titleLabel->setObjectName(QStringLiteral("titulo-seccion"));
        QFont font(TepaliFonts::textFamily());
        font.setPixelSize(16);
        font.setWeight(QFont::ExtraBold);
        TepaliTheme::setTextStyle(titleLabel, {font, QColor::fromRgba(TepaliColors::kInk)});
        header->addWidget(titleLabel, 1);
        if (trailing) {
            header->addSpacing(8);
            header->addWidget(trailing);
        }
        column->addLayout(header);
        column->addWidget(new HairlineDivider);
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i > 0 && dividers) {
            column->addWidget(new HairlineDivider(16));
        }
        column->addWidget(children[i]);
    }
}

} // namespace tepali
