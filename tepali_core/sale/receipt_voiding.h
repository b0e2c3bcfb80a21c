#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/cash/cash_session.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/invoicing/einvoice.h"

namespace tepali {

/// Voiding a receipt with one refund per payment method, paid from the cash session open now.
namespace ReceiptVoiding {

/// What the model hands over to void a sale.
struct Void {
    QDateTime at{};
    /// The worker who authorised the void.
    QString authorizedBy{};
    /// How the electronic document is undone; by default a credit note for a boleta or factura.
    std::optional<FiscalVoidMode> mode{};
    /// Gives the id of each refund (the model passes newUuidV7).
    std::function<QString()> newId{};
    /// The worker who voids.
    QString workerId{};
    QString reason{};
    ClosedSale sale;
    /// The cash session open now; for a sale of an earlier session the refunds remember that one.
    CashSession session;
};

/// Refuses a closed session (PaymentException), then passes on the refusals of `Receipt::voided`; the
/// refunds sum the payments' amounts per method code in order of first appearance.
ReceiptVoidingResult voidReceipt(const Void& request);

} // namespace ReceiptVoiding

} // namespace tepali
