/*
 * Checks that a cash report's figures, names and labels come out right from its two sources: a
 * session held in memory and a JSON object of the cash history. The first test passes a hand-built
 * session through fromSession with two small lookup functions, while others fill Fields directly
 * to isolate one calculation or label. The JSON tests feed in odd values on purpose and pin what
 * each one falls back to, since reading must not fail on content. Money amounts are whole cents.
 */
#include "tepali_core/cash/cash_report.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

const QDateTime openedAt(QDate(2026, 3, 7), QTime(8, 0));
const PaymentMethod cash("efectivo", "Efectivo", PaymentKind::cash);
const PaymentMethod card("tarjeta", "Tarjeta", PaymentKind::card);

// Without previousSession the refund counts as the session's own; an id other than that session's
// makes it a refund of an earlier receipt.
Refund refund(const PaymentMethod& method, qint64 cents,
              std::optional<QString> previousSession = std::nullopt,
              std::optional<QString> receiptNumber = std::nullopt) {
    return Refund({.id = "f",
                   .receiptId = "r",
                   .ticketId = "t",
                   .method = method,
                   .amount = Money(cents),
                   .reason = "error",
                   .workerId = "w1",
                   .authorizedBy = "w1",
                   .at = openedAt.addSecs(3600),
                   .previousSessionId = std::move(previousSession),
                   .receiptNumber = std::move(receiptNumber)});
}

// Fills Fields directly instead of going through open and recordPayment, so the sales totals are
// stated here and not added up from payments. The two cash refunds, 1000 for an own receipt and
// 500 for one of session s0, let the test tell both kinds apart.
CashSession session() {
    AmountsByCode other;
    other.add("tarjeta", Money(8000));
    return CashSession({.id = "s1",
                        .openingCash = Money(10000),
                        .openedBy = "w1",
                        .openedAt = openedAt,
                        .cashSales = Money(25000),
                        .otherSales = other,
                        .movements = {CashMovement("m1", CashMovementKind::cashIn, Money(2000), "Sencillo",
                                                   "w2", openedAt.addSecs(600)),
                                      CashMovement("m2", CashMovementKind::cashOut, Money(3500), "Hielo",
                                                   "w1", openedAt.addSecs(1200))},
                        .refunds = {refund(cash, 1000),
                                    refund(cash, 500, QStringLiteral("s0"), QStringLiteral("B01-000100"))}});
}

// Knows only w1, so w2, who made the first movement, gets the fallback name.
QString names(const QString& id) {
    return id == u"w1" ? QStringLiteral("Rosa") : QStringLiteral("Trabajador");
}
// Returns an unknown code unchanged, so efectivo stays in lower case and differs from the display
// name Efectivo held by the PaymentMethod.
QString methods(const QString& code) {
    return code == u"tarjeta" ? QStringLiteral("Tarjeta") : code;
}

TEST(CashReportTest, FiguresOfASession) {
    const CashReport report = CashReport::fromSession(session(), methods, 12, 1, names);
    EXPECT_TRUE(report.isOpen());
    EXPECT_EQ(report.openedByName(), "Rosa");
    EXPECT_EQ(report.salesLines(), QList<CashReportLine>({{"Tarjeta", Money(8000)}}));
    EXPECT_EQ(report.movements()[0].workerName, "Trabajador");
    // 1000 + 500: the refund of the earlier receipt counts too, because its cash left this drawer.
    EXPECT_EQ(report.cashRefunds(), Money(1500));
    // 10000 opening + 25000 cash sales + 2000 in − 3500 out − 1500 refunds = 32000. The 8000 sold
    // by card stays out.
    EXPECT_EQ(report.expectedCash(), Money(32000));
    EXPECT_EQ(report.totalSales(), Money(33000));
    EXPECT_EQ(report.ownCashRefunds(), Money(1000));
    EXPECT_EQ(report.previousCashRefunds(), Money(500));
    // 33000 of total sales less 1500 refunded; opening cash and movements play no part.
    EXPECT_EQ(report.netSales(), Money(31500));
    EXPECT_EQ(report.difference(), std::nullopt);
    ASSERT_EQ(report.previousRefunds().size(), 1);
    EXPECT_EQ(report.previousRefunds()[0].receipt, "B01-000100");
    // The lower-case code shows that the name comes from the lookup passed in, not from the
    // refund's own method.
    EXPECT_EQ(report.previousRefunds()[0].method, "efectivo");
    EXPECT_TRUE(report.previousRefunds()[0].isCash);
    EXPECT_EQ(report.receiptsLabel(), "12 · 1 anulado");
}

TEST(CashReportTest, OwnOtherRefundsLeaveOutEarlierReceipts) {
    const auto ownOf = [](qint64 earlierCents) {
        CashReport::Fields fields;
        fields.refundLines = {{"Tarjeta", Money(3000)}};
        // The second refund has the same method name but is marked as cash, so it must not be
        // subtracted from the line.
        fields.previousRefunds = {
            {"B1", "Tarjeta", Money(earlierCents), false, std::nullopt},
            {"B2", "Tarjeta", Money(700), true, std::nullopt},
        };
        return CashReport(fields).ownOtherRefunds();
    };
    EXPECT_TRUE(ownOf(3000).isEmpty());
    // 3000 − 2000 = 1000. If refunds were matched by name alone, the cash 700 would also come off
    // and leave 300.
    EXPECT_EQ(ownOf(2000), QList<CashReportLine>({{"Tarjeta", Money(1000)}}));
}

