/*
 * Tests the alarm and the beep player with a recorder in place of the system's beep. The recorder
 * notes the kind and time of each beep, and the waits run Qt's event loop so that timers and
 * coroutines advance on the test's own thread. A ring plays its first beep inside the call and its
 * second one gap later, so a count read right after `start` sees one beep per ring, and the full
 * pairs appear only after a wait.
 */
#include "apps/tepali_pos/orders/qr/qr_alarm.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using namespace std::chrono_literals;

// Ten gaps fit in one interval, so a pair, whose beeps are 30 ms apart, normally ends long before
// the next ring at 300 ms.
constexpr auto kGap = 30ms;
constexpr auto kInterval = 300ms;

/// Records every beep asked for and when; answers from a script of results.
struct BeepRecorder {
    struct Beep {
        quint32 kind;
        // Milliseconds since the recorder was built.
        qint64 at;
    };
    QElapsedTimer clock;
    QList<Beep> beeps;
    /// Kinds that report failure the first time they are played.
    QList<quint32> failOnce;

    BeepRecorder() { clock.start(); }

    WindowsBeeps player() {
        // The function holds the recorder's address, so the recorder must outlive every pair still
        // playing.
        return WindowsBeeps(kGap, [this](quint32 kind) {
            beeps.append({kind, clock.elapsed()});
            // `removeOne` drops one entry and tells whether it found one: with `failOnce` = {0x30}
            // the first 0x30 reports failure and the next one success.
            return !failOnce.removeOne(kind);
        });
    }

    QList<quint32> kinds() const {
        QList<quint32> result;
        for (const Beep& beep : beeps) {
            result.append(beep.kind);
        }
        return result;
    }
};

TEST(QrAlarmTest, StartRingsOnceAndKeepsOneTimer) {
    BeepRecorder recorder;
    ChannelQrAlarm alarm(recorder.player(), kInterval);
    alarm.start();
    alarm.start();
    // One beep after two starts shows that the second start did not ring; the pair's other beep is
    // still a gap away.
    EXPECT_EQ(recorder.kinds(), QList<quint32>({0x30})) << "the first beep sounds at once";
    const QList<QTimer*> timers = alarm.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1) << "a second start added no timer";
    // The beeps are counted against the turns of the alarm's own timer, not against a time that a late
    // wake-up would stretch over one more ring: each turn rings one more pair.
    int turns = 0;
    // Connected after the alarm's own slot, so on each timeout the alarm rings first and the turn
    // is counted next.
    QObject::connect(timers.constFirst(), &QTimer::timeout, [&turns] { ++turns; });
    // The pair from `start` plus one for each turn: after one turn, 2 * (1 + 1) = 4 beeps.
    const auto pairsRung = [&] { return recorder.beeps.size() == 2 * (turns + 1); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns >= 1 && pairsRung(); }, 2000))
        << turns << " turns, " << recorder.beeps.size() << " beeps";
    EXPECT_EQ(recorder.kinds(), QList<quint32>(2 * (turns + 1), 0x30));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(recorder.beeps[2].at - recorder.beeps[0].at, kInterval.count() * 9 / 10);

    const QPointer<QTimer> timer = timers.constFirst();
    alarm.stop();
    EXPECT_FALSE(alarm.isRinging());
    EXPECT_TRUE(timer.isNull()) << "the timer goes with the stop";
    ASSERT_TRUE(QTest::qWaitFor(pairsRung, 2000)) << "the pair under way finishes";
    const qsizetype rung = recorder.beeps.size();
    // Lets a whole interval pass, in which a timer left running would have rung again.
    ASSERT_TRUE(test::waitTimerTurns(kInterval, 1));
    EXPECT_EQ(recorder.beeps.size(), rung) << "nothing rings after the stop";
}

TEST(QrAlarmTest, StopWhenIdleDoesNothingAndStartAfterStopRingsAtOnce) {
    BeepRecorder recorder;
    ChannelQrAlarm alarm(recorder.player(), kInterval);
    alarm.stop();
    EXPECT_TRUE(recorder.beeps.isEmpty());
    alarm.start();
    alarm.stop();
    alarm.start();
    EXPECT_EQ(recorder.kinds(), QList<quint32>({0x30, 0x30})) << "each start rang its first beep at once";
    EXPECT_TRUE(alarm.isRinging());
    alarm.stop();
    // The pairs under way finish before the recorder goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.beeps.size() == 4; }, 2000));
}

// Plays `kinds` and raises `done` after the last one.
QCoro::Task<> playThenMark(WindowsBeeps player, QList<quint32> kinds, bool* done) {
    // `player` and `kinds` are taken by value, so they live in the coroutine's frame while it is
    // suspended; the caller's temporaries are gone by then. The flag behind `done` stays with the
    // caller, who must keep it until it is raised.
    QCoro::Task<> playing = player.play(std::move(kinds));
    co_await playing;
    *done = true;
}

TEST(WindowsBeepsTest, FailedBeepIsFollowedByTheSimpleBeepAndTheNextKeepsItsGap) {
    BeepRecorder recorder;
    recorder.failOnce = {0x30};
    bool done = false;
    playThenMark(recorder.player(), {0x30, 0x30}, &done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    // The first 0x30 fails and brings the simple beep 0xFFFFFFFF; the second 0x30 finds `failOnce`
    // empty and succeeds.
    ASSERT_EQ(recorder.kinds(), QList<quint32>({0x30, 0xFFFFFFFF, 0x30}));
    EXPECT_LT(recorder.beeps[1].at - recorder.beeps[0].at, kGap.count()) << "the simple beep follows at once";
    EXPECT_GE(recorder.beeps[2].at - recorder.beeps[0].at, kGap.count() * 9 / 10);
}

TEST(WindowsBeepsTest, ErrorsAreSwallowedAndPlayingGoesOn) {
    QList<quint32> played;
    const WindowsBeeps player(1ms, [&](quint32 kind) -> bool {
        played.append(kind);
        // The kind is appended before this test, so the size is 1 on the first call alone: that
        // one throws and the second returns true.
        if (kind == 0x40 && played.size() == 1) {
            throw UnsupportedError(QStringLiteral("sin user32"));
        }
        return true;
    });
    ringYapeNotice(player);
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.size() == 2; }, 2000));
    // A beep that throws is not followed by the simple beep, unlike one that reports failure.
    EXPECT_EQ(played, QList<quint32>({0x40, 0x40}));
}

TEST(WindowsBeepsTest, WithoutMessageBeepTheSharedPlayerIsSilent) {
    bool done = false;
    // No beep function is given, so what is checked is that playing still reaches its end.
    playThenMark(WindowsBeeps(1ms), {0x30, 0x40}, &done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
}

} // namespace
} // namespace tepali
