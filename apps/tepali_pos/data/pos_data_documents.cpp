#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QPointer>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_refusals.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/invoicing/sale_document_rules.h"

namespace tepali {

namespace {

/// Rebuilds every entry that holds a sale with the same receipt id, with that sale replaced; the other
/// entries, and their shared lists, stay as they are.
void replaceInEntries(QList<PreviousCashSales>& entries, const ClosedSale& sale) {
    const auto sameReceipt = [&sale](const ClosedSale& each) {
        return each.receipt().id() == sale.receipt().id();
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PreviousCashSales& entry = std::as_const(entries).at(i);
        if (std::none_of(entry.sales.cbegin(), entry.sales.cend(), sameReceipt)) {
            continue;
        }
        QList<ClosedSale> sales = entry.sales;
        std::replace_if(sales.begin(), sales.end(), sameReceipt, sale);
        PreviousCashSales rebuilt{entry.sessionId, entry.openedAt, entry.closedAt, std::move(sales)};
        entries[i] = std::move(rebuilt);
    }
}

} // namespace

QCoro::Task<ClosedSale> PosData::issueDocuments(ClosedSale sale) {
    if (sale.documentKind() == SaleDocumentKind::saleNote) {
        co_return sale;
    }
    auto request = m_backend->requestDocuments(sale);
    const QList<ElectronicDocument> documents = co_await std::move(request);
    if (disposed()) {
        co_return sale.withDocuments(documents);
    }
    co_return _replaceDocuments(sale, documents);
}

QCoro::Task<ClosedSale> PosData::reissueDocument(ClosedSale sale, std::optional<CustomerSnapshot> customer,
                                                 SaleDocumentKind kind, PosWorker worker) {
    _require(worker, Permission::paymentsRegister, refusals::issueDocuments());
    // The caller's copy may be older than a void made here or pulled meanwhile: the model's own copy
    // decides.
    sale = m_cash->saleOf(sale.receipt().id()).value_or(sale);
    if (sale.receipt().status() == ReceiptStatus::voided) {
        throw PosActionException(QStringLiteral("La venta está anulada"));
    }
    if (kind == SaleDocumentKind::saleNote || !chargeDocuments().available().contains(kind)) {
        throw PosActionException(refusals::documentNotIssued(kind));
    }
    if (const std::optional<QString> problem =
            SaleDocumentRules::problem(customer, kind, sale.receipt().total())) {
        throw PosActionException(*problem);
    }
    auto request = m_backend->requestReissue(sale, std::move(customer), kind, std::move(worker));
    const QList<ElectronicDocument> documents = co_await std::move(request);
    if (disposed()) {
        co_return sale.withDocuments(documents);
    }
    co_return _replaceDocuments(sale, documents);
}

ClosedSale PosData::_replaceDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents) {
    const QString& receiptId = sale.receipt().id();
    for (ClosedSale& today : m_cash->m_sales) {
        if (today.receipt().id() == receiptId) {
            today = today.withDocuments(documents);
            const ClosedSale updated = today;
            notifyChanged();
            return updated;
        }
    }
    const ClosedSale updated = m_cash->saleOf(receiptId).value_or(sale).withDocuments(documents);
    _replacePreviousSale(updated);
    notifyChanged();
    return updated;
}

void PosData::_replacePreviousSale(const ClosedSale& sale) {
    replaceInEntries(m_cash->m_previousSales, sale);
    replaceInEntries(m_cash->m_leftSales, sale);
}

QCoro::Task<> PosData::_sendFiscalVoid(ClosedSale sale) {
    const QPointer<PosData> self(this);
    try {
        auto request = m_backend->requestVoidDocuments(sale);
        const std::optional<QList<ElectronicDocument>> documents = co_await std::move(request);
        if (documents && self && !self->disposed()) {
            _replaceDocuments(sale, *documents);
        }
    } catch (const std::exception&) {
        // The documents stay as they were; the documents' nudge keeps the back end on the withdrawal.
    }
}

} // namespace tepali
