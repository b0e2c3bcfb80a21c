/*
 * Supplies the time through one interface, either read from the machine at each call or held until
 * a caller changes it.
 */
#include "tepali_core/base/clock.h"

#include <utility>

namespace tepali {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

std::shared_ptr<const Clock> Clock::system() {
    // Built once, on the first call, even when several threads make it together.
    static const auto clock = std::make_shared<const SystemClock>();
    return clock;
}

FixedClock::FixedClock(QDateTime now)
    : m_now(std::move(now)) {}

QDateTime FixedClock::now() const {
    return m_now;
}

void FixedClock::set(QDateTime now) {
    m_now = std::move(now);
}

// A negative count moves the time back.
void FixedClock::advance(qint64 milliseconds) {
    m_now = m_now.addMSecs(milliseconds);
}

} // namespace tepali
