#include "apps/tepali_pos/data/pos_data.h"

#include <chrono>

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;
using test::awaitError;
using test::awaitTask;
using test::BackedModel;

/// An operation that notes when it starts and ends and waits `wait` on a timer in between.
auto noted(QStringList& log, QString name, std::chrono::milliseconds wait) {
    return [&log, name, wait]() -> QCoro::Task<QString> {
        log.append(name + QStringLiteral(" empieza"));
        co_await QCoro::sleepFor(wait);
        log.append(name + QStringLiteral(" termina"));
        co_return name;
    };
}

// Two charges must never interleave: the second must see the sales and receipt number the first left,
// even when the first waits on the database or the backend halfway through.
TEST(PosDataQueueTest, OperationsRunOneAfterAnotherInQueueOrder) {
    test::BackedModel<DemoBackend> day{Clock::system()};
    PosData& model = day.model;
    QStringList log;
    auto slow = model._serialized(noted(log, QStringLiteral("A"), 40ms));
    auto quick = model._serialized(noted(log, QStringLiteral("B"), 1ms));
    auto instant = model._serialized(noted(log, QStringLiteral("C"), 0ms));
    EXPECT_TRUE(log.isEmpty()) << "an operation started inside the call that queued it";

    // Queued while A waits on its timer: it starts only after C ended.
    std::optional<QCoro::Task<QString>> late;
    QTimer::singleShot(10ms, &model,
                       [&] { late.emplace(model._serialized(noted(log, QStringLiteral("D"), 0ms))); });

    EXPECT_EQ(awaitTask(std::move(instant)), QStringLiteral("C"));
    EXPECT_EQ(awaitTask(std::move(slow)), QStringLiteral("A"));
    EXPECT_EQ(awaitTask(std::move(quick)), QStringLiteral("B"));
    ASSERT_TRUE(late);
    EXPECT_EQ(awaitTask(std::move(*late)), QStringLiteral("D"));
    EXPECT_EQ(log, (QStringList{"A empieza", "A termina", "B empieza", "B termina", "C empieza", "C termina",
                                "D empieza", "D termina"}));
}

// A screen shows the message of its own failure: the queue must hand back the very exception, not a
// wrapped or sliced one, and a failed operation must not stop the till.
TEST(PosDataQueueTest, EachCallerGetsItsOwnErrorAndTheNextRunsNormally) {
    test::BackedModel<DemoBackend> day{Clock::system()};
    PosData& model = day.model;
    auto failing = model._serialized([]() -> QCoro::Task<int> {
        co_await QCoro::sleepFor(1ms);
        throw PaymentException(QStringLiteral("Este ticket ya se cobró"));
    });
    auto refused = model._serialized([]() -> QCoro::Task<> {
        throw PosActionException(QStringLiteral("Tu rol no permite cobrar"));
        co_return;
    });
    auto next = model._serialized([]() -> QCoro::Task<int> { co_return 42; });

    const auto payment = awaitError<PaymentException>(std::move(failing));
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->message(), QStringLiteral("Este ticket ya se cobró"));
    const auto refusal = awaitError<PosActionException>(std::move(refused));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), QStringLiteral("Tu rol no permite cobrar"));
    EXPECT_EQ(awaitTask(std::move(next)), 42);
}

// Even with nothing queued the operation waits for the event loop: a screen that queues and then
// updates its own state must never see the operation run in between.
TEST(PosDataQueueTest, AnIdleQueueStillWaitsOneTurn) {
    test::BackedModel<DemoBackend> day{Clock::system()};
    PosData& model = day.model;
    bool ran = false;
    auto task = model._serialized([&ran]() -> QCoro::Task<> {
        ran = true;
        co_return;
    });
    EXPECT_FALSE(ran);
    awaitTask(std::move(task));
    EXPECT_TRUE(ran);
}

/// The demonstration, recording what it is asked to persist and refusing the first audit.
class RecordingBackend : public DemoBackend {
public:
    QStringList persisted;

    QCoro::Task<> persist(PosEvent event) override {
        const QString action = std::get<Audited>(event).entry().action();
        persisted.append(action);
        if (persisted.size() == 1) {
            throw StateError(QStringLiteral("La base local no responde"));
        }
        co_return;
    }
};

AuditEntry entry(const QString& action) {
    return AuditEntry(QStringLiteral("a-") + action, action, QStringLiteral("workers"), std::nullopt,
                      std::nullopt, Json::object(), QDateTime::fromMSecsSinceEpoch(0));
}

// An audit record must never hold up or break the operation that wrote it, nor the records after it.
TEST(PosDataQueueTest, AuditsAreQueuedAndTheirFailuresDropped) {
    test::BackedModel<RecordingBackend> day{Clock::system()};
    PosData& model = day.model;
    model.audit(entry(QStringLiteral("pin.fallido")));
    model.audit(entry(QStringLiteral("pin.bloqueado")));
    EXPECT_TRUE(day.backend.persisted.isEmpty());
    awaitTask(model._serialized([]() -> QCoro::Task<> { co_return; }));
    EXPECT_EQ(day.backend.persisted, (QStringList{"pin.fallido", "pin.bloqueado"}));
}

} // namespace
} // namespace tepali
