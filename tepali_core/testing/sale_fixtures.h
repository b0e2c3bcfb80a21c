#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "tepali_core/payment.h"
#include "tepali_core/ticket.h"

namespace tepali::fixtures {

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

/// Runs `action` and expects it to throw `Error` with exactly `message`.
template <typename Error> void expectRefused(const std::function<void()>& action, const QString& message) {
    try {
        action();
        ADD_FAILURE() << "accepted; expected " << message.toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), message);
    }
}

} // namespace tepali::fixtures
