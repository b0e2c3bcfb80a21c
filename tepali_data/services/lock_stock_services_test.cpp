/*
 * Runs the ticket lock, stock and availability services against a fake backend and checks both
 * sides of each call: the request body that was sent and the result that came back. One world
 * holds the client, the fake server and the state behind its functions, and each test gets a new
 * one. Tests shape the backend by editing that state, by replacing a function's handler or by
 * adding a fault to a path. Locking turns a lost connection into a result value, while stock and
 * availability calls raise it as an error with its own message.
 */
#include <gtest/gtest.h>

#include "tepali_data/services/availability_service.h"
#include "tepali_data/services/stock_service.h"
#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/services/ticket_locks.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::ServiceWorld;

// Faults and recorded requests are looked up by this full path, while `setRpc` takes the bare
// function name.
const QString kLockPath = QStringLiteral("/rest/v1/rpc/lock_ticket");

// `services` must stay the first member: the three services below it are initialised from its
// client.
class LockStockServicesTest : public ::testing::Test {
protected:
    ServiceWorld services;
    SupabaseTicketLocks locks{services.world.client, ServiceWorld::timeout};
    SupabaseStockService stock{services.world.client, ServiceWorld::timeout};
    SupabaseAvailabilityService availability{services.world.client, ServiceWorld::timeout};

    // Runs the call to its end and answers its result, for worker "w1". Tests that expect an error
    // pass the task to `awaitError` instead.
    TicketLockResult lock(const char* ticket = "t1") {
        return awaitTask(locks.lock(QString::fromLatin1(ticket), QStringLiteral("w1")));
    }

