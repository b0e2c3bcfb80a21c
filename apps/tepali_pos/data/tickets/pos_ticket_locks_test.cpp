/*
 * Checks the edit locks against a scripted back end: when it is asked, how long a lease lasts,
 * what a refusal or lost connection tells the worker, and how renewals and releases overlap.
 * Device bundles a model, its back end and a clock that moves only when a test advances it, so
 * lease ends can be compared exactly. Most scenarios first save a ticket, since an unsaved one
 * needs no lock, then call the locks through the helpers ensure, take and tick. Gates hold single
 * back end calls open where the order of answers matters.
 */
#include "apps/tepali_pos/data/tickets/pos_ticket_locks.h"

#include <chrono>
#include <functional>
#include <memory>

#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_data/testing/await_task.h"
#include "testing/captured_warnings.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace test;
using namespace std::chrono_literals;

constexpr qint64 kSecond = 1000;

/// A back end acting as a linked device on a clock that stands still.
struct Device {
    // The line id is built from the ticket id, so tickets saved in one test do not share line ids.
    // Pass a deviceId to play a ticket that belongs to another device.
    Ticket save(const QString& id, const QString& table,
                const std::optional<QString>& deviceId = std::nullopt) {
        Ticket::Fields fields = dineIn(id, {table}, {lineOf(QStringLiteral("p-aji"), id + "-l1")}).fields();
        fields.deviceId = deviceId;
        return awaitTask(model.tickets().saveToTable(Ticket(fields), delia()));
    }
    TicketAccess ensure(const Ticket& ticket) {
        return awaitTask(model.locks().ensureTicketLock(ticket, delia()));
    }
    TicketAccess take(const Ticket& ticket) { return awaitTask(model.locks().takeTicket(ticket, delia())); }
    void tick(const Ticket& ticket) { awaitTask(model.locks().renewLock(ticket.id(), delia().id())); }

    // Members are initialized in this order: day takes the clock, and model refers into day.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
    BackedModel<ScriptedBackend> day{clock, ScriptedBackend::Acting::linkedDevice};
    PosData& model = day.model;
};

// Tests reach the helpers directly by inheritance, while the tests that run a table of cases build
// a new Device for each one.
class LockTest : public ::testing::Test, protected Device {};

// Each case gives the expected answer, the number of lock requests the back end received, and
// whether the renewal timer runs at the end.
TEST_F(LockTest, AccessChecksAskTheBackEndOnlyWhenTheLeaseNeedsIt) {
    const TicketAccess granted{.granted = true};
    const struct {
        const char* name;
        std::function<TicketAccess(Device&, const Ticket&)> run;
        TicketAccess access;
        qsizetype calls;
        bool renewing;
    } cases[] = {
        {"un ticket nunca guardado",
         [](Device& t, const Ticket&) {
             // This ticket is not in the model's saved list, so access is granted without a
             // request and no timer starts.
             return t.ensure(dineIn(QStringLiteral("nuevo"), {QStringLiteral("t-2")}, {}));
         },
         granted, 0, false},
        {"9 s antes del fin del plazo",
         [](Device& t, const Ticket& saved) {
             t.take(saved);
             // The lease lasts 120 s, so 9 s are left, which is within the margin: the check asks
             // again, making two requests with the first take.
             t.clock->advance(111 * kSecond);
             return t.ensure(saved);
         },
         granted, 2, true},
        {"11 s antes del fin del plazo",
         [](Device& t, const Ticket& saved) {
             t.take(saved);
             // With 11 s left the lease is still trusted, so the take remains the only request.
             t.clock->advance(109 * kSecond);
             return t.ensure(saved);
         },
         granted, 1, true},
        {"ediciones cada 5 s durante 3 minutos",
         [](Device& t, const Ticket& saved) {
             TicketAccess last = t.take(saved);
             // The take is request 1, and the ticks at 60, 120 and 180 s are requests 2 to 4. Each
             // tick moves the end to 120 s ahead, so the checks in between see at least 60 s left
             // and ask nothing.
             for (int second = 5; second <= 180; second += 5) {
                 t.clock->advance(5 * kSecond);
                 last = t.ensure(saved);
                 if (second % 60 == 0) {
                     t.tick(saved);
                 }
             }
             return last;
         },
         granted, 4, true},
        {"121 s sin tocarlo",
         [](Device& t, const Ticket& saved) {
             t.take(saved);
             // One second past the 120 s lease, the tick stops the timer without asking. The check
             // that follows finds the lease over, makes the second request and starts a new timer.
             t.clock->advance(121 * kSecond);
             t.tick(saved);
             EXPECT_FALSE(t.model.locks().lockRenewing());
             return t.ensure(saved);
         },
         granted, 2, true},
        {"en uso en otro equipo, con nombres",
         [](Device& t, const Ticket& saved) {
             t.day.backend.lockAnswers = {
                 {LockState::heldByOther, QStringLiteral("Caja 2"), QStringLiteral("Rosa")}};
             return t.ensure(saved);
         },
         {.message = QStringLiteral("Rosa está editando esta mesa en Caja 2. Espera a que la suelte.")},
         1,
         false},
        {"en uso en otro equipo, sin nombres",
         [](Device& t, const Ticket& saved) {
             // The device is absent and the worker's name is only spaces: both count as missing,
             // so the message uses "Otro trabajador" and names no device.
             t.day.backend.lockAnswers = {{LockState::heldByOther, std::nullopt, QStringLiteral("  ")}};
             return t.ensure(saved);
         },
         {.message = QStringLiteral("Otro trabajador está editando esta mesa. Espera a que la suelte.")},
         1,
         false},
        {"sin internet, en el equipo dueño",
         [](Device& t, const Ticket& saved) {
             // Editing is allowed with a notice, but no lease is held, so no timer runs.
             t.day.backend.lockAnswers = {{LockState::offline}};
             return t.ensure(saved);
         },
         {.granted = true,
          .notice = QStringLiteral("Sin internet: esta mesa se sigue atendiendo en este equipo")},
         1,
         false},
        {"servidor inalcanzable, ticket de otro equipo",
         [](Device& t, const Ticket&) {
             // Here the request throws instead of answering offline, and both must lead to the
             // same rule. The ticket belongs to "caja-2", so this device is refused, and the
             // message calls the owner "otro equipo".
             t.day.backend.lockFails = true;
             return t.ensure(
                 t.save(QStringLiteral("ajena"), QStringLiteral("t-3"), QStringLiteral("caja-2")));
         },
         {.message = QStringLiteral(
              "Sin internet: esta mesa solo se modifica desde otro equipo hasta que vuelva la conexión")},
         1,
         false},
    };
    for (const auto& each : cases) {
        Device fresh;
        const Ticket saved = fresh.save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
        // Moves the clock past the save, so that a last touch equal to the present time must come
        // from the case itself.
        fresh.clock->advance(kSecond);
        const TicketAccess access = each.run(fresh, saved);
        EXPECT_EQ(access, each.access) << each.name;
        EXPECT_EQ(fresh.day.backend.lockCalls.size(), each.calls) << each.name;
        EXPECT_EQ(fresh.model.locks().lockRenewing(), each.renewing) << each.name;
        EXPECT_EQ(fresh.model.locks().lastTouch(), fresh.clock->now()) << each.name;
        if (!access.granted) {
            // A refusal must leave no ticket recorded as held.
            EXPECT_FALSE(fresh.model.locks().lockedTicketId()) << each.name;
        }
    }
}

