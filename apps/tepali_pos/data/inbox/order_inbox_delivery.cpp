/*
 * Reduces each fresh link-order inbox to what the screens list and runs the server steps that mark
 * an order seen or discard it. A poll's result enters through `updateDeliveryInbox`, which
 * compares a text signature of the visible state to decide whether to notify. Worker actions go
 * through `_deliveryCall`, which holds the order's busy mark during the server call and turns a
 * refusal into `DeliveryMovedException`. The charges share those busy marks through `takeBusy` and
 * `releaseBusy`. After a wait, a `QPointer` tells whether the inbox still exists before its
 * members are touched.
 */
#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_reason.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

/// The state of an order another device is charging: it stays listed.
const QString kBeingCharged = QStringLiteral("cargado");

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QList<DeliveryOrder> OrderInbox::deliveryOrders() const {
    QList<DeliveryOrder> listed;
    // Asked once for the whole inbox, so the loop does a hash lookup per order.
    const QHash<QString, ClosedSale> charged = m_deliveryCharges->chargedSales(m_deliveryInbox);
    for (const DeliveryOrder& order : m_deliveryInbox) {
        if (!m_deliveryForgotten.contains(order.id()) && !charged.contains(order.id())) {
            listed.append(order);
        }
    }
    return listed;
}

bool OrderInbox::deliveryUnseen(const DeliveryOrder& order) const {
    return !order.seenAt() && !m_deliverySeen.contains(order.id());
}

bool OrderInbox::deliveryAlarm() const {
    const QList<DeliveryOrder> listed = deliveryOrders();
    return std::any_of(listed.cbegin(), listed.cend(),
                       [this](const DeliveryOrder& order) { return deliveryUnseen(order); });
}

bool OrderInbox::deliveryBusy(const DeliveryOrder& order) const {
    return m_deliveryBusy.contains(order.id());
}

// Builds the signature that stands for what the screens show: an unseen order d1, never loaded and
// idle, gives its id, its status code, true, an empty time, false and false, joined by colons. A
// field the screens start to show must be added here, or a poll that changes nothing else goes
// unnoticed.
QString OrderInbox::_deliveryState() const {
    QStringList parts;
    for (const DeliveryOrder& order : deliveryOrders()) {
        const QString loadedAt =
            order.loadedAt() ? QString::number(order.loadedAt()->toMSecsSinceEpoch()) : QString();
        parts.append(QStringList{order.id(), codeOf(order.status()), flag(deliveryUnseen(order)), loadedAt,
                                 flag(deliveryBusy(order)),
                                 flag(m_deliveryCharges->deliveryLoadedHere(order))}
                         .join(QLatin1Char(':')));
    }
    parts.append(m_deliveryError.value_or(QString()));
    return parts.join(QLatin1Char('|'));
}

// Storing the signature along with the notification keeps the next poll from notifying again for a
// change already announced here.
void OrderInbox::_deliveryChanged() {
    m_deliverySignature = _deliveryState();
    notifyChanged();
}

void OrderInbox::raiseDeliveryNotice(const QString& text) {
    if (!m_context.disposed()) {
        Q_EMIT deliveryNotice(text);
    }
    notifyChanged();
}

// Takes the order out of the current inbox without adding it to `m_deliveryForgotten`, so a later
// poll that still lists it as pending brings it back.
void OrderInbox::_forgetDelivery(const QString& id) {
    m_deliveryInbox.removeIf([&id](const DeliveryOrder& order) { return order.id() == id; });
    _deliveryChanged();
}

void OrderInbox::updateDeliveryInbox(QList<DeliveryOrder> orders) {
    // The ids come from the whole server list, not just the pending orders, so a seen or forgotten
    // mark lasts while the server lists the order under whatever status, and goes once it is no
    // longer listed.
    QSet<QString> ids;
    ids.reserve(orders.size());
    for (const DeliveryOrder& order : orders) {
        ids.insert(order.id());
    }
    QList<DeliveryOrder> pending;
    for (const DeliveryOrder& order : orders) {
        if (order.status() == DeliveryStatus::pending) {
            pending.append(order);
        }
    }
    m_deliveryInbox = std::move(pending);
    m_deliverySeen.intersect(ids);
    m_deliveryForgotten.intersect(ids);
    // Computed after the inbox and both sets are replaced, because `_deliveryState` reads them.
    const QString signature = _deliveryState();
    if (signature != m_deliverySignature) {
        m_deliverySignature = signature;
        notifyChanged();
    }
    // Runs even when the signature is unchanged and gets the full list, including the orders that
    // are no longer pending.
    m_deliveryCharges->retryRegistrations(orders);
}

