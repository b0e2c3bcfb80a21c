/*
 * Works out the price before discount and produces the voided state of a receipt as a new value,
 * leaving the receipt it is called on as it was.
 */
#include "tepali_core/sale/receipt.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {

Receipt::Receipt(Fields fields)
    : m(std::move(fields)) {}

Money Receipt::subtotal() const {
    // The stored total is already net, so a total of 3001 with 334 taken off gives back 3335.
    return m.discount ? m.total + m.discount->amount() : m.total;
}

Receipt Receipt::voided(const QDateTime& at, const QString& voidedBy,
                        const std::optional<FiscalVoidMode>& mode, const QString& reason) const {
    if (m.status == ReceiptStatus::voided) {
        throw StateError(QStringLiteral("El recibo ") + m.number.format() +
                         QStringLiteral(" ya está anulado"));
    }
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) {
        throw InvalidArgumentError(QStringLiteral("El motivo de anulación es obligatorio"),
                                   QStringLiteral("reason"), reason);
    }
    Fields next = m;
    next.status = ReceiptStatus::voided;
    next.voidReason = trimmed;
    next.voidedBy = voidedBy;
    next.voidedAt = at;
    next.fiscalVoidMode = mode;
    // A mode given by the caller is kept as it is; a sale note without one stays without one.
    if (!mode && m.saleDocument != SaleDocumentKind::saleNote) {
        next.fiscalVoidMode = FiscalVoidMode::creditNote;
    }
    return Receipt(std::move(next));
}

} // namespace tepali
