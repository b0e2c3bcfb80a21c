/*
 * Decides whether and where a kitchen order can be printed again, and hands the reprint to the
 * back end. `reprintKitchenOrder` checks the permission at once, then queues the work through the
 * model context. In its turn `_reprintStoredKitchenOrder` looks up the order as stored, keeps its
 * active lines and splits them among the printers, with `paperScreenCategories` telling the
 * routing what the display shows.
 */
#include "apps/tepali_pos/data/printing/pos_printers.h"

#include <algorithm>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

const QString kScreenOutput = QStringLiteral("screen");
const QString kPrinterOutput = QStringLiteral("printer");

} // namespace

bool PosPrinters::canReprintKitchen() const {
    return !m_business.isDemo() && m_kitchen.kitchenOutput() != kScreenOutput && !orderPrinters().isEmpty();
}

std::optional<QStringList> PosPrinters::paperScreenCategories() const {
    if (m_kitchen.kitchenOutput() == kPrinterOutput) {
        return std::nullopt;
    }
    const std::optional<QSet<QString>> shown = m_kitchen.kitchenScreenCategories();
    if (!shown) {
        return std::nullopt;
    }
    // A `QSet` has no fixed order, so the ids are sorted to give the same list for the same
    // categories.
    QStringList ids(shown->cbegin(), shown->cend());
    std::sort(ids.begin(), ids.end());
    return ids;
}

QCoro::Task<> PosPrinters::reprintKitchenOrder(KitchenOrder order, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::takeOrders());
    // An action queued before may have voided a line of the order, or closed its account.
    auto task = m_context._serialized([this, order = std::move(order)]() -> QCoro::Task<> {
        _reprintStoredKitchenOrder(order);
        co_return;
    });
    co_await std::move(task);
}

void PosPrinters::_reprintStoredKitchenOrder(const KitchenOrder& copy) {
    // These checks run inside the turn, as an earlier action may have changed the account, the
    // printers or the kitchen output since the request.
    m_tickets.refuseClosed(copy.ticketId());
    if (!canReprintKitchen()) {
        throw PosActionException(QStringLiteral("Este equipo no tiene impresora de comandas"));
    }
    const QList<KitchenOrder> stored = m_kitchen.kitchenOrdersOf(copy.ticketId());
    const auto found = std::find_if(stored.cbegin(), stored.cend(),
                                    [&copy](const KitchenOrder& order) { return order.id() == copy.id(); });
    // The caller's copy serves only when the ticket's stored orders no longer hold that id. The
    // reference points into `stored` or `copy`, which both outlive its use.
    const KitchenOrder& order = found != stored.cend() ? *found : copy;
    const QList<KitchenItem> active = order.activeItems();
    if (active.isEmpty()) {
        throw PosActionException(QStringLiteral("Esta comanda está anulada: no hay nada que preparar"));
    }
    QSet<QString> activeIds;
    for (const KitchenItem& item : active) {
        activeIds.insert(item.id());
    }
    // Only the active ids are passed, so a voided line stays off the paper. No share at all means
    // there is nothing to print.
    const QList<PrinterShare> split =
        KitchenRouting::split(order, m_printers, activeIds, paperScreenCategories());
    if (split.isEmpty()) {
        throw PosActionException(
            QStringLiteral("Esta comanda se ve en la pantalla de cocina: no tiene papel que reimprimir"));
    }
    m_backend.kitchenReprint(order, split);
}

} // namespace tepali
