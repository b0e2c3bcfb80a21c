#pragma once

#include <memory>

#include <QDateTime>

namespace tepali {

/// The one source of the current time. Code takes a clock instead of asking the system, so tests
/// can freeze and move time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    /// The machine's clock, shared by the whole process.
    static std::shared_ptr<const Clock> system();
};

/// A clock that stands still until it is set or advanced; for tests and previews.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now);
    QDateTime now() const override;
    void set(QDateTime now);
    void advance(qint64 milliseconds);

private:
    QDateTime m_now;
};

} // namespace tepali
