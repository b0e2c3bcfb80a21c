/*
 * Drives the QR order banner, its dialog and the alarm through a scripted back end, from the
 * orders in the inbox to the texts, the buttons and the responses the back end records. The tests
 * of the fixture begin alike: `offer` puts orders in the back end and the inbox, `show` builds the
 * layer for a worker or for none, and `openDialog` taps the banner's button where the dialog is
 * needed. Model, clock and alarm belong to the fixture, so a test can change the data while the
 * layer is open. An answer is kept under way with `holdSync` and released through `syncGate`.
 */
#include "apps/tepali_pos/orders/qr/qr_orders_layer.h"

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/orders/testing/order_layer_fixture.h"
#include "apps/tepali_pos/testing/spoken_alerts.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/orders/parts/order_notice.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "apps/tepali_pos/orders/qr/qr_banner.h"
#include "apps/tepali_pos/orders/qr/qr_orders_dialog.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using namespace test;

/// Records what the layer asks of the alarm.
class RecordingAlarm : public QrAlarm {
public:
    // Keeps a state and not a list of calls: a second start leaves it true, so the tests check
    // whether it rings and not how often the layer asked.
    void start() override { ringing = true; }
    void stop() override { ringing = false; }

    bool ringing = false;
};

QrOrderLine qrLine(const char* name, int quantity, qint64 cents = 2800) {
    return QrOrderLine(QrOrderLine::Fields{.productId = QStringLiteral("p-") + QString::fromUtf8(name),
                                           .name = QString::fromUtf8(name),
                                           .quantity = quantity,
                                           .unitPrice = Money(cents)});
}

// The defaults make a complete order, so a test names just the fields it is about. `qrOrder({})`
// is q1 on Mesa 2 with two ajíes, placed at 11:55, five minutes before the fixture's clock.
struct OrderCase {
    const char* id = "q1";
    const char* table = "Mesa 2";
    std::optional<QString> area = std::nullopt;
    std::optional<QString> customer = std::nullopt;
    QList<QrOrderLine> lines = {qrLine("Ají de gallina", 2)};
    QDateTime date = limaAt(11, 55);
};

// The total is summed from the lines, so it cannot disagree with them: one ceviche at 3500 and two
// chichas at 800 give 3500 + 1600 = 5100 cents. The table id is derived from the order id, so
// orders with different ids stand on different tables even when their table names are equal.
QrOrder qrOrder(const OrderCase& order) {
    Money total;
    for (const QrOrderLine& each : order.lines) {
        total = total + each.unitTotal() * each.quantity();
    }
    return QrOrder(QrOrder::Fields{.id = QString::fromUtf8(order.id),
                                   .tableId = QStringLiteral("t-") + QString::fromUtf8(order.id),
                                   .table = QString::fromUtf8(order.table),
                                   .area = order.area,
                                   .customer = order.customer,
                                   .lines = order.lines,
                                   .total = total,
                                   .date = order.date});
}

class QrOrdersLayerTest : public OrderLayerTest {
protected:
    // Builds a new layer at every call, so the worker given here reaches it through the
    // constructor; a later sign-in or sign-out goes through `setWorker`.
    void show(std::optional<PosWorker> worker) {
        layer = new QrOrdersLayer(model.business(), model.inbox(), model.tickets(), model.clock(), alarm,
                                  std::move(worker), new QWidget);
        showWindow(layer);
    }

    /// The back end's inbox, as the device just polled it.
    void offer(const QList<QrOrder>& orders) {
        // Both sides get the same list. Updating the inbox alone would leave the back end with
        // other orders than the ones on the screen.
        day.backend.demoQrOrders() = orders;
        model.inbox().updateQrInbox(orders);
    }

    // A missing banner reads as an empty text, so a comparison with the expected words fails
    // instead of dereferencing null.
    QString bannerText(const char* key) const {
        const QrBanner* banner = layer->banner();
        return banner ? childOf<ElidedLabel>(*banner, QString::fromUtf8(key)).text() : QString();
    }

    // Returns null if the tap opened nothing, so callers assert on the result before they use it.
    // Settling comes first, because the layer opens the orders in a coroutine.
    QrOrdersDialog* openDialog() {
        driver.tap(QStringLiteral("aviso-pedidos-qr-ver"));
        driver.settle();
        return layer->dialog();
    }

