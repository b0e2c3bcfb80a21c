#pragma once

#include <exception>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/orders/orders_dialog.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali {

/// The waiting QR orders as cards ("pedido-qr-<id>"), each with "Rechazar" ("rechazar-<id>") and
/// "Aceptar y enviar a cocina" ("aceptar-<id>"). One answer runs at a time, and a failed one shows
/// its message at the top ("error-pedidos-qr") and keeps the order.
class QrOrdersDialog : public OrdersDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    QrOrdersDialog(QWidget* context, PosData& model, PosWorker worker);

    const std::optional<QString>& busyId() const { return m_busyId; }

    /// "Al aceptarlo se abre una cuenta en Mesa 4." and the like: where the order's lines go.
    static QString _destination(const PosData& model, const QrOrder& order);

    QCoro::Task<> _accept(QrOrder order);
    QCoro::Task<> _reject(QrOrder order);

private:
    bool _inboxEmpty() const override;
    void _rebuild() override;
    /// Marks the order's answer under way and clears the last failure.
    void _startAnswer(const QString& orderId);
    /// Shows the failure, if any, and lets every card act again.
    void _endAnswer(std::exception_ptr failure);

    std::optional<QString> m_busyId;
};

} // namespace tepali
