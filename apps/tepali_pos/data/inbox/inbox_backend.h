#pragma once

#include <exception>
#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_data/services/pos_inbox.h"

namespace tepali {

/// The order inboxes and payment alerts: whether the business takes such orders, who hears of them,
/// and the server's inboxes with the answers to their orders.
class InboxBackend {
public:
    virtual ~InboxBackend() = default;

    /// Some worker of the business works as a waiter (`PosWorker::waiterLike`).
    virtual bool hasActiveWaiter() const = 0;
    /// The worker who last signed in on this device: in the demonstration, the model's `worker`.
    virtual std::optional<PosWorker> alertsWorker() const = 0;
    /// Whether the business takes QR orders and link orders; neither in the demonstration.
    virtual bool qrOrdersEnabled() const = 0;
    virtual bool deliveryEnabled() const = 0;
    /// The link orders a poll takes straight into the inbox, whatever the business's switch says:
    /// the demonstration's own, which no server lists; none on a linked device, which polls its server.
    virtual std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const = 0;
    /// The recent payment alerts of the business as the worker may see them.
    virtual QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) = 0;
    /// Claims the alert for the ticket on the back end; answers who used it when it was taken.
    virtual QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                    QString workerId) = 0;
    /// Both inboxes in one call; raises `UnsupportedError` where the back end has no such call.
    virtual QCoro::Task<PosInbox> fetchOrderInbox() = 0;
    virtual QCoro::Task<QList<QrOrder>> fetchQrInbox() = 0;
    virtual QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() = 0;
    /// The inbox error shown for a failed poll: a state error's own message (the services word lost
    /// connections so), else "No se pudo sincronizar: " and the error's text.
    virtual QString describePollFailure(std::exception_ptr error) const = 0;
    /// Accepts (with the ticket the lines go to) or rejects (with the reason) the order on the back end.
    virtual QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                    std::optional<QString> reason,
                                                    std::optional<QString> ticketId) = 0;
    virtual QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                             QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                               QString workerId) = 0;
};

} // namespace tepali
