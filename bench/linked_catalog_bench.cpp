// Times the sale catalogue of a linked device whose configuration pull brought the mirror
// benchmark's menu (2,000 dishes in 40 categories, three option groups each) from the test backend
// on loopback, at 1280 x 800, from the change to the repainted window: after a model change
// notification that leaves the menu alone, and after a keystroke in its search (target under 16 ms
// each, one frame).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/sale/catalog/sale_catalog.h"
#include "bench/figures.h"
#include "bench/catalogue_mirror.h"
#include "bench/catalog_keystrokes.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"
#include "tepali_data/testing/await_task.h"

namespace {

using namespace tepali;
using tepali::test::awaitTask;
using tepali::test::LinkedBusiness;
using tepali::test::LinkedPos;

std::vector<double> changeTimes;
std::vector<double> keystrokeTimes;
std::vector<double> wholeRepaintTimes;

/// The business's menu on the test backend, the device that pulled it, and its catalogue shown with
/// the photos as the sale screen gives them.
struct ShownCatalog {
    ShownCatalog() {
        const MirrorTables mirror = bench::catalogueMirror();
        for (const char* table :
             {"categories", "products", "modifiers", "modifier_options", "product_modifiers"}) {
            for (const Json& row : mirror.rows(QString::fromUtf8(table))) {
                business.putRow(QString::fromUtf8(table), row);
            }
        }
        PosData& model = device.start();
        awaitTask(model.refresh());
        CatalogDevice photos;
        photos.photoOf = [&model](const Product& product) { return model.business().photoUrl(product); };
        photos.refreshing = [this] { return device.backend().configPull().refreshing(); };
        TicketEditor& ticket = model.tickets().editor();
        ticket.setTicket(Ticket(Ticket::Fields{.id = QStringLiteral("t-edit")}));
        catalog = std::make_unique<SaleCatalog>(catalogTopicsOf(model), LinkedPos::admin(), std::nullopt,
                                                &ticket, false, model.clock(), std::move(photos));
        catalog->resize(1280, 800);
        catalog->show();
        QApplication::processEvents();
    }

    /// Whether the pull brought every dish with its option groups.
    bool complete() {
        const QList<Product> products = device.model().products();
        return products.size() > bench::productCount &&
               std::any_of(products.cbegin(), products.cend(), [](const Product& product) {
                   return product.modifiers().size() == bench::modifiersPerProduct;
               });
    }

    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    std::unique_ptr<SaleCatalog> catalog;
};

/// Built before the first timing and destroyed before the application.
std::unique_ptr<ShownCatalog> shownCatalog;

ShownCatalog& shown() {
    if (!shownCatalog) {
        shownCatalog = std::make_unique<ShownCatalog>();
    }
    return *shownCatalog;
}

void modelChange(benchmark::State& state) {
    ShownCatalog& catalog = shown();
    if (!catalog.complete()) {
        state.SkipWithError("the configuration pull did not bring the menu");
        return;
    }
    for (auto _ : state) {
        timeToOwnRepaint(state, changeTimes, false, [&catalog] { catalog.device.model().notifyChanged(); });
    }
}
BENCHMARK(modelChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void searchKeystroke(benchmark::State& state) {
    timeSearchKeystrokes(state, *shown().catalog, keystrokeTimes, wholeRepaintTimes);
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(140);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    const bool ran = runBenchmarks(argc, argv, reporter);
    shownCatalog.reset();
    if (!ran) {
        return 1;
    }
    tepali::bench::Figures("Sale catalogue of a linked device (" + std::to_string(bench::productCount) +
                           " products pulled from the backend)")
        .times("at 1280 x 800: a change leaving the menu", changeTimes, "under 16 ms")
        .times("at 1280 x 800: a search keystroke to the repaint", keystrokeTimes, "under 16 ms")
        .times("the whole catalogue repainted over the results, for comparison", wholeRepaintTimes)
        .print();
    return 0;
}
