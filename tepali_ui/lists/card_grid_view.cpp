/*
 * Lays the rows of a list model out as a grid of widgets, with widgets only for the rows in view.
 * Row changes, resizes and scrolling all end in layCards, which fills each visible row with a card
 * kept by key, a spare one or a new one, in that order. layOut goes before it when the rows or the
 * width change, as it sets the m_columns and m_cardWidth that placing cards relies on. m_shown
 * holds cards by row number; m_kept holds them by key, only from keepCards until onModelReset.
 */
#include "tepali_ui/lists/card_grid_view.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QApplication>
#include <QScrollBar>

#include "tepali_ui/lists/item_key_role.h"
#include "tepali_ui/widgets/placed_by_hand.h"

namespace tepali {

namespace {

/// Takes a card off the grid; deleted later, since it may be inside one of its own signals.
void dropCard(QWidget* card) {
    card->hide();
    card->setParent(nullptr);
    card->deleteLater();
}

} // namespace

// Adding the divisor less 1 rounds the division up: with maxWidth 200 and gap 10, a width of 640
// gives 849 / 210 = 4. A view narrower than its padding passes a negative width and still gets 1,
// so callers can divide by the result.
int CardGridForm::columnsFor(int width) const {
    return std::max(1, (width + maxWidth + gap - 1) / (maxWidth + gap));
}

CardGridView::CardGridView(CardGridForm form, std::unique_ptr<CardGridCards> cards, QWidget* parent)
    : QScrollArea(parent)
    , m_form(form)
    , m_cards(std::move(cards)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layOut alone sizes the content; a resizable one would be fitted to the viewport and leave
    // nothing to scroll.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    // The view sets each card in its place of the grid.
    setLaysOutChildren(content);
    setWidget(content);
}

CardGridView::~CardGridView() = default;

void CardGridView::setModel(QAbstractItemModel* model) {
    if (m_model != nullptr) {
        disconnect(m_model, nullptr, this, nullptr);
    }
    m_model = model;
    // m_shown goes by row number, which an insertion, removal, move or sort makes stale, so all
    // cards are dropped and made again.
    const auto relay = [this] { layOut(true); };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &CardGridView::keepCards);
    connect(model, &QAbstractItemModel::modelReset, this, &CardGridView::onModelReset);
    connect(model, &QAbstractItemModel::rowsInserted, this, relay);
    connect(model, &QAbstractItemModel::rowsRemoved, this, relay);
    connect(model, &QAbstractItemModel::rowsMoved, this, relay);
    connect(model, &QAbstractItemModel::layoutChanged, this, relay);
    connect(model, &QAbstractItemModel::dataChanged, this, &CardGridView::onDataChanged);
    layOut(true);
}

QWidget* CardGridView::cardAt(int row) const {
    return m_shown.value(row);
}

void CardGridView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layOut(false);
}

void CardGridView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    layCards();
}

// With a viewport 672 wide, padding 16, gap 10, maxWidth 200, card height 100 and 40 rows, the 640
// left give 4 columns of (640 - 30) / 4 = 152, and 10 grid rows give a content height of 32 + 1000
// + 90 = 1122.
void CardGridView::layOut(bool dropAll) {
    const int width = viewport()->width() - 2 * m_form.padding;
    const int columns = m_form.columnsFor(width);
    const int cardWidth = std::max(0, (width - m_form.gap * (columns - 1)) / columns);
    const int count = m_model != nullptr ? m_model->rowCount() : 0;
    const int rows = (count + columns - 1) / columns;
    const int height = 2 * m_form.padding + rows * m_form.height + std::max(0, rows - 1) * m_form.gap;
    if (dropAll) {
        dropCards();
    }
    const bool newCells = columns != m_columns || cardWidth != m_cardWidth;
    // Both are set before the resize, as a content of another height can move the scroll bar and
    // so run layCards before resize returns.
    m_columns = columns;
    m_cardWidth = cardWidth;
    widget()->resize(viewport()->width(), height);
    if (newCells && m_cardWidth > 0) {
        // A search that ends the scrolling widens the cells by the scroll bar: the cards move to them.
        const QList<int> shownRows = m_shown.keys();
        for (const int row : shownRows) {
            placeCard(row, m_shown.value(row));
        }
    }
    layCards();
}

void CardGridView::dropCards() {
    for (QWidget* card : std::as_const(m_shown)) {
        dropCard(card);
    }
    m_shown.clear();
    for (QWidget* card : std::as_const(m_kept)) {
        dropCard(card);
    }
    m_kept.clear();
}

void CardGridView::keepCards() {
    // A reset has always moved the focus off the grid: a focused card kept would hold it there.
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && widget()->isAncestorOf(focused)) {
        dropCards();
        return;
    }
    // The model still holds its old rows here; after the reset the keys of these cards could no
    // longer be read.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        const QString key = m_model->index(it.key(), 0).data(kItemKeyRole).toString();
        if (key.isEmpty()) {
            dropCard(it.value());
        } else {
            // Rows with equal keys each keep their entry in a multi-hash; in a plain hash the
            // second card would overwrite the first, which nothing would then drop.
            m_kept.insert(key, it.value());
        }
    }
    m_shown.clear();
}

