/*
 * Holds the rules of the product catalogue: which options may be chosen, whether a product can be
 * sold and which typed prices are accepted. The two validate methods return a message for the
 * user, or no value when all is well, whereas Modifier::option throws for an unknown id. The
 * constructors store their fields unchecked, and copyWith makes a changed copy and leaves the
 * original as it was.
 */
#include "tepali_core/catalog/catalog.h"

#include <utility>

#include <QSet>

#include "tepali_core/base/errors.h"

namespace tepali {

SelectionType selectionTypeFromCode(const QString& code) {
    // Any text other than the exact code, even an empty one, falls back to single, which allows at
    // most one option.
    return code == codeOf(SelectionType::multiple) ? SelectionType::multiple : SelectionType::single;
}

QList<ProductTag> productTagsFromCodes(const QStringList& codes) {
    QList<ProductTag> tags;
    // Walking the known tags instead of the codes gives a fixed order, lists a repeated code once
    // and drops unknown ones.
    for (const ProductTag tag : valuesOf<ProductTag>()) {
        if (codes.contains(codeOf(tag))) {
            tags.append(tag);
        }
    }
    return tags;
}

ProductCategory::ProductCategory(QString id, QString name, QString color, int sortOrder)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_color(std::move(color))
    , m_sortOrder(sortOrder) {}

ModifierOption::ModifierOption(QString id, QString name, Money extraPrice, bool trackStock, int stockQty)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_extraPrice(extraPrice)
    , m_trackStock(trackStock)
    , m_stockQty(stockQty) {}

Modifier::Modifier(Fields fields)
    : m(std::move(fields)) {}

std::optional<QString> Modifier::validate(const QStringList& optionIds) const {
    // A set keeps one of each id, so ["a", "a"] shrinks to 1 against 2. Repeats must be refused
    // before the counts below, or one option chosen twice could satisfy a minimum of 2.
    const QSet<QString> chosen(optionIds.cbegin(), optionIds.cend());
    if (chosen.size() != optionIds.size()) {
        return QStringLiteral("Hay una opción repetida en ") + m.name;
    }
    for (const QString& id : optionIds) {
        const bool known = std::any_of(m.options.cbegin(), m.options.cend(),
                                       [&id](const ModifierOption& option) { return option.id() == id; });
        if (!known) {
            return QStringLiteral("Opción no válida en ") + m.name;
        }
    }
    // A required modifier with minimum 0 still needs one option. The minimum also applies when the
    // modifier is not required: with 2, choosing nothing is refused.
    const int minimum = m.required && m.min < 1 ? 1 : m.min;
    if (optionIds.size() < minimum) {
        if (minimum == 1) {
            return QStringLiteral("Elige una opción de ") + m.name;
        }
        return QStringLiteral("Elige al menos %1 opciones de ").arg(minimum) + m.name;
    }
    // A single selection ignores the stored maximum; a multiple one without a maximum has no upper
    // limit.
    const std::optional<int> maximum = m.selectionType == SelectionType::single ? std::optional(1) : m.max;
    if (maximum && optionIds.size() > *maximum) {
        if (*maximum == 1) {
            return QStringLiteral("Solo puedes elegir una opción de ") + m.name;
        }
        return QStringLiteral("Puedes elegir hasta %1 opciones de ").arg(*maximum) + m.name;
    }
    return std::nullopt;
}

const ModifierOption& Modifier::option(const QString& optionId) const {
    for (const ModifierOption& option : m.options) {
        if (option.id() == optionId) {
            // The caller gets a reference into this modifier, so it must not outlive the modifier.
            return option;
        }
    }
    throw InvalidArgumentError(QStringLiteral("Opción desconocida"), QStringLiteral("optionId"), optionId);
}

Product::Product(Fields fields)
    : m(std::move(fields)) {}

bool Product::isSellable() const {
    // The quantity counts only while stock is tracked: an untracked product with quantity 0 can be
    // sold.
    return m.available && !(m.trackStock && m.stockQty < 1);
}

std::optional<ModifierOption> Product::findOption(const QString& optionId) const {
    for (const Modifier& modifier : m.modifiers) {
        for (const ModifierOption& option : modifier.options()) {
            if (option.id() == optionId) {
                // Returns a copy. If two modifiers share an option id, the first in order wins.
                return option;
            }
        }
    }
    return std::nullopt;
}

Product Product::copyWith(const Changes& changes) const {
    // Starting from a full copy means that fields without a change keep their value. An empty
    // modifier list that is present does replace the old one.
    Fields fields = m;
    fields.available = changes.available.value_or(fields.available);
    fields.modifiers = changes.modifiers.value_or(fields.modifiers);
    fields.stockQty = changes.stockQty.value_or(fields.stockQty);
    return Product(std::move(fields));
}

std::optional<QString> OpenPrice::validate(const std::optional<Money>& price) {
    // This must come first, since the comparisons below read the value.
    if (!price) {
        return QStringLiteral("Escribe el precio");
    }
    if (*price < Money(1)) {
        return QStringLiteral("El precio debe ser mayor que cero");
    }
    // The maximum itself is accepted.
    if (*price > maximum) {
        return QStringLiteral("El precio puede ser hasta ") + maximum.format();
    }
    return std::nullopt;
}

} // namespace tepali