    // The order of these members matters: `day` is built from `clock`, and `model` refers into
    // `day`. The tests move the time by setting this same shared clock.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedInbox};
    PosData& model = day.model;
    RecordingAlarm alarm;
    QrOrdersLayer* layer = nullptr;
};

TEST_F(QrOrdersLayerTest, TheBannerSaysWhatWaitsAndWhatToDo) {
    struct Case {
        const char* name;
        QList<QrOrder> orders;
        std::optional<QString> problem;
        std::optional<PosWorker> worker;
        QString first;
        QString second;
        QString button;
    };
    // One ceviche and two chichas are two lines but three products, which is the count the banner
    // must show: quantities are added, not lines.
    const QrOrder terrace = qrOrder({.id = "q4",
                                     .table = "Mesa 4",
                                     .area = QStringLiteral("Terraza"),
                                     .lines = {qrLine("Ceviche", 1, 3500), qrLine("Chicha", 2, 800)}});
    // For several orders the banner names the first table and counts the rest: three orders read
    // "Mesa 2 y 2 más".
    const QList<QrOrder> three = {qrOrder({.id = "q1", .table = "Mesa 2"}),
                                  qrOrder({.id = "q2", .table = "Mesa 5"}),
                                  qrOrder({.id = "q3", .table = "Mesa 7"})};
    const QList<Case> cases = {
        {"one order",
         {terrace},
         std::nullopt,
         delia(),
         QStringLiteral("Pedido por QR · Mesa 4 · Terraza · 3 productos · ") + Money(5100).format(),
         QStringLiteral("Suena hasta que alguien lo acepte o lo rechace."),
         QStringLiteral("Ver pedido")},
        {"three orders", three, std::nullopt, delia(),
         QStringLiteral("3 pedidos por QR por confirmar · Mesa 2 y 2 más"),
         QStringLiteral("Suena hasta que alguien lo acepte o lo rechace."), QStringLiteral("Ver pedidos")},
        {"no worker",
         {terrace},
         std::nullopt,
         std::nullopt,
         QStringLiteral("Pedido por QR · Mesa 4 · Terraza · 3 productos · ") + Money(5100).format(),
         QStringLiteral("Ingresa tu PIN para responder."),
         QString()},
        {"inbox problem",
         {terrace},
         QStringLiteral("Sin internet: se usan los datos guardados en este equipo"),
         delia(),
         QStringLiteral("Pedido por QR · Mesa 4 · Terraza · 3 productos · ") + Money(5100).format(),
         QStringLiteral("Sin internet: se usan los datos guardados en este equipo. Se podrán responder al "
                        "volver la conexión."),
         QStringLiteral("Ver pedido")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.orders);
        // A failed poll keeps the orders and leaves its problem (the last case: nothing clears it).
        if (c.problem) {
            day.backend.qrOn = true;
            day.backend.qrFailure = std::make_exception_ptr(StateError(*c.problem));
            // The failed poll's warning line belongs to the model's log, not to this screen.
            const CapturedWarnings modelLog;
            awaitTask(model.inbox().pollQrOrders());
        }
        show(c.worker);
        EXPECT_EQ(bannerText("aviso-pedidos-qr-titulo"), c.first);
        EXPECT_EQ(bannerText("aviso-pedidos-qr-detalle"), c.second);
        // Without a worker there is no button to find, so its absence is turned into an empty
        // text, which is what the "no worker" case expects.
        const QString open = QStringLiteral("aviso-pedidos-qr-ver");
        EXPECT_EQ(driver.isShown(open) ? driver.find<QPushButton>(open).text() : QString(), c.button);
        EXPECT_TRUE(alarm.ringing);
        saveScreenshot(window.get(),
                       QStringLiteral("pedidos_qr_aviso_") + QString::fromUtf8(c.name).replace(' ', '_'));
        // Dropped before the next case offers its orders, so what each case reads comes from a
        // layer built after its data was in place.
        window.reset();
    }
}

