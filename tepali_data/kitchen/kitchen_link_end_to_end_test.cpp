// The kitchen link as the point-of-sale model wires it: the real store on an encrypted file, the
// real client, and the test display over loopback.

#include <QTest>

#include <gtest/gtest.h>

#include "tepali_core/base/ids.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/kitchen/kitchen_client.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/temporary_database.h"
#include "tepali_data/testing/test_kitchen_display.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;

// Upper limit in milliseconds for a single wait on the link. qWaitFor keeps the event loop running
// and returns as soon as its condition holds, so the full five seconds pass only when a wait
// fails.
constexpr int linkPatience = 5000;
/// How often the client sends again what the display has not confirmed.
constexpr auto kEndToEndResend = 150ms;

// A global, because a Qt message handler is a plain function pointer and cannot capture the
// fixture. SetUp empties it, so lines from one test do not count in the next.
QStringList loggedMessages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    loggedMessages.append(message);
}

// Joins store, client and display for one test. Members are built in the order declared, and later
// ones need earlier ones: the outbox and the store take the database and the clock, and the
// endpoint comes from the display once it listens. The client is made last, in SetUp, after the
// message handler is installed, so that what it logs is recorded from the start.
class KitchenLinkEndToEndTest : public ::testing::Test {
protected:
    const QString lanKey = testLanKey('\x5c');
    // Ten minutes back, well inside the three hours that the client's callback for pending orders
    // looks at.
    const QDateTime sentAt = QDateTime::currentDateTimeUtc().addSecs(-600);
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<OutboxRepository> outbox =
        std::make_shared<OutboxRepository>(database, &newUuidV7, clock);
    KitchenOrderStore store{database, QStringLiteral("negocio-1"), outbox, clock};
    TestKitchenDisplay display{QStringLiteral("negocio-1"), lanKey, QStringLiteral("Cocina caliente")};
    KitchenEndpoint endpoint = display.listen();
    std::unique_ptr<KitchenClient> client;
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override {
        loggedMessages.clear();
        previousHandler = qInstallMessageHandler(&recordMessage);
        // The callbacks tie the client to the fixture: the first yields the display's endpoint,
        // the second ignores what it is given, and the next two pass orders into and out of the
        // store. The scanner's callbacks find nothing, so the link depends on that one endpoint.
        client = std::make_unique<KitchenClient>(
            QStringLiteral("negocio-1"), QStringLiteral("equipo-1"), QStringLiteral("Caja 1"),
            [this]() -> QCoro::Task<QList<KitchenEndpoint>> { co_return QList<KitchenEndpoint>{endpoint}; },
            [](KitchenEndpoint) -> QCoro::Task<> { co_return; },
            [this](QList<KitchenOrder> orders) -> QCoro::Task<> {
                for (const KitchenOrder& order : orders) {
                    // Each order is awaited before the next begins, so they are applied in list
                    // order, each in its own transaction.
                    auto applied = store.applyFromKitchen(order);
                    co_await std::move(applied);
                }
            },
            [this]() -> QCoro::Task<QList<KitchenOrder>> {
                auto pending = store.pendingDelivery(clock->now().addSecs(-3 * 3600));
                co_return co_await std::move(pending);
            },
            *LanSigner::tryCreate(lanKey),
            KitchenScanner(
                400ms, 48, []() -> QCoro::Task<QStringList> { co_return QStringList(); },
                [](QString, quint16, std::chrono::milliseconds) -> QCoro::Task<bool> { co_return false; }),
            KitchenClientTimings{.firstSearchWait = 100ms,
                                 .longestSearchWait = 200ms,
                                 .afterConnectionWait = 50ms,
                                 .resendInterval = kEndToEndResend,
                                 .stepTimeout = 1000ms,
                                 .keepAliveInterval = 15s});
    }

    void TearDown() override {
        // The client goes first because its callbacks use the store, which needs the open
        // database. The previous message handler returns after both have closed, so lines logged
        // during shutdown still count in the check below.
        awaitTask(client->dispose());
        client.reset();
        awaitTask(database->close());
        qInstallMessageHandler(previousHandler);
        // A healthy link logs nothing at all: neither a warning nor the key or an order's contents.
        EXPECT_TRUE(loggedMessages.isEmpty()) << loggedMessages.join(u'\n').toStdString();
    }

