/*
 * Undoes a closed sale in money. The receipt is voided first, the payments are then grouped by
 * method code, and each group becomes a refund recorded on a working copy of the session. The
 * request is only read, so a refusal leaves the caller's sale and session as they were.
 */
#include "tepali_core/sale/receipt_voiding.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali::ReceiptVoiding {

ReceiptVoidingResult voidReceipt(const Void& request) {
    if (!request.session.isOpen()) {
        throw PaymentException(
            QStringLiteral("Abre la caja para anular: el dinero se devuelve desde la caja abierta"));
    }
    // Voided before any refund is built, so a repeated void or a blank reason throws before newId
    // is called.
    const Receipt receipt =
        request.sale.receipt().voided(request.at, request.authorizedBy, request.mode, request.reason);
    const std::optional<QString> previousSessionId = request.sale.sessionId() != request.session.id()
                                                         ? std::optional<QString>(request.sale.sessionId())
                                                         : std::nullopt;

    // The sums per method code, in order of first appearance; the last payment's method stands for its code.
    AmountsByCode sums;
    QList<PaymentMethod> methods;
    for (const Payment& payment : request.sale.payments()) {
        // Looked up before sums.add, since afterwards a new code would be found and its index
        // would lie past the end of methods.
        const qsizetype known = sums.codes().indexOf(payment.method().code());
        if (known < 0) {
            methods.append(payment.method());
        } else {
            methods[known] = payment.method();
        }
        sums.add(payment.method().code(), payment.amount());
    }

    QList<Refund> refunds;
    CashSession session = request.session;
    for (qsizetype i = 0; i < methods.size(); ++i) {
        // Both lists gain an entry at the same payment, so index i means the same code in each.
        const Money amount = sums.entries()[i].second;
        if (amount < Money(1)) {
            continue;
        }
        Refund refund({
            .id = request.newId(),
            .receiptId = receipt.id(),
            .ticketId = receipt.ticketId(),
            .method = methods[i],
            .amount = amount,
            .reason = *receipt.voidReason(),
            .workerId = request.workerId,
            .authorizedBy = request.authorizedBy,
            .at = request.at,
            .previousSessionId = previousSessionId,
            .receiptNumber = receipt.number().format(),
        });
        session = session.recordRefund(refund);
        refunds.append(std::move(refund));
    }
    // Braced values are evaluated left to right, so withVoid reads refunds before they are moved
    // out.
    return {request.sale.withVoid(receipt, refunds), std::move(session), std::move(refunds)};
}

} // namespace tepali::ReceiptVoiding