TEST_F(QrOrdersLayerTest, WithoutAWorkerATapOpensNothingAndTheAlarmFollowsTheModel) {
    offer({qrOrder({})});
    show(std::nullopt);
    ASSERT_NE(layer->banner(), nullptr);
    // The click lands on the banner itself, because without a worker it has no button to tap.
    QTest::mouseClick(layer->banner(), Qt::LeftButton);
    driver.settle();
    EXPECT_EQ(layer->dialog(), nullptr);
    // Compared with the model's own rule first and with the plain value next: the first shows that
    // the layer follows the model, the second that the model does want the alarm here.
    EXPECT_EQ(alarm.ringing, model.inbox().wantsAlarmFor(std::nullopt));
    EXPECT_TRUE(alarm.ringing);

    // The answer came from another device: the banner goes and the alarm stops.
    offer({});
    EXPECT_EQ(layer->banner(), nullptr);
    EXPECT_FALSE(alarm.ringing);

    // A worker who does not take table orders sees no banner and hears nothing.
    offer({qrOrder({})});
    // The inbox does not change between these two sign-ins, so the banner and the alarm can follow
    // from `setWorker` alone.
    layer->setWorker(cook());
    EXPECT_EQ(layer->banner(), nullptr);
    EXPECT_FALSE(alarm.ringing);
    layer->setWorker(delia());
    EXPECT_NE(layer->banner(), nullptr);
    EXPECT_TRUE(alarm.ringing);
}

TEST_F(QrOrdersLayerTest, AChangeThatKeepsTheOrdersKeepsTheBanner) {
    offer({qrOrder({})});
    show(delia());
    // The pointer is kept to show that the very same widget survives. A banner built again would
    // have equal texts but could lose a tap under way.
    const QrBanner* before = layer->banner();
    const QString signature = layer->_signature();
    model.notifyChanged();
    EXPECT_EQ(layer->banner(), before);
    EXPECT_EQ(layer->_signature(), signature);
    // The id q1, the separator, and nothing after it, since the inbox has no problem.
    EXPECT_EQ(signature, QStringLiteral("q1|"));
}

TEST_F(QrOrdersLayerTest, ScreenReadersHearTheBannerWhenWhatItSaysChanges) {
    // Listens before the layer exists, so the first announcement is counted too. The names pile up
    // over the whole test: 1 after showing, 1 after an idle change, then 2, 3 and 4.
    const SpokenAlerts spoken;
    const QString banner = QStringLiteral("aviso-pedidos-qr");
    offer({qrOrder({})});
    show(std::nullopt);
    EXPECT_EQ(spoken.names(), QStringList{banner});

    model.notifyChanged();
    EXPECT_EQ(spoken.names().size(), 1) << "nothing new to say";

    // The orders are the same, but the second line changes from asking for the PIN to saying how
    // long it rings, and that is worth hearing.
    layer->setWorker(delia());
    EXPECT_EQ(spoken.names().size(), 2) << "the worker is told what to do";

    offer({qrOrder({}), qrOrder({.id = "q2", .table = "Mesa 5"})});
    EXPECT_EQ(spoken.names().size(), 3);

    // An empty inbox says nothing, so the count stays at 3 until the same order returns and makes
    // it 4. The banner must forget what it last said when it goes, or the return would be silent.
    offer({});
    offer({qrOrder({})});
    EXPECT_EQ(spoken.names(), (QStringList{banner, banner, banner, banner})) << "it came back";
}

TEST_F(QrOrdersLayerTest, AWorkerWhoCannotTakeOrdersSeesThemWithDisabledButtons) {
    offer({qrOrder({})});
    show(std::nullopt);
    // Built by hand, because the layer shows a cook no banner from which to open it. The layer
    // itself has no worker here and just provides the window.
    auto* dialog = new QrOrdersDialog(window.get(), model.inbox(), model.tickets(), model.clock(), cook());
    dialog->open();
    driver.settle();
    const auto& role = driver.find<OrderNotice>(QStringLiteral("aviso-rol-pedidos-qr"));
    EXPECT_EQ(role.text(),
              QStringLiteral("Tu rol no permite tomar pedidos: pide a un mozo o a caja que lo responda."));
    EXPECT_FALSE(enabled(QStringLiteral("aceptar-q1")));
    EXPECT_FALSE(enabled(QStringLiteral("rechazar-q1")));
    // The layer did not open this dialog, so the test deletes it.
    delete dialog;
}

