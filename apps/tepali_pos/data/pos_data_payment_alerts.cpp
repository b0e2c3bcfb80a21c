/*
 * Fetches a worker's payment alerts and claims one for a ticket, leaving it to the server to
 * decide whether the claim holds.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <utility>

#include "apps/tepali_pos/data/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

QCoro::Task<PaymentAlertFeed> PosData::paymentAlerts(PosWorker worker) {
    // No permission check: the sheet decides from the feed and the worker's permissions what to show.
    auto fetch = m_backend->fetchPaymentAlerts(worker.id());
    PaymentAlertFeed feed = co_await std::move(fetch);
    // After disposal the model's flag is left alone, but the caller still gets its feed.
    if (!disposed()) {
        m_paymentAlertsActive = feed.active();
    }
    co_return feed;
}

QCoro::Task<> PosData::claimPaymentAlert(PaymentAlert alert, QString ticketId, PosWorker worker) {
    // Both permissions are checked before the request, so a refused worker claims nothing.
    _require(worker, Permission::paymentsRegister, refusals::charge());
    _require(worker, Permission::paymentAlertsView, refusals::usePaymentAlerts());
    auto claim = m_backend->claimPaymentAlertOnServer(alert.id(), std::move(ticketId), worker.id());
    const AlertClaimResult answer = co_await std::move(claim);
    // Returning without an exception means the claim succeeded.
    if (!answer.ok()) {
        throw PaymentAlertTakenException(answer.takenMessage());
    }
}

} // namespace tepali
