/*
 * Drives the PIN lockout through the model on a fixed clock and a scripted back end, and checks
 * the state, the stored lockouts and the audit entries, the last as short text. Time moves only
 * when a case advances it, so lock lengths can be compared exactly.
 */
#include <chrono>
#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"

namespace tepali {
namespace {

using namespace test;
using namespace std::chrono_literals;

/// "pin.fallido ingreso 1", "pin.bloqueado ingreso 60": what the audit log keeps of each entry.
QStringList describe(const QList<AuditEntry>& entries) {
    QStringList lines;
    for (const AuditEntry& entry : entries) {
        const Json& details = entry.details();
        // Failure entries carry "intento" and lock entries "segundos"; whichever is present gives
        // the number that ends the line.
        const char* count = details.contains("intento") ? "intento" : "segundos";
        lines.append(entry.action() + QLatin1Char(' ') +
                     QString::fromStdString(details["pantalla"].get<std::string>()) + QLatin1Char(' ') +
                     QString::number(details[count].get<qint64>()));
    }
    return lines;
}

class PinLockoutTest : public ::testing::Test {
protected:
    void fail(int times, PinPrompt screen = PinPrompt::signIn) {
        for (int i = 0; i < times; ++i) {
            model.signIn().registerPinFailure(screen);
        }
    }

    // The order of these members matters: `day` is built from `clock`, and `model` refers into
    // `day`.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(9));
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
};

// The first five failures lock for 60 seconds. Each further run starts when the lock before it
// ends, and the locks then last 300, 900, 1800 and 1800 seconds, so the length stops growing at
// 1800. The later runs come from the supervisor prompt, which shows that both prompts lengthen the
// same lockout.
TEST_F(PinLockoutTest, FiveWrongPinsLockLongerEachRun) {
    fail(5);
    EXPECT_TRUE(model.signIn().pinLockout().isLocked(clock->now()));
    EXPECT_EQ(model.signIn().pinLockout().remaining(clock->now()), 60s);
    EXPECT_EQ(describe(audits(model, day.backend.persisted)),
              (QStringList{"pin.fallido ingreso 1", "pin.fallido ingreso 2", "pin.fallido ingreso 3",
                           "pin.fallido ingreso 4", "pin.fallido ingreso 5", "pin.bloqueado ingreso 60"}));

    QStringList locks;
    for (int run = 0; run < 4; ++run) {
        // Advancing by exactly the remaining time tests the boundary: at the very end of the lock
        // the prompt is open again.
        clock->advance(
            std::chrono::milliseconds(model.signIn().pinLockout().remaining(clock->now())).count());
        EXPECT_FALSE(model.signIn().pinLockout().isLocked(clock->now()));
        fail(5, PinPrompt::supervisor);
        locks.append(describe(audits(model, day.backend.persisted)).last());
    }
    EXPECT_EQ(locks, (QStringList{"pin.bloqueado supervisor 300", "pin.bloqueado supervisor 900",
                                  "pin.bloqueado supervisor 1800", "pin.bloqueado supervisor 1800"}));
    EXPECT_EQ(day.backend.storedLockouts.last(), model.signIn().pinLockout()) << "every new state is stored";
}

TEST_F(PinLockoutTest, AFailureWhileLockedChangesAndAuditsNothing) {
    fail(5);
    const PinLockout locked = model.signIn().pinLockout();
    const qsizetype audited = test::audits(model, day.backend.persisted).size();
    const qsizetype stored = day.backend.storedLockouts.size();
    // 59,000 ms is one second short of the 60-second lock, so it still holds. Comparing the whole
    // lockout also shows that a failure in this time does not extend it.
    clock->advance(59'000);
    EXPECT_EQ(model.signIn().registerPinFailure(PinPrompt::signIn), locked);
    EXPECT_EQ(model.signIn().pinLockout(), locked);
    EXPECT_EQ(audits(model, day.backend.persisted).size(), audited);
    EXPECT_EQ(day.backend.storedLockouts.size(), stored);
}

// A sign-in wipes the run and the lockout count: the next wrong PIN is the first again, and the next
// lock is a short one.
TEST_F(PinLockoutTest, ASignInClearsTheCountAndTheLockouts) {
    fail(4);
    model.signIn().registerPinSuccess();
    EXPECT_EQ(model.signIn().pinLockout(), PinLockout());
    EXPECT_EQ(model.signIn().registerPinFailure(PinPrompt::signIn).failures(), 1);
    EXPECT_EQ(describe(audits(model, day.backend.persisted)).last(), QStringLiteral("pin.fallido ingreso 1"));

    // The failure above and these four make five, which locks for 60 seconds, and the advance ends
    // that lock. The next five lock a second time, which without a sign-in would make a third lock
    // longer still. A last lock of 60 seconds therefore proves that the success cleared the count
    // of lockouts and not just the failures.
    fail(4);
    clock->advance(60'000);
    fail(5);
    model.signIn().registerPinSuccess();
    fail(5);
    EXPECT_EQ(model.signIn().pinLockout().remaining(clock->now()), 60s);
}

TEST_F(PinLockoutTest, ASuccessWithNothingToClearStoresNothing) {
    // A new lockout has no failures, no lockouts and no end time, so the success returns before it
    // reaches the store.
    model.signIn().registerPinSuccess();
    EXPECT_TRUE(day.backend.storedLockouts.isEmpty());
}

} // namespace
} // namespace tepali
