/*
 * Keeps the open tickets in one list and answers questions by id or table with positions in it.
 * Questions by table build both lookups through index(), and a question by id uses them when they
 * are there. Changes look up the position first, edit the list and then call dropIndex(), because
 * a stored position means nothing once the list differs.
 */
#include "apps/tepali_pos/data/tickets/open_tickets.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tepali {

// The pointer leads into the list itself, so it must not be kept across a change of the tickets.
const Ticket* OpenTickets::find(const QString& ticketId) const {
    const std::optional<qsizetype> position = positionOf(ticketId);
    return position ? &m_tickets[*position] : nullptr;
}

const Ticket* OpenTickets::firstAt(const QString& tableId) const {
    index();
    const auto found = m_positionsByTable.constFind(tableId);
    // constFirst() needs a non-empty list: index() creates a table's entry only to append a
    // position to it at once.
    return found == m_positionsByTable.cend() ? nullptr : &m_tickets[found->constFirst()];
}

QList<Ticket> OpenTickets::at(const QString& tableId) const {
    index();
    QList<Ticket> tickets;
    const auto found = m_positionsByTable.constFind(tableId);
    if (found != m_positionsByTable.cend()) {
        tickets.reserve(found->size());
        for (const qsizetype position : *found) {
            tickets.append(m_tickets[position]);
        }
    }
    return tickets;
}

void OpenTickets::assign(QList<Ticket> tickets) {
    m_tickets = std::move(tickets);
    dropIndex();
}

void OpenTickets::put(const Ticket& ticket) {
    if (const std::optional<qsizetype> position = positionOf(ticket.id())) {
        m_tickets[*position] = ticket;
    } else {
        m_tickets.append(ticket);
    }
    // Dropped even when a ticket was replaced in its place: the positions hold, but its tables may
    // differ.
    dropIndex();
}

void OpenTickets::replace(const Ticket& ticket) {
    if (const std::optional<qsizetype> position = positionOf(ticket.id())) {
        m_tickets[*position] = ticket;
        dropIndex();
    }
}

void OpenTickets::remove(const QString& ticketId) {
    if (m_tickets.removeIf([&ticketId](const Ticket& open) { return open.id() == ticketId; }) > 0) {
        dropIndex();
    }
}

std::optional<qsizetype> OpenTickets::positionOf(const QString& ticketId) const {
    if (!m_indexed) {
        // One question by id costs no more than a walk: building the lookups for it would cost more,
        // and a change, which asks one before it drops them, would pay that for nothing.
        const auto found = std::find_if(m_tickets.cbegin(), m_tickets.cend(),
                                        [&ticketId](const Ticket& open) { return open.id() == ticketId; });
        return found == m_tickets.cend() ? std::nullopt
                                         : std::optional<qsizetype>(std::distance(m_tickets.cbegin(), found));
    }
    const auto found = m_positionById.constFind(ticketId);
    return found == m_positionById.cend() ? std::nullopt : std::optional<qsizetype>(*found);
}

// Const, yet it fills mutable members, so even two readers must not run at the same time on
// different threads.
void OpenTickets::index() const {
    if (m_indexed) {
        return;
    }
    m_positionById.clear();
    m_positionsByTable.clear();
    m_positionById.reserve(m_tickets.size());
    for (qsizetype position = 0; position < m_tickets.size(); ++position) {
        const Ticket& ticket = m_tickets[position];
        // With the ids a, b, a the lookup keeps a at 0, the same ticket the walk in positionOf()
        // finds.
        if (!m_positionById.contains(ticket.id())) {
            m_positionById.insert(ticket.id(), position);
        }
        for (const QString& tableId : ticket.tableIds()) {
            QList<qsizetype>& positions = m_positionsByTable[tableId];
            // A table named twice on one ticket still finds that ticket once.
            if (positions.isEmpty() || positions.constLast() != position) {
                positions.append(position);
            }
        }
    }
    m_indexed = true;
}

// Any new method that edits m_tickets must end here, or lookups by table would return old
// positions.
void OpenTickets::dropIndex() {
    m_indexed = false;
    m_positionById.clear();
    m_positionsByTable.clear();
}

} // namespace tepali
