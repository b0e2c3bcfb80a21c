/*
 * Covers receipt numbers, from their checks and written form to order and hashing, and the daily
 * order counter with its day change and stored form. Refused input is checked by the kind of error
 * and its message, since a bad series, a bad sequence and an unreadable text are reported
 * differently. The counter tests pass fixed times to next() and do not read the clock, but those
 * times are in the machine's local zone.
 */
#include "tepali_core/sale/numbering.h"

#include <QSet>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// "P1" with sequence 0 is wrong in both parts and must name the series, which fixes the order of
// the checks. "P01" with a line break shows that the whole text has to match.
TEST(ReceiptNumberTest, ConstructionChecksSeriesBeforeSequence) {
    const struct {
        const char* series;
        qint64 sequence;
        const char* argument;
        const char* message;
    } cases[] = {
        {"P1", 1, "series", "Serie inválida (ejemplo: P01)"},
        {"p01", 1, "series", "Serie inválida (ejemplo: P01)"},
        {"P001", 1, "series", "Serie inválida (ejemplo: P01)"},
        {"P01\n", 1, "series", "Serie inválida (ejemplo: P01)"},
        {"Ñ01", 1, "series", "Serie inválida (ejemplo: P01)"},
        {"P1", 0, "series", "Serie inválida (ejemplo: P01)"},
        {"P01", 0, "sequence", "Debe ser mayor que cero"},
        {"P01", -3, "sequence", "Debe ser mayor que cero"},
    };
    for (const auto& c : cases) {
        try {
            ReceiptNumber(QString::fromUtf8(c.series), c.sequence);
            // Reached only when the constructor raised nothing. It records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.series << " " << c.sequence;
        } catch (const InvalidArgumentError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.series;
            EXPECT_EQ(error.argumentName(), QString::fromUtf8(c.argument)) << c.series;
        }
    }
}

TEST(ReceiptNumberTest, FirstNextAndFormat) {
    const ReceiptNumber first = ReceiptNumber::first(QStringLiteral("P01"));
    EXPECT_EQ(first.sequence(), 1);
    EXPECT_EQ(first.format(), QStringLiteral("P01-000001"));
    EXPECT_EQ(first.next(), ReceiptNumber(QStringLiteral("P01"), 2));
    EXPECT_EQ(ReceiptNumber(QStringLiteral("B07"), 257).toString(), QStringLiteral("B07-000257"));
    EXPECT_EQ(ReceiptNumber(QStringLiteral("B07"), 1234567).format(), QStringLiteral("B07-1234567"));
}

TEST(ReceiptNumberTest, ParsesOnlyTheWrittenForm) {
    const ReceiptNumber parsed = ReceiptNumber::parse(QStringLiteral("  P01-000421 "));
    EXPECT_EQ(parsed, ReceiptNumber(QStringLiteral("P01"), 421));
    EXPECT_EQ(ReceiptNumber::parse(QStringLiteral("B07-1234567")).sequence(), 1234567);

    // The last text has the right form, but its twenty digits do not fit in 64 bits, so it must
    // fail as a format error too.
    for (const char* text :
         {"P01-42", "P01 000421", "p01-000421", "", "P01-000421-1", "P01-99999999999999999999"}) {
        try {
            ReceiptNumber::parse(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Número de recibo inválido")) << text;
            // The error keeps the text as it was passed in.
            EXPECT_EQ(error.source(), QString::fromUtf8(text));
        }
    }
    // Six zeros read as a number first, then fail the sequence check.
    try {
        ReceiptNumber::parse(QStringLiteral("P01-000000"));
        ADD_FAILURE() << "accepted sequence 0";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Debe ser mayor que cero"));
    }
}

// A99 has the higher sequence, 500 against 100, so it can come first only if the series is
// compared before the sequence.
TEST(ReceiptNumberTest, OrdersBySeriesThenSequenceAndHashesByValue) {
    const ReceiptNumber a99(QStringLiteral("A99"), 500);
    const ReceiptNumber b01(QStringLiteral("B01"), 100);
    EXPECT_LT(a99.compareTo(b01), 0);
    EXPECT_GT(b01.compareTo(a99), 0);
    EXPECT_LT(b01, b01.next());
    EXPECT_EQ(b01.compareTo(ReceiptNumber(QStringLiteral("B01"), 100)), 0);
    // The parsed and the constructed B01-000100 are equal and must hash alike, so three entries
    // leave two.
    const QSet<ReceiptNumber> set{b01, ReceiptNumber::parse(QStringLiteral("B01-000100")), a99};
    EXPECT_EQ(set.size(), 2);
}

// Uses whatever zone the machine is set to; the times are Lima's only where that zone is.
QDateTime lima(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::LocalTime);
}

