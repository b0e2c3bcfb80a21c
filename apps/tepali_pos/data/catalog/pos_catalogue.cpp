/*
 * Changes stock, availability and quick tabs by checking first, storing through the back end and
 * then announcing the change. Stock levels are not cached: they are looked up in the business's
 * products at each call. Tabs and the selection are held here and replaced whenever the back end
 * announces that it read them again. Since the object may be destroyed while a store is awaited,
 * code after a `co_await` touches members only through a guarded pointer.
 */
#include "apps/tepali_pos/data/catalog/pos_catalogue.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"
#include "apps/tepali_pos/data/catalog/catalogue_backend.h"

namespace tepali {

PosCatalogue::PosCatalogue(ModelContext& context, BusinessBackend& business, CatalogueBackend& backend)
    : m_context(context)
    , m_business(business)
    , m_backend(backend) {
    // Nothing is loaded yet: tabs and selection stay empty until the first announcement. With
    // `this` as receiver, Qt drops the connection when the catalogue is destroyed.
    connect(&m_backend.storedCatalogTabsChanged(), &ChangeNotice::changed, this, &PosCatalogue::loadStored);
}

void PosCatalogue::loadStored() {
    restoreCatalogTabs(m_backend.storedCatalogTabs(), m_backend.storedSelectedCatalogTab());
}

void PosCatalogue::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

QCoro::Task<qint64> PosCatalogue::changeStock(StockChange change, PosWorker worker) {
    ModelContext::_require(worker, Permission::productsAvailability,
                           refusals::stockNotAllowed(worker.name()));
    const std::optional<StockLevel> level = stockNow(change);
    // Something the catalogue no longer has is checked as counting stock, with no count known.
    const std::optional<qint64> current = level ? std::optional<qint64>(level->count) : std::nullopt;
    // With 99,995 in stock, adding 10 is refused here and adding 5 passes. A refusal throws before
    // anything is stored or announced.
    if (const std::optional<QString> problem = change.problem(current, level ? level->tracked : true)) {
        throw PosActionException(*problem);
    }
    QPointer<PosCatalogue> self(this);
    // `change` and `worker` are moved away here, so every check that reads them has to come
    // before.
    auto saving = m_backend.saveStock(std::move(change), std::move(worker));
    const qint64 count = co_await std::move(saving);
    if (self) {
        notifyChanged();
    }
    co_return count;
}

std::optional<StockLevel> PosCatalogue::stockNow(const StockChange& change) const {
    for (const Product& product : m_business.products()) {
        if (change.target() == StockTarget::product) {
            if (product.id() == change.id()) {
                return StockLevel{.count = product.stockQty(), .tracked = product.trackStock()};
            }
        } else if (const std::optional<ModifierOption> option = product.findOption(change.id())) {
            // An option's id is searched across all products, and the first product that has it
            // decides the level.
            return StockLevel{.count = option->stockQty(), .tracked = option->trackStock()};
        }
    }
    return std::nullopt;
}

QCoro::Task<> PosCatalogue::setProductAvailable(Product product, bool available, PosWorker worker) {
    ModelContext::_require(worker, Permission::productsAvailability, refusals::changeAvailability());
    QPointer<PosCatalogue> self(this);
    auto saving = m_backend.saveAvailability(std::move(product), available, std::move(worker));
    co_await std::move(saving);
    if (self) {
        notifyChanged();
    }
}

QCoro::Task<> PosCatalogue::selectCatalogTab(std::optional<QString> id) {
    // Compares with the raw id, not with `selectedCatalogTabId()`, so an id whose tab is gone
    // still counts as selected here.
    if (id == m_selectedTabId) {
        co_return;
    }
    // The selection changes and is announced before it is stored, unlike the tabs; a failed store
    // does not put the old one back. No member is used after the await, so no guard is needed.
    m_selectedTabId = id;
    notifyChanged();
    auto storing = m_backend.storeSelectedCatalogTab(std::move(id));
    co_await std::move(storing);
}

std::optional<QString> PosCatalogue::selectedCatalogTabId() const {
    if (!m_selectedTabId) {
        return std::nullopt;
    }
    const QString& id = *m_selectedTabId;
    const bool exists = std::any_of(m_catalogTabs.cbegin(), m_catalogTabs.cend(),
                                    [&id](const CatalogTab& tab) { return tab.id() == id; });
    // The stale id is only hidden, not cleared: it reads as selected again if a tab with that id
    // returns.
    return exists ? m_selectedTabId : std::nullopt;
}

QCoro::Task<> PosCatalogue::saveCatalogTabs(QList<CatalogTab> tabs) {
    QPointer<PosCatalogue> self(this);
    // Normalised once, so the back end and `m_catalogTabs` receive the same list. The member is
    // assigned only after the store succeeds, as a failure throws out of the await.
    const QList<CatalogTab> normalized = CatalogTab::normalize(tabs);
    auto storing = m_backend.storeCatalogTabs(normalized);
    co_await std::move(storing);
    if (!self) {
        co_return;
    }
    m_catalogTabs = normalized;
    notifyChanged();
}

void PosCatalogue::restoreCatalogTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selected) {
    m_catalogTabs = CatalogTab::normalize(tabs);
    // An empty stored id means no selection, so it is turned into none and later compares equal to
    // selecting the catalogue itself.
    m_selectedTabId = selected && !selected->isEmpty() ? selected : std::nullopt;
}

} // namespace tepali
