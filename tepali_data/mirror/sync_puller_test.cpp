/*
 * Runs the puller against a fake server and a local database, and checks three things after each
 * pull: the report, the mirrored rows with their cursors, and the requests the server received.
 * Most tests fill server tables with consecutive sequences, so the expected cursors and page
 * bounds follow by arithmetic from the first sequence and the page size of 500. Faults are queued
 * on the server before the pull they should hit. Tests that loop over cases build a separate world
 * for each one, so no cursor or row carries over.
 */
#include "tepali_data/mirror/sync_puller.h"

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/mirror/mirror_tables.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

const QString kBusiness = QStringLiteral("b1");

// Members are initialized in declaration order, so `world` must stay first: the source, the puller
// and the mirror are all built from it.
class SyncPullerTest : public ::testing::Test {
protected:
    test::LinkedWorld world;
    std::shared_ptr<SupabasePullSource> source = std::make_shared<SupabasePullSource>(world.client);
    SyncPuller puller{world.database, source};
    MirrorStore mirror{world.database};

    // Every fetch demands a session, so without this sign-in each pull would fail before its first
    // request.
    void SetUp() override { awaitTask(world.client->auth().signInAnonymously()); }

    // Adds `count` rows with consecutive sequences, each id ending in its sequence: a first
    // sequence of 10 gives "products-10", "products-11" and so on. Deletion tests rely on that id
    // pattern to name a row.
    void putRows(const QString& table, int count, qint64 firstSeq = 1, const QString& business = kBusiness) {
        QList<Json> rows;
        for (int i = 0; i < count; ++i) {
            rows << Json{
                {"id", QStringLiteral("%1-%2").arg(table).arg(firstSeq + i)},
                {"business_id", business},
                {"name", QStringLiteral("Fila %1").arg(i)},
                {"sync_seq", firstSeq + i},
            };
        }
        world.server.tables().put(table, rows);
    }

    // `seq` is the deletion's own place in the log, not the sequence of the row it names.
    void putDeletion(qint64 seq, const QString& entity, const QString& rowId) {
        world.server.tables().put(kDeletedRowsTable, Json{
                                                         {"id", QStringLiteral("d%1").arg(seq)},
                                                         {"business_id", kBusiness},
                                                         {"entity", entity},
                                                         {"row_id", rowId},
                                                         {"sync_seq", seq},
                                                     });
    }

    qint64 cursorOf(const QString& table) { return awaitTask(puller.cursor(table)); }
    qsizetype mirrored(const QString& table) { return awaitTask(mirror.rows(table)).size(); }
    // The filter arrives as text such as "gt.1009"; dropping its first three characters leaves the
    // cursor the request was made with. `index` counts requests to this table from 0.
    qint64 requestedAfter(const QString& table, qsizetype index) {
        const QUrlQuery query = world.server.requestsTo(QStringLiteral("/rest/v1/") + table).at(index).query;
        return query.queryItemValue(QStringLiteral("sync_seq")).mid(3).toLongLong();
    }
};

