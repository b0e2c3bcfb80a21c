/*
 * Runs the kitchen order store against a temporary database and compares its answers with what
 * ends up in the record table and in the outbox. The fixture opens the database and builds the
 * outbox and the store on it with one fixed clock. Its helpers each run and await a transaction of
 * their own, so every step of a test sees what the earlier steps committed. Some tests plant raw
 * payloads past the store, to reach records of another business and records that cannot be read.
 */
#include "tepali_data/kitchen/kitchen_order_store.h"

#include <gtest/gtest.h>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/kitchen_test_orders.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitTask;

// The fixed clock and the ages of the orders both count from this instant, so the side of a
// cut-off on which an order falls does not depend on when the tests run.
const QDateTime now(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC);

// Builds a later version of an order by changing a copy of its fields; the order passed in stays
// as it was. The times derive from the sending time, so two calls with the same arguments give the
// same version. A ready order gets both times: preparing 60 seconds and ready 600 seconds after it
// was sent.
KitchenOrder withStatus(const KitchenOrder& order, KitchenStatus status) {
    KitchenOrder::Fields fields = order.fields();
    fields.status = status;
    fields.statusBy = QStringLiteral("Chef");
    if (status != KitchenStatus::pending) {
        fields.preparingAt = order.sentAt().addSecs(60);
    }
    if (status == KitchenStatus::ready) {
        fields.readyAt = order.sentAt().addSecs(600);
    }
    return KitchenOrder(fields);
}

// The id is only a label: the age and the status come from the other arguments. For example,
// "pending-2h" with 2 hours is sent at 15:00 on the fixed day and belongs to "ticket-pending-2h",
// the name by which the ticket lists find it.
KitchenOrder sentHoursAgo(const QString& id, int hours, KitchenStatus status = KitchenStatus::pending) {
    return withStatus(testKitchenOrder(id, now.addSecs(-hours * 3600), QStringLiteral("ticket-") + id),
                      status);
}

class KitchenOrderStoreTest : public ::testing::Test {
protected:
    // The order of these members matters: each one is initialised from those above it, and
    // destruction runs the other way, so the file object outlives the database handle and the
    // store.
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(now);
    std::shared_ptr<OutboxRepository> outbox =
        std::make_shared<OutboxRepository>(database, &newUuidV7, clock);
    KitchenOrderStore store{database, QStringLiteral("negocio-1"), outbox, clock};

    // Waits for the close to finish while the fixture's members still exist; they are destroyed
    // only after this returns.
    void TearDown() override { awaitTask(database->close()); }

    // Leaving out the mark passes none rather than false, which lets the store keep the mark it
    // already has. The lambda may capture by reference because the call waits for the
    // transaction's result before it returns.
    KitchenOrder upsert(const KitchenOrder& order, std::optional<bool> lanPending = std::nullopt,
                        bool upload = false) {
        return awaitTask(database->transaction([&](Transaction& transaction) {
            return store.upsertWithin(transaction, order, lanPending, upload);
        }));
    }

    // None stands for both a missing record and one that is not a readable order; a test that has
    // to tell them apart uses the raw record instead.
    std::optional<KitchenOrderStore::Stored> read(const QString& id) {
        return awaitTask(
            database->transaction([&](Transaction& transaction) { return store._read(transaction, id); }));
    }

    // Fetches the row itself without parsing its payload, so that tests can compare the exact
    // stored text and the columns beside it.
    std::optional<LocalRecord> record(const QString& id) {
        return awaitTask(database->transaction([&](Transaction& transaction) {
            return database->localRecords().selectFirst(transaction,
                                                        "WHERE entity = 'kitchen_orders' AND id = ?", {id});
        }));
    }

    // Stores the payload exactly as given, with no merge and no check. The ticket and state
    // columns are set apart from the payload, so they can disagree with it: "c1" gets the column
    // value "ticket-c1" whatever its JSON says. The creation time is the fixed instant, so each
    // such record lies inside the time windows used here.
    void writeRaw(const QString& id, const QString& businessId, const QString& payload) {
        awaitTask(database->transaction([&](Transaction& transaction) {
            database->localRecords().upsert(
                transaction, LocalRecordsCompanion::insert("kitchen_orders", id, businessId, now, payload)
                                 .withTicketId(QStringLiteral("ticket-") + id)
                                 .withState("pending"));
        }));
    }

