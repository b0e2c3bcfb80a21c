#include "apps/tepali_pos/settings/items/items_list_model.h"

#include <utility>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

namespace {

/// Rows are the same row, changed in place, when they show one product or option in one card.
QString itemIdentity(const ItemRow& row) {
    return row.section.key + u'/' + row.key;
}

} // namespace

ItemsListModel::ItemsListModel(PosData& data, QObject* parent)
    : QAbstractListModel(parent)
    , m_data(data) {
    connect(&m_data.business(), &PosBusiness::changed, this, &ItemsListModel::followCatalogue);
    connect(&m_data.catalogue(), &PosCatalogue::changed, this, &ItemsListModel::followCatalogue);
    refresh();
}

int ItemsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ItemsListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ItemRow& row = m_rows.at(index.row());
    switch (role) {
    case keyRole:
        return row.key;
    case Qt::DisplayRole:
    case nameRole:
        return row.name;
    case statusRole:
        return row.statusText();
    case stockRole:
        return row.stock ? QVariant(*row.stock) : QVariant();
    case savingRole:
        return row.saving;
    case sectionRole:
        return row.section.key;
    default:
        return {};
    }
}

void ItemsListModel::setQuery(const QString& text) {
    const QString query = plain(text.trimmed());
    if (query != m_query) {
        m_query = query;
        refresh();
    }
}

void ItemsListModel::setOnlySoldOut(bool only) {
    if (only != m_onlySoldOut) {
        m_onlySoldOut = only;
        refresh();
    }
}

void ItemsListModel::setSaving(const QString& id, bool saving) {
    if (saving == m_saving.contains(id)) {
        return;
    }
    if (saving) {
        m_saving.insert(id);
    } else {
        m_saving.remove(id);
    }
    refresh();
}

QString ItemsListModel::plain(const QString& text) {
    static const QString accented = QStringLiteral("áéíóúüñ");
    static const QString folded = QStringLiteral("aeiouun");
    QString lower = text.toLower();
    for (QChar& letter : lower) {
        const qsizetype at = accented.indexOf(letter);
        if (at >= 0) {
            letter = folded.at(at);
        }
    }
    return lower;
}

void ItemsListModel::followCatalogue() {
    // Most notifications come from tickets, the cash or the kitchen: the back end then answers the very
    // lists read last time, and a product's photo follows from the product alone.
    QList<Product> products = m_data.products();
    QList<ProductCategory> categories = m_data.categories();
    if (products.isSharedWith(m_products) && categories.isSharedWith(m_categories)) {
        return;
    }
    show(std::move(products), std::move(categories));
}

void ItemsListModel::refresh() {
    show(m_data.products(), m_data.categories());
}

void ItemsListModel::show(QList<Product> products, QList<ProductCategory> categories) {
    // Kept so that a later notification can tell whether the catalogue is still the one shown.
    m_products = std::move(products);
    m_categories = std::move(categories);
    qsizetype soldOut = 0;
    // Read through a constant list: a detached copy would never be shared with the back end's again.
    for (const Product& product : std::as_const(m_products)) {
        if (!product.isSellable()) {
            ++soldOut;
        }
    }
    showRows(wantedRows());
    if (m_products.size() != m_productCount || soldOut != m_soldOutCount) {
        m_productCount = m_products.size();
        m_soldOutCount = soldOut;
        Q_EMIT totalsChanged();
    }
}

QList<ItemRow> ItemsListModel::wantedRows() const {
    QList<ItemRow> rows;
    for (const ProductCategory& category : m_categories) {
        for (const Product& product : m_products) {
            if (product.categoryId() != category.id() || (m_onlySoldOut && product.isSellable()) ||
                (!m_query.isEmpty() && !plain(product.name()).contains(m_query))) {
                continue;
            }
            rows.append(ItemRow::of(product, category, m_data.business().photoUrl(product)));
        }
    }
    // An option offered by several products is listed once, judged by the modifier that first offers it.
    QSet<QString> seenOptions;
    for (const Product& product : m_products) {
        for (const Modifier& modifier : product.modifiers()) {
            for (const ModifierOption& option : modifier.options()) {
                if (!option.trackStock() || seenOptions.contains(option.id())) {
                    continue;
                }
                seenOptions.insert(option.id());
                if ((m_onlySoldOut && option.stockQty() >= 1) ||
                    (!m_query.isEmpty() &&
                     !plain(modifier.name() + u' ' + option.name()).contains(m_query))) {
                    continue;
                }
                rows.append(ItemRow::of(modifier.name(), option));
            }
        }
    }
    for (ItemRow& row : rows) {
        row.saving = m_saving.contains(row.id);
    }
    return rows;
}

void ItemsListModel::showRows(const QList<ItemRow>& wanted) {
    QHash<QString, qsizetype> wantedAt;
    for (qsizetype at = 0; at < wanted.size(); ++at) {
        wantedAt.insert(itemIdentity(wanted[at]), at);
    }
    // Rows no longer wanted go first, a run at a time from the end so the rows before keep their places.
    qsizetype end = m_rows.size();
    while (end > 0) {
        if (wantedAt.contains(itemIdentity(m_rows[end - 1]))) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !wantedAt.contains(itemIdentity(m_rows[start - 1]))) {
            --start;
        }
        beginRemoveRows({}, static_cast<int>(start), static_cast<int>(end - 1));
        m_rows.remove(start, end - start);
        endRemoveRows();
        end = start;
    }
    // A product that moved before another one, or a category renamed or recoloured, changes more than
    // rows: then the views draw everything again.
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        const qsizetype wantedHere = wantedAt.value(itemIdentity(m_rows[at]));
        const bool moved = at > 0 && wantedAt.value(itemIdentity(m_rows[at - 1])) > wantedHere;
        if (moved || m_rows[at].section != wanted[wantedHere].section) {
            beginResetModel();
            m_rows = wanted;
            endResetModel();
            return;
        }
    }
    qsizetype at = 0;
    while (at < wanted.size()) {
        if (at < m_rows.size() && itemIdentity(m_rows[at]) == itemIdentity(wanted[at])) {
            if (m_rows[at] != wanted[at]) {
                m_rows[at] = wanted[at];
                Q_EMIT dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)));
            }
            ++at;
            continue;
        }
        // The wanted rows up to the next one already shown are new.
        const QString shownNext = at < m_rows.size() ? itemIdentity(m_rows[at]) : QString();
        qsizetype next = at;
        while (next < wanted.size() && itemIdentity(wanted[next]) != shownNext) {
            ++next;
        }
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(next - 1));
        for (qsizetype added = at; added < next; ++added) {
            m_rows.insert(added, wanted[added]);
        }
        endInsertRows();
        at = next;
    }
}

} // namespace tepali