// The dialog's close button is as large as a finger.
TEST_F(QrOrdersLayerTest, TheCloseButtonIsLargeEnoughForAFinger) {
    offer({qrOrder({.id = "q1", .table = "Mesa 2"})});
    show(delia());
    ASSERT_NE(openDialog(), nullptr);
    // Keeps the faults that name the close button and ignores what the check may report about
    // other widgets.
    EXPECT_THAT(containmentFaults(driver).filter(QStringLiteral("«cerrar-pedidos-qr»")), testing::IsEmpty());
}

TEST_F(QrOrdersLayerTest, OneAnswerUnderWayHoldsEveryCardAndItsMessageFollows) {
    offer({qrOrder({.id = "q1", .table = "Mesa 2"}), qrOrder({.id = "q2", .table = "Mesa 5"})});
    show(delia());
    QrOrdersDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-pedidos-qr")).text(),
              QStringLiteral("2 pedidos por QR"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("destino-pedido")).text(),
              QStringLiteral("Al aceptarlo se abre una cuenta en Mesa 2."));

    // Set before the tap, so that the answer stays under way while the cards are inspected.
    day.backend.holdSync = true;
    driver.tap(QStringLiteral("aceptar-q1"));
    driver.settle();
    EXPECT_EQ(dialog->busyId(), QStringLiteral("q1"));
    // The other card's buttons are locked as well: one answer at a time for the whole dialog, not
    // one for each card.
    for (const char* key : {"aceptar-q1", "rechazar-q1", "aceptar-q2", "rechazar-q2"}) {
        EXPECT_FALSE(enabled(QString::fromUtf8(key))) << key;
    }
    // The ring shows which order is being answered, so it belongs to q1 alone although both cards
    // are disabled.
    EXPECT_NE(driver.find(QStringLiteral("pedido-qr-q1")).findChild<ProgressRing*>(), nullptr);
    EXPECT_EQ(driver.find(QStringLiteral("pedido-qr-q2")).findChild<ProgressRing*>(), nullptr);
    saveScreenshot(window.get(), QStringLiteral("pedidos_qr_aceptando"));

    // The hold is lifted before the gate signals, so the resumed answer finds nothing that holds
    // it again.
    day.backend.holdSync = false;
    Q_EMIT day.backend.syncGate.settled();
    (void)test::WidgetDriver::waitUntil([&] { return !dialog->busyId(); });
    driver.settle();
    // Start and end are checked apart, because the number of the ticket may stand between them.
    EXPECT_TRUE(message().startsWith(QStringLiteral("Pedido de Mesa 2 aceptado"))) << message().toStdString();
    EXPECT_TRUE(message().endsWith(QStringLiteral(": va a cocina")));
    EXPECT_TRUE(enabled(QStringLiteral("aceptar-q2")));
    // Looked up with `findChild`, which gives null for a missing card; here the absence is the
    // result wanted.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("pedido-qr-q1")), nullptr);

    // The last order rejected: the message, and the dialog closes with the empty inbox.
    driver.tap(QStringLiteral("rechazar-q2"));
    driver.settle();
    // The result is not used: finding the dialog is the check that a rejection asks for its reason
    // before it is sent.
    driver.find<VoidReasonDialog>(QStringLiteral("motivo-pedido-qr"));
    driver.tap(QStringLiteral("motivo-1"));
    driver.tap(QStringLiteral("confirmar-anulacion"));
    (void)test::WidgetDriver::waitUntil([&] { return layer->dialog() == nullptr; });
    EXPECT_EQ(layer->dialog(), nullptr);
    EXPECT_EQ(message(), QStringLiteral("Pedido de Mesa 5 rechazado: el cliente ve el motivo"));
    // The back end receives the order, the answer and the words of the chosen reason, here the
    // ones behind `motivo-1`.
    EXPECT_EQ(day.backend.qrResponses.last(), QStringLiteral("q2 rechazar Producto agotado"));
    EXPECT_FALSE(alarm.ringing);
}

