#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/catalog/catalogue_backend.h"
#include "apps/tepali_pos/data/demo/demo_part.h"
#include "apps/tepali_pos/data/context/storing_backend.h"

namespace tepali {

/// The demonstration's stock and availability, set over the business's products for the run, and
/// its quick tabs, kept in memory for the run. What the model stores changes only the stock: tickets,
/// sales, the cash session and kitchen orders live in the model's own state.
class DemoCatalogue : public CatalogueBackend, public StoringBackend, protected DemoPart {
public:
    /// Applies the event's stock change to the products and options that count stock.
    QCoro::Task<> persist(PosEvent event) override;
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
    /// What was stored in this run.
    QList<CatalogTab> storedCatalogTabs() const override { return m_storedTabs; }
    std::optional<QString> storedSelectedCatalogTab() const override { return m_storedSelectedTab; }
    const ChangeNotice& storedCatalogTabsChanged() const override { return m_storedCatalogTabsChanged; }
    /// Keeps the tabs and the selected one as stored and announces them, as a linked device's start
    /// does with what it read: a run that starts from stored tabs.
    void keepStoredCatalogTabs(QList<CatalogTab> tabs, std::optional<QString> selected);

private:
    QList<CatalogTab> m_storedTabs;
    std::optional<QString> m_storedSelectedTab;
    ChangeNotice m_storedCatalogTabsChanged;
};

} // namespace tepali
