#pragma once

#include <algorithm>
#include <chrono>

#include <QObject>
#include <QTimer>

namespace tepali::bench {

/// The longest time the event loop went without running a 1 ms timer: how long the window could
/// not have repainted.
class PauseWatch {
public:
    PauseWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void begin() {
        m_longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }

    /// Answers the longest pause since `begin`, counting the one that ends now.
    double end() {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    using Clock = std::chrono::steady_clock;

    void tick() {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }

    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0;
};

} // namespace tepali::bench
