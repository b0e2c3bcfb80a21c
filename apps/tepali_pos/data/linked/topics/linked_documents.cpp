/*
 * Obtains a closed sale's electronic documents from the invoicing service and keeps the answers in
 * the local operations store. The sale requests share one path: upload pending operations, call
 * the service, apply the returned rows as pulled rows, then read the sale's documents back from
 * the store. The time of the last processing call is shared between these requests and the nudge
 * after a sync, which uses it to decide whether another call is due. Customers are saved through
 * the directory and then uploaded in the background.
 */
#include "apps/tepali_pos/data/linked/topics/linked_documents.h"

#include <utility>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/documents/document_nudge.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/operations/pulled_rows.h"
#include "tepali_data/services/einvoice_service.h"

namespace tepali {

namespace {

const QString kDocumentsEntity = QStringLiteral("electronic_documents");

/// Stores the invoicing answer's rows as pulled documents and answers the sale's documents, through
/// the store the request took with it, as the re-issue already did.
QCoro::Task<QList<ElectronicDocument>> saveDocuments(std::shared_ptr<OperationsStore> operations,
                                                     ClosedSale sale, QList<Json> rows) {
    QList<PulledRow> pulled;
    pulled.reserve(rows.size());
    for (Json& row : rows) {
        pulled.append(PulledRow{kDocumentsEntity, std::move(row)});
    }
    auto apply = operations->applyPulled(std::move(pulled));
    co_await std::move(apply);
    // Read from the store after the rows are applied, so the answer is what is kept for this
    // ticket and receipt rather than the rows of this call.
    auto stored = operations->documentsFor(sale.ticket().id(), sale.receipt().id());
    co_return co_await std::move(stored);
}

} // namespace

LinkedDocuments::LinkedDocuments(LinkedContext& context, const LinkedConfiguration& configuration,
                                 LinkedUploads& uploads, std::shared_ptr<EInvoiceService> invoicing)
    : m_context(context)
    , m_configuration(configuration)
    , m_uploads(uploads)
    , m_invoicing(std::move(invoicing)) {}

QCoro::Task<QList<ElectronicDocument>> LinkedDocuments::requestDocuments(ClosedSale sale) {
    const QPointer<PosData> self(m_context.model);
    // The shared pointers are copied before the first wait: if the model goes away during the
    // upload, the request can still finish and store its documents without touching members.
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    // Uploading first gives the server the sale before its receipt is processed. uploadPending
    // does not fail, so processing is asked for even when the upload did not succeed.
    auto upload = m_uploads.uploadPending();
    co_await std::move(upload);
    const std::optional<QString> receiptId = sale.receipt().id();
    auto process = invoicing->process(receiptId);
    QList<Json> rows = co_await std::move(process);
    if (self) {
        m_documentsNudgedAt = m_context.clock->now();
    }
    auto saved = saveDocuments(operations, std::move(sale), std::move(rows));
    co_return co_await std::move(saved);
}

QCoro::Task<QList<ElectronicDocument>>
LinkedDocuments::requestReissue(ClosedSale sale, std::optional<CustomerSnapshot> customer,
                                SaleDocumentKind kind, PosWorker worker) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    auto upload = m_uploads.uploadPending();
    co_await std::move(upload);
    auto reissue = invoicing->reissue(customer, kind, sale.receipt().id(), worker.id());
    Json row = co_await std::move(reissue);
    // The new document is stored before processing is asked for, so a refusal there cannot lose
    // it. Errors up to this point reach the caller.
    QList<PulledRow> reissued{PulledRow{kDocumentsEntity, std::move(row)}};
    auto apply = operations->applyPulled(std::move(reissued));
    co_await std::move(apply);
    try {
        const std::optional<QString> receiptId = sale.receipt().id();
        auto process = invoicing->process(receiptId);
        QList<Json> rows = co_await std::move(process);
        if (self) {
            m_documentsNudgedAt = m_context.clock->now();
        }
        // The sale is copied here, not moved as in the other requests, because the fallback after
        // the catch still reads its ids.
        auto saved = saveDocuments(operations, sale, std::move(rows));
        co_return co_await std::move(saved);
    } catch (const StateError& error) {
        // The new document is stored; the back end issues it with its next processing.
        qCWarning(syncLog).noquote() << "El comprobante nuevo queda para el próximo proceso:"
                                     << failureReason(error);
    }
    // Reached only when processing or saving ended in a StateError: the answer is then whatever
    // the store holds by now. Other exceptions go to the caller.
    auto stored = operations->documentsFor(sale.ticket().id(), sale.receipt().id());
    co_return co_await std::move(stored);
}

