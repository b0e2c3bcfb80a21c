#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// A reprint: when and by whom it was asked for, when known.
struct ReceiptCopy {
    std::optional<QDateTime> at{};
    std::optional<QString> by{};
};

/// The papers of a sale, each written into a new builder for the printer's paper and character set
/// and ended with its cut setting. The caller prepares the names and the place label.
struct ReceiptPrintout {
    /// The sale-note receipt (nota de venta); `copy` marks a reprint.
    static EscPosBuilder receipt(const ClosedSale& sale, const ReceiptHeader& header,
                                 const PrinterConfig& printer, const QString& cashier, const QString& place,
                                 const std::optional<ReceiptCopy>& copy = std::nullopt);

    /// The printed copy of an electronic document with the tax authority's QR code; `creditNote` is
    /// the credit note that voids it, when there is one.
    static EscPosBuilder electronic(const ClosedSale& sale, const ElectronicDocument& document,
                                    const ReceiptHeader& header, const PrinterConfig& printer,
                                    const QString& cashier, const QString& place,
                                    const std::optional<ReceiptCopy>& copy = std::nullopt,
                                    const std::optional<ElectronicDocument>& creditNote = std::nullopt);

    /// The pre-bill (precuenta) of an open ticket.
    static EscPosBuilder preBill(const Ticket& ticket, const ReceiptHeader& header,
                                 const PrinterConfig& printer, const QString& place, const QString& waiter,
                                 const QDateTime& printedAt);

    /// The slip of a link order that became a sale; `toCollect` is the cash the courier collects.
    static EscPosBuilder deliverySlip(const DeliveryOrder& order, const ReceiptHeader& header,
                                      const PrinterConfig& printer, const QString& payment,
                                      const std::optional<Money>& toCollect,
                                      const std::optional<QString>& receiptRef, const QDateTime& printedAt);

    /// The tax authority's QR text of a document: the stored one when the invoicing service gave it,
    /// else RUC|type|series|correlative|IGV|total|date|customer type|customer number|hash| .
    static QString qrText(const ElectronicDocument& document, const ReceiptHeader& header,
                          const QDateTime& createdAt, Money total);
};

} // namespace tepali