TEST_F(LockTest, AGrantedLockHoldsALeaseFromTheClock) {
    const Ticket saved = save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
    EXPECT_EQ(take(saved), TicketAccess{.granted = true});
    EXPECT_EQ(model.locks().lockedTicketId(), QStringLiteral("cuenta"));
    EXPECT_EQ(model.locks().lockUntil(), clock->now().addSecs(120));

    // At 60 s the renewal moves the end from 120 to 180 s after the start.
    clock->advance(60 * kSecond);
    tick(saved);
    EXPECT_EQ(model.locks().lockUntil(), clock->now().addSecs(120));
    // At 120 s the renewal is refused: the end stays at 180 s and the ticket remains held until
    // then.
    day.backend.lockAnswers = {{LockState::heldByOther}};
    clock->advance(60 * kSecond);
    const QDateTime before = model.locks().lockUntil();
    tick(saved);
    EXPECT_EQ(model.locks().lockUntil(), before) << "a refused renewal lets the lease run out";
    EXPECT_EQ(model.locks().lockedTicketId(), QStringLiteral("cuenta"));
}

TEST_F(LockTest, TakingAnotherTicketDoesNotWaitForTheRelease) {
    const Ticket first = save(QStringLiteral("a"), QStringLiteral("t-1"));
    const Ticket second = save(QStringLiteral("b"), QStringLiteral("t-2"));
    take(first);
    // Set after the first take, so that the release started by the second one stays open.
    day.backend.holdUnlocks = true;

    EXPECT_EQ(take(second), TicketAccess{.granted = true});
    EXPECT_EQ(day.backend.unlockCalls, QStringList{QStringLiteral("a")});
    // The second lock is already granted while the first ticket's unlock has been requested but
    // not finished.
    EXPECT_EQ(day.backend.unlocksDone, 0);
    EXPECT_EQ(model.locks().lockedTicketId(), QStringLiteral("b"));

    // Opening the gate lets the release finish through the event loop, which shows that it was
    // still running without anyone awaiting it.
    Q_EMIT day.backend.unlockGate.settled();
    EXPECT_TRUE(QTest::qWaitFor([&] { return day.backend.unlocksDone == 1; }, 1000));
}

