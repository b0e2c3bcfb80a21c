/*
 * Builds the cash history and the sales of earlier sessions from the cash of the attached model,
 * so the back end must be attached first. History pages put the run's own sessions ahead of the
 * invented closes.
 */
#include "apps/tepali_pos/data/demo/demo_cash.h"

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_cash_history.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_refusals.h"

namespace tepali {

QCoro::Task<CashHistoryPage> DemoCash::cashHistory(std::optional<QDateTime> before, PosWorker worker) {
    // Comes before any history is read, so the permission decides first.
    PosData::_require(worker, Permission::cashView, refusals::cashAccess());
    CashHistoryPage page = model().cash().historyOfThisRun(before);
    for (const CashReport& report : demoClosedReports(model().clock()->now().toLocalTime().date())) {
        // The comparison is strict, so the session a page ended with does not come back on the
        // next one. With `before` at yesterday 8:00, yesterday's close is left out and the older
        // one stays.
        if (!before || report.openedAt() < *before) {
            page.sessions.append(report);
        }
    }
    co_return page;
}

QCoro::Task<QList<PreviousCashSales>> DemoCash::fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                   QDateTime since) {
    QList<PreviousCashSales> found;
    for (const PreviousCashSales& entry : model().cash().leftSales()) {
        if (currentSessionId && entry.sessionId == *currentSessionId) {
            continue;
        }
        PreviousCashSales chosen{entry.sessionId, entry.openedAt, entry.closedAt, {}};
        for (const ClosedSale& sale : entry.sales) {
            if (sale.receipt().createdAt() >= since) {
                chosen.sales.append(model().cash().saleOf(sale.receipt().id()).value_or(sale));
            }
        }
        // A session is listed even when none of its sales reaches `since`; a sale made exactly
        // then counts.
        found.append(chosen);
    }
    co_return found;
}

} // namespace tepali
