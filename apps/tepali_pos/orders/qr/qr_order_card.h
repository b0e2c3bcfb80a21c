#pragma once

#include <QWidget>

#include "apps/tepali_pos/orders/qr/qr_orders_model.h"
#include "tepali_core/inbox/qr_order.h"

class QLabel;
class QPushButton;

namespace tepali {

/// A waiting QR order as a card keyed "pedido-qr-<id>": its place, how long ago, the guest's name,
/// lines, note, total and where its lines go, with "Rechazar" ("rechazar-<id>") and "Aceptar y
/// enviar a cocina" ("aceptar-<id>"), which say what the worker asked.
class QrOrderCard : public QWidget {
    Q_OBJECT
public:
    /// Acts on nothing until `setAnswerable(true)`.
    explicit QrOrderCard(const QrOrderRow& row, QWidget* parent = nullptr);

    const QrOrder& order() const { return m_order; }
    /// Shows the row's time and destination; false, showing nothing, for a row of another order or
    /// of this order changed.
    bool showRow(const QrOrderRow& row);
    /// Whether both buttons act.
    void setAnswerable(bool answerable);
    /// Shows the answer to this order under way on its accept button.
    void setBusy(bool busy);

Q_SIGNALS:
    void acceptAsked(const QrOrder& order);
    void rejectAsked(const QrOrder& order);

private:
    const QrOrder m_order;
    QLabel* m_ago;
    QLabel* m_destination;
    QPushButton* m_reject;
    QPushButton* m_accept;
};

} // namespace tepali
