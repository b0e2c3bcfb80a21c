/*
 * Lists groups of identical plates under a fixed heading, one row each with names and amount. Each
 * call to showPlates first matches the number of rows to the groups, then rewrites every row's
 * text. Rows belong to positions, not to particular groups.
 */
#include "apps/tepali_pos/sale/options/plate_summary_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"

namespace tepali {

PlateSummaryCard::PlateSummaryCard(QWidget* parent)
    : RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                     QColor::fromRgba(TepaliColors::kHairline), parent)
    , m_column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("resumen-platos"));
    m_column->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    m_column->setSpacing(Space::s);
    m_column->addWidget(label(QStringLiteral("Así va al ticket"), TextRole::lineHeavy));
}

void PlateSummaryCard::showPlates(const ModifierSheetState& state) {
    const QList<ModifierSheetState::PlateGroup> groups = state.groups();
    // Surplus rows go from the end, so the remaining keys still run from 1 without gaps. Deleting
    // the row widget also deletes its two labels, which are its children.
    while (m_rows.size() > groups.size()) {
        delete m_rows.takeLast().row;
    }
    while (m_rows.size() < groups.size()) {
        Row made{new QWidget, new ElidedLabel(QString(), 2), label({}, TextRole::bodyHeavy)};
        auto* line = new QHBoxLayout(made.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Space::m);
        // The row isn't in the list yet, hence the + 1: the first gets number 1.
        made.names->setObjectName(QStringLiteral("resumen-grupo-%1").arg(m_rows.size() + 1));
        TepaliTheme::setTextStyle(made.names,
                                  {textFont(TextRole::bodySemi), QColor::fromRgba(TepaliColors::kInk)});
        line->addWidget(made.names, 1, Qt::AlignTop);
        line->addWidget(made.amount, 0, Qt::AlignTop);
        m_column->addWidget(made.row);
        m_rows.append(made);
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ModifierSheetState::PlateGroup& group = groups[i];
        m_rows[i].names->setText(QStringLiteral("%1 × ").arg(group.count) + state.namesOf(group.choices));
        // Unit total times count: two plates at 5 each show 10.
        m_rows[i].amount->setText((state.unitTotalOf(group.choices) * group.count).format());
    }
}

} // namespace tepali
