/*
 * Builds the whole card in the constructor as one column: the header and its divider when there is
 * a title, then the children in list order. Widgets added to the layouts become children of the
 * card, which then owns them.
 */
#include "tepali_ui/widgets/pos_section_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

PosSectionCard::PosSectionCard(QList<QWidget*> children, std::optional<QString> title, QWidget* leading,
                               QWidget* trailing, bool dividers, QWidget* parent)
    : RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                     QColor::fromRgba(TepaliColors::kHairline), parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Space::hairline, Space::hairline, Space::hairline, Space::hairline);
    column->setSpacing(0);
    // The leading and trailing parts are placed only along with a title. A title that is present
    // but empty still makes a header.
    if (title) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(Space::l, Space::m + Space::xxs, Space::m, Space::m);
        header->setSpacing(0);
        if (leading) {
            header->addWidget(leading);
            header->addSpacing(Space::s + Space::xxs);
        }
        auto* titleLabel = new ElidedLabel(*title, 2);
        titleLabel->setObjectName(QStringLiteral("titulo-seccion"));
        TepaliTheme::setTextStyle(
            titleLabel, {textFont(TextRole::titleMediumHeavy), QColor::fromRgba(TepaliColors::kInk)});
        // The stretch of 1 gives the title all the spare width, which holds the trailing part
        // against the right side.
        header->addWidget(titleLabel, 1);
        if (trailing) {
            header->addSpacing(Space::s);
            header->addWidget(trailing);
        }
        column->addLayout(header);
        column->addWidget(new HairlineDivider);
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Three children get two dividers: none before the first and none after the last.
        if (i > 0 && dividers) {
            column->addWidget(new HairlineDivider(Space::l));
        }
        column->addWidget(children[i]);
    }
}

} // namespace tepali
