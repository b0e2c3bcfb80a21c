/*
 * Turns the catalogue, a filter and the ticket's lines into the rows of a flat list. A new
 * catalogue or filter goes through `refilter`, which works on places, the indexes into `m_all`,
 * and resets the list only when the ids shown or their order change. The ticket takes a separate
 * path that only updates counts. Categories, folded names and the two id lookups are made on first
 * need; `setCatalogue` drops those built from the catalogue.
 */
#include "apps/tepali_pos/sale/catalog/catalogue_products_model.h"

#include <QSet>

#include "apps/tepali_pos/common/format/search_text.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

namespace {

ProductCategory uncategorised() {
    const QString grey = QStringLiteral("#6B6876"); // theme: stored as a category's own colour is
    return ProductCategory(QString(), QStringLiteral("Sin categoría"), grey, 0);
}

// Compares ids and length only, so a dish with a new price or stock still counts as the same and
// keeps its row.
bool sameProducts(const QList<Product>& a, const QList<Product>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Product& x, const Product& y) { return x.id() == y.id(); });
}

} // namespace

CatalogueProductsModel::CatalogueProductsModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CatalogueProductsModel::setCatalogue(QList<Product> products, QList<ProductCategory> categories) {
    // The sale screen hands the back end's lists over on every notification of the model; while they are
    // the very lists held, the rows cannot have changed.
    if (products.isSharedWith(m_all) && categories.isSharedWith(m_categories)) {
        return;
    }
    m_all = std::move(products);
    m_categories = std::move(categories);
    // `categoriseAll` and the search judge their caches by size alone, so a new catalogue of the
    // same length would go on using the old ones if they were not cleared here.
    m_allCategories.clear();
    m_searchNames.clear();
    m_placeOf.clear();
    // Needed because places are only indexes: 0, 1, 2 can stand for other products after a change
    // of catalogue.
    m_catalogueChanged = true;
    refilter();
}

void CatalogueProductsModel::setFilter(CatalogueFilter filter) {
    if (filter != m_filter) {
        m_filter = std::move(filter);
        refilter();
    }
}

void CatalogueProductsModel::setTicketItems(const QList<TicketItem>& items) {
    const QHash<QString, int> counts = countsOf(items);
    if (counts == m_counts) {
        return;
    }
    QSet<QString> touched;
    // The first loop finds new and changed counts, the second those that are gone. From lomo 2,
    // chicha 1 to lomo 3, the first gives lomo and the second chicha.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (m_counts.value(it.key()) != it.value()) {
            touched.insert(it.key());
        }
    }
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (!counts.contains(it.key())) {
            touched.insert(it.key());
        }
    }
    // Stored before the signals go out, because a view may read the new count while it handles
    // `dataChanged`.
    m_counts = counts;
    const QHash<QString, int>& rows = rowOf();
    for (const QString& id : std::as_const(touched)) {
        if (const auto row = rows.constFind(id); row != rows.cend()) {
            const QModelIndex at = index(*row);
            Q_EMIT dataChanged(at, at, {InTicketRole});
        }
    }
}

int CatalogueProductsModel::inTicketAt(int row) const {
    return m_counts.value(m_shown[row].id());
}

QHash<QString, int> CatalogueProductsModel::countsOf(const QList<TicketItem>& items) {
    QHash<QString, int> counts;
    for (const TicketItem& item : items) {
        if (item.status() != ItemStatus::voided) {
            // Lines of the same product add up: 2 and 1 give 3, and a voided line of 4 leaves it
            // at 3.
            counts[item.productId()] += item.quantity();
        }
    }
    return counts;
}

int CatalogueProductsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant CatalogueProductsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Product& product = m_shown[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return product.name();
    case kItemKeyRole:
        return QStringLiteral("producto-") + product.id();
    case InTicketRole:
        return m_counts.value(product.id());
    default:
        return {};
    }
}

