#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/orders/parts/orders_dialog.h"
#include "apps/tepali_pos/orders/qr/qr_orders_model.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali {

class OrderCardsView;
class PosTickets;

/// The waiting QR orders as cards ("pedido-qr-<id>"), each with "Rechazar" ("rechazar-<id>") and
/// "Aceptar y enviar a cocina" ("aceptar-<id>"). One answer runs at a time, and a failed one shows
/// its message at the top ("error-pedidos-qr") and keeps the order.
class QrOrdersDialog : public OrdersDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    /// `tickets` (which decide where an order goes) outlives the dialog.
    QrOrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets,
                   std::shared_ptr<const Clock> clock, PosWorker worker);

    const std::optional<QString>& busyId() const { return m_busyId; }

    QCoro::Task<> _accept(QrOrder order);
    QCoro::Task<> _reject(QrOrder order);

private:
    bool _inboxEmpty() const override;
    void _refreshOrders() override;
    /// The title, with the number of orders.
    void _showCount();
    QWidget* _makeCard(int row);
    /// Lets every card act, or none while an answer runs, and marks the one under way.
    void _showAnswers();
    /// Marks the order's answer under way and clears the last failure.
    void _startAnswer(const QString& orderId);
    /// Shows the failure, if any, and lets every card act again.
    void _endAnswer(std::exception_ptr failure);

    QrOrdersModel m_orders;
    OrderCardsView* m_cards;
    std::optional<QString> m_busyId;
};

} // namespace tepali
