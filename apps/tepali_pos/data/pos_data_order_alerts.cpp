/*
 * Decides which workers are alerted to incoming orders and keeps the QR and delivery inboxes up to
 * date from one shared timer. Switching an inbox on polls it at once; after that, each due tick
 * asks for both in one request, or one by one if only one is on or the backend lacks the combined
 * request. Callers that ask for a poll already running wait for that run. A failed poll ends as
 * text in the inbox's error, not as an exception, and the polls check after waiting that the model
 * still exists before they write to it.
 */
#include "apps/tepali_pos/data/pos_data.h"

#include <exception>
#include <optional>
#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

namespace {

/// With the cash closed the inboxes are polled every fourth tick.
constexpr int kClosedCashTicks = 4;

// Each text heads the log line and also serves as the screen's error when a combined answer gives
// no reason.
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

// An exception_ptr can only be examined by rethrowing it, so it must not be null. Anything not
// derived from std::exception yields no reason, and the log line then stands without one.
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

OrderAlerts PosData::alertsFor(const std::optional<PosWorker>& worker) const {
    // Without a given worker the model's own alerts worker counts; if there is none either, both
    // alerts stay on so that no order arrives in silence.
    const std::optional<PosWorker> whom = worker ? worker : alertsWorker();
    if (!whom) {
        return OrderAlerts{.tables = true, .delivery = true};
    }
    // Someone who is not a waiter but may create orders stands in for the tables only while no
    // waiter is active.
    const bool tables = whom->isWaiter() || (!hasActiveWaiter() && whom->can(Permission::ordersCreate));
    return OrderAlerts{.tables = tables, .delivery = whom->handlesDelivery()};
}

bool PosData::wantsAlarmFor(const std::optional<PosWorker>& worker) const {
    const OrderAlerts alerts = alertsFor(worker);
    if (alerts.tables && !qrOrders().isEmpty()) {
        return true;
    }
    return alerts.delivery && deliveryAlarm();
}

bool PosData::inboxTimerRunning() const {
    return m_inboxTimer && m_inboxTimer->isActive();
}

void PosData::_updateQrPolling() {
    if (!qrOrdersEnabled() || disposed()) {
        // The flag drops before the inbox is emptied, and _pollOne reads it after its fetch, so a
        // late answer cannot fill the list again.
        m_qrPolling = false;
        m_qrError.reset();
        updateQrInbox({});
    } else if (!m_qrPolling) {
        // Only the change from off to on polls at once; further calls while polling is on leave
        // the rhythm to the timer.
        m_qrPolling = true;
        pollQrOrders();
    }
    _updateInboxTimer();
}

void PosData::_updateDeliveryPolling() {
    if (!deliveryEnabled() || disposed()) {
        m_deliveryPolling = false;
        m_deliveryError.reset();
        updateDeliveryInbox({});
    } else if (!m_deliveryPolling) {
        m_deliveryPolling = true;
        pollDeliveryOrders();
    }
    _updateInboxTimer();
}

void PosData::_updateInboxTimer() {
    // Both inboxes share the timer, so it stops only when neither is polling.
    if ((!m_qrPolling && !m_deliveryPolling) || disposed()) {
        stopInboxTimer();
        return;
    }
    // A running timer is kept, so switching on the second inbox does not restart the interval.
    if (m_inboxTimer) {
        return;
    }
    auto* timer = new QTimer(this);
    timer->setInterval(m_inboxTimings.tick);
    connect(timer, &QTimer::timeout, this, &PosData::_scheduledInbox);
    timer->start();
    m_inboxTimer = timer;
}

void PosData::stopInboxTimer() {
    if (m_inboxTimer) {
        m_inboxTimer->stop();
        // Deferred deletion lets the timer finish a timeout it may be delivering; the null pointer
        // lets _updateInboxTimer create a new one later.
        m_inboxTimer->deleteLater();
        m_inboxTimer = nullptr;
    }
}

void PosData::_scheduledInbox() {
    if (disposed()) {
        return;
    }
    const auto period = openCashSession() ? m_inboxTimings.tick : kClosedCashTicks * m_inboxTimings.tick;
    const QDateTime now = m_clock->now();
    // Half a tick of tolerance keeps a slightly early timer from losing a turn. With a 10 s tick
    // and the cash closed, the period is 40 s and the limit 35 s: the third tick at 30 s is
    // skipped, the fourth passes even at 39.9 s.
    if (m_inboxPolledAt && m_inboxPolledAt->msecsTo(now) < (period - m_inboxTimings.tick / 2).count()) {
        return;
    }
    // Noted before the request goes out, so a slow answer does not delay the next poll.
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

QCoro::Task<> PosData::_pollBoth() {
    return _sharedPoll(&PosData::m_bothPoll, &PosData::_runBoth);
}

QCoro::Task<> PosData::pollQrOrders() {
    return _sharedPoll(&PosData::m_qrPoll, &PosData::_pollQr);
}

QCoro::Task<> PosData::pollDeliveryOrders() {
    return _sharedPoll(&PosData::m_deliveryPoll, &PosData::_pollDelivery);
}

// One body serves all three polls, with the slot and the method to run passed as member pointers.
// Each caller holds its own share of the outcome, so the signal it waits on survives the slot
// being cleared.
QCoro::Task<> PosData::_sharedPoll(std::shared_ptr<TaskOutcome<void>> PosData::*slot,
                                   QCoro::Task<> (PosData::*run)()) {
    std::shared_ptr<TaskOutcome<void>> outcome = this->*slot;
    if (!outcome) {
        outcome = std::make_shared<TaskOutcome<void>>();
        // The slot must be filled before trackPoll starts: a QCoro task runs at once up to its
        // first suspension and may even finish there. Stored afterwards, a finished outcome would
        // stay in the slot and block later polls.
        this->*slot = outcome;
        trackPoll(slot, run, outcome);
    }
    // If the poll ended inside the call above, its signal has already fired and waiting for it
    // would never end.
    if (!outcome->done) {
        co_await signalOf(&outcome->signal, &TaskSettled::settled);
    }
}

QCoro::Task<> PosData::trackPoll(std::shared_ptr<TaskOutcome<void>> PosData::*slot,
                                 QCoro::Task<> (PosData::*run)(),
                                 std::shared_ptr<TaskOutcome<void>> outcome) {
    const QPointer<PosData> self(this);
    try {
        auto polled = (this->*run)();
        co_await std::move(polled);
    } catch (...) {
        // Every poll keeps its failure in its inbox's error; nothing reaches the callers.
    }
    // The slot is freed before the waiters wake, so one that polls again starts a new run. If the
    // model is gone, the outcome is still settled below.
    if (self && self->*slot == outcome) {
        (self->*slot).reset();
    }
    outcome->done = true;
    Q_EMIT outcome->signal.settled();
}

QCoro::Task<> PosData::_runBoth() {
    // Gives way to a single poll already under way. Its own slot is not tested, because it is
    // filled whenever this runs.
    if (disposed() || m_qrPoll || m_deliveryPoll) {
        co_return;
    }
    const QPointer<PosData> self(this);
    // Remembered before the fetch, because a good answer clears the errors and the screens must
    // still be told that they went away.
    const bool hadQrError = m_qrError.has_value();
    const bool hadDeliveryError = m_deliveryError.has_value();
    std::exception_ptr failure;
    std::optional<PosInbox> inbox;
    try {
        auto fetch = m_backend->fetchOrderInbox();
        inbox.emplace(co_await std::move(fetch));
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, since disposed() would otherwise read a destroyed object.
    if (!self || disposed()) {
        co_return;
    }
    if (inbox) {
        bool notify = false;
        if (qrOrdersEnabled()) {
            // One answer may bring orders for one inbox and a failure for the other, so each half
            // is judged separately.
            if (!inbox->qrOrders()) {
                logPollFailure(kQrInboxFailed, inbox->qrError());
                const QString error = inbox->qrError().value_or(kQrInboxFailed);
                // Orders already listed stay after a failure. A repeat of the same error on an
                // empty inbox is not announced again; a new text, or orders still on show, is.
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
    try {
        std::rethrow_exception(failure);
    } catch (const UnsupportedError&) {
        // Later ticks skip the combined request, and both inboxes are polled separately right away
        // so this turn is not lost.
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
    // The log gets the exception's own reason, while the screens get the backend's wording, here
    // the same for both inboxes.
    const QString text = m_backend->describePollFailure(failure);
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

QCoro::Task<> PosData::_pollQr() {
    return _pollOne(kQrInboxFailed, &PosData::qrOrdersEnabled, &PosData::m_qrPolling, &PosData::m_qrError,
                    &PosBackend::fetchQrInbox, &PosData::updateQrInbox, &PosData::qrOrders);
}

QCoro::Task<> PosData::_pollDelivery() {
    return _pollOne(kDeliveryInboxFailed, &PosData::deliveryEnabled, &PosData::m_deliveryPolling,
                    &PosData::m_deliveryError, &PosBackend::fetchDeliveryInbox, &PosData::updateDeliveryInbox,
                    &PosData::deliveryOrders);
}

// Member pointers let the QR and delivery polls follow the same rules, with Order deduced from
// them. The text is taken by value because the coroutine outlives the call that started it.
template <typename Order>
QCoro::Task<>
PosData::_pollOne(QString failed, bool (PosData::*enabled)() const, bool PosData::*polling,
                  std::optional<QString> PosData::*error, QCoro::Task<QList<Order>> (PosBackend::*fetch)(),
                  void (PosData::*update)(QList<Order>), QList<Order> (PosData::*listed)() const) {
    if (!(this->*enabled)() || disposed()) {
        co_return;
    }
    const QPointer<PosData> self(this);
    const bool hadError = (this->*error).has_value();
    std::exception_ptr failure;
    QList<Order> orders;
    try {
        auto fetched = (m_backend->*fetch)();
        orders = co_await std::move(fetched);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || disposed()) {
        co_return;
    }
    if (failure) {
        logPollFailure(failed, reasonOf(failure));
        const QString text = m_backend->describePollFailure(failure);
        const bool fresh = this->*error != text;
        this->*error = text;
        if (fresh || !(this->*listed)().isEmpty()) {
            notifyChanged();
        }
        co_return;
    }
    // Polling may have been switched off during the fetch; these orders would then refill an inbox
    // already emptied.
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
