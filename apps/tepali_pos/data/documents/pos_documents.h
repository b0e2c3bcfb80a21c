#pragma once

#include <optional>

#include <QList>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

class InvoicingBackend;
class BusinessBackend;
class ModelContext;
class PosCash;

/// The electronic documents of the sales: the boleta or factura a sale was charged with, a document
/// issued again, and the withdrawal after a receipt void, which the cash tells of. Outside the queue:
/// each puts the answered list on the sale in one step, wherever the cash keeps that sale. It keeps no
/// state of its own, so the model's `changed()` tells of its changes.
class PosDocuments {
public:
    /// The documents of the sales in `context`, asking `backend`; all of them outlive them.
    PosDocuments(ModelContext& context, BusinessBackend& business, InvoicingBackend& backend, PosCash& cash);
    ~PosDocuments();
    PosDocuments(const PosDocuments&) = delete;
    PosDocuments& operator=(const PosDocuments&) = delete;

    /// Asks for the boleta or factura the sale was charged with and answers the sale with its
    /// documents; a nota de venta comes back unchanged.
    QCoro::Task<ClosedSale> issueDocuments(ClosedSale sale);
    /// Issues the sale's document again as `kind` for `customer` (a boleta may go without one); the
    /// document it replaces stays on the sale marked as replaced. Answers the sale with its new
    /// documents.
    QCoro::Task<ClosedSale> reissueDocument(ClosedSale sale, std::optional<CustomerSnapshot> customer,
                                            SaleDocumentKind kind, PosWorker worker);
    /// The withdrawal of a voided sale's document, started without waiting after the void was stored:
    /// its answer replaces the sale's documents and any failure is dropped, since the documents' nudge
    /// keeps the back end working on it.
    QCoro::Task<> sendFiscalVoid(ClosedSale sale);
    /// Puts the document list on the sale, wherever it is kept (today's sales or an earlier session's),
    /// notifies and answers the updated sale.
    ClosedSale replaceDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents);

private:
    ModelContext& m_context;
    BusinessBackend& m_business;
    PosCash& m_cash;
    InvoicingBackend& m_backend;
    /// The cash's word of a stored void, which starts its withdrawal.
    QMetaObject::Connection m_voided;
};

} // namespace tepali
