#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QAbstractItemModel;
class QModelIndex;

namespace tepali {

/// A column of one card widget a row of a list model, in the model's order, for cards with buttons
/// inside them, which an item delegate would only paint. A new row gets a new card, a row gone takes
/// its card with it, a moved row moves its card and a changed row is shown on its card, so that the
/// cards stay what they are, with their focus, while the orders around them come and go. It follows
/// models that change row by row and never reset.
///
/// Each card takes the height its width asks, whatever the height the view is given: the view is
/// laid out in its old height before the scroll area around it follows a row come or gone, and a box
/// layout would squeeze (or stretch) every card for that pass and give them their height back after,
/// each laying its texts out twice.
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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A card's size hint and its heights at the last few widths asked, kept until the card asks for a
    /// new layout: a card's layout keeps its height for one width only, and the dialog asks at two
    /// (with and without the scroll bar) and for the hint in turn, which would lay the texts of every
    /// card out at each question.
    struct Measure {
        QSize hint;
        /// Widths (x) and the heights (y) there, the latest last.
        QList<QPoint> heights;
    };

    /// The size hint of `card`.
    QSize hintOf(const QWidget* card) const;
    /// The height `card` takes at `width`, within its minimum and maximum.
    int heightOf(const QWidget* card, int width) const;
    /// Tells the layout around that the column's size changed and places the cards again.
    void cardsChanged();
    /// Puts the cards one under the other, each at the view's width and the height it asks there.
    void placeCards();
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
    QList<QWidget*> m_cards;
    mutable QHash<const QWidget*, Measure> m_measures;
};

} // namespace tepali
