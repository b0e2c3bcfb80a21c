#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "apps/tepali_pos/data/cash/cash_backend.h"
#include "apps/tepali_pos/data/demo/demo_part.h"

namespace tepali {

/// The demonstration's cash history: the sessions of the run, which the model's cash keeps, with two
/// invented closes below them.
class DemoCash : public CashBackend, protected DemoPart {
public:
    /// The base page, then two invented closes of the two days before today.
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) override;
    /// Those of the sessions that ended during this run.
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;
};

} // namespace tepali
