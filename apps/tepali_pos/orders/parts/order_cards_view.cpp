#include "apps/tepali_pos/orders/parts/order_cards_view.h"

#include <utility>

#include <QAbstractItemModel>
#include <QVBoxLayout>

#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// The room between two cards, as between the other parts of an orders dialog.
constexpr int kOrderCardsGap = Space::m;

} // namespace

OrderCardsView::OrderCardsView(QAbstractItemModel& model, MakeCard make, ShowRow show, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_make(std::move(make))
    , m_show(std::move(show))
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kOrderCardsGap);
    insertCards(0, m_model.rowCount() - 1);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertCards(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeCards(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                // Rows moved down land before `destination`, counted before the move.
                for (int row = first; row <= last; ++row) {
                    if (destination < first) {
                        moveCard(row, destination + row - first);
                    } else {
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
        m_cards.insert(row, card);
        m_layout->insertWidget(row, card);
    }
}

void OrderCardsView::removeCards(int first, int last) {
    for (int row = last; row >= first; --row) {
        dropCard(m_cards.takeAt(row));
    }
}

void OrderCardsView::moveCard(int from, int to) {
    QWidget* card = m_cards.takeAt(from);
    m_cards.insert(to, card);
    m_layout->removeWidget(card);
    m_layout->insertWidget(to, card);
}

void OrderCardsView::showRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        if (m_show(m_cards.at(row), row)) {
            continue;
        }
        QWidget* card = m_make(row);
        dropCard(std::exchange(m_cards[row], card));
        m_layout->insertWidget(row, card);
    }
}

void OrderCardsView::dropCard(QWidget* card) {
    m_layout->removeWidget(card);
    card->hide();
    card->deleteLater();
}

} // namespace tepali
