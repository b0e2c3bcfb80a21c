/*
 * Builds what a table's tile shows and swaps it when the table changes. The frame it derives from
 * supplies the outline, the two columns and the click; here those columns are filled with either a
 * free face or a busy one, depending on whether there are facts. The name label is made once and
 * survives each change, while everything else is deleted and built again. After each filling the
 * content is sealed so that taps reach the tile, which then reports its current table.
 */
#include "apps/tepali_pos/sale/tables/table_tile.h"

#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/flow_layout.h"
#include "apps/tepali_pos/sale/tables/table_tile_frame.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

namespace {

constexpr int kTableTilePadding = Space::m + Space::xxs;

ElidedLabel* tableName(const QString& name) {
    auto* label = new ElidedLabel(name, 1);
    label->setObjectName(QStringLiteral("nombre-mesa"));
    TepaliTheme::setTextStyle(label, {textFont(TextRole::figureSmall), QColor::fromRgba(TepaliColors::kInk)});
    return label;
}

TepaliBadge* hereBadge(const QString& text) {
    const ToneColors brand = colorsOf(Tone::brand);
    auto* badge = new TepaliBadge(text, QColor::fromRgba(brand.fill), QColor::fromRgba(brand.ink));
    badge->setObjectName(QStringLiteral("aqui"));
    return badge;
}

/// The free face under the name: "Aquí" when here, and at the bottom "Libre" over "Toca para atender".
void fillFreeTile(TableTileFrame* tile, const PosTable& table, bool here) {
    if (here) {
        tile->top()->addWidget(hereBadge(QStringLiteral("Aquí")), 0, Qt::AlignLeft);
    }
    tile->bottom()->addWidget(
        dotLabel(Tone::success, QStringLiteral("Libre"), Tone::success, TextRole::lineHeavy));
    auto* hint = new ElidedLabel(QStringLiteral("Toca para atender"), 2);
    TepaliTheme::setTextStyle(hint, {textFont(TextRole::noteSemi), QColor::fromRgba(TepaliColors::kMuted)});
    tile->bottom()->addWidget(hint);
    // The child labels are read as one phrase on the tile, such as "Mesa 3, libre, aquí".
    QStringList spoken{table.name, QStringLiteral("libre")};
    if (here) {
        spoken.append(QStringLiteral("aquí"));
    }
    tile->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

/// The busy face: badges under the name, the amount and the facts at the bottom.
void fillBusyTile(TableTileFrame* tile, const PosTable& table, const BusyTableFacts& facts, bool here,
                  bool wide) {
    // The holder is made only when it will have a badge, so that a plain busy table gets no empty
    // row, with its spacing, under the name.
    if (here || facts.status) {
        auto* badges = new QWidget;
        auto* row = new FlowLayout(Space::xs + Space::xxs, badges);
        row->setContentsMargins(0, 0, 0, 0);
        if (here) {
            row->addWidget(hereBadge(wide ? QStringLiteral("Abierta aquí") : QStringLiteral("Aquí")));
        }
        if (facts.status) {
            // The status text itself picks the colours: exactly "Listo" is shown as success and
            // any other text as a warning. Changing that word where the facts are made would
            // change the colour here.
            const bool ready = *facts.status == QStringLiteral("Listo");
            const ToneColors colors = colorsOf(ready ? Tone::success : Tone::warning);
            auto* badge =
                new TepaliBadge(*facts.status, QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink));
            badge->setObjectName(QStringLiteral("estado-mesa"));
            row->addWidget(badge);
        }
        tile->top()->addWidget(badges);
    }
    // FittedText shrinks its font to the width it gets, so a large amount stays whole on a narrow
    // tile instead of being cut.
    auto* amount = new FittedText(facts.amount.format(),
                                  textFont(wide ? TextRole::figureXLarge : TextRole::figureNarrow),
                                  QColor::fromRgba(TepaliColors::kInk));
    amount->setObjectName(QStringLiteral("monto-mesa"));
    tile->bottom()->addWidget(amount);
    const TextRole factRole = wide ? TextRole::bodyStrong : TextRole::noteStrong;
    QList<QWidget*> shown;
    // With two or more bills there is no single opening time or person to show, so the count
    // replaces both: 2 gives "2 cuentas". With fewer, each of the two facts appears only if it is
    // known.
    if (facts.ticketCount >= 2) {
        shown.append(tableFact(TepaliIcon::receipt,
                               QString::number(facts.ticketCount) + QStringLiteral(" cuentas"), factRole,
                               Tone::muted, 1, QStringLiteral("cuentas-mesa")));
    } else {
        if (facts.openTime) {
            // The time may take two lines, where the other facts keep to one, and turns to the
            // warning tone when the table has been open too long.
            shown.append(tableFact(TepaliIcon::schedule, *facts.openTime, factRole,
                                   facts.openTooLong ? Tone::warning : Tone::muted, 2,
                                   QStringLiteral("tiempo-mesa")));
        }
        if (facts.who) {
            shown.append(tableFact(facts.whoIsDevice ? TepaliIcon::pointOfSale : TepaliIcon::guest,
                                   *facts.who, factRole, Tone::muted, 1, QStringLiteral("quien-mesa")));
        }
    }
    // Without facts no row is added, which leaves the amount alone at the bottom.
    if (!shown.isEmpty()) {
        auto* row = new QWidget;
        auto* flow = new FlowLayout(Space::m, row);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* fact : shown) {
            flow->addWidget(fact);
        }
        tile->bottom()->addWidget(row);
    }
    // The spoken name follows the same choices as the visible face, so the two have to be changed
    // together. A full one reads "Mesa 3, ocupada, S/ 42.00, abierta aquí, Listo, 2 cuentas".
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

// The order of initialisation matters. The base class asks facts.has_value() before `facts` is
// moved into its member, and m_name reads m_table.name, not the parameter, which has been moved
// from by then. That needs m_table declared ahead of m_name.
TableTile::TableTile(PosTable table, std::optional<BusyTableFacts> facts, bool here, bool wide,
                     QWidget* parent)
    : TableTileFrame(facts.has_value(), here, kTableTilePadding, parent)
    , m_table(std::move(table))
    , m_facts(std::move(facts))
    , m_wide(wide)
    , m_name(tableName(m_table.name)) {
    // The key is set only here, so a tile has to stay with one table id for life; setTable()
    // changes everything but this.
    setObjectName(QStringLiteral("mesa-") + m_table.id);
    top()->addWidget(m_name);
    fillFace();
    // Reads m_table at the moment of the tap, so a tile that was updated since reports the newer
    // table.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT tableChosen(m_table); });
}

void TableTile::setTable(PosTable table, std::optional<BusyTableFacts> facts, bool here) {
    // Nothing visible would change, so the labels are kept rather than deleted and rebuilt.
    if (table == m_table && facts == m_facts && here == this->here()) {
        return;
    }
    m_table = std::move(table);
    m_facts = std::move(facts);
    // The name stays; what sits under it differs too much between faces to be set in place.
    for (QVBoxLayout* column : {top(), bottom()}) {
        // The widgets are gathered first and deleted afterwards, because deleting one takes its
        // item out of the layout and would shift the indexes under the loop.
        QList<QWidget*> parts;
        for (int i = 0; i < column->count(); ++i) {
            // An item that is a spacer or a nested layout has no widget, hence the null check. The
            // name label sits in the top column with the badges and must be spared, since m_name
            // goes on pointing to it.
            if (QWidget* part = column->itemAt(i)->widget(); part != nullptr && part != m_name) {
                parts.append(part);
            }
        }
        // The old parts go immediately, not on a later turn of the event loop, so they never share
        // the columns with the new ones.
        qDeleteAll(parts);
    }
    m_name->setText(m_table.name);
    // Has to come before fillFace(), which reads here() from the frame to choose the badges and
    // the spoken words.
    setLook(m_facts.has_value(), here);
    fillFace();
}

void TableTile::fillFace() {
    if (m_facts) {
        fillBusyTile(this, m_table, *m_facts, here(), m_wide);
    } else {
        fillFreeTile(this, m_table, here());
    }
    // Newly made widgets take the mouse by default, so the sealing is repeated after each filling.
    sealContent();
}

} // namespace tepali
