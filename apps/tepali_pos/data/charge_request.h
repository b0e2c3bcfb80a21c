#pragma once

#include <optional>

#include <QList>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// What the sale screen hands over to charge a ticket.
struct ChargeRequest {
    Ticket ticket;
    QList<Payment> payments;
    /// Who the sale document is for; none for an anonymous sale.
    std::optional<CustomerSnapshot> customer{};
    std::optional<Discount> discount{};
    /// The supervisor who allowed the discount; none means the worker.
    std::optional<PosWorker> discountAuthorizedBy{};
    SaleDocumentKind kind = SaleDocumentKind::saleNote;
    PosWorker worker;
};

} // namespace tepali
