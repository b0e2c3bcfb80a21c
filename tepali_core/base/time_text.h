#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tepali {

/// UTC ISO-8601 text with milliseconds and a final "Z", as JSON rows and settings carry times.
QString isoUtcText(const QDateTime& time);

/// Reads an ISO-8601 time with any fraction of a second and any offset ("Z", "+05:00", "-0500",
/// "+00"); a text without offset is read as UTC. No value when the text is not such a time.
std::optional<QDateTime> parseIsoTime(const QString& text);

/// Reads an ISO-8601 calendar date alone ("2026-03-06", spaces around allowed); no value for anything
/// else, a time included.
std::optional<QDate> parseIsoDate(const QString& text);

/// A local date at midnight without zone, as the order counter stores its business day
/// ("2026-12-14T00:00:00.000").
QString localMidnightText(const QDate& day);

/// Whole seconds since the Unix epoch, as database time columns hold them.
qint64 unixSeconds(const QDateTime& time);

/// A database time column read back as local time.
QDateTime fromUnixSeconds(qint64 seconds);

} // namespace tepali
