// Times the papers of a linked device's model end to end over loopback: a kitchen order of 12 lines
// split over three order printers, from `kitchenPrint` (stored in the encrypted print queue, then
// printed by the spooler) to the last byte at the three printers; and a receipt from `printReceipt`
// to the last byte at the receipt printer. Prints the medians against their targets.

#include <chrono>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using tepali::test::TestNetworkPrinter;
using Clock = std::chrono::steady_clock;

// Sends papers from a model to test printers and stops the clock when the printers have counted
// the jobs. kitchenPrint and printReceipt each set up their own printers and model, then start one
// paper per round and leave the waiting to waitForJobs, which runs the event loop. Rounds that
// succeed go to kitchenTimes or receiptTimes, which main prints once the benchmarks have run.
constexpr int kOrderLines = 12;

std::vector<double> kitchenTimes;
std::vector<double> receiptTimes;

/// Runs the event loop until each printer has taken `count` more jobs; false after 10 s.
bool waitForJobs(const std::vector<TestNetworkPrinter*>& printers, int count) {
    QEventLoop loop;
    std::vector<qsizetype> wanted;
    for (const TestNetworkPrinter* printer : printers) {
        // The target is relative to the jobs held at the moment of the call: a printer with 4 jobs
        // and a count of 1 must reach 5. Jobs received before the call do not count towards it.
        wanted.push_back(printer->jobs().size() + count);
    }
    const auto done = [&] {
        for (std::size_t i = 0; i < printers.size(); ++i) {
            // One printer short of its target is enough to keep waiting, so the slowest printer
            // decides the time; jobs beyond the target do no harm.
            if (printers[i]->jobs().size() < wanted[i]) {
                return false;
            }
        }
        return true;
    };
    for (TestNetworkPrinter* printer : printers) {
        // The loop is the context object of these connections, so they end with it when the
        // function returns. Without that, they would pile up round after round and call lambdas
        // whose captured locals are gone.
        QObject::connect(printer, &TestNetworkPrinter::jobReceived, &loop, [&] {
            if (done()) {
                loop.quit();
            }
        });
    }
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    // If the targets are already met, as with a count of 0 or no printers, no signal needs to come
    // and the loop could sit until the timeout.
    if (!done()) {
        loop.exec();
    }
    // The loop ends the same way on success and on timeout, so the condition is evaluated again to
    // tell them apart.
    return done();
}

/// Twelve lines of the demonstration's catalogue, four of each printer's categories.
KitchenOrder twelveLines(int number) {
    // These ids must match the order categories that kitchenPrint gives its printers, since it
    // waits for a paper at all three.
    const char* categories[] = {"c-entradas", "c-fondos", "c-bebidas"};
    QList<KitchenItem> items;
    for (int i = 0; i < kOrderLines; ++i) {
        items.append(KitchenItem(KitchenItem::Fields{.id = QStringLiteral("l-%1-%2").arg(number).arg(i),
                                                     .name = QStringLiteral("Plato %1").arg(i),
                                                     .quantity = 1 + i % 3,
                                                     .categoryId = QString::fromLatin1(categories[i % 3])}));
    }
    return KitchenOrder(KitchenOrder::Fields{
        .id = QStringLiteral("k-%1").arg(number),
        .ticketId = QStringLiteral("cuenta-%1").arg(number),
        .orderNumber = QStringLiteral("A-%1").arg(number),
        .label = QStringLiteral("Mesa 1"),
        .items = items,
        .sentBy = QStringLiteral("w-marta"),
        .sentAt = QDateTime(QDate(2026, 12, 14), QTime(13, 0)),
    });
}

std::shared_ptr<FixedClock> oneOClock() {
    return std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0)));
}

void kitchenPrint(benchmark::State& state) {
    // The printers come before the model because their ports go into its settings; declared first,
    // they are also destroyed after it.
    TestNetworkPrinter cocina;
    TestNetworkPrinter parrilla;
    TestNetworkPrinter barra;
    test::BackedModel<test::PrintingBackend> day{oneOClock()};
    // Each printer takes one category of its own, so an order from twelveLines has four lines for
    // each of them.
    day.backend.keepStoredPrinters({
        test::networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))
            .copyWith(std::nullopt, std::nullopt, true)
            .withOrderCategories(QStringList{QStringLiteral("c-entradas")}),
        test::networkPrinter(QStringLiteral("Parrilla"), parrilla.port(), QStringLiteral("parrilla"))
            .copyWith(std::nullopt, std::nullopt, true)
            .withOrderCategories(QStringList{QStringLiteral("c-fondos")}),
        test::networkPrinter(QStringLiteral("Barra"), barra.port(), QStringLiteral("barra"))
            .copyWith(std::nullopt, std::nullopt, true)
            .withOrderCategories(QStringList{QStringLiteral("c-bebidas")}),
    });
    const std::vector<TestNetworkPrinter*> printers{&cocina, &parrilla, &barra};
    int number = 0;
    for (auto _ : state) {
        // The order is built before the clock starts, and a new number gives each round its own
        // order, ticket and line ids.
        const KitchenOrder order = twelveLines(++number);
        const auto start = Clock::now();
        // Nothing is awaited here; the event loop that waitForJobs runs lets the papers reach the
        // printers, and the clock stops after it.
        day.backend.kitchenPrint(KitchenPrintKind::order, order, {});
        if (!waitForJobs(printers, 1)) {
            state.SkipWithError("the kitchen papers did not arrive");
            // SkipWithError does not leave a range-based loop by itself; without the break, the
            // failed round would be recorded with its 10 s wait.
            break;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        // Seconds for the library, milliseconds for the figures: 0.15 s is stored as 150.
        kitchenTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(kitchenPrint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void printReceipt(benchmark::State& state) {
    TestNetworkPrinter caja;
    test::BackedModel<test::PrintingBackend> day{oneOClock()};
    PosData& model = day.model;
    day.backend.keepStoredPrinters(
        {test::networkPrinter(QStringLiteral("Caja"), caja.port(), QStringLiteral("caja"))
             .copyWith(std::nullopt, true, true)});
    awaitTask(model.cash().openCash(Money(10000), test::marta()));
    const Ticket ticket(
        Ticket::Fields{.id = QStringLiteral("llevar"),
                       .mode = ServiceMode::takeAway,
                       .items = {test::lineOf(QStringLiteral("p-aji"), QStringLiteral("l1"))}});
    const Payment cash(PaymentMethod::builtIn().at(3), ticket.total());
    // The sale is charged once, before the rounds, so its cost stays out of the times and each
    // round prints the same sale.
    const ClosedSale sale = awaitTask(model.charge(
        {.ticket = ticket, .payments = {cash}, .kind = SaleDocumentKind::saleNote, .worker = test::marta()}));
    const std::vector<TestNetworkPrinter*> printers{&caja};
    for (auto _ : state) {
        const auto start = Clock::now();
        awaitTask(model.printers().printReceipt(sale));
        if (!waitForJobs(printers, 1)) {
            state.SkipWithError("the receipt did not arrive");
            break;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        receiptTimes.push_back(took.count() * 1e3);
    }
}
BENCHMARK(printReceipt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(500);

} // namespace

int main(int argc, char** argv) {
    // The application object has to exist before the benchmarks run, because their event loops and
    // timers depend on it.
    QCoreApplication app(argc, argv);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Papers of a linked device over loopback printers")
        .times("kitchenPrint, 12 lines on 3 printers, to the last byte", kitchenTimes, "under 200 ms")
        .times("printReceipt, to the last byte", receiptTimes, "under 50 ms")
        .print();
    return 0;
}
