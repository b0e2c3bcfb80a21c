// Times taking over the working set pulled after an operations sync, on the demonstration as a full
// day leaves it: 200 open tickets of 10 lines, 1,000 sales and 2,000 kitchen orders (the tickets and
// sales times the benchmarks' scale), with a saved
// ticket under edit that carries an unsaved line. The pulled snapshots alternate between the ticket
// as it is and with one more line saved elsewhere and its first kitchen order ready, so every other
// iteration replaces the ticket under edit. As the sync loads them, the pulled snapshots carry only the
// kitchen orders the pulled operations touched: the edited ticket's. Prints the median against the
// target of 5 ms over 2,000 open tickets (ten times the size).

#include <algorithm>
#include <chrono>
#include <string>
#include <memory>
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
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/scale.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using Clock = std::chrono::steady_clock;

const int kOpenTickets = bench::scaled(200);
constexpr int kLinesPerTicket = 10;
/// Each open ticket reaches the kitchen in this many sends of two lines.
constexpr int kSendsPerTicket = 5;
const int kSales = bench::scaled(1'000);

std::vector<double> applyTimes;

PosWorker cashier() {
    return PosWorker(QStringLiteral("w-marta"), QStringLiteral("Marta"), QStringLiteral("Cajero"),
                     defaultPermissions(BaseRole::cashier), BaseRole::cashier);
}

TicketItem line(const QString& id) {
    return TicketItem::fromProduct(DemoData::products().at(5), id, QStringLiteral("w-marta"));
}

QDateTime onePm() {
    return QDateTime(QDate(2026, 12, 14), QTime(13, 0));
}

/// The working set of a long day, built by the model's own operations.
OperationsSnapshot busyDay() {
    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(onePm())};
    awaitTask(model.cash().openCash(Money(10000), cashier()));
    for (int i = 0; i < kSales; ++i) {
        const Ticket ticket(Ticket::Fields{.id = QStringLiteral("llevar-%1").arg(i),
                                           .mode = ServiceMode::takeAway,
                                           .items = {line(QStringLiteral("v-%1").arg(i))}});
        const Payment cash(PaymentMethod::builtIn().at(0), ticket.total());
        awaitTask(model.charge(
            {.ticket = ticket, .payments = {cash}, .kind = SaleDocumentKind::saleNote, .worker = cashier()}));
    }
    for (int i = 0; i < kOpenTickets; ++i) {
        Ticket ticket(Ticket::Fields{.id = QStringLiteral("cuenta-%1").arg(i),
                                     .tableIds = {QStringLiteral("b-%1").arg(i)}});
        for (int send = 0; send < kSendsPerTicket; ++send) {
            for (int n = 0; n < kLinesPerTicket / kSendsPerTicket; ++n) {
                ticket = ticket.addItem(line(QStringLiteral("c-%1-%2-%3").arg(i).arg(send).arg(n)));
            }
            ticket = awaitTask(model.tickets().saveToTable(ticket, cashier()));
        }
    }
    return {model.cash().cashSession(), model.tickets().openTickets(),
            model.kitchen().kitchenOrders().values(), model.cash().sales(), model.cash().lastReceipt()};
}

void applyRemoteOperations(benchmark::State& state) {
    const OperationsSnapshot day = busyDay();
    OperationsSnapshot changed = day;
    const Ticket& edited = day.openTickets.at(kOpenTickets / 2);
    changed.openTickets[kOpenTickets / 2] =
        edited.addItem(line(QStringLiteral("elsewhere"))).markPendingAsSent(onePm());
    OperationsSnapshot unchanged = day;
    unchanged.kitchenOrders.clear();
    changed.kitchenOrders.clear();
    for (const KitchenOrder& order : day.kitchenOrders) {
        if (order.ticketId() != edited.id()) {
            continue;
        }
        unchanged.kitchenOrders.append(order);
        if (!changed.kitchenOrders.isEmpty()) {
            changed.kitchenOrders.append(order);
            continue;
        }
        KitchenOrder::Fields ready = order.fields();
        ready.status = KitchenStatus::ready;
        ready.readyAt = onePm().addSecs(600);
        changed.kitchenOrders.append(KitchenOrder(ready));
    }

    PosData model{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(onePm())};
    model.restoreOperations(day.session, day.lastReceipt, day.openTickets, day.sales, day.kitchenOrders);
    model.tickets().editor().setTicket(edited.addItem(line(QStringLiteral("here"))));
    int next = 0;
    for (auto _ : state) {
        const OperationsSnapshot& pulled = next++ % 2 == 0 ? changed : unchanged;
        const auto start = Clock::now();
        model.applyRemoteOperations(pulled.session, pulled.kitchenOrders, pulled.lastReceipt,
                                    pulled.openTickets, pulled.sales);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        applyTimes.push_back(took.count() * 1e3);
    }
    const QList<TicketItem>& kept = model.tickets().editor().ticket()->items();
    if (std::none_of(kept.cbegin(), kept.cend(),
                     [](const TicketItem& item) { return item.id() == "here"; })) {
        state.SkipWithError("the ticket under edit lost its unsaved line");
    }
}
BENCHMARK(applyRemoteOperations)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const auto count = [](int number) { return std::to_string(number); };
    bench::Figures("A pulled working set of " + count(kOpenTickets) + " open tickets of " +
                   count(kLinesPerTicket) + " lines, " + count(kSales) + " sales and " +
                   count(kSales + kOpenTickets * kSendsPerTicket) + " kitchen orders")
        .times("applyRemoteOperations", applyTimes, "under 5 ms")
        .print();
    return 0;
}
