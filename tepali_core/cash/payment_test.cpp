/*
 * Checks the order of the payment rules with their exact messages, the change, the suggested cash
 * amounts and the built-in methods. Amounts are given in céntimos, so 2000 stands for S/ 20.00.
 * Both validation and suggestions run through tables whose failures name the case.
 */
#include "tepali_core/cash/payment.h"

#include <gtest/gtest.h>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// Code, name and kind must match the built-in entries, because the last test compares these
// constants with them as whole values.
const PaymentMethod kCashMethod(QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash);
const PaymentMethod kCard(QStringLiteral("tarjeta"), QStringLiteral("Tarjeta"), PaymentKind::card);

// Turns the outcome into a value the table can compare: no value when the payments pass, otherwise
// the message. An exception of another type is not caught and fails the test.
std::optional<QString> problemOf(const QList<Payment>& payments, qint64 due) {
    try {
        Checkout::validate(payments, Money(due));
        return std::nullopt;
    } catch (const PaymentException& error) {
        return error.message();
    }
}

TEST(CheckoutTest, ValidateRefusesTheFirstBrokenRuleInOrder) {
    // Where a case breaks two rules, the expected message shows which is met first. The zero cash
    // payment comes before the card with change, so its message wins. The negative payment has a
    // due of -100 to make the sum match, which leaves the amount as the only thing wrong.
    const struct {
        const char* what;
        QList<Payment> payments;
        qint64 due;
        std::optional<QString> problem;
    } cases[] = {
        {"no payments", {}, 2000, QStringLiteral("Elige un método de pago")},
        {"card with change",
         {Payment(kCard, Money(2000), Money(2500))},
         2000,
         QStringLiteral("Solo el efectivo tiene vuelto")},
        {"too little received",
         {Payment(kCashMethod, Money(2000), Money(1900))},
         2000,
         QStringLiteral("El importe recibido es menor que el monto a pagar")},
        {"cash with change", {Payment(kCashMethod, Money(2000), Money(5000))}, 2000, std::nullopt},
        {"card received equal", {Payment(kCard, Money(2000), Money(2000))}, 2000, std::nullopt},
        {"short",
         {Payment(kCashMethod, Money(1000)), Payment(kCard, Money(500))},
         2000,
         QStringLiteral("Falta cobrar S/ 5.00")},
        {"over",
         {Payment(kCashMethod, Money(1500)), Payment(kCard, Money(1000))},
         2000,
         QStringLiteral("Los pagos superan el total en S/ 5.00")},
        {"zero payment with matching sum",
         {Payment(kCashMethod, Money(2000)), Payment(kCard, Money(0))},
         2000,
         QStringLiteral("Cada pago debe ser mayor que cero")},
        {"zero before a later card change",
         {Payment(kCashMethod, Money(0)), Payment(kCard, Money(1), Money(5))},
         1,
         QStringLiteral("Cada pago debe ser mayor que cero")},
        {"negative payment",
         {Payment(kCashMethod, Money(-100))},
         -100,
         QStringLiteral("Cada pago debe ser mayor que cero")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(problemOf(c.payments, c.due), c.problem) << c.what;
    }
}

TEST(CheckoutTest, ChangeComesOnlyFromCashWithAReceivedAmount) {
    EXPECT_EQ(Payment(kCashMethod, Money(2000), Money(5000)).change(), Money(3000));
    EXPECT_EQ(Payment(kCashMethod, Money(2000)).change(), Money::zero);
    // validate would refuse this payment, but change on its own simply gives zero for a card.
    EXPECT_EQ(Payment(kCard, Money(2000), Money(2500)).change(), Money::zero);
    // The cash payments give 3000 and 500, and the card adds nothing.
    EXPECT_EQ(Checkout::change({Payment(kCashMethod, Money(2000), Money(5000)),
                                Payment(kCashMethod, Money(500), Money(1000)), Payment(kCard, Money(700))}),
              Money(3500));
    EXPECT_EQ(Checkout::change({}), Money::zero);
}

TEST(CheckoutTest, QuickCashAmountsRoundUpWithoutRepeats) {
    // 25000 is a multiple of 1000 and 5000, so only steps 2000, 10000 and 20000 add an amount.
    // 19990 rounds to 20000 at all five steps and lists it once. For 1 the list is full after
    // 5000, so the two largest steps are not reached.
    const struct {
        qint64 due;
        QList<qint64> amounts;
    } cases[] = {
        {3750, {3750, 4000, 5000, 10000}},
        {10000, {10000, 20000}},
        {25000, {25000, 26000, 30000, 40000}},
        {0, {0}},
        {19990, {19990, 20000}},
        {1, {1, 1000, 2000, 5000}},
        {50000, {50000, 60000}},
        {-500, {-500}},
    };
    for (const auto& c : cases) {
        // Comparing whole lists checks the order as well as the amounts.
        QList<Money> expected;
        for (const qint64 cents : c.amounts) {
            expected.append(Money(cents));
        }
        EXPECT_EQ(Checkout::quickCashAmounts(Money(c.due)), expected) << c.due;
    }
}

TEST(PaymentTest, KindsFallBackToOtherAndMethodsHaveTheirBuiltInSet) {
    EXPECT_EQ(paymentKindFromCode(QStringLiteral("yape")), PaymentKind::yape);
    EXPECT_EQ(paymentKindFromCode(QStringLiteral("bitcoin")), PaymentKind::other);
    EXPECT_EQ(codeOf(PaymentKind::transfer), QStringLiteral("transfer"));
    ASSERT_EQ(PaymentMethod::builtIn().size(), 5);
    EXPECT_EQ(PaymentMethod::builtIn().first(), kCashMethod);
    // The position matters here: the card must stay fourth in the built-in list.
    EXPECT_EQ(PaymentMethod::builtIn().at(3), kCard);
    EXPECT_EQ(
        PaymentMethod::unknown(),
        PaymentMethod(QStringLiteral("desconocido"), QStringLiteral("Método eliminado"), PaymentKind::other));
}

} // namespace
} // namespace tepali
