#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/invoicing/einvoice.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/sale/receipt.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/ticket.h"

namespace tepali {

/// A charged ticket with its payments and receipt, counted on a cash session; it gains its electronic
/// documents as the backend reports them, and its refunds once, when the receipt is voided.
class ClosedSale {
public:
    ClosedSale(QString sessionId, QList<Payment> payments, Receipt receipt, Ticket ticket,
               QList<Refund> refunds = {}, QList<ElectronicDocument> documents = {});

    /// The paid ticket.
    const Ticket& ticket() const { return m_ticket; }
    const QList<Payment>& payments() const { return m_payments; }
    const Receipt& receipt() const { return m_receipt; }
    /// The cash session it was charged on.
    const QString& sessionId() const { return m_sessionId; }
    const QList<Refund>& refunds() const { return m_refunds; }
    const QList<ElectronicDocument>& documents() const { return m_documents; }

    /// The latest document that is neither a credit note nor replaced (the first of equal times).
    std::optional<ElectronicDocument> currentDocument() const;
    /// The latest document that refers to `document` (the first of equal times).
    std::optional<ElectronicDocument> creditNoteFor(const ElectronicDocument& document) const;
    /// Factura or boleta after the current document, else the document asked for when charging.
    SaleDocumentKind documentKind() const;
    bool isElectronic() const;
    /// The change given back on all payments.
    Money change() const;

    ClosedSale withDocuments(const QList<ElectronicDocument>& documents) const;
    /// The voided receipt, with the refunds appended to those the sale already has.
    ClosedSale withVoid(const Receipt& receipt, const QList<Refund>& refunds) const;

    bool operator==(const ClosedSale&) const = default;

private:
    QString m_sessionId;
    QList<Payment> m_payments;
    Receipt m_receipt;
    Ticket m_ticket;
    QList<Refund> m_refunds;
    QList<ElectronicDocument> m_documents;
};

/// The sales of one earlier cash session, offered for reprint and void.
struct PreviousCashSales {
    QString sessionId{};
    QDateTime openedAt{};
    std::optional<QDateTime> closedAt{};
    QList<ClosedSale> sales{};
};

/// A closed sale and the cash session after its payments.
struct SaleClosingResult {
    ClosedSale sale;
    CashSession session;
};

/// A sale after its void, the cash session after the refunds, and the refunds made.
struct ReceiptVoidingResult {
    ClosedSale sale;
    CashSession session;
    QList<Refund> refunds;
};

} // namespace tepali
