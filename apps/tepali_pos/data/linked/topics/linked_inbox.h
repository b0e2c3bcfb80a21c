#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/inbox/inbox_backend.h"

namespace tepali {

class DeliveryOrdersService;
class LinkedConfiguration;
class PaymentAlertsService;
class PosInboxService;
class QrOrdersService;

/// The order inboxes and payment alerts of a linked device: the business configuration says whether
/// it takes such orders and who hears of them, the server's services hold the orders and take their
/// answers.
class LinkedInbox : public InboxBackend {
public:
    /// `inbox` lists both inboxes in one call; `qrOrders` and `deliveryOrders` each apart, with the
    /// answers to its orders.
    LinkedInbox(const LinkedConfiguration& configuration, std::shared_ptr<PaymentAlertsService> paymentAlerts,
                std::shared_ptr<PosInboxService> inbox, std::shared_ptr<QrOrdersService> qrOrders,
                std::shared_ptr<DeliveryOrdersService> deliveryOrders);

    bool hasActiveWaiter() const override;
    /// The staff member stored as the last to sign in here; none when he left the staff.
    std::optional<PosWorker> alertsWorker() const override;
    bool qrOrdersEnabled() const override;
    bool deliveryEnabled() const override;
    /// None: the link orders come from the server's inbox.
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override { return std::nullopt; }
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) override;
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override;
    QCoro::Task<PosInbox> fetchOrderInbox() override;
    QCoro::Task<QList<QrOrder>> fetchQrInbox() override;
    QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() override;
    /// A service's own sentence as it is; any other failure in the sync's wording.
    QString describePollFailure(std::exception_ptr error) const override;
    QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                            std::optional<QString> reason,
                                            std::optional<QString> ticketId) override;
    QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                     QString workerId) override;
    QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                       QString workerId) override;

private:
    const LinkedConfiguration& m_configuration;
    const std::shared_ptr<PaymentAlertsService> m_paymentAlerts;
    const std::shared_ptr<PosInboxService> m_inbox;
    const std::shared_ptr<QrOrdersService> m_qrOrders;
    const std::shared_ptr<DeliveryOrdersService> m_deliveryOrders;
};

} // namespace tepali
