/*
 * Hands a loaded snapshot to the kitchen, the cash and the tickets in turn, then tells the
 * listeners once. The cash must go before the tickets, which are also given the accounts already
 * charged.
 */
#include "apps/tepali_pos/data/snapshot_takeover.h"

#include <utility>

#include <QSet>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

namespace tepali {

SnapshotTakeover::SnapshotTakeover(PosCash& cash, PosTickets& tickets, PosKitchen& kitchen,
                                   std::function<void()> workingSetChanged)
    : m_cash(cash)
    , m_tickets(tickets)
    , m_kitchen(kitchen)
    , m_workingSetChanged(std::move(workingSetChanged)) {}

void SnapshotTakeover::takeOver(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                                QList<Ticket> openTickets, QList<ClosedSale> sales,
                                const QList<KitchenOrder>& kitchenOrders) {
    m_kitchen.rememberKitchen(kitchenOrders);
    m_cash.takeOverSnapshot(std::move(session), std::move(lastReceipt), std::move(sales));
    QList<Ticket> charged;
    // Read back from the cash, since `sales` was moved into it above and can no longer be used
    // here.
    for (const ClosedSale& sale : m_cash.sales()) {
        charged.append(sale.ticket());
    }
    m_tickets.takeOverSnapshot(std::move(openTickets), charged);
    // Called last, so that no listener sees the new sales beside the old open tickets.
    m_workingSetChanged();
}

} // namespace tepali
