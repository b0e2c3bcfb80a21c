/*
 * Plays one restaurant service across two linked devices and checks what each side sees. The
 * fixture seeds a business, opens both devices on it and adds a kitchen display and a network
 * printer. The single test then runs as one story whose steps build on each other: A saves a table
 * order, the kitchen marks it ready, A charges it, and B accepts a guest's QR order that A finally
 * receives. Tickets and sales pass between the devices only through the backend, so each crossing
 * is an upload on one device followed by a sync on the other.
 */
#include <memory>
#include <optional>

#include <QApplication>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/testing/floating_message.h"
#include "apps/tepali_pos/orders/testing/order_layer_fixture.h"
#include "apps/tepali_pos/sale/testing/road_device.h"
#include "apps/tepali_pos/orders/qr/qr_banner.h"
#include "apps/tepali_pos/orders/qr/qr_orders_dialog.h"
#include "apps/tepali_pos/orders/qr/qr_orders_layer.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/test_kitchen_display.h"
#include "tepali_data/testing/test_network_printer.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::LinkedBusiness;
using test::RoadDevice;
using test::TestNetworkPrinter;

constexpr int patience = 5000;
/// How often B's order alarm rings.
constexpr auto kAlarmInterval = 50ms;
// Used both as the id of the product row and as the id `lineOf` looks up, so the two have to stay
// equal.
const QString kDrink = QStringLiteral("chicha");
const QString kTableThree = QStringLiteral("mesa-3");

/// One business on the loopback test backend with two linked devices, A and B, each opened by
/// start-up's road: a dining room, hot dishes shown on the kitchen display announced on 127.0.0.1
/// and drinks printed on A's kitchen printer, guests' QR orders taken. A's home shell and B's
/// QR-order layer are destroyed before the devices' models.
class TwoDevicesScenarioTest : public OrderLayerTest {
protected:
    // The members are built before this body runs, both devices and their models included. The
    // rows put here therefore come after the models exist, and the test starts by refreshing A and
    // B.
    TwoDevicesScenarioTest() {
        // `kitchen_output` is "both" while only "fondos" is listed for the screen. A drink in
        // "bebidas" therefore goes to paper and a dish in "fondos" to the display, the split that
        // the test checks on the printed slip.
        business.putRow(QStringLiteral("businesses"),
                        Json{
                            {"id", LinkedBusiness::businessId},
                            {"name", "Cevichería Rosa"},
                            {"lan_key", testLanKey()},
                            {"kitchen_output", "both"},
                            {"kitchen_screen_categories", Json::array({"fondos"})},
                            {"qr_orders", true},
                        });
        business.putRow(QStringLiteral("categories"), Json{
                                                          {"id", "bebidas"},
                                                          {"name", "Bebidas"},
                                                          {"color", "#3355aa"},
                                                          {"sort_order", 2},
                                                          {"active", true},
                                                      });
        business.putRow(QStringLiteral("products"), Json{
                                                        {"id", kDrink},
                                                        {"name", "Chicha morada"},
                                                        {"category_id", "bebidas"},
                                                        {"price_cents", 800},
                                                        {"available", true},
                                                        {"open_price", false},
                                                        {"track_stock", false},
                                                        {"sort_order", 2},
                                                        {"active", true},
                                                    });
        business.putRow(
            QStringLiteral("dining_tables"),
            Json{{"id", kTableThree}, {"label", "Mesa 3"}, {"area_id", "salon"}, {"sort_order", 3}});
        // The port is already known here, because the initialiser of `endpoint` started the
        // display listening.
        business.announceKitchenDisplay(endpoint.port());
    }

    void TearDown() override {
        // The shell works on `a`, which lives inside `deviceA`. It goes first, then the base class
        // takes down its window, and the fixture's members, the devices among them, are destroyed
        // only after TearDown has returned.
        home.reset();
        OrderLayerTest::TearDown();
    }

    static bool connected(const PosData& model) {
        return model.kitchen().kitchenConnection().status == KitchenLinkStatus::connected;
    }

    // GoogleTest's ASSERT macros need a function that returns void, so a failed sign-in is
    // recorded with EXPECT and a stand-by admin is returned, which lets the test run on to its
    // other checks.
    static PosWorker signIn(PosData& model) {
        const std::optional<PosWorker> worker = awaitTask(model.verifyPin(QStringLiteral("1234")));
        EXPECT_TRUE(worker.has_value()) << "the bcrypt PIN signs Rosa in";
        return worker.value_or(test::LinkedPos::admin());
    }

