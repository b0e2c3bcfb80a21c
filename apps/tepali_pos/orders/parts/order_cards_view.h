#pragma once

#include <functional>

#include <QList>
#include <QWidget>

class QAbstractItemModel;
class QModelIndex;
class QVBoxLayout;

namespace tepali {

/// A column of one card widget a row of a list model, in the model's order, for cards with buttons
/// inside them, which an item delegate would only paint. A new row gets a new card, a row gone takes
/// its card with it, a moved row moves its card and a changed row is shown on its card, so that the
/// cards stay what they are, with their focus, while the orders around them come and go. It follows
/// models that change row by row and never reset.
class OrderCardsView : public QWidget {
    Q_OBJECT
public:
    /// Makes the card of a row.
    using MakeCard = std::function<QWidget*(int row)>;
    /// Shows a changed row on its card; answers false when that card cannot show it, and a new card
    /// takes its place.
    using ShowRow = std::function<bool(QWidget* card, int row)>;

    /// `model` outlives the view.
    OrderCardsView(QAbstractItemModel& model, MakeCard make, ShowRow show, QWidget* parent = nullptr);

    /// The cards, in the rows' order.
    const QList<QWidget*>& cards() const { return m_cards; }

private:
    void insertCards(int first, int last);
    void removeCards(int first, int last);
    void moveCard(int from, int to);
    void showRows(int first, int last);
    /// Takes `card` out of sight and deletes it once control returns to the event loop: it may be
    /// inside the signal of one of its buttons.
    void dropCard(QWidget* card);

    QAbstractItemModel& m_model;
    MakeCard m_make;
    ShowRow m_show;
    QVBoxLayout* m_layout;
    QList<QWidget*> m_cards;
};

} // namespace tepali
