/*
 * Runs the puller against a fake server and a real local database, and checks three things: the
 * requests sent, the records stored and the two settings left behind. Another device's rows are
 * put on the server, a pull is awaited, and the expected numbers follow from the server's
 * sequence, which rises by one with each row. Faults queued on the server replace or drop single
 * answers to reach the failure paths. The last two tests need no server and check how pages and
 * the resume state are read from JSON.
 */
#include "tepali_data/sync/operations_puller.h"

#include <gtest/gtest.h>

#include "tepali_core/base/time_text.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/kitchen/kitchen_order_store.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/sync/testing/sync_device.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_backend.h"
#include "tepali_data/testing/kitchen_test_orders.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

const QString kPullPath = QStringLiteral("/rest/v1/rpc/sync_pull_ops");
const QString kOperationsBusiness = QStringLiteral("b1");

class OperationsPullerTest : public ::testing::Test {
protected:
    // Order matters: `sync` is built on `server`, and `device` on both.
    test::FakeBackend server;
    test::FakeSyncServer sync{server};
    test::SyncDevice device{server, sync, kOperationsBusiness, QStringLiteral("caja-2")};
    // Counts on across calls of `othersPushed`, so ids never repeat within a test: one row and
    // then 2,500 more give mv-1 to mv-2501.
    int made = 0;

    // Cash movements of another device, as that device pushed them.
    void othersPushed(int count) {
        for (int i = 0; i < count; ++i) {
            ++made;
            sync.append(kOperationsBusiness, QStringLiteral("caja-1"), QStringLiteral("cash_movements"),
                        movement(made));
        }
    }
    static Json movement(int number) {
        return Json{
            {"id", QStringLiteral("mv-%1").arg(number)},
            {"business_id", kOperationsBusiness},
            {"cash_session_id", "s1"},
            {"kind", "in"},
            {"amount_cents", 100 * number},
            {"reason", "Sencillo"},
            {"worker_id", "w1"},
            {"created_at", isoUtcText(QDateTime(QDate(2026, 12, 14), QTime(15, 0), Qt::UTC))},
        };
    }
    // Counts what is stored, not what was reported: a row applied twice adds to the report twice
    // but counts once here. COUNT gives a row even for an empty table, so the first row can be
    // read without a check.
    qint64 movements() const {
        auto body = [](Transaction& transaction) {
            return transaction
                .selectFirst(
                    QStringLiteral("SELECT COUNT(*) AS n FROM local_records WHERE entity = 'cash_movements'"))
                ->integer(QStringLiteral("n"));
        };
        return awaitTask(device.database->transaction(std::move(body)));
    }
    // The bodies of all pull requests in the order sent, including those that were answered with a
    // fault.
    QList<Json> pullParams() const {
        QList<Json> params;
        for (const test::FakeRequest& request : server.requestsTo(kPullPath)) {
            params << request.body;
        }
        return params;
    }
    // No value means the setting was never written, while the empty text means it was written
    // empty; the tests tell the two apart.
    std::optional<QString> watermark() const { return device.setting(device_setting::opsWatermark); }
    std::optional<QString> resume() const { return device.setting(device_setting::opsPullResume); }
    void store(const QString& name, const QString& value) { awaitTask(device.settings->write(name, value)); }
};

TEST_F(OperationsPullerTest, AFirstPullStartsFromNothingAndKeepsTheWatermark) {
    othersPushed(3);

    const OpsPullReport report = awaitTask(device.puller->pullAll());

    EXPECT_EQ(report.applied, 3);
    EXPECT_EQ(movements(), 3);
    ASSERT_EQ(pullParams().size(), 1);
    // The whole body is compared as text, so the order of its keys counts as well.
    EXPECT_EQ(pullParams().at(0).dump(),
              R"({"p_business":"b1","p_since":null,"p_after_seq":0,"p_limit":500})");
    EXPECT_EQ(watermark(), QStringLiteral("3"));
    // A complete pull writes the empty text even when there was no resume state to clear.
    EXPECT_EQ(resume(), QString());

    // The next pull starts after that watermark and finds nothing new.
    EXPECT_EQ(awaitTask(device.puller->pullAll()).applied, 0);
    EXPECT_EQ(pullParams().at(1).at("p_since"), "3");
}

