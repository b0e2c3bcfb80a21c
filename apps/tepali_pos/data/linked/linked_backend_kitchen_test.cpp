/*
 * Exercises a cash desk's link to a kitchen display, with a test display listening on loopback.
 * The desk takes the shared key and the output mode from the business row and learns where the
 * display is from a device row, so the tests refresh the model after changing a row. Saved orders
 * then travel to the display, and the statuses set there come back as changes to the model's
 * orders and as one-time notices. Both ends work asynchronously, which is why the tests wait for a
 * condition before they check what follows from it.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/testing/one_time_events.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/test_kitchen_display.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::LinkedBusiness;
using test::LinkedPos;
using test::OneTimeEvents;

// Upper limit, in milliseconds, for a wait on the link. qWaitFor returns as soon as its condition
// holds, so only a failing wait uses it up.
constexpr int kitchenPatience = 5000;

/// A business whose kitchen display runs on loopback and announces itself in its device row.
class LinkedBackendKitchenTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the model has already been started when
    // these rows are put in; a test calls refresh() to bring them to it.
    LinkedBackendKitchenTest() {
        setBusiness(testLanKey(), QStringLiteral("screen"));
        announceDisplay();
    }

    // Puts the whole row under the same id, so a test that changes only the key or only the output
    // must pass the other one again.
    void setBusiness(const QString& lanKey, const QString& output) {
        business.putRow(QStringLiteral("businesses"), Json{
                                                          {"id", LinkedBusiness::businessId},
                                                          {"name", "Cevichería Rosa"},
                                                          {"lan_key", lanKey},
                                                          {"kitchen_output", output},
                                                      });
    }

    // Announces the port the display really got, so it can only be called once listen() has filled
    // the endpoint.
    void announceDisplay() { business.announceKitchenDisplay(endpoint.port()); }

    bool connected() const {
        return model.kitchen().kitchenConnection().status == KitchenLinkStatus::connected;
    }

    // The order of declaration matters: the display listens before its endpoint is announced, the
    // device is built on the business, and the model is a reference obtained from the device.
    // Destruction runs in reverse, so the listener goes before the device and the device before
    // the business.
    LinkedBusiness business;
    TestKitchenDisplay display{LinkedBusiness::businessId, testLanKey(), QStringLiteral("Cocina caliente")};
    KitchenEndpoint endpoint = display.listen();
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    PosData& model = device.start();
    OneTimeEvents heard{model};
};

TEST_F(LinkedBackendKitchenTest, ASavedOrderReachesTheDisplayAndItsReadinessIsToldOnce) {
    awaitTask(model.refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected(); }, kitchenPatience));
    EXPECT_EQ(model.kitchen().kitchenConnection().peerName, QStringLiteral("Cocina caliente"));
    EXPECT_EQ(model.kitchen().kitchenConnection().endpoint, endpoint.toString());
    // The link can count as connected before the endpoint has been written to the settings, hence
    // a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return device.setting(device_setting::kitchenLastEndpoint).has_value(); }, kitchenPatience));

    awaitTask(model.tickets().saveToTable(device.ticketOn(QStringLiteral("t-1"), LinkedBusiness::tableOne),
                                          LinkedPos::admin()));
    const QString orderId = model.kitchen().kitchenOrdersOf(QStringLiteral("t-1")).constFirst().id();
    // The order has to be on the display before it can be advanced there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.orderById(orderId).has_value(); }, kitchenPatience));

    display.advance(orderId, QStringLiteral("preparing"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.backend().kitchen().kitchenWaiting() == 0; }, kitchenPatience))
        << "the display's own version covers the order";
    // Moving an order to preparing raises no notice; the first one comes with ready below.
    EXPECT_TRUE(heard.kitchenNotices.isEmpty());

    display.advance(orderId, QStringLiteral("ready"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.kitchenNotices.size() == 1; }, kitchenPatience));
    EXPECT_EQ(heard.kitchenNotices.last(), QStringLiteral("Pedido A-1 · Mesa 1 — Salón: listo en cocina"));
    EXPECT_EQ(model.kitchen().kitchenOrdersOf(QStringLiteral("t-1")).constFirst().status(),
              KitchenStatus::ready);

    // The display repeats it, then marks a later order ready on the same link: the link handles its
    // messages in order, so once the later one is told the repeat has been handled.
    display.advance(orderId, QStringLiteral("ready"));
    awaitTask(model.tickets().saveToTable(device.ticketOn(QStringLiteral("t-2"), LinkedBusiness::tableTwo),
                                          LinkedPos::admin()));
    const QString laterId = model.kitchen().kitchenOrdersOf(QStringLiteral("t-2")).constFirst().id();
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.orderById(laterId).has_value(); }, kitchenPatience));
    display.advance(laterId, QStringLiteral("ready"));
    // Waits for more than one notice, not for exactly two: if the repeat were told again, the wait
    // would still end and the comparison below would show the surplus entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.kitchenNotices.size() > 1; }, kitchenPatience));
    EXPECT_EQ(heard.kitchenNotices,
              QStringList({QStringLiteral("Pedido A-1 · Mesa 1 — Salón: listo en cocina"),
                           QStringLiteral("Pedido A-2 · Mesa 2 — Salón: listo en cocina")}));
}

TEST_F(LinkedBackendKitchenTest, OnlyANewKeyRebuildsTheClient) {
    awaitTask(model.refresh());
    // A QPointer turns null when its object is deleted, so this one serves both to compare
    // identity and to notice the old client's end.
    const QPointer<const KitchenClient> first(device.backend().kitchen().kitchenClient());
    ASSERT_FALSE(first.isNull());

    // A further kitchen device changes the devices table but neither the key nor the output, so
    // the refresh must keep the same client and with it the running link.
    business.putRow(QStringLiteral("devices"),
                    Json{{"id", "cocina-2"}, {"name", "Barra"}, {"app", "cocina"}});
    awaitTask(model.refresh());
    EXPECT_EQ(device.backend().kitchen().kitchenClient(), first.data());

    setBusiness(testLanKey('\x22'), QStringLiteral("screen"));
    awaitTask(model.refresh());
    // The replacement is there as soon as the refresh is done, while the old client may be deleted
    // only later by the event loop; that is why only its end is waited for.
    EXPECT_NE(device.backend().kitchen().kitchenClient(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kitchenPatience)) << "the old client went";
}

// Start-up disposes of a model whose start failed, and the model may outlive that a while: once
// disposed, the device must stop talking to the kitchen display.
TEST_F(LinkedBackendKitchenTest, DisposingTheModelEndsTheKitchenLink) {
    awaitTask(model.refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected(); }, kitchenPatience));
    const QPointer<const KitchenClient> client(device.backend().kitchen().kitchenClient());
    // The spy is set up before dispose(), so an ending signalled during that call is counted too.
    QSignalSpy ended(&display, &TestKitchenDisplay::connectionEnded);
    model.dispose();
    // The backend lets go of the client within dispose() itself; the deletion and the display's
    // notice of the closed connection may take further turns of the event loop.
    EXPECT_EQ(device.backend().kitchen().kitchenClient(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.isNull(); }, kitchenPatience)) << "the client went";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, kitchenPatience)) << "the display was left";
}

// The display stays announced throughout, so it is the output or the key alone that keeps the
// client away. The cases run on one model, each starting from the state the one before it left.
TEST_F(LinkedBackendKitchenTest, TheStatusFollowsTheKeyAndTheOutput) {
    struct Case {
        const char* name;
        QString lanKey;
        QString output;
        KitchenLinkStatus status;
        bool client;
    };
    // The printed kitchen has a good key and still reports notUsed. A key that is too short is
    // reported like a missing one, and the output "both" needs a key just as "screen" does.
    const Case cases[] = {
        {"printed kitchen", testLanKey(), QStringLiteral("printer"), KitchenLinkStatus::notUsed, false},
        {"no key", QString(), QStringLiteral("screen"), KitchenLinkStatus::noKey, false},
        {"a key too short", QStringLiteral("c2hvcnQ="), QStringLiteral("both"), KitchenLinkStatus::noKey,
         false},
    };
    for (const Case& each : cases) {
        setBusiness(each.lanKey, each.output);
        awaitTask(model.refresh());
        EXPECT_EQ(model.kitchen().kitchenConnection().status, each.status) << each.name;
        EXPECT_EQ(device.backend().kitchen().kitchenClient() != nullptr, each.client) << each.name;
    }
    EXPECT_EQ(toString(KitchenLinkStatus::noKey), QStringLiteral("KitchenLinkStatus.noKey"));
}

TEST_F(LinkedBackendKitchenTest, TheTypedAddressIsCheckedStoredPlainAndClearedAgain) {
    // A kitchen device that is not active does not count as a display to connect to, so the status
    // is noKitchen although the key and the output are good.
    business.putRow(QStringLiteral("devices"),
                    Json{{"id", "cocina-1"}, {"name", "Cocina"}, {"app", "cocina"}, {"active", false}});
    awaitTask(model.refresh());
    EXPECT_EQ(model.kitchen().kitchenConnection().status, KitchenLinkStatus::noKitchen);

    const auto refused =
        awaitError<PosActionException>(model.kitchen().setKitchenAddress(QStringLiteral("cocina")));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message(),
              QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50"));
    // A refused address leaves no trace: the setting stays absent.
    EXPECT_EQ(device.setting(device_setting::kitchenManualAddress), std::nullopt);

    // Leading zeros would read as octal to the client: the address is kept in plain decimal.
    const QString typed = QStringLiteral("127.0.0.1:") + QString::number(endpoint.port());
    awaitTask(model.kitchen().setKitchenAddress(QStringLiteral("  127.000.000.001:") +
                                                QString::number(endpoint.port()) + QStringLiteral(" ")));
    EXPECT_EQ(device.setting(device_setting::kitchenManualAddress), typed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected(); }, kitchenPatience));
    EXPECT_EQ(model.kitchen().kitchenConnection().manualAddress, typed);

    // A blank entry is not refused like "cocina" above: it clears the typed address. The setting
    // stays present afterwards, unlike the std::nullopt seen after the refusal.
    awaitTask(model.kitchen().setKitchenAddress(QStringLiteral(" ")));
    EXPECT_EQ(device.setting(device_setting::kitchenManualAddress), QString());
    EXPECT_EQ(device.backend().kitchen().kitchenClient(), nullptr)
        << "nothing else tells where the display is";
    EXPECT_EQ(model.kitchen().kitchenConnection().status, KitchenLinkStatus::noKitchen);
}

} // namespace
} // namespace tepali
