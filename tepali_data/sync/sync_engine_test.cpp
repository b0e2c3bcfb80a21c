#include "tepali_data/sync/sync_engine.h"

#include <QTest>

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/sync/testing/fake_sync_server.h"
#include "tepali_data/sync/testing/sync_device.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/fake_backend.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;

const QString kPushPath = QStringLiteral("/rest/v1/rpc/sync_push");

class SyncEngineTest : public ::testing::Test {
protected:
    test::FakeBackend server;
    test::FakeSyncServer sync{server};
    test::SyncDevice device{server, sync, QStringLiteral("b1"), QStringLiteral("caja-1"),
                            std::chrono::milliseconds(400)};

    QList<test::FakeRequest> pushCalls() const { return server.requestsTo(kPushPath); }
    // The row ids the call carried, in order.
    QStringList sentRows(qsizetype call) const { return sent(call, "payload"); }
    // The operation ids the call carried, in order.
    QStringList sentOps(qsizetype call) const { return sent(call, nullptr); }
    QStringList sent(qsizetype call, const char* within) const {
        const Json ops = pushCalls().at(call).body.at("ops");
        QStringList ids;
        for (const Json& op : ops) {
            ids << (within ? op.at(within) : op).at("id").get<QString>();
        }
        return ids;
    }
    qint64 waiting() const { return awaitTask(device.outbox->pendingCount()); }
    qint64 refused() const { return awaitTask(device.outbox->rejectedCount()); }
    QList<OutboxOp> waitingOps() const {
        QList<OutboxOp> all;
        for (qint64 skip = 0;; skip += OutboxRepository::pageSize) {
            const QList<OutboxOp> page = awaitTask(device.outbox->pending(skip));
            all << page;
            if (page.size() < OutboxRepository::pageSize) {
                return all;
            }
        }
    }
    void refuseRowsStartingWith(const QString& prefix) {
        sync.setRefusal([prefix](const Json& op) -> std::optional<QString> {
            if (op.at("payload").at("id").get<QString>().startsWith(prefix)) {
                return QStringLiteral("Mesa inexistente");
            }
            return std::nullopt;
        });
    }
};

// An engine destroyed while its push is on the wire is not touched when the answer comes; the
// operations that answer confirmed are confirmed again by the next run.
TEST_F(SyncEngineTest, DestroyedWhilePushingLeavesNothingRunning) {
    device.queueTickets(3, QStringLiteral("t"));
    server.addFault({kPushPath, Fault::delay(200)});
    QCoro::Task<SyncReport> run = device.engine->pushAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pushCalls().isEmpty(); }, 5000));
    device.engine.reset();
    awaitTask(std::move(run));
    EXPECT_EQ(waiting(), 3);

    device.engine = std::make_shared<SyncEngine>(device.outbox, device.transport, device.deviceId);
    awaitTask(device.engine->pushAll());
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(sync.operationsOf(QStringLiteral("b1"), QStringLiteral("caja-1")).size(), 3);
}

TEST_F(SyncEngineTest, AnEmptyOutboxCallsNobody) {
    awaitTask(device.engine->pushAll());
    EXPECT_TRUE(pushCalls().isEmpty());
}

TEST_F(SyncEngineTest, AcceptedOperationsGoInBatchesOfAHundredInQueueOrder) {
    device.queueTickets(250, QStringLiteral("t"));

    awaitTask(device.engine->pushAll());

    ASSERT_EQ(pushCalls().size(), 3);
    EXPECT_EQ(sentRows(0).size(), 100);
    EXPECT_EQ(sentRows(1).size(), 100);
    EXPECT_EQ(sentRows(2).size(), 50);
    EXPECT_EQ(sentRows(1).constFirst(), QStringLiteral("t-101"));
    EXPECT_EQ(sentRows(2).constLast(), QStringLiteral("t-250"));
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(sync.operationsOf(QStringLiteral("b1"), QStringLiteral("caja-1")).size(), 250);

    // The wire form of one operation: its own id, the table, this device and the row as an object.
    const Json first = pushCalls().at(0).body.at("ops").at(0);
    EXPECT_EQ(
        first.dump(),
        Json({
                 {"id", first.at("id")},
                 {"entity", "tickets"},
                 {"device_id", "caja-1"},
                 {"payload", {{"id", "t-1"}, {"business_id", "b1"}, {"status", "open"}, {"note", "mesa"}}},
             })
            .dump());
}

