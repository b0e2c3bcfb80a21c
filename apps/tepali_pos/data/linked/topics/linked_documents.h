#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/documents/customer_directory_backend.h"
#include "apps/tepali_pos/data/documents/invoicing_backend.h"

namespace tepali {

class EInvoiceService;
class LinkedConfiguration;
struct LinkedContext;
class LinkedUploads;

/// The sales' electronic documents and the customers as the invoicing function and the customer
/// directory keep them: each request uploads this device's operations first, and the business's
/// pending documents are nudged after each operations sync.
class LinkedDocuments : public InvoicingBackend, public CustomerDirectoryBackend {
public:
    LinkedDocuments(LinkedContext& context, const LinkedConfiguration& configuration, LinkedUploads& uploads,
                    std::shared_ptr<EInvoiceService> invoicing);

    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override;
    QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                          std::optional<CustomerSnapshot> customer,
                                                          SaleDocumentKind kind, PosWorker worker) override;
    QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) override;
    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override;
    QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) override;
    /// The customers the configuration's last reload read from the mirror, announced by each reload.
    QList<Customer> storedCustomers() const override;
    const ChangeNotice& storedCustomersChanged() const override;

    /// The last call of the invoicing function's processing made here.
    const std::optional<QDateTime>& documentsNudgedAt() const { return m_documentsNudgedAt; }
    /// After each operations sync: asks the back end to process the business's pending documents
    /// when some are on their way or it is time again; failures are dropped.
    QCoro::Task<> _processDocuments();

private:
    LinkedContext& m_context;
    const LinkedConfiguration& m_configuration;
    LinkedUploads& m_uploads;
    const std::shared_ptr<EInvoiceService> m_invoicing;
    std::optional<QDateTime> m_documentsNudgedAt;
};

} // namespace tepali