TEST_F(SyncPullerTest, AFullPullStoresEveryPageAndAppliesTheDeletionLog) {
    world.server.tables().put(QStringLiteral("businesses"),
                              Json{{"id", kBusiness}, {"name", "Rosa"}, {"sync_seq", 1}});
    // Sequences 10 to 5009, which fill exactly ten pages.
    putRows(QStringLiteral("products"), 5000, 10);
    putRows(QStringLiteral("workers"), 3, 20000);
    // Another business's rows, with higher sequences: had the filter let them in, the products
    // cursor would end at 30003 instead of 5009.
    putRows(QStringLiteral("products"), 4, 30000, QStringLiteral("otro"));
    putDeletion(40000, QStringLiteral("products"), QStringLiteral("products-10"));
    // Names a row that was not mirrored; it still counts as an applied deletion and moves the
    // log's cursor.
    putDeletion(40001, QStringLiteral("workers"), QStringLiteral("nunca-estuvo"));

    const PullReport report = awaitTask(puller.pullAll(kBusiness));

    // 5004 is 1 business, 3 workers and 5000 products. One product is then removed by the log,
    // which leaves 4999 mirrored without lowering the count of rows stored.
    EXPECT_EQ(report, (PullReport{5004, 2}));
    EXPECT_EQ(mirrored(QStringLiteral("products")), 4999);
    EXPECT_EQ(mirrored(QStringLiteral("workers")), 3);
    EXPECT_EQ(cursorOf(QStringLiteral("products")), 5009);
    EXPECT_EQ(cursorOf(kDeletedRowsTable), 40001);
    // Ten full pages, then the empty page that ends the table.
    EXPECT_EQ(world.server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 11);
    // The third request follows two pages of 500 that began at 10, so it asks for what lies above
    // 1009.
    EXPECT_EQ(requestedAfter(QStringLiteral("products"), 2), 1009);

    // The business row is read by its own id, never by a business column it does not have.
    const QUrlQuery businessRead =
        world.server.requestsTo(QStringLiteral("/rest/v1/businesses")).constFirst().query;
    EXPECT_EQ(businessRead.queryItemValue(QStringLiteral("id")), QStringLiteral("eq.b1"));
    EXPECT_FALSE(businessRead.hasQueryItem(QStringLiteral("business_id")));
    EXPECT_EQ(businessRead.queryItemValue(QStringLiteral("order")), QStringLiteral("sync_seq.asc.nullslast"));
    EXPECT_EQ(businessRead.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));

    // A second pull asks only for what is newer and finds nothing.
    EXPECT_EQ(awaitTask(puller.pullAll(kBusiness)), (PullReport{0, 0}));
}

// A connection lost in the middle of page 3 must keep pages 1-2 with their cursor and nothing of
// page 3; the next pull goes on from there.
TEST_F(SyncPullerTest, ALostPageKeepsTheEarlierOnesAndTheNextPullResumes) {
    putRows(QStringLiteral("workers"), 2, 1);
    putRows(QStringLiteral("products"), 5000, 10);
    // The 2 lets the first two product requests through, so the cut body hits the third.
    world.server.addFault({QStringLiteral("/rest/v1/products"), Fault::cutBody(), 2});

    EXPECT_TRUE(awaitError<ConnectionLostError>(puller.pullAll(kBusiness)));

    // Workers come before products in the pull order, so they were already committed when the
    // connection broke.
    EXPECT_EQ(mirrored(QStringLiteral("workers")), 2);
    EXPECT_EQ(mirrored(QStringLiteral("products")), 1000);
    EXPECT_EQ(cursorOf(QStringLiteral("products")), 1009);

    const PullReport resumed = awaitTask(puller.pullAll(kBusiness));
    // Only the 4000 products still to come are counted; the workers' cursor already covers both of
    // their rows.
    EXPECT_EQ(resumed.rowsStored, 4000);
    EXPECT_EQ(mirrored(QStringLiteral("products")), 5000);
    EXPECT_EQ(cursorOf(QStringLiteral("products")), 5009);
    // Requests 0 to 2 belong to the failed pull, so index 3 is the first of the resumed one. It
    // repeats the bound of the page that was lost.
    EXPECT_EQ(requestedAfter(QStringLiteral("products"), 3), 1009);
}

TEST_F(SyncPullerTest, ExactlyOneFullPageIsAskedForAgainAfterItsLastRow) {
    putRows(QStringLiteral("products"), 500, 1);
    EXPECT_EQ(awaitTask(puller.pullAll(kBusiness)).rowsStored, 500);
    // A full page cannot show that the table has ended, so a second, empty answer is needed to
    // stop.
    ASSERT_EQ(world.server.requestsTo(QStringLiteral("/rest/v1/products")).size(), 2);
    EXPECT_EQ(requestedAfter(QStringLiteral("products"), 1), 500);
}

