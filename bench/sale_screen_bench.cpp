// Times the sale screen at 1280 x 800 beside the 2,000-product catalogue: a product without
// options added to a 30-line and to a 300-line ticket, from the card's click to the repainted window
// with the work the click queued, with animations off (target under 16 ms, one frame, for the median
// and the worst).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "bench/figures.h"
#include "bench/large_menu_data.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/theme/motion_preference.h"

namespace {

using namespace tepali;
using tepali::bench::LargeMenuBackend;
using tepali::bench::numbered;
using tepali::test::awaitTask;

/// The dish added to a ticket of a usual length and to one ten times as long, which must cost no more
/// than a frame either.
constexpr int kUsualLines = 30;
constexpr int kLongLines = 300;

std::map<int, std::vector<double>> addTimes;
std::map<int, std::vector<double>> wholeRepaintTimes;

/// A dine-in ticket of `lines` lines of the plain dishes whose stock is not counted, none sent: the
/// counted ones hold 20 units, fewer than such a ticket would take, and the dish tapped could not be
/// added on top of them.
Ticket longTicket(const QList<Product>& products, int lines) {
    QList<Product> uncounted;
    for (qsizetype p = 0; p < 10; ++p) {
        if (!products[p].trackStock()) {
            uncounted.append(products[p]);
        }
    }
    QList<TicketItem> items;
    for (int i = 0; i < lines; ++i) {
        items.append(TicketItem::fromProduct(uncounted[i % uncounted.size()], numbered("l", i),
                                             QStringLiteral("w-delia")));
    }
    return Ticket(Ticket::Fields{.id = QStringLiteral("t-edit"), .items = items});
}

/// Delia's sale screen on the large menu with the cash open, shown at 1280 x 800.
struct ShownScreen {
    PosData data{std::make_unique<LargeMenuBackend>(10)};
    std::unique_ptr<SaleScreen> screen;
    Ticket start{Ticket::Fields{}};

    explicit ShownScreen(int lines) {
        awaitTask(data.cash().openCash(Money(5000), *awaitTask(data.verifyPin(QStringLiteral("9416")))));
        start = longTicket(data.products(), lines);
        data.tickets().editor().setTicket(start);
        screen = std::make_unique<SaleScreen>(data, *awaitTask(data.verifyPin(QStringLiteral("8052"))));
        screen->resize(1280, 800);
        screen->show();
        QApplication::processEvents();
    }
};

void addPlainProduct(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    ShownScreen shown{lines};
    for (auto _ : state) {
        shown.data.tickets().editor().setTicket(shown.start);
        settle();
        // Looked up again each time: the tile is the grid's, which may build it anew.
        auto* card =
            shown.screen->findChild<QAbstractButton*>(QStringLiteral("producto-") + numbered("p", 0));
        if (card == nullptr) {
            state.SkipWithError("the first dish's card is not built");
            return;
        }
        timeToOwnRepaint(state, addTimes[lines], true, [card] { card->click(); });
        wholeRepaintTimes[lines].push_back(wholeRepaintTime(*shown.screen));
        if (shown.screen->ticket().items().size() != lines + 1) {
            state.SkipWithError("the click did not add the line at once");
            return;
        }
    }
}
BENCHMARK(addPlainProduct)
    ->Arg(kUsualLines)
    ->Arg(kLongLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    MotionPreference::setCurrent(std::make_shared<FixedMotionPreference>(true));
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Sale screen (" + std::to_string(tepali::bench::productCount) + " products)")
        .times("at 1280 x 800: a plain dish added to a 30-line ticket, to the repaint", addTimes[kUsualLines],
               "under 16 ms")
        .times("at 1280 x 800: a plain dish added to a 300-line ticket, to the repaint", addTimes[kLongLines],
               "under 16 ms")
        .times("the whole screen repainted after it, for comparison", wholeRepaintTimes[kLongLines])
        .print();
    return 0;
}
