/*
 * Turns catalogue products and modifier options into one row type, so that both can be listed
 * alike. An empty product field marks an option row, and soldOut and statusText branch on it.
 */
#include "apps/tepali_pos/settings/items/item_row.h"

#include <utility>

namespace tepali {

ItemSection ItemSection::options() {
    return {QStringLiteral("opciones-con-stock"), QStringLiteral("Opciones con stock"), std::nullopt};
}

// An untracked product gets no stock at all instead of 0, which keeps "not counted" apart from
// "none left".
ItemRow ItemRow::of(const Product& product, const ProductCategory& category, std::optional<QString> photo) {
    return {
        .key = QStringLiteral("articulo-") + product.id(),
        .section = {QStringLiteral("categoria-") + category.id(), category.name(), category.color()},
        .id = product.id(),
        .target = StockTarget::product,
        .name = product.name(),
        .product = product,
        .stock = product.trackStock() ? std::optional<qint64>(product.stockQty()) : std::nullopt,
        .photo = std::move(photo),
    };
}

ItemRow ItemRow::of(const QString& modifierName, const ModifierOption& option) {
    return {
        .key = QStringLiteral("opcion-") + option.id(),
        .section = ItemSection::options(),
        .id = option.id(),
        .target = StockTarget::option,
        .name = modifierName + QStringLiteral(": ") + option.name(),
        .product = std::nullopt,
        .stock = option.stockQty(),
        .photo = std::nullopt,
    };
}

// A product answers for itself through isSellable. An option goes by its stock: 1 is still
// available, while 0, a negative count or a missing one is sold out.
bool ItemRow::soldOut() const {
    return product ? !product->isSellable() : stock.value_or(0) < 1;
}

QString ItemRow::statusText() const {
    if (!product) {
        return soldOut() ? name + QStringLiteral(" · Agotado") : name;
    }
    const QString price = product->openPrice() ? QStringLiteral("Precio libre") : product->price().format();
    return price + QStringLiteral(" · ") +
           (soldOut() ? QStringLiteral("Agotado") : QStringLiteral("Disponible"));
}

} // namespace tepali
