#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/customer_document.h"
#include "tepali_core/base/json.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_data/backend/backend_client.h"

namespace tepali {

/// Electronic invoicing on the backend: issuing the business's pending documents, looking a
/// customer up by document, and re-issuing a receipt's document.
class EInvoiceService {
public:
    virtual ~EInvoiceService() = default;
    /// Processes the pending documents of one receipt, or of the whole business without one;
    /// answers the electronic-document rows (JSON objects).
    virtual QCoro::Task<QList<Json>> process(std::optional<QString> receiptId) = 0;
    /// Looks a customer up; a failure to ask comes back as a not-found answer with its message.
    virtual QCoro::Task<DocumentLookup> lookup(CustomerDocType docType, QString number) = 0;
    /// Asks for a new document of `kind` for the receipt; answers its electronic-document row.
    virtual QCoro::Task<Json> reissue(std::optional<CustomerSnapshot> customer, SaleDocumentKind kind,
                                      QString receiptId, QString workerId) = 0;
};

/// Time-outs of the invoicing calls.
struct EInvoiceTimeouts {
    std::chrono::milliseconds process{std::chrono::seconds(45)};
    std::chrono::milliseconds lookup{std::chrono::seconds(20)};
    std::chrono::milliseconds reissue{std::chrono::seconds(15)};
};

/// Invoicing over the serverless function "facturacion" and the database function "einvoice_reissue".
class SupabaseEInvoiceService : public EInvoiceService {
public:
    static const QString offlineMessage;
    /// What the lookup tells the payment sheet when the backend cannot be reached.
    static const QString lookupOfflineMessage;

    SupabaseEInvoiceService(std::shared_ptr<BackendClient> client, QString businessId,
                            EInvoiceTimeouts timeouts = {});

    QCoro::Task<QList<Json>> process(std::optional<QString> receiptId) override;
    QCoro::Task<DocumentLookup> lookup(CustomerDocType docType, QString number) override;
    QCoro::Task<Json> reissue(std::optional<CustomerSnapshot> customer, SaleDocumentKind kind,
                              QString receiptId, QString workerId) override;

    /// Invokes "facturacion" with `body`; answers its object (a text holding an object is decoded,
    /// anything else is an empty object).
    QCoro::Task<Json> _invoke(Json body, std::chrono::milliseconds timeout);

private:
    std::shared_ptr<BackendClient> m_client;
    QString m_businessId;
    EInvoiceTimeouts m_timeouts;
};

} // namespace tepali
