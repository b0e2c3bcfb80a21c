/*
 * Reads the inbox of link orders and sends the actions on them to the backend. The four actions
 * differ only in function name and parameters: each builds its own and hands them to _answer(),
 * which reads the reply as a DeliveryAnswer. Both _answer() and inbox() go through _call(), where
 * the shared time limit and offline message are added.
 */
#include "tepali_data/services/delivery_orders_service.h"

#include <utility>

#include "tepali_data/services/inbox_reading.h"

namespace tepali {

const QString SupabaseDeliveryOrdersService::offlineMessage =
    QStringLiteral("Sin internet: los pedidos por enlace necesitan conexión");

SupabaseDeliveryOrdersService::SupabaseDeliveryOrdersService(std::shared_ptr<BackendClient> client,
                                                             std::chrono::milliseconds timeout,
                                                             std::shared_ptr<const Clock> clock)
    : m_client(std::move(client))
    , m_limits{timeout, offlineMessage}
    , m_clock(std::move(clock)) {}

QCoro::Task<QList<DeliveryOrder>> SupabaseDeliveryOrdersService::inbox() {
    const QString function = QStringLiteral("delivery_inbox");
    // The service may be gone when the answer comes: the clock comes along.
    const std::shared_ptr<const Clock> clock = m_clock;
    QCoro::Task<Json> call = _call(function, Json::object());
    const Json answer = co_await std::move(call);
    // Only locals are used after the await. A null answer gives an empty list, and elements that
    // are not objects are left out.
    co_return inboxOrders<DeliveryOrder>(answer, function, *clock);
}

QCoro::Task<DeliveryAnswer> SupabaseDeliveryOrdersService::take(QString orderId, QString ticketId,
                                                                QString workerId) {
    const Json params{{"p_order", orderId}, {"p_worker", workerId}, {"p_ticket", ticketId}};
    // Not a coroutine: the task of _answer() is returned as it is. It owns its name and parameters
    // by value, so the locals here may end before it is awaited.
    return _answer(QStringLiteral("delivery_take"), params);
}

QCoro::Task<DeliveryAnswer> SupabaseDeliveryOrdersService::seen(QString orderId, QString workerId) {
    const Json params{{"p_order", orderId}, {"p_worker", workerId}};
    return _answer(QStringLiteral("delivery_seen"), params);
}

QCoro::Task<DeliveryAnswer> SupabaseDeliveryOrdersService::reject(QString orderId, QString reason,
                                                                  QString workerId) {
    const Json params{{"p_order", orderId}, {"p_worker", workerId}, {"p_reason", reason}};
    return _answer(QStringLiteral("delivery_reject"), params);
}

QCoro::Task<DeliveryAnswer> SupabaseDeliveryOrdersService::load(QString orderId, QString workerId) {
    const Json params{{"p_order", orderId}, {"p_worker", workerId}};
    return _answer(QStringLiteral("delivery_load"), params);
}

QCoro::Task<DeliveryAnswer> SupabaseDeliveryOrdersService::_answer(QString function, Json params) {
    QCoro::Task<Json> call = _call(function, std::move(params));
    const Json answer = co_await std::move(call);
    // The function name goes along for requireObject(). An order already taken elsewhere is told
    // inside the DeliveryAnswer, not by an exception, so callers have to look at the answer as
    // well.
    co_return DeliveryAnswer::fromJson(requireObject(answer, function));
}

QCoro::Task<Json> SupabaseDeliveryOrdersService::_call(QString function, Json params) {
    // The one place where the actions and the inbox meet the client, so a change to the limits
    // here reaches all of them.
    return callService(*m_client, std::move(function), std::move(params), m_limits);
}

} // namespace tepali
