/*
 * Keeps an orders dialog in step with the model: a change in the back end, inbox or tickets
 * rebuilds the body, or closes the dialog once `_inboxEmpty` says nothing is left. A rebuild runs
 * `_startBody`, then the content and `_addError`, then `_finishBody`, which puts the new body in
 * place. Once `m_closing` is set, changes no longer rebuild the body and an answer still awaited
 * from the reason dialog is dropped.
 */
#include "apps/tepali_pos/orders/orders_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/orders/order_notice.h"
#include "apps/tepali_pos/orders/order_texts.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/widgets/tepali_icon.h"

namespace tepali {

OrdersDialog::OrdersDialog(QWidget* context, PosData& model, PosWorker worker, int maxWidth)
    : PosDialog(context, {.maxWidth = maxWidth, .closesOnBarrier = true})
    , m_data(model)
    , m_worker(std::move(worker))
    , m_context(context) {
    connect(&m_data, &PosData::backendChanged, this, &OrdersDialog::_onDataChanged);
    connect(&m_data.inbox(), &OrderInbox::changed, this, &OrdersDialog::_onDataChanged);
    connect(&m_data.tickets(), &PosTickets::changed, this, &OrdersDialog::_onDataChanged);
}

// The guarded pointer is taken by value, so it lives in the coroutine and turns null if the dialog
// is destroyed during the wait.
QCoro::Task<> OrdersDialog::showUntilClosed(QPointer<OrdersDialog> dialog) {
    // The wait is set up before the dialog opens, so that an early close is not missed.
    auto finished = signalOf(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await std::move(finished);
    if (dialog) {
        dialog->deleteLater();
    }
}

void OrdersDialog::_onDataChanged() {
    if (_inboxEmpty()) {
        _close();
    } else if (!m_closing) {
        _rebuild();
    }
}

QVBoxLayout* OrdersDialog::_startBody(const QString& title, const QString& titleKey,
                                      const QString& closeKey) {
    // A rebuild can start from a click on a button inside the old body. Deleting that body at once
    // would destroy the button while its signal is still being handled, so it is hidden now and
    // deleted from the event loop.
    if (m_body) {
        column()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->addWidget(label(title, TepaliTheme::light().text(TextRole::headlineSmall), titleKey), 1);
    auto* close = new QToolButton;
    close->setObjectName(closeKey);
    close->setToolTip(QStringLiteral("Cerrar"));
    close->setAccessibleName(QStringLiteral("Cerrar"));
    close->setIcon(iconOf(TepaliIcon::close, 20, QColor::fromRgba(TepaliColors::kMuted)));
    close->setIconSize(QSize(20, 20));
    close->setFixedSize(40, 40);
    setButtonVariant(close, ButtonVariant::round);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    heading->addWidget(close);
    body->addLayout(heading);
    return body;
}

void OrdersDialog::_addError(QVBoxLayout* body, const QString& key) {
    if (m_error) {
        auto* error = new OrderNotice(*m_error, true);
        error->setObjectName(key);
        body->addWidget(error);
    }
}

void OrdersDialog::_finishBody() {
    column()->addWidget(m_body);
    relayout();
}

QCoro::Task<std::optional<QString>> OrdersDialog::_askReason(QString title, QString confirm,
                                                             QStringList reasons, int itemCount, Money total,
                                                             QString key) {
    // The dialog may be destroyed while the reason is asked for, so after the wait `self` is
    // tested before any member is read. A reason that arrives during closing is returned as none,
    // as if the worker had cancelled.
    QPointer<OrdersDialog> self(this);
    const QList<VoidReasonDialog::SummaryRow> summary = {
        {QStringLiteral("Productos"), productCount(itemCount)},
        {QStringLiteral("Total"), total.format()},
    };
    m_reason = new VoidReasonDialog(this, title, confirm, reasons, summary,
                                    QStringLiteral("El cliente ve el motivo en su teléfono."));
    m_reason->setObjectName(key);
    auto asking = awaitDialog(m_reason.data());
    const std::optional<QString> reason = co_await std::move(asking);
    if (!self || m_closing) {
        co_return std::nullopt;
    }
    co_return reason;
}

void OrdersDialog::_close() {
    if (m_closing) {
        return;
    }
    // Set before the delayed step, so further changes cannot queue a second close.
    m_closing = true;
    // Closing waits for the event loop so that the signal being handled can finish first. With
    // `this` as context, the call is dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, this, [this] {
        // The reason dialog on top goes first; `_askReason` then resumes, finds `m_closing` set
        // and returns no reason.
        if (m_reason) {
            m_reason->reject();
        }
        // The worker may have closed the dialog in the meantime, and a hidden dialog needs no
        // second rejection.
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
    if (!m_closing) {
        _rebuild();
    }
}

} // namespace tepali
