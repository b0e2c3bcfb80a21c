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

/// Taking a stored snapshot of the working set over, a step across topics: the cash takes the
/// session, its sales and the last receipt number, the tickets the open tickets, and the kitchen
/// merges the orders it is given into those it knows. It takes the topics it touches and reaches each
/// through its public verbs; the model owns it and tells the working set's listeners once through
/// `workingSetChanged`.
class SnapshotTakeover {
public:
    /// The step over these topics; all of them outlive it.
    SnapshotTakeover(PosCash& cash, PosTickets& tickets, PosKitchen& kitchen,
                     std::function<void()> workingSetChanged);

    /// Takes the snapshot over; known kitchen orders are merged, not replaced.
    void takeOver(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                  QList<Ticket> openTickets, QList<ClosedSale> sales,
                  const QList<KitchenOrder>& kitchenOrders);

private:
    PosCash& m_cash;
    PosTickets& m_tickets;
    PosKitchen& m_kitchen;
    std::function<void()> m_workingSetChanged;
};

} // namespace tepali
