#include "apps/tepali_pos/sale/catalog/product_grid.h"

#include <QScrollBar>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/catalog/product_card.h"

namespace tepali {

namespace {

constexpr int kGridPadding = 16;

ProductCategory fallbackCategory() {
    return ProductCategory(QString(), QStringLiteral("Sin categoría"), QStringLiteral("#6B6876"), 0);
}

} // namespace

ProductGrid::ProductGrid(PosData& model, QList<Product> products, const TicketEditor* ticket,
                         std::function<void(const Product&, QWidget*)> onTap,
                         std::function<std::optional<QString>(const Product&)> photoOf, QWidget* parent)
    : QScrollArea(parent)
    , m_data(model)
    , m_products(std::move(products))
    , m_ticket(ticket)
    , m_onTap(std::move(onTap))
    , m_photoOf(std::move(photoOf)) {
    setObjectName(QStringLiteral("grilla-productos"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    setWidget(content);
    m_counts = countsOnTicket();
    connect(m_ticket, &TicketEditor::ticketChanged, this, &ProductGrid::recount);
}

int ProductGrid::columnsFor(int width) {
    return std::max(1, (width + ProductCard::kMaxWidth + kGap - 1) / (ProductCard::kMaxWidth + kGap));
}

QHash<QString, int> ProductGrid::countsOf(const QList<TicketItem>& items) {
    QHash<QString, int> counts;
    for (const TicketItem& item : items) {
        if (item.status() != ItemStatus::voided) {
            counts[item.productId()] += item.quantity();
        }
    }
    return counts;
}

void ProductGrid::dropTiles() {
    for (ProductCard* tile : std::as_const(m_tiles)) {
        discardLater(tile);
    }
    m_tiles.clear();
}

void ProductGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    const int width = viewport()->width() - 2 * kGridPadding;
    const int columns = columnsFor(width);
    const int tileWidth = std::max(0, (width - kGap * (columns - 1)) / columns);
    const int rows = static_cast<int>((m_products.size() + columns - 1) / columns);
    const int height = 2 * kGridPadding + rows * ProductCard::kHeight + std::max(0, rows - 1) * kGap;
    if (columns != m_columns || tileWidth != m_tileWidth) {
        dropTiles();
        m_columns = columns;
        m_tileWidth = tileWidth;
    }
    widget()->resize(viewport()->width(), height);
    layTiles();
}

void ProductGrid::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    layTiles();
}

void ProductGrid::layTiles() {
    if (m_tileWidth <= 0) {
        return;
    }
    const int rowStep = ProductCard::kHeight + kGap;
    const int top = verticalScrollBar()->value();
    const int firstRow = std::max(0, (top - kGridPadding) / rowStep);
    const int lastRow = std::max(0, (top + viewport()->height() - kGridPadding) / rowStep);
    const int first = firstRow * m_columns;
    const int last = std::min(static_cast<int>(m_products.size()) - 1, (lastRow + 1) * m_columns - 1);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it.key() < first || it.key() > last) {
            discardLater(it.value());
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (m_tiles.contains(index)) {
            continue;
        }
        const Product& product = m_products[index];
        const QString categoryId = product.categoryId();
        const ProductCategory category = m_data.tickets().categoryOf(categoryId).value_or(fallbackCategory());
        auto* card = new ProductCard(product, category, {}, m_photoOf(product), m_counts.value(product.id()),
                                     widget());
        connect(card, &QAbstractButton::clicked, this, [this, card] { m_onTap(card->product(), card); });
        const int row = index / m_columns;
        const int column = index % m_columns;
        card->setGeometry(kGridPadding + column * (m_tileWidth + kGap),
                          kGridPadding + row * (ProductCard::kHeight + kGap), m_tileWidth,
                          ProductCard::kHeight);
        card->show();
        m_tiles.insert(index, card);
    }
}

QHash<QString, int> ProductGrid::countsOnTicket() const {
    const std::optional<Ticket>& ticket = m_ticket->ticket();
    return ticket ? countsOf(ticket->items()) : QHash<QString, int>();
}

void ProductGrid::recount() {
    const QHash<QString, int> counts = countsOnTicket();
    if (counts == m_counts) {
        return;
    }
    m_counts = counts;
    // The tiles show their new counts in place: a new tile costs far more, and a ticket change must
    // reach the screen within a frame beside a large menu.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        it.value()->setInTicket(m_counts.value(m_products[it.key()].id()));
    }
}

} // namespace tepali
