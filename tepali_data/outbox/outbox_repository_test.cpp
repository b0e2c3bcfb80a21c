/*
 * Checks the outbox against a real database file, from queueing through acceptance or refusal to
 * the keys used by a pull. A fixed clock and a counting id source make ids and times predictable,
 * so in tests that only enqueue, operation "op-0003" is also row number 3. Most tests queue rows,
 * mark some of them by those ids, and compare what the repository then reports; `allOps` reads the
 * table itself, whatever state the operations are in.
 */
#include "tepali_data/outbox/outbox_repository.h"

#include <atomic>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitTask;

// The key order matters, because one test compares the stored payload as text and the JSON keeps
// the order of insertion.
Json row(const QString& id) {
    return Json{{"id", id}, {"business_id", "b1"}, {"total", 1250}};
}

// Members are initialized in the order declared: the file, the database opened from it, then the
// clock and counter, and last the outbox that uses them. Moving `outbox` up would hand it members
// not yet built.
class OutboxRepositoryTest : public ::testing::Test {
protected:
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    // The 750 milliseconds are there to be lost: stored times come back in whole seconds.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 7, 1), QTime(9, 15, 30, 750)));
    // Atomic because ids are made on the database worker, and shared so that the id source holds
    // its own reference to the counter.
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
    // The number is padded to four digits with zeros, so the first id is "op-0001".
    OutboxRepository outbox{
        database, [made = made] { return QStringLiteral("op-%1").arg(++*made, 4, 10, QChar(u'0')); }, clock};

    QString enqueue(const QString& rowId, const QString& entity = QStringLiteral("tickets")) {
        return awaitTask(outbox.enqueue(entity, row(rowId)));
    }

    QList<OutboxOp> allOps() {
        auto body = [this](Transaction& transaction) {
            return database->outboxOps().select(transaction, QStringLiteral("ORDER BY rowid"));
        };
        return awaitTask(database->transaction(std::move(body)));
    }

    QStringList ids(const QList<OutboxOp>& ops) {
        QStringList result;
        for (const OutboxOp& op : ops) {
            result.append(op.id());
        }
        return result;
    }
};

TEST_F(OutboxRepositoryTest, EnqueueStoresTheRowWaitingWithNoAttempts) {
    EXPECT_EQ(enqueue(QStringLiteral("t1")), QStringLiteral("op-0001"));
    // The clock's 09:15:30.750 is expected back as 09:15:30. The stored time is UTC, but
    // `QDateTime` compares instants, so a local time can stand on the expected side.
    EXPECT_EQ(allOps(), QList<OutboxOp>({OutboxOp(
                            QStringLiteral("op-0001"), QStringLiteral("tickets"),
                            QStringLiteral(R"({"id":"t1","business_id":"b1","total":1250})"),
                            QDateTime(QDate(2026, 7, 1), QTime(9, 15, 30)), 0, std::nullopt, std::nullopt)}));
}

TEST_F(OutboxRepositoryTest, RowWithoutIdOrBusinessIdIsRefusedAndNothingIsStored) {
    // Covers a null "business_id", a missing "id", a null "id", and an array, which is not an
    // object even though it holds both texts.
    const std::vector<Json> rows = {Json{{"id", "t1"}, {"business_id", nullptr}}, Json{{"business_id", "b1"}},
                                    Json{{"id", nullptr}, {"business_id", "b1"}}, Json::array({"t1", "b1"})};
    for (const Json& bad : rows) {
        try {
            awaitTask(outbox.enqueue(QStringLiteral("tickets"), bad));
            // Reached only when no exception was thrown; it prints the row that was wrongly
            // accepted.
            ADD_FAILURE() << bad.dump();
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("La fila debe incluir id y business_id"));
        }
    }
    EXPECT_TRUE(allOps().isEmpty());
}

// A refused operation must take the caller's local change down with it.
TEST_F(OutboxRepositoryTest, EnqueueInsideACallersTransactionFailsItWhole) {
    auto body = [this](Transaction& transaction) {
        database->deviceSettings().upsert(
            transaction,
            DeviceSettingsCompanion::insert(QStringLiteral("last_receipt"), QStringLiteral("P01-000001")));
        // This operation is valid and is written before the next one fails for want of a
        // "business_id". Both it and the setting must be gone afterwards, which the two checks at
        // the end confirm.
        outbox.enqueueWithin(transaction, QStringLiteral("receipts"), row(QStringLiteral("r1")));
        outbox.enqueueWithin(transaction, QStringLiteral("receipts"), Json{{"id", "r2"}});
    };
    EXPECT_THROW(awaitTask(database->transaction(std::move(body))), InvalidArgumentError);
    auto settings = [this](Transaction& transaction) {
        return database->deviceSettings().count(transaction);
    };
    EXPECT_EQ(awaitTask(database->transaction(std::move(settings))), 0);
    EXPECT_TRUE(allOps().isEmpty());
}

