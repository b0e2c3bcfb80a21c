/*
 * Checks the time texts against fixed dates, and the folding of accents in search text. The
 * expected clock times hold only where the system zone is five hours behind universal time.
 */
#include "apps/tepali_pos/common/format/time_format.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include "apps/tepali_pos/common/format/search_text.h"

namespace tepali {
namespace {

// The test programs run in Lima (UTC-5, no daylight saving).
TEST(TimeFormatTest, LocalTimeTexts) {
    const QDateTime morning(QDate(2026, 3, 5), QTime(9, 7), QTimeZone::systemTimeZone());
    EXPECT_EQ(formatTime(morning), QStringLiteral("09:07"));
    EXPECT_EQ(formatShortDateTime(morning), QStringLiteral("05/03 09:07"));
    EXPECT_EQ(formatDateTime(morning), QStringLiteral("05/03/2026 09:07"));
    EXPECT_EQ(formatLongDay(morning), QStringLiteral("Jueves 5 de marzo"));

    // A universal time is shown in local time, here the previous day and year.
    const QDateTime newYearUtc(QDate(2026, 1, 1), QTime(3, 30), QTimeZone::utc());
    // 03:30 less five hours is 22:30 of the day before, so day, month and year all change.
    EXPECT_EQ(formatDateTime(newYearUtc), QStringLiteral("31/12/2025 22:30"));
    EXPECT_EQ(formatShortDateTime(newYearUtc), QStringLiteral("31/12 22:30"));

    // Sunday is the last entry of the weekday table, and the day number has no leading zero.
    EXPECT_EQ(formatLongDay(QDateTime(QDate(2025, 6, 1), QTime(12, 0))),
              QStringLiteral("Domingo 1 de junio"));
    EXPECT_EQ(formatLongDay(QDateTime(QDate(2025, 9, 17), QTime(0, 0))),
              QStringLiteral("Miércoles 17 de septiembre"));
}

TEST(SearchTextTest, FoldsOnlyTheTwelveLetters) {
    EXPECT_EQ(plainSearchText(QStringLiteral("Ñandú ÁLAMO")), QStringLiteral("nandu alamo"));
    EXPECT_EQ(plainSearchText(QStringLiteral("Pingüino à là")), QStringLiteral("pinguino a la"));
    // Letters outside the folded set, such as "ç" and "ô", keep their marks while "F" still
    // becomes lower case, and the trailing space stays.
    EXPECT_EQ(plainSearchText(QStringLiteral("Façade ô ")), QStringLiteral("façade ô "));
}

} // namespace
} // namespace tepali
