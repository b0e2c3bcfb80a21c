#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/events/stock.h"
#include "tepali_data/async/change_notice.h"

namespace tepali {

/// Where stock, availability and this device's quick tabs are stored.
class CatalogueBackend {
public:
    virtual ~CatalogueBackend() = default;

    /// Stores a stock change and answers the new count.
    virtual QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) = 0;
    virtual QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) = 0;
    /// Stores this device's quick tabs. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) = 0;
    /// Stores the selected quick tab. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) = 0;
    /// This device's quick tabs and the selected one's id as the back end last read them, none before
    /// it read them; the demonstration, which reads nothing, answers what it was given in the run.
    virtual QList<CatalogTab> storedCatalogTabs() const = 0;
    virtual std::optional<QString> storedSelectedCatalogTab() const = 0;
    /// Announced once the two above were read again; the catalogue loads them.
    virtual const ChangeNotice& storedCatalogTabsChanged() const = 0;
};

} // namespace tepali
