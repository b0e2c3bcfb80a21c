/*
 * Runs SaleClosing::close on charges that start from one set of defaults and are altered in a few
 * fields by each test. Successful closings are checked through the returned ticket, receipt and
 * session. Refusals are driven from a table that pairs a change to the charge with the expected
 * message. A counting source stands behind the order numbers, so the tests can also tell whether a
 * number was taken.
 */
#include "tepali_core/sale/sale_closing.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/sale_fixtures.h"

namespace tepali {
namespace {

using namespace test;

// Opens under the id s1, which the closed sale is later expected to carry.
CashSession saleOpenSession() {
    return CashSession::open(QStringLiteral("s1"), Money(10000), QStringLiteral("w1"), at(8));
}

// Defaults to a sale note without customer or discount. The discount's authoriser is filled in
// even so and differs from the charging worker, so a test can tell the two apart.
SaleClosing::Charge charge(Ticket ticket, QList<Payment> payments, CountingSource& numbers) {
    return SaleClosing::Charge{.at = at(13),
                               .ticket = std::move(ticket),
                               .payments = std::move(payments),
                               .discount = std::nullopt,
                               .discountAuthorizedBy = QStringLiteral("w2"),
                               .document = SaleDocumentKind::saleNote,
                               .customer = std::nullopt,
                               .receiptId = QStringLiteral("r1"),
                               .receiptNumber = ReceiptNumber(QStringLiteral("P01"), 42),
                               .session = saleOpenSession(),
                               .workerId = QStringLiteral("w1"),
                               .nextOrderNumber = numbers.source()};
}

// One line of 3000, an amount in hundredths of a sol: paying 2500 of it is reported below as S/
// 5.00 short.
Ticket thirtySoles() {
    return openTicket(QStringLiteral("t1"), {pendingLine(QStringLiteral("a"), 3000)});
}

const CustomerSnapshot kDni(CustomerDocType::dni, QStringLiteral("45671234"), QStringLiteral("Ana"));

TEST(SaleClosingTest, ClosesIntoAPaidTicketANumberedReceiptAndTheSession) {
    CountingSource numbers(u"A-"_qs);
    auto request = charge(thirtySoles(), {Payment(cashMethod(), Money(3000), Money(5000))}, numbers);
    // Set on a sale note so that the receipt can be seen to drop it.
    request.customer = kDni;
    const auto result = SaleClosing::close(request);

    const Ticket& paid = result.sale.ticket();
    EXPECT_EQ(paid.status(), TicketStatus::paid);
    EXPECT_EQ(paid.orderNumber(), QStringLiteral("A-1"));
    EXPECT_EQ(paid.openedBy(), QStringLiteral("w1"));
    // Closing sends the lines that were still pending and stamps them with the time of the charge.
    EXPECT_EQ(paid.items()[0].status(), ItemStatus::sent);
    EXPECT_EQ(paid.items()[0].sentAt(), at(13));

    const Receipt& receipt = result.sale.receipt();
    EXPECT_EQ(receipt.id(), QStringLiteral("r1"));
    EXPECT_EQ(receipt.number().format(), QStringLiteral("P01-000042"));
    EXPECT_EQ(receipt.ticketId(), QStringLiteral("t1"));
    EXPECT_EQ(receipt.total(), Money(3000));
    EXPECT_EQ(receipt.status(), ReceiptStatus::issued);
    EXPECT_EQ(receipt.createdAt(), at(13));
    EXPECT_EQ(receipt.customer(), std::nullopt) << "a nota de venta carries no customer";
    EXPECT_EQ(receipt.discount(), std::nullopt);

    EXPECT_EQ(result.sale.sessionId(), QStringLiteral("s1"));
    // 5000 handed over for 3000 gives 2000 back; the session counts the 3000 and not the 5000.
    EXPECT_EQ(result.sale.change(), Money(2000));
    EXPECT_EQ(result.session.cashSales(), Money(3000));
    EXPECT_EQ(numbers.given(), 1);
}

TEST(SaleClosingTest, ATicketWithAnOrderNumberKeepsIt) {
    CountingSource numbers(u"A-"_qs);
    auto request =
        charge(openTicket(QStringLiteral("t1"), {pendingLine(QStringLiteral("a"), 3000)}, u"B-7"_qs),
               {Payment(yapeMethod(), Money(3000))}, numbers);
    EXPECT_EQ(SaleClosing::close(request).sale.ticket().orderNumber(), QStringLiteral("B-7"));
    // The ticket came with B-7, so the source was not asked.
    EXPECT_EQ(numbers.given(), 0);
}

TEST(SaleClosingTest, ChecksRunInOrderAndARefusedChargeTakesNoNumber) {
    // Built directly as paid but with a line in it, so its refusal comes from the status and not
    // from being empty.
    const Ticket paid = Ticket({.id = u"t9"_qs,
                                .mode = ServiceMode::takeAway,
                                .items = {pendingLine(u"a"_qs, 3000)},
                                .status = TicketStatus::paid});
    const Ticket empty = openTicket(u"t8"_qs, {});
    const CashSession closed = saleOpenSession().close(Money(10000), u"w1"_qs, at(9), std::nullopt);
    // Several cases break two rules at once; the expected message belongs to the check that runs
    // first, which pins the order.
    const struct {
        const char* what;
        std::function<void(SaleClosing::Charge&)> change;
        const char* message;
    } cases[] = {
        {"no session, paid ticket",
         [&](auto& c) {
             c.session = std::nullopt;
             c.ticket = paid;
         },
         "Abre la caja en «Turno» antes de cobrar"},
        {"closed session", [&](auto& c) { c.session = closed; }, "Abre la caja en «Turno» antes de cobrar"},
        {"paid ticket, no payments",
         [&](auto& c) {
             // The payments are removed as well, so this passes only if the ticket's status is
             // checked before them.
             c.ticket = paid;
             c.payments = {};
         },
         "Este ticket ya se cobró"},
        {"empty ticket", [&](auto& c) { c.ticket = empty; }, "No se puede cobrar un ticket vacío"},
        {"no payment", [](auto& c) { c.payments = {}; }, "Elige un método de pago"},
        {"short", [](auto& c) { c.payments = {Payment(cashMethod(), Money(2500))}; }, "Falta cobrar S/ 5.00"},
        {"payments before document",
         [](auto& c) {
             // The charge is both 500 short and a factura without a customer; the payment refusal
             // must win.
             c.payments = {Payment(cashMethod(), Money(2500))};
             c.document = SaleDocumentKind::factura;
         },
         "Falta cobrar S/ 5.00"},
        {"factura without RUC", [](auto& c) { c.document = SaleDocumentKind::factura; },
         "La factura necesita el RUC del cliente"},
        {"nothing left to pay with a payment",
         [](auto& c) { c.discount = Discount(u"d1"_qs, u"Cortesía"_qs, DiscountKind::amount, 5000); },
         "Con el descuento no queda nada por cobrar"},
        {"boleta of nothing",
         [](auto& c) {
             // 5000 off 3000 leaves a net of zero, and the empty payments get past that branch, so
             // it is the document rules that refuse.
             c.discount = Discount(u"d1"_qs, u"Cortesía"_qs, DiscountKind::amount, 5000);
             c.payments = {};
             c.document = SaleDocumentKind::boleta;
             c.customer = kDni;
         },
         "Una venta sin monto no lleva boleta ni factura"},
    };
    for (const auto& c : cases) {
        // A fresh counter for each case, so the zero expected below speaks for that case alone.
        CountingSource numbers(u"A-"_qs);
        auto request = charge(thirtySoles(), {Payment(cashMethod(), Money(3000))}, numbers);
        c.change(request);
        expectRefused<PaymentException>([&] { SaleClosing::close(request); }, QString::fromUtf8(c.message));
        EXPECT_EQ(numbers.given(), 0) << c.what;
    }
}

TEST(SaleClosingTest, DiscountsApplyOnlyWhenTheyTakeSomethingOff) {
    CountingSource numbers(u"A-"_qs);
    // No payments, since the discount covers the whole ticket.
    auto free = charge(thirtySoles(), {}, numbers);
    free.discount = Discount(u"d1"_qs, u"Cortesía"_qs, DiscountKind::amount, 5000);
    const auto result = SaleClosing::close(free);
    ASSERT_TRUE(result.sale.receipt().discount());
    // The discount of 5000 is capped at the ticket's 3000, so the total is 0 and the subtotal 0 +
    // 3000.
    EXPECT_EQ(result.sale.receipt().discount()->amount(), Money(3000));
    EXPECT_EQ(result.sale.receipt().discount()->authorizedBy(), u"w2"_qs);
    EXPECT_EQ(result.sale.receipt().total(), Money::zero);
    EXPECT_EQ(result.sale.receipt().subtotal(), Money(3000));
    EXPECT_EQ(result.session.cashSales(), Money::zero);

    auto tenPercent = charge(openTicket(u"t2"_qs, {pendingLine(u"a"_qs, 3335)}),
                             {Payment(cardMethod(), Money(3001))}, numbers);
    // 10 percent of 3335 is 333.5, rounded to 334; the 3001 paid above is exactly 3335 - 334.
    tenPercent.discount = Discount(u"d2"_qs, u"10 %"_qs, DiscountKind::percent, 10);
    EXPECT_EQ(SaleClosing::close(tenPercent).sale.receipt().discount()->amount(), Money(334));

    auto zero = charge(thirtySoles(), {Payment(cashMethod(), Money(3000))}, numbers);
    // Zero percent takes nothing off, so the payment has to cover the full 3000 and the receipt
    // shows no discount.
    zero.discount = Discount(u"d3"_qs, u"Nada"_qs, DiscountKind::percent, 0);
    EXPECT_EQ(SaleClosing::close(zero).sale.receipt().discount(), std::nullopt);
    // On a total of zero even a fixed discount of 500 has nothing to take off.
    EXPECT_EQ(SaleClosing::applyDiscount(Money::zero, Discount(u"d"_qs, u"x"_qs, DiscountKind::amount, 500),
                                         u"w"_qs),
              std::nullopt);
}

TEST(SaleClosingTest, ElectronicDocumentsKeepTheirCustomer) {
    CountingSource numbers(u"A-"_qs);
    auto boleta = charge(thirtySoles(), {Payment(cashMethod(), Money(3000))}, numbers);
    boleta.document = SaleDocumentKind::boleta;
    // The same customer that the sale note dropped in the first test is kept on a boleta.
    boleta.customer = kDni;
    const Receipt receipt = SaleClosing::close(boleta).sale.receipt();
    EXPECT_EQ(receipt.saleDocument(), SaleDocumentKind::boleta);
    EXPECT_EQ(receipt.customer(), kDni);
}

} // namespace
} // namespace tepali
