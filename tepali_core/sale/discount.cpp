/*
 * Works out in whole céntimos what a configured discount takes off a total. An applied discount
 * does no arithmetic: it keeps the amount it is given.
 */
#include "tepali_core/sale/discount.h"

#include <algorithm>
#include <utility>

namespace tepali {

Discount::Discount(QString id, QString name, DiscountKind kind, qint64 value)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_kind(kind)
    , m_value(value) {}

Money Discount::amountFor(Money total) const {
    // Past this point both numbers are positive, which the half-up rounding below relies on.
    if (total.cents() <= 0 || m_value <= 0) {
        return Money::zero;
    }
    qint64 cents = m_value;
    if (m_kind == DiscountKind::percent) {
        // Split the total into whole soles and céntimos so that no product can overflow.
        const qint64 percent = std::min<qint64>(m_value, 100);
        // 10 % of 3335 gives 33 * 10 = 330 plus (350 + 50) / 100 = 4, so 334.
        cents = total.cents() / 100 * percent + (total.cents() % 100 * percent + 50) / 100;
    }
    return Money(std::min(cents, total.cents()));
}

AppliedDiscount::AppliedDiscount(QString discountId, QString name, Money amount, QString authorizedBy)
    : m_discountId(std::move(discountId))
    , m_name(std::move(name))
    , m_amount(amount)
    , m_authorizedBy(std::move(authorizedBy)) {}

} // namespace tepali
