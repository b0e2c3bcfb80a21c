#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali {

/// The cash history beyond this run and the earlier sessions' sales; the cash stores its own events
/// through `StoringBackend`.
class CashBackend {
public:
    virtual ~CashBackend() = default;

    /// The reports of sessions opened before `before` (all without it), newest first.
    virtual QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) = 0;
    /// The earlier sessions' sales since `since`, leaving out `currentSessionId`: in the demonstration,
    /// those of the sessions that ended during this run.
    virtual QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                     QDateTime since) = 0;
};

} // namespace tepali
