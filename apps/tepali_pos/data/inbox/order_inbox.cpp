/*
 * Ties the inbox to the parts of the model it works with, kept as references, and hands the
 * charges a reference back to it.
 */
#include "apps/tepali_pos/data/inbox/order_inbox.h"

#include <memory>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"

namespace tepali {

OrderInbox::OrderInbox(ModelContext& context, BusinessBackend& business, InboxBackend& backend, PosCash& cash,
                       PosTickets& tickets, PosTicketLocks& locks, PosPrinters& printers)
    : m_context(context)
    , m_business(business)
    , m_cash(cash)
    , m_tickets(tickets)
    , m_backend(backend)
    , m_deliveryCharges(std::make_unique<DeliveryCharges>(*this, context, business, backend, cash, tickets,
                                                          locks, printers)) {}

// Defined here, where `DeliveryCharges` is a complete type: the header just forward-declares it,
// and `unique_ptr` cannot delete an incomplete type.
OrderInbox::~OrderInbox() = default;

void OrderInbox::notifyChanged() {
    if (!m_context.disposed()) {
        Q_EMIT changed();
    }
}

} // namespace tepali
