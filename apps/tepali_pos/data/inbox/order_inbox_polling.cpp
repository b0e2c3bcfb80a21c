/*
 * Keeps the QR and delivery inboxes current by polling the back end, and decides for which orders
 * a worker's device rings. Switching an inbox on polls it at once and starts one timer for both;
 * each due tick then makes one combined call, or a single call per inbox. Every fetch runs through
 * a shared slot, so callers arriving during a poll of the same kind wait for that one instead of
 * starting another. A good poll replaces the list, while a failed one records an error text and
 * leaves the old list standing.
 */
#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <exception>
#include <optional>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

/// With the cash closed the inboxes are polled every fourth tick.
constexpr int kClosedCashTicks = 4;

const QString kQrInboxFailed = QStringLiteral("No se pudieron consultar los pedidos por QR");
const QString kDeliveryInboxFailed = QStringLiteral("No se pudieron consultar los pedidos por enlace");

/// The one line a failed poll leaves: the inbox keeps the failure's text for the screens only.
void logPollFailure(const QString& what, const std::optional<QString>& why) {
    if (why) {
        qCWarning(posLog).noquote() << what + QStringLiteral(":") << *why;
    } else {
        qCWarning(posLog).noquote() << what;
    }
}

std::optional<QString> reasonOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return failureReason(error);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// With no worker given, the back end names one; if it has none either, the device rings for both
// kinds.
OrderAlerts OrderInbox::alertsFor(const std::optional<PosWorker>& worker) const {
    const std::optional<PosWorker> whom = worker ? worker : m_backend.alertsWorker();
    if (!whom) {
        return OrderAlerts{.tables = true, .delivery = true};
    }
    // A waiter rings for tables at all times; anyone else only while the business has no active
    // waiter and their permissions let them create orders.
    const bool tables =
        whom->isWaiter() || (!m_backend.hasActiveWaiter() && whom->can(Permission::ordersCreate));
    return OrderAlerts{.tables = tables, .delivery = whom->handlesDelivery()};
}

bool OrderInbox::wantsAlarmFor(const std::optional<PosWorker>& worker) const {
    const OrderAlerts alerts = alertsFor(worker);
    if (alerts.tables && !qrOrders().isEmpty()) {
        return true;
    }
    return alerts.delivery && deliveryAlarm();
}

bool OrderInbox::inboxTimerRunning() const {
    return m_inboxTimer && m_inboxTimer->isActive();
}

// May be called repeatedly: an inbox already on is not polled a second time, and one that is off
// loses its list and error. The flag is set before the poll because _pollOne drops an answer that
// arrives with the flag off.
void OrderInbox::updateQrPolling() {
    if (!qrOrdersEnabled() || m_context.disposed()) {
        m_qrPolling = false;
        m_qrError.reset();
        updateQrInbox({});
    } else if (!m_qrPolling) {
        m_qrPolling = true;
        pollQrOrders();
    }
    _updateInboxTimer();
}

void OrderInbox::updateDeliveryPolling() {
    if (!deliveryEnabled() || m_context.disposed()) {
        m_deliveryPolling = false;
        m_deliveryError.reset();
        updateDeliveryInbox({});
    } else if (!m_deliveryPolling) {
        m_deliveryPolling = true;
        pollDeliveryOrders();
    }
    _updateInboxTimer();
}

void OrderInbox::_updateInboxTimer() {
    if ((!m_qrPolling && !m_deliveryPolling) || m_context.disposed()) {
        stopInboxTimer();
        return;
    }
    if (m_inboxTimer) {
        return;
    }
    auto* timer = new QTimer(this);
    timer->setInterval(m_inboxTimings.tick);
    connect(timer, &QTimer::timeout, this, &OrderInbox::tick);
    timer->start();
    m_inboxTimer = timer;
}

void OrderInbox::stopInboxTimer() {
    if (m_inboxTimer) {
        m_inboxTimer->stop();
        m_inboxTimer->deleteLater();
        m_inboxTimer = nullptr;
    }
}

