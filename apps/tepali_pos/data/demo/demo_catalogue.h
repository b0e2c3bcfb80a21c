#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/catalog/catalogue_backend.h"
#include "apps/tepali_pos/data/demo/demo_part.h"
#include "apps/tepali_pos/data/context/storing_backend.h"

namespace tepali {

/// The demonstration's stock and availability, set over the business's products for the run, and
/// its quick tabs, which the model keeps. What the model stores changes only the stock: tickets,
/// sales, the cash session and kitchen orders live in the model's own state.
class DemoCatalogue : public CatalogueBackend, public StoringBackend, protected DemoPart {
public:
    /// Applies the event's stock change to the products and options that count stock.
    QCoro::Task<> persist(PosEvent event) override;
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
    /// None: the demonstration reads nothing, and never announces.
    QList<CatalogTab> storedCatalogTabs() const override { return {}; }
    std::optional<QString> storedSelectedCatalogTab() const override { return std::nullopt; }
    const ChangeNotice& storedCatalogTabsChanged() const override { return m_storedCatalogTabsChanged; }

private:
    ChangeNotice m_storedCatalogTabsChanged;
};

} // namespace tepali
