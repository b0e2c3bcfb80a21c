/*
 * Both waits hand a condition to one polling loop, which runs the calling thread's events until
 * the condition holds or a deadline passes, and both return the condition's last value.
 */
#include "testing/event_waits.h"

#include <algorithm>
#include <functional>

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace tepali::test {

namespace {

constexpr std::chrono::milliseconds kEventWaitCeiling{10000};

/// Runs the events, as QTest::qWait does, until `done` holds or `ceiling` has passed.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds ceiling) {
    const QDeadlineTimer deadline(ceiling);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() can leave deleteLater() objects pending when no outer loop runs, so they
        // are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asked again, so a condition met in the last pass counts even if the deadline has expired.
    return done();
}

} // namespace

bool waitTimerTurns(std::chrono::milliseconds interval, int turns) {
    int fired = 0;
    QTimer witness;
    witness.setInterval(interval);
    QObject::connect(&witness, &QTimer::timeout, [&fired] { ++fired; });
    witness.start();
    // With 100 ms and 3 turns, it waits for the fourth firing, for at most 10000 + 400 ms.
    return runEventsUntil([&] { return fired > turns; }, kEventWaitCeiling + interval * (turns + 1));
}

bool waitAnimationsEnded(const QObject& root) {
    return runEventsUntil(
        [&root] {
            // Searched anew on each pass, at any depth, because events may create or delete
            // animations.
            const QList<QAbstractAnimation*> animations = root.findChildren<QAbstractAnimation*>();
            return std::none_of(animations.cbegin(), animations.cend(),
                                [](const QAbstractAnimation* animation) {
                                    return animation->state() == QAbstractAnimation::Running;
                                });
        },
        kEventWaitCeiling);
}

} // namespace tepali::test
