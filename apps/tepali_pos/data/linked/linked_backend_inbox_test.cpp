/*
 * Runs a real PosData model on a linked test device against LinkedBusiness, which plays the
 * server. A test sets up rows, orders or faults on the business, lets the model refresh or poll,
 * and then compares three places: the model's lists, the device's local records and the requests
 * the server got. Much of the work goes on in the background, so tests wait for a condition with
 * qWaitFor instead of checking right after a call. The fixture gives each test a fresh business
 * and device.
 */
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include <QTest>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/device/device_unlinking.h"
#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

// Milliseconds, as qWaitFor takes them. It is an upper limit: the wait keeps the event loop
// running and ends as soon as its condition holds.
constexpr int patience = 5000;

/// A business taking QR and link orders, with one guest's order waiting for "Mesa 2".
class LinkedBackendInboxTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the device has already started when the row and the
    // guest's order are put. That is why the tests call refresh() before they rely on either.
    LinkedBackendInboxTest() {
        business.putRow(QStringLiteral("businesses"), Json{
                                                          {"id", LinkedBusiness::businessId},
                                                          {"name", "Cevichería Rosa"},
                                                          {"qr_orders", true},
                                                          {"delivery_enabled", true},
                                                      });
        business.functions.qrOrders = {LinkedBusiness::guestOrderAtTableTwo()};
    }

    /// The QR order as the model lists it, once the first poll brought it.
    QrOrder listedOrder() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.inbox().qrOrders().size() == 1; }, patience));
        return model.inbox().qrOrders().constFirst();
    }

    // Reads the audit entries in the device's own records by matching text in the payload, so it
    // tells what was saved here, not what the server took.
    qint64 accepts() const {
        return device.count(
            QStringLiteral("SELECT COUNT(*) AS n FROM local_records WHERE entity = 'audit_log' "
                           "AND payload LIKE '%pedido_qr.aceptar%'"));
    }

    /// Lists the pickup order DL-7 and loads it into the ticket under edit, with the cash open.
    Ticket loadLinkOrder() {
        // The amounts agree: one dish at 3200 cents gives the total of 3200, which is also what
        // charge() pays. Change one and the others must follow.
        business.functions.deliveryOrders = {Json{
            {"id", "d1"},
            {"numero", "DL-7"},
            {"estado", "pending"},
            {"entrega", "pickup"},
            {"pago", "yape"},
            {"cliente", "Lucía"},
            {"total_cents", 3200},
            {"productos", Json::array({Json{
                              {"producto_id", LinkedBusiness::dishId},
                              {"nombre", "Lomo saltado"},
                              {"cantidad", 1},
                              {"precio_cents", 3200},
                          }})},
            {"fecha", "2026-12-14T16:58:00.000Z"},
        }};
        // The order has to be in the model's list before it can be loaded, because the load below
        // takes the first entry of that list.
        awaitTask(model.refresh());
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.inbox().deliveryOrders().size() == 1; }, patience));
        awaitTask(model.cash().openCash(Money(10000), LinkedPos::admin()));
        return awaitTask(model.inbox().deliveryCharges().loadDeliveryOrder(
            model.inbox().deliveryOrders().constFirst(), LinkedPos::admin()));
    }

    // Pays a fixed 3200 with the business's first payment method, so it suits the ticket that
    // loadLinkOrder returns and not one with another total.
    ClosedSale charge(const Ticket& ticket) {
        return awaitTask(
            model.charge({.ticket = ticket,
                          .payments = {Payment(model.business().paymentMethods().constFirst(), Money(3200))},
                          .kind = SaleDocumentKind::saleNote,
                          .worker = LinkedPos::admin()}));
    }

    // The order of these members matters: the device is built on the business, and the model is
    // what the device's start returns. They are destroyed in reverse, so the business outlasts the
    // device that uses it.
    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
};

// Follows alertsFor through three stages: nobody signed in, an administrator remembered across a
// restart, and a business that has gained a waiter. In the first two both kinds of order ring
// here; in the last the tables go quiet and delivery still rings.
TEST_F(LinkedBackendInboxTest, TheOrdersRingForTheWorkerWhoLastSignedInHere) {
    awaitTask(model.refresh());
    EXPECT_EQ(model.inbox().alertsFor(), (OrderAlerts{.tables = true, .delivery = true}))
        << "nobody signed in yet";

    model.rememberWorker(LinkedPos::admin());
    // The restart below must find the worker in the device's stored settings, so the test waits
    // until the id has been written there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return device.setting(device_setting::alertsLastWorker) == QStringLiteral("rosa"); },
        patience));
    // A second start on the same device stands for closing and opening the app. From here on the
    // test works with `restarted` instead of `model`.
    PosData& restarted = device.start();
    ASSERT_TRUE(device.backend().inbox().alertsWorker().has_value());
    EXPECT_EQ(device.backend().inbox().alertsWorker()->name(), QStringLiteral("Rosa"));
    EXPECT_EQ(restarted.inbox().alertsFor(), (OrderAlerts{.tables = true, .delivery = true}));

    // Once the business has a waiter, the administrator's device leaves the tables to him.
    business.putRow(QStringLiteral("roles"), Json{
                                                 {"id", "mozo"},
                                                 {"name", "Mozo"},
                                                 {"permissions", Json::array({"pedidos.crear"})},
                                                 {"base_role", "waiter"},
                                             });
    // Luis counts as a waiter through his role: role_id points to the "mozo" row above, whose
    // base_role is "waiter". Both rows reach the device with the refresh that follows.
    business.putRow(QStringLiteral("workers"), Json{
                                                   {"id", "luis"},
                                                   {"name", "Luis"},
                                                   {"role_id", "mozo"},
                                                   {"pin_hash", ""},
                                                   {"active", true},
                                               });
    awaitTask(restarted.refresh());
    EXPECT_EQ(restarted.inbox().alertsFor(), (OrderAlerts{.tables = false, .delivery = true}));
}