TEST_F(OutboxRepositoryTest, PendingPagesByHundredInQueueOrderAndSkipsAccepted) {
    auto body = [this](Transaction& transaction) {
        // Of the 152 queued operations two are then accepted, leaving 150: a full page from
        // op-0003 to op-0102, and a second of 50 from op-0103 to op-0152.
        for (int index = 1; index <= 152; ++index) {
            outbox.enqueueWithin(transaction, QStringLiteral("tickets"), row(QString::number(index)));
        }
    };
    awaitTask(database->transaction(std::move(body)));
    awaitTask(outbox.markSynced({QStringLiteral("op-0001"), QStringLiteral("op-0002")}, clock->now()));

    const QList<OutboxOp> first = awaitTask(outbox.pending(0));
    ASSERT_EQ(first.size(), 100);
    EXPECT_EQ(first.first().id(), QStringLiteral("op-0003"));
    const QList<OutboxOp> rest = awaitTask(outbox.pending(100));
    ASSERT_EQ(rest.size(), 50);
    EXPECT_EQ(rest.first().id(), QStringLiteral("op-0103"));
    EXPECT_EQ(rest.last().id(), QStringLiteral("op-0152"));
    // Skipping exactly as many as are waiting gives an empty list, not an error.
    EXPECT_TRUE(awaitTask(outbox.pending(150)).isEmpty());
    EXPECT_EQ(awaitTask(outbox.pendingCount()), 150);
}

TEST_F(OutboxRepositoryTest, MarkSyncedSetsOnlyTheTimeInUtc) {
    enqueue(QStringLiteral("t1"));
    enqueue(QStringLiteral("t2"));
    const QDateTime accepted(QDate(2026, 7, 1), QTime(10, 0, 0, 400));
    // The unknown id in the same set matches nothing and does not stop op-0002 from being marked.
    awaitTask(outbox.markSynced({QStringLiteral("op-0002"), QStringLiteral("desconocida")}, accepted));
    const QList<OutboxOp> ops = allOps();
    EXPECT_EQ(ops.at(0).syncedAt(), std::nullopt);
    // The 400 milliseconds of the acceptance time are dropped in storage, as with the queueing
    // time.
    EXPECT_EQ(ops.at(1).syncedAt(), QDateTime(QDate(2026, 7, 1), QTime(10, 0)));
    EXPECT_EQ(ops.at(1).attempts(), 0);
    EXPECT_EQ(ids(awaitTask(outbox.pending())), QStringList{QStringLiteral("op-0001")});
}

TEST_F(OutboxRepositoryTest, EmptyAcceptedSetIssuesNoStatement) {
    awaitTask(database->close());
    // A statement would fail on the closed database.
    EXPECT_NO_THROW(awaitTask(outbox.markSynced({}, clock->now())));
}

TEST_F(OutboxRepositoryTest, RefusalsCountUpKeepTheLatestMessageAndAcceptanceClearsThem) {
    enqueue(QStringLiteral("t1"));
    awaitTask(outbox.markFailed(QStringLiteral("op-0001"), QStringLiteral("Precio inválido")));
    awaitTask(outbox.markFailed(QStringLiteral("op-0001"), QStringLiteral("Ticket cerrado")));
    // No operation has this id, so the counts and message checked below must come from the two
    // calls before it.
    awaitTask(outbox.markFailed(QStringLiteral("desconocida"), QStringLiteral("x")));
    const OutboxOp op = allOps().constFirst();
    EXPECT_EQ(op.attempts(), 2);
    EXPECT_EQ(op.lastError(), QStringLiteral("Ticket cerrado"));
    EXPECT_EQ(op.syncedAt(), std::nullopt);
    // Operations are counted here, not refusals: two refusals of op-0001 still give 1.
    EXPECT_EQ(awaitTask(outbox.rejectedCount()), 1);
    EXPECT_EQ(awaitTask(outbox.pendingCount()), 1);

    // Acceptance sets only the time. The operation leaves both counts and the last rejection
    // because it no longer waits, not because its attempts or message were erased.
    awaitTask(outbox.markSynced({QStringLiteral("op-0001")}, clock->now()));
    EXPECT_EQ(awaitTask(outbox.rejectedCount()), 0);
    EXPECT_EQ(awaitTask(outbox.pendingCount()), 0);
    EXPECT_EQ(awaitTask(outbox.lastRejection()), std::nullopt);
}

