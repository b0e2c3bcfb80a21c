/*
 * Builds drawer movements and refunds, both passing through checkedReason, so a blank reason or an
 * amount of zero or less throws before the object exists.
 */
#include "tepali_core/cash/cash_movement.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {
namespace {

// The reason trimmed, after the checks a movement and a refund share: a reason first, then an amount.
QString checkedReason(const QString& reason, Money amount) {
    // The error below carries the reason as given, not this trimmed copy.
    QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) {
        throw InvalidArgumentError(QStringLiteral("El motivo es obligatorio"), QStringLiteral("reason"),
                                   reason);
    }
    if (amount <= Money::zero) {
        throw InvalidArgumentError(QStringLiteral("El monto debe ser mayor que cero"),
                                   QStringLiteral("amount"), QString::number(amount.cents()));
    }
    return trimmed;
}

} // namespace

CashMovement::CashMovement(QString id, CashMovementKind kind, Money amount, const QString& reason,
                           QString workerId, QDateTime at)
    : m_id(std::move(id))
    , m_kind(kind)
    , m_amount(amount)
    , m_reason(checkedReason(reason, amount))
    , m_workerId(std::move(workerId))
    , m_at(std::move(at)) {}

Refund::Refund(Fields fields)
    : m(std::move(fields)) {
    // Reads the reason and amount from the member, because the parameter has already been moved
    // from.
    m.reason = checkedReason(m.reason, m.amount);
}

} // namespace tepali