TEST(CashReportTest, Labels) {
    // The word carries the sign, so a shortage is printed without a minus.
    EXPECT_EQ(CashReport::differenceLabel(Money(-250)), "Faltan S/ 2.50");
    EXPECT_EQ(CashReport::differenceLabel(Money::zero), "Cuadra");
    EXPECT_EQ(CashReport::differenceLabel(Money(1)), "Sobran S/ 0.01");
    CashReport::Fields fields;
    fields.receipts = 12;
    EXPECT_EQ(CashReport(fields).receiptsLabel(), "12");
    fields.voidedReceipts = 3;
    EXPECT_EQ(CashReport(fields).receiptsLabel(), "12 · 3 anulados");
}

TEST(CashReportTest, ReadsTheHistoryLeniently) {
    const CashReport report = CashReport::fromJson(
        {{"status", "closed"},
         {"opened_by_name", "  "},
         {"opening_cents", "10000"},
         {"sales", Json::array({{{"kind", "yape"}, {"cents", "1500"}},
                                {{"kind", "cash"}, {"cents", 1250.5}},
                                {{"kind", "card"}, {"cents", 300}, {"code", "tarjeta"}},
                                7})},
         {"refunds", Json::array({{{"kind", "cash"}, {"cents", -1250.5}}})},
         {"movements",
          Json::array({{{"kind", "OUT"}, {"amount_cents", 500}}, {{"kind", "in"}, {"amount_cents", 1.5}}})},
         {"counted_cents", "abc"},
         {"receipts", 4.4},
         {"has_late_sales", "true"},
         {"previous_refunds",
          Json::array({{{"cents", 200}, {"kind", "cash"}, {"created_at", "2026-03-07T15:00:00Z"}}})}});
    EXPECT_FALSE(report.isOpen());
    EXPECT_EQ(report.id(), "");
    EXPECT_EQ(report.openedByName(), "Trabajador");
    // No opening time was given, and since the field is not optional it falls back to the epoch.
    EXPECT_EQ(report.openedAt(), QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(report.openingCash(), Money(10000));
    // Halves round away from zero: 1250.5 becomes 1251, and the refund of −1250.5 becomes −1251.
    EXPECT_EQ(report.cashSales(), Money(1251));
    // The first sale has neither name nor code and reads as Otro, the card sale falls back to its
    // code, and the bare 7 is skipped.
    EXPECT_EQ(report.salesLines(), QList<CashReportLine>({{"Otro", Money(1500)}, {"tarjeta", Money(300)}}));
    EXPECT_EQ(report.cashRefunds(), Money(-1251));
    EXPECT_EQ(report.movements()[0].kind, CashMovementKind::cashOut);
    EXPECT_EQ(report.movements()[0].workerName, "Trabajador");
    EXPECT_EQ(report.movements()[1].kind, CashMovementKind::cashIn);
    EXPECT_EQ(report.movements()[1].amount, Money(2));
    // Text that is not a number reads as a count of zero, whereas null or a missing key, checked
    // further down, means nothing was counted.
    EXPECT_EQ(report.countedCash(), Money::zero);
    EXPECT_EQ(report.receipts(), 4);
    EXPECT_FALSE(report.hasLateSales());
    ASSERT_EQ(report.previousRefunds().size(), 1);
    EXPECT_EQ(report.previousRefunds()[0].receipt, "Recibo");
    EXPECT_EQ(report.previousRefunds()[0].method, "Otro");
    // A QDateTime built without a zone is local time, so 15:00 UTC equals 10:00 here only where
    // local time is five hours behind UTC.
    EXPECT_EQ(report.previousRefunds()[0].at, QDateTime(QDate(2026, 3, 7), QTime(10, 0)));

    EXPECT_TRUE(CashReport::fromJson({{"status", "open"}}).isOpen());
    EXPECT_TRUE(CashReport::fromJson(Json::object()).isOpen());
    EXPECT_EQ(CashReport::fromJson({{"counted_cents", nullptr}}).countedCash(), std::nullopt);
    EXPECT_EQ(CashReport::fromJson(Json::object()).countedCash(), std::nullopt);
    EXPECT_EQ(CashReport::fromJson({{"closing_signature", "no"}}).closingSignature(), std::nullopt);
}

// Receipt counts beyond an int were cast unchecked; those and negative counts read as 0.
TEST(CashReportTest, ReceiptCountsFitAnInt) {
    // The cases sit on both sides of the int limit: 2147483647.4 still rounds to the largest int,
    // while one more than that int reads as 0. Cut down to 32 bits, 4294967297 would pass for 1,
    // and the last value would pass for −1.
    const struct {
        Json count;
        int read;
    } cases[] = {
        {2147483647, 2147483647},
        {2147483647.4, 2147483647},
        {2147483648, 0},
        {"4294967297", 0},
        {9.1e22, 0},
        {-1, 0},
        {18446744073709551615u, 0},
    };
    for (const auto& c : cases) {
        const CashReport report = CashReport::fromJson({{"receipts", c.count}, {"voided_receipts", c.count}});
        EXPECT_EQ(report.receipts(), c.read) << c.count.dump();
        EXPECT_EQ(report.voidedReceipts(), c.read) << c.count.dump();
    }
}

TEST(CashHistoryPageTest, ReadsSessionsAndTheNextPage) {
    // The 3 between the two objects is skipped, so b moves up to index 1.
    const CashHistoryPage page = CashHistoryPage::fromJson(
        {{"sessions", Json::array({{{"id", "a"}}, 3, {{"id", "b"}}})}, {"has_more", true}});
    ASSERT_EQ(page.sessions.size(), 2);
    EXPECT_EQ(page.sessions[1].id(), "b");
    EXPECT_TRUE(page.hasMore);
    EXPECT_FALSE(CashHistoryPage::fromJson({{"has_more", "true"}}).hasMore);
    EXPECT_TRUE(CashHistoryPage::fromJson({{"sessions", "x"}}).sessions.isEmpty());
}

} // namespace
} // namespace tepali
