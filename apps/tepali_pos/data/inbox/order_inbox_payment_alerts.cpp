/*
 * Fetches the payment alert feed for a worker and claims one alert for a ticket, both through the
 * back end. Reading keeps the feed's active flag on the inbox, while claiming checks two
 * permissions first and turns a refused claim into an exception.
 */
#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

QCoro::Task<PaymentAlertFeed> OrderInbox::paymentAlerts(PosWorker worker) {
    // No permission check: the sheet decides from the feed and the worker's permissions what to show.
    const QPointer<OrderInbox> self(this);
    auto fetch = m_backend.fetchPaymentAlerts(worker.id());
    PaymentAlertFeed feed = co_await std::move(fetch);
    // The inbox can be destroyed or its model disposed during the await, so the flag is written
    // only after both checks.
    if (self && !m_context.disposed()) {
        m_paymentAlertsActive = feed.active();
    }
    co_return feed;
}

QCoro::Task<> OrderInbox::claimPaymentAlert(PaymentAlert alert, QString ticketId, PosWorker worker) {
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::charge());
    ModelContext::_require(worker, Permission::paymentAlertsView, refusals::usePaymentAlerts());
    auto claim = m_backend.claimPaymentAlertOnServer(alert.id(), std::move(ticketId), worker.id());
    const AlertClaimResult answer = co_await std::move(claim);
    if (!answer.ok()) {
        throw PaymentAlertTakenException(answer.takenMessage());
    }
}

} // namespace tepali
