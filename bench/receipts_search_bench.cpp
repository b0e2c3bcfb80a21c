// Times one keystroke in the receipts screen's search over 500 kept sales of earlier cash sessions
// (ten sessions of 50), from the changed text to the repainted screen at 1280 x 800 (target under
// 16 ms, one frame). The kept sales reach the demonstration through its earlier-sales hook.

#include <cstdio>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "bench/median.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;

constexpr int kSessions = 10;
constexpr int kSalesPerSession = 50;

ClosedSale keptSale(int session, int number) {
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
        for (int s = kSessions - 1; s >= 0; --s) {
            PreviousCashSales previous{.sessionId = QStringLiteral("s-%1").arg(s),
                                       .openedAt = QDateTime(QDate(2026, 12, 1 + s), QTime(9, 15)),
                                       .closedAt = QDateTime(QDate(2026, 12, 1 + s), QTime(23, 40))};
            for (int n = kSalesPerSession - 1; n >= 0; --n) {
                previous.sales.append(keptSale(s, s * kSalesPerSession + n));
            }
            sessions.append(previous);
        }
        co_return sessions;
    }
};

std::vector<double> keystrokeTimes;

void searchKeystroke(benchmark::State& state) {
    PosData data{std::make_unique<KeptSalesBackend>()};
    ReceiptsScreen screen(data, *awaitTask(data.verifyPin(QStringLiteral("9416"))));
    screen.resize(1280, 800);
    screen.show();
    screen.findChild<QAbstractButton*>(QStringLiteral("recibos-cajas-anteriores"))->click();
    while (!data.cash().previousSalesLoaded()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
    auto* field = screen.findChild<QLineEdit*>(QStringLiteral("buscar-recibo"));
    // A person typing a receipt number and then an amount, one keystroke at a time.
    const QStringList typed{
        QStringLiteral("p"),          QStringLiteral("p0"),       QStringLiteral("p01"),
        QStringLiteral("p01-"),       QStringLiteral("p01-0001"), QStringLiteral("p01-00012"),
        QStringLiteral("p01-000123"), QStringLiteral("s/ 2"),     QStringLiteral("s/ 2")};
    qsizetype next = 0;
    for (auto _ : state) {
        const QString text = typed[next % typed.size()];
        ++next;
        timeToRepaint(state, screen, keystrokeTimes, [field, &text] { field->setText(text); });
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(90);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\nReceipts search (500 kept earlier sales)\n");
    std::printf("  %-56s %10s   %s\n", "work", "figure", "target");
    std::printf("  %-56s %7.3f ms   under 16 ms\n",
                "at 1280 x 800: a search keystroke to the repaint (median)", median(keystrokeTimes));
    return 0;
}
