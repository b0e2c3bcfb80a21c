#include "apps/tepali_pos/sale/tables/table_tile.h"

#include <optional>

#include <QList>
#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/common/format/table_age.h"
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

/// What a busy table shows of its open tickets.
struct BusyTableFacts {
    /// "Revisar", "Listo", "En cocina", or none.
    std::optional<QString> status;
    Money amount;
    qsizetype ticketCount = 0;
    /// The first ticket's time text and whether it has been open too long; none without an opening
    /// time.
    std::optional<QString> openTime;
    bool openTooLong = false;
    /// The first ticket's other device, or else its opener; none when neither is known.
    std::optional<QString> who;
    /// Whether `who` names a device rather than a worker.
    bool whoIsDevice = false;
};

/// The facts of a table holding `tickets`, read from `data` at its clock's time.
BusyTableFacts busyTableFacts(const PosData& data, const QList<Ticket>& tickets) {
    BusyTableFacts facts;
    facts.ticketCount = tickets.size();
    bool review = tickets.size() >= 2;
    for (const Ticket& ticket : tickets) {
        facts.amount = facts.amount + ticket.total();
        review = review || ticket.needsReview();
    }
    if (tickets.isEmpty()) {
        return facts;
    }
    const Ticket& first = tickets.first();
    if (review) {
        facts.status = QStringLiteral("Revisar");
    } else if (const std::optional<KitchenStatus> kitchen = data.kitchen().kitchenStatusOf(first.id())) {
        facts.status =
            *kitchen == KitchenStatus::ready ? QStringLiteral("Listo") : QStringLiteral("En cocina");
    }
    const std::optional<QString>& device = first.deviceId();
    if (device && *device != data.deviceId()) {
        facts.who = data.deviceNameOf(device);
        facts.whoIsDevice = true;
    } else if (first.openedBy()) {
        facts.who = data.workerName(*first.openedBy());
    }
    if (const auto age = tableOpenAge(first.openedAt(), *data.clock())) {
        facts.openTime = tableOpenTimeLabel(*age);
        facts.openTooLong = tableOpenTooLong(*age);
    }
    return facts;
}

QWidget* tableName(const QString& name) {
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

/// The free face: the name, "Aquí" when here, and at the bottom "Libre" over "Toca para atender".
void fillFree(TableTileFrame* tile, const PosTable& table, bool here) {
    tile->top()->addWidget(tableName(table.name));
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

/// The busy face: name and badges at the top, the amount and the facts at the bottom.
void fillBusy(TableTileFrame* tile, const PosTable& table, const BusyTableFacts& facts, bool here,
              bool wide) {
    tile->top()->addWidget(tableName(table.name));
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

TableTileFrame* tableSheetTile(const PosData& data, const PosTable& table, bool here, bool wide) {
    const QList<Ticket> tickets = data.tickets().openTicketsAt(table.id);
    auto* tile = new TableTileFrame(!tickets.isEmpty(), here, kTableTilePadding);
    tile->setObjectName(QStringLiteral("mesa-") + table.id);
    if (tickets.isEmpty()) {
        fillFree(tile, table, here);
    } else {
        fillBusy(tile, table, busyTableFacts(data, tickets), here, wide);
    }
    tile->sealContent();
    return tile;
}

} // namespace tepali