// A row nested too deep to read is left out of its page after the server sent it: the page still
// counts as full, so the rest of the table comes, and the cursor moves past the row left out.
TEST_F(SyncPullerTest, RowsTooDeepToReadLeaveTheRestOfTheTableToCome) {
    // An empty list stands for the whole first page; the loop below fills it with sequences 1 to
    // 500.
    const struct {
        const char* name;
        QList<qint64> tooDeep;
    } cases[] = {
        {"one row inside the first page", {100}},
        {"the first page's last row", {500}},
        {"the whole first page", {}},
    };
    Json deep = Json::array();
    // Each round wraps the value in one more array, ending well beyond the depth the reader
    // accepts.
    for (int level = 0; level < kMaxJsonDepth + 10; ++level) {
        deep = Json::array({deep});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LinkedWorld fresh;
        awaitTask(fresh.client->auth().signInAnonymously());
        SyncPuller freshPuller(fresh.database, std::make_shared<SupabasePullSource>(fresh.client));
        QList<qint64> tooDeep = c.tooDeep;
        // The condition tests the case's own list, which stays empty, and not the copy being
        // filled; testing the copy would end the loop after one sequence.
        for (qint64 seq = 1; c.tooDeep.isEmpty() && seq <= SyncPuller::kPageSize; ++seq) {
            tooDeep << seq;
        }
        QList<Json> rows;
        for (qint64 seq = 1; seq <= 1200; ++seq) {
            Json row{{"id", QStringLiteral("p%1").arg(seq)}, {"business_id", kBusiness}, {"sync_seq", seq}};
            if (tooDeep.contains(seq)) {
                row["tags"] = deep;
            }
            rows << row;
        }
        fresh.server.tables().put(QStringLiteral("products"), rows);

        // The target of 1300 lies above the last row, 1200, so the final cursor shows that the
        // pull also raised it to the server's sequence.
        const PullReport report =
            awaitTask(freshPuller.pullChanged(kBusiness, {{QStringLiteral("products"), 1300}}));

        // Rows left out are not counted as stored: 1199 in the first two cases and 700 when the
        // whole first page is unreadable.
        EXPECT_EQ(report.rowsStored, 1200 - tooDeep.size());
        EXPECT_EQ(awaitTask(MirrorStore(fresh.database).rows(QStringLiteral("products"))).size(),
                  1200 - tooDeep.size());
        EXPECT_EQ(awaitTask(freshPuller.cursor(QStringLiteral("products"))), 1300);
        const QList<test::FakeRequest> pages = fresh.server.requestsTo(QStringLiteral("/rest/v1/products"));
        // Pages of 500, 500 and 200 sent rows. Counting only the readable ones would make the
        // first page look short and end the pull after a single request.
        ASSERT_EQ(pages.size(), 3);
        // Holds in all three cases, also where row 500 itself was left out, because the cursor
        // takes its sequence from the rows left out too.
        EXPECT_EQ(pages.at(1).query.queryItemValue(QStringLiteral("sync_seq")), QStringLiteral("gt.500"));
    }
}

// Mixes a text, a fractional number type and another text in one page; the cursor must come from
// the last one, the text "43".
TEST_F(SyncPullerTest, SequencesGivenAsTextsOrFractionsAreStoredWhole) {
    world.server.tables().put(
        QStringLiteral("roles"),
        QList<Json>{Json{{"id", "r1"}, {"business_id", kBusiness}, {"sync_seq", "41"}},
                    Json{{"id", "r2"}, {"business_id", kBusiness}, {"sync_seq", 42.0}},
                    Json{{"id", "r3"}, {"business_id", kBusiness}, {"sync_seq", "43"}}});
    awaitTask(puller.pullAll(kBusiness));
    EXPECT_EQ(cursorOf(QStringLiteral("roles")), 43);
    auto body = [](Transaction& transaction) {
        return transaction.select(
            QStringLiteral("SELECT sync_seq FROM mirror_rows WHERE entity = 'roles' ORDER BY id"));
    };
    const QList<SqlRow> stored = awaitTask(world.database->transaction(std::move(body)));
    ASSERT_EQ(stored.size(), 3);
    // Ordered by id, index 1 is r2, whose 42.0 must be stored as an integer and not as a
    // floating-point value.
    EXPECT_EQ(stored[1].value(QStringLiteral("sync_seq")), SqlValue(qint64(42)));
}

