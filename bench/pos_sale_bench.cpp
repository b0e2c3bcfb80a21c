// Times the two busiest operations of the sale screen on the demonstration as a full day leaves it:
// 200 open tickets on their tables and 1,000 sales in the open cash session. Each iteration saves
// one more line on one of the open tickets (an addition sent to the kitchen), or charges a new
// take-away ticket in cash; each is queued and awaited like the screen does. Prints the medians
// against the target of 1 ms.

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
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

constexpr int kOpenTickets = 200;
constexpr int kSales = 1'000;

std::vector<double> saveTimes;
std::vector<double> chargeTimes;

PosWorker cashier() {
    return PosWorker(QStringLiteral("w-marta"), QStringLiteral("Marta"), QStringLiteral("Cajero"),
                     defaultPermissions(BaseRole::cashier), BaseRole::cashier);
}

TicketItem line(int number) {
    return TicketItem::fromProduct(DemoData::products().at(5), QStringLiteral("l-%1").arg(number),
                                   QStringLiteral("w-marta"));
}

QString takeAwayId(int number) {
    return QStringLiteral("llevar-%1").arg(number);
}

QCoro::Task<ClosedSale> chargeTakeAway(PosData& model, int number) {
    const Ticket ticket(
        Ticket::Fields{.id = takeAwayId(number), .mode = ServiceMode::takeAway, .items = {line(number)}});
    const Payment cash(PaymentMethod::builtIn().at(0), ticket.total());
    return model.charge(
        {.ticket = ticket, .payments = {cash}, .kind = SaleDocumentKind::saleNote, .worker = cashier()});
}

/// The demonstration after a long day, on a clock that stands at one o'clock in the afternoon.
std::unique_ptr<PosData> busyDay() {
    auto model =
        std::make_unique<PosData>(std::make_unique<DemoBackend>(),
                                  std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0))));
    awaitTask(model->cash().openCash(Money(10000), cashier()));
    for (int i = 0; i < kSales; ++i) {
        awaitTask(chargeTakeAway(*model, i));
    }
    for (int i = 0; i < kOpenTickets; ++i) {
        const Ticket ticket(Ticket::Fields{.id = QStringLiteral("cuenta-%1").arg(i),
                                           .items = {line(kSales + i)},
                                           .tableIds = {QStringLiteral("b-%1").arg(i)}});
        awaitTask(model->tickets().saveToTable(ticket, cashier()));
    }
    return model;
}

void saveToTable(benchmark::State& state) {
    const auto model = busyDay();
    int next = 0;
    for (auto _ : state) {
        const Ticket open = model->tickets().openTickets().at(next % kOpenTickets);
        const Ticket more = open.addItem(line(10'000'000 + next));
        ++next;
        const auto start = Clock::now();
        awaitTask(model->tickets().saveToTable(more, cashier()));
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        saveTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(saveToTable)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2'000);

void charge(benchmark::State& state) {
    const auto model = busyDay();
    int next = 20'000'000;
    for (auto _ : state) {
        const auto start = Clock::now();
        awaitTask(chargeTakeAway(*model, next++));
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        chargeTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(charge)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2'000);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Sale operations with " + std::to_string(kOpenTickets) + " open tickets and " +
                           std::to_string(kSales) + " sales")
        .times("saveToTable, one more line", saveTimes, "under 1 ms")
        .times("charge, a new take-away in cash", chargeTimes, "under 1 ms")
        .print();
    return 0;
}
