#include "apps/tepali_pos/sale/tables/table_tile.h"

#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/sale/parts/sale_text.h"
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/settings_tone.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr int kTableTilePadding = 14;

ElidedLabel* tableName(const QString& name) {
    auto* label = new ElidedLabel(name, 1);
    label->setObjectName(QStringLiteral("nombre-mesa"));
    TepaliTheme::setTextStyle(label, {saleFont(18, QFont::ExtraBold), tone(TepaliColors::kInk)});
    return label;
}

TepaliBadge* hereBadge(const QString& text) {
    auto* badge = new TepaliBadge(text, tone(TepaliColors::kBrandTint), tone(TepaliColors::kBrandPurple));
    badge->setObjectName(QStringLiteral("aqui"));
    return badge;
}

/// The free face under the name: "Aquí" when here, and at the bottom "Libre" over "Toca para atender".
void fillFreeTile(TableTileFrame* tile, const PosTable& table, bool here) {
    if (here) {
        tile->top()->addWidget(hereBadge(QStringLiteral("Aquí")), 0, Qt::AlignLeft);
    }
    tile->bottom()->addWidget(dotLabel(tone(TepaliColors::kSuccess), QStringLiteral("Libre"),
                                       styleOf(SettingsTone::ok).foreground, 15));
    auto* hint = new ElidedLabel(QStringLiteral("Toca para atender"), 2);
    TepaliTheme::setTextStyle(hint, {saleFont(13, QFont::DemiBold), tone(TepaliColors::kMuted)});
    tile->bottom()->addWidget(hint);
    QStringList spoken{table.name, QStringLiteral("libre")};
    if (here) {
        spoken.append(QStringLiteral("aquí"));
    }
    tile->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

/// The busy face: badges under the name, the amount and the facts at the bottom.
void fillBusyTile(TableTileFrame* tile, const PosTable& table, const BusyTableFacts& facts, bool here,
                  bool wide) {
    if (here || facts.status) {
        auto* badges = new QWidget;
        auto* row = new FlowLayout(6, badges);
        row->setContentsMargins(0, 0, 0, 0);
        if (here) {
            row->addWidget(hereBadge(wide ? QStringLiteral("Abierta aquí") : QStringLiteral("Aquí")));
        }
        if (facts.status) {
            const bool ready = *facts.status == QStringLiteral("Listo");
            auto* badge = new TepaliBadge(*facts.status,
                                          styleOf(ready ? SettingsTone::ok : SettingsTone::wait).background,
                                          styleOf(ready ? SettingsTone::ok : SettingsTone::wait).foreground);
            badge->setObjectName(QStringLiteral("estado-mesa"));
            row->addWidget(badge);
        }
        tile->top()->addWidget(badges);
    }
    auto* amount = new FittedText(facts.amount.format(), saleFont(wide ? 26 : 23, QFont::ExtraBold),
                                  tone(TepaliColors::kInk));
    amount->setObjectName(QStringLiteral("monto-mesa"));
    tile->bottom()->addWidget(amount);
    const int factSize = wide ? 14 : 13;
    const QColor grey = tone(TepaliColors::kMuted);
    QList<QWidget*> shown;
    if (facts.ticketCount >= 2) {
        shown.append(tableFact(TableFactIcon::receipt,
                               QString::number(facts.ticketCount) + QStringLiteral(" cuentas"), factSize,
                               grey, grey, 1, QStringLiteral("cuentas-mesa")));
    } else {
        if (facts.openTime) {
            const QColor text = facts.openTooLong ? styleOf(SettingsTone::wait).foreground : grey;
            const QColor icon = facts.openTooLong ? styleOf(SettingsTone::wait).accent : grey;
            shown.append(tableFact(TableFactIcon::clock, *facts.openTime, factSize, text, icon, 2,
                                   QStringLiteral("tiempo-mesa")));
        }
        if (facts.who) {
            shown.append(tableFact(facts.whoIsDevice ? TableFactIcon::device : TableFactIcon::person,
                                   *facts.who, factSize, grey, grey, 1, QStringLiteral("quien-mesa")));
        }
    }
    if (!shown.isEmpty()) {
        auto* row = new QWidget;
        auto* flow = new FlowLayout(12, row);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* fact : shown) {
            flow->addWidget(fact);
        }
        tile->bottom()->addWidget(row);
    }
    QStringList spoken{table.name, QStringLiteral("ocupada"), facts.amount.format()};
    if (here) {
        spoken.append(QStringLiteral("abierta aquí"));
    }
    if (facts.status) {
        spoken.append(*facts.status);
    }
    if (facts.ticketCount >= 2) {
        spoken.append(QString::number(facts.ticketCount) + QStringLiteral(" cuentas"));
    } else {
        if (facts.openTime) {
            spoken.append(*facts.openTime);
        }
        if (facts.who) {
            spoken.append(*facts.who);
        }
    }
    tile->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

} // namespace

TableTile::TableTile(PosTable table, std::optional<BusyTableFacts> facts, bool here, bool wide,
                     QWidget* parent)
    : TableTileFrame(facts.has_value(), here, kTableTilePadding, parent)
    , m_table(std::move(table))
    , m_facts(std::move(facts))
    , m_wide(wide)
    , m_name(tableName(m_table.name)) {
    setObjectName(QStringLiteral("mesa-") + m_table.id);
    top()->addWidget(m_name);
    fillFace();
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT tableChosen(m_table); });
}

void TableTile::setTable(PosTable table, std::optional<BusyTableFacts> facts, bool here) {
    if (table == m_table && facts == m_facts && here == this->here()) {
        return;
    }
    m_table = std::move(table);
    m_facts = std::move(facts);
    // The name stays; what sits under it differs too much between faces to be set in place.
    for (QVBoxLayout* column : {top(), bottom()}) {
        QList<QWidget*> parts;
        for (int i = 0; i < column->count(); ++i) {
            if (QWidget* part = column->itemAt(i)->widget(); part != nullptr && part != m_name) {
                parts.append(part);
            }
        }
        qDeleteAll(parts);
    }
    m_name->setText(m_table.name);
    setLook(m_facts.has_value(), here);
    fillFace();
}

void TableTile::fillFace() {
    if (m_facts) {
        fillBusyTile(this, m_table, *m_facts, here(), m_wide);
    } else {
        fillFreeTile(this, m_table, here());
    }
    sealContent();
}

} // namespace tepali