// Each case puts a good row at sequence 2 and a bad one at 3, so both arrive in the same page and
// the good one must be undone with the bad.
TEST_F(SyncPullerTest, AnUnreadableRowFailsItsWholePageAndKeepsTheCursor) {
    struct Case {
        QString table;
        Json badRow;
        QString message;
    };
    // An empty id, a numeric id and an absent field all give the same "Fila sin" message, as do a
    // sequence given as an object or a boolean.
    const QList<Case> cases{
        {"roles", Json{{"id", ""}, {"business_id", kBusiness}, {"sync_seq", 3}},
         "Fila sin «id» al sincronizar"},
        {"roles", Json{{"id", 7}, {"business_id", kBusiness}, {"sync_seq", 3}},
         "Fila sin «id» al sincronizar"},
        {"roles", Json{{"id", "r3"}, {"business_id", kBusiness}, {"sync_seq", Json{{"n", 3}}}},
         "Fila sin «sync_seq» al sincronizar"},
        {"roles", Json{{"id", "r3"}, {"business_id", kBusiness}, {"sync_seq", true}},
         "Fila sin «sync_seq» al sincronizar"},
        {kDeletedRowsTable, Json{{"id", "d3"}, {"business_id", kBusiness}, {"row_id", "x"}, {"sync_seq", 3}},
         "Fila sin «entity» al sincronizar"},
        {kDeletedRowsTable,
         Json{{"id", "d3"}, {"business_id", kBusiness}, {"entity", "roles"}, {"sync_seq", 3}},
         "Fila sin «row_id» al sincronizar"},
    };
    for (const Case& c : cases) {
        test::LinkedWorld fresh;
        awaitTask(fresh.client->auth().signInAnonymously());
        SyncPuller freshPuller(fresh.database, std::make_shared<SupabasePullSource>(fresh.client));
        // A first pull leaves r0 mirrored and the roles cursor at 1, the state each failed pull
        // must fall back to.
        fresh.server.tables().put(QStringLiteral("roles"),
                                  Json{{"id", "r0"}, {"business_id", kBusiness}, {"sync_seq", 1}});
        awaitTask(freshPuller.pullAll(kBusiness));
        // Serves both kinds of case: in "roles" it is a new row, and in the deletion log its
        // entity and row_id name r0 for removal.
        fresh.server.tables().put(c.table, Json{{"id", "ok"},
                                                {"business_id", kBusiness},
                                                {"entity", "roles"},
                                                {"row_id", "r0"},
                                                {"sync_seq", 2}});
        fresh.server.tables().put(c.table, c.badRow);

        const auto error = awaitError<FormatError>(freshPuller.pullAll(kBusiness));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), c.message);
        // The deletion log had no rows in the first pull, so its cursor is still 0.
        EXPECT_EQ(awaitTask(freshPuller.cursor(c.table)), c.table == QLatin1String("roles") ? 1 : 0);
        // One row proves the rollback either way: a kept good row would make two roles, and a kept
        // deletion of r0 would leave none.
        EXPECT_EQ(awaitTask(MirrorStore(fresh.database).rows(QStringLiteral("roles"))).size(), 1);
    }
}

