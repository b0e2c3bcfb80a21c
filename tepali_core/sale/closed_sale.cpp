/*
 * Answers questions about a charged sale from its receipt, payments and electronic documents, and
 * makes changed copies of it. The current document is worked out from the list on each call and
 * not stored, so a new list is enough to change the kind of the sale. The copying methods leave
 * the original as it was.
 */
#include "tepali_core/sale/closed_sale.h"

#include <utility>

namespace tepali {
namespace {

// The latest of the documents that pass `matches`; on equal times the first in the list.
template <typename Predicate>
std::optional<ElectronicDocument> latest(const QList<ElectronicDocument>& documents, Predicate matches) {
    const ElectronicDocument* found = nullptr;
    for (const ElectronicDocument& document : documents) {
        // `matches` runs first, so a newer document that fails it cannot displace the one found.
        // The strict `>` is what leaves the earlier entry in place on a tie.
        if (matches(document) && (!found || document.createdAt() > found->createdAt())) {
            found = &document;
        }
    }
    return found ? std::optional<ElectronicDocument>(*found) : std::nullopt;
}

} // namespace

ClosedSale::ClosedSale(QString sessionId, QList<Payment> payments, Receipt receipt, Ticket ticket,
                       QList<Refund> refunds, QList<ElectronicDocument> documents)
    : m_sessionId(std::move(sessionId))
    , m_payments(std::move(payments))
    , m_receipt(std::move(receipt))
    , m_ticket(std::move(ticket))
    , m_refunds(std::move(refunds))
    , m_documents(std::move(documents)) {}

// A replaced document stays in the list, so it has to be skipped here even when it is the newest.
std::optional<ElectronicDocument> ClosedSale::currentDocument() const {
    return latest(m_documents, [](const ElectronicDocument& document) {
        return document.kind() != ElectronicDocumentKind::creditNote && !document.replacedBy();
    });
}

// Compares the reference id alone; the candidate's kind is not looked at.
std::optional<ElectronicDocument> ClosedSale::creditNoteFor(const ElectronicDocument& document) const {
    return latest(m_documents, [&](const ElectronicDocument& candidate) {
        return candidate.referenceId() == document.id();
    });
}

// Credit notes are already left out by currentDocument(), so whatever is not a factura reads as a
// boleta. A further document kind would fall into that branch too.
SaleDocumentKind ClosedSale::documentKind() const {
    const auto current = currentDocument();
    if (!current) {
        return m_receipt.saleDocument();
    }
    return current->kind() == ElectronicDocumentKind::factura ? SaleDocumentKind::factura
                                                              : SaleDocumentKind::boleta;
}

// Already true before a document arrives when the receipt asked for a boleta or a factura.
bool ClosedSale::isElectronic() const {
    return documentKind() != SaleDocumentKind::saleNote;
}

Money ClosedSale::change() const {
    return Checkout::change(m_payments);
}

// Replaces the whole list, so earlier documents must be passed again to be kept.
ClosedSale ClosedSale::withDocuments(const QList<ElectronicDocument>& documents) const {
    ClosedSale next = *this;
    next.m_documents = documents;
    return next;
}

// Takes the receipt as given; voiding it is the caller's step before this one.
ClosedSale ClosedSale::withVoid(const Receipt& receipt, const QList<Refund>& refunds) const {
    ClosedSale next = *this;
    next.m_receipt = receipt;
    next.m_refunds.append(refunds);
    return next;
}

} // namespace tepali
