#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QScrollArea>

#include "tepali_core/catalog/catalog.h"

namespace tepali {

class PosData;
class ProductCard;
class TicketEditor;

/// The catalogue's grid: tiles at most 220 wide and 164 high, 12 apart, built only as their rows
/// scroll into view. Each tile shows how many of its product the ticket under edit holds (voided
/// lines left out) and is drawn again when that ticket changes.
class ProductGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    ProductGrid(PosData& model, QList<Product> products, const TicketEditor* ticket,
                std::function<void(const Product&, QWidget*)> onTap,
                std::function<std::optional<QString>(const Product&)> photoOf, QWidget* parent = nullptr);

    /// Columns for the width: the width over 232, rounded up, at least 1.
    static int columnsFor(int width);
    /// The units of each product on the ticket's lines that are not voided.
    static QHash<QString, int> countsOf(const QList<class TicketItem>& items);

    const QList<Product>& products() const { return m_products; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /// Builds the tiles of the rows in view and drops the others.
    void layTiles();
    /// Draws every built tile again from the ticket.
    /// The units of each dish on the ticket under edit, its voided lines aside.
    QHash<QString, int> countsOnTicket() const;
    void recount();
    void dropTiles();

    PosData& m_data;
    QList<Product> m_products;
    const TicketEditor* m_ticket;
    std::function<void(const Product&, QWidget*)> m_onTap;
    std::function<std::optional<QString>(const Product&)> m_photoOf;
    QHash<QString, int> m_counts;
    QHash<int, ProductCard*> m_tiles;
    int m_columns = 1;
    int m_tileWidth = 0;
};

} // namespace tepali