// Accepting has two steps, the server's answer and the local save, and here the second fails after
// the first went through. The order must stay listed so that the worker can try again, and the
// retry must produce one ticket, one kitchen order and one audit entry.
TEST_F(LinkedBackendInboxTest, AnOrderAcceptedHereWhoseSaveFailedIsSavedAtTheNextTry) {
    awaitTask(model.refresh());
    const QrOrder order = listedOrder();
    // The file refuses the ticket only after the back end has taken the accept.
    device.execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse_tickets BEFORE INSERT ON main.local_records "
                       "WHEN NEW.entity = 'tickets' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    EXPECT_ANY_THROW(awaitTask(model.inbox().acceptQrOrder(order, LinkedPos::admin())));
    EXPECT_TRUE(business.functions.qrOrders.isEmpty()) << "the back end took the accept";
    ASSERT_EQ(model.inbox().qrOrders().size(), 1) << "the guest's order is still to be saved";
    // The failed save must leave no audit entry behind, or the count after the retry would be 2
    // instead of 1.
    EXPECT_EQ(accepts(), 0);

    device.execute(QStringLiteral("DROP TRIGGER refuse_tickets"));
    // The same order is sent again although the server no longer lists it as waiting. The model
    // has to finish its own save here and not treat the order as taken by someone else.
    const Ticket saved = awaitTask(model.inbox().acceptQrOrder(order, LinkedPos::admin()));

    ASSERT_EQ(saved.items().size(), 1);
    EXPECT_EQ(saved.items().constFirst().quantity(), 2);
    EXPECT_EQ(saved.tableIds(), QStringList{LinkedBusiness::tableTwo});
    EXPECT_EQ(model.kitchen().kitchenOrdersOf(saved.id()).size(), 1);
    EXPECT_EQ(accepts(), 1);
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
}

// The counterpart of the test above: the order is also gone from the server, but another device
// accepted it. The accept must throw, open no ticket and drop the order from the list.
TEST_F(LinkedBackendInboxTest, AnOrderAcceptedElsewhereStaysRefused) {
    awaitTask(model.refresh());
    const QrOrder order = listedOrder();
    // Cleared after the model has listed the order, so the worker acts on an entry that is out of
    // date by then. The handled answer names who accepted it and on which device.
    business.functions.qrOrders.clear();
    business.functions.handledOrders[QStringLiteral("q1")] =
        Json{{"ok", false}, {"estado", "accepted"}, {"trabajador", "Luis"}, {"equipo", "Caja B"}};

    EXPECT_THROW(awaitTask(model.inbox().acceptQrOrder(order, LinkedPos::admin())), PosActionException);

    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    EXPECT_TRUE(model.inbox().qrOrders().isEmpty());
}

TEST_F(LinkedBackendInboxTest, ALostConnectionKeepsTheListAndAMissingCombinedCallSplitsThePolls) {
    // The short tick makes the model look often in real time, while advancing the business clock
    // makes the next poll due at once. Together they spare the test a wait of real minutes.
    model.inbox().setInboxTimings(InboxTimings{.tick = std::chrono::milliseconds(50)});
    awaitTask(model.refresh());
    listedOrder();
    const QString combined = QStringLiteral("/rest/v1/rpc/pos_inbox");

    // One combined call brings both kinds of order, so a single dropped connection must set both
    // errors. The order listed earlier stays, as losing the connection says nothing about it.
    business.server.addFault({combined, Fault::drop()});
    business.clock->advance(60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.inbox().qrError().has_value(); }, patience));
    const QString offline =
        QStringLiteral("Sin internet: los pedidos por QR y por enlace necesitan conexión");
    EXPECT_EQ(model.inbox().qrError(), offline);
    EXPECT_EQ(model.inbox().deliveryError(), offline);
    EXPECT_EQ(model.inbox().qrOrders().size(), 1);

    // PGRST202 is the PostgREST code for a function it can't find. Unlike the dropped connection,
    // this tells the model that the server lacks the combined call, so it changes over to one call
    // for each kind and both errors clear.
    business.server.addFault(
        {combined, Fault::answer(404, Json{{"code", "PGRST202"}, {"message", "Function not found"}})});
    business.clock->advance(60'000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.inbox().combinedInboxUnsupported(); }, patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.inbox().qrError() && !model.inbox().deliveryError(); },
                                patience));

    // Counted before the clock moves on, to show that the change lasts: the next round must add a
    // request to the single call and none to the combined one.
    const qsizetype combinedCalls = business.server.requestsTo(combined).size();
    business.clock->advance(60'000);
    const QString single = QStringLiteral("/rest/v1/rpc/qr_inbox");
    const qsizetype singleCalls = business.server.requestsTo(single).size();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return business.server.requestsTo(single).size() > singleCalls; }, patience));
    EXPECT_EQ(business.server.requestsTo(combined).size(), combinedCalls);
}

