#pragma once

#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/tickets/ticket_locks_backend.h"
#include "apps/tepali_pos/data/tickets/tickets_backend.h"

namespace tepali {

struct LinkedContext;
class LinkedUploads;
class TicketLocks;

/// What the tickets ask of a linked device: the order numbering of this device and the edit locks the
/// server keeps, given back only once this device's operations had their chance to upload.
class LinkedTickets : public TicketsBackend, public TicketLocksBackend {
public:
    LinkedTickets(const LinkedContext& context, LinkedUploads& uploads, std::shared_ptr<TicketLocks> locks);

    /// The identity's letter; "A" when it has none.
    QString orderLetter() const override;
    void saveOrderCounter(const OrderNumberCounter& counter) override;
    std::optional<OrderNumberCounter> storedOrderCounter() const override { return m_storedOrderCounter; }
    const ChangeNotice& storedOrderCounterChanged() const override { return m_storedOrderCounterChanged; }
    /// Keeps the counter read from the device setting at start and announces it.
    void keepStoredOrderCounter(OrderNumberCounter counter);
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;

private:
    const LinkedContext& m_context;
    LinkedUploads& m_uploads;
    const std::shared_ptr<TicketLocks> m_ticketLocks;
    std::optional<OrderNumberCounter> m_storedOrderCounter;
    ChangeNotice m_storedOrderCounterChanged;
};

} // namespace tepali
