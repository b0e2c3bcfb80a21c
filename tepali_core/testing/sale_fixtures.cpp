/*
 * Builds the payment methods, times, ticket lines and numbered texts that sale tests share. Lines
 * from `pendingLine` go into `openTicket`, and a `CountingSource` supplies texts while recording
 * how many were taken.
 */
#include "tepali_core/testing/sale_fixtures.h"

#include <utility>

namespace tepali::test {

const PaymentMethod& cashMethod() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between tests.
    static const PaymentMethod method(QStringLiteral("efectivo"), QStringLiteral("Efectivo"),
                                      PaymentKind::cash);
    return method;
}

const PaymentMethod& yapeMethod() {
    static const PaymentMethod method(QStringLiteral("yape"), QStringLiteral("Yape"), PaymentKind::yape);
    return method;
}

const PaymentMethod& cardMethod() {
    static const PaymentMethod method(QStringLiteral("tarjeta"), QStringLiteral("Tarjeta"),
                                      PaymentKind::card);
    return method;
}

QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute), Qt::LocalTime);
}

TicketItem pendingLine(const QString& id, qint64 priceCents, int quantity) {
    return TicketItem({.id = id,
                       .productId = QStringLiteral("p-") + id,
                       .name = QStringLiteral("Plato ") + id,
                       .unitPrice = Money(priceCents),
                       .quantity = quantity});
}

Ticket openTicket(const QString& id, QList<TicketItem> items, std::optional<QString> orderNumber) {
    return Ticket({.id = id,
                   .mode = ServiceMode::takeAway,
                   .items = std::move(items),
                   .orderNumber = std::move(orderNumber)});
}

std::function<QString()> CountingSource::source() {
    // The count lives in the object, not in the function, so several sources from one object
    // continue the same numbering.
    return [this] { return m_prefix + QString::number(++m_given); };
}

} // namespace tepali::test
