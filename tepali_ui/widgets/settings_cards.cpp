/*
 * Assembles the settings cards and the icon tile entirely in their constructors, from rounded
 * surfaces, labels and layouts. Nothing is kept for later updates, so changed content means a new
 * card. The info card stacks its rows straight on its own surface, while the other card wraps a
 * given body in one of two frames depending on whether it has a title.
 */
#include "tepali_ui/widgets/settings_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

QVBoxLayout* flatColumn(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    // The hairline margin keeps rows and dividers off the border that RoundedSurface paints along
    // its edge.
    column->setContentsMargins(Space::hairline, Space::hairline, Space::hairline, Space::hairline);
    column->setSpacing(0);
    return column;
}

} // namespace

SettingsIconTile::SettingsIconTile(TepaliIcon icon, QColor iconColor, QColor background, int size,
                                   QWidget* parent)
    : RoundedSurface(std::move(background), 0.3 * size, std::nullopt, parent) {
    // The fixed size lets the icon be centred once: a size of 52 gives an icon of qRound(28.6) =
    // 29, placed at (52 - 29) / 2 = 11.
    setFixedSize(size, size);
    auto* view = new IconView(icon, qRound(0.55 * size), std::move(iconColor), this);
    setPlacedByHand(view);
    view->move((size - view->width()) / 2, (size - view->height()) / 2);
}

SettingsInfoCard::SettingsInfoCard(std::optional<QString> title,
                                   const QList<std::pair<QString, QString>>& rows, QWidget* parent)
    : RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                     QColor::fromRgba(TepaliColors::kHairline), parent) {
    QVBoxLayout* column = flatColumn(this);
    if (title) {
        QLabel* heading = label(*title, TextRole::titleMediumHeavy, Tone::neutral, {}, {.wrap = true});
        heading->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m);
        column->addWidget(heading);
        column->addWidget(new HairlineDivider);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dividers go between rows only, so three rows get two; their inset matches the rows' side
        // margins, unlike the edge-to-edge one under the title.
        if (i > 0) {
            column->addWidget(new HairlineDivider(Space::l));
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
        row->setSpacing(Space::l);
        // Label and value have equal stretch and so share the width; top alignment keeps a short
        // label level with the first line of a wrapped value.
        row->addWidget(label(rows[i].first, TextRole::line, Tone::muted, {}, {.wrap = true}), 1,
                       Qt::AlignTop);
        QLabel* value = label(rows[i].second, TextRole::lineStrong, Tone::neutral, {},
                              {.wrap = true, .alignment = Qt::AlignRight | Qt::AlignTop});
        row->addWidget(value, 1, Qt::AlignTop);
        column->addLayout(row);
    }
}

SettingsCard::SettingsCard(std::optional<QString> title, std::optional<TepaliIcon> icon, QWidget* body,
                           QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* outer = flatColumn(this);
    // Undoes flatColumn's margins, because this widget paints no border of its own; the frame
    // inside it does that.
    outer->setContentsMargins(0, 0, 0, 0);
    // Without a title the icon is not used. In both branches the layout takes `body` in, so it
    // ends up owned by the card.
    if (!title) {
        auto* box = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                                       QColor::fromRgba(TepaliColors::kHairline));
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
        inner->addWidget(body);
        outer->addWidget(box);
        return;
    }
    // The section card receives this wrapper instead of the bare body, which is how the padding
    // gets around the body.
    auto* padded = new QWidget;
    auto* inner = new QVBoxLayout(padded);
    inner->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::l);
    inner->addWidget(body);
    QWidget* leading = icon ? new IconView(*icon, 20, QColor::fromRgba(TepaliColors::kBrandPurple)) : nullptr;
    outer->addWidget(new PosSectionCard({padded}, title, leading));
}

} // namespace tepali
