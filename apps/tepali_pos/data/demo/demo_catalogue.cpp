/*
 * Turns ticket events and manual changes into counts and availability in runStock, and holds the
 * catalogue tabs for the run. Current counts are read from business().products(), which already
 * includes what runStock holds, so successive changes build on each other.
 */
#include "apps/tepali_pos/data/demo/demo_catalogue.h"

#include <utility>

#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

/// The first product with an option of that id, and that option.
std::optional<std::pair<Product, ModifierOption>> productWithOption(const QList<Product>& products,
                                                                    const QString& optionId) {
    for (const Product& product : products) {
        // The first match is enough, because an option's count is stored under the option's id and
        // not per product.
        if (const auto option = product.findOption(optionId)) {
            return std::pair{product, *option};
        }
    }
    return std::nullopt;
}

std::optional<Product> productById(const QList<Product>& products, const QString& id) {
    for (const Product& product : products) {
        if (product.id() == id) {
            return product;
        }
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<> DemoCatalogue::persist(PosEvent event) {
    const StockDelta delta = StockDelta::of(event);
    // An event that moves no stock ends here, before the product list is built.
    if (delta.isEmpty()) {
        co_return;
    }
    // Read once, before any write, so each id should occur once in the delta: a second entry would
    // start again from the old count.
    const QList<Product> current = business().products();
    for (const StockCount& count : delta.products()) {
        const std::optional<Product> product = productById(current, count.id);
        // Unknown and untracked products are skipped, so a sale never starts a count. A tracked
        // product at 5 with units of -2 is set to 3.
        if (product && product->trackStock()) {
            runStock().setProductStock(count.id, int(product->stockQty() + count.units));
        }
    }
    for (const StockCount& count : delta.options()) {
        for (const Product& product : current) {
            const std::optional<ModifierOption> option = product.findOption(count.id);
            if (option && option->trackStock()) {
                runStock().setOptionStock(count.id, int(option->stockQty() + count.units));
                // One write covers every product that offers the option. The break follows the
                // write, so the search goes on past products whose option is missing or untracked.
                break;
            }
        }
    }
}

// Returns the new count. Unlike persist, it does not ask whether stock is tracked, so a manual
// change can give a first count to a dish without one.
QCoro::Task<qint64> DemoCatalogue::saveStock(StockChange change, PosWorker /*worker*/) {
    const QList<Product> current = business().products();
    const bool setTo = change.mode() == StockMode::setTo;
    if (change.target() == StockTarget::product) {
        if (const std::optional<Product> product = productById(current, change.id())) {
            const qint64 count = setTo ? change.quantity() : product->stockQty() + change.quantity();
            runStock().setProductStock(change.id(), int(count));
            co_return count;
        }
    } else if (const auto found = productWithOption(current, change.id())) {
        const qint64 count = setTo ? change.quantity() : found->second.stockQty() + change.quantity();
        runStock().setOptionStock(change.id(), int(count));
        co_return count;
    }
    // Reached when the id matches nothing for its kind of target, before anything was written.
    throw PosActionException(QStringLiteral("No se encontró el producto"));
}

QCoro::Task<> DemoCatalogue::saveAvailability(Product product, bool available, PosWorker /*worker*/) {
    // Only the id of the product is used; the copy passed in keeps its old availability, and the
    // change shows on the next reading of the products.
    runStock().setAvailable(product.id(), available);
    co_return;
}

QCoro::Task<> DemoCatalogue::storeCatalogTabs(QList<CatalogTab> tabs) {
    m_storedTabs = std::move(tabs);
    co_return;
}

QCoro::Task<> DemoCatalogue::storeSelectedCatalogTab(std::optional<QString> id) {
    m_storedSelectedTab = std::move(id);
    co_return;
}

// Sets both values before announcing, so a listener that reads them on the notice finds the new
// tabs together with the new selection. The two store methods above change the same fields without
// announcing.
void DemoCatalogue::keepStoredCatalogTabs(QList<CatalogTab> tabs, std::optional<QString> selected) {
    m_storedTabs = std::move(tabs);
    m_storedSelectedTab = std::move(selected);
    m_storedCatalogTabsChanged.announce();
}

} // namespace tepali
