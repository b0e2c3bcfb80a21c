/*
 * Serves canned earlier sales and tables on top of the demonstration backend. Its public fields
 * are read at each call, so changing one affects the next call.
 */
#include "apps/tepali_pos/receipts/testing/kept_sales_backend.h"

#include "tepali_core/base/errors.h"

namespace tepali::test {

QCoro::Task<QList<PreviousCashSales>> KeptSalesBackend::fetchPreviousSales(std::optional<QString>,
                                                                           QDateTime) {
    if (failing) {
        // The throw happens inside a coroutine, so the task holds the exception and rethrows it
        // where it is awaited.
        throw PosActionException(QStringLiteral("No se pudieron leer las ventas guardadas"));
    }
    co_return QList<PreviousCashSales>{{.sessionId = QStringLiteral("s-anterior"),
                                        .openedAt = QDateTime(QDate(2026, 12, 10), QTime(9, 15)),
                                        .closedAt = QDateTime(QDate(2026, 12, 10), QTime(23, 40)),
                                        .sales = kept}};
}

QList<PosTable> KeptSalesBackend::tables() const {
    return floor.isEmpty() ? DemoBackend::tables() : floor;
}

} // namespace tepali::test