// The cases sit on both sides of the cut-off, 04:59 and 05:00. The UTC case also needs a suitable
// local zone: five hours behind UTC, 04:00 is 23:00 on the 15th, and taking off five hours more
// gives 18:00 that day.
TEST(OrderNumberCounterTest, BusinessDayTurnsAtFiveInTheMorning) {
    const struct {
        QDateTime time;
        QDate day;
    } cases[] = {
        {lima(16, 1, 30), QDate(2026, 12, 15)},
        {lima(16, 4, 59), QDate(2026, 12, 15)},
        {lima(16, 5, 0), QDate(2026, 12, 16)},
        {lima(16, 23, 59), QDate(2026, 12, 16)},
        // 04:00 UTC is still 23:00 of the previous evening in Lima.
        {QDateTime(QDate(2026, 12, 16), QTime(4, 0), Qt::UTC), QDate(2026, 12, 15)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrderNumberCounter::businessDayOf(c.time), c.day) << c.time.toString().toStdString();
    }
}

// Each call uses the counter returned by the one before, as a caller must. The times 23:50, 00:10
// and 04:59 cross midnight but share the business day of the 15th, so they give 1, 2 and 3.
TEST(OrderNumberCounterTest, CountsWithinTheBusinessDayAndRestartsAfterIt) {
    const OrderNumberCounter fresh(QStringLiteral("A"));
    auto [counter, first] = fresh.next(lima(15, 23, 50));
    EXPECT_EQ(first, OrderNumber(QStringLiteral("A"), 1));
    EXPECT_EQ(first.format(), QStringLiteral("A-1"));

    const auto [afterMidnight, second] = counter.next(lima(16, 0, 10));
    EXPECT_EQ(second.number(), 2);
    const auto [beforeCutoff, third] = afterMidnight.next(lima(16, 4, 59));
    EXPECT_EQ(third.number(), 3);
    // One minute after the third number the business day turns, and the count restarts at 1 under
    // the 16th.
    const auto [newDay, restarted] = beforeCutoff.next(lima(16, 5, 0));
    EXPECT_EQ(restarted.format(), QStringLiteral("A-1"));
    EXPECT_EQ(newDay.day(), QDate(2026, 12, 16));
    EXPECT_EQ(newDay.last(), 1);
    // The counter taken from is unchanged.
    EXPECT_EQ(fresh.last(), 0);
    EXPECT_FALSE(fresh.day().has_value());
    EXPECT_EQ(OrderNumber(QStringLiteral("B"), 123).format(), QStringLiteral("B-123"));
}

// The exact text is compared, so a change in member order, in the milliseconds or in the absence
// of a zone shows up here.
TEST(OrderNumberCounterTest, StoredFormIsLetterLocalMidnightAndLast) {
    EXPECT_FALSE(OrderNumberCounter(QStringLiteral("A")).toJson().has_value());
    const OrderNumberCounter counter(QStringLiteral("B"), QDate(2026, 12, 14), 17);
    EXPECT_EQ(dumpJson(*counter.toJson()),
              QStringLiteral(R"({"letter":"B","day":"2026-12-14T00:00:00.000","last":17})"));
    // Writing and reading back must give an equal counter, with letter, day and last number all
    // kept.
    EXPECT_EQ(OrderNumberCounter::restore(dumpJson(*counter.toJson()), QStringLiteral("B")), counter);
}

// The first seven texts are objects with one member wrong or absent; the rest are an array, a text
// that is not JSON and an empty one. None may raise, and each must equal a counter that has given
// no number yet.
TEST(OrderNumberCounterTest, RestoreKeepsOnlyAValidCounterOfTheSameLetter) {
    const OrderNumberCounter fresh(QStringLiteral("A"));
    const char* ignored[] = {
        R"({"letter":"B","day":"2026-12-14T00:00:00.000","last":17})",
        R"({"letter":"A","day":"ayer","last":17})",
        R"({"letter":"A","day":"2026-12-14T00:00:00.000","last":"17"})",
        R"({"letter":"A","day":"2026-12-14T00:00:00.000","last":1.5})",
        R"({"letter":"A","day":"2026-12-14T00:00:00.000","last":-4})",
        R"({"letter":"A","day":"2026-12-14T00:00:00.000"})",
        R"({"day":"2026-12-14T00:00:00.000","last":3})",
        R"([1,2])",
        "no es json",
        "",
    };
    for (const char* text : ignored) {
        EXPECT_EQ(OrderNumberCounter::restore(QString::fromUtf8(text), QStringLiteral("A")), fresh) << text;
    }
    // No stored text at all, as opposed to an empty one, also starts afresh.
    EXPECT_EQ(OrderNumberCounter::restore(std::nullopt, QStringLiteral("A")), fresh);

    const OrderNumberCounter restored = OrderNumberCounter::restore(
        QStringLiteral(R"({"letter":"A","day":"2026-12-14T00:00:00.000","last":9})"), QStringLiteral("A"));
    // The stored 9 belongs to the 14th, so that evening continues with 10, while 06:00 on the 15th
    // is past the cut-off and starts at 1. Both calls can use `restored` because next() leaves it
    // unchanged.
    EXPECT_EQ(restored.next(lima(14, 20, 0)).second.number(), 10);
    EXPECT_EQ(restored.next(lima(15, 6, 0)).second.number(), 1);
}

} // namespace
} // namespace tepali
