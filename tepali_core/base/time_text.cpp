/*
 * Converts times between ISO-8601 text, Unix seconds and Qt dates. The two readers first match the
 * shape with a regular expression and then let Qt check the calendar, so a wrong shape and an
 * impossible date both give no value. parseIsoTime returns UTC while fromUnixSeconds returns local
 * time.
 */
#include "tepali_core/base/time_text.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tepali {

QString isoUtcText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> parseIsoTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QString fraction = match.captured(7);
    // Keeps three digits, padded on the right: "5" becomes 500 ms, and "1239" becomes 123, cut
    // rather than rounded.
    const int milliseconds = fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, u'0').toInt();
    // Absent seconds are captured as an empty text, which toInt turns into 0.
    const QTime clock(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                      milliseconds);
    if (!date.isValid() || !clock.isValid()) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (!zone.isEmpty() && zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) != 0) {
        // Without the colon, "-05:00" and "-0500" share fixed positions, giving -18000 seconds;
        // "+00" has three characters and so no minutes.
        const QString digits = QString(zone).remove(u':');
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    return QDateTime(date, clock, QTimeZone(offsetSeconds)).toUTC();
}

std::optional<QDate> parseIsoDate(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([0-9]{4}-[0-9]{2}-[0-9]{2})")));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    // The pattern lets "2026-02-31" through; only this conversion refuses it.
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString localMidnightText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

qint64 unixSeconds(const QDateTime& time) {
    return time.toSecsSinceEpoch();
}

QDateTime fromUnixSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

} // namespace tepali
