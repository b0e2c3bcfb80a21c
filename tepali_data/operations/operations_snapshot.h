#pragma once

#include <optional>

#include <QList>

#include "tepali_core/cash/cash_session.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// The working set rebuilt from the stored records.
struct OperationsSnapshot {
    /// The open cash session of the business, or else its latest one; none when none is stored.
    std::optional<CashSession> session;
    /// Every open ticket, oldest opening first.
    QList<Ticket> openTickets;
    /// The recent kitchen orders and those of the open tickets, oldest sent first.
    QList<KitchenOrder> kitchenOrders;
    /// The sales of `session`, newest receipt first.
    QList<ClosedSale> sales;
    /// The number of the last receipt closed on this device.
    std::optional<ReceiptNumber> lastReceipt;
};

} // namespace tepali
