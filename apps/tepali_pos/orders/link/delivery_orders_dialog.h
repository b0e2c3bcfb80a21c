#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/orders/link/link_orders_model.h"
#include "apps/tepali_pos/orders/parts/orders_dialog.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/delivery_order.h"

namespace tepali {

class OrderNotice;

/// The waiting link orders as cards, the new ones first. A worker marks one seen, discards it with a
/// reason or loads it to charge it; a failed step shows its message at the top
/// ("error-pedidos-enlace") and keeps the order. It also closes itself after a load.
class DeliveryOrdersDialog : public OrdersDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 600;

    DeliveryOrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets,
                         std::shared_ptr<const Clock> clock, PosWorker worker);

    /// Runs a card's step; on success shows `done` when given. Answers whether it succeeded.
    QCoro::Task<bool> _run(std::function<QCoro::Task<>()> step, std::optional<QString> done = std::nullopt);
    QCoro::Task<> _load(DeliveryOrder order);
    QCoro::Task<> _reject(DeliveryOrder order);
    QCoro::Task<> _openLink(QString link);

private:
    bool _inboxEmpty() const override;
    void _refreshOrders() override;
    /// The title, with the number of orders, and the inbox's problem.
    void _showInbox();
    QWidget* _makeCard(int row);
    QCoro::Task<> _loadStep(DeliveryOrder order);

    LinkOrdersModel m_orders;
    OrderNotice* m_problem;
};

} // namespace tepali
