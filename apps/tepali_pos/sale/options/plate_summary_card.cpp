#include "apps/tepali_pos/sale/options/plate_summary_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"
#include "apps/tepali_pos/sale/parts/sale_text.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/elided_label.h"

namespace tepali {

PlateSummaryCard::PlateSummaryCard(QWidget* parent)
    : RoundedSurface(Qt::white, 16, tone(TepaliColors::kHairline), parent)
    , m_column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("resumen-platos"));
    m_column->setContentsMargins(16, 14, 16, 14);
    m_column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Así va al ticket"));
    TepaliTheme::setTextStyle(title, {saleFont(15, QFont::ExtraBold), tone(TepaliColors::kInk)});
    m_column->addWidget(title);
}

void PlateSummaryCard::showPlates(const ModifierSheetState& state) {
    const QList<ModifierSheetState::PlateGroup> groups = state.groups();
    while (m_rows.size() > groups.size()) {
        delete m_rows.takeLast().row;
    }
    while (m_rows.size() < groups.size()) {
        Row made{new QWidget, new ElidedLabel(QString(), 2), new QLabel};
        auto* line = new QHBoxLayout(made.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        made.names->setObjectName(QStringLiteral("resumen-grupo-%1").arg(m_rows.size() + 1));
        TepaliTheme::setTextStyle(made.names, {saleFont(14, QFont::DemiBold), tone(TepaliColors::kInk)});
        line->addWidget(made.names, 1);
        TepaliTheme::setTextStyle(made.amount, {saleFont(14, QFont::ExtraBold), tone(TepaliColors::kInk)});
        line->addWidget(made.amount, 0, Qt::AlignTop);
        m_column->addWidget(made.row);
        m_rows.append(made);
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const ModifierSheetState::PlateGroup& group = groups[i];
        m_rows[i].names->setText(QStringLiteral("%1 × ").arg(group.count) + state.namesOf(group.choices));
        m_rows[i].amount->setText((state.unitTotalOf(group.choices) * group.count).format());
    }
}

} // namespace tepali
