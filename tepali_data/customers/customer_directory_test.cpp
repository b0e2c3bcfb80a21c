/*
 * Exercises loading and saving customers against a temporary database, with a real mirror and
 * outbox. Tests either plant mirror rows directly through put, to set up sequences and bad data,
 * or go through save and then inspect the mirror rows and the queued operations. A fixed clock
 * makes the stored timestamps exact, and the outbox's operation-name callback doubles as a switch
 * for simulating a failure. Tasks are awaited one after another, so each step sees the result of
 * the one before.
 */
#include "tepali_data/customers/customer_directory.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <QTimeZone>

#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/temporary_database.h"
#include "testing/captured_warnings.h"

namespace tepali {
namespace {

using test::awaitTask;

// Member order matters: the initialisers use members declared above them, so the database needs
// the file, and the directory needs the mirror, the outbox and the clock.
class CustomerDirectoryTest : public ::testing::Test {
protected:
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 7), QTime(9, 30), QTimeZone::utc()));
    std::shared_ptr<MirrorStore> mirror = std::make_shared<MirrorStore>(database);
    int opNumber = 0;
    // Read by the callback at each call, so a test can set it after the outbox has been built.
    bool failOutbox = false;
    std::shared_ptr<OutboxRepository> outbox = std::make_shared<OutboxRepository>(
        database,
        [this] {
            if (failOutbox) {
                throw std::runtime_error("disk full");
            }
            return QStringLiteral("op-%1").arg(++opNumber);
        },
        clock);
    CustomerDirectory directory{"b1", database, mirror, outbox, clock};

    // Writes a row straight to the mirror, bypassing save. Fields in `extra` replace the defaults,
    // so rows that don't set a document all share type 1 and number 12345678 and compete for one
    // place in the list.
    void put(const QString& id, Json extra, const QString& business = "b1") {
        Json row = {{"id", id.toStdString()},   {"business_id", business},  {"doc_type", "1"},
                    {"doc_number", "12345678"}, {"name", id.toStdString()}, {"sync_seq", 1}};
        row.update(extra);
        auto body = [database = database, id, row, business](Transaction& transaction) {
            // The companion is given sequence 1 whatever `extra` puts in the payload.
            database->mirrorRows().upsert(
                transaction, MirrorRowsCompanion::insert("customers", id, business, 1, dumpJson(row)));
        };
        awaitTask(database->transaction(std::move(body)));
    }

    QStringList listed() {
        QStringList ids;
        for (const Customer& customer : awaitTask(directory.load())) {
            ids << customer.id();
        }
        return ids;
    }

    // Reads the stored rows without going through the directory, so tests can compare the exact
    // payload text and see rows that load would hide.
    QList<MirrorRow> mirrorRows() {
        auto body = [database = database](Transaction& transaction) {
            return database->mirrorRows().select(transaction, "WHERE entity = 'customers' ORDER BY id");
        };
        return awaitTask(database->transaction(std::move(body)));
    }
};

// Each field tests one clean-up: a space inside the number, padding around the name and the email,
// a blank address and an absent phone.
Customer typed(const QString& id, const QString& number = "1234 5678") {
    return Customer(id, CustomerDocType::dni, number, "  Rosa Quispe ", QString("   "),
                    QString(" rosa@correo.pe "), std::nullopt, true);
}

TEST_F(CustomerDirectoryTest, ListsOneActiveCustomerPerDocumentOfThisBusiness) {
    put("old", {{"sync_seq", 3}});
    // The sequence is a text here, yet must still count as 7 and beat the 3 of "old".
    put("new", {{"sync_seq", "7"}});
    // With 2 against 2 the later row replaces the earlier, so "tie-2" is expected.
    put("tie-1", {{"doc_number", "20"}, {"sync_seq", 2}});
    put("tie-2", {{"doc_number", "20"}, {"sync_seq", 2}});
    // Higher sequence but inactive, so it must not hide "kept".
    put("gone", {{"doc_number", "30"}, {"sync_seq", 9}, {"active", false}});
    put("kept", {{"doc_number", "30"}, {"sync_seq", 1}});
    // Same number as "old" and "new" under another type, hence a customer of its own.
    put("ruc", {{"doc_type", "6"}, {"sync_seq", 1}});
    put("alien", {{"doc_number", "40"}}, "b2");
    // Type 9 does not read as a customer, which must cost one warning and not the whole list.
    put("broken", {{"doc_type", "9"}, {"doc_number", "50"}});
    put("Zeta", {{"doc_number", "60"}, {"name", "Zeta"}});
    const test::CapturedWarnings warnings;

    // "Zeta" leads because capitals sort before small letters; the other names equal their ids.
    EXPECT_EQ(listed(), (QStringList{"Zeta", "kept", "new", "ruc", "tie-2"}));
    EXPECT_EQ(warnings.in(QStringLiteral("tepali.database")),
              QStringList{"Left out a saved customer that does not read: broken"});
}