TEST_F(SyncEngineTest, RefusedOperationsAreSteppedOverAndKeepTheirMessage) {
    device.queueTickets(90, QStringLiteral("a"));
    device.queueTickets(10, QStringLiteral("mala"));
    device.queueTickets(100, QStringLiteral("b"));
    refuseRowsStartingWith(QStringLiteral("mala"));

    awaitTask(device.engine->pushAll());

    // The second call starts after the ten refused ones instead of sending them again; the third
    // read finds nothing past them.
    ASSERT_EQ(pushCalls().size(), 2);
    EXPECT_EQ(sentRows(1).constFirst(), QStringLiteral("b-1"));
    EXPECT_EQ(sentRows(1).size(), 100);
    EXPECT_EQ(waiting(), 10);
    EXPECT_EQ(refused(), 10);
    for (const OutboxOp& op : waitingOps()) {
        EXPECT_EQ(op.attempts(), 1);
        EXPECT_EQ(op.lastError(), QStringLiteral("Mesa inexistente"));
    }

    // The next run offers them again from the head of the queue.
    awaitTask(device.engine->pushAll());
    EXPECT_EQ(sentRows(2).size(), 10);
    EXPECT_EQ(waitingOps().constFirst().attempts(), 2);
}

// Operations the server refuses for good at the head of the queue must not keep later sales from
// ever uploading.
TEST_F(SyncEngineTest, RefusalsAtTheHeadDoNotHoldBackTheOperationsBehindThem) {
    device.queueTickets(150, QStringLiteral("mala"));
    device.queueTickets(300, QStringLiteral("venta"));
    refuseRowsStartingWith(QStringLiteral("mala"));

    awaitTask(device.engine->pushAll());

    EXPECT_EQ(pushCalls().size(), 5);
    EXPECT_EQ(sync.operationsOf(QStringLiteral("b1"), QStringLiteral("caja-1")).size(), 300);
    EXPECT_EQ(waiting(), 150);
    EXPECT_EQ(refused(), 150);
    EXPECT_EQ(awaitTask(device.outbox->lastRejection()), QStringLiteral("Mesa inexistente"));
}

// A database function that raises on one bad row refuses the whole call: that one operation must
// not keep every later sale from ever uploading.
TEST_F(SyncEngineTest, AnOperationThatFailsItsWholeCallIsRefusedAloneAndTheRestUpload) {
    device.queueTickets(1, QStringLiteral("veneno"));
    device.queueTickets(500, QStringLiteral("venta"));
    sync.setPoison([](const Json& op) -> std::optional<QString> {
        if (op.at("payload").at("id") == "veneno-1") {
            return QStringLiteral("La mesa no existe");
        }
        return std::nullopt;
    });

    awaitTask(device.engine->pushAll());

    EXPECT_EQ(sync.operationsOf(QStringLiteral("b1"), QStringLiteral("caja-1")).size(), 500);
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(refused(), 1);
    const QList<OutboxOp> left = waitingOps();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).attempts(), 1);
    EXPECT_EQ(left.at(0).lastError(), QStringLiteral("La mesa no existe"));
}

// When every operation of a batch is refused whole, the fault is more likely the device's own: the
// run ends after that batch instead of splitting its way through the whole outbox.
TEST_F(SyncEngineTest, ABatchRefusedWholeDownToEachOperationEndsTheRun) {
    device.queueTickets(150, QStringLiteral("t"));
    sync.setPoison([](const Json&) -> std::optional<QString> { return QStringLiteral("Sin permiso"); });

    awaitTask(device.engine->pushAll());

    EXPECT_EQ(pushCalls().size(), 199) << "100 operations split down to single ones";
    EXPECT_EQ(refused(), 100);
    EXPECT_EQ(waiting(), 150);
}

// Answers that say nothing about the operations keep the batch untouched and end the run.
TEST_F(SyncEngineTest, OtherFailedCallsLeaveTheBatchUntouched) {
    device.queueTickets(3, QStringLiteral("t"));
    for (const int status : {404, 429, 500, 503}) {
        SCOPED_TRACE(status);
        server.clearRequests();
        server.addFault({kPushPath, Fault::answer(status, Json{{"message", "No ahora"}})});
        EXPECT_TRUE(awaitError<RestError>(device.engine->pushAll()));
        EXPECT_EQ(pushCalls().size(), 1);
        EXPECT_EQ(waiting(), 3);
        EXPECT_EQ(refused(), 0);
    }
}

TEST_F(SyncEngineTest, ABatchWithoutAnyVerdictEndsTheRun) {
    device.queueTickets(150, QStringLiteral("t"));
    server.addFault(
        {kPushPath, Fault::answer(200, Json{{"accepted", Json::array()}, {"rejected", Json::object()}})});

    awaitTask(device.engine->pushAll());

    EXPECT_EQ(pushCalls().size(), 1);
    EXPECT_EQ(waiting(), 150);
    EXPECT_EQ(refused(), 100);
    const QList<OutboxOp> ops = waitingOps();
    EXPECT_EQ(ops.at(0).lastError(), SyncEngine::kNotConfirmed);
    EXPECT_EQ(ops.at(99).attempts(), 1);
    EXPECT_EQ(ops.at(100).attempts(), 0);
}

