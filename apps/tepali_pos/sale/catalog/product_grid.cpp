/*
 * Connects the catalogue's model to a grid of product tiles. The grid asks ProductTiles to create
 * a tile for an index or to update one it has, and the tiles read the product, category and count
 * from the model by row. A tap goes back out as the grid's productChosen signal.
 */
#include "apps/tepali_pos/sale/catalog/product_grid.h"

#include "apps/tepali_pos/sale/catalog/catalogue_products_model.h"
#include "apps/tepali_pos/sale/catalog/product_card.h"

namespace tepali {

namespace {

// The header writes these sizes as plain numbers, so the build stops here if the tile's own sizes
// move away from 220 and 164.
static_assert(ProductGrid::kForm.maxWidth == ProductCard::kMaxWidth);
static_assert(ProductGrid::kForm.height == ProductCard::kHeight);

/// The product tiles of the grid: a tap reports the tile's product and place.
class ProductTiles : public CardGridCards {
public:
    ProductTiles(ProductGrid& grid, const CatalogueProductsModel& products,
                 std::function<std::optional<QString>(const Product&)> photoOf)
        : m_grid(grid)
        , m_products(products)
        , m_photoOf(std::move(photoOf)) {}

    QWidget* create(const QModelIndex& index, QWidget* parent) const override {
        const int row = index.row();
        const Product& product = m_products.productAt(row);
        auto* card = new ProductCard(product, m_products.categoryAt(row), m_photoOf(product),
                                     m_products.inTicketAt(row), parent);
        // The product is read from the tile at the moment of the tap, not when connecting: update
        // may have given the tile another product since.
        QObject::connect(card, &QAbstractButton::clicked, &m_grid, [grid = &m_grid, card] {
            Q_EMIT grid->productChosen(card->product(), QRect(card->mapToGlobal(QPoint(0, 0)), card->size()));
        });
        return card;
    }

    void update(QWidget* card, const QModelIndex& index, const QList<int>& roles) const override {
        auto* tile = static_cast<ProductCard*>(card);
        const int row = index.row();
        // A change of the count alone skips the product and its photo lookup. Any other list of
        // roles, also an empty one, which in Qt means that everything may have changed, shows the
        // product again.
        if (roles != QList<int>{CatalogueProductsModel::InTicketRole}) {
            const Product& product = m_products.productAt(row);
            tile->setProduct(product, m_products.categoryAt(row), m_photoOf(product));
        }
        tile->setInTicket(m_products.inTicketAt(row));
    }

private:
    ProductGrid& m_grid;
    const CatalogueProductsModel& m_products;
    std::function<std::optional<QString>(const Product&)> m_photoOf;
};

} // namespace

ProductGrid::ProductGrid(CatalogueProductsModel& products,
                         std::function<std::optional<QString>(const Product&)> photoOf, QWidget* parent)
    : CardGridView(kForm, std::make_unique<ProductTiles>(*this, products, std::move(photoOf)), parent) {
    setObjectName(QStringLiteral("grilla-productos"));
    // Must be the model the tiles read from, because they reduce an index to its row.
    setModel(&products);
}

} // namespace tepali