void OrderInbox::tick() {
    if (m_context.disposed()) {
        return;
    }
    const auto period =
        m_cash.openCashSession() ? m_inboxTimings.tick : kClosedCashTicks * m_inboxTimings.tick;
    const QDateTime now = m_context.clock()->now();
    // Half a tick of slack lets a timer that fires slightly early still count. With an 8 s tick
    // the limit is 4 s with the cash open, so every tick polls, and 28 s with it closed, so ticks
    // 8, 16 and 24 s after the last poll are skipped and the one at 32 s polls.
    if (m_inboxPolledAt && m_inboxPolledAt->msecsTo(now) < (period - m_inboxTimings.tick / 2).count()) {
        return;
    }
    m_inboxPolledAt = now;
    const bool qrDue = m_qrPolling && qrOrdersEnabled();
    const bool deliveryDue = m_deliveryPolling && deliveryEnabled();
    if (qrDue && deliveryDue && !m_combinedInboxUnsupported) {
        _pollBoth();
        return;
    }
    if (qrDue) {
        pollQrOrders();
    }
    if (deliveryDue) {
        pollDeliveryOrders();
    }
}

QCoro::Task<> OrderInbox::_pollBoth() {
    return _sharedPoll(&OrderInbox::m_bothPoll, &OrderInbox::_runBoth);
}

QCoro::Task<> OrderInbox::pollQrOrders() {
    return _sharedPoll(&OrderInbox::m_qrPoll, &OrderInbox::_pollQr);
}

QCoro::Task<> OrderInbox::pollDeliveryOrders() {
    // A back end holding its own delivery orders answers here without a fetch, so neither the
    // shared slot nor the error is touched.
    if (std::optional<QList<DeliveryOrder>> own = m_backend.ownDeliveryOrders()) {
        updateDeliveryInbox(std::move(*own));
        co_return;
    }
    auto poll = _sharedPoll(&OrderInbox::m_deliveryPoll, &OrderInbox::_pollDelivery);
    co_await std::move(poll);
}

QCoro::Task<> OrderInbox::_sharedPoll(std::shared_ptr<TaskOutcome<void>> OrderInbox::*slot,
                                      QCoro::Task<> (OrderInbox::*run)()) {
    std::shared_ptr<TaskOutcome<void>> outcome = this->*slot;
    if (!outcome) {
        outcome = std::make_shared<TaskOutcome<void>>();
        // The slot is filled before the poll starts because a poll that never suspends finishes
        // inside trackPoll and clears the slot there; filled afterwards, it would keep a finished
        // outcome and later callers would start no new poll.
        this->*slot = outcome;
        trackPoll(slot, run, outcome);
    }
    // A poll that is already done has emitted its signal, so waiting for it now would never end.
    if (!outcome->done) {
        co_await signalOf(&outcome->signal, &TaskSettled::settled);
    }
}

QCoro::Task<> OrderInbox::trackPoll(std::shared_ptr<TaskOutcome<void>> OrderInbox::*slot,
                                    QCoro::Task<> (OrderInbox::*run)(),
                                    std::shared_ptr<TaskOutcome<void>> outcome) {
    const QPointer<OrderInbox> self(this);
    try {
        auto polled = (this->*run)();
        co_await std::move(polled);
    } catch (...) {
        // Every poll keeps its failure in its inbox's error; nothing reaches the callers.
    }
    // The slot is freed before the signal goes out, so a woken caller can start a new poll at
    // once. This coroutine holds the outcome as well, so waiters are told even when the inbox is
    // gone.
    if (self && self->*slot == outcome) {
        (self->*slot).reset();
    }
    outcome->done = true;
    Q_EMIT outcome->signal.settled();
}

