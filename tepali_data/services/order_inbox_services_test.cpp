/*
 * Checks the services for QR orders, link orders and both together against a fake backend. Tests
 * put raw orders into the backend's state, await a service call, then compare the objects read and
 * the parameters sent. The rules differ by level: a list entry that is no object is skipped, an
 * object that cannot be read fails the inbox, and an order that was already answered gives a
 * negative answer without raising an error. The combined inbox also lets one kind fail while the
 * other is still delivered.
 */
#include <gtest/gtest.h>

#include "tepali_data/services/delivery_orders_service.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/services/qr_orders_service.h"
#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::ServiceWorld;

// A complete order that the reader accepts. The table shown to users comes from "mesa", not from
// "mesa_id".
const Json kQrOrder{
    {"id", "q1"},          {"mesa_id", "t3"},
    {"mesa", "Mesa 3"},    {"productos", Json::array()},
    {"total_cents", 2500}, {"fecha", "2026-12-14T16:58:00.000Z"},
};
const Json kDeliveryOrder{{"id", "d1"}, {"estado", "pending"}, {"cliente", "Lucía"}, {"total_cents", 4200}};

// The services share the world's client and clock, so `services` has to be declared before them.
class OrderInboxServicesTest : public ::testing::Test {
protected:
    ServiceWorld services;
    SupabaseQrOrdersService qr{services.world.client, ServiceWorld::timeout, services.world.clock};
    SupabaseDeliveryOrdersService delivery{services.world.client, ServiceWorld::timeout,
                                           services.world.clock};
    SupabasePosInboxService combined{services.world.client, ServiceWorld::timeout, services.world.clock};

    // Answers the body of the latest call to `function`. At least one such call must have been
    // made, because `constLast` needs a list that is not empty.
    Json sentTo(const QString& function) const {
        return services.world.server.requestsTo(QStringLiteral("/rest/v1/rpc/") + function).constLast().body;
    }
};

TEST_F(OrderInboxServicesTest, InboxesReadTheObjectsTheBackendListsInItsOrder) {
    Json second = kQrOrder;
    second["id"] = "q2";
    // The number 7 is no object and is skipped: three entries give two orders, "q1" and then "q2".
    services.functions.qrOrders = {kQrOrder, Json(7), second};
    services.functions.deliveryOrders = {kDeliveryOrder};

    const QList<QrOrder> orders = awaitTask(qr.inbox());
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].id(), QStringLiteral("q1"));
    EXPECT_EQ(orders[0].table(), QStringLiteral("Mesa 3"));
    EXPECT_EQ(orders[1].id(), QStringLiteral("q2"));
    // This function takes no parameters, yet the body is still an empty object.
    EXPECT_EQ(sentTo(QStringLiteral("qr_inbox")), Json::object());

    const QList<DeliveryOrder> links = awaitTask(delivery.inbox());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].customer(), QStringLiteral("Lucía"));
}

