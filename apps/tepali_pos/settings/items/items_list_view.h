#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QWidget>

#include "apps/tepali_pos/settings/items/item_row.h"

class QVBoxLayout;

namespace tepali {

class ItemRowWidget;
class ItemsListModel;

/// The rows of an `ItemsListModel` in their cards: one a category, titled with its colour and how
/// many of its products are listed, and one for the options that count their stock. Each row is a
/// widget kept while its row is listed and changed through its setters, since it holds controls (the
/// availability switch, "Cambiar stock") that a delegate would only paint: a change of the model
/// touches only its rows, and the page keeps its scroll and focus.
class ItemsListView : public QWidget {
    Q_OBJECT
public:
    /// Rows of `model`, which outlives the view; only a worker who `canChange` gets live controls.
    ItemsListView(ItemsListModel& model, bool canChange, QWidget* parent = nullptr);
    ~ItemsListView() override;

Q_SIGNALS:
    void availabilityChosen(const tepali::ItemRow& row, bool available);
    void stockChangeAsked(const tepali::ItemRow& row);

private:
    struct Card;
    struct Slot {
        ItemRowWidget* widget;
        Card* card;
    };

    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void changeRows(int first, int last);
    void showAll();
    /// The card of `section`, made and put in its place among the cards when it is new; `row` is where
    /// the model lists its first row.
    Card& cardOf(const ItemSection& section, int row);
    /// Shows the dividers between the card's rows, and their count.
    void tidy(Card& card);

    ItemsListModel& m_model;
    const bool m_canChange;
    QVBoxLayout* m_column;
    std::vector<std::unique_ptr<Card>> m_cards;
    QList<Slot> m_slots;
};

} // namespace tepali
