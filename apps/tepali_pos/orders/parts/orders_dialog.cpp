/*
 * Runs the shared life of the order dialogs. An inbox change only checks whether it is time to
 * close, while a tickets change or an outside `refresh` also reads the orders again. Closing has
 * two steps: `m_closing` is set at once and the reject follows in a later turn of the event loop,
 * so an answer that ends in between drops its reason and leaves the error notice alone. A subclass
 * calls `_buildBody` before `_setTitle`, and `_addError` before `_setError`, because the first of
 * each pair creates the widget the second writes to.
 */
#include "apps/tepali_pos/orders/parts/orders_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/orders/parts/order_notice.h"
#include "apps/tepali_pos/orders/parts/order_texts.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

OrdersDialog::OrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets, PosWorker worker,
                           int maxWidth)
    : PosDialog(context, {.maxWidth = maxWidth, .closesOnBarrier = true})
    , m_inbox(inbox)
    , m_worker(std::move(worker))
    , m_context(context) {
    // The orders' model follows the inbox by itself.
    connect(&m_inbox, &OrderInbox::changed, this, &OrdersDialog::_closeWhenEmpty);
    connect(&tickets, &PosTickets::changed, this, &OrdersDialog::refresh);
}

QCoro::Task<> OrdersDialog::showUntilClosed(QPointer<OrdersDialog> dialog) {
    // Made before `open()`, so the wait is in place before the dialog can finish.
    auto finished = signalOf(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await std::move(finished);
    // The pointer is null if the dialog was destroyed during the wait. `deleteLater` is used
    // because this may resume inside the dialog's own `finished` signal, where an immediate delete
    // would pull the object from under its caller.
    if (dialog) {
        dialog->deleteLater();
    }
}

void OrdersDialog::refresh() {
    if (_inboxEmpty()) {
        _close();
    } else {
        _refreshOrders();
    }
}

void OrdersDialog::_closeWhenEmpty() {
    if (_inboxEmpty()) {
        _close();
    }
}

QVBoxLayout* OrdersDialog::_buildBody(const QString& titleKey, const QString& closeKey) {
    auto* bodyWidget = new QWidget;
    auto* body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(Space::m);
    auto* heading = new QHBoxLayout;
    m_title = label(QString(), TepaliTheme::light().text(TextRole::headlineSmall), titleKey);
    heading->addWidget(m_title, 1);
    auto* close = new QToolButton;
    close->setObjectName(closeKey);
    setLayerRole(close, LayerRole::wayOut);
    close->setToolTip(QStringLiteral("Cerrar"));
    close->setAccessibleName(QStringLiteral("Cerrar"));
    close->setIcon(iconOf(TepaliIcon::close, 20, QColor::fromRgba(TepaliColors::kMuted)));
    close->setIconSize(QSize(20, 20));
    close->setFixedSize(kTouchTarget, kTouchTarget);
    setButtonVariant(close, ButtonVariant::round);
    // The button leaves through `reject`, the same way out that `_close` takes.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    heading->addWidget(close);
    body->addLayout(heading);
    column()->addWidget(bodyWidget);
    return body;
}

void OrdersDialog::_setTitle(const QString& title) {
    m_title->setText(title);
}

void OrdersDialog::_addError(QVBoxLayout* body, const QString& key) {
    m_errorNotice = new OrderNotice(QString(), true);
    m_errorNotice->setObjectName(key);
    m_errorNotice->hide();
    body->addWidget(m_errorNotice);
}

QCoro::Task<std::optional<QString>> OrdersDialog::_askReason(QString title, QString confirm,
                                                             QStringList reasons, int itemCount, Money total,
                                                             QString key) {
    QPointer<OrdersDialog> self(this);
    const QList<VoidReasonDialog::SummaryRow> summary = {
        {QStringLiteral("Productos"), productCount(itemCount)},
        {QStringLiteral("Total"), total.format()},
    };
    // Kept in a member so that `_close` can reject it while this coroutine waits.
    m_reason = new VoidReasonDialog(this, title, confirm, reasons, summary,
                                    QStringLiteral("El cliente ve el motivo en su teléfono."));
    m_reason->setObjectName(key);
    auto asking = awaitDialog(m_reason.data());
    const std::optional<QString> reason = co_await std::move(asking);
    // `self` is tested first, since `m_closing` cannot be read once the dialog is gone. A reason
    // given while the dialog closes counts as none.
    if (!self || m_closing) {
        co_return std::nullopt;
    }
    co_return reason;
}

void OrdersDialog::_close() {
    if (m_closing) {
        return;
    }
    // Set before the timer, so several changes in one turn schedule a single close. With `this` as
    // the timer's context, nothing runs if the dialog is destroyed first.
    m_closing = true;
    QTimer::singleShot(0, this, [this] {
        // The reason dialog goes first, as it lies on top; `_askReason` then finds `m_closing` set
        // and answers none.
        if (m_reason) {
            m_reason->reject();
        }
        // The worker may have closed the dialog since the timer was set; a second `reject` would
        // emit `finished` again.
        if (isVisible()) {
            reject();
        }
    });
}

void OrdersDialog::_say(const QString& text) {
    // On the layer, not on the dialog: the dialog may be closing because the inbox emptied.
    showPosMessage(m_context ? m_context.data() : this, text);
}

void OrdersDialog::_setError(std::optional<QString> error) {
    m_error = std::move(error);
    // The error is stored even while closing, so `error()` still reports it; only the notice stays
    // as it was.
    if (!m_closing) {
        m_errorNotice->setText(m_error.value_or(QString()));
        m_errorNotice->setVisible(m_error.has_value());
    }
}

} // namespace tepali