TEST_F(LockTest, ARenewalAnsweredAfterTheReleaseExtendsNothing) {
    const Ticket saved = save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
    take(saved);
    clock->advance(60 * kSecond);
    // Held only from here, so that the take above completes and just the renewal waits.
    day.backend.holdLocks = true;
    // The renewal starts on this call and stops at the gate. The release then clears the held
    // ticket before the granted answer arrives, so the answer no longer matches and must not set a
    // new end.
    auto renewal = model.locks().renewLock(saved.id(), delia().id());
    awaitTask(model.locks().releaseTicket());
    Q_EMIT day.backend.lockGate.settled();
    awaitTask(std::move(renewal));

    EXPECT_EQ(day.backend.unlockCalls, QStringList{QStringLiteral("cuenta")});
    EXPECT_FALSE(model.locks().lockedTicketId());
    EXPECT_EQ(model.locks().lockUntil(), QDateTime::fromMSecsSinceEpoch(0));
}

TEST_F(LockTest, AGrantedLockWaitsForTheSyncOnlySoLong) {
    // Only the wait for the sync is shortened; the other timings keep their defaults. The sync
    // stays held, so the take can return only by way of the timeout.
    model.locks().setLockTimings({.syncWait = 20ms});
    day.backend.holdSync = true;
    const Ticket saved = save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
    EXPECT_EQ(take(saved), TicketAccess{.granted = true});
    EXPECT_EQ(model.locks().lockedTicketId(), QStringLiteral("cuenta"));
    // Lets the held sync end rather than leaving it waiting when the test finishes.
    Q_EMIT day.backend.syncGate.settled();
}

TEST_F(LockTest, TheTimerRenewsAndDisposeStopsItWithoutReleasing) {
    constexpr auto kRenewal = 5ms;
    // Must be set before the take, because the timer reads its interval when the lock is granted.
    model.locks().setLockTimings({.renewal = kRenewal});
    const Ticket saved = save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
    take(saved);
    // One request comes from the take and at least two from real timer ticks. The model's clock
    // stands still meanwhile, so the ticket never counts as untouched for too long.
    ASSERT_TRUE(QTest::qWaitFor([&] { return day.backend.lockCalls.size() >= 3; }, 2000));

    model.dispose();
    EXPECT_FALSE(model.locks().lockRenewing());
    const qsizetype calls = day.backend.lockCalls.size();
    // Waits long enough for further ticks, so that an unchanged count shows the timer has really
    // stopped.
    ASSERT_TRUE(test::waitTimerTurns(kRenewal, 3));
    EXPECT_EQ(day.backend.lockCalls.size(), calls);
    EXPECT_TRUE(day.backend.unlockCalls.isEmpty());
}

// These failures were swallowed without a trace.
TEST(LockFailureTest, EachSwallowedFailureLeavesOneWarningLine) {
    const struct {
        const char* name;
        std::function<void(Device&, const Ticket&)> run;
    } cases[] = {
        {"pedir la mesa",
         [](Device& t, const Ticket& saved) {
             t.day.backend.lockFails = true;
             t.take(saved);
         }},
        {"renovarla",
         [](Device& t, const Ticket& saved) {
             t.take(saved);
             // Set after the take, so that the renewal is the only call that fails; the release
             // case below does the same.
             t.day.backend.lockFails = true;
             t.tick(saved);
         }},
        {"soltarla",
         [](Device& t, const Ticket& saved) {
             t.take(saved);
             t.day.backend.unlockFails = true;
             awaitTask(t.model.locks().releaseTicket());
         }},
    };
    for (const auto& each : cases) {
        Device fresh;
        const Ticket saved = fresh.save(QStringLiteral("cuenta"), QStringLiteral("t-1"));
        // Starts capturing after the save, so that only the warnings of the lock calls are
        // counted.
        const CapturedWarnings warnings;
        each.run(fresh, saved);
        const QStringList lines = warnings.in(QStringLiteral("tepali.pos"));
        ASSERT_EQ(lines.size(), 1) << each.name;
        EXPECT_TRUE(lines.constFirst().contains(QStringLiteral("Sin conexión con el servidor")))
            << each.name << ": " << lines.constFirst().toStdString();
    }
}

// The demonstration still records the held ticket, but _holdLock() returns before it creates a
// timer.
TEST(DemoLockTest, EveryLockIsGrantedAndNothingRenews) {
    BackedModel<DemoBackend> day{std::make_shared<FixedClock>(limaAt(12))};
    PosData& model = day.model;
    const Ticket saved = awaitTask(model.tickets().saveToTable(
        dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")}, {lineOf(QStringLiteral("p-aji"), "l1")}),
        delia()));
    EXPECT_EQ(awaitTask(model.locks().takeTicket(saved, delia())), TicketAccess{.granted = true});
    EXPECT_EQ(model.locks().lockedTicketId(), QStringLiteral("cuenta"));
    EXPECT_FALSE(model.locks().lockRenewing());
    awaitTask(model.locks().releaseTicket());
    EXPECT_FALSE(model.locks().lockedTicketId());
}

} // namespace
} // namespace tepali
