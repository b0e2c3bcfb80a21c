#pragma once

#include <optional>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class BusinessBackend;
class ModelContext;
class PosTickets;
class TicketLocksBackend;

/// The edit locks of saved tickets: the lease this device holds on the ticket under edit, renewed
/// while it is edited and given back when it is left. The checks run outside the model's queue; two
/// in flight both ask the back end and the later answer decides. It has no `changed()`: a screen
/// learns of its lock from the answer of the check it asked for.
class PosTicketLocks : public QObject {
    Q_OBJECT

public:
    /// The locks in `context`, asking `backend`; all of them outlive them.
    PosTicketLocks(ModelContext& context, BusinessBackend& business, TicketLocksBackend& backend,
                   PosTickets& tickets);

    /// The access check before an edit of the ticket under edit: a ticket never saved needs no lock,
    /// a lease held here and not about to end is trusted, otherwise the back end is asked.
    QCoro::Task<TicketAccess> ensureTicketLock(Ticket ticket, PosWorker worker);
    /// Asks the back end for the ticket's lock now; the lock of another ticket held here is released
    /// without waiting for it.
    QCoro::Task<TicketAccess> takeTicket(Ticket ticket, PosWorker worker);
    /// Gives the held lock back; completes once the release was attempted and never fails.
    QCoro::Task<> releaseTicket();
    /// The ticket under edit was just edited: keeps its lease renewing.
    void touchTicket();
    /// The ticket whose edit lock this device holds.
    const std::optional<QString>& lockedTicketId() const { return m_lockedTicketId; }
    /// The end of the held lease; the epoch when none is held.
    const QDateTime& lockUntil() const { return m_lockUntil; }
    /// The last edit or access check of the ticket under edit.
    const QDateTime& lastTouch() const { return m_lastTouch; }

    /// One tick of the lease renewal: renews while the ticket was touched within the lease, else
    /// stops the timer and lets the lease run out.
    QCoro::Task<> renewLock(QString ticketId, QString workerId);
    /// Whether the renewal timer runs.
    bool lockRenewing() const;
    const TicketLockTimings& lockTimings() const { return m_lockTimings; }
    void setLockTimings(TicketLockTimings timings) { m_lockTimings = timings; }
    /// Stops the renewal for good once the model is disposed, without releasing the lock.
    void stopLockTimer();

private:
    /// Without a connection only the device that owns the ticket may edit it.
    TicketAccess _offlineAccess(const Ticket& ticket) const;
    /// Starts a new lease of the ticket's lock, renewed by a timer where the back end holds locks.
    void _holdLock(const QString& ticketId, const QString& workerId);
    /// Forgets the held lock without telling the back end; `lastTouch` stays.
    void _dropLockState();

    ModelContext& m_context;
    BusinessBackend& m_business;
    PosTickets& m_tickets;
    TicketLocksBackend& m_backend;
    std::optional<QString> m_lockedTicketId;
    QPointer<QTimer> m_lockTimer;
    TicketLockTimings m_lockTimings;
    QDateTime m_lockUntil = QDateTime::fromMSecsSinceEpoch(0);
    QDateTime m_lastTouch = QDateTime::fromMSecsSinceEpoch(0);
};

} // namespace tepali
