#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QString>

#include "tepali_core/base/json.h"

namespace tepali {

/// The count of wrong PINs typed on this device and the lock it earns: after five wrong PINs in a
/// row PINs are refused for 1, 5, 15 and then 30 minutes, growing with each lock until a right PIN.
class PinLockout {
public:
    static constexpr int maxFailures = 5;
    static constexpr std::chrono::milliseconds baseDuration{60'000};

    /// No failures, no lockouts, no lock.
    PinLockout() = default;

    int failures() const { return m_failures; }
    qint64 lockouts() const { return m_lockouts; }
    const std::optional<QDateTime>& lockedUntil() const { return m_lockedUntil; }

    /// Exactly four ASCII digits.
    static bool isValidFormat(const QString& pin);

    /// A lock is set and `now` is before its end.
    bool isLocked(const QDateTime& now) const;

    /// Time left until the lock ends; zero when not locked.
    std::chrono::milliseconds remaining(const QDateTime& now) const;

    /// "Demasiados intentos. Espera 5 min." / "... Espera 42 s.", rounding the wait up.
    QString lockedMessage(const QDateTime& now) const;

    /// Length of the lock numbered `lockouts`: 1, 5, 15, then 30 minutes.
    static std::chrono::milliseconds durationFor(qint64 lockouts);
    std::chrono::milliseconds currentLockDuration() const { return durationFor(m_lockouts); }

    /// One more wrong PIN; the fifth in a row starts a lock. Ignored while locked.
    PinLockout registerFailure(const QDateTime& now) const;

    /// A right PIN clears everything.
    PinLockout registerSuccess() const;

    /// {"failures", "lockouts", "locked_until"} as stored in the device setting "pin_lockout".
    Json toJson() const;

    /// Reads the stored form leniently; anything that is not an object gives the initial value.
    /// A stored lock never outlasts a full lock counted from `now`, which undoes a clock that was
    /// wrong when the lock began.
    static PinLockout fromJson(const Json& json, const QDateTime& now);

    bool operator==(const PinLockout&) const = default;

private:
    PinLockout(int failures, qint64 lockouts, std::optional<QDateTime> lockedUntil);

    int m_failures = 0;
    qint64 m_lockouts = 0;
    std::optional<QDateTime> m_lockedUntil;
};

} // namespace tepali
