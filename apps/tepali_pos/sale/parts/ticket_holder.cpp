/*
 * Stores the ticket and signals after each replacement, even by an equal one.
 */
#include "apps/tepali_pos/sale/parts/ticket_holder.h"

namespace tepali {

TicketHolder::TicketHolder(Ticket ticket, QObject* parent)
    : QObject(parent)
    , m_ticket(std::move(ticket)) {}

void TicketHolder::setTicket(Ticket ticket) {
    m_ticket = std::move(ticket);
    Q_EMIT changed();
}

} // namespace tepali
