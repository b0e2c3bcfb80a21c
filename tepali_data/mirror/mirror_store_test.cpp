/*
 * Checks `MirrorStore` on a temporary database and `SyncPuller::_seq` on rows made by hand. The
 * fixture writes rows directly with `put`, without a puller, and reads them back through the store
 * or, for the sequence number, from the table. Comparing payloads as text checks the order of the
 * keys along with the values.
 */
#include "tepali_data/mirror/mirror_store.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/mirror/sync_puller.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;

class MirrorStoreTest : public ::testing::Test {
protected:
    // The order of these members matters: each is built from the one above it, and destruction
    // runs the other way, so the store and the fixture's hold on the database go before the file.
    TemporaryDatabase file;
    std::shared_ptr<TepaliLocalDatabase> database = file.open();
    MirrorStore mirror{database};

    // The payload is not checked here, which lets a test store a row that the reader must reject.
    void put(const QString& table, const QString& id, const QString& payload, qint64 seq = 1) {
        auto body = [database = database, table, id, payload, seq](Transaction& transaction) {
            database->mirrorRows().upsert(transaction,
                                          MirrorRowsCompanion::insert(table, id, "b1", seq, payload));
        };
        awaitTask(database->transaction(std::move(body)));
    }

    // Gives a null value when no row has the id, so a comparison with an expected number then
    // fails instead of passing by accident.
    Json row(const QString& table, const QString& id) {
        for (const Json& candidate : awaitTask(mirror.rows(table))) {
            if (candidate.value("id", "") == id.toStdString()) {
                return candidate;
            }
        }
        return Json();
    }

    // The row must exist, since the result of `selectFirst` is dereferenced without a check.
    qint64 seqOf(const QString& table, const QString& id) {
        auto body = [database = database, table, id](Transaction& transaction) {
            return database->mirrorRows()
                .selectFirst(transaction, QStringLiteral("WHERE entity = ? AND id = ?"), {table, id})
                ->syncSeq();
        };
        return awaitTask(database->transaction(std::move(body)));
    }
};

TEST_F(MirrorStoreTest, RowsAreReadPerTableKeepingTheirKeysInOrder) {
    put("products", "p1", R"({"id":"p1","name":"Lomo","price_cents":2500})");
    put("products", "p2", R"({"id":"p2","name":"Ají"})");
    put("workers", "w1", R"({"id":"w1"})");

    const QList<Json> products = awaitTask(mirror.rows(QStringLiteral("products")));
    ASSERT_EQ(products.size(), 2);
    EXPECT_EQ(dumpJson(row("products", "p1")),
              QStringLiteral(R"({"id":"p1","name":"Lomo","price_cents":2500})"));

    // Asked for in an order that is not alphabetical, and with "roles" holding no rows: it must
    // still be listed, with an empty result.
    const MirrorTables tables = awaitTask(mirror.rowsFor({"workers", "roles", "products"}));
    EXPECT_EQ(tables.tables(), (QStringList{"workers", "roles", "products"}));
    EXPECT_EQ(tables.rows("workers").size(), 1);
    EXPECT_TRUE(tables.rows("roles").isEmpty());

    // Valid JSON but not an object. It has to fail the read of the whole table, although "w1" is
    // still fine.
    put("workers", "w2", R"(["not", "an", "object"])");
    EXPECT_TRUE(awaitError<FormatError>(mirror.rows(QStringLiteral("workers"))));
}

TEST_F(MirrorStoreTest, PatchOverlaysFieldsOnTheStoredPayloadOnly) {
    // 77 differs from the default of 1, so the check below would notice if a patch rewrote the
    // sequence number.
    put("products", "p1", R"({"id":"p1","available":true,"stock_qty":3})", 77);

    awaitTask(mirror.patch(QStringLiteral("products"), QStringLiteral("p1"),
                           Json{{"available", false}, {"nuevo", 1}}));
    // No row has this id: the patch must neither fail nor insert one, which the row count at the
    // end confirms.
    awaitTask(mirror.patch(QStringLiteral("products"), QStringLiteral("nadie"), Json{{"available", false}}));

    // "available" keeps its place after "id" and the new key goes last; sorted keys would have put
    // "available" first.
    EXPECT_EQ(dumpJson(row("products", "p1")),
              QStringLiteral(R"({"id":"p1","available":false,"stock_qty":3,"nuevo":1})"));
    EXPECT_EQ(seqOf("products", "p1"), 77);
    EXPECT_EQ(awaitTask(mirror.rows(QStringLiteral("products"))).size(), 1);
}

