#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/charge_request.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

class DeliveryCharges;
class ModelContext;
class PosBusiness;
class PosCash;
class PosKitchen;
class PosPrinters;
class PosTickets;
class StoringBackend;

/// Closing the ticket under edit into a sale, a step across topics: the cash numbers the receipt and
/// keeps the sale and its session, the tickets let the account and its tables go, the kitchen gets the
/// lines still pending, the drawer opens and a link order's charge is registered. It takes the topics
/// it touches and reaches each through its public verbs; the model owns it and tells the working set's
/// listeners once through `workingSetChanged`.
class SaleClose {
public:
    /// The step over these parts; all of them outlive it.
    SaleClose(ModelContext& context, const PosBusiness& business, StoringBackend& store, PosCash& cash,
              PosTickets& tickets, PosKitchen& kitchen, PosPrinters& printers, DeliveryCharges& deliveries,
              std::function<void()> workingSetChanged);

    /// Closes the request's ticket with the next receipt number of this device on the open cash
    /// session, sending its pending lines to the kitchen, and leaves it. Queued; for a loaded link
    /// order the slip and the registration on the server follow outside the queue before it answers.
    QCoro::Task<ClosedSale> charge(ChargeRequest request);

private:
    // The body of the queued charge.
    QCoro::Task<ClosedSale> run(ChargeRequest request);

    ModelContext& m_context;
    const PosBusiness& m_business;
    StoringBackend& m_store;
    PosCash& m_cash;
    PosTickets& m_tickets;
    PosKitchen& m_kitchen;
    PosPrinters& m_printers;
    DeliveryCharges& m_deliveries;
    std::function<void()> m_workingSetChanged;
};

} // namespace tepali