TEST_F(CustomerDirectoryTest, SavesTheRowToTheMirrorAndTheOutboxTogether) {
    const Customer stored = awaitTask(directory.save(typed("c1"), "w7"));
    EXPECT_EQ(stored.docNumber(), "12345678");
    EXPECT_EQ(stored.name(), "Rosa Quispe");
    EXPECT_EQ(stored.address(), std::nullopt);
    EXPECT_EQ(stored.email(), "rosa@correo.pe");

    // The closing brace is left off so that the same text serves both checks: the outbox payload
    // ends there, while the mirrored one goes on with "sync_seq".
    const QString row =
        R"({"id":"c1","business_id":"b1","doc_type":"1","doc_number":"12345678","name":"Rosa Quispe",)"
        R"("address":null,"email":"rosa@correo.pe","phone":null,"active":true,"saved_by":"w7",)"
        R"("created_at":"2026-03-07T09:30:00.000Z","updated_at":"2026-03-07T09:30:00.000Z")";
    const QList<OutboxOp> ops = awaitTask(outbox->pending());
    ASSERT_EQ(ops.size(), 1);
    EXPECT_EQ(ops[0].entity(), "customers");
    EXPECT_EQ(ops[0].payloadJson(), row + "}");
    const QList<MirrorRow> rows = mirrorRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], MirrorRow("customers", "c1", "b1", 0, row + R"(,"sync_seq":0})"));
    EXPECT_EQ(listed(), QStringList{"c1"});
}

TEST_F(CustomerDirectoryTest, SavingAgainReplacesTheMirroredRowAndQueuesAnotherOperation) {
    awaitTask(directory.save(typed("c1"), "w7"));
    // One minute in milliseconds, which moves the second save from 09:30 to 09:31.
    clock->advance(60'000);
    awaitTask(directory.save(Customer("c1", CustomerDocType::ruc, "20100070970", "Gloria", std::nullopt,
                                      std::nullopt, QString("999"), true),
                             "w8"));
    const QList<MirrorRow> rows = mirrorRows();
    ASSERT_EQ(rows.size(), 1);
    const Json payload = *parseJson(rows[0].payload());
    EXPECT_EQ(payload["doc_type"], "6");
    EXPECT_EQ(payload["phone"], "999");
    // The second save replaces the whole payload, its creation time included.
    EXPECT_EQ(payload["created_at"], "2026-03-07T09:31:00.000Z");
    // The mirror holds one row per id, but the queue keeps both saves as separate operations.
    EXPECT_EQ(awaitTask(outbox->pendingCount()), 2);
}

// The local row has sequence 0 against the server's 4, so the list shows the server's row although
// the save succeeded.
TEST_F(CustomerDirectoryTest, ALocalSaveStaysHiddenBehindANewerServerRowOfTheSameDocument) {
    put("server", {{"sync_seq", 4}});
    awaitTask(directory.save(typed("local", "12345678"), "w7"));
    EXPECT_EQ(listed(), QStringList{"server"});
}

// The mirror upsert comes first in the transaction, so an empty mirror afterwards shows that it
// was rolled back and not merely never reached.
TEST_F(CustomerDirectoryTest, AFailedQueueLeavesNoMirroredCopy) {
    failOutbox = true;
    EXPECT_THROW(awaitTask(directory.save(typed("c1"), "w7")), std::exception);
    EXPECT_TRUE(mirrorRows().isEmpty());
    EXPECT_EQ(awaitTask(outbox->pendingCount()), 0);
}

} // namespace
} // namespace tepali
