#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/base/money.h"

class QVBoxLayout;

namespace tepali {

class PosData;
class VoidReasonDialog;

/// What the QR-order and link-order dialogs share: they follow the model, rebuilding their content
/// on every change and closing themselves (with a reason dialog open over them) once their inbox is
/// empty; their messages go to the layer, which stays when they close.
class OrdersDialog : public PosDialog {
    Q_OBJECT
public:
    /// The last failure, shown at the top.
    const std::optional<QString>& error() const { return m_error; }

    /// Opens `dialog`, waits until it closes and deletes it.
    static QCoro::Task<> showUntilClosed(QPointer<OrdersDialog> dialog);

protected:
    OrdersDialog(QWidget* context, PosData& model, PosWorker worker, int maxWidth);

    /// The model's inbox for this dialog is empty.
    virtual bool _inboxEmpty() const = 0;
    /// Lays the content out again from the model.
    virtual void _rebuild() = 0;

    /// Replaces the content with a column headed by `title` and a close button keyed `closeKey`;
    /// answers the column, which `_finishBody` shows once filled.
    QVBoxLayout* _startBody(const QString& title, const QString& titleKey, const QString& closeKey);
    /// Adds the error notice, when there is one, keyed `key`.
    void _addError(QVBoxLayout* body, const QString& key);
    /// Shows the new content.
    void _finishBody();

    /// Asks for the reason of a rejection with the order's count and total; none when cancelled, when
    /// the dialog went or when it is closing.
    QCoro::Task<std::optional<QString>> _askReason(QString title, QString confirm, QStringList reasons,
                                                   int itemCount, Money total, QString key);
    /// Closes the dialog and the reason dialog over it after the current event, once.
    void _close();
    void _say(const QString& text);
    /// Keeps `error` (or clears it) and shows it unless the dialog is closing.
    void _setError(std::optional<QString> error);

    PosData& m_data;
    PosWorker m_worker;
    bool m_closing = false;

private:
    void _onDataChanged();

    QPointer<QWidget> m_context;
    QWidget* m_body = nullptr;
    QPointer<VoidReasonDialog> m_reason;
    std::optional<QString> m_error;
};

} // namespace tepali