TEST_F(MirrorStoreTest, AddStockChangesOnlyTrackedRows) {
    put("products", "tracked", R"({"id":"tracked","track_stock":true,"stock_qty":5})");
    // The fraction is dropped before the change is added: 2.9 counts as 2, and 2 + 1 = 3.
    put("products", "fraction", R"({"id":"fraction","track_stock":true,"stock_qty":2.9})");
    put("products", "untracked", R"({"id":"untracked","track_stock":false,"stock_qty":5})");
    put("products", "missing", R"({"id":"missing","stock_qty":5})");
    put("products", "textflag", R"({"id":"textflag","track_stock":"true","stock_qty":5})");
    // A quantity stored as digits is still read as a number, and the result may go below zero: 7 -
    // 9 = -2.
    put("modifier_options", "o1", R"({"id":"o1","track_stock":true,"stock_qty":"7"})");
    // Text that is no number counts as zero, so 0 + 4 = 4.
    put("modifier_options", "o2", R"({"id":"o2","track_stock":true,"stock_qty":"siete"})");

    // Each id is skipped for its own reason: flag false, flag missing, flag stored as text, and no
    // such row.
    EXPECT_FALSE(awaitTask(mirror.addStock(
        QStringLiteral("products"), {{"untracked", -1}, {"missing", -1}, {"textflag", -1}, {"ghost", 3}})));
    EXPECT_FALSE(awaitTask(mirror.addStock(QStringLiteral("products"), {{"tracked", 0}})));
    EXPECT_FALSE(awaitTask(mirror.addStock(QStringLiteral("products"), {})));
    EXPECT_TRUE(awaitTask(mirror.addStock(QStringLiteral("products"), {{"tracked", -2}, {"fraction", 1}})));
    EXPECT_TRUE(awaitTask(mirror.addStock(QStringLiteral("modifier_options"), {{"o1", -9}, {"o2", 4}})));

    EXPECT_EQ(row("products", "tracked")["stock_qty"], 3);
    EXPECT_EQ(row("products", "fraction")["stock_qty"], 3);
    EXPECT_EQ(row("products", "untracked")["stock_qty"], 5);
    EXPECT_EQ(row("products", "textflag")["stock_qty"], 5);
    EXPECT_EQ(row("modifier_options", "o1")["stock_qty"], -2);
    EXPECT_EQ(row("modifier_options", "o2")["stock_qty"], 4);
}

TEST(SyncSeqTest, ReadsWholeNumbersFractionsAndDigitTexts) {
    EXPECT_EQ(SyncPuller::_seq(Json{{"sync_seq", 42}}), 42);
    EXPECT_EQ(SyncPuller::_seq(Json{{"sync_seq", 42.9}}), 42);
    EXPECT_EQ(SyncPuller::_seq(Json{{"sync_seq", "42"}}), 42);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would give
    // 9007199254740992.
    EXPECT_EQ(SyncPuller::_seq(Json{{"sync_seq", 9007199254740993}}), 9007199254740993);
    // A missing key, a null and a boolean must all end in the same message; `true` must not pass
    // as 1.
    for (const Json& row : {Json{{"id", "x"}}, Json{{"sync_seq", nullptr}}, Json{{"sync_seq", true}}}) {
        try {
            SyncPuller::_seq(row);
            // Reached only when `_seq` did not throw, and prints the row that was wrongly
            // accepted.
            ADD_FAILURE() << row.dump();
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Fila sin «sync_seq» al sincronizar"));
        }
    }
    // The whole text has to be digits; reading the leading 4 and ignoring the rest would hide a
    // damaged row.
    EXPECT_THROW(SyncPuller::_seq(Json{{"sync_seq", "4x"}}), FormatError);
}

// Converting such a number unchecked is undefined; the row must fail like one without a sequence.
TEST(SyncSeqTest, ANumberBeyondSixtyFourBitsIsNoSequence) {
    // The first two lie outside the signed 64-bit range of about ±9.22e18. The last is 2^64 - 1,
    // which fits only the unsigned type and would turn into -1 if it were simply cast.
    for (const Json& row :
         {Json{{"sync_seq", 1e30}}, Json{{"sync_seq", -1e19}}, Json{{"sync_seq", 18446744073709551615u}}}) {
        try {
            SyncPuller::_seq(row);
            ADD_FAILURE() << row.dump();
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Fila sin «sync_seq» al sincronizar"));
        }
    }
}

} // namespace
} // namespace tepali
