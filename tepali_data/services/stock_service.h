#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/events/stock.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

/// Manual stock changes, decided by the backend because the business's devices share the stock.
class StockService {
public:
    virtual ~StockService() = default;
    /// Applies the change; answers the new quantity.
    virtual QCoro::Task<qint64> setStock(StockChange change, QString workerId) = 0;
};

/// Stock changes over the backend's function "set_stock".
class SupabaseStockService : public StockService {
public:
    static const QString offlineMessage;

    explicit SupabaseStockService(std::shared_ptr<BackendClient> client,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(15));

    QCoro::Task<qint64> setStock(StockChange change, QString workerId) override;

private:
    std::shared_ptr<BackendClient> m_client;
    ServiceLimits m_limits;
};

} // namespace tepali
