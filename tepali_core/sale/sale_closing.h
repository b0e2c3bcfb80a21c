#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/cash/cash_session.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// Charging a ticket into a numbered receipt on the open cash session.
namespace SaleClosing {

/// What the payment sheet and the model hand over to charge a ticket.
struct Charge {
    QDateTime at{};
    Ticket ticket;
    QList<Payment> payments{};
    std::optional<Discount> discount{};
    /// The worker whose permission allowed the discount.
    QString discountAuthorizedBy{};
    SaleDocumentKind document = SaleDocumentKind::saleNote;
    std::optional<CustomerSnapshot> customer{};
    /// A fresh UUID version 7 for the receipt, and its number in the device's series.
    QString receiptId{};
    ReceiptNumber receiptNumber;
    /// The current cash session, if any.
    std::optional<CashSession> session{};
    /// The worker who charges.
    QString workerId{};
    /// Gives the next order number text; asked only for a ticket without one, once every check passed.
    std::function<QString()> nextOrderNumber{};
};

/// Closes the sale. Checks, in order: an open session, an open ticket, an active line, the payments
/// against the amount left after the discount, and the sale document rules; each refusal is a
/// PaymentException raised before anything is built or numbered.
SaleClosingResult close(const Charge& charge);

/// The discount of the sale, when one is given and takes something off `total`.
std::optional<AppliedDiscount> applyDiscount(Money total, const std::optional<Discount>& discount,
                                             const QString& authorizedBy);

} // namespace SaleClosing

} // namespace tepali
