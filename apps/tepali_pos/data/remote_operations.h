#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "tepali_core/cash/cash_session.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

class PosCash;
class PosKitchen;
class PosTickets;
class SnapshotTakeover;

/// Applying the operations other devices made, a step across topics: after a sync pulled them, the
/// kitchen merges the orders they changed, the working set loaded from the store is taken over, and
/// the ticket under edit here is replaced or dropped when it changed elsewhere. It takes the topics it
/// touches and reaches each through its public verbs; the model owns it and tells the working set's
/// listeners once through `workingSetChanged` for the ticket under edit.
class RemoteOperations {
public:
    /// The step over these topics and the takeover of the snapshot; all of them outlive it.
    RemoteOperations(PosCash& cash, PosTickets& tickets, PosKitchen& kitchen, SnapshotTakeover& takeover,
                     std::function<void()> workingSetChanged);

    /// Takes over the snapshot loaded after a sync pulled other devices' operations, keeping the newer
    /// last receipt number, and replaces or drops the ticket under edit when it changed elsewhere.
    /// Called inside the queue.
    void apply(std::optional<CashSession> session, const QList<KitchenOrder>& kitchenOrders,
               std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets, QList<ClosedSale> sales);

    /// Same number of lines and, position by position, the same id and status.
    static bool sameItems(const Ticket& a, const Ticket& b);

private:
    PosCash& m_cash;
    PosTickets& m_tickets;
    PosKitchen& m_kitchen;
    SnapshotTakeover& m_takeover;
    std::function<void()> m_workingSetChanged;
};

} // namespace tepali
