#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_part.h"
#include "apps/tepali_pos/data/documents/customer_directory_backend.h"
#include "apps/tepali_pos/data/documents/invoicing_backend.h"

namespace tepali {

/// The demonstration's electronic documents, invented at once without an invoicing provider, and
/// its customers, found among two fixed samples and kept by the model alone.
class DemoDocuments : public InvoicingBackend, public CustomerDirectoryBackend, protected DemoPart {
public:
    /// Invents the document when the sale has none yet.
    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override;
    /// Invents the new document, refusing the same kind and customer as the current printable one.
    QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                          std::optional<CustomerSnapshot> customer,
                                                          SaleDocumentKind kind, PosWorker worker) override;
    /// Invents the withdrawal.
    QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) override;
    /// Two fixed samples, a RUC and a DNI; any other number is not found.
    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override;
    QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) override;
    /// None unless a run started from some.
    QList<Customer> storedCustomers() const override { return m_storedCustomers; }
    const ChangeNotice& storedCustomersChanged() const override { return m_storedCustomersChanged; }
    /// Keeps the customers as the business's saved ones and announces them, as a linked device's
    /// reload does with what it read: a run that starts from saved customers.
    void keepStoredCustomers(QList<Customer> customers);

    /// A demonstration document for the sale: a factura accepted at once, else a boleta ready to send,
    /// numbered by the demonstration's own counters.
    ElectronicDocument _demoDocument(const ClosedSale& sale, SaleDocumentKind kind,
                                     const std::optional<CustomerSnapshot>& customer);
    /// A copy of the demonstration document with another status, void mode and void state, replaced
    /// by `replacedBy` when given; the QR text and the void message stay behind.
    static ElectronicDocument _demoCopy(const ElectronicDocument& document, ElectronicDocumentStatus status,
                                        std::optional<FiscalVoidMode> voidMode,
                                        std::optional<QString> voidState,
                                        std::optional<QString> replacedBy = std::nullopt);

private:
    int m_demoFacturaCount = 0;
    int m_demoBoletaCount = 0;
    QList<Customer> m_storedCustomers;
    ChangeNotice m_storedCustomersChanged;
};

} // namespace tepali
