/*
 * Words a closed sale for the screen and for its paper. Both texts start from the kind of document
 * asked for and fall back on the receipt number, but they ask different things of an electronic
 * document: the message names its number only when it is printable, the title as soon as it has
 * one.
 */
#include "apps/tepali_pos/common/format/sold_message.h"

#include "tepali_core/base/enum_table.h"

namespace tepali {

namespace {

QString receiptLabel(const ClosedSale& sale) {
    return QStringLiteral("Recibo ") + sale.receipt().number().format();
}

QString documentPart(const ClosedSale& sale, const std::optional<QString>& documentMessage) {
    const SaleDocumentKind kind = sale.documentKind();
    if (kind == SaleDocumentKind::saleNote) {
        return receiptLabel(sale);
    }
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    // The order matters: a printable document outranks the request's message, which may still
    // speak of waiting, and the bare status is the last resort.
    if (current && current->isPrintable()) {
        return labelOf(kind) + u' ' + current->number().value_or(QString());
    }
    if (documentMessage) {
        return *documentMessage;
    }
    return labelOf(kind) + QStringLiteral(": ") +
           (current ? labelOf(current->status()) : QStringLiteral("por emitir"));
}

} // namespace

QString soldMessage(const ClosedSale& sale, const std::optional<QString>& documentMessage) {
    QString message = QStringLiteral("Pedido ") + sale.ticket().orderNumber().value_or(QString()) +
                      QStringLiteral(" cobrado · ") + documentPart(sale, documentMessage);
    if (const std::optional<AppliedDiscount>& discount = sale.receipt().discount()) {
        message += QStringLiteral(" · Descuento ") + discount->amount().format();
    }
    // Exact payment leaves zero change, and the message then says nothing of it.
    if (sale.change() > Money()) {
        message += QStringLiteral(" · Vuelto ") + sale.change().format();
    }
    return message;
}

QString receiptPaperTitle(const ClosedSale& sale) {
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    // A rejected factura numbered F001-4 still gives its number to the title, though `soldMessage`
    // shows its status instead.
    if (sale.documentKind() != SaleDocumentKind::saleNote && current && current->number()) {
        return labelOf(current->kind()) + u' ' + *current->number();
    }
    return receiptLabel(sale);
}

} // namespace tepali
