/*
 * Sends alert claims and feed requests to the backend and turns the answers into typed results.
 * Both public methods build their parameters and go through one private call, which applies the
 * shared time limit and offline message and rejects an answer that is no object.
 */
#include "tepali_data/services/payment_alerts_service.h"

#include <utility>

namespace tepali {

const QString SupabasePaymentAlertsService::offlineMessage =
    QStringLiteral("Sin internet: las alertas de pago necesitan conexión");

SupabasePaymentAlertsService::SupabasePaymentAlertsService(std::shared_ptr<BackendClient> client,
                                                           std::chrono::milliseconds timeout,
                                                           std::shared_ptr<const Clock> clock)
    : m_client(std::move(client))
    , m_limits{timeout, offlineMessage}
    , m_clock(std::move(clock)) {}

QCoro::Task<AlertClaimResult> SupabasePaymentAlertsService::claim(QString alertId, QString ticketId,
                                                                  QString workerId) {
    const Json params{{"p_alert", alertId}, {"p_worker", workerId}, {"p_ticket", ticketId}};
    QCoro::Task<Json> call = _alertsCall(QStringLiteral("alert_claim"), params);
    const Json answer = co_await std::move(call);
    // No member is used after the await, so this step does not depend on the service still
    // existing.
    co_return AlertClaimResult::fromJson(answer);
}

QCoro::Task<PaymentAlertFeed> SupabasePaymentAlertsService::recent(QString workerId) {
    const Json params{{"p_worker", workerId}};
    // The service may be gone when the answer comes (a closed payment sheet): the clock comes along.
    const std::shared_ptr<const Clock> clock = m_clock;
    QCoro::Task<Json> call = _alertsCall(QStringLiteral("alert_recent"), params);
    const Json answer = co_await std::move(call);
    co_return PaymentAlertFeed::fromJson(answer, *clock);
}

// `function` is taken by value and not moved into the call, because it is needed again after the
// await to check the answer.
QCoro::Task<Json> SupabasePaymentAlertsService::_alertsCall(QString function, Json params) {
    QCoro::Task<Json> call = callService(*m_client, function, std::move(params), m_limits);
    const Json answer = co_await std::move(call);
    co_return requireObject(answer, function);
}

} // namespace tepali
