#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// The kind of a payment method; only cash gives change and counts towards the cash in the drawer.
/// A configured method whose kind names none of these is of kind `other`.
enum class PaymentKind { cash, yape, plin, card, transfer, other };

template <> struct EnumTable<PaymentKind> {
    static constexpr std::array entries{
        CodedEntry<PaymentKind>{PaymentKind::cash, "cash"},
        CodedEntry<PaymentKind>{PaymentKind::yape, "yape"},
        CodedEntry<PaymentKind>{PaymentKind::plin, "plin"},
        CodedEntry<PaymentKind>{PaymentKind::card, "card"},
        CodedEntry<PaymentKind>{PaymentKind::transfer, "transfer"},
        CodedEntry<PaymentKind>{PaymentKind::other, "other"},
    };
};

/// The kind with exactly that code; `other` for any other text.
PaymentKind paymentKindFromCode(const QString& code);

/// A payment method of the business, identified by its code.
class PaymentMethod {
public:
    PaymentMethod(QString code, QString name, PaymentKind kind);

    /// The back office's method code, such as "efectivo"; payments and refunds are summed by it.
    const QString& code() const { return m_code; }
    const QString& name() const { return m_name; }
    PaymentKind kind() const { return m_kind; }
    bool isCash() const { return m_kind == PaymentKind::cash; }

    /// The five methods of the demonstration: efectivo, yape, plin, tarjeta and transferencia.
    static const QList<PaymentMethod>& builtIn();
    /// What a stored payment reads as when its method can no longer be resolved.
    static PaymentMethod unknown();

    bool operator==(const PaymentMethod&) const = default;

private:
    QString m_code;
    QString m_name;
    PaymentKind m_kind;
};

/// One payment of a sale.
class Payment {
public:
    /// `received` is what the customer handed over; only cash may differ from the amount.
    Payment(PaymentMethod method, Money amount, std::optional<Money> received = std::nullopt);

    const PaymentMethod& method() const { return m_method; }
    /// The part of the sale paid this way.
    Money amount() const { return m_amount; }
    const std::optional<Money>& received() const { return m_received; }

    /// Received minus amount for a cash payment with a received amount; zero otherwise.
    Money change() const;

    bool operator==(const Payment&) const = default;

private:
    PaymentMethod m_method;
    Money m_amount;
    std::optional<Money> m_received;
};

/// The checks a set of payments passes before a sale is closed, and what the payment sheet offers.
namespace Checkout {

/// Raises a PaymentException with the first broken rule: no payment, a payment not above zero, change on a
/// method other than cash, too little received, and last a sum that falls short of or exceeds `due`.
void validate(const QList<Payment>& payments, Money due);

/// The change of all payments together.
Money change(const QList<Payment>& payments);

/// The due amount followed by its round-ups to S/ 10, 20, 50, 100 and 200 that are above it, without
/// repeats, at most four amounts in all.
QList<Money> quickCashAmounts(Money due);

} // namespace Checkout

} // namespace tepali
