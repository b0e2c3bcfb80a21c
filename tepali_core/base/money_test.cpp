/*
 * Checks money amounts from typed text to arithmetic: formatting, parsing, equal splits, sums,
 * ordering, hashing and overflow. Expected values are whole céntimos, so 1050 stands for 10.50
 * soles. The formatting and parsing cases sit in tables run by a loop, which prints the failing
 * case's céntimos or text. The refusals of splits and overflows compare the Spanish message as
 * well as the exception type, so rewording a message breaks them.
 */
#include "tepali_core/base/money.h"

#include <limits>

#include <QSet>

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

TEST(MoneyTest, FormatsWithSymbolGroupingAndTwoDigitCents) {
    const struct {
        qint64 cents;
        const char* text;
    } cases[] = {
        {0, "S/ 0.00"},
        {5, "S/ 0.05"},
        {100, "S/ 1.00"},
        {100050, "S/ 1,000.50"},
        {-987654, "-S/ 9,876.54"},
        {99999999999, "S/ 999,999,999.99"},
        {765432100, "S/ 7,654,321.00"},
        {std::numeric_limits<qint64>::min(), "-S/ 92,233,720,368,547,758.08"},
    };
    // The smallest 64-bit amount is in the table because it has no positive counterpart: negating
    // it before formatting would overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(Money(c.cents).format(), QString::fromUtf8(c.text)) << c.cents;
        EXPECT_EQ(Money(c.cents).toString(), QString::fromUtf8(c.text)) << c.cents;
    }
    // An empty symbol leaves the separating space behind. Trimming removes it from a positive
    // amount, but in a negative one the sign stands before the space, which therefore stays inside
    // the text.
    EXPECT_EQ(Money(1050).format(QString()), QStringLiteral(" 10.50"));
    EXPECT_EQ(Money(-1050).format(QString()).trimmed(), QStringLiteral("- 10.50"));
}

TEST(MoneyTest, InputTextHasNoGroupingAndReadsBack) {
    EXPECT_EQ(Money(0).toInput(), QStringLiteral("0.00"));
    EXPECT_EQ(Money(-5).toInput(), QStringLiteral("-0.05"));
    EXPECT_EQ(Money(100050).toInput(), QStringLiteral("1000.50"));
    // Reading back works because the text has no grouping; tryParse refuses "3,456.50" below. It
    // takes no sign either, so the negative text above is not read back.
    EXPECT_EQ(Money::tryParse(Money(100050).toInput()), Money(100050));
}

TEST(MoneyTest, ParsesTypedAmountsAndRefusesEverythingElse) {
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1234567890", std::nullopt},
        {"12.345", std::nullopt},
        {".5", std::nullopt},
        {"3,456.50", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12", 1200},
        {"12.", 1200},
        {"12,5", 1250},
        {"S/ 12.05", 1205},
        {" 4 567 ", 456700},
        {"0", 0},
        {"007.1", 710},
        {"999999999.99", 99999999999},
        {"١٢", std::nullopt},
        {"12\n", std::nullopt},
        {"12.50\n", std::nullopt},
    };
    // An empty optional in the table means refusal. Nine whole digits pass and ten do not; "12."
    // counts as 12 soles, while ".5" lacks its whole part.
    for (const auto& c : cases) {
        const auto parsed = Money::tryParse(QString::fromUtf8(c.text));
        if (c.cents) {
            // Stops the test when parsing failed, since the next check dereferences the optional.
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(parsed->cents(), *c.cents) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

TEST(MoneyTest, SplitsIntoPartsThatAddUpExactly) {
    // 1000 céntimos in 3 parts give 333 each with 1 left over, which goes to the first part: 334 +
    // 333 + 333. With fewer céntimos than parts, the last parts are zero.
    EXPECT_EQ(Money(1000).splitEqually(3), (QList<Money>{Money(334), Money(333), Money(333)}));
    EXPECT_EQ(Money(2).splitEqually(3), (QList<Money>{Money(1), Money(1), Money(0)}));
    EXPECT_EQ(Money(0).splitEqually(2), (QList<Money>{Money(0), Money(0)}));
    EXPECT_EQ(Money(1).splitEqually(1), (QList<Money>{Money(1)}));
}

TEST(MoneyTest, SplitRefusesNoPartsAndNegativeAmounts) {
    try {
        // Reaching FAIL means nothing was thrown. An exception of another type passes the catch
        // and fails the test as well.
        Money(100).splitEqually(0);
        FAIL() << "0 parts accepted";
    } catch (const InvalidArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Debe ser mayor que cero"));
        EXPECT_EQ(error.argumentName(), QStringLiteral("parts"));
        EXPECT_EQ(error.value(), QStringLiteral("0"));
    }
    try {
        Money(-100).splitEqually(2);
        FAIL() << "negative amount split";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No se puede dividir un monto negativo"));
    }
}

TEST(MoneyTest, ArithmeticSumsAndOrders) {
    EXPECT_EQ(MoneySum::sum(QList<Money>{}), Money::zero);
    EXPECT_EQ(MoneySum::sum(QList<Money>{Money(100), Money(-30), Money(5)}), Money(75));
    EXPECT_EQ(Money(150) - Money(200), Money(-50));
    EXPECT_EQ(-Money(150), Money(-150));
    EXPECT_EQ(Money(150) * 3, Money(450));
    EXPECT_GT(Money(150).compareTo(Money(149)), 0);
    EXPECT_EQ(Money(150).compareTo(Money(150)), 0);
    EXPECT_LT(Money(-1), Money(0));
    EXPECT_EQ(qHash(Money(150)), qHash(Money(150)));
    // The set keeps one element only if equal amounts also hash alike, which the check above
    // covers.
    EXPECT_EQ(QSet<Money>({Money(150), Money(150)}).size(), 1);
}

// Signed overflow is undefined behaviour: it must surface as an error, never as a wrapped amount.
TEST(MoneyTest, OverflowRaisesInsteadOfWrapping) {
    const Money max(std::numeric_limits<qint64>::max());
    const Money min(std::numeric_limits<qint64>::min());
    // Takes the operation as a callable so that it runs inside the try; an amount computed as an
    // argument would throw before the call.
    const auto expectTooLarge = [](auto&& operation) {
        try {
            operation();
            FAIL() << "overflow not detected";
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("El monto es demasiado grande"));
        }
    };
    expectTooLarge([&] { return max + Money(1); });
    expectTooLarge([&] { return min - Money(1); });
    // The negative range reaches one céntimo further than the positive one, so the negated minimum
    // does not fit.
    expectTooLarge([&] { return -min; });
    expectTooLarge([&] { return max * 2; });
    expectTooLarge([&] { return MoneySum::sum(QList<Money>{max, Money(1)}); });
}

} // namespace
} // namespace tepali
