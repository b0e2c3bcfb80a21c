#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/invoicing/customer.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/invoicing/sale_document.h"

namespace tepali {

/// A receipt is issued when its sale is closed and may be voided once.
enum class ReceiptStatus { issued, voided };

template <> struct EnumTable<ReceiptStatus> {
    static constexpr std::array entries{
        CodedEntry<ReceiptStatus>{ReceiptStatus::issued, "issued"},
        CodedEntry<ReceiptStatus>{ReceiptStatus::voided, "voided"},
    };
    static constexpr const char* unknownCode = "Estado de recibo desconocido";
};

/// The numbered receipt of a closed sale.
class Receipt {
public:
    struct Fields {
        QString id{};
        /// Series and sequence of the device.
        ReceiptNumber number;
        QString ticketId{};
        /// What was collected: the ticket's total minus the applied discount.
        Money total{};
        /// The worker who charged.
        QString workerId{};
        QDateTime createdAt{};
        ReceiptStatus status = ReceiptStatus::issued;
        std::optional<AppliedDiscount> discount{};
        std::optional<QString> voidReason{};
        /// The worker who authorised the void.
        std::optional<QString> voidedBy{};
        std::optional<QDateTime> voidedAt{};
        /// The device that issued the receipt, when known from its record.
        std::optional<QString> deviceId{};
        /// The document asked for when charging.
        SaleDocumentKind saleDocument = SaleDocumentKind::saleNote;
        /// Always none for a nota de venta.
        std::optional<CustomerSnapshot> customer{};
        /// How the electronic document is undone once the receipt is voided.
        std::optional<FiscalVoidMode> fiscalVoidMode{};

        bool operator==(const Fields&) const = default;
    };

    explicit Receipt(Fields fields);

    const Fields& fields() const { return m; }
    const QString& id() const { return m.id; }
    const ReceiptNumber& number() const { return m.number; }
    const QString& ticketId() const { return m.ticketId; }
    Money total() const { return m.total; }
    const QString& workerId() const { return m.workerId; }
    const QDateTime& createdAt() const { return m.createdAt; }
    ReceiptStatus status() const { return m.status; }
    const std::optional<AppliedDiscount>& discount() const { return m.discount; }
    const std::optional<QString>& voidReason() const { return m.voidReason; }
    const std::optional<QString>& voidedBy() const { return m.voidedBy; }
    const std::optional<QDateTime>& voidedAt() const { return m.voidedAt; }
    const std::optional<QString>& deviceId() const { return m.deviceId; }
    SaleDocumentKind saleDocument() const { return m.saleDocument; }
    const std::optional<CustomerSnapshot>& customer() const { return m.customer; }
    const std::optional<FiscalVoidMode>& fiscalVoidMode() const { return m.fiscalVoidMode; }

    /// The ticket's total before the discount.
    Money subtotal() const;

    /// The voided copy with the trimmed reason. Refuses a receipt already voided (state error), then an
    /// empty reason (invalid argument). Without a mode, a boleta or factura is undone by a credit note.
    Receipt voided(const QDateTime& at, const QString& voidedBy, const std::optional<FiscalVoidMode>& mode,
                   const QString& reason) const;

    bool operator==(const Receipt&) const = default;

private:
    Fields m;
};

} // namespace tepali
