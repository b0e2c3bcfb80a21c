#pragma once

#include <optional>
#include <variant>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include "tepali_core/events/audit.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

// Every change the point-of-sale model makes to tickets, sales, receipts or the cash session is one
// of these immutable events, carrying the new state and what is needed to record it. The model
// hands each to its persistence operation; `PosEvent` holds any of them.

/// A ticket was saved on its tables; saving sends all its pending lines to the kitchen.
class TicketSaved {
public:
    TicketSaved(Ticket ticket, QList<TicketItem> sentItems, bool neverSaved, QDateTime at,
                std::optional<KitchenOrder> kitchenOrder);

    /// As saved.
    const Ticket& ticket() const { return m_ticket; }
    /// The lines this save sent to the kitchen.
    const QList<TicketItem>& sentItems() const { return m_sentItems; }
    /// The ticket had not been saved before, so its table links are written too.
    bool neverSaved() const { return m_neverSaved; }
    const QDateTime& at() const { return m_at; }
    /// The order of the sent lines; none when nothing went to the kitchen.
    const std::optional<KitchenOrder>& kitchenOrder() const { return m_kitchenOrder; }

private:
    Ticket m_ticket;
    QList<TicketItem> m_sentItems;
    bool m_neverSaved;
    QDateTime m_at;
    std::optional<KitchenOrder> m_kitchenOrder;
};

/// A saved ticket was moved to other tables or joined with more tables.
class TicketTablesChanged {
public:
    TicketTablesChanged(Ticket ticket, QSet<QString> previousTableIds, QString workerId, QDateTime at,
                        QList<KitchenOrder> kitchenOrders);

    /// With its new tables.
    const Ticket& ticket() const { return m_ticket; }
    const QSet<QString>& previousTableIds() const { return m_previousTableIds; }
    const QString& workerId() const { return m_workerId; }
    const QDateTime& at() const { return m_at; }
    /// The ticket's kitchen orders, relabelled with the new tables.
    const QList<KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }

    /// Every previous table is still among the new ones (tables were joined); false for a move.
    bool isJoin() const;

private:
    Ticket m_ticket;
    QSet<QString> m_previousTableIds;
    QString m_workerId;
    QDateTime m_at;
    QList<KitchenOrder> m_kitchenOrders;
};

/// One sent line was voided and the ticket keeps other active lines.
class ItemVoided {
public:
    ItemVoided(Ticket ticket, TicketItem item, QString workerId, QDateTime at,
               QList<KitchenOrder> kitchenOrders);

    /// After the void.
    const Ticket& ticket() const { return m_ticket; }
    /// As voided; who authorised it is its `voidedBy`.
    const TicketItem& item() const { return m_item; }
    const QString& workerId() const { return m_workerId; }
    const QDateTime& at() const { return m_at; }
    /// The kitchen orders the void changed.
    const QList<KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }

private:
    Ticket m_ticket;
    TicketItem m_item;
    QString m_workerId;
    QDateTime m_at;
    QList<KitchenOrder> m_kitchenOrders;
};

/// A whole ticket was voided, or the void of one line left it without active lines.
class TicketVoided {
public:
    TicketVoided(Ticket ticket, QList<TicketItem> voidedItems, QString workerId, QDateTime at,
                 std::optional<QString> itemId, QList<KitchenOrder> kitchenOrders);

    const Ticket& ticket() const { return m_ticket; }
    /// The lines that became voided by this void.
    const QList<TicketItem>& voidedItems() const { return m_voidedItems; }
    const QString& workerId() const { return m_workerId; }
    const QDateTime& at() const { return m_at; }
    /// The line whose void emptied the ticket; none when the whole ticket was voided.
    const std::optional<QString>& itemId() const { return m_itemId; }
    const QList<KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }

private:
    Ticket m_ticket;
    QList<TicketItem> m_voidedItems;
    QString m_workerId;
    QDateTime m_at;
    std::optional<QString> m_itemId;
    QList<KitchenOrder> m_kitchenOrders;
};

/// A ticket was charged.
class SaleClosed {
public:
    SaleClosed(ClosedSale sale, QList<TicketItem> sentItems, bool neverSaved,
               std::optional<KitchenOrder> kitchenOrder);

    const ClosedSale& sale() const { return m_sale; }
    /// The lines that were still pending and went to the kitchen with the charge.
    const QList<TicketItem>& sentItems() const { return m_sentItems; }
    /// The ticket was charged without ever being saved.
    bool neverSaved() const { return m_neverSaved; }
    /// The order of those lines; none when there were none.
    const std::optional<KitchenOrder>& kitchenOrder() const { return m_kitchenOrder; }

private:
    ClosedSale m_sale;
    QList<TicketItem> m_sentItems;
    bool m_neverSaved;
    std::optional<KitchenOrder> m_kitchenOrder;
};

/// A receipt was voided and its refunds paid from the open cash session.
class ReceiptVoided {
public:
    ReceiptVoided(ClosedSale sale, CashSession session, QList<Refund> refunds, QString workerId,
                  std::optional<QDateTime> previousSessionOpenedAt);

    /// After the void.
    const ClosedSale& sale() const { return m_sale; }
    /// The open session that paid the refunds, after them.
    const CashSession& session() const { return m_session; }
    const QList<Refund>& refunds() const { return m_refunds; }
    /// Who voided; who authorised it is in the receipt's `voidedBy` and the refunds' `authorizedBy`.
    const QString& workerId() const { return m_workerId; }
    /// When the sale's own, earlier session was opened; none for a sale of the open session.
    const std::optional<QDateTime>& previousSessionOpenedAt() const { return m_previousSessionOpenedAt; }

    /// The sale was charged on another session than the one paying the refunds.
    bool fromPreviousSession() const;

private:
    ClosedSale m_sale;
    CashSession m_session;
    QList<Refund> m_refunds;
    QString m_workerId;
    std::optional<QDateTime> m_previousSessionOpenedAt;
};

/// The cash session was opened.
class CashOpened {
public:
    explicit CashOpened(CashSession session);
    /// Just opened.
    const CashSession& session() const { return m_session; }

private:
    CashSession m_session;
};

/// Cash was put in or taken out.
class CashMovementAdded {
public:
    CashMovementAdded(CashSession session, CashMovement movement);
    /// After the movement.
    const CashSession& session() const { return m_session; }
    const CashMovement& movement() const { return m_movement; }

private:
    CashSession m_session;
    CashMovement m_movement;
};

/// The cash session was closed.
class CashClosed {
public:
    explicit CashClosed(CashSession session);
    const CashSession& session() const { return m_session; }

private:
    CashSession m_session;
};

/// An action audited without other records.
class Audited {
public:
    explicit Audited(AuditEntry entry);
    const AuditEntry& entry() const { return m_entry; }

private:
    AuditEntry m_entry;
};

/// Any change of the point-of-sale model. Consumers visit it, so a kind they forget to handle does
/// not compile.
using PosEvent = std::variant<TicketSaved, TicketTablesChanged, ItemVoided, TicketVoided, SaleClosed,
                              ReceiptVoided, CashOpened, CashMovementAdded, CashClosed, Audited>;

} // namespace tepali
