// Times the sale catalogue of a 2,000-product menu (40 categories, three option groups a dish) at
// 1280 x 800, from the change to the repainted window with the work the change queued: after a
// model change notification that leaves the menu alone, after one that changes a dish's stock, and
// after a keystroke in its search (target under 16 ms each, one frame, for the median and the worst). The
// demonstration carries the menu, through its products hook; linked_catalog_bench times the same menu on a
// linked device.

#include <string>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "bench/figures.h"
#include "bench/large_menu_data.h"
#include "bench/catalog_keystrokes.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::bench::LargeMenuBackend;
using tepali::test::awaitTask;
using tepali::test::BackedModel;

std::vector<double> changeTimes;
std::vector<double> stockTimes;
std::vector<double> keystrokeTimes;
std::vector<double> wholeRepaintTimes;

/// Delia's catalogue of the large menu, shown at 1280 x 800.
struct ShownCatalog {
    test::BackedModel<LargeMenuBackend> menu{Clock::system()};
    PosData& data = menu.model;
    /// Nothing under edit: the catalogue draws it as an empty dine-in ticket.
    TicketEditor& ticket = data.tickets().editor();
    SaleCatalog catalog;

    ShownCatalog()
        : catalog(catalogTopicsOf(data), *awaitTask(data.verifyPin(QStringLiteral("8052"))), std::nullopt,
                  &ticket, false) {
        catalog.resize(1280, 800);
        catalog.show();
        settle();
    }
};

void modelChange(benchmark::State& state) {
    ShownCatalog shown;
    for (auto _ : state) {
        timeToOwnRepaint(state, changeTimes, false, [&shown] { shown.data.notifyChanged(); });
    }
}
BENCHMARK(modelChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void stockChange(benchmark::State& state) {
    ShownCatalog shown;
    for (auto _ : state) {
        timeToOwnRepaint(state, stockTimes, true, [&shown] {
            shown.menu.backend.sellFirst();
            shown.data.notifyChanged();
        });
    }
}
BENCHMARK(stockChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void searchKeystroke(benchmark::State& state) {
    ShownCatalog shown;
    timeSearchKeystrokes(state, shown.catalog, keystrokeTimes, wholeRepaintTimes);
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(140);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Sale catalogue (" + std::to_string(tepali::bench::productCount) + " products)")
        .times("at 1280 x 800: a change leaving the menu", changeTimes, "under 16 ms")
        .times("at 1280 x 800: a stock change to the repaint", stockTimes, "under 16 ms")
        .times("at 1280 x 800: a search keystroke to the repaint", keystrokeTimes, "under 16 ms")
        .times("the whole catalogue repainted over the results, for comparison", wholeRepaintTimes)
        .print();
    return 0;
}
