/*
 * Gives test products a counted stock: an id found in `units`, whether of a product or of a
 * modifier option, gets tracking and that quantity, and the others keep the stock they had. With
 * p1 mapped to 3, product p1 tracks 3 units.
 */
#include "apps/tepali_pos/data/testing/counted_stock.h"

namespace tepali::test {

QList<Product> withCountedStock(QList<Product> products, const QHash<QString, int>& units) {
    for (Product& product : products) {
        Product::Fields fields = product.fields();
        if (units.contains(fields.id)) {
            fields.trackStock = true;
            fields.stockQty = units.value(fields.id);
        }
        // Options are looked up by their own ids, so one can be counted while its product is not.
        for (Modifier& modifier : fields.modifiers) {
            QList<ModifierOption> options = modifier.options();
            for (ModifierOption& option : options) {
                if (units.contains(option.id())) {
                    option = ModifierOption(option.id(), option.name(), option.extraPrice(), true,
                                            units.value(option.id()));
                }
            }
            // The options were changed in a copy, so the modifier is rebuilt around it; otherwise
            // the counts would be lost.
            modifier = Modifier({.id = modifier.id(),
                                 .name = modifier.name(),
                                 .options = options,
                                 .required = modifier.required(),
                                 .selectionType = modifier.selectionType(),
                                 .min = modifier.min(),
                                 .max = modifier.max()});
        }
        product = Product(fields);
    }
    return products;
}

} // namespace tepali::test
