#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The saved open tickets in the order they were first saved, found by id and by table without a
/// walk: each change of the model asks every table for its tickets and every ticket for its kitchen
/// status, which a walk of the list made cost the tables times the tickets. The lookups are built on
/// the first question by table after a change and dropped by every change, so they cannot go stale;
/// until then a question by id walks the list.
class OpenTickets {
public:
    OpenTickets() = default;

    /// The tickets in the order they were first saved.
    const QList<Ticket>& list() const { return m_tickets; }

    /// The first ticket with that id; none when there is none.
    const Ticket* find(const QString& ticketId) const;
    /// The first ticket on that table, in the list's order.
    const Ticket* firstAt(const QString& tableId) const;
    /// Every ticket on that table, in the list's order.
    QList<Ticket> at(const QString& tableId) const;

    /// Takes `tickets` over as the whole list.
    void assign(QList<Ticket> tickets);
    /// Replaces the first ticket with `ticket`'s id, or appends `ticket` when there is none.
    void put(const Ticket& ticket);
    /// Replaces the first ticket with `ticket`'s id; nothing when there is none.
    void replace(const Ticket& ticket);
    /// Removes every ticket with that id.
    void remove(const QString& ticketId);

private:
    /// The position of the first ticket with that id.
    std::optional<qsizetype> positionOf(const QString& ticketId) const;
    /// Builds the lookups if a change dropped them.
    void index() const;
    void dropIndex();

    QList<Ticket> m_tickets;
    // Built from `m_tickets` on demand: positions in it, the first for an id, in order for a table.
    mutable bool m_indexed = false;
    mutable QHash<QString, qsizetype> m_positionById;
    mutable QHash<QString, QList<qsizetype>> m_positionsByTable;
};

} // namespace tepali
