#include "apps/tepali_pos/data/pos_data.h"

#include <algorithm>
#include <utility>

namespace tepali {

namespace {

/// Rebuilds every entry that holds a sale with the same receipt id, with that sale replaced; the other
/// entries, and their shared lists, stay as they are.
void replaceInEntries(QList<PreviousCashSales>& entries, const ClosedSale& sale) {
    const auto sameReceipt = [&sale](const ClosedSale& each) { return each.receipt().id() == sale.receipt().id(); };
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

ClosedSale PosData::_replaceDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents) {
    const QString& receiptId = sale.receipt().id();
    for (ClosedSale& today : m_sales) {
        if (today.receipt().id() == receiptId) {
            today = today.withDocuments(documents);
            const ClosedSale updated = today;
            notifyChanged();
            return updated;
        }
    }
    const ClosedSale updated = saleOf(receiptId).value_or(sale).withDocuments(documents);
    _replacePreviousSale(updated);
    notifyChanged();
    return updated;
}

void PosData::_replacePreviousSale(const ClosedSale& sale) {
    replaceInEntries(m_previousSales, sale);
    replaceInEntries(m_leftSales, sale);
}

} // namespace tepali
