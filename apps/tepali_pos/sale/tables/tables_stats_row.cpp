/*
 * Builds three boxes of value and label once, in a row that wraps, and keeps pointers to their
 * labels. `setTotals` then only rewrites texts, so a change of the model replaces no widget.
 */
#include "apps/tepali_pos/sale/tables/tables_stats_row.h"

#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/flow_layout.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/pos_dot.h"

namespace tepali {

namespace {

constexpr int kTablesStatGap = Space::l + Space::xxs;

} // namespace

TablesStatsRow::TablesStatsRow(int side, QWidget* parent)
    : QWidget(parent) {
    auto* margins = new QVBoxLayout(this);
    margins->setContentsMargins(side, 0, side, 0);
    // The wrapping layout gets a widget of its own, so the outer layout can keep the side margins
    // around it.
    auto* row = new QWidget;
    margins->addWidget(row);
    auto* flow = new FlowLayout(kTablesStatGap, row);
    const auto stat = [flow](const QString& key, std::optional<Tone> dot) {
        auto* box = new QWidget;
        box->setObjectName(key);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Space::xs + Space::xxs);
        // The amount passes no tone, so its box starts straight with the value.
        if (dot) {
            line->addWidget(new PosDot(QColor::fromRgba(colorsOf(*dot).accent), 10), 0, Qt::AlignVCenter);
        }
        // Both labels stay empty until the first `setTotals`.
        QLabel* value = label({}, TextRole::figureSmall);
        line->addWidget(value);
        QLabel* name = label({}, TextRole::bodySemi, Tone::muted);
        line->addWidget(name);
        flow->addWidget(box);
        return Stat{box, value, name};
    };
    m_busy = stat(QStringLiteral("mesas-ocupadas"), Tone::brand);
    m_free = stat(QStringLiteral("mesas-libres"), Tone::success);
    m_amount = stat(QStringLiteral("mesas-por-cobrar"), std::nullopt);
}

// Only exactly one takes the singular: 1 gives "ocupada", 0 and 2 give "ocupadas".
void TablesStatsRow::setTotals(qsizetype busy, qsizetype free, const QString& amount) {
    showStat(m_busy, QString::number(busy),
             busy == 1 ? QStringLiteral("ocupada") : QStringLiteral("ocupadas"));
    showStat(m_free, QString::number(free), free == 1 ? QStringLiteral("libre") : QStringLiteral("libres"));
    showStat(m_amount, amount, QStringLiteral("por cobrar"));
}

void TablesStatsRow::showStat(const Stat& stat, const QString& value, const QString& label) {
    // The box speaks for both labels, as in "7 libres".
    stat.box->setAccessibleName(value + u' ' + label);
    stat.value->setText(value);
    stat.label->setText(label);
}

} // namespace tepali
