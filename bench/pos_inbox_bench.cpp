// Times taking a link-order inbox of 200 orders that did not change since the last poll, on the
// demonstration after a day of 1,000 sales: what every poll does while the inbox stands still. The
// same list again must not notify the screens. Prints the median against the target of 2 ms.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_data.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

// Builds a day of sales once, then times handing the model one and the same list again and again.
// updateDeliveryInbox opens the cash, charges the sales and delivers the list from inbox() once
// untimed; only then does it start counting the model's changed signals. The rounds add their
// times to updateTimes, which main reads for the figures, so the benchmarks have to run first.
constexpr int kOrders = 200;
constexpr int kSales = 1'000;

std::vector<double> updateTimes;

PosWorker cashier() {
    return PosWorker(QStringLiteral("w-marta"), QStringLiteral("Marta"), QStringLiteral("Cajero"),
                     defaultPermissions(BaseRole::cashier), BaseRole::cashier);
}

QDateTime onePm() {
    return QDateTime(QDate(2026, 12, 14), QTime(13, 0));
}

/// Pending link orders, every fourth one seen on the server and every tenth one loaded somewhere.
QList<DeliveryOrder> inbox() {
    QList<DeliveryOrder> orders;
    const QrOrderLine dish(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                               .name = QStringLiteral("Ají de gallina"),
                                               .quantity = 2,
                                               .unitPrice = Money(2800)});
    for (int i = 0; i < kOrders; ++i) {
        // Each order is placed one minute before the previous one: order 0 at 13:00, order 1 at
        // 12:59, order 199 at 09:41. Seen and loaded coincide only on multiples of 20, so the list
        // also holds orders that are loaded but not seen, such as order 10.
        const QDateTime placed = onePm().addSecs(-60 * i);
        orders.append(DeliveryOrder(DeliveryOrder::Fields{
            .id = QStringLiteral("pedido-%1").arg(i),
            .number = QStringLiteral("DL-%1").arg(i),
            .status = DeliveryStatus::pending,
            .total = Money(5600),
            .lines = {dish},
            .customer = QStringLiteral("Cliente %1").arg(i),
            .phone = QStringLiteral("987654321"),
            .date = placed,
            .seenAt = i % 4 == 0 ? std::optional<QDateTime>(placed.addSecs(30)) : std::nullopt,
            .loadedAt = i % 10 == 0 ? std::optional<QDateTime>(placed.addSecs(60)) : std::nullopt,
        }));
    }
    return orders;
}

void updateDeliveryInbox(benchmark::State& state) {
    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(onePm())};
    awaitTask(model.cash().openCash(Money(10000), cashier()));
    for (int i = 0; i < kSales; ++i) {
        // Every sale has its own ticket and line ids, and the payment below is the ticket's exact
        // total.
        const Ticket ticket(Ticket::Fields{
            .id = QStringLiteral("llevar-%1").arg(i),
            .mode = ServiceMode::takeAway,
            .items = {TicketItem::fromProduct(DemoData::products().at(5), QStringLiteral("v-%1").arg(i),
                                              QStringLiteral("w-marta"))}});
        const Payment cash(PaymentMethod::builtIn().at(0), ticket.total());
        awaitTask(model.charge(
            {.ticket = ticket, .payments = {cash}, .kind = SaleDocumentKind::saleNote, .worker = cashier()}));
    }
    const QList<DeliveryOrder> orders = inbox();
    // This first delivery fills the inbox, so the timed rounds find the orders already there. It
    // comes before the connection below, so a notification it sends is not counted.
    model.inbox().updateDeliveryInbox(orders);
    int notifications = 0;
    QObject::connect(&model, &PosData::changed, [&notifications] { ++notifications; });
    for (auto _ : state) {
        const auto start = Clock::now();
        model.inbox().updateDeliveryInbox(orders);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        // The measured time is in seconds, as SetIterationTime expects, while updateTimes holds
        // milliseconds: 0.002 s is stored as 2.
        updateTimes.push_back(took.count() * 1e3);
    }
    // Checked once after the rounds, outside the timed part; a single notification in any of them
    // is enough to report an error.
    if (notifications != 0 || model.inbox().deliveryOrders().size() != kOrders) {
        state.SkipWithError("the same inbox again notified the screens or lost orders");
    }
}
// With a fixed count the library does not search for one by calling the function again, which
// would repeat the whole day of sales.
BENCHMARK(updateDeliveryInbox)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("A link-order inbox of " + std::to_string(kOrders) +
                           " orders taken again unchanged, after " + std::to_string(kSales) + " sales")
        .times("updateDeliveryInbox", updateTimes, "under 2 ms")
        .print();
    return 0;
}
