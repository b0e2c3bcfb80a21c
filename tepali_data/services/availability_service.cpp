/*
 * Sends a product's availability to the backend function through callService(), with one time
 * limit and offline message for the whole service.
 */
#include "tepali_data/services/availability_service.h"

#include <utility>

namespace tepali {

const QString SupabaseAvailabilityService::offlineMessage =
    QStringLiteral("Sin internet: la disponibilidad se cambia con conexión");

SupabaseAvailabilityService::SupabaseAvailabilityService(std::shared_ptr<BackendClient> client,
                                                         std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_limits{timeout, offlineMessage} {}

QCoro::Task<> SupabaseAvailabilityService::setAvailable(QString productId, bool available, QString workerId) {
    const Json params{{"p_product", productId}, {"p_available", available}, {"p_worker", workerId}};
    QCoro::Task<Json> call =
        callService(*m_client, QStringLiteral("set_product_availability"), params, m_limits);
    // Awaited for its failures only: the answer's content is dropped, so finishing without an
    // exception is the whole result.
    co_await std::move(call);
}

} // namespace tepali
