#pragma once

#include <QObject>

#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The ticket under edit as the sale screen holds it, telling its readers when it changes.
class TicketHolder : public QObject {
    Q_OBJECT
public:
    explicit TicketHolder(Ticket ticket, QObject* parent = nullptr);

    const Ticket& ticket() const { return m_ticket; }
    /// Replaces the ticket and tells the readers.
    void setTicket(Ticket ticket);

Q_SIGNALS:
    void changed();

private:
    Ticket m_ticket;
};

} // namespace tepali
