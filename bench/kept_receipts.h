#pragma once

// Ten earlier cash sessions of 50 sales each, kept on the device, for the receipts screen's
// benchmarks, and the screen listing them. The kept sales reach the demonstration through its
// earlier-sales hook.

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/receipts/receipts_list_model.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "tepali_ui/lists/page_list_view.h"
#include "tepali_core/sale/closed_sale.h"

namespace tepali::bench {

constexpr int kKeptSessions = 10;
constexpr int kKeptSalesPerSession = 50;

/// Sale `number` (counted from 0 over all sessions) of earlier session `session`.
inline ClosedSale keptSale(int session, int number) {
    const QString id = QStringLiteral("r-%1").arg(number);
    const QString ticketId = QStringLiteral("t-%1").arg(number);
    const QDateTime at = QDateTime(QDate(2026, 12, 1 + session), QTime(12, 0)).addSecs(number * 60);
    const PaymentMethod& method = PaymentMethod::builtIn()[number % 5];
    const Money total(1500 + 37 * number);
    QStringList tables;
    if (number % 3 != 0) {
        tables.append(QStringLiteral("t-%1").arg(1 + number % 5));
    }
    return ClosedSale(
        QStringLiteral("s-%1").arg(session), {Payment(method, total)},
        Receipt(Receipt::Fields{.id = id,
                                .number = ReceiptNumber(QStringLiteral("P01"), number + 1),
                                .ticketId = ticketId,
                                .total = total,
                                .workerId = QStringLiteral("w-marta"),
                                .createdAt = at}),
        Ticket(Ticket::Fields{.id = ticketId,
                              .mode = tables.isEmpty() ? ServiceMode::takeAway : ServiceMode::dineIn,
                              .tableIds = tables,
                              .status = TicketStatus::paid,
                              .orderNumber = QStringLiteral("A-%1").arg(number % 90 + 1)}));
}

/// The demonstration on a device that keeps ten earlier sessions of 50 sales each.
class KeptSalesBackend : public DemoBackend {
public:
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString>, QDateTime) override {
        QList<PreviousCashSales> sessions;
        for (int s = kKeptSessions - 1; s >= 0; --s) {
            PreviousCashSales previous{.sessionId = QStringLiteral("s-%1").arg(s),
                                       .openedAt = QDateTime(QDate(2026, 12, 1 + s), QTime(9, 15)),
                                       .closedAt = QDateTime(QDate(2026, 12, 1 + s), QTime(23, 40))};
            for (int n = kKeptSalesPerSession - 1; n >= 0; --n) {
                previous.sales.append(keptSale(s, s * kKeptSalesPerSession + n));
            }
            sessions.append(previous);
        }
        co_return sessions;
    }
};

/// Shows `screen` at 1280 x 800 with the earlier sessions' sales of `data` listed.
inline void showEarlierSales(ReceiptsScreen& screen, PosData& data) {
    screen.resize(1280, 800);
    screen.show();
    screen.findChild<QAbstractButton*>(QStringLiteral("recibos-cajas-anteriores"))->click();
    while (!data.cash().previousSalesLoaded()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

/// Scrolls the page until the row of receipt `receiptId` shows, as a person does before opening it; a row
/// out of sight repaints nothing when it changes.
inline void bringIntoView(ReceiptsScreen& screen, const QString& receiptId) {
    for (PageListView* view : screen.findChildren<PageListView*>()) {
        const auto* rows = qobject_cast<const ReceiptsListModel*>(view->model());
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            if (rows->saleAt(row).receipt().id() == receiptId) {
                view->scrollTo(rows->index(row));
                QApplication::processEvents();
                return;
            }
        }
    }
}

} // namespace tepali::bench
