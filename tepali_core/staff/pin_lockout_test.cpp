/*
 * Drives the PIN lock through failures, waiting, success and storage on a clock that moves only
 * when a test moves it. Most tests reach a locked state through `failTimes` and then check what is
 * left at a chosen instant, so expected times can be exact to the millisecond. The last tests read
 * stored JSON, both well formed and damaged.
 */
#include "tepali_core/staff/pin_lockout.h"

#include <gtest/gtest.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/time_text.h"

namespace tepali {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

const QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// All failures fall at the same instant, as the clock is not moved between them. Any after the one
// that starts a lock therefore meet that lock and are ignored.
PinLockout failTimes(PinLockout lockout, int times, const Clock& clock) {
    for (int i = 0; i < times; ++i) {
        lockout = lockout.registerFailure(clock.now());
    }
    return lockout;
}

TEST(PinLockoutTest, LocksGrowAndARightPinResetsThem) {
    FixedClock clock(start);
    PinLockout lockout = failTimes(PinLockout(), 4, clock);
    EXPECT_EQ(lockout.failures(), 4);
    EXPECT_FALSE(lockout.isLocked(clock.now()));

    lockout = lockout.registerFailure(clock.now());
    EXPECT_TRUE(lockout.isLocked(clock.now()));
    EXPECT_EQ(lockout.failures(), 0);
    EXPECT_EQ(lockout.lockouts(), 1);
    EXPECT_EQ(lockout.remaining(clock.now()), minutes(1));

    // Exactly the length of the first lock, so this checks that the end instant is already free.
    clock.advance(60'000);
    EXPECT_FALSE(lockout.isLocked(clock.now()));
    EXPECT_EQ(lockout.remaining(clock.now()), milliseconds::zero());
    // The lockout count outlives the lock that ran out, so five more failures start the second
    // lock, of 5 minutes rather than 1.
    lockout = failTimes(lockout, 5, clock);
    EXPECT_EQ(lockout.lockouts(), 2);
    EXPECT_EQ(lockout.remaining(clock.now()), minutes(5));

    lockout = lockout.registerSuccess();
    EXPECT_EQ(lockout, PinLockout());
    // The right PIN also cleared the lockout count, so the lengths begin again at 1 minute.
    lockout = failTimes(lockout, 5, clock);
    EXPECT_EQ(lockout.remaining(clock.now()), minutes(1));
}

TEST(PinLockoutTest, WrongPinsDuringALockChangeNothing) {
    FixedClock clock(start);
    const PinLockout locked = failTimes(PinLockout(), 5, clock);
    clock.advance(30'000);
    // Seven is more than the five that would earn another lock, so counting them would show.
    // Comparing whole values also proves that the end did not move.
    EXPECT_EQ(failTimes(locked, 7, clock), locked);
}

TEST(PinLockoutTest, LockLengthsGrowToHalfAnHour) {
    const struct {
        qint64 lockouts;
        // Counts below 1 take the first length, and those past 4 stay at the last.
        int minutes;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 5}, {3, 15}, {4, 30}, {40, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(PinLockout::durationFor(c.lockouts), minutes(c.minutes)) << c.lockouts;
    }
}

TEST(PinLockoutTest, MessageRoundsTheWaitUp) {
    FixedClock clock(start);
    const PinLockout locked = failTimes(PinLockout(), 5, clock);
    // 59,200 ms rounds up to 60 s and so switches to minutes, while 59,000 ms is exactly 59 s and
    // stays in seconds.
    const struct {
        qint64 leftMs;
        const char* message;
    } cases[] = {
        {60'000, "Demasiados intentos. Espera 1 min."}, {59'200, "Demasiados intentos. Espera 1 min."},
        {59'000, "Demasiados intentos. Espera 59 s."},  {42'000, "Demasiados intentos. Espera 42 s."},
        {300, "Demasiados intentos. Espera 1 s."},
    };
    for (const auto& c : cases) {
        // The lock ends 60,000 ms after `start`, so this leaves exactly `leftMs`: for 42,000 the
        // clock stands 18 s after `start`.
        clock.set(start.addMSecs(60'000 - c.leftMs));
        EXPECT_EQ(locked.lockedMessage(clock.now()), QString::fromUtf8(c.message)) << c.leftMs;
    }
    // The first lock has just ended, so the next five failures count and start the second one.
    clock.set(start.addMSecs(60'000));
    const PinLockout longer = failTimes(locked, 5, clock);
    EXPECT_EQ(longer.lockedMessage(clock.now()), QStringLiteral("Demasiados intentos. Espera 5 min."));
    // Leaves 300,000 - 60,001 = 239,999 ms, which rounds up to 240 s and so to 4 minutes.
    clock.advance(60'001);
    EXPECT_EQ(longer.lockedMessage(clock.now()), QStringLiteral("Demasiados intentos. Espera 4 min."));
}

TEST(PinLockoutTest, PinFormatIsExactlyFourAsciiDigits) {
    const struct {
        const char* pin;
        bool valid;
    } cases[] = {{"1234", true},   {"0000", true},    {"123", false},  {"12345", false}, {"12a4", false},
                 {" 1234", false}, {"1234\n", false}, {"١٢٣٤", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PinLockout::isValidFormat(QString::fromUtf8(c.pin)), c.valid) << c.pin;
    }
}

TEST(PinLockoutTest, StoredFormKeepsKeyOrderAndReadsBack) {
    FixedClock clock(start);
    EXPECT_EQ(dumpJson(PinLockout().toJson()),
              QStringLiteral(R"({"failures":0,"lockouts":0,"locked_until":null})"));
    // The sixth failure falls inside the lock and must leave no trace in the stored text.
    const PinLockout locked = failTimes(PinLockout(), 5, clock).registerFailure(clock.now());
    EXPECT_EQ(dumpJson(locked.toJson()),
              QStringLiteral(R"({"failures":0,"lockouts":1,"locked_until":"2026-12-14T09:31:00.000Z"})"));
    EXPECT_EQ(PinLockout::fromJson(locked.toJson(), clock.now()), locked);
    const PinLockout three = failTimes(PinLockout(), 3, clock);
    EXPECT_EQ(PinLockout::fromJson(three.toJson(), clock.now()), three);
}

TEST(PinLockoutTest, ReadingDropsBadValuesAndCutsAWrongClocksLock) {
    const QDateTime now = start;
    // Each field is unusable in its own way: 7 is past the highest count kept, -1 is negative and
    // `ayer` is not a time.
    const PinLockout bad =
        PinLockout::fromJson(Json::parse(R"({"failures": 7, "lockouts": -1, "locked_until": "ayer"})"), now);
    EXPECT_EQ(bad, PinLockout());

    Json farLock = Json::object();
    farLock["failures"] = 2;
    farLock["lockouts"] = 1;
    // One lockout allows a lock of one minute, so these two hours must shrink to 60 s while the
    // counts stay as stored.
    farLock["locked_until"] = isoUtcText(now.addSecs(2 * 3600));
    const PinLockout cut = PinLockout::fromJson(farLock, now);
    EXPECT_EQ(cut.lockedUntil(), now.addSecs(60));
    EXPECT_EQ(cut.failures(), 2);
    EXPECT_EQ(cut.lockouts(), 1);

    const struct {
        const char* json;
        int failures;
        qint64 lockouts;
    } cases[] = {
        {R"({"failures": 4, "lockouts": 3})", 4, 3},
        {R"({"failures": 2.5, "lockouts": "3"})", 0, 0},
        {R"({"failures": null})", 0, 0},
        {R"([1, 2])", 0, 0},
        {R"("texto")", 0, 0},
    };
    for (const auto& c : cases) {
        const PinLockout read = PinLockout::fromJson(Json::parse(c.json), now);
        EXPECT_EQ(read.failures(), c.failures) << c.json;
        EXPECT_EQ(read.lockouts(), c.lockouts) << c.json;
        EXPECT_FALSE(read.lockedUntil().has_value()) << c.json;
    }
}

TEST(PinLockoutTest, AnEnormousStoredLockoutCountStillLocksForHalfAnHour) {
    // The count is the largest a qint64 holds, and with 4 failures the next one starts a lock, the
    // step that would otherwise add one to it.
    const PinLockout read =
        PinLockout::fromJson(Json::parse(R"({"failures": 4, "lockouts": 9223372036854775807})"), start);
    const PinLockout locked = read.registerFailure(start);
    EXPECT_EQ(locked.remaining(start), minutes(30));
}

} // namespace
} // namespace tepali
