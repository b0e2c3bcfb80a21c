#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/orders/orders_dialog.h"
#include "tepali_core/inbox/delivery_order.h"

namespace tepali {

/// The waiting link orders as cards, the new ones first. A worker marks one seen, discards it with a
/// reason or loads it to charge it; a failed step shows its message at the top
/// ("error-pedidos-enlace") and keeps the order. It also closes itself after a load.
class DeliveryOrdersDialog : public OrdersDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 600;

    DeliveryOrdersDialog(QWidget* context, PosData& model, PosWorker worker);

    /// Runs a card's step; on success shows `done` when given. Answers whether it succeeded.
    QCoro::Task<bool> _run(std::function<QCoro::Task<>()> step, std::optional<QString> done = std::nullopt);
    QCoro::Task<> _load(DeliveryOrder order);
    QCoro::Task<> _reject(DeliveryOrder order);
    QCoro::Task<> _openLink(QString link);

private:
    bool _inboxEmpty() const override;
    void _rebuild() override;
    QCoro::Task<> _loadStep(DeliveryOrder order);
};

} // namespace tepali
