/*
 * Checks the discount arithmetic against a table of kinds, values and totals, and the reading of
 * the kind's stored codes. The table covers rounding near half a céntimo, the limits at zero and
 * at the full total, and totals near the top of the 64-bit range.
 */
#include "tepali_core/sale/discount.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// With totals of about 9 * 10^18, multiplying by the percentage before dividing would overflow
// qint64. The last one is odd: half of its final céntimo is 0.5, which rounds up to 1.
TEST(DiscountTest, AmountRoundsPercentHalfUpAndNeverExceedsTheTotal) {
    const struct {
        DiscountKind kind;
        qint64 value;
        qint64 total;
        qint64 expected;
    } cases[] = {
        {DiscountKind::percent, 10, 3335, 334}, // 333.5 rounds up
        {DiscountKind::percent, 15, 0, 0},
        {DiscountKind::percent, 0, 1000, 0},
        {DiscountKind::percent, 150, 1000, 1000}, // counts as 100 %
        {DiscountKind::percent, 50, 1, 1},
        {DiscountKind::percent, 33, 3, 1},
        {DiscountKind::percent, 10, 3334, 333},
        {DiscountKind::percent, -5, 1000, 0},
        {DiscountKind::amount, 5000, 3000, 3000},
        {DiscountKind::amount, 500, 3000, 500},
        {DiscountKind::amount, 500, -100, 0},
        {DiscountKind::amount, -500, 3000, 0},
        {DiscountKind::percent, 100, 9'000'000'000'000'000'000, 9'000'000'000'000'000'000},
        {DiscountKind::percent, 50, 9'000'000'000'000'000'001, 4'500'000'000'000'000'001},
    };
    for (const auto& c : cases) {
        const Discount discount(QStringLiteral("d1"), QStringLiteral("Promo"), c.kind, c.value);
        EXPECT_EQ(discount.amountFor(Money(c.total)), Money(c.expected))
            << codeOf(discount.kind()).toStdString() << " " << c.value << " of " << c.total;
    }
}

// Codes match exactly, capitals included, and an unknown or empty one gives no value instead of
// raising.
TEST(DiscountTest, KindReadsOnlyItsTwoCodes) {
    EXPECT_EQ(tryFromCode<DiscountKind>(QStringLiteral("percent")), DiscountKind::percent);
    EXPECT_EQ(tryFromCode<DiscountKind>(QStringLiteral("amount")), DiscountKind::amount);
    EXPECT_EQ(tryFromCode<DiscountKind>(QStringLiteral("Percent")), std::nullopt);
    EXPECT_EQ(tryFromCode<DiscountKind>(QString()), std::nullopt);
}

} // namespace
} // namespace tepali
