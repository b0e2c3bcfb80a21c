#pragma once

#include <QList>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/business/pos_table.h"

namespace tepali::test {

/// The demonstration whose device keeps the given sales of one earlier, closed session
/// ("s-anterior", opened 10/12 09:15 and closed 10/12 23:40).
class KeptSalesBackend : public DemoBackend {
public:
    QList<ClosedSale> kept;
    /// Reading the kept sales fails while set.
    bool failing = false;
    /// The floor's tables as the business names them; the demonstration's while empty.
    QList<PosTable> floor;

    QList<PosTable> tables() const override;

    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;
};

} // namespace tepali::test
