/*
 * Plays the invoicing provider and the customer directory without any network call. Each document
 * request takes the sale's current documents, changes or extends a copy of that list and returns
 * it whole; the sale itself is not modified here. New documents come from one builder that draws
 * on two running counters, and changed ones from a copier that rebuilds them field by field.
 * Customers are looked up among fixed samples, while the stored list changes only through
 * keepStoredCustomers().
 */
#include "apps/tepali_pos/data/demo/demo_documents.h"

#include <utility>

#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"

namespace tepali {

namespace {

/// The part of a total before the 18 % IGV, rounded to the céntimo with halves away from zero.
Money taxableOf(Money total) {
    // Dividing by 1.18 is done in integers as cents * 100 / 118. Integer division cuts toward
    // zero, so half the divisor, 59, is added first with the sign of the amount. For 3200 cents:
    // 320000 + 59 = 320059, and 320059 / 118 gives 2712; for -3200 the result is -2712.
    const qint64 scaled = total.cents() * 100;
    const qint64 half = scaled < 0 ? -59 : 59;
    return Money((scaled + half) / 118);
}

// Compares only on whether each side is a factura, because the two enumerations are different
// types. Any document that is not a factura therefore matches any sale kind that is not one.
bool sameKind(const ElectronicDocument& document, SaleDocumentKind kind) {
    return (document.kind() == ElectronicDocumentKind::factura) == (kind == SaleDocumentKind::factura);
}

} // namespace

QCoro::Task<QList<ElectronicDocument>> DemoDocuments::requestDocuments(ClosedSale sale) {
    QList<ElectronicDocument> documents = sale.documents();
    // A sale that already has a current document gets its list back unchanged, so asking again
    // with that sale uses up no number.
    if (!sale.currentDocument()) {
        documents.append(_demoDocument(sale, sale.documentKind(), sale.receipt().customer()));
    }
    co_return documents;
}

QCoro::Task<QList<ElectronicDocument>> DemoDocuments::requestReissue(ClosedSale sale,
                                                                     std::optional<CustomerSnapshot> customer,
                                                                     SaleDocumentKind kind,
                                                                     PosWorker /*worker*/) {
    // The current document may be absent, or present but not printable; the three cases are
    // handled differently below.
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    const bool printable = current && current->isPrintable();
    // The refusal comes before _demoDocument(), which advances a counter, so a refused reissue
    // leaves no gap in the numbering. A different customer or a different kind is enough to pass.
    // The exception reaches the caller when it awaits the task.
    if (printable && sameKind(*current, kind) && current->customer() == customer) {
        throw PosActionException(QStringLiteral("Esta venta ya tiene la ") + labelOf(kind).toLower() +
                                 QStringLiteral(" ") + current->number().value_or(QString()));
    }
    // Built before the loop because the document it replaces has to carry its id.
    const ElectronicDocument next = _demoDocument(sale, kind, customer);
    QList<ElectronicDocument> documents;
    for (const ElectronicDocument& document : sale.documents()) {
        // A printable document was already issued, so it is marked as waiting to be undone by a
        // credit note. One that is not printable needs no undoing and only points to its
        // successor. Both keep their status and their place in the list.
        if (current && document.id() == current->id()) {
            documents.append(
                printable ? _demoCopy(document, document.status(), FiscalVoidMode::creditNote,
                                      QStringLiteral("waiting"), next.id())
                          : _demoCopy(document, document.status(), std::nullopt, std::nullopt, next.id()));
        } else {
            documents.append(document);
        }
    }
    // The new document goes last, and is the only addition when the sale had no current one.
    documents.append(next);
    co_return documents;
}

ElectronicDocument DemoDocuments::_demoDocument(const ClosedSale& sale, SaleDocumentKind kind,
                                                const std::optional<CustomerSnapshot>& customer) {
    const bool factura = kind == SaleDocumentKind::factura;
    // Each kind has its own counter, raised before use, so the first factura of a run is F001-1
    // and the first boleta B001-1, whatever the order in which they are asked for.
    const int count = factura ? ++m_demoFacturaCount : ++m_demoBoletaCount;
    const QString series = factura ? QStringLiteral("F001") : QStringLiteral("B001");
    const QString number = series + QStringLiteral("-") + QString::number(count);
    const QDateTime now = model().clock()->now();
    const Money total = sale.receipt().total();
    // The tax is what remains after the rounded base is subtracted, so base and tax add up exactly
    // to the total: 3200 splits into 2712 and 488.
    const Money taxable = taxableOf(total);
    return ElectronicDocument({
        .id = model().newId(),
        .receiptId = sale.receipt().id(),
        .ticketId = sale.ticket().id(),
        .kind = factura ? ElectronicDocumentKind::factura : ElectronicDocumentKind::boleta,
        .status = factura ? ElectronicDocumentStatus::accepted : ElectronicDocumentStatus::readyToSend,
        .createdAt = now,
        .customer = customer,
        .number = number,
        .total = total,
        .igv = total - taxable,
        .taxable = taxable,
        .igvRate = QStringLiteral("18.00"),
        .issueDate = now,
        .hash = QStringLiteral("DEMO") + series + QString::number(count) + QStringLiteral("="),
        .isTest = false,
    });
}

// The void mode and void state come from the arguments alone: passing none clears what the
// document had. The replacement link is the exception, as leaving it out keeps the existing one. A
// field added to ElectronicDocument has to be listed here too, or copies will lose it.
ElectronicDocument DemoDocuments::_demoCopy(const ElectronicDocument& document,
                                            ElectronicDocumentStatus status,
                                            std::optional<FiscalVoidMode> voidMode,
                                            std::optional<QString> voidState,
                                            std::optional<QString> replacedBy) {
    return ElectronicDocument({
        .id = document.id(),
        .receiptId = document.receiptId(),
        .ticketId = document.ticketId(),
        .kind = document.kind(),
        .status = status,
        .createdAt = document.createdAt(),
        .referenceId = document.referenceId(),
        .customer = document.customer(),
        .number = document.number(),
        .total = document.total(),
        .igv = document.igv(),
        .taxable = document.taxable(),
        .igvRate = document.igvRate(),
        .issueDate = document.issueDate(),
        .hash = document.hash(),
        .qrText = std::nullopt,
        .message = document.message(),
        .replacedBy = replacedBy ? std::move(replacedBy) : document.replacedBy(),
        .voidMode = voidMode,
        .voidState = std::move(voidState),
        .voidMessage = std::nullopt,
        .isTest = document.isTest(),
    });
}

QCoro::Task<std::optional<QList<ElectronicDocument>>> DemoDocuments::requestVoidDocuments(ClosedSale sale) {
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    const std::optional<FiscalVoidMode> mode = sale.receipt().fiscalVoidMode();
    // No list at all, as opposed to an unchanged one, tells the caller that nothing was voided:
    // there is no printable document, or the receipt carries no void mode.
    if (!current || !current->isPrintable() || !mode) {
        co_return std::nullopt;
    }
    const bool withdrawal = *mode == FiscalVoidMode::withdrawal;
    // A withdrawal cancels the document itself, so its status becomes voided. With a credit note
    // the original keeps its status, and the note appended below does the undoing.
    const ElectronicDocument undone =
        _demoCopy(*current, withdrawal ? ElectronicDocumentStatus::voided : current->status(), mode,
                  QStringLiteral("done"));
    QList<ElectronicDocument> documents;
    for (const ElectronicDocument& document : sale.documents()) {
        documents.append(document.id() == current->id() ? undone : document);
    }
    if (!withdrawal) {
        const QDateTime now = model().clock()->now();
        const bool factura = current->kind() == ElectronicDocumentKind::factura;
        // The credit note takes customer and amounts from the document it undoes and names it in
        // referenceId. The amounts are copied with their sign unchanged.
        documents.append(ElectronicDocument({
            .id = model().newId(),
            .receiptId = sale.receipt().id(),
            .ticketId = sale.ticket().id(),
            .kind = ElectronicDocumentKind::creditNote,
            .status = ElectronicDocumentStatus::accepted,
            .createdAt = now,
            .referenceId = current->id(),
            .customer = current->customer(),
            .number = factura ? QStringLiteral("FC01-1") : QStringLiteral("BC01-1"),
            .total = current->total(),
            .igv = current->igv(),
            .taxable = current->taxable(),
            .igvRate = current->igvRate(),
            .issueDate = now,
            .isTest = current->isTest(),
        }));
    }
    co_return documents;
}

QCoro::Task<DocumentLookup> DemoDocuments::lookupDocumentOnline(CustomerDocType docType, QString number) {
    // The number alone decides the match; docType only words the answer when nothing is found.
    if (number == u"20543812961") {
        co_return DocumentLookup::foundPerson(CustomerSnapshot(CustomerDocType::ruc, number,
                                                               QStringLiteral("DISTRIBUIDORA EJEMPLO S.A.C."),
                                                               QStringLiteral("Jr. Ejemplo 456, Lima")),
                                              std::nullopt, false);
    }
    if (number == u"41872603") {
        co_return DocumentLookup::foundPerson(
            CustomerSnapshot(CustomerDocType::dni, number, QStringLiteral("LUIS EJEMPLO QUISPE")),
            std::nullopt, false);
    }
    co_return DocumentLookup::notFound(QStringLiteral("No se encontró el ") + labelOf(docType) +
                                       QStringLiteral(" ") + number +
                                       QStringLiteral(": escribe los datos a mano"));
}

// The list is replaced before the announcement, so a listener that reads storedCustomers() in
// response finds the new customers.
void DemoDocuments::keepStoredCustomers(QList<Customer> customers) {
    m_storedCustomers = std::move(customers);
    m_storedCustomersChanged.announce();
}

// Hands the customer back as it came, without adding it to m_storedCustomers or announcing a
// change.
QCoro::Task<Customer> DemoDocuments::storeCustomer(Customer customer, PosWorker /*worker*/) {
    co_return customer;
}

} // namespace tepali
