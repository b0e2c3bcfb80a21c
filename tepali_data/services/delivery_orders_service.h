#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

/// The business's inbox of link (delivery and pickup) orders and the actions on them. A refusal
/// inside an action's answer (another device was first) is no error: the answer tells it.
class DeliveryOrdersService {
public:
    virtual ~DeliveryOrdersService() = default;
    /// The pending link orders, in the backend's order.
    virtual QCoro::Task<QList<DeliveryOrder>> inbox() = 0;
    /// Takes the order onto `ticketId`.
    virtual QCoro::Task<DeliveryAnswer> take(QString orderId, QString ticketId, QString workerId) = 0;
    /// Marks the order as seen by this point of sale.
    virtual QCoro::Task<DeliveryAnswer> seen(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> reject(QString orderId, QString reason, QString workerId) = 0;
    /// Loads the order onto this point of sale to be charged.
    virtual QCoro::Task<DeliveryAnswer> load(QString orderId, QString workerId) = 0;
};

/// The link-order inbox over the backend's functions "delivery_inbox", "delivery_take",
/// "delivery_seen", "delivery_reject" and "delivery_load".
class SupabaseDeliveryOrdersService : public DeliveryOrdersService {
public:
    static const QString offlineMessage;

    explicit SupabaseDeliveryOrdersService(std::shared_ptr<BackendClient> client,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(15),
                                           std::shared_ptr<const Clock> clock = Clock::system());

    QCoro::Task<QList<DeliveryOrder>> inbox() override;
    QCoro::Task<DeliveryAnswer> take(QString orderId, QString ticketId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> seen(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> reject(QString orderId, QString reason, QString workerId) override;
    QCoro::Task<DeliveryAnswer> load(QString orderId, QString workerId) override;

private:
    QCoro::Task<DeliveryAnswer> _answer(QString function, Json params);
    QCoro::Task<Json> _call(QString function, Json params);

    std::shared_ptr<BackendClient> m_client;
    ServiceLimits m_limits;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
