#pragma once

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "bench/menu_numbers.h"

namespace tepali::bench {

inline Modifier groupOf(int number) {
    QList<ModifierOption> options;
    for (int o = 0; o < 4; ++o) {
        options.append(ModifierOption(numbered("o", number * 4 + o), numbered("Opción", o), Money(150 * o)));
    }
    return Modifier(
        Modifier::Fields{.id = numbered("m", number),
                         .name = numbered("Modificador", number),
                         .options = options,
                         .required = number % 2 == 0,
                         .selectionType = number % 3 == 0 ? SelectionType::multiple : SelectionType::single,
                         .max = 2});
}

/// The demonstration with the menu of a busy restaurant (40 categories, 2,000 dishes with three
/// option groups each, one in ten sold out: switched off or out of stock), carried through the
/// products hook; the first `plainProducts` dishes have no options.
class LargeMenuBackend : public DemoBackend {
public:
    explicit LargeMenuBackend(int plainProducts = 0) {
        for (int c = 0; c < categoryCount; ++c) {
            m_categories.append(
                ProductCategory(numbered("c", c), numbered("Categoría", c), QStringLiteral("#aa3300"), c));
        }
        for (int p = 0; p < productCount; ++p) {
            QList<Modifier> groups;
            for (int k = 0; k < modifiersPerProduct && p >= plainProducts; ++k) {
                groups.append(groupOf((p + k * 97) % 300));
            }
            m_products.append(Product(Product::Fields{.id = numbered("p", p),
                                                      .name = numbered("Plato", (p * 7919) % productCount),
                                                      .categoryId = numbered("c", p % categoryCount),
                                                      .price = Money(1500 + p),
                                                      .modifiers = groups,
                                                      .tags = {ProductTag::promo},
                                                      .available = p % 20 != 10,
                                                      .trackStock = p % 5 == 0,
                                                      .stockQty = p % 10 == 5 ? 0 : 20}));
        }
    }

    QList<ProductCategory> categories() const override { return m_categories; }
    /// One unit of the first dish sold: the shown list changes and the grid is built anew.
    void sellFirst() {
        const Product first = m_products.first();
        m_products[0] = first.copyWith({.stockQty = first.stockQty() > 1 ? first.stockQty() - 1 : 20});
    }
    QList<Product> products() const override { return m_products; }

private:
    QList<ProductCategory> m_categories;
    QList<Product> m_products;
};

} // namespace tepali::bench
