/*
 * Checks two yes-or-no rules on events built from bare records: when a change of tables counts as
 * a join, and when a voided receipt comes from an earlier cash session.
 */
#include "tepali_core/events/events.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QDateTime eventAt(QDate(2026, 12, 14), QTime(21, 0), Qt::UTC);

TEST(EventsTest, TablesChangeIsAJoinOnlyWhenNoPreviousTableIsLeft) {
    const auto change = [](QSet<QString> previous, QStringList now) {
        return TicketTablesChanged(Ticket({.id = QStringLiteral("t1"), .tableIds = std::move(now)}),
                                   std::move(previous), QStringLiteral("w1"), eventAt, {});
    };
    const QString m1 = QStringLiteral("m1");
    const QString m2 = QStringLiteral("m2");
    // Dropping a previous table rules out a join even if another stays, as in m1, m2 to m1. Order
    // is ignored: m1, m2 to m2, m1 keeps both and still counts.
    EXPECT_FALSE(change({m1}, {m2}).isJoin());
    EXPECT_TRUE(change({m1}, {m1, m2}).isJoin());
    EXPECT_FALSE(change({m1, m2}, {m1}).isJoin());
    EXPECT_TRUE(change({m1, m2}, {m2, m1}).isJoin());
}

TEST(EventsTest, AReceiptVoidedOnItsOwnSessionIsNotFromAPreviousOne) {
    const CashSession open = CashSession::open(QStringLiteral("s2"), Money(0), QStringLiteral("w1"), eventAt);
    const auto voidOf = [&open](const char* saleSession) {
        const ClosedSale sale(
            QString::fromUtf8(saleSession), {},
            Receipt({.id = QStringLiteral("r1"), .number = ReceiptNumber(QStringLiteral("P01"), 1)}),
            Ticket({.id = QStringLiteral("t1")}));
        return ReceiptVoided(sale, open, {}, QStringLiteral("w1"), std::nullopt);
    };
    // The open session is s2, so a sale made under s2 is its own and one under s1 is not.
    EXPECT_FALSE(voidOf("s2").fromPreviousSession());
    EXPECT_TRUE(voidOf("s1").fromPreviousSession());
}

} // namespace
} // namespace tepali
