/*
 * Reads the pending QR orders and sends the answers to them, each with one database function call.
 * inbox and respond both go through _call, which brings in callService's session check, time-out
 * and failure messages, and then turn the JSON into typed values.
 */
#include "tepali_data/services/qr_orders_service.h"

#include <utility>

#include "tepali_data/services/inbox_reading.h"

namespace tepali {

const QString SupabaseQrOrdersService::offlineMessage =
    QStringLiteral("Sin internet: los pedidos por QR necesitan conexión");

SupabaseQrOrdersService::SupabaseQrOrdersService(std::shared_ptr<BackendClient> client,
                                                 std::chrono::milliseconds timeout,
                                                 std::shared_ptr<const Clock> clock)
    : m_client(std::move(client))
    , m_limits{timeout, offlineMessage}
    , m_clock(std::move(clock)) {}

QCoro::Task<QList<QrOrder>> SupabaseQrOrdersService::inbox() {
    const QString function = QStringLiteral("qr_inbox");
    // The service may be gone when the answer comes: the clock comes along.
    const std::shared_ptr<const Clock> clock = m_clock;
    QCoro::Task<Json> call = _call(function, Json::object());
    const Json answer = co_await std::move(call);
    co_return inboxOrders<QrOrder>(answer, function, *clock);
}

QCoro::Task<QrAnswer> SupabaseQrOrdersService::respond(QString orderId, bool accept, QString workerId,
                                                       std::optional<QString> reason,
                                                       std::optional<QString> ticketId) {
    const QString function = QStringLiteral("qr_respond");
    // All five parameters are sent whether the order is accepted or rejected; a missing ticket or
    // reason goes as JSON null instead of being left out.
    const Json params{
        {"p_order", orderId},
        {"p_accept", accept},
        {"p_worker", workerId},
        {"p_ticket", jsonOrNull(ticketId)},
        {"p_reason", jsonOrNull(reason)},
    };
    QCoro::Task<Json> call = _call(function, params);
    const Json answer = co_await std::move(call);
    // An answer that is no object raises a JsonTypeError naming qr_respond before QrAnswer reads
    // any field.
    co_return QrAnswer::fromJson(requireObject(answer, function));
}

// Not a coroutine itself: it hands on callService's task, which holds its own copy of the limits.
QCoro::Task<Json> SupabaseQrOrdersService::_call(QString function, Json params) {
    return callService(*m_client, std::move(function), std::move(params), m_limits);
}

} // namespace tepali
