#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

/// The Yape payment alerts the business's alerts phone relays through the backend.
class PaymentAlertsService {
public:
    virtual ~PaymentAlertsService() = default;
    /// Claims the alert for the sale on `ticketId`, so that no other sale uses the same payment.
    virtual QCoro::Task<AlertClaimResult> claim(QString alertId, QString ticketId, QString workerId) = 0;
    /// The recent alerts the worker may see.
    virtual QCoro::Task<PaymentAlertFeed> recent(QString workerId) = 0;
};

/// Payment alerts over the backend's functions "alert_claim" and "alert_recent".
class SupabasePaymentAlertsService : public PaymentAlertsService {
public:
    static const QString offlineMessage;

    explicit SupabasePaymentAlertsService(std::shared_ptr<BackendClient> client,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(15),
                                          std::shared_ptr<const Clock> clock = Clock::system());

    QCoro::Task<AlertClaimResult> claim(QString alertId, QString ticketId, QString workerId) override;
    QCoro::Task<PaymentAlertFeed> recent(QString workerId) override;

private:
    /// Calls `function` and answers its object.
    QCoro::Task<Json> _alertsCall(QString function, Json params);

    std::shared_ptr<BackendClient> m_client;
    ServiceLimits m_limits;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