TEST_F(SyncEngineTest, AnOperationNeitherAcceptedNorNamedIsNotConfirmed) {
    device.queueTickets(3, QStringLiteral("t"));
    const QList<OutboxOp> ops = waitingOps();
    // Accepted ids outside the batch are ignored.
    server.addFault({kPushPath, Fault::answer(200, Json{
                                                       {"accepted", {ops.at(0).id(), "otro"}},
                                                       {"rejected", {{ops.at(1).id().toStdString(), 42}}},
                                                   })});

    awaitTask(device.engine->pushAll());

    const QList<OutboxOp> left = waitingOps();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(0).lastError(), QStringLiteral("42"));
    EXPECT_EQ(left.at(1).lastError(), SyncEngine::kNotConfirmed);
}

TEST_F(SyncEngineTest, ARunSendsAtMostFiftyBatches) {
    device.queueTickets(5'050, QStringLiteral("t"));
    awaitTask(device.engine->pushAll());
    EXPECT_EQ(pushCalls().size(), SyncEngine::kMaxBatches);
    EXPECT_EQ(waiting(), 50);
    awaitTask(device.engine->pushAll());
    EXPECT_EQ(waiting(), 0);
}

// The server stored the batch but its answer never arrived: the operations must stay waiting
// untouched and go again under the same ids, which the server stores once.
TEST_F(SyncEngineTest, ALostAnswerLeavesTheBatchToBeSentAgainUnderTheSameIds) {
    device.queueTickets(30, QStringLiteral("t"));
    server.addFault({kPushPath, Fault::dropAfterHandling()});

    EXPECT_TRUE(awaitError<ConnectionLostError>(device.engine->pushAll()));

    EXPECT_EQ(waiting(), 30);
    EXPECT_EQ(refused(), 0);
    EXPECT_EQ(sync.log().size(), 30);
    EXPECT_FALSE(device.engine->isBusy());

    awaitTask(device.engine->pushAll());

    ASSERT_EQ(pushCalls().size(), 2);
    EXPECT_EQ(sentOps(1), sentOps(0));
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(sync.log().size(), 30);
}

TEST_F(SyncEngineTest, ACallDuringARunAnswersAtOnceAndSendsNothing) {
    device.queueTickets(5, QStringLiteral("t"));
    server.addFault({kPushPath, Fault::delay(150)});

    QCoro::Task<SyncReport> first = device.engine->pushAll();
    EXPECT_TRUE(device.engine->isBusy());
    awaitTask(device.engine->pushAll());
    EXPECT_EQ(waiting(), 5);

    awaitTask(std::move(first));
    EXPECT_EQ(pushCalls().size(), 1);
    EXPECT_EQ(waiting(), 0);
}

TEST_F(SyncEngineTest, ATimeOutKeepsEarlierBatchesAndFreesTheEngine) {
    device.queueTickets(150, QStringLiteral("t"));
    server.addFault({kPushPath, Fault::delay(2'000), 1});

    EXPECT_TRUE(awaitError<TimeoutError>(device.engine->pushAll()));

    EXPECT_EQ(waiting(), 50);
    EXPECT_EQ(refused(), 0);
    EXPECT_FALSE(device.engine->isBusy());
}

TEST_F(SyncEngineTest, AnswersThatAreNotTheAgreedShapeFailAndMarkNothing) {
    const QList<Json> answers{Json::array(), Json{{"accepted", "t-1"}}, Json{{"accepted", {1, 2}}},
                              Json{{"rejected", Json::array()}}};
    device.queueTickets(2, QStringLiteral("t"));
    for (const Json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        server.addFault({kPushPath, Fault::answer(200, answer)});
        EXPECT_TRUE(awaitError<JsonTypeError>(device.engine->pushAll()));
        EXPECT_EQ(waiting(), 2);
        EXPECT_EQ(refused(), 0);
    }
}

TEST_F(SyncEngineTest, WithoutASessionNothingIsSent) {
    device.queueTickets(2, QStringLiteral("t"));
    awaitTask(device.client->auth().signOut());
    server.clearRequests();

    const auto error = awaitError<StateError>(device.engine->pushAll());

    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), kSessionLostMessage);
    EXPECT_TRUE(pushCalls().isEmpty());
}

} // namespace
} // namespace tepali