TEST_F(OutboxRepositoryTest, LastRejectionIsTheRefusedOperationQueuedLast) {
    EXPECT_EQ(awaitTask(outbox.lastRejection()), std::nullopt);
    enqueue(QStringLiteral("t1"));
    enqueue(QStringLiteral("t2"));
    enqueue(QStringLiteral("t3"));
    awaitTask(outbox.markFailed(QStringLiteral("op-0002"), QStringLiteral("segunda")));
    // Refused later than op-0002 but queued before it, so its message must not be the one
    // reported.
    awaitTask(outbox.markFailed(QStringLiteral("op-0001"), QStringLiteral("primera")));
    EXPECT_EQ(awaitTask(outbox.lastRejection()), QStringLiteral("segunda"));
    EXPECT_EQ(awaitTask(outbox.rejectedCount()), 2);
}

TEST_F(OutboxRepositoryTest, HighWaterAndKeysQueuedAfterIt) {
    // An empty table gives 0, lower than the first row number SQLite assigns.
    EXPECT_EQ(awaitTask(outbox.highWater()), 0);
    enqueue(QStringLiteral("t1"));
    enqueue(QStringLiteral("t2"));
    enqueue(QStringLiteral("t3"));
    const qint64 mark = awaitTask(outbox.highWater());
    EXPECT_EQ(mark, 3);

    enqueue(QStringLiteral("i9"), QStringLiteral("ticket_items"));
    // Queues t1 a second time, now as row 5. Its first operation, row 1, lies below the mark of 3,
    // so only this one can bring t1 into the result.
    enqueue(QStringLiteral("t1"));
    // Both later operations are accepted before the keys are read, yet they must still appear. The
    // rows t2 and t3 stay out because their operations lie at or below the mark.
    awaitTask(outbox.markSynced({QStringLiteral("op-0004"), QStringLiteral("op-0005")}, clock->now()));
    const QSet<OutboxRowKey> expected = {{QStringLiteral("ticket_items"), QStringLiteral("i9")},
                                         {QStringLiteral("tickets"), QStringLiteral("t1")}};
    EXPECT_EQ(awaitTask(outbox.keysAfter(mark)), expected);
}

TEST_F(OutboxRepositoryTest, PendingKeysSkipUnreadablePayloadsAndAcceptedOperations) {
    enqueue(QStringLiteral("t1"));
    enqueue(QStringLiteral("t2"));
    awaitTask(outbox.markSynced({QStringLiteral("op-0002")}, clock->now()));
    auto body = [this](Transaction& transaction) {
        // Written straight to the table, since `enqueue` would refuse the array and cannot produce
        // broken text. The three payloads are text that does not parse, an object whose "id" is a
        // number, and an array.
        for (const auto& [id, payload] : {std::pair{"raw-1", "{roto"}, std::pair{"raw-2", R"({"id":7})"},
                                          std::pair{"raw-3", R"(["x"])"}}) {
            database->outboxOps().insert(
                transaction, OutboxOpsCompanion::insert(QString::fromLatin1(id), QStringLiteral("tickets"),
                                                        QString::fromLatin1(payload), clock->now()));
        }
    };
    awaitTask(database->transaction(std::move(body)));
    const QSet<OutboxRowKey> expected = {{QStringLiteral("tickets"), QStringLiteral("t1")}};
    EXPECT_EQ(awaitTask(outbox.pendingKeys()), expected);
    // Starting from 0 reads the whole table, so the accepted t2 is included here though
    // `pendingKeys` leaves it out. The three raw rows give no key in either call.
    EXPECT_EQ(awaitTask(outbox.keysAfter(0)),
              QSet<OutboxRowKey>({{QStringLiteral("tickets"), QStringLiteral("t1")},
                                  {QStringLiteral("tickets"), QStringLiteral("t2")}}));
}

} // namespace
} // namespace tepali
