#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include "apps/tepali_pos/settings/items/item_row.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_ui/lists/item_key_role.h"

namespace tepali {

class PosData;

/// The rows of the items destination: the products of each category in the categories' order, then
/// the options that count their stock, narrowed to the search and, when asked, to what is sold out.
/// It follows the catalogue's stock and availability and the back end's products, and tells its
/// views only what changed: a stock change changes its row, a product sold out under the sold-out
/// filter inserts one, so a view keeps its scroll, focus and selection.
class ItemsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        /// "articulo-" or "opcion-" and the id.
        keyRole = kItemKeyRole,
        /// The product's name, or the option's with its modifier's.
        nameRole,
        /// `ItemRow::statusText`.
        statusRole,
        /// The stock counted, or nothing when it is not counted.
        stockRole,
        /// Whether a change of the row is being saved.
        savingRole,
        /// The key of the card the row sits in.
        sectionRole,
    };

    /// The catalogue of `data`, which outlives the model.
    explicit ItemsListModel(PosData& data, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const ItemRow& rowAt(int row) const { return m_rows.at(row); }

    /// Lists only the products, and options with their modifier, whose name holds `text` in its
    /// plain form and trimmed; every one for an empty text.
    void setQuery(const QString& text);
    /// Lists only the products that cannot be sold and the options with no stock left.
    void setOnlySoldOut(bool only);
    bool onlySoldOut() const { return m_onlySoldOut; }
    /// Marks the product or option `id` as being saved, or no longer.
    void setSaving(const QString& id, bool saving);
    bool isSaving(const QString& id) const { return m_saving.contains(id); }

    /// Every product of the catalogue, and those that cannot be sold, listed or not.
    qsizetype productCount() const { return m_productCount; }
    qsizetype soldOutCount() const { return m_soldOutCount; }

    /// Lower case with "áéíóúüñ" folded to "aeiouun"; no other letter changes.
    static QString plain(const QString& text);

Q_SIGNALS:
    /// `productCount` or `soldOutCount` changed.
    void totalsChanged();

private:
    /// Reads the catalogue again, unless the back end answers the very lists read last time.
    void followCatalogue();
    /// Reads the catalogue again and shows the rows that match.
    void refresh();
    /// Keeps `products` and `categories` as the catalogue read, and shows the rows that match.
    void show(QList<Product> products, QList<ProductCategory> categories);
    /// The rows the catalogue, the search and the filter ask for, in order.
    QList<ItemRow> wantedRows() const;
    /// Changes the rows shown into `wanted` by removing, inserting and changing rows.
    void showRows(const QList<ItemRow>& wanted);

    PosData& m_data;
    QString m_query;
    bool m_onlySoldOut = false;
    QSet<QString> m_saving;
    QList<Product> m_products;
    QList<ProductCategory> m_categories;
    QList<ItemRow> m_rows;
    qsizetype m_productCount = 0;
    qsizetype m_soldOutCount = 0;
};

} // namespace tepali