void CardGridView::onModelReset() {
    // Back to the top first, so that the cards are laid once, for the rows shown there.
    verticalScrollBar()->setValue(0);
    layOut(false);
    // layCards empties m_kept itself, so cards are left here only when it returned early, as at a
    // card width of 0.
    for (QWidget* card : std::as_const(m_kept)) {
        dropCard(card);
    }
    m_kept.clear();
    // Cards found again by key may have changed places, and layCards orders the cards only when it
    // hands over spare ones.
    orderCards();
}

void CardGridView::orderCards() {
    QList<int> rows = m_shown.keys();
    std::sort(rows.begin(), rows.end());
    QWidget* previous = nullptr;
    for (const int row : std::as_const(rows)) {
        QWidget* card = m_shown.value(row);
        card->raise();
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, card);
        }
        previous = card;
    }
}

QWidget* CardGridView::keptCardFor(int row) {
    if (m_kept.isEmpty()) {
        return nullptr;
    }
    const QModelIndex index = m_model->index(row, 0);
    const auto kept = m_kept.find(index.data(kItemKeyRole).toString());
    if (kept == m_kept.end()) {
        return nullptr;
    }
    QWidget* card = kept.value();
    m_kept.erase(kept);
    m_cards->update(card, index, {});
    return card;
}

// With a row step of 110, padding 16, 4 columns and a viewport 300 high scrolled to 250, the grid
// rows in view are 234 / 110 = 2 to 534 / 110 = 4, so model rows 8 to 19. An empty model gives a
// last row of -1: the shown cards go and none is placed.
void CardGridView::layCards() {
    if (m_cardWidth <= 0 || m_model == nullptr) {
        return;
    }
    const int rowStep = m_form.height + m_form.gap;
    const int top = verticalScrollBar()->value();
    const int firstRow = std::max(0, (top - m_form.padding) / rowStep);
    const int lastRow = std::max(0, (top + viewport()->height() - m_form.padding) / rowStep);
    const int first = firstRow * m_columns;
    const int last = std::min(m_model->rowCount() - 1, (lastRow + 1) * m_columns - 1);
    // The cards of rows gone from view, for the rows that came into it; a focused one goes, or the
    // focus would move to another row.
    QList<QWidget*> spare;
    const QWidget* focused = QApplication::focusWidget();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() < first || it.key() > last) {
            QWidget* card = it.value();
            if (focused != nullptr && (card == focused || card->isAncestorOf(focused))) {
                dropCard(card);
            } else {
                spare.append(card);
            }
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    // The rows that had their cards in view before a reset take them first, whatever cards are left
    // then go to the others.
    QList<int> bare;
    for (int row = first; row <= last; ++row) {
        if (m_shown.contains(row)) {
            continue;
        }
        if (QWidget* card = keptCardFor(row)) {
            placeCard(row, card);
        } else {
            bare.append(row);
        }
    }
    for (auto it = m_kept.begin(); it != m_kept.end(); it = m_kept.erase(it)) {
        spare.append(it.value());
    }
    // Worked out before the loop below, which takes cards out of spare.
    const bool handedOver = !bare.isEmpty() && !spare.isEmpty();
    for (const int row : std::as_const(bare)) {
        const QModelIndex index = m_model->index(row, 0);
        QWidget* card = nullptr;
        if (!spare.isEmpty()) {
            card = spare.takeLast();
            m_cards->update(card, index, {});
        } else {
            card = m_cards->create(index, widget());
        }
        placeCard(row, card);
    }
    for (QWidget* card : std::as_const(spare)) {
        dropCard(card);
    }
    if (handedOver) {
        orderCards();
    }
}

// With 4 columns of 152 by 100, gap 10 and padding 16, row 9 is grid row 2, column 1, at x = 16 +
// 162 = 178 and y = 16 + 220 = 236. Another card at the row would be overwritten in m_shown
// without being dropped, so the row must be bare or already hold this card.
void CardGridView::placeCard(int row, QWidget* card) {
    const int rowStep = m_form.height + m_form.gap;
    const int gridRow = row / m_columns;
    const int column = row % m_columns;
    card->setGeometry(m_form.padding + column * (m_cardWidth + m_form.gap),
                      m_form.padding + gridRow * rowStep, m_cardWidth, m_form.height);
    card->show();
    m_shown.insert(row, card);
}

void CardGridView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it.key() >= topLeft.row() && it.key() <= bottomRight.row()) {
            m_cards->update(it.value(), m_model->index(it.key(), 0), roles);
        }
    }
}

} // namespace tepali
