/*
 * Runs a whole cash shift as one test: open the drawer, charge two tickets, record two movements,
 * void a receipt and close with a signature. Closing a sale, adding a movement and voiding each
 * hand back a new session, which the test stores in session before the next step; without that
 * assignment the step's figures would be lost. The second sale also takes its receipt number from
 * the first, so the steps cannot be reordered freely. Money takes cents: Money(3750) is S/ 37.50.
 */
#include <gtest/gtest.h>

#include "tepali_core/invoicing/amount_in_words.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/receipt_voiding.h"
#include "tepali_core/sale/sale_closing.h"
#include "tepali_core/testing/sale_fixtures.h"

namespace tepali {
namespace {

using namespace test;

// One shift at the cash desk, from the opening to the signed close, checking every figure on the way.
TEST(SaleScenarioTest, OpenChargeTwoVoidOneAndCloseWithADifference) {
    OrderNumberCounter counter(u"A"_qs);
    // The call returns the advanced counter along with the number, and storing it back is what
    // lets the second sale get A-2 after A-1. The capture is by reference, so both sales share one
    // counter.
    const auto nextOrderNumber = [&counter] {
        auto [next, number] = counter.next(at(13));
        counter = next;
        return number.format();
    };
    int refundIds = 0;

    CashSession session = CashSession::open(u"s1"_qs, Money(10000), u"ana"_qs, at(8));
    EXPECT_EQ(session.expectedCash(), Money(10000));

    // Ticket 1: S/ 37.50 in cash, S/ 50.00 handed over.
    const Ticket first = openTicket(u"t1"_qs, {pendingLine(u"a"_qs, 1250, 3)});
    // The ticket holds 3 × 12.50 = 37.50; the suggestions start with that exact amount and go on
    // with larger round ones.
    EXPECT_EQ(Checkout::quickCashAmounts(first.total()),
              (QList<Money>{Money(3750), Money(4000), Money(5000), Money(10000)}));
    const auto firstSale = SaleClosing::close({.at = at(12),
                                               .ticket = first,
                                               .payments = {Payment(cashMethod(), Money(3750), Money(5000))},
                                               .receiptId = u"r1"_qs,
                                               .receiptNumber = ReceiptNumber::first(u"P01"_qs),
                                               .session = session,
                                               .workerId = u"ana"_qs,
                                               .nextOrderNumber = nextOrderNumber});
    session = firstSale.session;
    // 50.00 handed over less the 37.50 applied gives 12.50 of change; the session counts only the
    // 37.50 as a cash sale.
    EXPECT_EQ(firstSale.sale.change(), Money(1250));
    EXPECT_EQ(firstSale.sale.ticket().orderNumber(), u"A-1"_qs);
    EXPECT_EQ(session.cashSales(), Money(3750));

    // Ticket 2: S/ 60.00 split between Yape and card, as a boleta for a DNI.
    const Ticket second = openTicket(u"t2"_qs, {pendingLine(u"b"_qs, 2000, 2), pendingLine(u"c"_qs, 2000)});
    const CustomerSnapshot customer(CustomerDocType::dni, u"4567 1234"_qs, u"Luis Rojas"_qs);
    const auto secondSale = SaleClosing::close(
        {.at = at(13),
         .ticket = second,
         .payments = {Payment(yapeMethod(), Money(2500)), Payment(cardMethod(), Money(3500))},
         .document = SaleDocumentKind::boleta,
         .customer = customer,
         .receiptId = u"r2"_qs,
         .receiptNumber = firstSale.sale.receipt().number().next(),
         .session = session,
         .workerId = u"ana"_qs,
         .nextOrderNumber = nextOrderNumber});
    session = secondSale.session;
    EXPECT_EQ(secondSale.sale.receipt().number().format(), u"P01-000002"_qs);
    EXPECT_EQ(secondSale.sale.ticket().orderNumber(), u"A-2"_qs);
    // The lines make 2 × 20.00 + 20.00 = 60.00, and 25.00 + 35.00 covers that exactly, so nothing
    // is given back.
    EXPECT_EQ(secondSale.sale.change(), Money::zero);
    EXPECT_EQ(secondSale.sale.receipt().customer(), customer);
    EXPECT_EQ(AmountInWords::soles(secondSale.sale.receipt().total()), u"SESENTA CON 00/100 SOLES"_qs);
    // Neither payment of the second sale is cash, so cash sales stay at the first ticket's 37.50.
    EXPECT_EQ(session.cashSales(), Money(3750));
    EXPECT_EQ(session.otherSales().entries(),
              (QList<AmountsByCode::Entry>{{u"yape"_qs, Money(2500)}, {u"tarjeta"_qs, Money(3500)}}));

    // Change put in, fuel paid out.
    session = session.addMovement(
        CashMovement(u"m1"_qs, CashMovementKind::cashIn, Money(2000), u"Sencillo"_qs, u"ana"_qs, at(14)));
    session = session.addMovement(
        CashMovement(u"m2"_qs, CashMovementKind::cashOut, Money(1500), u"Gasolina"_qs, u"ana"_qs, at(15)));

    // The first receipt is voided: its S/ 37.50 leave the drawer.
    const auto voided =
        ReceiptVoiding::voidReceipt({.at = at(16),
                                     .authorizedBy = u"jefe"_qs,
                                     .mode = std::nullopt,
                                     .newId = [&refundIds] { return u"f%1"_qs.arg(++refundIds); },
                                     .workerId = u"ana"_qs,
                                     .reason = u"Pedido duplicado"_qs,
                                     .sale = firstSale.sale,
                                     .session = session});
    session = voided.session;
    // Stops the test on a wrong count, because the next checks index refunds[0].
    ASSERT_EQ(voided.refunds.size(), 1);
    EXPECT_EQ(voided.refunds[0].amount(), Money(3750));
    EXPECT_EQ(voided.refunds[0].receiptNumber(), u"P01-000001"_qs);
    EXPECT_EQ(voided.sale.receipt().status(), ReceiptStatus::voided);
    EXPECT_EQ(voided.sale.receipt().fiscalVoidMode(), std::nullopt);

    // 100.00 + 37.50 + 20.00 − 15.00 − 37.50 = 105.00 expected; 104.00 counted.
    EXPECT_EQ(session.inflows(), Money(2000));
    EXPECT_EQ(session.outflows(), Money(1500));
    EXPECT_EQ(session.cashRefunds(), Money(3750));
    // The voided sale was paid in cash within this same session, so its refund shows up under cash
    // refunds alone.
    EXPECT_TRUE(session.otherRefunds().isEmpty());
    EXPECT_TRUE(session.previousRefunds().isEmpty());
    EXPECT_EQ(session.expectedCash(), Money(10500));

    const auto signature =
        CashSignature::fromDrawing({{QPointF(10, 10), QPointF(40, 30), QPointF(70, 10), QPointF(100, 30),
                                     QPointF(130, 10), QPointF(160, 30)}},
                                   QSizeF(300, 100));
    // Has to be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->isEnough());
    const CashSession closed = session.close(Money(10400), u"ana"_qs, at(22), signature);
    EXPECT_EQ(closed.status(), CashSessionStatus::closed);
    EXPECT_EQ(closed.countedCash(), Money(10400));
    // Counted less expected: 104.00 − 105.00 = −1.00, so a negative difference means money is
    // short.
    EXPECT_EQ(closed.difference(), Money(-100));
    EXPECT_EQ(closed.closingSignature(), signature);
    EXPECT_EQ(closed.closedAt(), at(22));
    const BitImage bitmap = closed.closingSignature()->toBitmap(288);
    // A 300 × 100 drawing scaled to 288 wide is 100 × 288 / 300 = 96 high; both checks are upper
    // limits, so a smaller bitmap passes too.
    EXPECT_LE(bitmap.width(), 288);
    EXPECT_LE(bitmap.height(), 96);
}

} // namespace
} // namespace tepali