TEST_F(OrderInboxServicesTest, AnInboxAnsweringNullIsEmptyAndAnythingElseIsRefused) {
    // A default `Json` is null, which makes the first call below the null case. The handler reads
    // the variable by reference, so later assignments change the reply.
    Json answer;
    services.world.server.setRpc(QStringLiteral("qr_inbox"),
                                 [&answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    EXPECT_TRUE(awaitTask(qr.inbox()).isEmpty());
    // A single order outside a list is refused, even though it is an object.
    answer = Json{{"id", "q1"}};
    awaitError<JsonTypeError>(qr.inbox());
    // An order the reader cannot read fails the whole inbox with the reader's own error.
    answer = Json::array({Json{{"id", "q1"}}});
    // Unlike the number in the test above, this entry is an object, so it is not skipped; it has
    // only an id and cannot be read as an order.
    awaitError<FormatError>(qr.inbox());
}

TEST_F(OrderInboxServicesTest, AnsweringAnOrderSendsEveryParameterAndReadsTheAnswer) {
    services.functions.qrOrders = {kQrOrder};
    // The absent reason is still sent, as an explicit null, so the backend gets all five
    // parameters on every answer.
    const QrAnswer accepted = awaitTask(qr.respond(QStringLiteral("q1"), true, QStringLiteral("w1"),
                                                   std::nullopt, QStringLiteral("ticket-9")));
    EXPECT_TRUE(accepted.ok());
    EXPECT_EQ(sentTo(QStringLiteral("qr_respond")).dump(),
              R"({"p_order":"q1","p_accept":true,"p_worker":"w1","p_ticket":"ticket-9","p_reason":null})");

    // The second answer to the same order is a refusal inside the answer, not an error.
    const QrAnswer late = awaitTask(qr.respond(QStringLiteral("q1"), false, QStringLiteral("w2"),
                                               QStringLiteral("Sin stock"), std::nullopt));
    EXPECT_FALSE(late.ok());
    // The state tells the late worker what the first answer did: the order was accepted, although
    // this call tried to reject it.
    EXPECT_EQ(late.state(), QStringLiteral("accepted"));
    EXPECT_EQ(sentTo(QStringLiteral("qr_respond")).dump(),
              R"({"p_order":"q1","p_accept":false,"p_worker":"w2","p_ticket":null,"p_reason":"Sin stock"})");

    // An answer that is no object is an error, in contrast to the refusal above, which is a
    // well-formed answer with `ok` false.
    services.world.server.setRpc(QStringLiteral("qr_respond"),
                                 [](test::FakeBackend&, const test::FakeCall&) { return Json::array(); });
    awaitError<JsonTypeError>(
        qr.respond(QStringLiteral("q1"), true, QStringLiteral("w1"), std::nullopt, QStringLiteral("t")));
}

TEST_F(OrderInboxServicesTest, LinkOrderActionsCallTheirFunctions) {
    // One order goes through all four actions, so their sequence matters: "w1" sees and takes it
    // first, and the later load and reject by "w2" are therefore turned down.
    services.functions.deliveryOrders = {kDeliveryOrder};
    EXPECT_TRUE(awaitTask(delivery.seen(QStringLiteral("d1"), QStringLiteral("w1"))).ok());
    EXPECT_EQ(sentTo(QStringLiteral("delivery_seen")).dump(), R"({"p_order":"d1","p_worker":"w1"})");
    EXPECT_TRUE(
        awaitTask(delivery.take(QStringLiteral("d1"), QStringLiteral("t1"), QStringLiteral("w1"))).ok());
    // The body puts the worker before the ticket, while `take` receives the ticket first. Both are
    // texts, so swapped arguments would compile and only this comparison would show it.
    EXPECT_EQ(sentTo(QStringLiteral("delivery_take")).dump(),
              R"({"p_order":"d1","p_worker":"w1","p_ticket":"t1"})");
    EXPECT_FALSE(awaitTask(delivery.load(QStringLiteral("d1"), QStringLiteral("w2"))).ok());
    EXPECT_EQ(sentTo(QStringLiteral("delivery_load")).dump(), R"({"p_order":"d1","p_worker":"w2"})");
    // The refusal comes back as a value, and the reason is sent even though the order is no longer
    // free.
    EXPECT_FALSE(awaitTask(delivery.reject(QStringLiteral("d1"), QStringLiteral("Fuera de zona"),
                                           QStringLiteral("w2")))
                     .ok());
    EXPECT_EQ(sentTo(QStringLiteral("delivery_reject")).dump(),
              R"({"p_order":"d1","p_worker":"w2","p_reason":"Fuera de zona"})");
}

TEST_F(OrderInboxServicesTest, TheCombinedInboxKeepsEachKindApart) {
    services.functions.qrOrders = {kQrOrder};
    // The text "x" is skipped as in the separate inboxes, so two entries give one link order.
    services.functions.deliveryOrders = {kDeliveryOrder, Json("x")};
    const PosInbox both = awaitTask(combined.fetch(true, true));
    EXPECT_EQ(sentTo(QStringLiteral("pos_inbox")).dump(), R"({"p_qr":true,"p_delivery":true})");
    ASSERT_TRUE(both.qrOrders() && both.deliveryOrders());
    EXPECT_EQ(both.qrOrders()->size(), 1);
    EXPECT_EQ(both.deliveryOrders()->size(), 1);
    EXPECT_FALSE(both.qrError() || both.deliveryError());

    // Only the link orders fail here. The QR list is present but empty, meaning there are no
    // orders, while the link list is absent, meaning it could not be read.
    Json answer{{"qr", Json::array()}, {"delivery_error", "Pedidos por enlace en mantenimiento"}};
    services.world.server.setRpc(QStringLiteral("pos_inbox"),
                                 [&answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    const PosInbox partial = awaitTask(combined.fetch(true, true));
    ASSERT_TRUE(partial.qrOrders());
    EXPECT_TRUE(partial.qrOrders()->isEmpty());
    EXPECT_FALSE(partial.qrError());
    EXPECT_FALSE(partial.deliveryOrders());
    EXPECT_EQ(partial.deliveryError(), QStringLiteral("Pedidos por enlace en mantenimiento"));

    // An answer that is no object gives an inbox with neither list instead of an error, which is
    // more lenient than the single QR inbox.
    answer = Json::array();
    const PosInbox nothing = awaitTask(combined.fetch(true, true));
    EXPECT_FALSE(nothing.qrOrders() || nothing.deliveryOrders());
    // An error text must be text: the number 5 raises an error and is not turned into "5".
    answer = Json{{"qr_error", 5}};
    awaitError<JsonTypeError>(combined.fetch(true, true));
}

TEST_F(OrderInboxServicesTest, ABackendWithoutTheCombinedInboxSaysSoApartFromOtherRefusals) {
    services.world.server.addFault(
        {QStringLiteral("/rest/v1/rpc/pos_inbox"), Fault::answer(404, Json{
                                                                          {"code", "PGRST202"},
                                                                          {"message", "Function not found"},
                                                                      })});
    // This case has its own error type so that a caller can tell it from other refusals. Its
    // message is the name of the function.
    const auto missing = awaitError<UnsupportedError>(combined.fetch(true, true));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message(), QStringLiteral("pos_inbox"));

    // Another code with status 400 instead of 404 must lead to the same error, so the status alone
    // cannot decide it.
    services.world.server.addFault(
        {QStringLiteral("/rest/v1/rpc/pos_inbox"),
         Fault::answer(400, Json{{"code", "42883"}, {"message", "pos_inbox(boolean)"}})});
    awaitError<UnsupportedError>(combined.fetch(true, true));
}

TEST_F(OrderInboxServicesTest, FailuresBecomeEachKindsMessages) {
    services.functions.qrOrders = {kQrOrder};
    services.functions.deliveryOrders = {kDeliveryOrder};
    // Each service has its own offline text, so one call from each is enough to tell them apart;
    // the combined inbox names both kinds of order.
    const std::initializer_list<test::FailingCall> calls = {
        {QStringLiteral("qr_inbox"), [this]() -> QCoro::Task<> { co_await qr.inbox(); },
         QStringLiteral("Sin internet: los pedidos por QR necesitan conexión")},
        {QStringLiteral("delivery_take"),
         [this]() -> QCoro::Task<> {
             QCoro::Task<DeliveryAnswer> take =
                 delivery.take(QStringLiteral("d1"), QStringLiteral("t1"), QStringLiteral("w1"));
             // The answer is dropped, since only the way the call fails is of interest here.
             co_await std::move(take);
         },
         QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión")},
        {QStringLiteral("pos_inbox"), [this]() -> QCoro::Task<> { co_await combined.fetch(true, true); },
         QStringLiteral("Sin internet: los pedidos por QR y por enlace necesitan conexión")},
    };
    for (const test::FailingCall& call : calls) {
        // Runs one entry against the shared world, so the entries follow each other on the same
        // backend.
        expectServiceFailures(services, call);
    }
}

} // namespace
} // namespace tepali
