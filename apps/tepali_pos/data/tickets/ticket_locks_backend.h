#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/tickets/ticket_lock.h"

namespace tepali {

/// The edit locks of saved tickets as the server keeps them.
class TicketLocksBackend {
public:
    virtual ~TicketLocksBackend() = default;

    /// Asks the back end for the ticket's edit lock. Granted at once in the demonstration.
    virtual QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) = 0;
    /// Gives the ticket's edit lock back. Nothing in the demonstration.
    virtual QCoro::Task<> unlockOnServer(QString ticketId) = 0;
};

} // namespace tepali
