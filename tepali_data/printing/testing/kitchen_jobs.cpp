/*
 * Builds a complete kitchen print job for tests from a few values, so that a test states only what
 * it cares about.
 */
#include "tepali_data/printing/testing/kitchen_jobs.h"

namespace tepali::test {

// The other ids are derived from the arguments: id "j1" with order number "7" gives item "j1-l1",
// order "j1-o" and ticket "ticket-7". `createdAt` is also used as the order's sending time.
PrintJob kitchenJob(const QString& id, const std::optional<QString>& printerId, const QDateTime& createdAt,
                    const QString& orderNumber) {
    const KitchenItem item(
        {.id = id + QStringLiteral("-l1"), .name = QStringLiteral("Lomo saltado"), .quantity = 2});
    const KitchenOrder order({.id = id + QStringLiteral("-o"),
                              .ticketId = QStringLiteral("ticket-") + orderNumber,
                              .orderNumber = orderNumber,
                              .label = QStringLiteral("Mesa 4"),
                              .items = {item},
                              .sentBy = QStringLiteral("w1"),
                              .sentAt = createdAt});
    return PrintJob({.id = id, .order = order, .printerId = printerId, .createdAt = createdAt});
}

} // namespace tepali::test
