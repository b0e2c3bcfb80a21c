/*
 * Lays the values set during a run over products that themselves stay unchanged. The setters
 * record values by id in three hashes, and `over` reads them to build a changed copy, so a product
 * obtained earlier does not follow later settings and has to be passed through `over` again.
 */
#include "apps/tepali_pos/data/demo/demo_stock.h"

#include <utility>

#include <QList>

namespace tepali {

Product DemoStock::over(const Product& product) const {
    const QString& id = product.id();
    // The option test is not tied to this product: once any option has a count, every product
    // takes the longer path and has its modifiers rebuilt.
    if (!m_availability.contains(id) && !m_productStock.contains(id) && m_optionStock.isEmpty()) {
        return product;
    }
    Product::Changes changes;
    // Asks for the key and not the value, because a stored false, like a stock of 0 below, is a
    // real setting.
    if (m_availability.contains(id)) {
        changes.available = m_availability.value(id);
    }
    if (m_productStock.contains(id)) {
        changes.stockQty = m_productStock.value(id);
    }
    if (!m_optionStock.isEmpty()) {
        QList<Modifier> modifiers;
        for (const Modifier& modifier : product.modifiers()) {
            QList<ModifierOption> options;
            for (const ModifierOption& option : modifier.options()) {
                // An option without a count of its own keeps its stock. If two options hold 5 and
                // 8 and only the first was set to 3, they come out as 3 and 8.
                options.append(ModifierOption(option.id(), option.name(), option.extraPrice(),
                                              option.trackStock(),
                                              m_optionStock.value(option.id(), option.stockQty())));
            }
            Modifier::Fields fields{.id = modifier.id(),
                                    .name = modifier.name(),
                                    .options = options,
                                    .required = modifier.required(),
                                    .selectionType = modifier.selectionType(),
                                    .min = modifier.min(),
                                    .max = modifier.max()};
            modifiers.append(Modifier(std::move(fields)));
        }
        changes.modifiers = modifiers;
    }
    return product.copyWith(changes);
}

void DemoStock::setAvailable(const QString& productId, bool available) {
    m_availability.insert(productId, available);
}

void DemoStock::setProductStock(const QString& productId, int count) {
    // The count is the new total, not a difference: setting 10 and then 7 leaves 7.
    m_productStock.insert(productId, count);
}

void DemoStock::setOptionStock(const QString& optionId, int count) {
    m_optionStock.insert(optionId, count);
}

} // namespace tepali
