#pragma once

#include <optional>

#include <QString>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/events/stock.h"

namespace tepali {

/// The card a row of the items destination sits in: one a category, then one for the options that
/// count their stock.
struct ItemSection {
    /// "categoria-" and the category's id, or "opciones-con-stock".
    QString key;
    QString title;
    /// The category's colour, drawn as a dot before the title; none for the options' card.
    std::optional<QString> color;

    /// The card of the options that count their stock.
    static ItemSection options();

    bool operator==(const ItemSection&) const = default;
};

/// One row of the items destination: a product of its category, or an option that counts its stock,
/// listed once with the modifier that first offers it.
struct ItemRow {
    /// "articulo-" or "opcion-" and the id.
    QString key;
    ItemSection section;
    /// The product's or option's id, which a stock change and a saving go by.
    QString id;
    StockTarget target = StockTarget::product;
    /// The product's name, or the modifier's and the option's joined by ": ".
    QString name;
    /// The product, for a product row.
    std::optional<Product> product;
    /// The stock counted; none when it is not counted.
    std::optional<qint64> stock;
    /// The product's photo, when it has one.
    std::optional<QString> photo;
    /// Whether a change of its availability or stock is being saved.
    bool saving = false;

    static ItemRow of(const Product& product, const ProductCategory& category, std::optional<QString> photo);
    static ItemRow of(const QString& modifierName, const ModifierOption& option);

    /// A product that cannot be sold, or an option with no stock left.
    bool soldOut() const;
    /// A product's price and state ("S/ 16.00 · Agotado"); an option's name, with " · Agotado" once
    /// none is left.
    QString statusText() const;

    bool operator==(const ItemRow&) const = default;
};

} // namespace tepali
