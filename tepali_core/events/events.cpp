/*
 * Builds the events that describe changes to tickets, sales and the cash session. Constructors
 * take their arguments by value and move them into the members, so an event owns its state and
 * later changes to the caller's objects don't reach it. Nothing is checked or computed on the way
 * in. Two questions are answered on demand from the stored state: whether a table change was a
 * join, and whether a voided sale belongs to another session.
 */
#include "tepali_core/events/events.h"

#include <utility>

namespace tepali {

TicketSaved::TicketSaved(Ticket ticket, QList<TicketItem> sentItems, bool neverSaved, QDateTime at,
                         std::optional<KitchenOrder> kitchenOrder)
    : m_ticket(std::move(ticket))
    , m_sentItems(std::move(sentItems))
    , m_neverSaved(neverSaved)
    , m_at(std::move(at))
    , m_kitchenOrder(std::move(kitchenOrder)) {}

TicketTablesChanged::TicketTablesChanged(Ticket ticket, QSet<QString> previousTableIds, QString workerId,
                                         QDateTime at, QList<KitchenOrder> kitchenOrders)
    : m_ticket(std::move(ticket))
    , m_previousTableIds(std::move(previousTableIds))
    , m_workerId(std::move(workerId))
    , m_at(std::move(at))
    , m_kitchenOrders(std::move(kitchenOrders)) {}

// Looks for a previous table that the ticket has lost; the first one settles it as a move. From
// {A} to {A, B} is a join, while {A, B} to {B, C} is a move because A is gone. New tables are not
// examined, so an unchanged or empty previous set also gives true.
bool TicketTablesChanged::isJoin() const {
    for (const QString& tableId : m_previousTableIds) {
        if (!m_ticket.tableIds().contains(tableId)) {
            return false;
        }
    }
    return true;
}

ItemVoided::ItemVoided(Ticket ticket, TicketItem item, QString workerId, QDateTime at,
                       QList<KitchenOrder> kitchenOrders)
    : m_ticket(std::move(ticket))
    , m_item(std::move(item))
    , m_workerId(std::move(workerId))
    , m_at(std::move(at))
    , m_kitchenOrders(std::move(kitchenOrders)) {}

TicketVoided::TicketVoided(Ticket ticket, QList<TicketItem> voidedItems, QString workerId, QDateTime at,
                           std::optional<QString> itemId, QList<KitchenOrder> kitchenOrders)
    : m_ticket(std::move(ticket))
    , m_voidedItems(std::move(voidedItems))
    , m_workerId(std::move(workerId))
    , m_at(std::move(at))
    , m_itemId(std::move(itemId))
    , m_kitchenOrders(std::move(kitchenOrders)) {}

SaleClosed::SaleClosed(ClosedSale sale, QList<TicketItem> sentItems, bool neverSaved,
                       std::optional<KitchenOrder> kitchenOrder)
    : m_sale(std::move(sale))
    , m_sentItems(std::move(sentItems))
    , m_neverSaved(neverSaved)
    , m_kitchenOrder(std::move(kitchenOrder)) {}

ReceiptVoided::ReceiptVoided(ClosedSale sale, CashSession session, QList<Refund> refunds, QString workerId,
                             std::optional<QDateTime> previousSessionOpenedAt)
    : m_sale(std::move(sale))
    , m_session(std::move(session))
    , m_refunds(std::move(refunds))
    , m_workerId(std::move(workerId))
    , m_previousSessionOpenedAt(std::move(previousSessionOpenedAt)) {}

// Compares session ids and doesn't consult previousSessionOpenedAt, which the caller supplies
// separately and must keep consistent with this answer.
bool ReceiptVoided::fromPreviousSession() const {
    return m_sale.sessionId() != m_session.id();
}

CashOpened::CashOpened(CashSession session)
    : m_session(std::move(session)) {}

CashMovementAdded::CashMovementAdded(CashSession session, CashMovement movement)
    : m_session(std::move(session))
    , m_movement(std::move(movement)) {}

CashClosed::CashClosed(CashSession session)
    : m_session(std::move(session)) {}

Audited::Audited(AuditEntry entry)
    : m_entry(std::move(entry)) {}

} // namespace tepali
