#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// Which of the catalogue's products the sale screen shows.
struct CatalogueFilter {
    /// The search as plain text (`plainSearchText`); when not empty it searches the whole catalogue.
    QString query{};
    /// The quick tab shown, whose dishes go in its order.
    std::optional<CatalogTab> tab{};
    /// The category chosen; none for all of them.
    std::optional<QString> categoryId{};

    bool operator==(const CatalogueFilter&) const = default;
};

/// The products the sale catalogue shows, after the search, the quick tab or the category, each
/// with its category and how many of it the ticket under edit holds. A change that keeps the same
/// products in the same order (a stock count, an availability, a line of the ticket) changes only
/// the rows it touches; any other change resets the list.
class CatalogueProductsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        /// The units of the row's product on the ticket's lines that are not voided.
        InTicketRole = Qt::UserRole + 1,
    };

    explicit CatalogueProductsModel(QObject* parent = nullptr);

    /// The back end's products and categories.
    void setCatalogue(QList<Product> products, QList<ProductCategory> categories);
    void setFilter(CatalogueFilter filter);
    /// The lines of the ticket under edit.
    void setTicketItems(const QList<TicketItem>& items);

    /// The products shown, in order.
    const QList<Product>& shown() const { return m_shown; }
    const Product& productAt(int row) const { return m_shown[row]; }
    /// The row's category; "Sin categoría" in grey for a product whose category is unknown.
    const ProductCategory& categoryAt(int row) const { return m_shownCategories[row]; }
    int inTicketAt(int row) const;

    /// The units of each product on the ticket's lines that are not voided.
    static QHash<QString, int> countsOf(const QList<TicketItem>& items);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    /// Filters the catalogue again and tells the views what changed.
    void refilter();
    /// The places in `m_all` of the products to show, in order.
    QList<qsizetype> placesToShow();
    /// Makes the category of each product of `m_all`, once per catalogue.
    void categoriseAll();
    /// The row of each shown product, made at the first change of the ticket after the rows changed.
    const QHash<QString, int>& rowOf();

    QList<Product> m_all;
    /// The category of each product of `m_all`, made at the first filtering of a catalogue.
    QList<ProductCategory> m_allCategories;
    /// The names of `m_all` as the search reads them (`plainSearchText`), made at the first search
    /// of a catalogue.
    QStringList m_searchNames;
    /// The place in `m_all` of each id (the last one for an id given twice), made at the first quick tab
    /// shown of a catalogue.
    QHash<QString, qsizetype> m_placeOf;
    QList<ProductCategory> m_categories;
    /// Whether the catalogue changed since the rows were last filtered.
    bool m_catalogueChanged = true;
    CatalogueFilter m_filter;
    QList<Product> m_shown;
    QList<ProductCategory> m_shownCategories;
    /// The places in `m_all` of the shown products.
    QList<qsizetype> m_shownPlaces;
    QHash<QString, int> m_rowOf;
    bool m_rowOfStale = true;
    QHash<QString, int> m_counts;
};

} // namespace tepali
