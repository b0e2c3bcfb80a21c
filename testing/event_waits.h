#pragma once

#include <chrono>

#include <QObject>

namespace tepali::test {

/// Lets the event loop run until a timer of the code under test with `interval`, running since before
/// the call, has had `turns` turns, however late the machine wakes; answers whether it had them
/// before a ceiling of seconds. A witness of the same interval, started now, fires one turn more:
/// the event loop fires the timers that fell due in the order they fell due, and the extra turn
/// covers the few per cent a coarse timer may move. A test that checks that nothing more happens
/// waits so, in the code's own beats, rather than a time that a busy machine may stretch or cut.
[[nodiscard]] bool waitTimerTurns(std::chrono::milliseconds interval, int turns);

/// Lets the event loop run until no animation that `root` owns runs, at most a ceiling of seconds;
/// answers whether they all ended. A picture or a check taken after a change waits so for its
/// transitions, whatever their length and however slow the machine.
[[nodiscard]] bool waitAnimationsEnded(const QObject& root);

} // namespace tepali::test
