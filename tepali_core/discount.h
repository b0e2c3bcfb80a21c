#pragma once

#include <optional>

#include <QString>

#include "tepali_core/money.h"

namespace tepali {

/// How a configured discount reduces a total: by a percentage or by a fixed amount.
class DiscountKind {
public:
    enum class Value { percent, amount };
    using enum Value;

    constexpr DiscountKind(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    /// "percent" or "amount".
    QString code() const;
    /// The kind with exactly that code; no value for any other text (the catalogue leaves such a discount
    /// out).
    static std::optional<DiscountKind> fromCode(const QString& code);

private:
    Value m_value;
};

/// A discount configured by the business.
class Discount {
public:
    /// `value` is a percentage for `percent` and céntimos for `amount`.
    Discount(QString id, QString name, DiscountKind kind, qint64 value);

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    DiscountKind kind() const { return m_kind; }
    qint64 value() const { return m_value; }

    /// What the discount takes off `total`: a percentage (at most 100) rounded half up to the céntimo, or
    /// the fixed amount; never more than the total, zero when the total or the value is not positive.
    Money amountFor(Money total) const;

private:
    QString m_id;
    QString m_name;
    DiscountKind m_kind;
    qint64 m_value;
};

/// The discount of one sale as stored on its receipt.
class AppliedDiscount {
public:
    AppliedDiscount(QString discountId, QString name, Money amount, QString authorizedBy);

    const QString& discountId() const { return m_discountId; }
    const QString& name() const { return m_name; }
    /// Above zero.
    Money amount() const { return m_amount; }
    /// Id of the worker whose permission allowed the discount.
    const QString& authorizedBy() const { return m_authorizedBy; }

    bool operator==(const AppliedDiscount&) const = default;

private:
    QString m_discountId;
    QString m_name;
    Money m_amount;
    QString m_authorizedBy;
};

} // namespace tepali
