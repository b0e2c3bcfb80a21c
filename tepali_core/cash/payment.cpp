/*
 * Decides whether a set of payments settles a sale, works out the change and suggests cash
 * amounts. Payment stores what it is given without checking, so the rules on amounts hold only
 * once Checkout::validate has returned without throwing. That function tests the payments one by
 * one before it compares their sum with the due amount.
 */
#include "tepali_core/cash/payment.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// The steps the quick cash amounts round up to, in céntimos.
constexpr qint64 kQuickCashSteps[] = {1000, 2000, 5000, 10000, 20000};
// The due amount itself counts as one of the four.
constexpr qsizetype kMaxQuickCashAmounts = 4;

} // namespace

PaymentKind paymentKindFromCode(const QString& code) {
    return tryFromCode<PaymentKind>(code).value_or(PaymentKind::other);
}

PaymentMethod::PaymentMethod(QString code, QString name, PaymentKind kind)
    : m_code(std::move(code))
    , m_name(std::move(name))
    , m_kind(kind) {}

const QList<PaymentMethod>& PaymentMethod::builtIn() {
    // Built once, on the first call, so the returned reference stays usable for as long as the
    // program runs normally.
    static const QList<PaymentMethod> methods{
        {QStringLiteral("efectivo"), QStringLiteral("Efectivo"), PaymentKind::cash},
        {QStringLiteral("yape"), QStringLiteral("Yape"), PaymentKind::yape},
        {QStringLiteral("plin"), QStringLiteral("Plin"), PaymentKind::plin},
        {QStringLiteral("tarjeta"), QStringLiteral("Tarjeta"), PaymentKind::card},
        {QStringLiteral("transferencia"), QStringLiteral("Transferencia"), PaymentKind::transfer},
    };
    return methods;
}

PaymentMethod PaymentMethod::unknown() {
    return {QStringLiteral("desconocido"), QStringLiteral("Método eliminado"), PaymentKind::other};
}

Payment::Payment(PaymentMethod method, Money amount, std::optional<Money> received)
    : m_method(std::move(method))
    , m_amount(amount)
    , m_received(received) {}

Money Payment::change() const {
    if (!m_method.isCash() || !m_received) {
        return Money::zero;
    }
    // This is negative when less was received than the amount, a case that validate refuses.
    return *m_received - m_amount;
}

namespace Checkout {

void validate(const QList<Payment>& payments, Money due) {
    if (payments.isEmpty()) {
        throw PaymentException(QStringLiteral("Elige un método de pago"));
    }
    for (const Payment& payment : payments) {
        if (payment.amount() < Money(1)) {
            throw PaymentException(QStringLiteral("Cada pago debe ser mayor que cero"));
        }
        if (const auto received = payment.received()) {
            // Tested before the next rule, so a card payment with too little received is also
            // reported as a matter of change. A received amount equal to the payment is fine for
            // any method.
            if (!payment.method().isCash() && *received != payment.amount()) {
                throw PaymentException(QStringLiteral("Solo el efectivo tiene vuelto"));
            }
            if (*received < payment.amount()) {
                throw PaymentException(QStringLiteral("El importe recibido es menor que el monto a pagar"));
            }
        }
    }
    // Amounts are summed, not what was received: 20.00 paid with a 50.00 note counts as 20.00.
    Money sum;
    for (const Payment& payment : payments) {
        sum = sum + payment.amount();
    }
    if (sum < due) {
        throw PaymentException(QStringLiteral("Falta cobrar ") + (due - sum).format());
    }
    if (sum > due) {
        throw PaymentException(QStringLiteral("Los pagos superan el total en ") + (sum - due).format());
    }
}

Money change(const QList<Payment>& payments) {
    Money total;
    for (const Payment& payment : payments) {
        total = total + payment.change();
    }
    return total;
}

QList<Money> quickCashAmounts(Money due) {
    QList<Money> amounts{due};
    // Nothing to round up towards for a due that is not positive.
    if (due.cents() <= 0) {
        return amounts;
    }
    for (const qint64 step : kQuickCashSteps) {
        // Division rounded up: 3750 with step 2000 gives 1 and a remainder, so 2 steps, or 4000.
        const qint64 wholeSteps = due.cents() / step + (due.cents() % step != 0 ? 1 : 0);
        qint64 roundedUp = 0;
        // For a due near the top of the 64-bit range the round-up may not fit; the amounts found
        // so far are then returned.
        if (__builtin_mul_overflow(wholeSteps, step, &roundedUp)) {
            break;
        }
        const Money amount(roundedUp);
        // A due that is already a multiple rounds to itself and is skipped. For 3750, steps 1000
        // and 2000 both give 4000, which is added once.
        if (amount > due && !amounts.contains(amount)) {
            amounts.append(amount);
        }
        if (amounts.size() == kMaxQuickCashAmounts) {
            break;
        }
    }
    return amounts;
}

} // namespace Checkout

} // namespace tepali
