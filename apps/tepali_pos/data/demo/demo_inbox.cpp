/*
 * Plays the server side of the order inboxes and payment alerts from lists held in memory. Fetches
 * return copies of those lists, and answers to an order change them, so a later fetch shows the
 * result. Link orders all go through _deliveryChange(), which finds the order and applies a
 * function that either edits or removes it. Claimed alerts and taken orders are also remembered by
 * id, because they have left their lists by the time a request is repeated.
 */
#include "apps/tepali_pos/data/demo/demo_inbox.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

using DeliveryChange = std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>;

/// The change that takes a link order out of the demonstration's list.
const DeliveryChange kRemoveOrder = [](const DeliveryOrder&) { return std::optional<DeliveryOrder>(); };

} // namespace

// Looks at the fixed staff with the default permissions of their roles, not at who is signed in.
bool DemoInbox::hasActiveWaiter() const {
    for (const DemoWorker& worker : DemoData::workers()) {
        if (PosWorker::waiterLike(worker.baseRole, defaultPermissions(worker.baseRole))) {
            return true;
        }
    }
    return false;
}

std::optional<PosWorker> DemoInbox::alertsWorker() const {
    return model().worker();
}

bool DemoInbox::qrOrdersEnabled() const {
    return false;
}

bool DemoInbox::deliveryEnabled() const {
    return false;
}

// The optional always holds a list, even an empty one.
std::optional<QList<DeliveryOrder>> DemoInbox::ownDeliveryOrders() const {
    return m_deliveryOrders;
}

QString DemoInbox::describePollFailure(std::exception_ptr error) const {
    // An exception_ptr can only be inspected by rethrowing it, so it must not be null. The
    // handlers are tried from top to bottom: a StateError shows its own message without the
    // prefix, and the last one covers types that carry no text.
    try {
        std::rethrow_exception(error);
    } catch (const StateError& state) {
        return state.message();
    } catch (const TepaliError& other) {
        return QStringLiteral("No se pudo sincronizar: ") + other.message();
    } catch (const std::exception& other) {
        return QStringLiteral("No se pudo sincronizar: ") + QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("No se pudo sincronizar");
    }
}

QCoro::Task<PaymentAlertFeed> DemoInbox::fetchPaymentAlerts(QString workerId) {
    // Stays false for an id that belongs to no demonstration worker.
    bool allowed = false;
    for (const DemoWorker& worker : DemoData::workers()) {
        if (worker.id == workerId) {
            allowed = defaultPermissions(worker.baseRole).contains(Permission::paymentAlertsView);
        }
    }
    co_return PaymentAlertFeed(false, allowed, m_alerts, std::nullopt);
}

QCoro::Task<AlertClaimResult> DemoInbox::claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                   QString /*workerId*/) {
    const auto claimed = m_claimedAlerts.constFind(alertId);
    // Only a claim by another ticket is refused, so a repeated request is harmless. With alert a
    // claimed for ticket 1, a second claim for ticket 1 succeeds and one for ticket 2 fails.
    if (claimed != m_claimedAlerts.cend() && *claimed != ticketId) {
        co_return AlertClaimResult(false, std::nullopt, std::nullopt);
    }
    m_claimedAlerts.insert(alertId, ticketId);
    m_alerts.removeIf([&alertId](const PaymentAlert& alert) { return alert.id() == alertId; });
    co_return AlertClaimResult(true, std::nullopt, std::nullopt);
}

QCoro::Task<PosInbox> DemoInbox::fetchOrderInbox() {
    co_return PosInbox(m_qrOrders, std::nullopt, m_deliveryOrders, std::nullopt);
}

QCoro::Task<QList<QrOrder>> DemoInbox::fetchQrInbox() {
    // The copy is a snapshot: removing an order from the member afterwards leaves the caller's
    // list as it was.
    const QList<QrOrder> orders = m_qrOrders;
    co_return orders;
}

QCoro::Task<QList<DeliveryOrder>> DemoInbox::fetchDeliveryInbox() {
    const QList<DeliveryOrder> orders = m_deliveryOrders;
    co_return orders;
}

QCoro::Task<QrAnswer> DemoInbox::respondQrOnServer(QString orderId, bool accept, QString /*workerId*/,
                                                   std::optional<QString> /*reason*/,
                                                   std::optional<QString> /*ticketId*/) {
    // Accepting and rejecting both take the order off the list, and an id that is not listed is
    // answered ok too. The removal precedes the update so that the model receives only what is
    // left.
    m_qrOrders.removeIf([&orderId](const QrOrder& order) { return order.id() == orderId; });
    model().inbox().updateQrInbox(m_qrOrders);
    co_return QrAnswer(InboxAnswer(true, accept ? QStringLiteral("accepted") : QStringLiteral("rejected"),
                                   std::nullopt, std::nullopt));
}

