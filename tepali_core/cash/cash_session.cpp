/*
 * Keeps the running figures of one cash drawer and works out how much cash it should hold. Each
 * operation on a session checks the state first, then copies the fields, changes the copy and
 * returns it as a new session; a refusal therefore throws before anything changes, and the caller
 * must keep the returned value. Sales are summed as they arrive, while movements and refunds are
 * stored as lists and added up on each query.
 */
#include "tepali_core/cash/cash_session.h"

#include <utility>

#include "tepali_core/base/errors.h"

namespace tepali {

CashSession::CashSession(Fields fields)
    : m(std::move(fields)) {}

CashSession CashSession::open(const QString& id, Money openingCash, const QString& openedBy,
                              const QDateTime& openedAt) {
    // Zero is accepted, so a drawer may start empty.
    if (openingCash < Money::zero) {
        throw InvalidArgumentError(QStringLiteral("El monto inicial no puede ser negativo"),
                                   QStringLiteral("openingCash"), QString::number(openingCash.cents()));
    }
    return CashSession(
        Fields{.id = id, .openingCash = openingCash, .openedBy = openedBy, .openedAt = openedAt});
}

CashSession CashSession::addMovement(const CashMovement& movement) const {
    if (!isOpen()) {
        throw StateError(
            QStringLiteral("La sesión de caja está cerrada: registra el ajuste en la sesión siguiente"));
    }
    Fields next = m;
    next.movements.append(movement);
    return CashSession(std::move(next));
}

CashSession CashSession::recordPayment(const Payment& payment) const {
    if (!isOpen()) {
        throw StateError(QStringLiteral("La caja está cerrada: no se puede cobrar"));
    }
    Fields next = m;
    // A sale of 25000 paid with 30000 in cash adds 25000, because the change leaves the drawer
    // again.
    if (payment.method().isCash()) {
        next.cashSales = next.cashSales + payment.amount();
    } else {
        next.otherSales.add(payment.method().code(), payment.amount());
    }
    return CashSession(std::move(next));
}

CashSession CashSession::recordRefund(const Refund& refund) const {
    if (!isOpen()) {
        throw StateError(QStringLiteral("Abre la caja: el dinero de la devolución sale de la caja abierta"));
    }
    Fields next = m;
    next.refunds.append(refund);
    return CashSession(std::move(next));
}

CashSession CashSession::close(Money countedCash, const QString& closedBy, const QDateTime& closedAt,
                               const std::optional<CashSignature>& signature) const {
    // The state is checked before the amount, so closing a closed session with a negative count
    // reports that it is closed.
    if (!isOpen()) {
        throw StateError(QStringLiteral("La sesión ya está cerrada y no se reabre"));
    }
    if (countedCash < Money::zero) {
        throw InvalidArgumentError(QStringLiteral("El efectivo contado no puede ser negativo"),
                                   QStringLiteral("countedCash"), QString::number(countedCash.cents()));
    }
    // The copy keeps the sales, movements and refunds, so a closed session can still compute its
    // expected cash and difference.
    Fields next = m;
    next.status = CashSessionStatus::closed;
    next.countedCash = countedCash;
    next.closedBy = closedBy;
    next.closedAt = closedAt;
    next.closingSignature = signature;
    return CashSession(std::move(next));
}

Money CashSession::movementsOf(CashMovementKind kind) const {
    Money total;
    for (const CashMovement& movement : m.movements) {
        if (movement.kind() == kind) {
            total = total + movement.amount();
        }
    }
    return total;
}

Money CashSession::inflows() const {
    return movementsOf(CashMovementKind::cashIn);
}

Money CashSession::outflows() const {
    return movementsOf(CashMovementKind::cashOut);
}

Money CashSession::cashRefunds() const {
    Money total;
    for (const Refund& refund : m.refunds) {
        // The session that sold the receipt is not looked at: cash given back leaves this drawer
        // either way.
        if (refund.method().isCash()) {
            total = total + refund.amount();
        }
    }
    return total;
}

AmountsByCode CashSession::otherRefunds() const {
    AmountsByCode sums;
    for (const Refund& refund : m.refunds) {
        if (!refund.method().isCash()) {
            sums.add(refund.method().code(), refund.amount());
        }
    }
    return sums;
}

QList<Refund> CashSession::previousRefunds() const {
    QList<Refund> previous;
    for (const Refund& refund : m.refunds) {
        // A refund that carries this session's own id is treated like one without an id, as a
        // refund of its own receipt.
        if (refund.previousSessionId() && *refund.previousSessionId() != m.id) {
            previous.append(refund);
        }
    }
    return previous;
}

Money CashSession::expectedCash() const {
    return m.openingCash + m.cashSales + inflows() - outflows() - cashRefunds();
}

std::optional<Money> CashSession::difference() const {
    // Tests whether a count exists, not its amount: a drawer counted at zero still has a
    // difference.
    if (!m.countedCash) {
        return std::nullopt;
    }
    // With 31800 counted and 32000 expected the result is −200, a shortage.
    return *m.countedCash - expectedCash();
}

} // namespace tepali
