/*
 * Saves stock counts and product availability through the back end. Each change checks the
 * worker's permission first, awaits the save, and only then tells listeners. A refusal or a failed
 * save therefore notifies nobody and reaches the caller when the task is awaited.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <utility>

#include "apps/tepali_pos/data/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

QCoro::Task<qint64> PosData::changeStock(StockChange change, PosWorker worker) {
    _require(worker, Permission::productsAvailability, refusals::stockNotAllowed(worker.name()));
    const std::optional<StockLevel> level = _stockNow(change);
    // Something the catalogue no longer has is checked as counting stock, with no count known.
    const std::optional<qint64> current = level ? std::optional<qint64>(level->count) : std::nullopt;
    if (const std::optional<QString> problem = change.problem(current, level ? level->tracked : true)) {
        throw PosActionException(*problem);
    }
    // The model may be destroyed while the save is awaited, so it is checked before being used
    // again. The saved count is returned either way.
    QPointer<PosData> self(this);
    auto saving = m_backend->saveStock(std::move(change), std::move(worker));
    const qint64 count = co_await std::move(saving);
    if (self) {
        notifyChanged();
    }
    co_return count;
}

// Returns the first match in catalogue order. An option is looked up inside each product, so one
// offered by several takes its level from the first.
std::optional<StockLevel> PosData::_stockNow(const StockChange& change) const {
    for (const Product& product : products()) {
        if (change.target() == StockTarget::product) {
            if (product.id() == change.id()) {
                return StockLevel{.count = product.stockQty(), .tracked = product.trackStock()};
            }
        } else if (const std::optional<ModifierOption> option = product.findOption(change.id())) {
            return StockLevel{.count = option->stockQty(), .tracked = option->trackStock()};
        }
    }
    return std::nullopt;
}

QCoro::Task<> PosData::setProductAvailable(Product product, bool available, PosWorker worker) {
    _require(worker, Permission::productsAvailability, refusals::changeAvailability());
    QPointer<PosData> self(this);
    auto saving = m_backend->saveAvailability(std::move(product), available, std::move(worker));
    co_await std::move(saving);
    if (self) {
        notifyChanged();
    }
}

} // namespace tepali
