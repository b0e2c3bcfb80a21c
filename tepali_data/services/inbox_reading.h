#pragma once

#include <QList>
#include <QString>

#include "tepali_core/base/clock.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"

namespace tepali {

/// The orders of an inbox list: each object element read with `Order::fromJson`, other elements
/// skipped, in the backend's order.
template <typename Order> QList<Order> ordersOf(const Json& list, const Clock& clock) {
    QList<Order> orders;
    for (const Json& element : list) {
        if (element.is_object()) {
            orders.append(Order::fromJson(element, clock));
        }
    }
    return orders;
}

/// The orders of an inbox function's answer: a list, or null for an empty inbox; anything else
/// raises a `JsonTypeError` naming `function`.
template <typename Order>
QList<Order> inboxOrders(const Json& answer, const QString& function, const Clock& clock) {
    if (answer.is_null()) {
        return {};
    }
    if (!answer.is_array()) {
        throw JsonTypeError(QStringLiteral("La respuesta de «%1» no es una lista de pedidos").arg(function));
    }
    return ordersOf<Order>(answer, clock);
}

} // namespace tepali
