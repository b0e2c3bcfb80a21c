#pragma once

#include <exception>
#include <optional>

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/pos_worker.h"
#include "apps/tepali_pos/widgets/dialogs/pos_dialog.h"
#include "tepali_core/inbox/qr_order.h"

class QVBoxLayout;

namespace tepali {

class PosData;
class VoidReasonDialog;

/// The waiting QR orders as cards ("pedido-qr-<id>"), each with "Rechazar" ("rechazar-<id>") and
/// "Aceptar y enviar a cocina" ("aceptar-<id>"). It follows the model and closes itself once the
/// inbox is empty; one answer runs at a time, and a failed one shows its message at the top.
class QrOrdersDialog : public PosDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    QrOrdersDialog(QWidget* context, PosData& model, PosWorker worker);

    const std::optional<QString>& busyId() const { return m_busyId; }
    const std::optional<QString>& error() const { return m_error; }

    /// "Al aceptarlo se abre una cuenta en Mesa 4." and the like: where the order's lines go.
    static QString _destination(const PosData& model, const QrOrder& order);

    QCoro::Task<> _accept(QrOrder order);
    QCoro::Task<> _reject(QrOrder order);

private:
    void _onDataChanged();
    void _rebuild();
    void _close();
    /// Marks the order's answer under way and clears the last failure.
    void _startAnswer(const QString& orderId);
    /// Shows the failure, if any, and lets every card act again.
    void _endAnswer(std::exception_ptr failure);
    void _say(const QString& text);

    PosData& m_data;
    PosWorker m_worker;
    QPointer<QWidget> m_context;
    QWidget* m_body = nullptr;
    QPointer<VoidReasonDialog> m_reason;
    std::optional<QString> m_busyId;
    std::optional<QString> m_error;
    bool m_closing = false;
};

} // namespace tepali
