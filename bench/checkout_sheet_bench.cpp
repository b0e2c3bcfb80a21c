// Times the payment sheet: opening it over a 1280 x 800 window for a ticket of 30 lines until its
// first frame is painted, the work the opening queued included, in its wide and its narrow form
// (target under 50 ms); and, once open, a change of the received cash typed by the cashier to its
// own repaint, with the work it queued (target under 4 ms).

#include <optional>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/checkout/checkout_sheet.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"

namespace {

using namespace tepali;

std::vector<double> wideTimes;
std::vector<double> narrowTimes;
std::vector<double> wholeRepaintTimes;
std::vector<double> receivedTimes;

/// The sheet of a ticket of 30 lines over the demonstration's methods, discounts and documents.
CheckoutSheet thirtyLines(const PosData& data) {
    CheckoutSheet sheet;
    for (int i = 0; i < 30; ++i) {
        TicketItem::Fields line;
        line.id = QStringLiteral("l%1").arg(i);
        line.productId = QStringLiteral("p%1").arg(i % 7);
        line.name = QStringLiteral("Plato de la casa %1").arg(i);
        line.unitPrice = Money(1250 + 100 * (i % 5));
        line.quantity = 1 + i % 3;
        sheet.items.append(TicketItem(line));
        sheet.total = sheet.total + line.unitPrice * line.quantity;
    }
    sheet.methods = data.business().paymentMethods();
    sheet.label = QStringLiteral("Mesa 4");
    sheet.discounts = data.business().discounts();
    sheet.authorizeDiscount = []() -> QCoro::Task<std::optional<PosWorker>> { co_return std::nullopt; };
    sheet.fetchAlerts = []() -> QCoro::Task<PaymentAlertFeed> {
        PaymentAlertFeed feed(true, true, {}, std::nullopt);
        co_return feed;
    };
    sheet.claimAlert = [](PaymentAlert) -> QCoro::Task<> { co_return; };
    sheet.alertsEnabled = true;
    sheet.now = data.clock();
    sheet.alertsAllowed = true;
    sheet.ringAlert = [] {};
    sheet.receiptPrintMode = ReceiptPrintMode::ask;
    sheet.documents = data.chargeDocuments();
    sheet.lookupCustomer = [](CustomerDocType, QString) -> QCoro::Task<DocumentLookup> {
        co_return DocumentLookup::notFound(QString());
    };
    return sheet;
}

void openSheet(benchmark::State& state, QSize size, std::vector<double>& times) {
    PosData data{std::make_unique<DemoBackend>()};
    QWidget window;
    window.resize(size);
    window.show();
    QApplication::processEvents();
    const CheckoutSheet sheet = thirtyLines(data);
    for (auto _ : state) {
        std::optional<QCoro::Task<std::optional<CheckoutResult>>> shown;
        timeToOwnRepaint(state, times, true,
                         [&shown, &window, &sheet] { shown.emplace(showCheckoutSheet(&window, sheet)); });
        auto* opened = window.findChild<AdaptiveSheet*>();
        wholeRepaintTimes.push_back(wholeRepaintTime(*opened));
        opened->reject();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void wideSheet(benchmark::State& state) {
    openSheet(state, {1280, 800}, wideTimes);
}
BENCHMARK(wideSheet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

void narrowSheet(benchmark::State& state) {
    openSheet(state, {390, 844}, narrowTimes);
}
BENCHMARK(narrowSheet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

/// Types a digit into the received cash of the open wide sheet, then takes it back, each to its
/// own repaint: the cashier types the amount handed over one key at a time.
void receivedTyped(benchmark::State& state) {
    PosData data{std::make_unique<DemoBackend>()};
    QWidget window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    const CheckoutSheet sheet = thirtyLines(data);
    std::optional<QCoro::Task<std::optional<CheckoutResult>>> shown;
    shown.emplace(showCheckoutSheet(&window, sheet));
    settle();
    auto* received = window.findChild<QLineEdit*>(QStringLiteral("recibido"));
    if (!received || !received->isVisible()) {
        state.SkipWithError("the received cash is not shown");
        return;
    }
    received->setFocus();
    settle();
    bool typing = true;
    for (auto _ : state) {
        timeToOwnRepaint(state, receivedTimes, true, [received, typing] {
            const int key = typing ? Qt::Key_5 : Qt::Key_Backspace;
            const QString text = typing ? QStringLiteral("5") : QString();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(received, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(received, &release);
        });
        typing = !typing;
    }
    window.findChild<AdaptiveSheet*>()->reject();
    QApplication::processEvents();
}
BENCHMARK(receivedTyped)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Payment sheet")
        .times("30-line ticket, wide sheet to its first frame", wideTimes, "under 50 ms")
        .times("30-line ticket, narrow sheet to its first frame", narrowTimes, "under 50 ms")
        .times("the whole sheet repainted once open, for comparison", wholeRepaintTimes)
        .times("30-line ticket, wide sheet, received cash typed to its repaint", receivedTimes, "under 4 ms")
        .print();
    return 0;
}
