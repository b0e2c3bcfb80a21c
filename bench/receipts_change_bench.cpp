// Times a change of the model with 500 receipts listed in the receipts screen (the earlier sessions'
// sales, ten sessions of 50), from the change to the repainted screen at 1280 x 800, the work the
// change queued and the repaint it caused included (target under 5 ms): a notification that changes
// nothing shown, and the void of one receipt in sight, which changes its row. A whole repaint of the
// screen after the void is printed beside them.

#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/receipts/receipts_screen.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "bench/kept_receipts.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;

std::vector<double> quietTimes;
std::vector<double> voidTimes;
std::vector<double> wholeRepaintTimes;

/// The receipts screen of Nora, the administrator, with the cash open and the earlier sessions shown.
struct ShownReceipts {
    PosData data{std::make_unique<bench::KeptSalesBackend>()};
    PosWorker nora = *awaitTask(data.verifyPin(QStringLiteral("7539")));
    ReceiptsScreen screen{data, nora};

    ShownReceipts() {
        awaitTask(data.cash().openCash(Money(0), nora));
        bench::showEarlierSales(screen, data);
        settle();
    }
};

void quietChange(benchmark::State& state) {
    ShownReceipts shown;
    for (auto _ : state) {
        timeToOwnRepaint(state, quietTimes, false, [&shown] { shown.data.notifyChanged(); });
    }
}
BENCHMARK(quietChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void receiptVoided(benchmark::State& state) {
    ShownReceipts shown;
    int next = 0;
    for (auto _ : state) {
        // Newest session first: its receipts are the ones on screen.
        const int number = (bench::kKeptSessions - 1) * bench::kKeptSalesPerSession + next++;
        const ClosedSale sale = *shown.data.cash().saleOf(QStringLiteral("r-%1").arg(number));
        bench::bringIntoView(shown.screen, sale.receipt().id());
        timeToOwnRepaint(state, voidTimes, true, [&shown, &sale] {
            awaitTask(shown.data.cash().voidReceipt({.sale = sale,
                                                     .authoriser = shown.nora,
                                                     .worker = shown.nora,
                                                     .reason = QStringLiteral("Error en el cobro")}));
        });
        wholeRepaintTimes.push_back(wholeRepaintTime(shown.screen));
    }
}
BENCHMARK(receiptVoided)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Receipts screen, a model change (500 receipts listed)")
        .times("a change that shows nothing new, to the repaint", quietTimes, "under 5 ms")
        .times("a receipt voided, to the repaint", voidTimes, "under 5 ms")
        .times("the whole screen repainted after a void, for comparison", wholeRepaintTimes)
        .print();
    return 0;
}