// Loading a link order leaves it pending on the server; charging its ticket is what leads to the
// take. The test checks that polls close together don't send that take twice.
TEST_F(LinkedBackendInboxTest, AChargedLinkOrderIsRegisteredOnceDespiteQuickPolls) {
    const Ticket loaded = loadLinkOrder();
    EXPECT_EQ(business.functions.deliveryOrders.size(), 1) << "a loaded order stays pending";
    ASSERT_EQ(model.inbox().deliveryOrders().size(), 1);
    const DeliveryOrder order = model.inbox().deliveryOrders().constFirst();

    const QString take = QStringLiteral("/rest/v1/rpc/delivery_take");
    const ClosedSale sale = awaitTask(
        model.charge({.ticket = loaded,
                      .payments = {Payment(model.business().paymentMethods().constFirst(), Money(3200))},
                      .kind = SaleDocumentKind::saleNote,
                      .worker = LinkedPos::admin()}));
    // Both polls are started before either is awaited, so they overlap and each may find the
    // charged order still pending. The tasks are kept so that their end can be awaited below.
    auto firstPoll = model.inbox().pollDeliveryOrders();
    auto secondPoll = model.inbox().pollDeliveryOrders();

    ASSERT_TRUE(QTest::qWaitFor([&] { return business.functions.deliveryOrders.isEmpty(); }, patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.inbox().deliveryOrders().isEmpty(); }, patience));
    // A registration that a poll starts is busy from then until the server has answered its take: once
    // both polls ended and none is busy, every take they asked for has reached the server.
    awaitTask(std::move(firstPoll));
    awaitTask(std::move(secondPoll));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.inbox().deliveryBusy(order); }, patience));
    // One request, not two, and it carries the id of the ticket that was charged, which ties the
    // server's order to this sale.
    EXPECT_EQ(business.server.requestsTo(take).size(), 1);
    EXPECT_EQ(business.server.requestsTo(take).constFirst().body.value("p_ticket", std::string()),
              sale.ticket().id().toStdString());
    // The local trace must be single as well: a second registration would leave a second audit
    // entry even if the server had ignored the repeated take.
    EXPECT_EQ(
        device.count(QStringLiteral("SELECT COUNT(*) AS n FROM local_records WHERE entity = 'audit_log' "
                                    "AND payload LIKE '%delivery.registrado%'")),
        1);
    // The sale screen lets the charged ticket go; nothing then holds the device back.
    model.tickets().editor().setTicket(std::nullopt);
    awaitTask(device.backend().uploads().uploadPending());
    EXPECT_EQ(model.unlinking().unlinkBlocker(), std::nullopt);
}

TEST_F(LinkedBackendInboxTest, UnlinkingWaitsForTheLinkOrdersChargedHere) {
    const QString take = QStringLiteral("/rest/v1/rpc/delivery_take");
    // A thousand drops outlast the tries made during the test, so no take gets through until
    // clearFaults.
    business.server.addFault({.path = take, .fault = Fault::drop(), .times = 1000});
    // Shortens the time given to the registration, so that the refusal comes soon instead of after
    // the usual wait.
    model.inbox().setInboxTimings(InboxTimings{.registerWait = std::chrono::milliseconds(300)});
    charge(loadLinkOrder());
    // Takes the charged ticket off the sale screen, so that the refusal below comes from the
    // unregistered order and not from a ticket still being edited.
    model.tickets().editor().setTicket(std::nullopt);

    const auto refused = awaitError<PosActionException>(model.unlinking().unlinkDevice(LinkedPos::admin()));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message(),
              QStringLiteral("Hay pedidos por enlace cobrados aquí que el servidor todavía no "
                             "registra: conéctate a internet y espera un momento"));

    business.server.clearFaults();
    // With the connection back, the same call goes through. The server's list is already empty
    // when it ends, so the order was taken before the device lost its link.
    awaitTask(model.unlinking().unlinkDevice(LinkedPos::admin()));
    EXPECT_TRUE(business.functions.deliveryOrders.isEmpty()) << "registered before the device left";
}

} // namespace
} // namespace tepali
