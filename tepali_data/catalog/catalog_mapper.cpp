#include "tepali_data/catalog/catalog_mapper.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QSet>

#include "tepali_core/base/json_fields.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {
namespace {

// Mirrored configuration rows, as the back office may have written them.
constexpr JsonRecord kRow{"una fila del catálogo"};

/// A required text, an empty one included.
QString text(const Json& row, std::string_view key) {
    return JsonFields(row, kRow).requiredText(key);
}

struct SortKey {
    qint64 sortOrder;
    QString label;

    bool operator<(const SortKey& other) const {
        if (sortOrder != other.sortOrder) {
            return sortOrder < other.sortOrder;
        }
        return label < other.label;
    }
};

SortKey sortKey(const Json& row, std::string_view labelKey) {
    return {wholeOrZero(row, "sort_order"), exactText(row, labelKey).value_or(QString())};
}

// Rows are handled by address: the mirrored tables outlive the build, and a large catalogue is not
// copied row by row at every grouping and sorting step.
using Rows = QList<const Json*>;

// Sorts with keys read once per row, so that large tables cost one read per row, not per comparison.
Rows sorted(const Rows& rows, std::string_view labelKey) {
    QList<std::pair<SortKey, const Json*>> keyed;
    keyed.reserve(rows.size());
    for (const Json* row : rows) {
        keyed.append({sortKey(*row, labelKey), row});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Rows result;
    result.reserve(keyed.size());
    for (const auto& entry : keyed) {
        result.append(entry.second);
    }
    return result;
}

Rows activeRows(const QList<Json>& rows) {
    Rows kept;
    for (const Json& row : rows) {
        if (isNotFalse(row, "active")) {
            kept.append(&row);
        }
    }
    return kept;
}

// The rows of one table, kept alive for the whole build.
struct TableRows {
    explicit TableRows(const MirrorTables& mirror)
        : categories(mirror.rows("categories"))
        , products(mirror.rows("products"))
        , modifiers(mirror.rows("modifiers"))
        , options(mirror.rows("modifier_options"))
        , links(mirror.rows("product_modifiers"))
        , paymentMethods(mirror.rows("payment_methods"))
        , areas(mirror.rows("dining_areas"))
        , diningTables(mirror.rows("dining_tables"))
        , discounts(mirror.rows("discounts")) {}

    const QList<Json> categories;
    const QList<Json> products;
    const QList<Json> modifiers;
    const QList<Json> options;
    const QList<Json> links;
    const QList<Json> paymentMethods;
    const QList<Json> areas;
    const QList<Json> diningTables;
    const QList<Json> discounts;
};

QList<ProductCategory> categoriesOf(const TableRows& tables) {
    QList<ProductCategory> categories;
    for (const Json* row : sorted(activeRows(tables.categories), "name")) {
        categories.append(ProductCategory(text(*row, "id"), text(*row, "name"), text(*row, "color"),
                                          int(wholeOrZero(*row, "sort_order", kIntRange))));
    }
    return categories;
}

ModifierOption optionOf(const Json& row) {
    return ModifierOption(text(row, "id"), text(row, "name"), Money(wholeOrZero(row, "extra_price_cents")),
                          isTrue(row, "track_stock"), int(wholeOrZero(row, "stock_qty", kIntRange)));
}

QHash<QString, Modifier> modifiersOf(const TableRows& tables) {
    QHash<QString, Rows> optionsByModifier;
    for (const Json* row : activeRows(tables.options)) {
        optionsByModifier[text(*row, "modifier_id")].append(row);
    }
    QHash<QString, Modifier> modifiers;
    for (const Json& row : tables.modifiers) {
        const QString id = text(row, "id");
        const Rows optionRows = sorted(optionsByModifier.value(id), "name");
        if (optionRows.isEmpty()) {
            continue;
        }
        Modifier::Fields fields;
        fields.id = id;
        fields.name = text(row, "name");
        fields.required = isTrue(row, "is_required");
        fields.selectionType = exactText(row, "selection") == codeOf(SelectionType::multiple)
                                   ? SelectionType::multiple
                                   : SelectionType::single;
        fields.min = int(wholeOrZero(row, "min_selected", kIntRange));
        if (presentField(row, "max_selected") != nullptr) {
            fields.max = int(wholeOrZero(row, "max_selected", kIntRange));
        }
        for (const Json* option : optionRows) {
            fields.options.append(optionOf(*option));
        }
        modifiers.insert(id, Modifier(std::move(fields)));
    }
    return modifiers;
}

/// The price of a product row; none when "price_cents" is there but holds no whole number of
/// céntimos (null, a word, a fraction, a number beyond `Money`), which read as 0 would sell the dish
/// for free. Without the key it reads 0, like the other numbers.
std::optional<Money> priceOf(const Json& row) {
    const auto found = row.find("price_cents");
    if (found == row.end()) {
        return Money::zero;
    }
    const std::optional<qint64> cents = exactWhole(*found);
    return cents ? std::optional<Money>(Money(*cents)) : std::nullopt;
}

QList<ProductTag> tagsOf(const Json& row) {
    QStringList codes;
    if (const Json* tags = JsonFields(row, kRow).list("tags")) {
        for (const Json& element : *tags) {
            if (element.is_string()) {
                codes.append(QString::fromStdString(element.get<std::string>()));
            }
        }
    }
    return productTagsFromCodes(codes);
}

QList<Product> productsOf(const TableRows& tables, const QSet<QString>& categoryIds,
                          const QHash<QString, Modifier>& modifiers) {
    // Sorted once as a whole and then grouped: a stable sort keeps each product's links in the order
    // that sorting them apart would give, without a sort and its lists for every product.
    struct Link {
        SortKey key;
        QString productId;
        const Json* row;
    };
    std::vector<Link> links;
    links.reserve(std::size_t(tables.links.size()));
    for (const Json& row : tables.links) {
        links.push_back({sortKey(row, "name"), text(row, "product_id"), &row});
    }
    std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.key < b.key; });
    QHash<QString, Rows> linksByProduct;
    for (const Link& link : links) {
        linksByProduct[link.productId].append(link.row);
    }
    Rows kept;
    for (const Json& row : tables.products) {
        const auto categoryId = exactText(row, "category_id");
        if (isNotFalse(row, "active") && presentField(row, "deleted_at") == nullptr && categoryId &&
            categoryIds.contains(*categoryId)) {
            kept.append(&row);
        }
    }
    QList<Product> products;
    products.reserve(kept.size());
    for (const Json* product : sorted(kept, "name")) {
        const Json& row = *product;
        Product::Fields fields;
        fields.id = text(row, "id");
        fields.name = text(row, "name");
        fields.categoryId = text(row, "category_id");
        const std::optional<Money> price = priceOf(row);
        if (!price) {
            qCWarning(syncLog).noquote() << "Left the product" << fields.id
                                         << "out of the catalogue: its price_cents is not a whole number";
            continue;
        }
        fields.price = *price;
        const auto imagePath = exactText(row, "image_path");
        if (imagePath && !imagePath->isEmpty()) {
            fields.imagePath = imagePath;
        }
        const auto productLinks = linksByProduct.constFind(fields.id);
        const Rows linkRows = productLinks == linksByProduct.cend() ? Rows() : *productLinks;
        fields.modifiers.reserve(linkRows.size());
        for (const Json* link : linkRows) {
            const auto modifierId = exactText(*link, "modifier_id");
            const auto modifier = modifierId ? modifiers.constFind(*modifierId) : modifiers.constEnd();
            if (modifier != modifiers.constEnd()) {
                fields.modifiers.append(*modifier);
            }
        }
        fields.tags = tagsOf(row);
        fields.available = isNotFalse(row, "available");
        fields.openPrice = isTrue(row, "open_price");
        fields.trackStock = isTrue(row, "track_stock");
        fields.stockQty = int(wholeOrZero(row, "stock_qty", kIntRange));
        products.append(Product(std::move(fields)));
    }
    return products;
}

