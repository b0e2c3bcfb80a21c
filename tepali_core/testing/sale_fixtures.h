#pragma once

#include <functional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>

#include "tepali_core/cash/payment.h"
#include "tepali_core/testing/expect_refused.h"
#include "tepali_core/sale/ticket.h"

namespace tepali::test {

/// The payment methods the sale tests pay with.
const PaymentMethod& cashMethod();
const PaymentMethod& yapeMethod();
const PaymentMethod& cardMethod();

/// A local time on the test day.
QDateTime at(int hour, int minute = 0);

/// A pending take-away line of one product at `priceCents`.
TicketItem pendingLine(const QString& id, qint64 priceCents, int quantity = 1);

/// An open take-away ticket with these lines.
Ticket openTicket(const QString& id, QList<TicketItem> items,
                  std::optional<QString> orderNumber = std::nullopt);

/// Hands out the prefix followed by 1, 2, ... and counts what it gave, so that a test can tell that a
/// refused operation took nothing.
class CountingSource {
public:
    explicit CountingSource(QString prefix)
        : m_prefix(std::move(prefix)) {}
    /// The source to hand over; it must not outlive this object.
    std::function<QString()> source();
    int given() const { return m_given; }

private:
    QString m_prefix;
    int m_given = 0;
};

} // namespace tepali::test