    /// What the event store does for a local event that carries a kitchen order.
    void saveOnDevice(const KitchenOrder& order) {
        // The transaction is awaited before delivery starts, so that the pending order is already
        // committed when the client asks the store for it. The two true values set the delivery
        // mark and queue the order for upload.
        awaitTask(database->transaction(
            [&](Transaction& transaction) { return store.upsertWithin(transaction, order, true, true); }));
        awaitTask(client->deliverPending());
    }

    // Reads the order together with its delivery mark. Tests dereference the result directly, so
    // they call this for orders they have already saved.
    std::optional<KitchenOrderStore::Stored> stored(const QString& id) {
        return awaitTask(
            database->transaction([&](Transaction& transaction) { return store._read(transaction, id); }));
    }
};

TEST_F(KitchenLinkEndToEndTest, OrdersReachTheDisplayAndItsProgressComesBack) {
    client->start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client->state() == KitchenLinkState::connected; }, linkPatience));
    EXPECT_EQ(client->peerName(), QStringLiteral("Cocina caliente"));

    saveOnDevice(testKitchenOrder("c1", sentAt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.orderById("c1").has_value(); }, linkPatience));
    EXPECT_EQ(display.orderById("c1")->at("items").size(), 2u);
    EXPECT_TRUE(stored("c1")->lanPending) << "nothing but the display's own version counts as delivered";

    // The display's version returns through applyFromKitchen, which merges it and clears the mark
    // once that version covers the stored one.
    display.advance("c1", "preparing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("c1")->order.status() == KitchenStatus::preparing; },
                                linkPatience));
    EXPECT_FALSE(stored("c1")->lanPending);
    EXPECT_EQ(stored("c1")->order.statusBy(), QStringLiteral("Chef"));

    display.advance("c1", "ready");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stored("c1")->order.status() == KitchenStatus::ready; }, linkPatience));
    EXPECT_TRUE(stored("c1")->order.readyAt().has_value());

    // Counted after the ready state has come back. The wait of two resend intervals then gives any
    // further copy time to arrive and raise the count.
    const qsizetype copies = display.receivedOrders().size();
    ASSERT_TRUE(test::waitTimerTurns(kEndToEndResend, 2));
    EXPECT_EQ(display.receivedOrders().size(), copies) << "a delivered order is no longer re-sent";
}

TEST_F(KitchenLinkEndToEndTest, OrdersSavedWhileTheDisplayRestartsArriveAfterReconnecting) {
    client->start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client->state() == KitchenLinkState::connected; }, linkPatience));
    saveOnDevice(testKitchenOrder("c1", sentAt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.orderById("c1").has_value(); }, linkPatience));
    display.advance("c1", "preparing");
    // c1 has to be confirmed before the display goes down. Still pending, it would be sent again
    // after reconnecting, and the loop below, which accepts only c2, would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stored("c1")->lanPending; }, linkPatience));

    display.shutDown();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client->state() == KitchenLinkState::unreachable; }, linkPatience));
    saveOnDevice(testKitchenOrder("c2", sentAt.addSecs(60), QStringLiteral("ticket-2")));
    // Taken while the display is off, so the entries from this index on arrived after it came
    // back.
    const qsizetype before = display.receivedOrders().size();

    // Listens on the earlier port again, because the client's callback keeps returning the
    // endpoint stored when the fixture was built.
    display.listen(QHostAddress::LocalHost, endpoint.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.orderById("c2").has_value(); }, linkPatience));
    EXPECT_EQ(client->state(), KitchenLinkState::connected);
    for (qsizetype i = before; i < display.receivedOrders().size(); ++i) {
        EXPECT_EQ(display.receivedOrders()[i]["id"], "c2") << "only orders still to deliver are sent";
    }
    display.advance("c2", "ready");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stored("c2")->order.status() == KitchenStatus::ready; }, linkPatience));
    EXPECT_FALSE(stored("c2")->lanPending);

    // While the display was off, each failed attempt left one line naming the address and the reason.
    const QString refused =
        QStringLiteral("Could not connect to the kitchen display at ") + endpoint.toString();
    // removeIf both counts these expected lines and takes them out, so the check in TearDown still
    // fails on any other line.
    const qsizetype failures =
        loggedMessages.removeIf([&](const QString& line) { return line.startsWith(refused); });
    EXPECT_GE(failures, 1);
}

} // namespace
} // namespace tepali