QList<BusinessPaymentMethod> paymentMethodsOf(const TableRows& tables) {
    QList<BusinessPaymentMethod> methods;
    for (const Json* method : sorted(activeRows(tables.paymentMethods), "name")) {
        const Json& row = *method;
        // Payments refer to a method by its code; the id only has to be there.
        text(row, "id");
        const QString code = text(row, "code");
        const QString name = text(row, "name");
        const PaymentKind kind = paymentKindFromCode(exactText(row, "kind").value_or(QString()));
        methods.append(BusinessPaymentMethod(PaymentMethod(code, name, kind)));
    }
    return methods;
}

QList<TableSpot> tablesOf(const TableRows& tables) {
    struct Area {
        qsizetype position;
        QString name;
    };
    QHash<QString, Area> areas;
    const Rows areaRows = sorted(activeRows(tables.areas), "name");
    for (qsizetype position = 0; position < areaRows.size(); ++position) {
        areas.insert(text(*areaRows[position], "id"), {position, text(*areaRows[position], "name")});
    }
    QList<Rows> rowsByArea(areaRows.size());
    for (const Json* row : activeRows(tables.diningTables)) {
        const auto areaId = exactText(*row, "area_id");
        const auto area = areaId ? areas.constFind(*areaId) : areas.constEnd();
        if (area != areas.constEnd()) {
            rowsByArea[area->position].append(row);
        }
    }
    QList<TableSpot> spots;
    for (qsizetype position = 0; position < areaRows.size(); ++position) {
        const QString areaName = text(*areaRows[position], "name");
        for (const Json* row : sorted(rowsByArea[position], "label")) {
            spots.append(TableSpot(text(*row, "id"), text(*row, "label"), areaName));
        }
    }
    return spots;
}

