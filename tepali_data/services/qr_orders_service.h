#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

/// The business's inbox of QR table orders and the answers to them.
class QrOrdersService {
public:
    virtual ~QrOrdersService() = default;
    /// The pending QR orders, in the backend's order.
    virtual QCoro::Task<QList<QrOrder>> inbox() = 0;
    /// Accepts the order onto `ticketId`, or rejects it for `reason`. A refusal inside the answer
    /// (another device was first) is no error: the answer tells it.
    virtual QCoro::Task<QrAnswer> respond(QString orderId, bool accept, QString workerId,
                                          std::optional<QString> reason, std::optional<QString> ticketId) = 0;
};

/// The QR inbox over the backend's functions "qr_inbox" and "qr_respond".
class SupabaseQrOrdersService : public QrOrdersService {
public:
    static const QString offlineMessage;

    explicit SupabaseQrOrdersService(std::shared_ptr<BackendClient> client,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(15),
                                     std::shared_ptr<const Clock> clock = Clock::system());

    QCoro::Task<QList<QrOrder>> inbox() override;
    QCoro::Task<QrAnswer> respond(QString orderId, bool accept, QString workerId,
                                  std::optional<QString> reason, std::optional<QString> ticketId) override;

private:
    QCoro::Task<Json> _call(QString function, Json params);

    std::shared_ptr<BackendClient> m_client;
    ServiceLimits m_limits;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace tepali
