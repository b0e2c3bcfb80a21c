#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

/// Marks a product available or sold out for the day, for every device of the business.
class AvailabilityService {
public:
    virtual ~AvailabilityService() = default;
    /// Completes when the backend accepted the change.
    virtual QCoro::Task<> setAvailable(QString productId, bool available, QString workerId) = 0;
};

/// Availability over the backend's function "set_product_availability".
class SupabaseAvailabilityService : public AvailabilityService {
public:
    static const QString offlineMessage;

    explicit SupabaseAvailabilityService(std::shared_ptr<BackendClient> client,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(15));

    QCoro::Task<> setAvailable(QString productId, bool available, QString workerId) override;

private:
    std::shared_ptr<BackendClient> m_client;
    ServiceLimits m_limits;
};

} // namespace tepali