QList<Discount> discountsOf(const TableRows& tables) {
    QList<Discount> discounts;
    for (const Json* discount : activeRows(tables.discounts)) {
        const Json& row = *discount;
        const auto kind =
            tryFromCode<DiscountKind>(JsonFields(row, kRow).optionalText("kind").value_or(QString()));
        const qint64 value = wholeOrZero(row, "value");
        if (!kind || value < 1) {
            continue;
        }
        discounts.append(Discount(text(row, "id"), text(row, "name"), *kind, value));
    }
    std::stable_sort(discounts.begin(), discounts.end(),
                     [](const Discount& a, const Discount& b) { return a.name() < b.name(); });
    return discounts;
}

} // namespace

const QStringList& CatalogMapper::tables() {
    static const QStringList names = {
        "businesses",        "categories",      "products",     "modifiers",     "modifier_options",
        "product_modifiers", "payment_methods", "dining_areas", "dining_tables", "discounts"};
    return names;
}

CatalogSnapshot CatalogMapper::build(const MirrorTables& rowsByTable) {
    CatalogSnapshot::Fields fields;
    const QList<Json> businesses = rowsByTable.rows("businesses");
    if (!businesses.isEmpty()) {
        fields.businessName = text(businesses.constFirst(), "name");
    }
    const TableRows tables(rowsByTable);
    fields.categories = categoriesOf(tables);
    QSet<QString> categoryIds;
    for (const ProductCategory& category : std::as_const(fields.categories)) {
        categoryIds.insert(category.id());
    }
    const QHash<QString, Modifier> modifiers = modifiersOf(tables);
    fields.products = productsOf(tables, categoryIds, modifiers);
    fields.paymentMethods = paymentMethodsOf(tables);
    fields.tables = tablesOf(tables);
    fields.discounts = discountsOf(tables);
    return CatalogSnapshot(std::move(fields));
}

} // namespace tepali