    QList<OutboxOp> queued() {
        return awaitTask(database->transaction(
            [&](Transaction& transaction) { return database->outboxOps().select(transaction); }));
    }

    static QStringList idsOf(const QList<KitchenOrder>& orders) {
        QStringList ids;
        for (const auto& order : orders) {
            ids.append(order.id());
        }
        return ids;
    }
};

TEST_F(KitchenOrderStoreTest, StoresTheRecordWithTheMarkAndQueuesTheRowWithoutIt) {
    const KitchenOrder order =
        testKitchenOrder("c1", QDateTime(QDate(2026, 12, 14), QTime(12, 0, 5, 250), Qt::UTC));
    upsert(order, true, true);

    const auto stored = record("c1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->businessId(), QStringLiteral("negocio-1"));
    EXPECT_EQ(stored->ticketId(), QStringLiteral("ticket-1"));
    EXPECT_EQ(stored->cashSessionId(), std::nullopt);
    EXPECT_EQ(stored->state(), QStringLiteral("pending"));
    // The column is compared in whole seconds only; the 250 milliseconds of the sending time are
    // checked in the payload text below.
    EXPECT_EQ(stored->createdAt().toSecsSinceEpoch(), order.sentAt().toSecsSinceEpoch());
    // Chopping the closing brace leaves the object open, so that the same text can be finished in
    // two ways: with the mark for the local record and with a bare brace for the upload. Comparing
    // whole texts also fixes the order of the keys.
    const QString row =
        dumpJson(order.toJson()).chopped(1) +
        QStringLiteral(R"(,"business_id":"negocio-1","created_at":"2026-12-14T12:00:05.250Z")");
    EXPECT_EQ(stored->payload(), row + QStringLiteral(R"(,"local_lan_pending":true})"));

    const QList<OutboxOp> operations = queued();
    ASSERT_EQ(operations.size(), 1);
    EXPECT_EQ(operations.first().entity(), QStringLiteral("kitchen_orders"));
    EXPECT_EQ(operations.first().payloadJson(), row + u'}') << "the mark never leaves the device";
    EXPECT_EQ(dumpJson(KitchenOrderStore::rowOf(order, "negocio-1")), row + u'}');
}

// The exception is thrown after the store has done its writes, so the empty tables show that the
// record and the queued row belong to the caller's transaction and are rolled back together.
TEST_F(KitchenOrderStoreTest, AFailingTransactionStoresAndQueuesNothing) {
    EXPECT_THROW(awaitTask(database->transaction([&](Transaction& transaction) {
                     store.upsertWithin(transaction, testKitchenOrder("c1"), true, true);
                     throw StateError(QStringLiteral("falla el evento"));
                 })),
                 StateError);
    EXPECT_FALSE(record("c1"));
    EXPECT_TRUE(queued().isEmpty());
}

// The display's version has the same items and a later status, so it covers the stored order and
// nothing is left to deliver. The one queued operation comes from the first upsert, which asked
// for the upload.
TEST_F(KitchenOrderStoreTest, TheDisplayStartingAnOrderClearsTheMark) {
    upsert(testKitchenOrder("c1"), true, true);
    const auto [merged, changed] =
        awaitTask(store.applyFromKitchen(withStatus(testKitchenOrder("c1"), KitchenStatus::preparing)));
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged.status(), KitchenStatus::preparing);
    const auto stored = read("c1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->order.status(), KitchenStatus::preparing);
    EXPECT_FALSE(stored->lanPending);
    EXPECT_EQ(record("c1")->state(), QStringLiteral("preparing"));
    EXPECT_EQ(queued().size(), 1) << "a version from the display is not uploaded";
}

// The display sends two versions that lack the local void. The pending one adds nothing to the
// stored copy, so it counts as unchanged. The preparing one moves the status on, but the merge
// keeps the void; as that version still does not cover the stored order, the mark has to stay or
// the void would never be delivered.
TEST_F(KitchenOrderStoreTest, ALocalVoidSurvivesTheDisplaysOlderVersionAndKeepsTheMark) {
    const KitchenOrder sent = testKitchenOrder("c1");
    upsert(sent, true, true);
    upsert(sent.voidItems({"c1-a"}), true, true);

    const auto [unchangedOrder, unchanged] = awaitTask(store.applyFromKitchen(sent));
    EXPECT_FALSE(unchanged);
    EXPECT_TRUE(unchangedOrder.items().first().voided());

    const auto [moved, changed] =
        awaitTask(store.applyFromKitchen(withStatus(sent, KitchenStatus::preparing)));
    EXPECT_TRUE(changed) << "the display moved the status on";
    EXPECT_TRUE(moved.items().first().voided());
    const auto stored = read("c1");
    EXPECT_TRUE(stored->lanPending) << "the display has not seen the void yet";
    EXPECT_EQ(stored->order.status(), KitchenStatus::preparing);
    // The limit is the order's own sending time, so this also shows that an order sent exactly at
    // the limit is included.
    EXPECT_EQ(idsOf(awaitTask(store.pendingDelivery(sent.sentAt()))), QStringList{"c1"});
}

TEST_F(KitchenOrderStoreTest, AnOrderNewToTheStoreIsKeptAsTheDisplaySentIt) {
    const KitchenOrder fromDisplay = testKitchenOrder("c9");
    // With no stored copy to merge with, the incoming version counts as a change and the mark
    // starts as false.
    const auto [stored, changed] = awaitTask(store.applyFromKitchen(fromDisplay));
    EXPECT_TRUE(changed);
    EXPECT_EQ(stored, fromDisplay);
    EXPECT_FALSE(read("c9")->lanPending);

    // The same version again, with only a category the store lacks: unchanged, and not written.
    KitchenOrder::Fields fields = fromDisplay.fields();
    fields.items[1] = fields.items[1]._withCategory(QStringLiteral("bebidas"));
    const auto [again, changedAgain] = awaitTask(store.applyFromKitchen(KitchenOrder(fields)));
    EXPECT_FALSE(changedAgain);
    // Looks at the raw payload because the answered flag alone would not reveal a write that
    // happened anyway.
    EXPECT_FALSE(record("c9")->payload().contains("bebidas"));
}

// The second upsert of "c1" gives no mark, so the stored true survives even though the status
// moves to ready. "c2" has neither a given nor a stored mark and falls back to false. No call asks
// for an upload, so the outbox stays empty.
TEST_F(KitchenOrderStoreTest, PulledVersionsKeepTheMarkAndQueueNothing) {
    upsert(testKitchenOrder("c1"), true);
    upsert(withStatus(testKitchenOrder("c1"), KitchenStatus::ready));
    EXPECT_TRUE(read("c1")->lanPending);
    EXPECT_EQ(read("c1")->order.status(), KitchenStatus::ready);

    upsert(testKitchenOrder("c2"));
    EXPECT_FALSE(read("c2")->lanPending);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(KitchenOrderStoreTest, ListsSelectByTimeStatusTicketAndBusiness) {
    upsert(sentHoursAgo("preparing-30h", 30, KitchenStatus::preparing));
    upsert(sentHoursAgo("ready-13h", 13, KitchenStatus::ready));
    upsert(sentHoursAgo("pending-49h", 49));
    upsert(sentHoursAgo("ready-1h", 1, KitchenStatus::ready));
    upsert(sentHoursAgo("pending-2h", 2), true);
    upsert(sentHoursAgo("pending-4h", 4), true);
    writeRaw("otro", "negocio-2", dumpJson(KitchenOrderStore::rowOf(sentHoursAgo("otro", 1), "negocio-2")));

    // With a limit of 12 hours, "preparing-30h" is listed because it is not ready and younger than
    // 48 hours. "ready-13h" is too old for the limit and already ready, "pending-49h" is past the
    // 48 hours, and "otro" belongs to another business. The result runs from the oldest to the
    // newest.
    EXPECT_EQ(idsOf(awaitTask(store.recent(now.addSecs(-12 * 3600)))),
              (QStringList{"preparing-30h", "pending-4h", "pending-2h", "ready-1h"}));
    // Two orders carry the mark, but "pending-4h" was sent before the limit of 3 hours.
    EXPECT_EQ(idsOf(awaitTask(store.pendingDelivery(now.addSecs(-3 * 3600)))), QStringList{"pending-2h"});
    // Ticket lists have no time limit, so even the 49-hour-old order appears. The answer follows
    // the sending time, not the order in which the tickets were asked for.
    EXPECT_EQ(idsOf(awaitTask(store.forTickets({"ticket-ready-13h", "ticket-otro", "ticket-pending-49h"}))),
              (QStringList{"pending-49h", "ready-13h"}));
    // No tickets means no orders, not an unrestricted list.
    EXPECT_TRUE(awaitTask(store.forTickets({})).isEmpty());
}

// A sync reads only the orders it pulled: the ids narrow what the time and ticket rules select and
// never add to it, and a damaged record fails the read whether or not it was asked for.
TEST_F(KitchenOrderStoreTest, ListsNarrowedToSomeIdsKeepTheirRulesAndStillFailOnDamage) {
    upsert(sentHoursAgo("ready-13h", 13, KitchenStatus::ready));
    upsert(sentHoursAgo("pending-2h", 2));
    upsert(sentHoursAgo("pending-4h", 4));
    writeRaw("otro", "negocio-2", dumpJson(KitchenOrderStore::rowOf(sentHoursAgo("otro", 1), "negocio-2")));
    const QDateTime since = now.addSecs(-12 * 3600);
    const QStringList tickets{"ticket-ready-13h", "ticket-pending-2h", "ticket-otro"};

    // In the first case each list drops ids for its own reason: "ready-13h" is outside the time
    // rule of the recent orders, the ticket of "pending-4h" is not asked for, "otro" is of another
    // business and "nadie" does not exist. The last case shows that an empty set selects nothing,
    // unlike an absent one, which does not narrow at all.
    const struct {
        QSet<QString> among;
        QStringList recent;
        QStringList forTickets;
    } cases[] = {
        {{"pending-4h", "ready-13h", "otro", "nadie"}, {"pending-4h"}, {"ready-13h"}},
        {{"pending-2h"}, {"pending-2h"}, {"pending-2h"}},
        {{}, {}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QStringList(each.among.cbegin(), each.among.cend()).join(u',').toStdString());
        EXPECT_EQ(idsOf(awaitTask(store.recent(since, each.among))), each.recent);
        EXPECT_EQ(idsOf(awaitTask(store.forTickets(tickets, each.among))), each.forTickets);
    }

    // Valid JSON, but an array instead of an object. The time rule selects the record, so the read
    // fails although only "pending-2h" was asked for.
    writeRaw("rota", "negocio-1", "[1,2]");
    EXPECT_THROW(awaitTask(store.recent(since, QSet<QString>{"pending-2h"})), FormatError);
}

// Separates two kinds of bad record. An object that lacks fields of an order reads as none, is
// left out of lists and can be replaced by a version from the display. A payload that is not an
// object raises an error in every call tried here.
TEST_F(KitchenOrderStoreTest, UnreadableRecordsAreSkippedAndDamagedOnesFail) {
    writeRaw("c1", "negocio-1", R"({"id":"c1","ticket_id":"ticket-1"})");
    EXPECT_FALSE(read("c1"));
    EXPECT_TRUE(awaitTask(store.forTickets({"ticket-c1"})).isEmpty());
    const auto [stored, changed] = awaitTask(store.applyFromKitchen(testKitchenOrder("c1")));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(read("c1")->lanPending);

    writeRaw("c2", "negocio-1", "[1,2]");
    EXPECT_THROW(awaitTask(store.recent(now.addSecs(-3600))), FormatError);
    // The upsert has to read the stored copy before it can merge, so a damaged record stops the
    // write instead of being overwritten.
    EXPECT_THROW(upsert(testKitchenOrder("c2")), FormatError);
}

} // namespace
} // namespace tepali
