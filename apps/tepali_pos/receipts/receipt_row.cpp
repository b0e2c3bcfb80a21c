/*
 * Turns a closed sale into the finished strings of one list row, so that display and search work
 * on plain text. The helpers each word one aspect of the sale, and `ReceiptRow::of` joins their
 * results and keeps the sale beside them. `PosData` is consulted only for the names of tables, and
 * no state is held between calls.
 */
#include "apps/tepali_pos/receipts/receipt_row.h"

#include <QStringList>

#include "apps/tepali_pos/common/format/search_text.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"

namespace tepali {

namespace {

/// The kind of the sale's document and how it stands, for the row; none for a nota de venta.
std::optional<QString> receiptDocumentLine(const ClosedSale& sale) {
    const SaleDocumentKind kind = sale.documentKind();
    if (kind == SaleDocumentKind::saleNote) {
        return std::nullopt;
    }
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    if (!current) {
        return labelOf(kind) + QStringLiteral(" por emitir");
    }
    // A number alone stands for a document that is registered and needs no action; a registered
    // one that still needs action falls through and shows its status instead.
    if (current->isRegistered() && !needsAction(current->status())) {
        return labelOf(kind) + u' ' + current->number().value_or(QString());
    }
    return labelOf(kind) + QStringLiteral(": ") + labelOf(current->status());
}

} // namespace

QString receiptPlace(const ClosedSale& sale, const PosData& data) {
    if (sale.ticket().tableIds().isEmpty()) {
        return labelOf(sale.ticket().mode());
    }
    return data.tickets().tablesLabel(sale.ticket().tableIds());
}

QString receiptMethods(const ClosedSale& sale) {
    QStringList names;
    // Names keep the order of their first payment: cash, card, cash gives "cash + card" under
    // those names. A sale without payments gives an empty string.
    for (const Payment& payment : sale.payments()) {
        if (!names.contains(payment.method().name())) {
            names.append(payment.method().name());
        }
    }
    return names.join(QStringLiteral(" + "));
}

QString receiptSearchText(const ClosedSale& sale, const PosData& data) {
    QStringList parts{sale.receipt().number().format()};
    if (sale.ticket().orderNumber()) {
        parts.append(*sale.ticket().orderNumber());
    }
    // A document may exist before it has a number, so both are checked before the number is read.
    if (const std::optional<ElectronicDocument> current = sale.currentDocument();
        current && current->number()) {
        parts.append(*current->number());
    }
    parts << sale.receipt().total().format() << receiptPlace(sale, data) << receiptMethods(sale);
    return plainSearchText(parts.join(u' '));
}

ReceiptRow ReceiptRow::of(const ClosedSale& sale, const PosData& data, bool withDate) {
    const Receipt& receipt = sale.receipt();
    const bool voided = receipt.status() == ReceiptStatus::voided;
    QString title = receipt.number().format();
    if (sale.ticket().orderNumber()) {
        title += QStringLiteral(" · Pedido ") + *sale.ticket().orderNumber();
    }
    const QString place = receiptPlace(sale, data);
    QStringList detail{withDate ? formatShortDateTime(receipt.createdAt()) : formatTime(receipt.createdAt()),
                       place};
    // Without this check a sale with no payments would add an empty piece, leaving two separators
    // in a row in the joined detail.
    if (!sale.payments().isEmpty()) {
        detail.append(receiptMethods(sale));
    }
    if (const std::optional<QString> document = receiptDocumentLine(sale)) {
        detail.append(*document);
    }
    if (voided) {
        detail.append(QStringLiteral("ANULADO"));
    }
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // field moved there has to move here too.
    return ReceiptRow{.sale = sale,
                      .place = place,
                      .key = QStringLiteral("recibo-") + receipt.number().format(),
                      .title = title,
                      .detail = detail.join(QStringLiteral(" · ")),
                      .total = receipt.total().format(),
                      .voided = voided,
                      .searchText = receiptSearchText(sale, data)};
}

} // namespace tepali