bool OrderInbox::takeBusy(const QString& orderId) {
    if (m_deliveryBusy.contains(orderId)) {
        return false;
    }
    m_deliveryBusy.insert(orderId);
    return true;
}

void OrderInbox::releaseBusy(const QString& orderId) {
    m_deliveryBusy.remove(orderId);
    _deliveryChanged();
}

// The order and the step are taken by value because the coroutine goes on using them after its
// caller's arguments may be gone.
QCoro::Task<DeliveryAnswer> OrderInbox::_deliveryCall(DeliveryOrder order,
                                                      std::function<QCoro::Task<DeliveryAnswer>()> step) {
    if (m_deliveryBusy.contains(order.id())) {
        throw PosActionException(QStringLiteral("Ya se está atendiendo este pedido"));
    }
    m_deliveryBusy.insert(order.id());
    _deliveryChanged();
    const QPointer<OrderInbox> self(this);
    std::exception_ptr failure;
    std::optional<DeliveryAnswer> answer;
    try {
        auto running = step();
        answer.emplace(co_await std::move(running));
    } catch (...) {
        // The exception is kept rather than left to escape, so that success, refusal and failure
        // alike pass through the release of the busy mark below.
        failure = std::current_exception();
    }
    // With the inbox destroyed during the wait no member can be touched, so the outcome goes
    // straight back; a refused answer is then returned as it is, not raised.
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return *answer;
    }
    if (answer && !answer->ok()) {
        // An order another device is charging may still become free, so it stays listed; after
        // another refusal it leaves the list.
        if (answer->state() != kBeingCharged) {
            _forgetDelivery(order.id());
        }
        failure = std::make_exception_ptr(DeliveryMovedException(answer->problem()));
    }
    m_deliveryBusy.remove(order.id());
    _deliveryChanged();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return *answer;
}

QCoro::Task<> OrderInbox::markDeliverySeen(DeliveryOrder order, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::attendOrders());
    if (!deliveryUnseen(order)) {
        co_return;
    }
    // Marked before the server answers, so the alarm stops for this order at once; the handlers
    // below decide whether the mark stays.
    m_deliverySeen.insert(order.id());
    _deliveryChanged();
    const QPointer<OrderInbox> self(this);
    try {
        const std::function<QCoro::Task<DeliveryAnswer>()> step = [this, id = order.id(),
                                                                   workerId = worker.id()] {
            return m_backend.seenDeliveryOnServer(id, workerId);
        };
        auto call = _deliveryCall(order, step);
        // A `DeliveryMovedException` means the server did answer, so the mark stays; other
        // failures, such as a lost connection or a step already running, take it back. This
        // handler must come before the catch-all.
        co_await std::move(call);
    } catch (const DeliveryMovedException&) {
        throw;
    } catch (...) {
        if (self) {
            m_deliverySeen.remove(order.id());
            _deliveryChanged();
        }
        throw;
    }
    if (self) {
        // Not awaited: the caller's task ends without waiting for the poll that brings the
        // server's own mark.
        pollDeliveryOrders();
    }
}

QCoro::Task<> OrderInbox::rejectDelivery(DeliveryOrder order, QString reason, PosWorker worker) {
    ModelContext::_require(worker, Permission::ordersCreate, refusals::attendOrders());
    // Checked before the server is asked; the same trimmed text then goes to the server and to the
    // audit entry.
    const QString trimmed = checkedOrderReason(reason, QStringLiteral("Elige o escribe el motivo"));
    const QPointer<OrderInbox> self(this);
    const std::function<QCoro::Task<DeliveryAnswer>()> step = [this, id = order.id(), trimmed,
                                                               workerId = worker.id()] {
        return m_backend.rejectDeliveryOnServer(id, trimmed, workerId);
    };
    auto call = _deliveryCall(order, step);
    co_await std::move(call);
    if (!self) {
        co_return;
    }
    // Reached just when the server accepted the discard, since a refusal has already thrown; a
    // refused discard therefore leaves no audit entry.
    _forgetDelivery(order.id());
    m_deliveryCharges->dropRejected(order);
    m_context.audit(AuditEntry::deliveryRejected(m_context.newId(), m_context.clock()->now(), order.id(),
                                                 worker.id(), order.number(), trimmed, order.total()));
}

} // namespace tepali
