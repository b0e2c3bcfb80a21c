#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/ticket_lock_result.h"

namespace tepali {

/// The edit lock on an open ticket, shared by the business's devices.
class TicketLocks {
public:
    virtual ~TicketLocks() = default;
    /// Asks for (or renews) the lock; answers offline when the backend cannot be asked.
    virtual QCoro::Task<TicketLockResult> lock(QString ticketId, QString workerId) = 0;
    /// Releases the lock; a failed release is dropped (the backend lets the lock go in time).
    virtual QCoro::Task<> unlock(QString ticketId) = 0;
};

/// Ticket locks over the backend's functions "lock_ticket" and "unlock_ticket".
class SupabaseTicketLocks : public TicketLocks {
public:
    explicit SupabaseTicketLocks(std::shared_ptr<BackendClient> client,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

    /// Offline without a session, without a connection or past the time-out; a backend refusal or
    /// a malformed answer is raised.
    QCoro::Task<TicketLockResult> lock(QString ticketId, QString workerId) override;
    QCoro::Task<> unlock(QString ticketId) override;

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