void CatalogueProductsModel::refilter() {
    QList<qsizetype> places = placesToShow();
    // The same places of the same catalogue hold the same products in the same categories: a keystroke
    // that keeps the whole menu compares nothing.
    if (!m_catalogueChanged && places == m_shownPlaces) {
        return;
    }
    m_catalogueChanged = false;
    categoriseAll();
    QList<Product> shown;
    QList<ProductCategory> categories;
    // Whole means each place equals its index: 0, 1, 2 of three products is, 2, 0, 1 is not. The
    // full lists are then shared instead of copied row by row.
    bool whole = places.size() == m_all.size();
    for (qsizetype at = 0; whole && at < places.size(); ++at) {
        whole = places.at(at) == at;
    }
    if (whole) {
        shown = m_all;
        categories = m_allCategories;
    } else {
        shown.reserve(places.size());
        categories.reserve(places.size());
        for (const qsizetype place : std::as_const(places)) {
            shown.append(m_all.at(place));
            categories.append(m_allCategories.at(place));
        }
    }
    if (!sameProducts(shown, m_shown)) {
        beginResetModel();
        m_shown = std::move(shown);
        m_shownCategories = std::move(categories);
        m_shownPlaces = std::move(places);
        m_rowOf.clear();
        m_rowOfStale = true;
        endResetModel();
        return;
    }
    // The same products in the same order: only the rows whose product or category changed are told.
    QList<int> changed;
    // The changed rows are collected while the old ones are still held, and told only after the
    // new ones are in place. `m_rowOf` stays valid, as ids and order are the same.
    for (int row = 0; row < shown.size(); ++row) {
        if (shown.at(row) != m_shown.at(row) || categories.at(row) != m_shownCategories.at(row)) {
            changed.append(row);
        }
    }
    m_shown = std::move(shown);
    m_shownCategories = std::move(categories);
    m_shownPlaces = std::move(places);
    for (const int row : std::as_const(changed)) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }
}

void CatalogueProductsModel::categoriseAll() {
    if (m_allCategories.size() == m_all.size()) {
        return;
    }
    QHash<QString, ProductCategory> byId;
    for (const ProductCategory& category : std::as_const(m_categories)) {
        byId.insert(category.id(), category);
    }
    const ProductCategory none = uncategorised();
    m_allCategories.clear();
    m_allCategories.reserve(m_all.size());
    for (const Product& product : std::as_const(m_all)) {
        m_allCategories.append(byId.value(product.categoryId(), none));
    }
}

const QHash<QString, int>& CatalogueProductsModel::rowOf() {
    if (m_rowOfStale) {
        m_rowOf.clear();
        m_rowOf.reserve(m_shown.size());
        for (int row = 0; row < m_shown.size(); ++row) {
            m_rowOf.insert(m_shown.at(row).id(), row);
        }
        m_rowOfStale = false;
    }
    return m_rowOf;
}

// A search wins over the tab, and the tab over the category. The query is matched as given, so the
// caller must have folded it as the names are.
QList<qsizetype> CatalogueProductsModel::placesToShow() {
    QList<qsizetype> places;
    if (!m_filter.query.isEmpty()) {
        // Each keystroke searches the whole menu again: its names are folded once for all of them.
        if (m_searchNames.size() != m_all.size()) {
            m_searchNames.clear();
            m_searchNames.reserve(m_all.size());
            for (const Product& product : std::as_const(m_all)) {
                m_searchNames.append(plainSearchText(product.name()));
            }
        }
        for (qsizetype at = 0; at < m_all.size(); ++at) {
            if (m_searchNames.at(at).contains(m_filter.query)) {
                places.append(at);
            }
        }
        return places;
    }
    if (m_filter.tab) {
        if (m_placeOf.isEmpty()) {
            for (qsizetype at = 0; at < m_all.size(); ++at) {
                m_placeOf.insert(m_all.at(at).id(), at);
            }
        }
        // The tab says which of the products it keeps and in what order; a product given twice in the
        // catalogue is there the last one, as in the place of its id.
        for (const Product& product : m_filter.tab->productsFrom(m_all)) {
            places.append(m_placeOf.value(product.id()));
        }
        return places;
    }
    places.reserve(m_all.size());
    for (qsizetype at = 0; at < m_all.size(); ++at) {
        if (!m_filter.categoryId || m_all.at(at).categoryId() == *m_filter.categoryId) {
            places.append(at);
        }
    }
    return places;
}

} // namespace tepali
