/*
 * Connects the order inbox to the server: it reads staff and switches from the mirrored
 * configuration and forwards fetches and answers to the services. A forwarding call first copies
 * its service's shared pointer into the coroutine, so the service lives until the answer arrives
 * even if this object does not. Calls that act on an order or alert, and the fetch of payment
 * alerts, pass through onServer, while the order, QR and delivery inbox fetches hand on the
 * service's errors as they come. Results go back to the caller and nothing is kept here.
 */
#include "apps/tepali_pos/data/linked/topics/linked_inbox.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/linked/server_refusal.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/sync_failure_text.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/services/delivery_orders_service.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/services/qr_orders_service.h"

namespace tepali {

LinkedInbox::LinkedInbox(const LinkedConfiguration& configuration,
                         std::shared_ptr<PaymentAlertsService> paymentAlerts,
                         std::shared_ptr<PosInboxService> inbox, std::shared_ptr<QrOrdersService> qrOrders,
                         std::shared_ptr<DeliveryOrdersService> deliveryOrders)
    : m_configuration(configuration)
    , m_paymentAlerts(std::move(paymentAlerts))
    , m_inbox(std::move(inbox))
    , m_qrOrders(std::move(qrOrders))
    , m_deliveryOrders(std::move(deliveryOrders)) {}

bool LinkedInbox::hasActiveWaiter() const {
    const QList<StaffCredential>& staff = m_configuration.staff();
    // An empty staff list answers false. The test looks at the base role together with the
    // permissions of the assigned role, so both are handed over.
    return std::any_of(staff.cbegin(), staff.cend(), [](const StaffCredential& member) {
        return PosWorker::waiterLike(member.baseRole(), member.role().permissions());
    });
}

bool LinkedInbox::qrOrdersEnabled() const {
    return m_configuration.qrOrdersEnabled();
}

bool LinkedInbox::deliveryEnabled() const {
    return m_configuration.deliveryEnabled();
}

std::optional<PosWorker> LinkedInbox::alertsWorker() const {
    // Two cases give no worker: none is configured, or the configured id is not in the mirrored
    // staff.
    const std::optional<QString>& workerId = m_configuration.alertsWorkerId();
    if (!workerId) {
        return std::nullopt;
    }
    // The search and the comparison with the end must use iterators of one list, hence the single
    // reference.
    const QList<StaffCredential>& staff = m_configuration.staff();
    const auto member = std::find_if(staff.cbegin(), staff.cend(), [&workerId](const StaffCredential& each) {
        return each.id() == *workerId;
    });
    if (member == staff.cend()) {
        return std::nullopt;
    }
    return LinkedConfiguration::_posWorker(*member);
}

// The pointer must hold an exception, as rethrowing a null one is undefined. The order of the
// handlers matters: a StateError is also a std::exception, and behind the general handler its
// message would go through describeSyncError, which can replace it with the offline text or put a
// prefix before it.
QString LinkedInbox::describePollFailure(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& state) {
        return state.message();
    } catch (const std::exception& other) {
        return describeSyncError(other);
    } catch (...) {
        // Something thrown that is not a std::exception offers no text to read, hence the fixed
        // sentence.
        return QStringLiteral("No se pudo sincronizar");
    }
}

QCoro::Task<PosInbox> LinkedInbox::fetchOrderInbox() {
    const std::shared_ptr<PosInboxService> inbox = m_inbox;
    auto fetch = inbox->fetch(true, true);
    co_return co_await std::move(fetch);
}

QCoro::Task<QList<QrOrder>> LinkedInbox::fetchQrInbox() {
    const std::shared_ptr<QrOrdersService> orders = m_qrOrders;
    auto fetch = orders->inbox();
    co_return co_await std::move(fetch);
}

QCoro::Task<QList<DeliveryOrder>> LinkedInbox::fetchDeliveryInbox() {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto fetch = orders->inbox();
    co_return co_await std::move(fetch);
}

// The arguments are taken by value because the call outlasts the caller's statement: the coroutine
// keeps its own strings until the service answers, even when the caller's are gone.
QCoro::Task<QrAnswer> LinkedInbox::respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                     std::optional<QString> reason,
                                                     std::optional<QString> ticketId) {
    const std::shared_ptr<QrOrdersService> orders = m_qrOrders;
    auto respond = onServer(orders->respond(orderId, accept, workerId, reason, ticketId));
    co_return co_await std::move(respond);
}

QCoro::Task<DeliveryAnswer> LinkedInbox::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                              QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto take = onServer(orders->take(orderId, ticketId, workerId));
    co_return co_await std::move(take);
}

QCoro::Task<DeliveryAnswer> LinkedInbox::seenDeliveryOnServer(QString orderId, QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto seen = onServer(orders->seen(orderId, workerId));
    co_return co_await std::move(seen);
}

QCoro::Task<DeliveryAnswer> LinkedInbox::loadDeliveryOnServer(QString orderId, QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto load = onServer(orders->load(orderId, workerId));
    co_return co_await std::move(load);
}

QCoro::Task<DeliveryAnswer> LinkedInbox::rejectDeliveryOnServer(QString orderId, QString reason,
                                                                QString workerId) {
    const std::shared_ptr<DeliveryOrdersService> orders = m_deliveryOrders;
    auto reject = onServer(orders->reject(orderId, reason, workerId));
    co_return co_await std::move(reject);
}

QCoro::Task<PaymentAlertFeed> LinkedInbox::fetchPaymentAlerts(QString workerId) {
    const std::shared_ptr<PaymentAlertsService> alerts = m_paymentAlerts;
    auto recent = onServer(alerts->recent(workerId));
    co_return co_await std::move(recent);
}

QCoro::Task<AlertClaimResult> LinkedInbox::claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                     QString workerId) {
    const std::shared_ptr<PaymentAlertsService> alerts = m_paymentAlerts;
    // The claim carries the alert, the ticket and the worker together. Its result is only
    // returned, with nothing changed on this side, so acting on it is left to the caller.
    auto claim = onServer(alerts->claim(alertId, ticketId, workerId));
    co_return co_await std::move(claim);
}

} // namespace tepali
