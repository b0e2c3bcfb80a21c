#include "tepali_data/catalog/catalog_mapper.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QByteArrayView>
#include <QHash>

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

/// The UTF-8 bytes of a text under `key`; none when absent or not a text. The rows outlive the build,
/// so keys matched between rows need no copy of their own.
std::optional<QByteArrayView> utf8Text(const Json& row, std::string_view key) {
    const Json* value = presentField(row, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    const std::string& bytes = value->get_ref<const std::string&>();
    return QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

/// The same for a required text, failing as `text` fails.
QByteArrayView requiredUtf8(const Json& row, std::string_view key) {
    const auto bytes = utf8Text(row, key);
    if (!bytes) {
        JsonFields(row, kRow).missing(key);
    }
    return *bytes;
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

/// The ids of the catalogue's categories by their UTF-8 bytes: a product finds its category without a
/// text of its own, and shares the category's.
using CategoryIds = QHash<QByteArrayView, QString>;

QList<ProductCategory> categoriesOf(const TableRows& tables, CategoryIds& ids) {
    QList<ProductCategory> categories;
    for (const Json* row : sorted(activeRows(tables.categories), "name")) {
        categories.append(ProductCategory(text(*row, "id"), text(*row, "name"), text(*row, "color"),
                                          int(wholeOrZero(*row, "sort_order", kIntRange))));
        ids.insert(requiredUtf8(*row, "id"), categories.constLast().id());
    }
    return categories;
}

ModifierOption optionOf(const Json& row) {
    return ModifierOption(text(row, "id"), text(row, "name"), Money(wholeOrZero(row, "extra_price_cents")),
                          isTrue(row, "track_stock"), int(wholeOrZero(row, "stock_qty", kIntRange)));
}

/// The option groups that have active options, by the UTF-8 bytes of their id.
QHash<QByteArrayView, Modifier> modifiersOf(const TableRows& tables) {
    QHash<QString, Rows> optionsByModifier;
    for (const Json* row : activeRows(tables.options)) {
        optionsByModifier[text(*row, "modifier_id")].append(row);
    }
    QHash<QByteArrayView, Modifier> modifiers;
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
        modifiers.insert(requiredUtf8(row, "id"), Modifier(std::move(fields)));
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

/// The tags of product rows, each set built once and shared by every product that has it: a catalogue
/// of thousands of dishes holds a few distinct sets, and a list for each dish would be an allocation
/// for each. The codes are matched on the rows' UTF-8 bytes.
class TagSets {
public:
    TagSets() {
        const auto& entries = EnumTable<ProductTag>::entries;
        static_assert(EnumTable<ProductTag>::entries.size() < 8, "a set is kept for every combination");
        m_sets.resize(qsizetype(1) << entries.size());
        for (qsizetype mask = 0; mask < m_sets.size(); ++mask) {
            for (std::size_t tag = 0; tag < entries.size(); ++tag) {
                if ((mask & (qsizetype(1) << tag)) != 0) {
                    m_sets[mask].append(entries[tag].value);
                }
            }
        }
    }

    /// The tags of `row` in the enumeration's order, each once; unknown codes are left out.
    QList<ProductTag> of(const Json& row) const {
        const Json* list = JsonFields(row, kRow).list("tags");
        qsizetype mask = 0;
        if (list != nullptr) {
            const auto& entries = EnumTable<ProductTag>::entries;
            for (std::size_t tag = 0; tag < entries.size(); ++tag) {
                const auto named = [code = entries[tag].code](const Json& element) {
                    return element.is_string() && element.get_ref<const std::string&>() == code;
                };
                if (std::any_of(list->begin(), list->end(), named)) {
                    mask |= qsizetype(1) << tag;
                }
            }
        }
        return m_sets[mask];
    }

private:
    /// Indexed by the set's bits, a bit an entry of the enumeration's table.
    QList<QList<ProductTag>> m_sets;
};

/// A product row the catalogue keeps, with what its filter and its sort already read.
struct KeptProduct {
    SortKey key;
    /// Whether its "name" is a text, which `key.label` then holds.
    bool named;
    QString categoryId;
    const Json* row;
    /// Its option groups in `LinkGroups`; none without a text "id".
    qsizetype group = -1;
};

QList<KeptProduct> keptProducts(const TableRows& tables, const CategoryIds& categoryIds) {
    QList<KeptProduct> kept;
    kept.reserve(tables.products.size());
    for (const Json& row : tables.products) {
        if (!isNotFalse(row, "active") || presentField(row, "deleted_at") != nullptr) {
            continue;
        }
        const auto categoryBytes = utf8Text(row, "category_id");
        const auto categoryId = categoryBytes ? categoryIds.constFind(*categoryBytes) : categoryIds.cend();
        if (categoryId == categoryIds.cend()) {
            continue;
        }
        auto name = exactText(row, "name");
        const bool named = name.has_value();
        kept.append({{wholeOrZero(row, "sort_order"), named ? std::move(*name) : QString()},
                     named,
                     *categoryId,
                     &row});
    }
    return kept;
}

/// The option groups of every kept product, one run of them a distinct product id, each run in link
/// order (by "sort_order", then "name").
class LinkGroups {
public:
    /// Reads the links in row order (the first without a text "product_id" fails the build) and sets
    /// on each product the run of its id. One stable sort by run, then link order, gives each run the
    /// order that sorting its links apart would give, without a list for every product.
    LinkGroups(const TableRows& tables, const QHash<QByteArrayView, Modifier>& modifiers,
               QList<KeptProduct>& products) {
        QHash<QByteArrayView, qsizetype> groupOfId;
        groupOfId.reserve(products.size());
        for (KeptProduct& product : products) {
            if (const auto id = utf8Text(*product.row, "id")) {
                auto found = groupOfId.find(*id);
                if (found == groupOfId.end()) {
                    found = groupOfId.insert(*id, groupOfId.size());
                }
                product.group = *found;
            }
        }
        struct Link {
            qsizetype group;
            SortKey key;
            const Modifier* modifier;
        };
        std::vector<Link> links;
        links.reserve(std::size_t(tables.links.size()));
        for (const Json& row : tables.links) {
            SortKey key = sortKey(row, "name");
            const auto group = groupOfId.constFind(requiredUtf8(row, "product_id"));
            const auto modifierId = utf8Text(row, "modifier_id");
            const auto modifier = modifierId ? modifiers.constFind(*modifierId) : modifiers.constEnd();
            if (group != groupOfId.cend() && modifier != modifiers.constEnd()) {
                links.push_back({*group, std::move(key), &*modifier});
            }
        }
        std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) {
            return a.group != b.group ? a.group < b.group : a.key < b.key;
        });
        QList<const Modifier*> runs;
        runs.reserve(qsizetype(links.size()));
        QList<qsizetype> starts(groupOfId.size() + 1, 0);
        for (const Link& link : links) {
            runs.append(link.modifier);
            ++starts[link.group + 1];
        }
        for (qsizetype group = 0; group < groupOfId.size(); ++group) {
            starts[group + 1] += starts[group];
        }
        shareEqualRuns(runs, starts);
    }

    /// The option groups of `product`, in link order.
    QList<Modifier> of(const KeptProduct& product) const {
        return product.group < 0 ? QList<Modifier>() : m_lists[product.group];
    }

private:
    /// Builds the list of each run once: dishes of a kind link the same option groups, and one list
    /// shared by all of them spares an allocation for each dish. Runs are compared by their pointers.
    void shareEqualRuns(const QList<const Modifier*>& runs, const QList<qsizetype>& starts) {
        QHash<QByteArrayView, qsizetype> firstWithRun;
        m_lists.resize(starts.size() - 1);
        for (qsizetype group = 0; group < m_lists.size(); ++group) {
            const qsizetype length = starts[group + 1] - starts[group];
            const QByteArrayView run(reinterpret_cast<const char*>(runs.constData() + starts[group]),
                                     length * qsizetype(sizeof(const Modifier*)));
            const auto first = firstWithRun.constFind(run);
            if (first != firstWithRun.cend()) {
                m_lists[group] = m_lists[*first];
                continue;
            }
            firstWithRun.insert(run, group);
            m_lists[group].reserve(length);
            for (qsizetype link = starts[group]; link < starts[group + 1]; ++link) {
                m_lists[group].append(*runs[link]);
            }
        }
    }

    /// The option groups of each run.
    QList<QList<Modifier>> m_lists;
};

QList<Product> productsOf(const TableRows& tables, const CategoryIds& categoryIds,
                          const QHash<QByteArrayView, Modifier>& modifiers) {
    QList<KeptProduct> kept = keptProducts(tables, categoryIds);
    const LinkGroups links(tables, modifiers, kept);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const KeptProduct& a, const KeptProduct& b) { return a.key < b.key; });
    const TagSets tags;
    QList<Product> products;
    products.reserve(kept.size());
    for (KeptProduct& product : kept) {
        const Json& row = *product.row;
        Product::Fields fields;
        fields.id = text(row, "id");
        fields.name = product.named ? std::move(product.key.label) : text(row, "name");
        fields.categoryId = std::move(product.categoryId);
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
        fields.modifiers = links.of(product);
        fields.tags = tags.of(row);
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
    CategoryIds categoryIds;
    fields.categories = categoriesOf(tables, categoryIds);
    const QHash<QByteArrayView, Modifier> modifiers = modifiersOf(tables);
    fields.products = productsOf(tables, categoryIds, modifiers);
    fields.paymentMethods = paymentMethodsOf(tables);
    fields.tables = tablesOf(tables);
    fields.discounts = discountsOf(tables);
    return CatalogSnapshot(std::move(fields));
}

} // namespace tepali
