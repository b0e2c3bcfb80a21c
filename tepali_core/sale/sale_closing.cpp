/*
 * Settles a ticket in two stages: checks that only read the charge, then the building of the paid
 * ticket, the session and the receipt as new values. The discount is worked out between the
 * checks, because the payments and the document rules are judged on the net amount. The charge
 * itself is never modified.
 */
#include "tepali_core/sale/sale_closing.h"

#include "tepali_core/base/errors.h"
#include "tepali_core/invoicing/sale_document_rules.h"

namespace tepali::SaleClosing {

std::optional<AppliedDiscount> applyDiscount(Money total, const std::optional<Discount>& discount,
                                             const QString& authorizedBy) {
    if (!discount) {
        return std::nullopt;
    }
    const Money amount = discount->amountFor(total);
    // A discount that takes nothing off is dropped, so the receipt does not carry one of 0.
    if (amount <= Money::zero) {
        return std::nullopt;
    }
    return AppliedDiscount(discount->id(), discount->name(), amount, authorizedBy);
}

SaleClosingResult close(const Charge& charge) {
    if (!charge.session || !charge.session->isOpen()) {
        throw PaymentException(QStringLiteral("Abre la caja en «Turno» antes de cobrar"));
    }
    if (!charge.ticket.isOpen()) {
        throw PaymentException(QStringLiteral("Este ticket ya se cobró"));
    }
    if (charge.ticket.isEmpty()) {
        throw PaymentException(QStringLiteral("No se puede cobrar un ticket vacío"));
    }
    const auto applied = applyDiscount(charge.ticket.total(), charge.discount, charge.discountAuthorizedBy);
    const Money net = charge.ticket.total() - (applied ? applied->amount() : Money::zero);
    // A fully discounted ticket must come without payments and skips Checkout::validate: 3000 less
    // a discount of 3000 closes with an empty list.
    if (net == Money::zero) {
        if (!charge.payments.isEmpty()) {
            throw PaymentException(QStringLiteral("Con el descuento no queda nada por cobrar"));
        }
    } else {
        Checkout::validate(charge.payments, net);
    }
    if (const auto problem = SaleDocumentRules::problem(charge.customer, charge.document, net)) {
        throw PaymentException(*problem);
    }

    // Every check has passed: only now may an order number be taken.
    Ticket ticket = charge.ticket.opened(charge.at, charge.workerId);
    // The conditional operator evaluates just one branch, so a ticket that already has a number
    // uses up no new one.
    ticket = ticket.withOrderNumber(ticket.orderNumber() ? *ticket.orderNumber() : charge.nextOrderNumber());
    ticket = ticket.markPendingAsSent(charge.at).markPaid();

    CashSession session = *charge.session;
    for (const Payment& payment : charge.payments) {
        session = session.recordPayment(payment);
    }

    const bool saleNote = charge.document == SaleDocumentKind::saleNote;
    Receipt receipt({
        .id = charge.receiptId,
        .number = charge.receiptNumber,
        .ticketId = ticket.id(),
        .total = net,
        .workerId = charge.workerId,
        .createdAt = charge.at,
        .discount = applied,
        .saleDocument = charge.document,
        .customer = saleNote ? std::nullopt : charge.customer,
    });
    // Braced values are evaluated left to right, so session.id() is read before the session is
    // moved out.
    return {ClosedSale(session.id(), charge.payments, std::move(receipt), std::move(ticket)),
            std::move(session)};
}

} // namespace tepali::SaleClosing
