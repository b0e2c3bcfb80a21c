#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "apps/tepali_pos/data/demo/demo_part.h"
#include "apps/tepali_pos/data/inbox/inbox_backend.h"

namespace tepali {

/// The demonstration's order inboxes and payment alerts: its own QR and link-order lists, which start
/// empty and to which nothing adds, so it shows no incoming orders, and an alert feed that stays
/// empty.
class DemoInbox : public InboxBackend, protected DemoPart {
public:
    bool hasActiveWaiter() const override;
    /// The model's `worker`.
    std::optional<PosWorker> alertsWorker() const override;
    bool qrOrdersEnabled() const override;
    bool deliveryEnabled() const override;
    /// The demonstration's own link orders.
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override;
    QString describePollFailure(std::exception_ptr error) const override;
    /// An inactive feed without alerts; permitted when the demonstration worker's role sees alerts.
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) override;
    /// Refuses an alert already claimed for another ticket; otherwise records the claim.
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override;

    QCoro::Task<PosInbox> fetchOrderInbox() override;
    QCoro::Task<QList<QrOrder>> fetchQrInbox() override;
    QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() override;
    /// Answers ok, drops the order from its own list and shows what is left.
    QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                            std::optional<QString> reason,
                                            std::optional<QString> ticketId) override;
    /// A second take of an order already taken answers ok again with the new ticket.
    QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                     QString workerId) override;
    /// Marks the order seen by the worker on this device where no mark is set yet.
    QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) override;
    /// Marks the order seen and loaded by the worker on this device.
    QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                       QString workerId) override;
    /// The demonstration's own lists, open to the tests that play a back end.
    QList<QrOrder>& demoQrOrders() { return m_qrOrders; }
    QList<DeliveryOrder>& demoDeliveryOrders() { return m_deliveryOrders; }
    /// The ticket each taken link order was charged on, by order id.
    const QHash<QString, QString>& demoTakenOrders() const { return m_takenOrders; }

private:
    /// Applies `change` to the listed order with that id: none removes it, an order replaces it.
    /// Answers ok with the new order's status, or `state` when the order went; "expired" when the
    /// order is not listed.
    DeliveryAnswer
    _deliveryChange(const QString& id, const QString& state,
                    const std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>& change);
    /// The order with the seen marks of the worker on this device set where still empty, and the
    /// loaded marks when `loaded`.
    DeliveryOrder _withMarks(const DeliveryOrder& order, const QString& workerId, bool loaded);

    /// The alert id claimed and the ticket that claimed it.
    QHash<QString, QString> m_claimedAlerts;
    /// The demonstration receives no alerts: the list stays empty.
    QList<PaymentAlert> m_alerts;
    QList<QrOrder> m_qrOrders;
    QList<DeliveryOrder> m_deliveryOrders;
    QHash<QString, QString> m_takenOrders;
};

} // namespace tepali
