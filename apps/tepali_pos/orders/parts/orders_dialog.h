#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/base/money.h"

class QLabel;
class QVBoxLayout;

namespace tepali {

class OrderInbox;
class OrderNotice;
class PosTickets;
class VoidReasonDialog;

/// What the QR-order and link-order dialogs share: they show their inbox's orders through an item
/// model, follow the tickets, whose changes the orders follow too, and close themselves (with a
/// reason dialog open over them) once their inbox is empty; their messages go to the layer, which
/// stays when they close.
class OrdersDialog : public PosDialog {
    Q_OBJECT
public:
    /// The last failure, shown at the top.
    const std::optional<QString>& error() const { return m_error; }

    /// Opens `dialog`, waits until it closes and deletes it.
    static QCoro::Task<> showUntilClosed(QPointer<OrdersDialog> dialog);

    /// Follows a change the dialog does not hear itself (the back end's answers): closes once the
    /// inbox is empty, else reads its orders again.
    void refresh();

protected:
    /// `inbox` and `tickets` outlive the dialog.
    OrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets, PosWorker worker,
                 int maxWidth);

    /// The model's inbox for this dialog is empty.
    virtual bool _inboxEmpty() const = 0;
    /// Reads the dialog's orders again.
    virtual void _refreshOrders() = 0;
    /// Closes the dialog once its inbox is empty.
    void _closeWhenEmpty();

    /// Lays out a column headed by a title keyed `titleKey` and a close button keyed `closeKey`;
    /// answers the column, which the subclass fills once.
    QVBoxLayout* _buildBody(const QString& titleKey, const QString& closeKey);
    void _setTitle(const QString& title);
    /// Adds the error notice keyed `key`, shown while there is an error.
    void _addError(QVBoxLayout* body, const QString& key);

    /// Asks for the reason of a rejection with the order's count and total; none when cancelled, when
    /// the dialog went or when it is closing.
    QCoro::Task<std::optional<QString>> _askReason(QString title, QString confirm, QStringList reasons,
                                                   int itemCount, Money total, QString key);
    /// Closes the dialog and the reason dialog over it after the current event, once.
    void _close();
    void _say(const QString& text);
    /// Keeps `error` (or clears it) and shows it unless the dialog is closing.
    void _setError(std::optional<QString> error);

    OrderInbox& m_inbox;
    PosWorker m_worker;
    bool m_closing = false;

private:
    QPointer<QWidget> m_context;
    QLabel* m_title = nullptr;
    OrderNotice* m_errorNotice = nullptr;
    QPointer<VoidReasonDialog> m_reason;
    std::optional<QString> m_error;
};

} // namespace tepali
