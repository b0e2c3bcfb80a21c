/*
 * Turns a ticket's opening time into an age, words that age in Spanish, and flags a table open for
 * twelve hours or more. The label and the flag share one limit, so the text changes to "Abierta
 * hace" at the same second the flag turns true.
 */
#include "apps/tepali_pos/common/format/table_age.h"

namespace tepali {

namespace {

constexpr std::chrono::hours kTooLong{12};

} // namespace

std::optional<std::chrono::seconds> tableOpenAge(const std::optional<QDateTime>& openedAt,
                                                 const Clock& clock) {
    if (!openedAt || !openedAt->isValid()) {
        return std::nullopt;
    }
    return std::chrono::seconds(openedAt->secsTo(clock.now()));
}

QString tableOpenTimeLabel(std::chrono::seconds age) {
    const auto minutes = std::chrono::floor<std::chrono::minutes>(age).count();
    const auto hours = std::chrono::floor<std::chrono::hours>(age).count();
    const auto days = std::chrono::floor<std::chrono::days>(age).count();
    if (minutes < 1) {
        return QStringLiteral("recién");
    }
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" min");
    }
    // 11,100 seconds floor to 185 minutes and 3 hours; the remainder 5 is padded to two digits,
    // giving "3 h 05".
    if (age < kTooLong) {
        return QString::number(hours) + QStringLiteral(" h ") +
               QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    if (hours < 24) {
        return QStringLiteral("Abierta hace ") + QString::number(hours) + QStringLiteral(" h");
    }
    // Days are floored, so 47 h 59 min still reads as one day.
    if (days == 1) {
        return QStringLiteral("Abierta hace 1 día");
    }
    return QStringLiteral("Abierta hace ") + QString::number(days) + QStringLiteral(" días");
}

bool tableOpenTooLong(std::chrono::seconds age) {
    return age >= kTooLong;
}

} // namespace tepali
