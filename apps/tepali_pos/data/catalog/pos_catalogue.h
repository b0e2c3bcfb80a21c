#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/catalog/stock_level.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/events/stock.h"

namespace tepali {

class CatalogueBackend;
class BusinessBackend;
class ModelContext;

/// The business's catalogue as this device changes it: the stock and availability of its products,
/// stored by the back end, and the quick tabs of the sale screen with the one selected. The products
/// themselves are what the back end answers the model.
class PosCatalogue : public QObject {
    Q_OBJECT

public:
    /// The catalogue in `context`, asking `backend`; all of them outlive it.
    PosCatalogue(ModelContext& context, BusinessBackend& business, CatalogueBackend& backend);

    /// Adds to or sets a product's or option's stock; answers the new count.
    QCoro::Task<qint64> changeStock(StockChange change, PosWorker worker);
    /// The present stock of the product or option the change names; none when not found.
    std::optional<StockLevel> stockNow(const StockChange& change) const;
    /// Marks the product available or sold out.
    QCoro::Task<> setProductAvailable(Product product, bool available, PosWorker worker);

    const QList<CatalogTab>& catalogTabs() const { return m_catalogTabs; }
    /// Selects a quick tab, or the catalogue itself for none.
    QCoro::Task<> selectCatalogTab(std::optional<QString> id);
    /// The selected quick tab; none when the catalogue is selected or the tab no longer exists.
    std::optional<QString> selectedCatalogTabId() const;
    /// Keeps the normalised tabs; a failed store leaves `catalogTabs` unchanged.
    QCoro::Task<> saveCatalogTabs(QList<CatalogTab> tabs);

Q_SIGNALS:
    /// The stock, the availability, the tabs or the selection changed; silent once the model is
    /// disposed.
    void changed();

private:
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Takes over the tabs and the selection the back end read, each time it announces them.
    void loadStored();
    void restoreCatalogTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selected);

    ModelContext& m_context;
    BusinessBackend& m_business;
    CatalogueBackend& m_backend;
    QList<CatalogTab> m_catalogTabs;
    std::optional<QString> m_selectedTabId;
};

} // namespace tepali
