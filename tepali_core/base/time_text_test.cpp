/*
 * Checks the ISO text and Unix-second conversions on fixed instants. Lima is five hours behind
 * UTC, so 21:05 on the 14th must be written as 02:05 on the 15th. The last test also needs a local
 * time zone five hours behind UTC on the machine that runs it.
 */
#include "tepali_core/base/time_text.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tepali {
namespace {

TEST(TimeTextTest, WritesUtcWithMillisecondsAndZ) {
    const QDateTime lima(QDate(2026, 12, 14), QTime(21, 5, 3, 7), QTimeZone("America/Lima"));
    EXPECT_EQ(isoUtcText(lima), QStringLiteral("2026-12-15T02:05:03.007Z"));
    // The same instant seen from the local zone must give the same text.
    EXPECT_EQ(isoUtcText(lima.toLocalTime()), QStringLiteral("2026-12-15T02:05:03.007Z"));
}

TEST(TimeTextTest, ReadsAnyFractionAndOffset) {
    const QDateTime expected(QDate(2026, 12, 15), QTime(2, 5, 3, 123), QTimeZone::utc());
    const char* texts[] = {
        "2026-12-15T02:05:03.123Z",      "2026-12-15T02:05:03.123456Z",   "2026-12-15 02:05:03.123456+00:00",
        "2026-12-14T21:05:03.123-05:00", "2026-12-14T21:05:03.1239-0500", "2026-12-15T02:05:03.123+00",
        "2026-12-15T02:05:03.123",
    };
    // All these spellings name one instant: digits past the milliseconds are dropped, and a text
    // without offset counts as UTC.
    for (const char* text : texts) {
        const auto parsed = parseIsoTime(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    EXPECT_EQ(parseIsoTime(QStringLiteral("2026-12-15T02:05Z")),
              QDateTime(QDate(2026, 12, 15), QTime(2, 5), QTimeZone::utc()));
    // Month 13 and hour 25 fit the digit pattern, so they exercise the later validity checks.
    for (const char* bad : {"", "ayer", "2026-13-01T00:00:00Z", "2026-12-15", "2026-12-15T25:00:00Z"}) {
        EXPECT_FALSE(parseIsoTime(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(TimeTextTest, UnixSecondsReadBackAsLocalTime) {
    const QDateTime back = fromUnixSeconds(1797000000);
    EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(unixSeconds(back), 1797000000);
    EXPECT_EQ(back.offsetFromUtc(), -5 * 3600);
    EXPECT_EQ(localMidnightText(QDate(2026, 1, 5)), QStringLiteral("2026-01-05T00:00:00.000"));
}

} // namespace
} // namespace tepali
