/*
 * Shows the rows of an `ItemsListModel` as widgets grouped in section cards, and passes on what a
 * worker chooses in them as signals of its own. The slots run parallel to the model's rows and
 * name the widget and card of each, so the model's signals must be followed in order and without a
 * gap. Inserted, removed and changed rows touch their own widgets and cards, while a reset builds
 * all of them again. A card comes with its first row and goes with its last.
 */
#include "apps/tepali_pos/settings/items/items_list_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "tepali_ui/widgets/tepali_icon.h"
#include "apps/tepali_pos/settings/items/item_row_widgets.h"
#include "apps/tepali_pos/settings/items/items_list_model.h"
#include "apps/tepali_pos/settings/parts/settings_parts.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

// `members` and `dividers` are parallel, one divider for each row. The slots point to cards, so a
// card must keep its address while `m_cards` grows or shrinks, which is why that list holds
// pointers.
struct ItemsListView::Card {
    ItemSection section;
    PosSectionCard* card;
    /// Each row after a divider, the first divider hidden.
    QVBoxLayout* rows;
    /// How many rows a category's card lists; none for the options' card.
    QLabel* count = nullptr;
    QList<ItemRowWidget*> members;
    QList<HairlineDivider*> dividers;
};

namespace {

/// Lets a widget go once the event that led here has returned.
void dropItemWidget(QWidget* widget) {
    widget->hide();
    widget->deleteLater();
}

} // namespace

ItemsListView::ItemsListView(ItemsListModel& model, bool canChange, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_canChange(canChange)
    , m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Space::l);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                changeRows(topLeft.row(), bottomRight.row());
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ItemsListView::showAll);
    showAll();
}

// Defined here, where `Card` is complete, as the `unique_ptr`s in `m_cards` cannot delete an
// incomplete type.
ItemsListView::~ItemsListView() = default;

void ItemsListView::insertRows(int first, int last) {
    for (int at = first; at <= last; ++at) {
        const ItemRow& row = m_model.rowAt(at);
        Card& card = cardOf(row.section, at);
        // The place in the card is the number of earlier slots in that card: for model row 6, with
        // 4 and 5 the card's first two rows, it is 2.
        qsizetype position = 0;
        for (qsizetype before = 0; before < at; ++before) {
            position += m_slots[before].card == &card ? 1 : 0;
        }
        ItemRowWidget* widget = row.product
                                    ? static_cast<ItemRowWidget*>(new ProductItemRow(row, m_canChange))
                                    : new OptionItemRow(row, m_canChange);
        connect(widget, &ItemRowWidget::availabilityChosen, this, &ItemsListView::availabilityChosen);
        connect(widget, &ItemRowWidget::stockChangeAsked, this, &ItemsListView::stockChangeAsked);
        auto* divider = new HairlineDivider(16);
        card.rows->insertWidget(static_cast<int>(2 * position), divider);
        card.rows->insertWidget(static_cast<int>(2 * position + 1), widget);
        card.members.insert(position, widget);
        card.dividers.insert(position, divider);
        m_slots.insert(at, {widget, &card});
        tidy(card);
    }
}

// Runs from the last row back, so that `takeAt` does not shift the slots still to go: for 4-10 it
// takes 10, then 9. The model has already dropped the rows, so widgets and cards are found through
// the slots alone.
void ItemsListView::removeRows(int first, int last) {
    for (int at = last; at >= first; --at) {
        const Slot slot = m_slots.takeAt(at);
        Card& card = *slot.card;
        const qsizetype position = card.members.indexOf(slot.widget);
        dropItemWidget(card.members.takeAt(position));
        dropItemWidget(card.dividers.takeAt(position));
        if (!card.members.isEmpty()) {
            tidy(card);
            continue;
        }
        dropItemWidget(card.card);
        // Frees what `card` refers to, so nothing may use it after this.
        std::erase_if(m_cards, [&card](const std::unique_ptr<Card>& shown) { return shown.get() == &card; });
    }
}

void ItemsListView::changeRows(int first, int last) {
    for (int at = first; at <= last; ++at) {
        // A row whose section changed arrives through a reset instead, so the widget can stay in
        // its card.
        m_slots[at].widget->setRow(m_model.rowAt(at));
    }
}

void ItemsListView::showAll() {
    for (const std::unique_ptr<Card>& card : m_cards) {
        dropItemWidget(card->card);
    }
    // The slots point to these cards, so both lists must be empty before `insertRows` searches
    // them.
    m_cards.clear();
    m_slots.clear();
    if (m_model.rowCount() > 0) {
        insertRows(0, m_model.rowCount() - 1);
    }
}

// Finds the card for model row `row` or makes it. The rows of a card are adjacent, so `place` goes
// up where a slot's card differs from the one before: with rows 0-3 in one card and 4 in another,
// a new section at 5 gets place 2.
ItemsListView::Card& ItemsListView::cardOf(const ItemSection& section, int row) {
    qsizetype place = 0;
    for (qsizetype before = 0; before < row; ++before) {
        if (before == 0 || m_slots[before].card != m_slots[before - 1].card) {
            if (m_slots[before].card->section == section) {
                return *m_slots[before].card;
            }
            ++place;
        }
    }
    // A row put before the first row of its card finds no match above; the slot it is about to
    // push down holds the card.
    if (row < m_slots.size() && m_slots[row].card->section == section) {
        return *m_slots[row].card;
    }
    auto card = std::make_unique<Card>();
    card->section = section;
    auto* rows = new QWidget;
    card->rows = new QVBoxLayout(rows);
    card->rows->setContentsMargins(0, 0, 0, 0);
    card->rows->setSpacing(0);
    QWidget* leading = nullptr;
    QWidget* trailing = nullptr;
    if (section.color) {
        leading = new PosDot(TepaliColors::category(*section.color), 10);
        auto* pill = new RoundedSurface(QColor::fromRgba(TepaliColors::kSoftFill), Radius::pill);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(Space::s + Space::xxs, Space::xxs, Space::s + Space::xxs, Space::xxs);
        card->count = smallBoldText(QString());
        pillRow->addWidget(card->count);
        trailing = pill;
    } else {
        leading = new IconView(TepaliIcon::inventory, 20, QColor::fromRgba(TepaliColors::kBrandPurple));
    }
    card->card = new PosSectionCard({rows}, section.title, leading, trailing);
    card->card->setObjectName(section.key);
    m_column->insertWidget(static_cast<int>(place), card->card);
    m_cards.insert(m_cards.begin() + place, std::move(card));
    return *m_cards[static_cast<std::size_t>(place)];
}

// Run after each insertion or removal, since another row may now be first: one pushed from 0 to 1
// needs its divider shown, one that moves up to 0 needs it hidden.
void ItemsListView::tidy(Card& card) {
    for (qsizetype at = 0; at < card.dividers.size(); ++at) {
        card.dividers[at]->setVisible(at > 0);
    }
    if (card.count) {
        card.count->setText(QString::number(card.members.size()));
    }
}

} // namespace tepali