// Unlike the other requests, this one gives up once the model is gone or disposed. No value means
// the request was dropped, which a caller must keep apart from an empty list, the case of no
// stored documents.
QCoro::Task<std::optional<QList<ElectronicDocument>>> LinkedDocuments::requestVoidDocuments(ClosedSale sale) {
    if (m_context.model->disposed()) {
        co_return std::nullopt;
    }
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    auto upload = m_uploads.uploadPending();
    co_await std::move(upload);
    if (!self || m_context.model->disposed()) {
        co_return std::nullopt;
    }
    const std::optional<QString> receiptId = sale.receipt().id();
    auto process = invoicing->process(receiptId);
    QList<Json> rows = co_await std::move(process);
    // Rows that arrive after disposal are not stored here, although the service has already
    // answered.
    if (!self || m_context.model->disposed()) {
        co_return std::nullopt;
    }
    m_documentsNudgedAt = m_context.clock->now();
    auto saved = saveDocuments(operations, std::move(sale), std::move(rows));
    co_return co_await std::move(saved);
}

QCoro::Task<> LinkedDocuments::_processDocuments() {
    if (m_context.model->disposed()) {
        co_return;
    }
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    const QDateTime now = m_context.clock->now();
    if (!DocumentNudge::due(m_context.model->cash().sales(), m_context.model->cash().previousCashSales(),
                            m_configuration.documentSettings(), now, m_documentsNudgedAt)) {
        co_return;
    }
    // Set before the call, so a failed call counts too, and a sync that ends while this one waits
    // already sees the new time.
    m_documentsNudgedAt = now;
    try {
        const std::optional<QString> everyReceipt;
        auto process = invoicing->process(everyReceipt);
        co_await std::move(process);
    } catch (const std::exception& error) {
        qCWarning(syncLog).noquote() << "El proceso de comprobantes no respondió:" << failureReason(error);
    }
}

QCoro::Task<DocumentLookup> LinkedDocuments::lookupDocumentOnline(CustomerDocType docType, QString number) {
    const std::shared_ptr<EInvoiceService> invoicing = m_invoicing;
    auto lookup = invoicing->lookup(docType, number);
    co_return co_await std::move(lookup);
}

QList<Customer> LinkedDocuments::storedCustomers() const {
    return m_configuration.storedCustomers();
}

const ChangeNotice& LinkedDocuments::storedCustomersChanged() const {
    return m_configuration.storedCustomersChanged();
}

QCoro::Task<Customer> LinkedDocuments::storeCustomer(Customer customer, PosWorker worker) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<CustomerDirectory> directory = m_context.customerDirectory;
    auto save = directory->save(customer, worker.id());
    const Customer stored = co_await std::move(save);
    // Without the model the recount and the upload are skipped, since both go through a member;
    // the stored customer is still answered.
    if (!self) {
        co_return stored;
    }
    // The customer is stored: a count that cannot be read must not fail the save.
    auto counted = m_uploads.recountPending();
    co_await std::move(counted);
    if (self) {
        // Not awaited: the caller gets the customer without waiting for the server, and the upload
        // carries on by itself.
        m_uploads.uploadPending();
    }
    co_return stored;
}

} // namespace tepali