    /// A line of `productId` as the sale screen adds it.
    static TicketItem lineOf(const PosData& model, const QString& productId, const QString& id) {
        for (const Product& product : model.products()) {
            if (product.id() == productId) {
                return TicketItem::fromProduct(product, id, QStringLiteral("rosa"), std::nullopt, 1);
            }
        }
        // An unknown id fails the test but still has to return a line, so the first product is
        // used. That needs a catalogue with at least one product.
        ADD_FAILURE() << "no product " << productId.toStdString();
        return TicketItem::fromProduct(model.products().constFirst(), id, QStringLiteral("rosa"),
                                       std::nullopt, 1);
    }

    /// The floating message A's home shell shows now, empty without one.
    QString homeMessage() const { return test::floatingMessage(*home); }

    // Declaration order matters here, since members are built from top to bottom and destroyed in
    // reverse. The devices take `business`, `endpoint` comes from `display`, and `a` and `b` are
    // references into the devices, so each has to stay below what it uses.
    LinkedBusiness business;
    TestKitchenDisplay display{LinkedBusiness::businessId, testLanKey(), QStringLiteral("Cocina caliente")};
    KitchenEndpoint endpoint = display.listen();
    TestNetworkPrinter kitchenPrinter;
    RoadDevice deviceA{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    RoadDevice deviceB{business, QStringLiteral("caja-b"), QStringLiteral("B02"), QStringLiteral("B")};
    PosData& a = deviceA.model();
    PosData& b = deviceB.model();
    /// B's order alarm, recording the beeps it plays.
    QList<quint32> beeps;
    // The callback writes to `beeps`, which is declared above so that it exists before the alarm
    // and outlives it.
    ChannelQrAlarm alarm{WindowsBeeps(1ms,
                                      [this](quint32 kind) {
                                          beeps.append(kind);
                                          return true;
                                      }),
                         kAlarmInterval};
    std::unique_ptr<PosHome> home;
};

TEST_F(TwoDevicesScenarioTest, ATableOrderAndAGuestsQrOrderGoAroundBothDevicesTheKitchenAndThePaper) {
    // Listens from before the first action, so that the list compared further down holds the
    // notices of the whole run and would reveal one told twice.
    const test::OneTimeEvents heardOnA(a);
    awaitTask(a.refresh());
    awaitTask(b.refresh());

    // A: the cashier signs in, sets the kitchen printer and opens the cash.
    const PosWorker onA = signIn(a);
    // The printer is saved with the port of `kitchenPrinter`, so what A prints for the kitchen can
    // be read back from its jobs.
    awaitTask(a.printers().savePrinter(
        test::networkPrinter(QStringLiteral("Comandas"), kitchenPrinter.port(), QStringLiteral("comandas"))
            .copyWith(std::nullopt, std::nullopt, true),
        onA));
    awaitTask(a.cash().openCash(Money(10000), onA));
    home = std::make_unique<PosHome>(a, onA, [] {});
    home->resize(1280, 800);
    home->show();
    // The link to the display comes up while the event loop runs. Saving the order only once it is
    // connected keeps the connection's start out of the steps that follow.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return connected(a); }));

    // A saves "Mesa 1" with a hot dish and a drink, as the sale screen does.
    const Ticket ticket(Ticket::Fields{
        .id = QStringLiteral("t-1"),
        .mode = ServiceMode::dineIn,
        .items = {lineOf(a, LinkedBusiness::dishId, QStringLiteral("t-1-l1")),
                  lineOf(a, kDrink, QStringLiteral("t-1-l2"))},
        .tableIds = {LinkedBusiness::tableOne},
    });
    // `ticket` is built without an order number. The returned ticket carries it, which is why the
    // later steps, the charge included, use `saved`.
    const Ticket saved = awaitTask(a.tickets().saveToTable(ticket, onA));
    // Each device numbers its orders under its own letter: A gives A-1 and then A-2 below, while
    // B's first is B-1. Two devices can thus number orders without meeting.
    ASSERT_EQ(saved.orderNumber(), QStringLiteral("A-1"));
    // The ticket makes one kitchen order although its two lines go to different places, the
    // display and the printer. The size is asserted because `constFirst` needs an element.
    ASSERT_EQ(a.kitchen().kitchenOrdersOf(saved.id()).size(), 1);
    const QString orderId = a.kitchen().kitchenOrdersOf(saved.id()).constFirst().id();

    // The order travels over a real loopback connection, so it has to be waited for. The assertion
    // also guards the next step, which dereferences the optional.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return display.orderById(orderId).has_value(); }));
    const QString shown = QString::fromStdString(display.orderById(orderId)->dump());
    EXPECT_TRUE(shown.contains(QStringLiteral("Lomo saltado"))) << shown.toStdString();

    ASSERT_TRUE(kitchenPrinter.waitForJobs(1, patience));
    // The job is the raw bytes sent to the printer, so the checks look for pieces of text inside
    // it rather than compare the whole slip.
    const QByteArray paper = kitchenPrinter.jobs().constFirst();
    EXPECT_TRUE(paper.contains("A-1")) << paper.toStdString();
    EXPECT_TRUE(paper.contains("Chicha morada")) << paper.toStdString();
    EXPECT_FALSE(paper.contains("Lomo saltado")) << "the hot dish goes to the display only";

    // The order of these two calls matters: B can fetch the ticket only after A has uploaded it. A
    // sync made first would find the table still free.
    awaitTask(deviceA.backend().uploads().uploadPending());
    awaitTask(b.syncOperationsNow());
    ASSERT_EQ(b.tickets().openTicketsAt(LinkedBusiness::tableOne).size(), 1);
    EXPECT_EQ(b.tickets().openTicketsAt(LinkedBusiness::tableOne).constFirst().id(), saved.id());

    // The display marks the order ready: A's home shell tells it once.
    display.advance(orderId, QStringLiteral("ready"));
    // Waits for any message and compares its text afterwards, so a wrong wording shows up as a
    // readable difference instead of a wait that runs out.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !homeMessage().isEmpty(); }));
    EXPECT_EQ(homeMessage(), QStringLiteral("Pedido A-1 · Mesa 1 — Salón: listo en cocina"));
    saveScreenshot(home.get(), QStringLiteral("dos-equipos-listo-en-cocina"));
    // The display repeats it, then marks a later order of A ready on the same link, which handles its
    // messages in order: once the later one is told, the repeat has been handled.
    display.advance(orderId, QStringLiteral("ready"));
    const Ticket later = awaitTask(a.tickets().saveToTable(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-3"),
                              .mode = ServiceMode::dineIn,
                              .items = {lineOf(a, LinkedBusiness::dishId, QStringLiteral("t-3-l1"))},
                              .tableIds = {kTableThree}}),
        onA));
    const QString laterId = a.kitchen().kitchenOrdersOf(later.id()).constFirst().id();
    // The mark is given only once the display holds this second order, which arrives over the
    // network like the first.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return display.orderById(laterId).has_value(); }));
    display.advance(laterId, QStringLiteral("ready"));
    // Had the repeat been told again, the list would reach two entries as A-1, A-1 and the exact
    // comparison below would fail. Only A-1 followed by A-2 passes.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return heardOnA.kitchenNotices.size() > 1; }));
    EXPECT_EQ(heardOnA.kitchenNotices,
              QStringList({QStringLiteral("Pedido A-1 · Mesa 1 — Salón: listo en cocina"),
                           QStringLiteral("Pedido A-2 · Mesa 3 — Salón: listo en cocina")}));

    // A charges; B has the sale and a free "Mesa 1" after its sync.
    const ClosedSale sale =
        awaitTask(a.charge({.ticket = saved,
                            .payments = {Payment(a.business().paymentMethods().constFirst(), Money(4000))},
                            .kind = SaleDocumentKind::saleNote,
                            .worker = onA}));
    // The same upload and sync carry the charge across. B has to gain the sale and also lose the
    // open ticket it received earlier, which frees the table there.
    awaitTask(deviceA.backend().uploads().uploadPending());
    awaitTask(b.syncOperationsNow());
    ASSERT_EQ(b.cash().sales().size(), 1);
    EXPECT_EQ(b.cash().sales().constFirst().receipt().id(), sale.receipt().id());
    EXPECT_TRUE(b.tickets().openTicketsAt(LinkedBusiness::tableOne).isEmpty());

    // A guest orders at "Mesa 2": B's banner shows it and its alarm rings. A's shell stays out of the
    // pictures of B's window.
    home->hide();
    const PosWorker onB = signIn(b);
    // The guest's order is placed straight into the list the backend answers with, and one
    // explicit poll fetches it, so the test does not depend on when B would poll by itself.
    business.functions.qrOrders = {LinkedBusiness::guestOrderAtTableTwo()};
    awaitTask(b.inbox().pollQrOrders());
    ASSERT_EQ(b.inbox().qrOrders().size(), 1);
    // Built after the poll, when the inbox already holds the order. The banner is therefore
    // expected as soon as the window shows, without a wait.
    auto* layer = new QrOrdersLayer(b.business(), b.inbox(), b.tickets(), b.clock(), alarm, onB, new QWidget);
    showWindow(layer);
    ASSERT_NE(layer->banner(), nullptr);
    EXPECT_EQ(
        test::WidgetDriver(window.get()).find<ElidedLabel>(QStringLiteral("aviso-pedidos-qr-titulo")).text(),
        QStringLiteral("Pedido por QR · Mesa 2 · 2 productos · ") + Money(6400).format());
    EXPECT_TRUE(alarm.isRinging());
    // `isRinging` is a state that can be read at once, while the beep itself is played later, so
    // the first one is waited for.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !beeps.isEmpty(); }));
    EXPECT_EQ(beeps.constFirst(), WindowsBeeps::kExclamation);
    saveScreenshot(window.get(), QStringLiteral("dos-equipos-pedido-qr"));

    // B's worker accepts it in the dialog.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return connected(b); }));
    driver.tap(QStringLiteral("aviso-pedidos-qr-ver"));
    test::WidgetDriver::settle();
    QrOrdersDialog* dialog = layer->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(test::waitAnimationsEnded(*dialog)); // its opening, for the picture
    saveScreenshot(window.get(), QStringLiteral("dos-equipos-pedido-qr-dialogo"));
    driver.tap(QStringLiteral("aceptar-q1"));
    // The message serves as the sign that the acceptance has ended, so the tickets, the inbox and
    // the banner are read below without waiting. Only the display is waited for again, as the
    // order still has to travel to it.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    ASSERT_EQ(b.tickets().openTicketsAt(LinkedBusiness::tableTwo).size(), 1);
    const Ticket accepted = b.tickets().openTicketsAt(LinkedBusiness::tableTwo).constFirst();
    EXPECT_EQ(accepted.orderNumber(), QStringLiteral("B-1"));
    EXPECT_EQ(message(), QStringLiteral("Pedido de Mesa 2 aceptado (pedido B-1): va a cocina"));
    ASSERT_EQ(b.kitchen().kitchenOrdersOf(accepted.id()).size(), 1);
    const QString guestOrderId = b.kitchen().kitchenOrdersOf(accepted.id()).constFirst().id();
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return display.orderById(guestOrderId).has_value(); }));
    // Accepting has to clear the order everywhere it was: the backend's list, B's inbox, the
    // banner and the alarm.
    EXPECT_TRUE(business.functions.qrOrders.isEmpty());
    EXPECT_TRUE(b.inbox().qrOrders().isEmpty());
    EXPECT_EQ(layer->banner(), nullptr);
    EXPECT_FALSE(alarm.isRinging());
    const qsizetype rung = beeps.size();
    // Two turns of the 50 ms interval pass, long enough for an alarm still running to beep again.
    // With 3 beeps recorded before, there must still be 3 afterwards.
    ASSERT_TRUE(test::waitTimerTurns(kAlarmInterval, 2));
    EXPECT_EQ(beeps.size(), rung) << "the alarm no longer rings";

    // The same exchange in the other direction: B uploads the ticket it accepted and A syncs,
    // which shows that both devices can send and receive.
    awaitTask(deviceB.backend().uploads().uploadPending());
    awaitTask(a.syncOperationsNow());
    ASSERT_EQ(a.tickets().openTicketsAt(LinkedBusiness::tableTwo).size(), 1);
    EXPECT_EQ(a.tickets().openTicketsAt(LinkedBusiness::tableTwo).constFirst().id(), accepted.id());
}

} // namespace
} // namespace tepali
