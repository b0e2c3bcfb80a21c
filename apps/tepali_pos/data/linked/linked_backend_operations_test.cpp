/*
 * Checks how two cash desks of one business keep their operations in step through a test server
 * and a clock that is moved by hand. In the usual course desk B saves a ticket and uploads it,
 * desk A syncs, and the test looks at A's model or at the times and errors the sync left behind.
 * Sync times can be compared exactly with the clock, since it moves only when a test advances it.
 * Some tests also hold A's queue or write to its local database directly, to see what a sync does
 * when a step is delayed or fails.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <gtest/gtest.h>

#include <QTest>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::LinkedBusiness;
using test::LinkedPos;

const QString kProductsPath = QStringLiteral("/rest/v1/products");

/// Runs the task to its end, then raises the flag.
QCoro::Task<> flagWhenDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
    // The flag is shared and taken by value, so it lives as long as this coroutine even if the
    // test has ended. If the task throws, the flag stays false.
    co_await std::move(task);
    *done = true;
}

/// Two cash desks of one business, both with the business's configuration.
class LinkedBackendOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        awaitTask(model.refresh());
        awaitTask(other.refresh());
    }

    // The business comes first because both desks are built on it, and so it is also destroyed
    // last.
    LinkedBusiness business;
    LinkedPos deviceA{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    LinkedPos deviceB{business, QStringLiteral("caja-b"), QStringLiteral("B02"), QStringLiteral("B")};
    PosData& model = deviceA.start();
    PosData& other = deviceB.start();
};

TEST_F(LinkedBackendOperationsTest, TheTickSyncsEveryMinuteAndEveryFifteenSecondsOnceTheCashIsOpen) {
    // An open cash alone does not shorten the period: another active desk is needed too, so this
    // is made sure of first.
    ASSERT_TRUE(deviceA.backend().configuration().otherActivePos());
    // SetUp has already synced and the clock has not moved since, so the present time is the start
    // of that sync.
    const QDateTime synced = business.clock->now();
    ASSERT_EQ(deviceA.backend().operationsSync().opsSyncStartedAt(), synced);

    // Closed cash: a sync a minute, so ticks skip until 52.5 s passed.
    business.clock->advance(52'000);
    awaitTask(deviceA.backend().operationsSync()._scheduledOperations());
    EXPECT_EQ(deviceA.backend().operationsSync().opsSyncStartedAt(), synced);
    // Now 53 s have passed, which is beyond the limit, so this tick syncs and moves the start to
    // the present.
    business.clock->advance(1'000);
    awaitTask(deviceA.backend().operationsSync()._scheduledOperations());
    EXPECT_EQ(deviceA.backend().operationsSync().opsSyncStartedAt(), business.clock->now());

    // The cash opening syncs first; a tick 5 s later skips, one 10 s later does not.
    awaitTask(model.cash().openCash(Money(10000), LinkedPos::admin()));
    const QDateTime opened = business.clock->now();
    // With the cash open the limit is 15 s less half a tick, that is 7.5 s: 5 s after the last
    // sync is below it, 10 s is above.
    business.clock->advance(5'000);
    awaitTask(deviceA.backend().operationsSync()._scheduledOperations());
    EXPECT_EQ(deviceA.backend().operationsSync().opsSyncStartedAt(), opened);
    business.clock->advance(5'000);
    awaitTask(deviceA.backend().operationsSync()._scheduledOperations());
    EXPECT_EQ(deviceA.backend().operationsSync().opsSyncStartedAt(), business.clock->now());
}

TEST_F(LinkedBackendOperationsTest, AnnouncedSequencesDecideWhetherTheConfigurationIsPulled) {
    // Sequence 1 is nothing new to a desk that pulled the products in SetUp, so the sync only
    // confirms the configuration: its time moves on without a request for products.
    business.sync.setConfig(Json{{"products", 1}});
    business.clock->advance(30'000);
    business.server.clearRequests();

    awaitTask(model.syncOperationsNow());

    EXPECT_EQ(deviceA.backend().configPull().configSyncedAt(), business.clock->now());
    EXPECT_TRUE(business.server.requestsTo(kProductsPath).isEmpty());

    business.putRow(QStringLiteral("products"), Json{
                                                    {"id", "chicha"},
                                                    {"name", "Chicha morada"},
                                                    {"category_id", "fondos"},
                                                    {"price_cents", 800},
                                                    {"available", true},
                                                    {"open_price", false},
                                                    {"track_stock", false},
                                                    {"stock_qty", 0},
                                                    {"sort_order", 2},
                                                    {"active", true},
                                                });
    // The number is taken after the row was put, so it is ahead of what the desk holds and the
    // sync finds a change.
    business.sync.setConfig(Json{{"products", business.server.tables().nextSyncSeq()}});
    business.clock->advance(30'000);

    awaitTask(model.syncOperationsNow());

    // The sync starts the configuration pull without waiting for it, so its end has to be awaited
    // here separately.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return model.products().size() == 2 && !deviceA.backend().configPull().refreshing(); }));
    // Only the announced table is fetched: one request for products and none for workers.
    EXPECT_EQ(business.server.requestsTo(kProductsPath).size(), 1);
    EXPECT_TRUE(business.server.requestsTo(QStringLiteral("/rest/v1/workers")).isEmpty());
}

TEST_F(LinkedBackendOperationsTest, OnlyAPullThatAppliedOperationsWaitsForTheQueue) {
    // Steps queued on desk A stand still until this object is destroyed.
    std::unique_ptr<QObject> gate = deviceA.holdQueue();

    auto idle = std::make_shared<bool>(false);
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle. This sync has nothing to apply, so it ends although the queue is held.
    flagWhenDone(model.syncOperationsNow(), idle);
    EXPECT_TRUE(QTest::qWaitFor([idle] { return *idle; }));

    awaitTask(other.tickets().saveToTable(deviceB.ticketOn(QStringLiteral("t-b"), LinkedBusiness::tableTwo),
                                          LinkedPos::admin()));
    // The upload is awaited so that the ticket is on the server before desk A pulls.
    awaitTask(deviceB.backend().uploads().uploadPending());
    // Moving the clock sets the second pull's time apart from the first one's, so the wait below
    // cannot be met by the earlier sync.
    business.clock->advance(20'000);
    auto applying = std::make_shared<bool>(false);
    flagWhenDone(model.syncOperationsNow(), applying);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return deviceA.backend().operationsSync().opsPulledAt() == business.clock->now(); }));
    // One more round of events gives a sync that ignored the queue the chance to finish, which
    // would raise the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*applying);
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());

    gate.reset();
    EXPECT_TRUE(QTest::qWaitFor([applying] { return *applying; }));
    EXPECT_EQ(model.tickets().openTickets().size(), 1);
}

// The display's versions are stored one by one before the model hears of them: when a later one
// cannot be stored, those stored before it reach the model with the next sync, whether that sync
// pulled anything or not.
TEST_F(LinkedBackendOperationsTest, KitchenOrdersStoredButNeverHandedOverComeWithTheNextSync) {
    for (const bool othersPushed : {false, true}) {
        SCOPED_TRACE(othersPushed ? "a sync that pulled operations" : "a sync that pulled nothing");
        const QString ticketId = othersPushed ? QStringLiteral("t-pulled") : QStringLiteral("t-idle");
        const KitchenOrder stored =
            testKitchenOrder(ticketId + QStringLiteral("-1"), business.clock->now(), ticketId);
        const KitchenOrder refused =
            testKitchenOrder(ticketId + QStringLiteral("-2"), business.clock->now(), ticketId);
        // The trigger aborts the insert of the second order alone, so the first one is stored
        // before the call fails. It is dropped again afterwards, so later writes are not hindered.
        deviceA.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_order BEFORE INSERT ON main.local_records "
                                       "WHEN NEW.id = '%1' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                            .arg(refused.id()));
        const QList<KitchenOrder> fromDisplay{stored, refused};
        EXPECT_ANY_THROW(awaitTask(deviceA.backend().kitchen()._onKitchenOrders(fromDisplay)));
        deviceA.execute(QStringLiteral("DROP TRIGGER refuse_order"));
        // The failure came before the handover, so the model does not know the stored order yet.
        ASSERT_TRUE(model.kitchen().kitchenOrdersOf(ticketId).isEmpty());

        if (othersPushed) {
            awaitTask(other.tickets().saveToTable(
                deviceB.ticketOn(QStringLiteral("t-b"), LinkedBusiness::tableTwo), LinkedPos::admin()));
            awaitTask(deviceB.backend().uploads().uploadPending());
        }
        awaitTask(model.syncOperationsNow());

        QStringList shown;
        for (const KitchenOrder& order : model.kitchen().kitchenOrdersOf(ticketId)) {
            shown << order.id();
        }
        EXPECT_EQ(shown, QStringList{stored.id()});
        // Desk B's ticket is there only in the second round, which shows that this sync really
        // applied a pull.
        EXPECT_EQ(model.tickets().openTickets().size(), othersPushed ? 1 : 0);
    }
}

TEST_F(LinkedBackendOperationsTest, AFailingQueuedStepSetsTheErrorAndTheQueueGoesOn) {
    awaitTask(other.tickets().saveToTable(deviceB.ticketOn(QStringLiteral("t-b"), LinkedBusiness::tableTwo),
                                          LinkedPos::admin()));
    // Without an uploaded ticket the pull would apply nothing, and the queued step that is meant
    // to fail would not run.
    awaitTask(deviceB.backend().uploads().uploadPending());
    // The payload is not JSON, so reading the stored operations fails after the pull itself has
    // gone through.
    deviceA.execute(
        QStringLiteral("INSERT INTO local_records (entity, id, business_id, state, created_at, payload) "
                       "VALUES ('cash_sessions', 'rota', 'negocio-1', 'open', 1, 'no es json')"));

    awaitTask(model.syncOperationsNow());

    ASSERT_TRUE(deviceA.backend().operationsSync().opsError().has_value());
    EXPECT_TRUE(deviceA.backend().operationsSync().opsError()->startsWith(
        QStringLiteral("No se pudo sincronizar: ")));
    EXPECT_TRUE(model.tickets().openTickets().isEmpty());
    // Saving a ticket still works, so the failed step has not blocked those queued after it.
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        deviceA.ticketOn(QStringLiteral("t-a"), LinkedBusiness::tableOne), LinkedPos::admin()));
    EXPECT_EQ(saved.id(), "t-a");
}

TEST_F(LinkedBackendOperationsTest, APullOfOtherDevicesOperationsReachesTheWorkingSet) {
    awaitTask(other.tickets().saveToTable(deviceB.ticketOn(QStringLiteral("t-b"), LinkedBusiness::tableTwo),
                                          LinkedPos::admin()));
    awaitTask(deviceB.backend().uploads().uploadPending());

    awaitTask(model.syncOperationsNow());

    EXPECT_EQ(deviceA.backend().operationsSync().opsError(), std::nullopt);
    EXPECT_EQ(deviceA.backend().operationsSync().opsPulledAt(), business.clock->now());
    // Stops the test when no ticket arrived, before the lookup below is dereferenced.
    ASSERT_EQ(model.tickets().openTickets().size(), 1);
    EXPECT_EQ(model.tickets().openTicketAt(LinkedBusiness::tableTwo)->id(), "t-b");
}

} // namespace
} // namespace tepali
