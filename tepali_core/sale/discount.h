#pragma once

#include <array>

#include <QString>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/money.h"

namespace tepali {

/// How a configured discount reduces a total: by a percentage or by a fixed amount. A code that names
/// no kind (`tryFromCode` gives none) leaves the discount out of the catalogue.
enum class DiscountKind { percent, amount };

template <> struct EnumTable<DiscountKind> {
    static constexpr std::array entries{
        CodedEntry<DiscountKind>{DiscountKind::percent, "percent"},
        CodedEntry<DiscountKind>{DiscountKind::amount, "amount"},
    };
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