TEST_F(SyncPullerTest, AChangedOnlyPullFollowsTheServerSequences) {
    putRows(QStringLiteral("products"), 3, 1);
    putRows(QStringLiteral("workers"), 2, 10);
    awaitTask(puller.pullAll(kBusiness));
    putRows(QStringLiteral("products"), 2, 20);
    putRows(QStringLiteral("workers"), 1, 30);
    putDeletion(50, QStringLiteral("products"), QStringLiteral("products-1"));
    world.server.clearRequests();

    EXPECT_FALSE(awaitTask(puller.hasChanges({})));
    // These equal the stored cursors, 3 and 11, and an equal sequence is no change.
    EXPECT_FALSE(awaitTask(puller.hasChanges({{"products", 3}, {"workers", 11}})));
    // Products are level, so the answer comes from the log alone: 50 against a cursor of 0.
    EXPECT_TRUE(awaitTask(puller.hasChanges({{"products", 3}, {kDeletedRowsTable, 50}})));

    // Products are behind the server; workers are not; roles are not mentioned at all.
    const PullReport report = awaitTask(
        puller.pullChanged(kBusiness, {{"products", 99}, {"workers", 11}, {kDeletedRowsTable, 50}}));

    // Two new products, 20 and 21, and one deletion. The mirror then holds 3 + 2 - 1 = 4 products.
    EXPECT_EQ(report, (PullReport{2, 1}));
    // The newest product has sequence 21; the cursor reaches 99 because it is raised to the
    // sequence given.
    EXPECT_EQ(cursorOf(QStringLiteral("products")), 99);
    EXPECT_EQ(cursorOf(QStringLiteral("workers")), 11);
    EXPECT_EQ(mirrored(QStringLiteral("products")), 4);
    // The server does hold a newer worker, at 30, but the pull goes by the sequences it is given,
    // and 11 is not above the cursor.
    EXPECT_TRUE(world.server.requestsTo(QStringLiteral("/rest/v1/workers")).isEmpty());
    EXPECT_TRUE(world.server.requestsTo(QStringLiteral("/rest/v1/roles")).isEmpty());
    // The raised cursor now equals 99, so the same sequences find nothing to pull.
    EXPECT_EQ(awaitTask(puller.pullChanged(kBusiness, {{"products", 99}})), (PullReport{0, 0}));
}

TEST_F(SyncPullerTest, ResetCursorsRefetchesEverythingWhileRowsStayReadable) {
    putRows(QStringLiteral("products"), 3, 1);
    putDeletion(5, QStringLiteral("products"), QStringLiteral("products-1"));
    awaitTask(puller.pullAll(kBusiness));

    awaitTask(puller.resetCursors());

    for (const QString& table : mirroredTables()) {
        EXPECT_EQ(cursorOf(table), 0) << table.toStdString();
    }
    EXPECT_EQ(cursorOf(kDeletedRowsTable), 0);
    // Resetting leaves the mirror as it was: three products less the deleted one.
    EXPECT_EQ(mirrored(QStringLiteral("products")), 2);
    // The fake server still serves products-1, so it is stored again and then removed again by the
    // log, which is read from the start too. Resetting the tables' cursors without the log's would
    // bring the deleted row back.
    EXPECT_EQ(awaitTask(puller.pullAll(kBusiness)), (PullReport{3, 1}));
    EXPECT_EQ(mirrored(QStringLiteral("products")), 2);
}

TEST_F(SyncPullerTest, FailuresOfThePageReachTheCallerUnchanged) {
    putRows(QStringLiteral("products"), 3, 1);
    // Without a count of requests to let through, the fault hits the first request for products.
    world.server.addFault({QStringLiteral("/rest/v1/products"),
                           Fault::answer(500, Json{{"code", "XX000"}, {"message", "boom"}})});
    const auto refused = awaitError<RestError>(puller.pullAll(kBusiness));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("boom"));

    // Shares the world's database and client but waits only 100 ms, which the delayed answer
    // outlasts.
    SyncPuller impatient(world.database,
                         std::make_shared<SupabasePullSource>(world.client, std::chrono::milliseconds(100)));
    world.server.addFault({QStringLiteral("/rest/v1/products"), Fault::delay(1000)});
    EXPECT_TRUE(awaitError<TimeoutError>(impatient.pullAll(kBusiness)));
    // Neither failure stored a page, so products would still be read from the beginning.
    EXPECT_EQ(cursorOf(QStringLiteral("products")), 0);

    // Clearing the requests after signing out leaves only what the next pull sends, which must be
    // nothing: the session check fails on the first table before its request.
    awaitTask(world.client->auth().signOut());
    world.server.clearRequests();
    const auto lost = awaitError<StateError>(puller.pullAll(kBusiness));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->message(), kSessionLostMessage);
    EXPECT_TRUE(world.server.requests().isEmpty());
}

} // namespace
} // namespace tepali
