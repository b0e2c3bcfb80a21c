/*
 * Requests a closed sale's electronic documents from the back end and puts the answered list on
 * the sale through the cash. Issuing, reissuing and the withdrawal after a void follow the same
 * path: take the model's life marker, await the request, look at the marker, then store the list.
 * A reissue runs its refusals first, so a refused one costs no request. The withdrawal starts from
 * the cash's word of a void and ends its failures in the log, while the other two let them reach
 * the caller.
 */
#include "apps/tepali_pos/data/documents/pos_documents.h"

#include <exception>
#include <memory>
#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/business/business_backend.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/invoicing/sale_document_rules.h"
#include "apps/tepali_pos/data/documents/invoicing_backend.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"

namespace tepali {

PosDocuments::PosDocuments(ModelContext& context, BusinessBackend& business, InvoicingBackend& backend,
                           PosCash& cash)
    : m_context(context)
    , m_business(business)
    , m_cash(cash)
    , m_backend(backend)
    , m_voided(QObject::connect(&cash, &PosCash::receiptVoided, &cash, [this](const ClosedSale& sale) {
        // issueDocuments requests nothing for a nota de venta, so voiding one starts no withdrawal
        // either.
        if (sale.documentKind() != SaleDocumentKind::saleNote) {
            sendFiscalVoid(sale);
        }
    })) {}

PosDocuments::~PosDocuments() {
    // The handler captures this object but hangs on the cash, which outlives it; left connected, a
    // later void would call into a destroyed object.
    QObject::disconnect(m_voided);
}

QCoro::Task<ClosedSale> PosDocuments::issueDocuments(ClosedSale sale) {
    if (sale.documentKind() == SaleDocumentKind::saleNote) {
        co_return sale;
    }
    // Held as a shared pointer so its flags can still be read after the await, even if the model
    // has ended by then.
    const std::shared_ptr<const ModelLife> life = m_context.life();
    auto request = m_backend.requestDocuments(sale);
    const QList<ElectronicDocument> documents = co_await std::move(request);
    // Without a live model the cash must not be touched: the caller still gets the documents on
    // its own copy, but nothing is stored.
    if (life->gone || life->disposed) {
        co_return sale.withDocuments(documents);
    }
    co_return replaceDocuments(sale, documents);
}

QCoro::Task<ClosedSale> PosDocuments::reissueDocument(ClosedSale sale,
                                                      std::optional<CustomerSnapshot> customer,
                                                      SaleDocumentKind kind, PosWorker worker) {
    ModelContext::_require(worker, Permission::paymentsRegister, refusals::issueDocuments());
    // The caller's copy may be older than a void made here or pulled meanwhile: the model's own copy
    // decides.
    sale = m_cash.saleOf(sale.receipt().id()).value_or(sale);
    if (sale.receipt().status() == ReceiptStatus::voided) {
        throw PosActionException(QStringLiteral("La venta está anulada"));
    }
    // The settings are read on each call. With facturas switched off, a reissue as factura stops
    // here.
    if (kind == SaleDocumentKind::saleNote || !m_business.chargeDocuments().available().contains(kind)) {
        throw PosActionException(refusals::documentNotIssued(kind));
    }
    // Covers what the customer must bring: a factura for a customer with a DNI, or for none, is
    // refused here.
    if (const std::optional<QString> problem =
            SaleDocumentRules::problem(customer, kind, sale.receipt().total())) {
        throw PosActionException(*problem);
    }
    const std::shared_ptr<const ModelLife> life = m_context.life();
    auto request = m_backend.requestReissue(sale, std::move(customer), kind, std::move(worker));
    const QList<ElectronicDocument> documents = co_await std::move(request);
    if (life->gone || life->disposed) {
        co_return sale.withDocuments(documents);
    }
    co_return replaceDocuments(sale, documents);
}

ClosedSale PosDocuments::replaceDocuments(const ClosedSale& sale,
                                          const QList<ElectronicDocument>& documents) {
    return m_cash.putDocuments(sale, documents);
}

// Takes the sale by value because the signal's reference may end while the request is still
// waiting.
QCoro::Task<> PosDocuments::sendFiscalVoid(ClosedSale sale) {
    const std::shared_ptr<const ModelLife> life = m_context.life();
    try {
        auto request = m_backend.requestVoidDocuments(sale);
        // No answer and an empty list differ: the first leaves the sale's documents alone, the
        // second replaces them.
        const std::optional<QList<ElectronicDocument>> documents = co_await std::move(request);
        if (documents && !life->gone && !life->disposed) {
            replaceDocuments(sale, *documents);
        }
    } catch (const std::exception& error) {
        // The documents stay as they were; the documents' nudge keeps the back end on the withdrawal.
        qCWarning(posLog).noquote() << "No se pidió la baja de los comprobantes de la venta"
                                    << sale.receipt().number().toString() << "-" << failureReason(error);
    }
}

} // namespace tepali