QCoro::Task<> OrderInbox::_runBoth() {
    if (m_context.disposed() || m_qrPoll || m_deliveryPoll) {
        co_return;
    }
    const QPointer<OrderInbox> self(this);
    const bool hadQrError = m_qrError.has_value();
    const bool hadDeliveryError = m_deliveryError.has_value();
    std::exception_ptr failure;
    std::optional<PosInbox> inbox;
    try {
        auto fetch = m_backend.fetchOrderInbox();
        inbox.emplace(co_await std::move(fetch));
    } catch (...) {
        failure = std::current_exception();
    }
    // Members may be read only after this check, because the inbox can be destroyed or its context
    // disposed during the fetch.
    if (!self || m_context.disposed()) {
        co_return;
    }
    if (inbox) {
        bool notify = false;
        if (qrOrdersEnabled()) {
            if (!inbox->qrOrders()) {
                // The call succeeded but this list is missing, so only this inbox gets an error:
                // the given reason, or the general text when there is none. Its old list stays,
                // and the other inbox is handled on its own.
                logPollFailure(kQrInboxFailed, inbox->qrError());
                const QString error = inbox->qrError().value_or(kQrInboxFailed);
                notify = notify || m_qrError != error || !qrOrders().isEmpty();
                m_qrError = error;
            } else {
                m_qrError.reset();
                updateQrInbox(*inbox->qrOrders());
                notify = notify || hadQrError;
            }
        }
        if (deliveryEnabled()) {
            if (!inbox->deliveryOrders()) {
                logPollFailure(kDeliveryInboxFailed, inbox->deliveryError());
                const QString error = inbox->deliveryError().value_or(kDeliveryInboxFailed);
                notify = notify || m_deliveryError != error || !deliveryOrders().isEmpty();
                m_deliveryError = error;
            } else {
                m_deliveryError.reset();
                updateDeliveryInbox(*inbox->deliveryOrders());
                notify = notify || hadDeliveryError;
            }
        }
        if (notify) {
            notifyChanged();
        }
        co_return;
    }
    // The stored failure is thrown again only to pick out one type. UnsupportedError is no error
    // for the screens: it switches later ticks to one call per inbox and polls both singly right
    // now. Anything else falls through the empty handler to the code below.
    try {
        std::rethrow_exception(failure);
    } catch (const UnsupportedError&) {
        m_combinedInboxUnsupported = true;
        if (qrOrdersEnabled()) {
            pollQrOrders();
        }
        if (deliveryEnabled()) {
            pollDeliveryOrders();
        }
        co_return;
    } catch (...) {
    }
    logPollFailure(QStringLiteral("No se pudieron consultar los pedidos"), reasonOf(failure));
    const QString text = m_backend.describePollFailure(failure);
    bool notify = false;
    if (qrOrdersEnabled()) {
        notify = notify || m_qrError != text;
        m_qrError = text;
    }
    if (deliveryEnabled()) {
        notify = notify || m_deliveryError != text;
        m_deliveryError = text;
    }
    if (notify || !qrOrders().isEmpty() || !deliveryOrders().isEmpty()) {
        notifyChanged();
    }
}

QCoro::Task<> OrderInbox::_pollQr() {
    return _pollOne<QrOrder>(
        kQrInboxFailed, &OrderInbox::qrOrdersEnabled, &OrderInbox::m_qrPolling, &OrderInbox::m_qrError,
        [this] { return m_backend.fetchQrInbox(); }, &OrderInbox::updateQrInbox, &OrderInbox::qrOrders);
}

QCoro::Task<> OrderInbox::_pollDelivery() {
    return _pollOne<DeliveryOrder>(
        kDeliveryInboxFailed, &OrderInbox::deliveryEnabled, &OrderInbox::m_deliveryPolling,
        &OrderInbox::m_deliveryError, [this] { return m_backend.fetchDeliveryInbox(); },
        &OrderInbox::updateDeliveryInbox, &OrderInbox::deliveryOrders);
}

// Common course of a single-inbox poll, with the inbox's flag, error and list given as member
// pointers. The parameters are taken by value, so they live in the coroutine's frame and outlast
// the suspension.
template <typename Order>
QCoro::Task<> OrderInbox::_pollOne(QString failed, bool (OrderInbox::*enabled)() const,
                                   bool OrderInbox::*polling, std::optional<QString> OrderInbox::*error,
                                   std::function<QCoro::Task<QList<Order>>()> fetch,
                                   void (OrderInbox::*update)(QList<Order>),
                                   QList<Order> (OrderInbox::*listed)() const) {
    if (!(this->*enabled)() || m_context.disposed()) {
        co_return;
    }
    const QPointer<OrderInbox> self(this);
    const bool hadError = (this->*error).has_value();
    std::exception_ptr failure;
    QList<Order> orders;
    try {
        auto fetched = fetch();
        orders = co_await std::move(fetched);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_context.disposed()) {
        co_return;
    }
    if (failure) {
        logPollFailure(failed, reasonOf(failure));
        const QString text = m_backend.describePollFailure(failure);
        const bool fresh = this->*error != text;
        this->*error = text;
        if (fresh || !(this->*listed)().isEmpty()) {
            notifyChanged();
        }
        co_return;
    }
    // The inbox was switched off during the fetch; storing the answer would refill a list that was
    // just emptied.
    if (!(this->*polling)) {
        co_return;
    }
    (this->*error).reset();
    (this->*update)(std::move(orders));
    if (hadError) {
        notifyChanged();
    }
}

} // namespace tepali