// A failure in the middle must leave the start of the pull as it was: moving it would lose the
// rows of the pages not yet read.
TEST_F(OperationsPullerTest, APageThatFailsLeavesTheStartAndTheNextPullRepeatsIt) {
    othersPushed(1);
    awaitTask(device.puller->pullAll());
    othersPushed(2'500);
    // Lets two requests through and drops the third.
    server.addFault({kPullPath, Fault::drop(), 2});

    EXPECT_TRUE(awaitError<ConnectionLostError>(device.puller->pullAll()));

    // One row from the first pull and two full pages of 500 before the drop.
    EXPECT_EQ(movements(), 1'001);
    EXPECT_EQ(watermark(), QStringLiteral("1"));
    EXPECT_EQ(resume(), QString());

    const OpsPullReport report = awaitTask(device.puller->pullAll());

    const QList<Json> params = pullParams();
    // One request for the first pull, three for the failed one with its dropped fetch, and 2,500 /
    // 500 = 5 for the repeat.
    ASSERT_EQ(params.size(), 1 + 3 + 5);
    EXPECT_EQ(params.at(4).at("p_since"), "1");
    EXPECT_EQ(params.at(4).at("p_after_seq"), 0);
    // The repeat starts after sequence 1, so its first page covers 2 to 501 and the second is
    // asked for after 501.
    EXPECT_EQ(params.at(5).at("p_after_seq"), 501);
    // The 1,000 rows applied before the drop are applied and counted again, yet the table grows
    // only to 2,501.
    EXPECT_EQ(report.applied, 2'500);
    EXPECT_EQ(movements(), 2'501);
    EXPECT_EQ(watermark(), QStringLiteral("2501"));
    EXPECT_EQ(resume(), QString());
}

// The model takes over only the kitchen orders a pull names: one missing from a later page would never
// reach its kitchen.
TEST_F(OperationsPullerTest, TheKitchenOrdersOfEveryPageAreReported) {
    // Four rows in pages of two: k1 shares the first page with the cash movement, k2 and k3 fill
    // the second.
    sync.setPageSize(2);
    othersPushed(1);
    for (const QString& id : {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}) {
        sync.append(kOperationsBusiness, QStringLiteral("caja-1"), KitchenOrderStore::entity,
                    KitchenOrderStore::rowOf(testKitchenOrder(id), kOperationsBusiness));
    }

    const OpsPullReport report = awaitTask(device.puller->pullAll());

    EXPECT_EQ(report.applied, 4);
    EXPECT_EQ(report.kitchenOrderIds,
              (QSet<QString>{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
    // The set belongs to one call; orders named by an earlier pull do not come up again.
    EXPECT_TRUE(awaitTask(device.puller->pullAll()).kitchenOrderIds.isEmpty());
}

TEST_F(OperationsPullerTest, APullStoppedAtItsPageLimitGoesOnFromWhereItStopped) {
    othersPushed(1);
    awaitTask(device.puller->pullAll());
    // The server now gives at most 10 rows a page though 500 are asked for, so 510 rows need 51
    // pages, one more than a call may fetch.
    sync.setPageSize(10);
    othersPushed(510);

    EXPECT_EQ(awaitTask(device.puller->pullAll()).applied, 500);

    EXPECT_EQ(pullParams().size(), 1 + OperationsPuller::kMaxPages);
    // The stored mark must not move yet: ten rows up to 511 are still unread.
    EXPECT_EQ(watermark(), QStringLiteral("1"));
    // The position is 1 + 50 * 10 = 501, and the mark 1 + 510 = 511 is the one given with the
    // first page.
    EXPECT_EQ(resume(), QStringLiteral(R"({"since":"1","watermark":"511","after_seq":501})"));

    // Rows that arrive meanwhile are read by the same pull, and again by the next one.
    othersPushed(5);
    // The ten rows left over, 502 to 511, and the five new ones, 512 to 516.
    EXPECT_EQ(awaitTask(device.puller->pullAll()).applied, 15);
    // Index 51 is the first request of the resumed call, after one for the opening pull and fifty
    // for the stopped one.
    const Json resumed = pullParams().at(1 + OperationsPuller::kMaxPages);
    EXPECT_EQ(resumed.at("p_since"), "1");
    EXPECT_EQ(resumed.at("p_after_seq"), 501);
    // The mark carried in the resume state wins over the newer one the server gives by now.
    EXPECT_EQ(watermark(), QStringLiteral("511"));
    EXPECT_EQ(resume(), QString());
    // 1 + 510 + 5, each stored once.
    EXPECT_EQ(movements(), 516);

    // Sequences 512 to 516 lie after the saved mark, so they come a second time.
    EXPECT_EQ(awaitTask(device.puller->pullAll()).applied, 5);
    EXPECT_EQ(pullParams().constLast().at("p_since"), "511");
}

TEST_F(OperationsPullerTest, AnUnreadableResumeStateStartsFromTheWatermark) {
    store(device_setting::opsWatermark, QStringLiteral("7"));
    store(device_setting::opsPullResume, QStringLiteral("{"));

    awaitTask(device.puller->pullAll());

    // The broken state is passed over without an error, and the pull falls back to the stored mark
    // and sequence 0.
    EXPECT_EQ(pullParams().at(0).at("p_since"), "7");
    EXPECT_EQ(pullParams().at(0).at("p_after_seq"), 0);
}

TEST_F(OperationsPullerTest, PagesThatEndThePullAndWhatTheyLeaveStored) {
    struct Case {
        const char* name;
        Json page;
        const char* watermarkAfter;
    };
    // The first page claims more but its last sequence 0 is not past 40, so the pull ends there
    // instead of asking for the same page again. The second gives no mark, which leaves the 5 in
    // place. The third has a number as its mark, kept as the text "12", and null rows, read as
    // none.
    const QList<Case> cases{
        {"more but no rows",
         Json{{"watermark", "9"}, {"rows", Json::array()}, {"more", true}, {"last_seq", 0}}, "9"},
        {"no watermark", Json{{"rows", Json::array()}, {"more", false}}, "5"},
        {"numeric watermark", Json{{"watermark", 12}, {"rows", nullptr}}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are set anew for each case, because the case before it has changed them.
        // The resume state has a null mark, so the page's own can be taken.
        store(device_setting::opsWatermark, QStringLiteral("5"));
        store(device_setting::opsPullResume,
              QStringLiteral(R"({"since":"5","watermark":null,"after_seq":40})"));
        server.addFault({kPullPath, Fault::answer(200, c.page)});
        awaitTask(device.puller->pullAll());
        EXPECT_EQ(watermark(), QString::fromUtf8(c.watermarkAfter));
        EXPECT_EQ(resume(), QString());
    }
}

TEST_F(OperationsPullerTest, TheFirstAnnouncedConfigurationSequencesAreReported) {
    othersPushed(2);
    sync.setPageSize(1);
    sync.setConfig(Json{{"products", 42}, {"workers", "43"}});
    const OpsPullReport report = awaitTask(device.puller->pullAll());
    // The sequence of "workers" comes as text and is left out; only real numbers are taken.
    EXPECT_EQ(report.configSeqs, (ConfigSequences{{QStringLiteral("products"), 42}}));
}

TEST_F(OperationsPullerTest, AnAnswerWhoseRowsAreNotAListFailsAndChangesNothing) {
    store(device_setting::opsWatermark, QStringLiteral("5"));
    server.addFault({kPullPath, Fault::answer(200, Json{{"watermark", "9"}, {"rows", "x"}})});
    EXPECT_TRUE(awaitError<JsonTypeError>(device.puller->pullAll()));
    EXPECT_EQ(watermark(), QStringLiteral("5"));
    // Never written: the error leaves the loop before either setting is saved.
    EXPECT_EQ(resume(), std::nullopt);
}

// One row too deep to read must not stop the pull for good: the rows beside it apply and the next
// pull starts after the page.
TEST_F(OperationsPullerTest, ARowNestedTooDeepIsLeftOutAndTheRestOfThePageApplies) {
    store(device_setting::opsWatermark, QStringLiteral("5"));
    const int levels = 20'000;
    // Written as bytes, so the nesting reaches the reader without a `Json` value of that depth
    // being built here.
    const QByteArray page =
        R"({"watermark":"9","rows":[{"entity":"cash_movements","row":{"id":"mv-0","x":)" +
        QByteArray(levels, '[') + QByteArray(levels, ']') + R"(}},{"entity":"cash_movements","row":)" +
        QByteArray::fromStdString(movement(1).dump()) + R"(}],"more":false,"last_seq":7})";
    server.addFault({kPullPath, Fault::rawJson(200, page)});

    const OpsPullReport report = awaitTask(device.puller->pullAll());

    EXPECT_EQ(report.applied, 1);
    EXPECT_EQ(movements(), 1);
    // The next start is the page's mark 9, not its last sequence 7, which only leads from page to
    // page within one pull.
    EXPECT_EQ(watermark(), QStringLiteral("9"));
    EXPECT_EQ(resume(), QString());

    awaitTask(device.puller->pullAll());
    EXPECT_EQ(pullParams().constLast().at("p_since"), "9");
}

// A device that pushed a page's worth of operations too deep to read must not blind the others:
// the server's "more" leads on past the page, whatever could be read of it.
TEST_F(OperationsPullerTest, APageOfRowsTooDeepToReadIsPassedAndThePagesAfterItApply) {
    // Each round wraps the value in one more array, until it is deeper than `kMaxJsonDepth`.
    Json deep = Json::array();
    for (int level = 0; level < kMaxJsonDepth + 10; ++level) {
        deep = Json::array({deep});
    }
    // Exactly one page of unreadable rows. Their ids begin at mv-1000, clear of the mv-1 to mv-3
    // that follow.
    for (int i = 0; i < OperationsPuller::kPageSize; ++i) {
        Json row = movement(1000 + i);
        row["x"] = deep;
        sync.append(kOperationsBusiness, QStringLiteral("caja-1"), QStringLiteral("cash_movements"), row);
    }
    othersPushed(3);

    const OpsPullReport report = awaitTask(device.puller->pullAll());

    EXPECT_EQ(report.applied, 3);
    EXPECT_EQ(movements(), 3);
    ASSERT_EQ(pullParams().size(), 2);
    // Nothing of the first page could be read, yet its last sequence 500 is past 0 and the server
    // says there is more, so the pull goes on.
    EXPECT_EQ(pullParams().at(1).at("p_after_seq"), OperationsPuller::kPageSize);
    EXPECT_EQ(watermark(), QString::number(OperationsPuller::kPageSize + 3));
    EXPECT_EQ(resume(), QString());
}

TEST(OpsPageTest, LenientReadingOfAPage) {
    // Of the five rows, three are dropped: the bare 1, the one without "row" and the one whose
    // "row" is a text. The entity 7 is kept and read as the text "7".
    const OpsPage page = OpsPage::fromJson(Json::parse(R"({
        "watermark": null,
        "rows": [1, {"entity": "tickets"}, {"entity": "tickets", "row": "x"}, {"entity": 7, "row": {"id": "t1"}},
                 {"entity": "payments", "row": {"id": "p1"}}],
        "more": "true",
        "last_seq": "1200",
        "config": [1]
    })"));
    EXPECT_EQ(page.watermark, QString());
    ASSERT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.rows.at(0).entity, QStringLiteral("7"));
    EXPECT_EQ(page.rows.at(1).row.dump(), R"({"id":"p1"})");
    // The text "true" is not the boolean, so it does not ask for another page.
    EXPECT_FALSE(page.more);
    // Here a number written as text is accepted, unlike "after_seq" in the resume state.
    EXPECT_EQ(page.lastSeq, 1200);
    EXPECT_EQ(page.configSeqs, std::nullopt);

    // Fractions are cut off; a boolean, null or a text that is no number gives 0.
    const QList<std::pair<Json, qint64>> lastSeqs{
        {1200.7, 1200}, {true, 0}, {"abc", 0}, {nullptr, 0}, {1200, 1200}};
    for (const auto& [value, expected] : lastSeqs) {
        EXPECT_EQ(OpsPage::fromJson(Json{{"last_seq", value}}).lastSeq, expected) << value.dump();
    }
    // Stricter than "last_seq": a number in quotes is left out, as is a boolean, while 42.9 is cut
    // to 42.
    EXPECT_EQ(OpsPage::configSeqsFrom(Json{{"a", 42.9}, {"b", "1"}, {"c", true}}),
              (ConfigSequences{{"a", 42}}));
    EXPECT_THROW(OpsPage::fromJson(Json::array()), JsonTypeError);
}

TEST(OpsPullResumeTest, ReadsOnlyWhatItCanTrust) {
    using Resume = OperationsPuller::Resume;
    // The last two are valid JSON but no objects, so they are refused just like broken text.
    for (const char* unreadable : {"", "{", "[1]", "\"texto\""}) {
        EXPECT_EQ(Resume::parse(QString::fromUtf8(unreadable)), std::nullopt) << unreadable;
    }
    EXPECT_EQ(Resume::parse(std::nullopt), std::nullopt);

    // A key of the wrong type is lost alone: the numeric "since" reads as none and the quoted 7 as
    // 0, while the mark beside them survives.
    const auto odd = Resume::parse(QStringLiteral(R"({"since":5,"watermark":"w","after_seq":"7"})"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->since, std::nullopt);
    EXPECT_EQ(odd->watermark, QStringLiteral("w"));
    EXPECT_EQ(odd->afterSeq, 0);
    EXPECT_EQ(Resume::parse(QStringLiteral(R"({"after_seq":12.9})"))->afterSeq, 12);
    // An absent text is written as null and not left out, so the stored state has the same three
    // keys every time.
    EXPECT_EQ(dumpJson(Resume{std::nullopt, QStringLiteral("w"), 3}.toJson()),
              QStringLiteral(R"({"since":null,"watermark":"w","after_seq":3})"));
}

} // namespace
} // namespace tepali
