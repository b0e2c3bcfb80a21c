#pragma once

#include <memory>

#include <QHash>
#include <QMultiHash>
#include <QPointer>
#include <QScrollArea>
#include <QString>

class QAbstractItemModel;
class QModelIndex;

namespace tepali {

/// The cells of a `CardGridView`: cards at most `maxWidth` wide and exactly `height` high, `gap`
/// apart, `padding` from the view's edges.
struct CardGridForm {
    int maxWidth;
    int height;
    int gap;
    int padding;

    /// Columns for the width: the width over `maxWidth + gap`, rounded up, at least 1.
    int columnsFor(int width) const;
};

/// Makes the card of a row and keeps it current: the view owns the cards it asks for.
class CardGridCards {
public:
    virtual ~CardGridCards() = default;
    /// A new card for the row at `index`, a child of `parent`.
    virtual QWidget* create(const QModelIndex& index, QWidget* parent) const = 0;
    /// Brings `card` to the row at `index`, whose `roles` changed (all of them for none). With none, the
    /// card may have been made for another row, of another key: it then shows the row as a card made
    /// for it would.
    virtual void update(QWidget* card, const QModelIndex& index, const QList<int>& roles) const = 0;
};

/// A grid of card widgets over the rows of a list model, for cards too rich for a delegate's
/// painting (photos that load, badges, child keys): a card is shown only while its row is in view, a
/// change of rows' data updates their cards in place, and only a reset or a change of the rows lays
/// the grid out again (a reset also scrolls back to the top). Across a reset, a row whose key
/// (`kItemKeyRole`) was in view before keeps its card, brought up to date and moved to the row's
/// cell; the cards of rows that left the view are handed to the rows that came into it, since making
/// a card costs more than showing another row on it, and only the cards left over go.
class CardGridView : public QScrollArea {
    Q_OBJECT
public:
    CardGridView(CardGridForm form, std::unique_ptr<CardGridCards> cards, QWidget* parent = nullptr);
    ~CardGridView() override;

    /// Shows `model`, which outlives the view.
    void setModel(QAbstractItemModel* model);
    /// The card shown for `row`; none while the row is out of view.
    QWidget* cardAt(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /// Sizes the content for the rows at the viewport's width, moving the cards to their cells when
    /// those change; the cards go with `dropCards`.
    void layOut(bool dropCards);
    /// Makes the cards of the rows in view and drops the others.
    void layCards();
    void dropCards();
    /// Puts the cards aside by their rows' keys before a reset, for the rows that keep them after it.
    void keepCards();
    void onModelReset();
    /// The card kept for `row`'s key, brought to the row; none when no card was kept for it.
    QWidget* keptCardFor(int row);
    /// Puts `card` at `row`'s cell and shows it.
    void placeCard(int row, QWidget* card);
    /// Gives the cards the tab order and the stacking of the grid's order, as cards all made anew in
    /// that order had: cards handed to other rows keep those of their old rows.
    void orderCards();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    CardGridForm m_form;
    std::unique_ptr<CardGridCards> m_cards;
    QPointer<QAbstractItemModel> m_model;
    QHash<int, QWidget*> m_shown;
    /// The cards put aside over a reset, by their rows' keys.
    QMultiHash<QString, QWidget*> m_kept;
    int m_columns = 1;
    int m_cardWidth = 0;
};

} // namespace tepali
