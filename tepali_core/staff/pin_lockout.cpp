/*
 * Counts wrong PINs and turns the fifth in a row into a timed lock. The state is a value:
 * `registerFailure` and `registerSuccess` return the next one, which the caller has to keep in
 * place of the old. The time comes in as `now`, so no clock is read here. `fromJson` replaces
 * unusable stored fields one by one instead of refusing them all.
 */
#include "tepali_core/staff/pin_lockout.h"

#include <limits>
#include <utility>

#include <QRegularExpression>

#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"

namespace tepali {

PinLockout::PinLockout(int failures, qint64 lockouts, std::optional<QDateTime> lockedUntil)
    : m_failures(failures)
    , m_lockouts(lockouts)
    , m_lockedUntil(std::move(lockedUntil)) {}

bool PinLockout::isValidFormat(const QString& pin) {
    // Anchoring makes the whole text match; a plain `$` would also let a trailing newline through.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    return pattern.match(pin).hasMatch();
}

bool PinLockout::isLocked(const QDateTime& now) const {
    // The end itself is no longer locked.
    return m_lockedUntil && now < *m_lockedUntil;
}

std::chrono::milliseconds PinLockout::remaining(const QDateTime& now) const {
    if (!isLocked(now)) {
        return std::chrono::milliseconds::zero();
    }
    return std::chrono::milliseconds(now.msecsTo(*m_lockedUntil));
}

QString PinLockout::lockedMessage(const QDateTime& now) const {
    // Adding 999 before dividing rounds up: 300 ms gives 1 s and 59,200 ms gives 60 s, which the
    // next line shows as 1 min.
    const qint64 seconds = (remaining(now).count() + 999) / 1000;
    const QString wait = seconds > 59 ? QString::number((seconds + 59) / 60) + QStringLiteral(" min")
                                      : QString::number(seconds) + QStringLiteral(" s");
    return QStringLiteral("Demasiados intentos. Espera ") + wait + u'.';
}

std::chrono::milliseconds PinLockout::durationFor(qint64 lockouts) {
    const int factor = lockouts <= 1 ? 1 : lockouts == 2 ? 5 : lockouts == 3 ? 15 : 30;
    return baseDuration * factor;
}

PinLockout PinLockout::registerFailure(const QDateTime& now) const {
    if (isLocked(now)) {
        return *this;
    }
    // With 4 failures stored, 4 + 1 is not below 5 and the lock below starts. Before that, a lock
    // that has run out is dropped here while the lockout count stays.
    if (m_failures + 1 < maxFailures) {
        return PinLockout(m_failures + 1, m_lockouts, std::nullopt);
    }
    // Holds at the largest value, since adding one would overflow a signed integer.
    const qint64 lockouts = m_lockouts == std::numeric_limits<qint64>::max() ? m_lockouts : m_lockouts + 1;
    return PinLockout(0, lockouts, now.addMSecs(durationFor(lockouts).count()));
}

PinLockout PinLockout::registerSuccess() const {
    return PinLockout();
}

Json PinLockout::toJson() const {
    Json json = Json::object();
    json["failures"] = m_failures;
    json["lockouts"] = m_lockouts;
    json["locked_until"] = m_lockedUntil ? Json(isoUtcText(*m_lockedUntil)) : Json(nullptr);
    return json;
}

PinLockout PinLockout::fromJson(const Json& json, const QDateTime& now) {
    if (!json.is_object()) {
        return PinLockout();
    }
    const auto field = [&json](const char* key) { return json.contains(key) ? json.at(key) : Json(); };

    const auto storedLockouts = wholeNumber(field("lockouts"));
    const qint64 lockouts = storedLockouts && *storedLockouts >= 0 ? *storedLockouts : 0;

    std::optional<QDateTime> lockedUntil;
    if (const Json end = field("locked_until"); end.is_string()) {
        lockedUntil = parseIsoTime(QString::fromStdString(end.get<std::string>()));
    }
    // No lock begun by now can end later than this. With one lockout, a stored end two hours ahead
    // is cut to one minute from `now`.
    const QDateTime latest = now.addMSecs(durationFor(lockouts).count());
    if (lockedUntil && *lockedUntil > latest) {
        lockedUntil = latest;
    }

    const auto storedFailures = wholeNumber(field("failures"));
    // A count of 5 or more is never kept by `registerFailure`, so it reads as 0; checking the
    // range first also makes the cast to int lossless.
    const int failures =
        storedFailures && *storedFailures >= 0 && *storedFailures < maxFailures ? int(*storedFailures) : 0;
    return PinLockout(failures, lockouts, lockedUntil);
}

} // namespace tepali
