/*
 * Makes the two invented closes from the given date alone: the times move with the date while ids,
 * names and amounts stay fixed, so asking again on the same day gives equal reports.
 */
#include "apps/tepali_pos/data/demo/demo_cash_history.h"

#include <QTime>

namespace tepali {

namespace {

// No time zone is given, so Qt reads the time as local, in keeping with the local date that
// cashHistory passes in.
QDateTime on(const QDate& day, int hour, int minute) {
    return QDateTime(day, QTime(hour, minute));
}

} // namespace

QList<CashReport> demoClosedReports(const QDate& today) {
    // Counting in calendar days carries over month and year ends: for 1 January this is 31
    // December.
    const QDate yesterday = today.addDays(-1);
    const QDate dayBefore = today.addDays(-2);
    const QString cashier = QStringLiteral("Marta");
    const QString admin = QStringLiteral("Nora");
    // The order matters, since cashHistory appends the reports as they come. In the first, the
    // count matches the cash: 10000 + 84250 - 2500 = 91750. In the second, 10000 + 65500 + 2000 =
    // 77500 against 77000 counted, a difference of 500. Yape and card sales stay out of both sums.
    return {
        CashReport({
            .id = QStringLiteral("demo-cierre-1"),
            .isOpen = false,
            .openedByName = cashier,
            .openedAt = on(yesterday, 8, 0),
            .closedByName = admin,
            .closedAt = on(yesterday, 23, 10),
            .openingCash = Money(10000),
            .cashSales = Money(84250),
            .salesLines = {{QStringLiteral("Yape"), Money(31200)}, {QStringLiteral("Tarjeta"), Money(12800)}},
            .movements = {{CashMovementKind::cashOut, Money(2500), QStringLiteral("Compra de insumos"),
                           cashier, on(yesterday, 12, 40)}},
            .countedCash = Money(91750),
            .receipts = 42,
            .voidedReceipts = 1,
        }),
        CashReport({
            .id = QStringLiteral("demo-cierre-2"),
            .isOpen = false,
            .openedByName = admin,
            .openedAt = on(dayBefore, 8, 15),
            .closedByName = cashier,
            .closedAt = on(dayBefore, 22, 45),
            .openingCash = Money(10000),
            .cashSales = Money(65500),
            .salesLines = {{QStringLiteral("Yape"), Money(18900)}},
            .movements = {{CashMovementKind::cashIn, Money(2000), QStringLiteral("Reposición de sencillo"),
                           admin, on(dayBefore, 9, 0)}},
            .countedCash = Money(77000),
            .receipts = 31,
            .voidedReceipts = 0,
        }),
    };
}

} // namespace tepali