QCoro::Task<DeliveryAnswer> DemoInbox::takeDeliveryOnServer(QString orderId, QString ticketId,
                                                            QString /*workerId*/) {
    // This check must come first: a taken order is no longer listed, so _deliveryChange() would
    // call it expired. If an order taken for ticket 1 is taken again for ticket 2, the answer is
    // ok and ticket 2 is recorded.
    if (m_takenOrders.contains(orderId)) {
        m_takenOrders.insert(orderId, ticketId);
        co_return DeliveryAnswer(InboxAnswer(true, QStringLiteral("accepted"), std::nullopt, std::nullopt));
    }
    const DeliveryAnswer answer = _deliveryChange(orderId, QStringLiteral("accepted"), kRemoveOrder);
    // An expired order is not recorded, otherwise the next attempt would succeed through the check
    // above.
    if (answer.ok()) {
        m_takenOrders.insert(orderId, ticketId);
    }
    co_return answer;
}

QCoro::Task<DeliveryAnswer> DemoInbox::seenDeliveryOnServer(QString orderId, QString workerId) {
    // Capturing workerId by reference is fine because the function runs before _deliveryChange()
    // returns. It always yields an order, so the answer carries that order's status and the
    // "pending" passed below goes unused.
    const DeliveryChange seen = [this, &workerId](const DeliveryOrder& order) {
        return std::optional<DeliveryOrder>(_withMarks(order, workerId, false));
    };
    co_return _deliveryChange(orderId, QStringLiteral("pending"), seen);
}

QCoro::Task<DeliveryAnswer> DemoInbox::loadDeliveryOnServer(QString orderId, QString workerId) {
    const DeliveryChange loaded = [this, &workerId](const DeliveryOrder& order) {
        return std::optional<DeliveryOrder>(_withMarks(order, workerId, true));
    };
    co_return _deliveryChange(orderId, QStringLiteral("pending"), loaded);
}

// A rejected order is not noted in m_takenOrders, so rejecting it a second time answers "expired".
QCoro::Task<DeliveryAnswer> DemoInbox::rejectDeliveryOnServer(QString orderId, QString /*reason*/,
                                                              QString /*workerId*/) {
    co_return _deliveryChange(orderId, QStringLiteral("rejected"), kRemoveOrder);
}

DeliveryAnswer
DemoInbox::_deliveryChange(const QString& id, const QString& state,
                           const std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>& change) {
    const auto found = std::find_if(m_deliveryOrders.begin(), m_deliveryOrders.end(),
                                    [&id](const DeliveryOrder& order) { return order.id() == id; });
    if (found == m_deliveryOrders.end()) {
        return DeliveryAnswer(InboxAnswer(false, QStringLiteral("expired"), std::nullopt, std::nullopt));
    }
    // The change works on a copy, and the list is touched only once its result is known. Erasing
    // invalidates the iterator, hence the immediate return.
    const std::optional<DeliveryOrder> changed = change(*found);
    if (!changed) {
        m_deliveryOrders.erase(found);
        return DeliveryAnswer(InboxAnswer(true, state, std::nullopt, std::nullopt));
    }
    *found = *changed;
    return DeliveryAnswer(InboxAnswer(true, codeOf(changed->status()), std::nullopt, std::nullopt));
}

// Seen marks keep their first value while loaded marks are overwritten. If Delia sees an order and
// Marta then loads it, it stays seen by Delia and becomes loaded by Marta. Loading an order nobody
// has seen sets both groups with the same time.
DeliveryOrder DemoInbox::_withMarks(const DeliveryOrder& order, const QString& workerId, bool loaded) {
    const QDateTime now = model().clock()->now();
    const QString name = business().workerName(workerId);
    const QString device = business().deviceNameOf(std::nullopt);
    DeliveryOrder::Fields fields = order.fields();
    fields.seenAt = fields.seenAt.value_or(now);
    fields.seenBy = fields.seenBy.value_or(name);
    fields.seenDevice = fields.seenDevice.value_or(device);
    if (loaded) {
        fields.loadedAt = now;
        fields.loadedBy = name;
        fields.loadedDevice = device;
    }
    return DeliveryOrder(std::move(fields));
}

} // namespace tepali
