// Times the two order layers answering a change notification that changes neither of their
// signatures, with 50 QR orders and 50 link orders waiting and both banners shown (the PIN screen's
// case, where nobody is signed in and every kind of order shows): what the layers add to every
// notification of the model (the median; target under 1 ms).

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/startup/pos_entry.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/orders/qr_alarm.h"
#include "apps/tepali_pos/orders/delivery_orders_layer.h"
#include "apps/tepali_pos/orders/qr_orders_layer.h"
#include "bench/median.h"
#include "bench/recording_reporter.h"

namespace {

using namespace tepali;
using Clock = std::chrono::steady_clock;

constexpr int kOrders = 50;

std::vector<double> changeTimes;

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

QList<QrOrder> qrOrders(const QDateTime& date) {
    QList<QrOrder> orders;
    for (int i = 0; i < kOrders; ++i) {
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

QList<DeliveryOrder> linkOrders(const QDateTime& date) {
    QList<DeliveryOrder> orders;
    for (int i = 0; i < kOrders; ++i) {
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

/// Both layers over an empty page, shown at 1280 x 800 with every order waiting.
struct ShownLayers {
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(test::limaAt(12));
    test::BackedModel<test::ScriptedBackend> day{clock, test::ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    SilentAlarm alarm;
    QWidget window;

    ShownLayers() {
        day.backend.deliveryOn = true;
        const QDateTime placed = test::limaAt(11, 55);
        day.backend.demoQrOrders() = qrOrders(placed);
        model.inbox().updateQrInbox(day.backend.demoQrOrders());
        day.backend.demoDeliveryOrders() = linkOrders(placed);
        model.inbox().updateDeliveryInbox(day.backend.demoDeliveryOrders());
        auto* delivery = new DeliveryOrdersLayer(model, std::nullopt, new QWidget);
        auto* qr = new QrOrdersLayer(model, alarm, std::nullopt, delivery, &window);
        qr->resize(1280, 800);
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
    }
};

void unchangedNotification(benchmark::State& state) {
    ShownLayers shown;
    if (shown.model.inbox().qrOrders().size() != kOrders ||
        shown.model.inbox().deliveryOrders().size() != kOrders) {
        state.SkipWithError("the orders are not all waiting");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.model.notifyChanged();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        state.SetIterationTime(took.count() / 1000.0);
        changeTimes.push_back(took.count());
    }
}
BENCHMARK(unchangedNotification)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication(app);
    RecordingReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\nOrder layers (50 QR orders and 50 link orders waiting)\n");
    std::printf("  %-56s %10s   %s\n", "work", "figure", "target");
    std::printf("  %-56s %7.3f ms   under 1 ms\n", "a notification that changes neither banner (median)",
                median(changeTimes));
    return 0;
}
