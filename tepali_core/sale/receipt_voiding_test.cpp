/*
 * Exercises voidReceipt on sales built by hand instead of through the closing code, so payments
 * and session can be chosen freely. One helper makes the sale, another the open session, and a
 * third joins them into a request whose refund ids come from a counter. The tests compare the
 * refunds, the returned session and the voided receipt, and use the counter to show that a refusal
 * takes no id.
 */
#include "tepali_core/sale/receipt_voiding.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/sale_fixtures.h"

namespace tepali {
namespace {

using namespace test;

// The 10000 at opening is the base from which the tests work out the expected cash.
CashSession receiptSession(const QString& id) {
    return CashSession::open(id, Money(10000), QStringLiteral("w1"), at(8));
}

// The receipt total is the sum of the payments, while the ticket's single line of 100 is filler
// that no test here compares with it.
ClosedSale soldOn(const QString& sessionId, QList<Payment> payments) {
    Money total;
    for (const Payment& payment : payments) {
        total = total + payment.amount();
    }
    const Receipt receipt({.id = u"r1"_qs,
                           .number = ReceiptNumber(u"P01"_qs, 12),
                           .ticketId = u"t1"_qs,
                           .total = total,
                           .workerId = u"w1"_qs,
                           .createdAt = at(12)});
    return ClosedSale(sessionId, std::move(payments), receipt,
                      openTicket(u"t1"_qs, {pendingLine(u"a"_qs, 100)}));
}

// The counter is taken by reference so that a test can ask it afterwards how many ids were used.
// The outer spaces in the reason let the first test check the trimming.
ReceiptVoiding::Void voiding(ClosedSale sale, CashSession open, CountingSource& ids) {
    return ReceiptVoiding::Void{.at = at(15),
                                .authorizedBy = u"boss"_qs,
                                .mode = std::nullopt,
                                .newId = ids.source(),
                                .workerId = u"w1"_qs,
                                .reason = u"  Cliente se retiró "_qs,
                                .sale = std::move(sale),
                                .session = std::move(open)};
}

TEST(ReceiptVoidingTest, OneRefundPerMethodOfTheSale) {
    CountingSource ids(u"f"_qs);
    const auto sale = soldOn(
        u"s1"_qs, {Payment(cashMethod(), Money(2000), Money(5000)), Payment(yapeMethod(), Money(1500))});
    // The payments are recorded on the session first, so the refunds have sales to cancel out.
    const CashSession open =
        receiptSession(u"s1"_qs).recordPayment(sale.payments()[0]).recordPayment(sale.payments()[1]);
    const auto result = ReceiptVoiding::voidReceipt(voiding(sale, open, ids));

    ASSERT_EQ(result.refunds.size(), 2);
    const Refund& cash = result.refunds[0];
    EXPECT_EQ(cash.id(), u"f1"_qs);
    EXPECT_EQ(cash.method(), cashMethod());
    EXPECT_EQ(cash.amount(), Money(2000)) << "the amount paid, not the cash handed over";
    EXPECT_EQ(cash.receiptId(), u"r1"_qs);
    EXPECT_EQ(cash.ticketId(), u"t1"_qs);
    EXPECT_EQ(cash.reason(), QString::fromUtf8("Cliente se retiró"));
    EXPECT_EQ(cash.workerId(), u"w1"_qs);
    EXPECT_EQ(cash.authorizedBy(), u"boss"_qs);
    EXPECT_EQ(cash.at(), at(15));
    EXPECT_EQ(cash.previousSessionId(), std::nullopt);
    EXPECT_EQ(cash.receiptNumber(), u"P01-000012"_qs);
    EXPECT_EQ(result.refunds[1].method(), yapeMethod());
    EXPECT_EQ(result.refunds[1].amount(), Money(1500));

    // 10000 at opening, plus 2000 paid in cash, minus 2000 refunded; the 1500 by yape is counted
    // apart from the cash.
    EXPECT_EQ(result.session.expectedCash(), Money(10000));
    EXPECT_EQ(result.session.otherRefunds().value(u"yape"_qs), Money(1500));
    EXPECT_EQ(result.sale.receipt().status(), ReceiptStatus::voided);
    EXPECT_EQ(result.sale.receipt().voidedBy(), u"boss"_qs);
    EXPECT_EQ(result.sale.refunds(), result.refunds);
}

TEST(ReceiptVoidingTest, PaymentsOfOneMethodAreSummedAndTheLastMethodStands) {
    CountingSource ids(u"f"_qs);
    // Shares its code with cashMethod but has another name, so the grouping must go by code and
    // not by the whole method.
    const PaymentMethod renamed(u"efectivo"_qs, u"Caja chica"_qs, PaymentKind::cash);
    const auto sale = soldOn(u"s1"_qs, {Payment(cashMethod(), Money(700)), Payment(cardMethod(), Money(300)),
                                        Payment(renamed, Money(500))});
    const auto result = ReceiptVoiding::voidReceipt(voiding(sale, receiptSession(u"s1"_qs), ids));
    ASSERT_EQ(result.refunds.size(), 2);
    EXPECT_EQ(result.refunds[0].method(), renamed);
    // 700 + 500 under one code; the card payment between them does not split the group, and the
    // cash refund keeps the first place.
    EXPECT_EQ(result.refunds[0].amount(), Money(1200));
    EXPECT_EQ(result.refunds[1].method(), cardMethod());
    EXPECT_EQ(ids.given(), 2);
}

TEST(ReceiptVoidingTest, ASaleOfAnEarlierSessionIsPaidBackFromTodaysSession) {
    CountingSource ids(u"f"_qs);
    const auto yesterday =
        soldOn(u"yesterday"_qs, {Payment(cashMethod(), Money(2000)), Payment(cardMethod(), Money(800))});
    const auto result = ReceiptVoiding::voidReceipt(voiding(yesterday, receiptSession(u"today"_qs), ids));
    EXPECT_EQ(result.sale.sessionId(), u"yesterday"_qs);
    for (const Refund& refund : result.refunds) {
        EXPECT_EQ(refund.previousSessionId(), u"yesterday"_qs);
    }
    EXPECT_EQ(result.session.id(), u"today"_qs);
    EXPECT_EQ(result.session.previousRefunds().size(), 2);
    // Only the cash refund lowers this figure: 10000 - 2000 = 8000, with the 800 on card left out.
    // The sale itself was never recorded on this session.
    EXPECT_EQ(result.session.expectedCash(), Money(8000));
}

TEST(ReceiptVoidingTest, RefusalsChangeNothingAndTakeNoIds) {
    CountingSource ids(u"f"_qs);
    const auto sale = soldOn(u"s1"_qs, {Payment(cashMethod(), Money(2000))});
    const CashSession closed = receiptSession(u"s1"_qs).close(Money(10000), u"w1"_qs, at(20), std::nullopt);
    expectRefused<PaymentException>(
        [&] { ReceiptVoiding::voidReceipt(voiding(sale, closed, ids)); },
        u"Abre la caja para anular: el dinero se devuelve desde la caja abierta"_qs);

    // The session is open here, so the request gets past the first check and stops at the reason.
    auto blank = voiding(sale, receiptSession(u"s1"_qs), ids);
    blank.reason = u"   "_qs;
    expectRefused<InvalidArgumentError>([&] { ReceiptVoiding::voidReceipt(blank); },
                                        QString::fromUtf8("El motivo de anulación es obligatorio"));

    const auto once = ReceiptVoiding::voidReceipt(voiding(sale, receiptSession(u"s1"_qs), ids));
    const int idsAfterFirstVoid = ids.given();
    // once.sale holds the voided receipt and once.session is still open, so the refusal comes from
    // the receipt's status.
    expectRefused<StateError>([&] { ReceiptVoiding::voidReceipt(voiding(once.sale, once.session, ids)); },
                              u"El recibo P01-000012 ya está anulado"_qs);
    EXPECT_EQ(ids.given(), idsAfterFirstVoid);
    // One payment gave one refund and one id; the two refusals before it took none.
    EXPECT_EQ(idsAfterFirstVoid, 1);
}

} // namespace
} // namespace tepali
