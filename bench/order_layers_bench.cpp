// Times the two order layers answering a change of the model with 50 QR orders and 50 link orders
// waiting, from the change to the repainted window at 1280 x 800, the work the change queued
// included: a notification that changes neither banner (target under 1 ms; the PIN screen's case,
// where nobody is signed in and every kind of order shows), and, with each layer's orders open, a
// notification that changes nothing (under 1 ms too) and an order that arrives or goes, which
// redraws the open list (target under 16 ms, one frame, for the median and the worst).

#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/orders/link/delivery_orders_layer.h"
#include "apps/tepali_pos/orders/qr/qr_orders_layer.h"
#include "bench/figures.h"
#include "bench/recording_reporter.h"
#include "bench/repaint_timing.h"

namespace {

using namespace tepali;
constexpr int kOrders = 50;

std::vector<double> changeTimes;
std::vector<double> qrQuietTimes;
std::vector<double> qrArrivalTimes;
std::vector<double> linkQuietTimes;
std::vector<double> linkArrivalTimes;
std::vector<double> wholeRepaintTimes;

/// An alarm that only keeps whether it rings.
class SilentAlarm : public QrAlarm {
public:
    void start() override { ringing = true; }
    void stop() override { ringing = false; }

    bool ringing = false;
};

QrOrderLine dish(int quantity) {
    return QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-aji"),
                                           .name = QStringLiteral("Ají de gallina"),
                                           .quantity = quantity,
                                           .unitPrice = Money(2800)});
}

QList<QrOrder> qrOrders(const QDateTime& date, int count = kOrders) {
    QList<QrOrder> orders;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        orders.append(QrOrder(QrOrder::Fields{.id = QStringLiteral("q") + n,
                                              .tableId = QStringLiteral("t-") + n,
                                              .table = QStringLiteral("Mesa ") + n,
                                              .lines = {dish(2)},
                                              .total = Money(5600),
                                              .date = date}));
    }
    return orders;
}

QList<DeliveryOrder> linkOrders(const QDateTime& date, int count = kOrders) {
    QList<DeliveryOrder> orders;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        orders.append(DeliveryOrder(DeliveryOrder::Fields{
            .id = QStringLiteral("d") + n,
            .number = n,
            .status = DeliveryStatus::pending,
            .total = Money(5600),
            .lines = {dish(2)},
            .customer = QStringLiteral("Cliente ") + n,
            .phone = QStringLiteral("987654321"),
            .date = date,
        }));
    }
    return orders;
}

/// Both layers over an empty page, shown at 1280 x 800 with every order waiting, for `worker` or for
/// nobody.
struct ShownLayers {
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(test::limaAt(12));
    test::BackedModel<test::ScriptedBackend> day{clock, test::ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    const QDateTime placed = test::limaAt(11, 55);
    SilentAlarm alarm;
    QWidget window;
    DeliveryOrdersLayer* delivery = nullptr;
    QrOrdersLayer* qr = nullptr;

    explicit ShownLayers(std::optional<PosWorker> worker = std::nullopt) {
        day.backend.deliveryOn = true;
        offerQr(kOrders);
        offerLinks(kOrders);
        delivery = new DeliveryOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(),
                                           worker, new QWidget);
        qr = new QrOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(), alarm, worker,
                               delivery, &window);
        qr->resize(1280, 800);
        window.resize(1280, 800);
        window.show();
        settle();
    }

    bool allWaiting() const {
        return model.inbox().qrOrders().size() == kOrders && model.inbox().deliveryOrders().size() == kOrders;
    }

    /// The back end's QR inbox with the first `count` orders, as the device just polled it.
    void offerQr(int count) {
        day.backend.demoQrOrders() = qrOrders(placed, count);
        model.inbox().updateQrInbox(day.backend.demoQrOrders());
    }

    void offerLinks(int count) {
        day.backend.demoDeliveryOrders() = linkOrders(placed, count);
        model.inbox().updateDeliveryInbox(day.backend.demoDeliveryOrders());
    }

    /// Opens a layer's orders and lets them be drawn.
    template <typename Layer> void open(Layer& layer) {
        layer._open();
        settle();
    }
};

void unchangedNotification(benchmark::State& state) {
    ShownLayers shown;
    if (!shown.allWaiting()) {
        state.SkipWithError("the orders are not all waiting");
        return;
    }
    for (auto _ : state) {
        timeToOwnRepaint(state, changeTimes, false, [&shown] { shown.model.notifyChanged(); });
    }
}
BENCHMARK(unchangedNotification)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

/// A notification that changes nothing, then an order that arrives or goes, with `layer`'s orders
/// open; `offer(count)` puts `count` orders in that inbox.
template <typename Layer, typename Offer>
void timeOpenOrders(benchmark::State& state, ShownLayers& shown, Layer& layer, std::vector<double>& quiet,
                    std::vector<double>& arrivals, Offer&& offer) {
    if (!shown.allWaiting()) {
        state.SkipWithError("the orders are not all waiting");
        return;
    }
    shown.open(layer);
    if (!layer.dialog()) {
        state.SkipWithError("the orders did not open");
        return;
    }
    int count = kOrders;
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            timeToOwnRepaint(state, quiet, false, [&shown] { shown.model.notifyChanged(); });
        } else {
            count = count == kOrders ? kOrders + 1 : kOrders;
            timeToOwnRepaint(state, arrivals, true, [&offer, count] { offer(count); });
            wholeRepaintTimes.push_back(wholeRepaintTime(shown.window));
        }
    }
}

void qrOrdersOpen(benchmark::State& state) {
    ShownLayers shown(test::delia());
    timeOpenOrders(state, shown, *shown.qr, qrQuietTimes, qrArrivalTimes,
                   [&shown](int count) { shown.offerQr(count); });
}
BENCHMARK(qrOrdersOpen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

void linkOrdersOpen(benchmark::State& state) {
    ShownLayers shown(test::marta());
    timeOpenOrders(state, shown, *shown.delivery, linkQuietTimes, linkArrivalTimes,
                   [&shown](int count) { shown.offerLinks(count); });
}
BENCHMARK(linkOrdersOpen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    tepali::bench::Figures("Order layers (" + std::to_string(kOrders) + " QR orders and " +
                           std::to_string(kOrders) + " link orders waiting), to the repaint")
        .times("a notification that changes neither banner", changeTimes, "under 1 ms")
        .times("QR orders open: a notification that changes nothing", qrQuietTimes, "under 1 ms")
        .times("QR orders open: an order arrives or goes", qrArrivalTimes, "under 16 ms")
        .times("link orders open: a notification that changes nothing", linkQuietTimes, "under 1 ms")
        .times("link orders open: an order arrives or goes", linkArrivalTimes, "under 16 ms")
        .times("the whole window repainted after an arrival, for comparison", wholeRepaintTimes)
        .print();
    return 0;
}
