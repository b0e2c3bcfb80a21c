#pragma once

#include <optional>

#include <QList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

/// The sales' electronic documents as the back end issues, issues again and withdraws them.
class InvoicingBackend {
public:
    virtual ~InvoicingBackend() = default;

    /// Asks the back end for the sale's documents and answers its document list. The demonstration invents
    /// its document when the sale has none yet.
    virtual QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) = 0;
    /// Asks the back end to issue the sale's document again and answers its new document list. The
    /// demonstration invents it, refusing the same kind and customer as the current printable document.
    virtual QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                                  std::optional<CustomerSnapshot> customer,
                                                                  SaleDocumentKind kind,
                                                                  PosWorker worker) = 0;
    /// Asks the back end to withdraw the voided sale's electronic document; answers the sale's new
    /// document list, or none when there is nothing to withdraw. The demonstration invents the withdrawal.
    virtual QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) = 0;
};

} // namespace tepali
