/*
 * Keeps one card widget for each model row, in a list whose indexes match the rows, and stacks the
 * cards without a layout. The model's signals insert, remove, move or refresh entries of that
 * list, and each change ends by telling the surrounding layout and placing the cards again. The
 * size queries and the placing share one cache of measures, which a card's layout request clears
 * for that card. Row numbers are used directly as indexes, so the list has to stay in step with
 * the model.
 */
#include "apps/tepali_pos/orders/parts/order_cards_view.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemModel>
#include <QEvent>

#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

/// The room between two cards, as between the other parts of an orders dialog.
constexpr int kOrderCardsGap = Space::m;
/// The widths at which a card's height is kept.
constexpr int kKeptWidths = 3;

} // namespace

OrderCardsView::OrderCardsView(QAbstractItemModel& model, MakeCard make, ShowRow show, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_make(std::move(make))
    , m_show(std::move(show)) {
    // It places each of its cards itself.
    setLaysOutChildren(this);
    // Rows already in the model send no signal. An empty model gives the range 0 to -1, for which
    // no card is made.
    insertCards(0, m_model.rowCount() - 1);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertCards(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeCards(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                // Rows moved down land before `destination`, counted before the move.
                for (int row = first; row <= last; ++row) {
                    // Moving up, each card lands after the one before it: rows 3 and 4 moved to 1
                    // go 3 to 1, then 4 to 2.
                    if (destination < first) {
                        moveCard(row, destination + row - first);
                    } else {
                        // Moving down, each step takes the card at `first`, since the next one has
                        // slid into its place: rows 1 and 2 moved to 5 both go from 1 to 4 and
                        // keep their order.
                        moveCard(first, destination - 1);
                    }
                }
            });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                showRows(topLeft.row(), bottomRight.row());
            });
}

void OrderCardsView::insertCards(int first, int last) {
    for (int row = first; row <= last; ++row) {
        QWidget* card = m_make(row);
        card->setParent(this);
        card->installEventFilter(this);
        m_cards.insert(row, card);
        // Giving a widget a new parent hides it, so it has to be shown afterwards.
        card->show();
    }
    cardsChanged();
}

void OrderCardsView::removeCards(int first, int last) {
    // Going from the last row back keeps the indexes of the rows still to be removed valid.
    for (int row = last; row >= first; --row) {
        dropCard(m_cards.takeAt(row));
    }
    cardsChanged();
}

void OrderCardsView::moveCard(int from, int to) {
    m_cards.move(from, to);
    cardsChanged();
}

void OrderCardsView::showRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        if (m_show(m_cards.at(row), row)) {
            continue;
        }
        QWidget* card = m_make(row);
        card->setParent(this);
        card->installEventFilter(this);
        // The new card is in the list before the old one is dropped, so the list never holds a
        // card on its way out.
        dropCard(std::exchange(m_cards[row], card));
        card->show();
    }
    cardsChanged();
}

void OrderCardsView::dropCard(QWidget* card) {
    // The measures are keyed by address, and a later card could be created at the same one and be
    // given the old sizes.
    m_measures.remove(card);
    card->removeEventFilter(this);
    card->hide();
    card->deleteLater();
}

QSize OrderCardsView::hintOf(const QWidget* card) const {
    // An entry may hold heights only; its hint is then still the invalid default size and has to
    // be measured.
    if (const auto known = m_measures.constFind(card); known != m_measures.cend() && known->hint.isValid()) {
        return known->hint;
    }
    // Measured before the entry is taken: measuring may polish the card, whose events reach the filter.
    const QSize hint = card->sizeHint();
    m_measures[card].hint = hint;
    return hint;
}

int OrderCardsView::heightOf(const QWidget* card, int width) const {
    if (const auto known = m_measures.constFind(card); known != m_measures.cend()) {
        for (const QPoint& at : known->heights) {
            if (at.x() == width) {
                return at.y();
            }
        }
    }
    const int wanted = card->hasHeightForWidth() ? card->heightForWidth(width) : hintOf(card).height();
    // The upper bound is raised to the minimum because clamping needs ordered bounds; a card whose
    // minimum exceeds its maximum gets the minimum.
    const int height =
        std::clamp(wanted, card->minimumHeight(), std::max(card->minimumHeight(), card->maximumHeight()));
    // Looked up only after measuring, which can add or remove entries and would leave an earlier
    // reference dangling.
    QList<QPoint>& heights = m_measures[card].heights;
    if (heights.size() == kKeptWidths) {
        heights.removeFirst();
    }
    heights.append(QPoint(width, height));
    return height;
}

int OrderCardsView::heightForWidth(int width) const {
    int height = 0;
    for (const QWidget* card : m_cards) {
        height += heightOf(card, width);
    }
    // Three cards have two gaps between them; the lower bound of 0 keeps an empty view from a
    // negative height.
    return height + kOrderCardsGap * std::max<int>(0, static_cast<int>(m_cards.size()) - 1);
}

QSize OrderCardsView::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QWidget* card : m_cards) {
        const QSize hint = hintOf(card);
        width = std::max(width, hint.width());
        height += hint.height();
    }
    return {width, height + kOrderCardsGap * std::max<int>(0, static_cast<int>(m_cards.size()) - 1)};
}

QSize OrderCardsView::minimumSizeHint() const {
    int width = 0;
    for (const QWidget* card : m_cards) {
        width = std::max({width, card->minimumWidth(), card->minimumSizeHint().width()});
    }
    return {width, 0};
}

bool OrderCardsView::event(QEvent* event) {
    // A card whose size changed asks its parent, which has no layout, for one.
    if (event->type() == QEvent::LayoutRequest) {
        cardsChanged();
        return true;
    }
    return QWidget::event(event);
}

bool OrderCardsView::eventFilter(QObject* watched, QEvent* event) {
    // A card asks for a layout when its texts or parts changed: what it measured may have too.
    if (event->type() == QEvent::LayoutRequest) {
        // The filter runs before the card handles the event, so the old measures are gone by the
        // time anything asks again.
        m_measures.remove(static_cast<const QWidget*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void OrderCardsView::resizeEvent(QResizeEvent*) {
    placeCards();
}

void OrderCardsView::cardsChanged() {
    updateGeometry();
    // Placed at once, because a view whose own size stays the same gets no resize event to do it.
    placeCards();
}

void OrderCardsView::placeCards() {
    int top = 0;
    for (QWidget* card : std::as_const(m_cards)) {
        const int height = heightOf(card, width());
        card->setGeometry(0, top, width(), height);
        top += height + kOrderCardsGap;
    }
}

} // namespace tepali
