/*
 * Exercises a cash session from opening through payments, movements and refunds to its close,
 * along with the checks made when movements and refunds are built. Sessions are built by chaining
 * operations, each working on the value returned by the one before, and the tests then read the
 * computed figures. Refusals are checked by exception type together with the Spanish message, so
 * changing a message breaks these tests.
 */
#include "tepali_core/cash/cash_session.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"
#include "tepali_core/testing/expect_refused.h"

namespace tepali {
namespace {

// One fixed instant serves for opening, movements, refunds and closing, which keeps the tests
// independent of the clock.
const QDateTime kAt = QDateTime::fromSecsSinceEpoch(1'780'000'000);
const PaymentMethod kCash(QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash);
const PaymentMethod kVisa(QStringLiteral("visa"), QStringLiteral("Visa"), PaymentKind::card);
// A second card method, so that grouping by code can be told apart from grouping by kind.
const PaymentMethod kMaster(QStringLiteral("master"), QStringLiteral("Mastercard"), PaymentKind::card);

CashSession openSession(qint64 openingCents = 10000) {
    return CashSession::open(QStringLiteral("s1"), Money(openingCents), QStringLiteral("w1"), kAt);
}

// Building the movement already runs its checks on reason and amount, so a bad argument throws
// here, before any session is involved.
CashMovement movement(CashMovementKind kind, qint64 cents,
                      const QString& reason = QStringLiteral("Sencillo")) {
    return CashMovement(QStringLiteral("m1"), kind, Money(cents), reason, QStringLiteral("w1"), kAt);
}

// Takes any method, not just cash. The previousSession argument decides whether the refund can
// count as one from an earlier session.
Refund cashRefund(const PaymentMethod& method, qint64 cents,
                  std::optional<QString> previousSession = std::nullopt) {
    return Refund({.id = QStringLiteral("f1"),
                   .receiptId = QStringLiteral("r1"),
                   .ticketId = QStringLiteral("t1"),
                   .method = method,
                   .amount = Money(cents),
                   .reason = QStringLiteral("Error"),
                   .workerId = QStringLiteral("w1"),
                   .authorizedBy = QStringLiteral("w2"),
                   .at = kAt,
                   .previousSessionId = std::move(previousSession)});
}

TEST(CashSessionTest, ExpectedCashAndDifference) {
    // The customer hands over 30000 for a sale of 25000; only the 25000 may count.
    CashSession session = openSession(10000)
                              .recordPayment(Payment(kCash, Money(25000), Money(30000)))
                              .addMovement(movement(CashMovementKind::cashIn, 2000))
                              .addMovement(movement(CashMovementKind::cashOut, 3500))
                              .recordRefund(cashRefund(kCash, 1500));
    EXPECT_EQ(session.cashSales(), Money(25000));
    EXPECT_EQ(session.inflows(), Money(2000));
    EXPECT_EQ(session.outflows(), Money(3500));
    // 10000 + 25000 + 2000 − 3500 − 1500 = 32000.
    EXPECT_EQ(session.expectedCash(), Money(32000));
    EXPECT_EQ(session.difference(), std::nullopt);

    const CashSession closed = session.close(Money(31800), QStringLiteral("w2"), kAt, std::nullopt);
    EXPECT_EQ(closed.status(), CashSessionStatus::closed);
    EXPECT_EQ(closed.difference(), Money(-200));
    // Closes the same open value a second time, which works only because the first close left it
    // untouched.
    EXPECT_EQ(session.close(Money(32000), QStringLiteral("w2"), kAt, std::nullopt).difference(), Money::zero);
    EXPECT_TRUE(session.isOpen()) << "closing returns a new session";
}

TEST(CashSessionTest, OtherSalesAreKeptPerMethodCodeInFirstOrder) {
    const CashSession session = openSession()
                                    .recordPayment(Payment(kMaster, Money(700)))
                                    .recordPayment(Payment(kVisa, Money(500)))
                                    .recordPayment(Payment(kMaster, Money(300)));
    // Master was paid first and stays first when its second payment arrives; that payment joins
    // the existing entry, 700 + 300 = 1000.
    EXPECT_EQ(session.otherSales().codes(), QStringList({QStringLiteral("master"), QStringLiteral("visa")}));
    EXPECT_EQ(session.otherSales().value(QStringLiteral("master")), Money(1000));
    EXPECT_EQ(session.otherSales().value(QStringLiteral("visa")), Money(500));
    EXPECT_EQ(session.cashSales(), Money::zero);
}

TEST(CashSessionTest, RefundsOfEarlierSessionsAreListedAndCashOnesLowerTheDrawer) {
    const CashSession session = openSession(10000)
                                    .recordRefund(cashRefund(kCash, 1000, QStringLiteral("yesterday")))
                                    .recordRefund(cashRefund(kVisa, 400, QStringLiteral("yesterday")))
                                    .recordRefund(cashRefund(kVisa, 100, QStringLiteral("s1")))
                                    .recordRefund(cashRefund(kMaster, 50));
    // Only the 1000 refunded in cash lowers the drawer; the card refunds do not touch it.
    EXPECT_EQ(session.expectedCash(), Money(9000));
    EXPECT_EQ(session.cashRefunds(), Money(1000));
    // Visa adds the earlier session's 400 to the own 100, so both kinds of refund share one entry.
    EXPECT_EQ(session.otherRefunds().entries(),
              (QList<AmountsByCode::Entry>{{QStringLiteral("visa"), Money(500)},
                                           {QStringLiteral("master"), Money(50)}}));
    // The refund marked s1 names this very session and the last one names none, so only the two
    // marked yesterday are listed, in recorded order.
    ASSERT_EQ(session.previousRefunds().size(), 2);
    EXPECT_EQ(session.previousRefunds()[1].amount(), Money(400));
}

TEST(CashSessionTest, RefusalsCarryTheirMessages) {
    EXPECT_NO_THROW(openSession(0));
    // The lambda delays the call, so the exception is raised inside expectRefused and not while
    // its arguments are built.
    expectRefused<InvalidArgumentError>([] { openSession(-1); }, "El monto inicial no puede ser negativo");

    // A count of zero is valid, so this close succeeds and provides the closed session for the
    // refusals below.
    const CashSession closed = openSession().close(Money(0), QStringLiteral("w1"), kAt, std::nullopt);
    expectRefused<StateError>([&] { closed.addMovement(movement(CashMovementKind::cashIn, 100)); },
                              "La sesión de caja está cerrada: registra el ajuste en la sesión siguiente");
    expectRefused<StateError>([&] { closed.recordPayment(Payment(kCash, Money(100))); },
                              "La caja está cerrada: no se puede cobrar");
    expectRefused<StateError>([&] { closed.recordRefund(cashRefund(kCash, 100)); },
                              "Abre la caja: el dinero de la devolución sale de la caja abierta");
    // Both faults are present, a closed session and a negative count; the message shows that the
    // state is checked first.
    expectRefused<StateError>([&] { closed.close(Money(-5), QStringLiteral("w1"), kAt, std::nullopt); },
                              "La sesión ya está cerrada y no se reabre");
    // The session is open here, so the negative count itself is what gets refused.
    expectRefused<InvalidArgumentError>(
        [] { openSession().close(Money(-1), QStringLiteral("w1"), kAt, std::nullopt); },
        "El efectivo contado no puede ser negativo");
}

TEST(CashMovementTest, ReasonIsCheckedBeforeAmount) {
    // The reason is stored without its surrounding spaces, which is also why one made only of
    // spaces counts as missing.
    EXPECT_EQ(movement(CashMovementKind::cashIn, 100, QStringLiteral("  Cambio  ")).reason(),
              QStringLiteral("Cambio"));
    // Blank reason and zero amount together: the reason's message must win.
    expectRefused<InvalidArgumentError>([] { movement(CashMovementKind::cashIn, 0, QStringLiteral("   ")); },
                                        "El motivo es obligatorio");
    expectRefused<InvalidArgumentError>([] { movement(CashMovementKind::cashOut, 0); },
                                        "El monto debe ser mayor que cero");
    expectRefused<InvalidArgumentError>([] { cashRefund(kCash, -5); }, "El monto debe ser mayor que cero");
    EXPECT_EQ(fromCode<CashMovementKind>(QStringLiteral("in")), CashMovementKind::cashIn);
    // Codes match by exact case here, unlike the cash history reader, which accepts OUT.
    expectRefused<InvalidArgumentError>([] { fromCode<CashMovementKind>(QStringLiteral("IN")); },
                                        "Movimiento desconocido");
}

} // namespace
} // namespace tepali
