/*
 * Builds fixed inbox values for tests: a refused answer, a link order and a QR order. Only the
 * refusal state and the order dates come from the caller, so expected texts and amounts can be
 * written out in full.
 */
#include "apps/tepali_pos/data/testing/inbox_samples.h"

namespace tepali::test {

InboxAnswer refusedBy(const char* state) {
    return InboxAnswer(false, QString::fromUtf8(state), QStringLiteral("Rosa"), QStringLiteral("Caja 2"));
}

// The line sets no quantity and relies on the field's default; the total equals one unit price.
DeliveryOrder ajiLinkOrder(const QDateTime& date) {
    return DeliveryOrder(DeliveryOrder::Fields{
        .id = QStringLiteral("d1"),
        .number = QStringLiteral("DL-7"),
        .status = DeliveryStatus::pending,
        .total = Money(2800),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .unitPrice = Money(2800)})},
        .customer = QStringLiteral("Lucía"),
        .date = date,
    });
}

// The total is written out, not computed: 2 x 2800 = 5600 cents. Change it together with the
// quantity or the price.
QrOrder ajiQrOrder(const QDateTime& date) {
    return QrOrder(QrOrder::Fields{
        .id = QStringLiteral("q1"),
        .tableId = QStringLiteral("t-2"),
        .table = QStringLiteral("Mesa 2"),
        .lines = {QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                                  .name = QStringLiteral("Ají de gallina"),
                                                  .quantity = 2,
                                                  .unitPrice = Money(2800)})},
        .total = Money(5600),
        .date = date,
    });
}

} // namespace tepali::test