    // The handler holds its own copy of the answer, so it stays valid after this method returns
    // and serves later lock calls until it is replaced.
    void answerLockWith(Json answer) {
        services.world.server.setRpc(QStringLiteral("lock_ticket"),
                                     [answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    }
};

TEST_F(LockStockServicesTest, ATicketLockIsGrantedUntilAnotherDeviceHoldsIt) {
    EXPECT_EQ(lock(), TicketLockResult::granted());
    // The body is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(services.world.server.requestsTo(kLockPath).constFirst().body.dump(),
              R"({"p_ticket":"t1","p_worker":"w1"})");
    // Locking again from the device that already holds the ticket is granted, so a repeated call
    // does no harm.
    EXPECT_EQ(lock(), TicketLockResult::granted());

    // Another device takes the lock: this one is told who holds it.
    services.functions.locks[QStringLiteral("t2")] = {QStringLiteral("otro-equipo"), QStringLiteral("w9"),
                                                      QStringLiteral("t2")};
    // The lock stores only ids; the result must carry the names registered for them, here "Caja 2"
    // and "Rosa".
    services.functions.deviceNames[QStringLiteral("otro-equipo")] = QStringLiteral("Caja 2");
    services.functions.workerNames[QStringLiteral("w9")] = QStringLiteral("Rosa");
    EXPECT_EQ(lock("t2"), TicketLockResult::heldBy(QStringLiteral("Caja 2"), QStringLiteral("Rosa")));

    awaitTask(locks.unlock(QStringLiteral("t1")));
    // The release is checked in the backend's own state, where the entry for "t1" must be gone.
    EXPECT_FALSE(services.functions.locks.contains(QStringLiteral("t1")));
}

TEST_F(LockStockServicesTest, TheLockAnswerIsReadStrictlyOnlyWhereItMatters) {
    // A refusal without names still means the ticket is held; both names are then absent.
    answerLockWith(Json{{"ok", false}});
    EXPECT_EQ(lock(), TicketLockResult::heldBy(std::nullopt, std::nullopt));
    // Once `ok` is true, the names in the answer are ignored.
    answerLockWith(Json{{"ok", true}, {"device_name", "Caja 2"}, {"worker_name", "Rosa"}});
    EXPECT_EQ(lock(), TicketLockResult::granted());
    // The text "true" is not the boolean true, so this counts as held. The missing worker name is
    // absent rather than an error.
    answerLockWith(Json{{"ok", "true"}, {"device_name", "Caja 2"}});
    EXPECT_EQ(lock(), TicketLockResult::heldBy(QStringLiteral("Caja 2"), std::nullopt));
    // A name that is present must be text: the number 2 raises an error instead of being dropped.
    // The array below fails too, because the answer has to be an object.
    answerLockWith(Json{{"ok", false}, {"device_name", 2}});
    awaitError<JsonTypeError>(locks.lock(QStringLiteral("t1"), QStringLiteral("w1")));
    answerLockWith(Json::array());
    awaitError<JsonTypeError>(locks.lock(QStringLiteral("t1"), QStringLiteral("w1")));
}

TEST_F(LockStockServicesTest, AnUnreachableBackendAnswersTheLockOfflineButARefusalIsRaised) {
    services.world.server.addFault({kLockPath, Fault::drop()});
    EXPECT_EQ(lock(), TicketLockResult::offline());
    // An answer that comes too late ends like a dropped connection, with a value the caller can
    // branch on.
    services.world.server.addFault({kLockPath, Fault::delay(ServiceWorld::slowAnswerMs)});
    EXPECT_EQ(lock(), TicketLockResult::offline());

    // Here the backend did answer, so the call raises its message and does not report being
    // offline.
    services.world.server.addFault(
        {kLockPath, Fault::answer(400, Json{{"code", "P0001"}, {"message", "Ticket cerrado"}})});
    const auto refusal = awaitError<StateError>(locks.lock(QStringLiteral("t1"), QStringLiteral("w1")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), QStringLiteral("Ticket cerrado"));

    awaitTask(services.world.client->auth().signOut());
    // Earlier lock requests are still recorded, so the list is emptied before checking that a
    // signed-out client sends nothing for either call.
    services.world.server.clearRequests();
    EXPECT_EQ(lock(), TicketLockResult::offline());
    awaitTask(locks.unlock(QStringLiteral("t1")));
    EXPECT_TRUE(services.world.server.requests().isEmpty());
}

TEST_F(LockStockServicesTest, ReleasingALockNeverFails) {
    const QString path = QStringLiteral("/rest/v1/rpc/unlock_ticket");
    // Covers a dropped connection, a late answer, a server error and an unreadable body. `unlock`
    // has to finish normally after each one.
    for (const Fault& fault : {Fault::drop(), Fault::delay(ServiceWorld::slowAnswerMs),
                               Fault::answer(500, Json{{"message", "boom"}}), Fault::malformedJson()}) {
        services.world.server.addFault({path, fault});
        awaitTask(locks.unlock(QStringLiteral("t1")));
    }
    // Four calls leave four requests, so a failed release is not sent again.
    EXPECT_EQ(services.world.server.requestsTo(path).size(), 4);
}

TEST_F(LockStockServicesTest, AStockChangeAnswersTheBackendsNewQuantity) {
    // The backend starts at 10 and adds 5, so the service must answer the total of 15 and not the
    // 5 it sent. The spaces around the note are trimmed before sending.
    services.functions.stock[QStringLiteral("p1")] = 10;
    const StockChange add(StockTarget::product, QStringLiteral("p1"), QStringLiteral("Inca Kola"),
                          StockMode::add, 5, QStringLiteral("  llegó el camión "));
    EXPECT_EQ(awaitTask(stock.setStock(add, QStringLiteral("w1"))), 15);
    EXPECT_EQ(
        services.world.server.requestsTo(QStringLiteral("/rest/v1/rpc/set_stock")).constLast().body.dump(),
        R"({"p_kind":"product","p_id":"p1","p_mode":"add","p_quantity":5,"p_worker":"w1",)"
        R"("p_note":"llegó el camión"})");

    // A note made only of spaces is sent as null. In this mode the quantity replaces the stock, so
    // the answer is 3.
    const StockChange set(StockTarget::option, QStringLiteral("o1"), QStringLiteral("Queso"),
                          StockMode::setTo, 3, QStringLiteral("   "));
    EXPECT_EQ(awaitTask(stock.setStock(set, QStringLiteral("w1"))), 3);
    EXPECT_EQ(
        services.world.server.requestsTo(QStringLiteral("/rest/v1/rpc/set_stock")).constLast().body["p_note"],
        Json());

    // 15 - 50 would leave -35, which the backend refuses. The stock must still be 15 afterwards.
    const StockChange tooMuch(StockTarget::product, QStringLiteral("p1"), QStringLiteral("Inca Kola"),
                              StockMode::add, -50, QString());
    const auto refusal = awaitError<StateError>(stock.setStock(tooMuch, QStringLiteral("w1")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), QStringLiteral("El stock no puede quedar en negativo"));
    EXPECT_EQ(services.functions.stock[QStringLiteral("p1")], 15);
}

TEST_F(LockStockServicesTest, TheNewQuantityIsReadFromNumbersAndDigitTexts) {
    // The handler reads this variable by reference, so assigning to it changes the next reply
    // without registering the handler again.
    Json answer;
    services.world.server.setRpc(QStringLiteral("set_stock"),
                                 [&answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    const StockChange change(StockTarget::product, QStringLiteral("p1"), QStringLiteral("Inca Kola"),
                             StockMode::setTo, 12, QString());
    // 12.7 gives 12, so a fractional number is cut off and not rounded to 13.
    for (const Json& whole : {Json(12), Json(12.0), Json(12.7), Json("12")}) {
        answer = whole;
        EXPECT_EQ(awaitTask(stock.setStock(change, QStringLiteral("w1"))), 12) << whole.dump();
    }
    // Texts are read more strictly than numbers: "12.5" is refused although the number 12.7 is
    // accepted. Null is refused too, so a missing quantity never passes for 0.
    for (const Json& bad : {Json("doce"), Json("12.5"), Json()}) {
        answer = bad;
        awaitError<FormatError>(stock.setStock(change, QStringLiteral("w1")));
    }
}

TEST_F(LockStockServicesTest, AvailabilityIsSentAsAsked) {
    awaitTask(availability.setAvailable(QStringLiteral("p1"), false, QStringLiteral("w1")));
    EXPECT_FALSE(services.functions.available.at(QStringLiteral("p1")));
    EXPECT_EQ(services.world.server.requestsTo(QStringLiteral("/rest/v1/rpc/set_product_availability"))
                  .constLast()
                  .body.dump(),
              R"({"p_product":"p1","p_available":false,"p_worker":"w1"})");
}

TEST_F(LockStockServicesTest, StockAndAvailabilityFailuresBecomeTheirMessages) {
    // Each entry pairs a backend function with a call that reaches it and the text expected when
    // offline. The lambdas are coroutines that read `this` from their closure, so the closures
    // must outlive the tasks they start; the list stays alive through the loop.
    const std::initializer_list<test::FailingCall> calls = {
        {QStringLiteral("set_stock"),
         [this]() -> QCoro::Task<> {
             // `change` lives in the coroutine's frame, so it remains valid while the call is
             // pending.
             const StockChange change(StockTarget::product, QStringLiteral("p1"), QStringLiteral("Inca Kola"),
                                      StockMode::setTo, 3, QString());
             QCoro::Task<qint64> call = stock.setStock(change, QStringLiteral("w1"));
             co_await std::move(call);
         },
         QStringLiteral("Sin internet: el stock se cambia con conexión")},
        {QStringLiteral("set_product_availability"),
         [this]() -> QCoro::Task<> {
             QCoro::Task<> call = availability.setAvailable(QStringLiteral("p1"), true, QStringLiteral("w1"));
             co_await std::move(call);
         },
         QStringLiteral("Sin internet: la disponibilidad se cambia con conexión")},
    };
    for (const test::FailingCall& call : calls) {
        // The unqualified name is found through the `test` namespace of its arguments.
        expectServiceFailures(services, call);
    }
}

} // namespace
} // namespace tepali
