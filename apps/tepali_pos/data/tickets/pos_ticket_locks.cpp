/*
 * Decides whether this device may edit a ticket, and keeps the lease that says so.
 * ensureTicketLock() answers from the held lease when it can and otherwise goes to takeTicket(),
 * which asks the back end and ends in _holdLock(), a refusal or the offline rule. While a lease is
 * held, a timer calls renewLock(), which goes on only as long as m_lastTouch is recent. Because
 * other calls can run during each wait, the held ticket and the object itself are checked again
 * after it.
 */
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"

#include <exception>
#include <utility>

#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/async/with_timeout.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "apps/tepali_pos/data/tickets/ticket_locks_backend.h"

namespace tepali {

namespace {

/// A holder's name as the back end gave it; none when missing or blank.
std::optional<QString> nameOf(const std::optional<QString>& name) {
    if (!name || name->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return name->trimmed();
}

// Worker "Rosa" on device "Caja 2" gives "Rosa está editando esta mesa en Caja 2. Espera a que la
// suelte."; without a device name the " en Caja 2" part is left out.
QString heldByOtherMessage(const LockAnswer& answer) {
    QString message = nameOf(answer.workerName).value_or(QStringLiteral("Otro trabajador")) +
                      QStringLiteral(" está editando esta mesa");
    if (const std::optional<QString> device = nameOf(answer.deviceName)) {
        message += QStringLiteral(" en ") + *device;
    }
    return message + QStringLiteral(". Espera a que la suelte.");
}

} // namespace

PosTicketLocks::PosTicketLocks(ModelContext& context, BusinessBackend& business, TicketLocksBackend& backend,
                               PosTickets& tickets)
    : m_context(context)
    , m_business(business)
    , m_tickets(tickets)
    , m_backend(backend) {}

QCoro::Task<TicketAccess> PosTicketLocks::ensureTicketLock(Ticket ticket, PosWorker worker) {
    const QDateTime now = m_context.clock()->now();
    // Touched before any answer is known, so a check counts as activity even when it is refused or
    // needs no lock.
    m_lastTouch = now;
    if (!m_tickets.isSavedTicket(ticket.id())) {
        co_return TicketAccess{.granted = true};
    }
    // The margin makes a lease that is about to end count as ended. With an end at 12:02:00 and a
    // margin of 10 s, it is trusted up to but not including 12:01:50.
    if (m_lockedTicketId == ticket.id() && now < m_lockUntil.addMSecs(-m_lockTimings.margin.count())) {
        co_return TicketAccess{.granted = true};
    }
    auto taking = takeTicket(std::move(ticket), std::move(worker));
    co_return co_await std::move(taking);
}

QCoro::Task<TicketAccess> PosTicketLocks::takeTicket(Ticket ticket, PosWorker worker) {
    // The object may be destroyed during a wait. After one, self must be tested first, since
    // m_context is itself a member.
    QPointer<PosTicketLocks> self(this);
    // The release runs up to its first wait right here, so the old ticket's state is already
    // dropped before the new lock is asked for.
    if (m_lockedTicketId && *m_lockedTicketId != ticket.id()) {
        // Started, not awaited: the other ticket's release waits for its upload, and the screen must
        // not wait for that.
        auto releasing = releaseTicket();
    }

    LockAnswer answer;
    try {
        auto asked = m_backend.lockOnServer(ticket.id(), worker.id());
        answer = co_await std::move(asked);
    } catch (const std::exception& error) {
        qCWarning(posLog).noquote() << "No se pidió la mesa al servidor; se atiende como sin internet:"
                                    << failureReason(error);
        answer = LockAnswer{.state = LockState::offline};
    }
    if (!self || m_context.disposed()) {
        co_return TicketAccess{};
    }

    switch (answer.state) {
    case LockState::granted: {
        try {
            auto sync = m_business.syncOperationsNow();
            auto bounded = withTimeout(std::move(sync), m_lockTimings.syncWait, QString());
            co_await std::move(bounded);
        } catch (const std::exception&) {
            // A late or failed sync reports itself; the lock is held either way.
        }
        // The sync was a second wait, so the earlier check no longer counts.
        if (!self || m_context.disposed()) {
            co_return TicketAccess{};
        }
        _holdLock(ticket.id(), worker.id());
        co_return TicketAccess{.granted = true};
    }
    case LockState::heldByOther:
        // Also forgets a lease held here on this same ticket, so the next check asks the back end
        // again.
        _dropLockState();
        co_return TicketAccess{.message = heldByOtherMessage(answer)};
    case LockState::offline:
        break;
    }
    // Nothing is held offline even if the edit is then allowed, so each later check asks the back
    // end and notices when it is back.
    _dropLockState();
    co_return _offlineAccess(ticket);
}

QCoro::Task<> PosTicketLocks::releaseTicket() {
    const std::optional<QString> held = m_lockedTicketId;
    // Dropped before the wait, so that a renewal answered meanwhile finds no held ticket to
    // extend. The id is copied first for the unlock call, and no member is used after the wait.
    _dropLockState();
    if (!held) {
        co_return;
    }
    try {
        auto unlocking = m_backend.unlockOnServer(*held);
        co_await std::move(unlocking);
    } catch (const std::exception& error) {
        // An unreachable back end lets the lease run out on its own.
        qCWarning(posLog).noquote() << "No se soltó la mesa en el servidor:" << failureReason(error);
    }
}

void PosTicketLocks::touchTicket() {
    m_lastTouch = m_context.clock()->now();
}

QCoro::Task<> PosTicketLocks::renewLock(QString ticketId, QString workerId) {
    const QDateTime now = m_context.clock()->now();
    // With a lease of 120 s, a tick 120 s after the last touch still renews and one at 121 s stops
    // the timer. The ticket stays recorded as held, but its lease is no longer moved on.
    if (now > m_lastTouch.addMSecs(m_lockTimings.lease.count())) {
        stopLockTimer();
        co_return;
    }
    QPointer<PosTicketLocks> self(this);
    LockAnswer answer;
    try {
        auto asked = m_backend.lockOnServer(ticketId, workerId);
        answer = co_await std::move(asked);
    } catch (const std::exception& error) {
        // The lease runs on; the next tick asks again.
        qCWarning(posLog).noquote() << "No se renovó la mesa en el servidor:" << failureReason(error);
        co_return;
    }
    // The ticket may have been released or another taken while the back end answered.
    if (self && !m_context.disposed() && answer.state == LockState::granted && m_lockedTicketId == ticketId) {
        m_lockUntil = m_context.clock()->now().addMSecs(m_lockTimings.lease.count());
    }
}

bool PosTicketLocks::lockRenewing() const {
    return m_lockTimer && m_lockTimer->isActive();
}

TicketAccess PosTicketLocks::_offlineAccess(const Ticket& ticket) const {
    // A ticket without a device counts as this device's own.
    if (!ticket.deviceId() || *ticket.deviceId() == m_business.deviceId()) {
        return TicketAccess{.granted = true,
                            .notice =
                                QStringLiteral("Sin internet: esta mesa se sigue atendiendo en este equipo")};
    }
    return TicketAccess{.message = QStringLiteral("Sin internet: esta mesa solo se modifica desde ") +
                                   m_business.deviceNameOf(ticket.deviceId()) +
                                   QStringLiteral(" hasta que vuelva la conexión")};
}

void PosTicketLocks::_holdLock(const QString& ticketId, const QString& workerId) {
    const QDateTime now = m_context.clock()->now();
    m_lockedTicketId = ticketId;
    m_lastTouch = now;
    m_lockUntil = now.addMSecs(m_lockTimings.lease.count());
    // Taking the same ticket again must replace its timer, or two would renew side by side.
    stopLockTimer();
    // The demonstration's locks are granted by itself: there is nothing to renew.
    if (m_business.isDemo()) {
        return;
    }
    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(m_lockTimings.renewal);
    // The ids are captured by value, since the references passed in may be gone by the first tick.
    connect(m_lockTimer, &QTimer::timeout, this,
            [this, ticketId, workerId] { auto renewing = renewLock(ticketId, workerId); });
    m_lockTimer->start();
}

void PosTicketLocks::_dropLockState() {
    stopLockTimer();
    m_lockedTicketId.reset();
    // The epoch lies before any current time, so no check can take the dropped lease for a running
    // one.
    m_lockUntil = QDateTime::fromMSecsSinceEpoch(0);
}

void PosTicketLocks::stopLockTimer() {
    if (m_lockTimer) {
        m_lockTimer->stop();
        // renewLock() can get here from inside the timer's own timeout signal, where deleting the
        // timer at once would destroy the sender during its emission.
        m_lockTimer->deleteLater();
        m_lockTimer = nullptr;
    }
}

} // namespace tepali