TEST_F(QrOrdersLayerTest, ADroppedAnswerShowsItsErrorAndKeepsTheOrder) {
    offer({qrOrder({})});
    show(delia());
    QrOrdersDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Set once the dialog is open, so the failure strikes the answer and not the steps that lead
    // to it.
    day.backend.responseFailure = std::make_exception_ptr(
        StateError(QStringLiteral("Sin internet: los pedidos por QR necesitan conexión")));
    driver.tap(QStringLiteral("aceptar-q1"));
    (void)test::WidgetDriver::waitUntil([&] { return dialog->error().has_value(); });
    driver.settle();
    const auto& error = driver.find<OrderNotice>(QStringLiteral("error-pedidos-qr"));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(error.text(), QStringLiteral("Sin internet: los pedidos por QR necesitan conexión"));
    // A failed answer must release the buttons and leave the order in the inbox, so that the
    // worker can try again.
    EXPECT_TRUE(enabled(QStringLiteral("aceptar-q1")));
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);
    saveScreenshot(window.get(), QStringLiteral("pedidos_qr_error"));

    // The next answer clears the notice when it starts.
    day.backend.responseFailure = nullptr;
    // Held under way on purpose: if the notice is gone now, the start of the answer cleared it and
    // not its success.
    day.backend.holdSync = true;
    driver.tap(QStringLiteral("aceptar-q1"));
    driver.settle();
    EXPECT_FALSE(driver.isShown(QStringLiteral("error-pedidos-qr")));
    // Releases the held answer, so that no coroutine is left waiting on the gate when the fixture
    // goes.
    day.backend.holdSync = false;
    Q_EMIT day.backend.syncGate.settled();
    driver.settle();
}

TEST_F(QrOrdersLayerTest, TheLastOrderGoneElsewhereClosesTheReasonAndTheOrders) {
    offer({qrOrder({})});
    show(delia());
    ASSERT_NE(openDialog(), nullptr);
    driver.tap(QStringLiteral("rechazar-q1"));
    driver.settle();
    // Two dialogs are now open, the reason over the orders; the change below has to close both.
    driver.find<VoidReasonDialog>(QStringLiteral("motivo-pedido-qr"));

    offer({});
    driver.settle();
    EXPECT_EQ(window->findChild<VoidReasonDialog*>(QStringLiteral("motivo-pedido-qr")), nullptr);
    EXPECT_EQ(layer->dialog(), nullptr);
    // Closing the reason from outside counts as giving none, so no rejection may reach the back
    // end.
    EXPECT_TRUE(day.backend.qrResponses.isEmpty());
}

TEST_F(QrOrdersLayerTest, CardsSayHowLongAgoAndShowGuestTextsAsWritten) {
    // The ages lie on both sides of the first minute: 59 seconds are still "recién", while 61 make
    // one whole minute.
    offer({
        qrOrder({.id = "q1", .customer = QStringLiteral("<b>Ana</b>"), .date = limaAt(12).addSecs(-59)}),
        qrOrder({.id = "q2", .date = limaAt(12).addSecs(-61)}),
        qrOrder({.id = "q3", .date = limaAt(12).addSecs(-15)}),
    });
    clock->set(limaAt(12));
    show(delia());
    ASSERT_NE(openDialog(), nullptr);
    // Every card has a label with this key, so the search starts from the card of the order asked
    // for.
    const auto ago = [&](const char* id) {
        return childOf<QLabel>(driver.find(QStringLiteral("pedido-qr-") + QString::fromUtf8(id)),
                               QStringLiteral("hace-pedido"))
            .text();
    };
    EXPECT_EQ(ago("q1"), QStringLiteral("recién"));
    EXPECT_EQ(ago("q2"), QStringLiteral("hace 1 min"));
    const auto& customer = driver.find<QLabel>(QStringLiteral("cliente-pedido"));
    EXPECT_EQ(customer.text(), QStringLiteral("A nombre de <b>Ana</b>"));
    // The guest types this text. As plain text the tags are shown as written; with automatic
    // detection the label could take them for markup.
    EXPECT_EQ(customer.textFormat(), Qt::PlainText);
    saveScreenshot(window.get(), QStringLiteral("pedidos_qr_dialogo"));
}

TEST(QrOrderAgo, CountsWholeMinutesPastTheHour) {
    const QDateTime now = limaAt(12);
    // 90 × 60 = 5400 seconds stay 90 minutes and are not turned into hours.
    EXPECT_EQ(qrOrderAgo(now.addSecs(-90 * 60), now), QStringLiteral("hace 90 min"));
    // An order dated two minutes ahead of the clock, as when two devices disagree on the time,
    // reads as new and not as a negative age.
    EXPECT_EQ(qrOrderAgo(now.addSecs(120), now), QStringLiteral("recién"));
}

} // namespace
} // namespace tepali
