/*
 * Compares the whole question with literal sentences, for cash alone, other methods alone and
 * mixtures of both. Each case builds its payments through `method`, and its sentence is written
 * with plain spaces, which `wrappingWhole` turns into the no-break ones just before the
 * comparison. The dialog itself is not opened here, so its buttons and keys are outside these
 * cases.
 */
#include "apps/tepali_pos/checkout/drop_payments_dialog.h"

#include <gtest/gtest.h>

namespace tepali {
namespace {

// Takes the built-in method when the code is known, so the names in the expected sentences are the
// built-in ones.
PaymentMethod method(const QString& code) {
    for (const PaymentMethod& known : PaymentMethod::builtIn()) {
        if (known.code() == code) {
            return known;
        }
    }
    // An unknown code does not stop the test: a mistyped one would read "Vale" in the question and
    // fail the comparison there.
    return {code, QStringLiteral("Vale"), PaymentKind::other};
}

/// `question` as the dialog shows it: each amount's "S/" joined to its figures, so that no line ends
/// with it.
QString wrappingWhole(QString question) {
    // `question` is a copy, so replacing in place leaves the case's own text as written.
    return question.replace(QStringLiteral("S/ "), QStringLiteral("S/\u00a0"));
}

// The cashier who answers "Cerrar y borrar" reads which payments go and what to do with their money:
// the cash back to the customer, anything else back by the means it came.
TEST(DropPaymentsQuestionTest, NamesThePaymentsAndWhatToDoWithTheirMoney) {
    // Amounts are in cents: Money(2000) reads S/ 20.00 and Money(550) reads S/ 5.50. The third
    // argument in the second case is the cash handed over, 50.00 for a payment of 20.00, and must
    // not show up in the text. In the last case the two cash parts, 10.00 and 5.50, are apart in
    // the list and still sum to S/ 15.50, while the other three methods keep the order in which
    // they were first taken.
    const struct {
        const char* name;
        QList<Payment> taken;
        QString question;
    } cases[] = {
        {"one cash payment",
         {Payment(method(QStringLiteral("efectivo")), Money(2000))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 20.00. Devuelve el efectivo al cliente.")},
        {"cash with change given: the amount kept, not what was handed over",
         {Payment(method(QStringLiteral("efectivo")), Money(2000), Money(5000))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 20.00. Devuelve el efectivo al cliente.")},
        {"two cash parts: the cash to give back summed",
         {Payment(method(QStringLiteral("efectivo")), Money(1734)),
          Payment(method(QStringLiteral("efectivo")), Money(1733))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Efectivo S/ 17.34, Efectivo S/ 17.33. Devuelve al "
             "cliente S/ 34.67 en efectivo.")},
        {"a card, no cash taken",
         {Payment(method(QStringLiteral("tarjeta")), Money(1200))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Tarjeta S/ 12.00. Devuelve el pago con Tarjeta por "
             "el mismo medio.")},
        {"cash, then Yape",
         {Payment(method(QStringLiteral("efectivo")), Money(2000)),
          Payment(method(QStringLiteral("yape")), Money(3200))},
         QStringLiteral("Se borrarán los pagos registrados: Efectivo S/ 20.00, Yape S/ 32.00. Devuelve el "
                        "efectivo al cliente y el pago con Yape por el mismo medio.")},
        {"two methods that are not cash, one of them twice: each named once",
         {Payment(method(QStringLiteral("yape")), Money(1000)),
          Payment(method(QStringLiteral("plin")), Money(300)),
          Payment(method(QStringLiteral("yape")), Money(500))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Yape S/ 10.00, Plin S/ 3.00, Yape S/ 5.00. Devuelve "
             "los pagos con Yape y Plin por el mismo medio.")},
        {"every kind at once",
         {Payment(method(QStringLiteral("tarjeta")), Money(1000)),
          Payment(method(QStringLiteral("efectivo")), Money(1000)),
          Payment(method(QStringLiteral("transferencia")), Money(1000)),
          Payment(method(QStringLiteral("efectivo")), Money(550)),
          Payment(method(QStringLiteral("vale")), Money(100))},
         QStringLiteral(
             "Se borrarán los pagos registrados: Tarjeta S/ 10.00, Efectivo S/ 10.00, Transferencia "
             "S/ 10.00, Efectivo S/ 5.50, Vale S/ 1.00. Devuelve al cliente S/ 15.50 en efectivo y "
             "los pagos con Tarjeta, Transferencia y Vale por el mismo medio.")},
    };
    // A failed EXPECT_EQ does not end the loop, so one run reports each wrong case by its name.
    for (const auto& c : cases) {
        EXPECT_EQ(dropPaymentsQuestion(c.taken), wrappingWhole(c.question)) << c.name;
    }
}

} // namespace
} // namespace tepali
