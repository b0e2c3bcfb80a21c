/*
 * Lists the inbox's link orders as cards and carries out what the worker presses on them.
 * `_rebuild` fills the body and gives each card callbacks that hold their own copy of the order.
 * Seen, load and discard all pass through `_run`, which awaits the step and turns an exception
 * into the dialog's error text. The dialog can be destroyed while a coroutine is suspended, so
 * each one that touches members after an await checks a `QPointer` to it first.
 */
#include "apps/tepali_pos/orders/delivery_orders_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/pos_error.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/common/external_link.h"
#include "apps/tepali_pos/orders/chat_link.h"
#include "apps/tepali_pos/orders/delivery_card.h"
#include "apps/tepali_pos/orders/order_notice.h"
#include "apps/tepali_pos/orders/order_texts.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {

DeliveryOrdersDialog::DeliveryOrdersDialog(QWidget* context, PosData& model, PosWorker worker)
    : OrdersDialog(context, model, std::move(worker), kMaxWidth) {
    setObjectName(QStringLiteral("dialogo-pedidos-enlace"));
    _rebuild();
}

bool DeliveryOrdersDialog::_inboxEmpty() const {
    return m_data.inbox().deliveryOrders().isEmpty();
}

// New orders come first and seen ones after them, each group in inbox order: seen A, new B, seen
// C, new D are shown as B, D, A, C.
void DeliveryOrdersDialog::_rebuild() {
    QList<DeliveryOrder> orders;
    QList<DeliveryOrder> seen;
    for (const DeliveryOrder& order : m_data.inbox().deliveryOrders()) {
        (m_data.inbox().deliveryUnseen(order) ? orders : seen).append(order);
    }
    orders.append(seen);

    QVBoxLayout* body = _startBody(
        orders.size() == 1 ? QStringLiteral("Pedido por enlace")
                           : QString::number(orders.size()) + QStringLiteral(" pedidos por enlace"),
        QStringLiteral("titulo-pedidos-enlace"), QStringLiteral("cerrar-pedidos-enlace"));
    body->addWidget(
        new OrderNotice(QStringLiteral("La ubicación, el envío y el pago se conversan por WhatsApp. "
                                       "Cuando el cliente pague, toca «Cargar para cobrar» y cóbralo "
                                       "como siempre."),
                        false));
    if (const std::optional<QString>& problem = m_data.inbox().deliveryError()) {
        auto* notice =
            new OrderNotice(*problem + QStringLiteral(". Se podrán atender al volver la conexión."), false);
        notice->setObjectName(QStringLiteral("problema-pedidos-enlace"));
        body->addWidget(notice);
    }
    _addError(body, QStringLiteral("error-pedidos-enlace"));
    for (const DeliveryOrder& order : orders) {
        // The lambdas capture the order by value, because the list is local to this function while
        // the buttons outlive it.
        DeliveryCardActions actions{
            .onSeen =
                [this, order] {
                    _run([this, order] { return m_data.inbox().markDeliverySeen(order, m_worker); });
                },
            .onLoad = [this, order] { _load(order); },
            .onReject = [this, order] { _reject(order); },
            .onCopy =
                [this, order] {
                    QGuiApplication::clipboard()->setText(order.phone());
                    _say(QStringLiteral("Celular copiado"));
                },
            .onChat = [this,
                       order] { _openLink(customerChatLink(BuildSettings::chatLinkBase(), order.phone())); },
            .onMap = {},
        };
        // `onMap` stays empty for an order without a location, and the card then adds no button
        // that could call it.
        if (order.location()) {
            actions.onMap = [this, order] { _openLink(order.location()->mapUrl()); };
        }
        body->addWidget(deliveryCard(m_data, m_worker, order, actions));
    }
    _finishBody();
}

// Returns true when the step finished without an exception. The step is taken by value, so the
// function and its captures live in the coroutine frame until the await is over; a reference could
// dangle after the first suspension.
QCoro::Task<bool> DeliveryOrdersDialog::_run(std::function<QCoro::Task<>()> step,
                                             std::optional<QString> done) {
    QPointer<DeliveryOrdersDialog> self(this);
    // Clears the message of an earlier attempt before the new one starts.
    _setError(std::nullopt);
    std::exception_ptr failure;
    try {
        // Calling the step inside the `try` also catches what it throws before it returns a task.
        auto running = step();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the dialog gone, only the outcome is reported; no member may be touched from here on.
    if (!self) {
        co_return !failure;
    }
    if (failure) {
        _setError(describePosError(failure));
        co_return false;
    }
    if (done) {
        _say(*done);
    }
    co_return true;
}

// Fits the load to the `Task<>` that `_run` expects. As a member coroutine with a by-value
// parameter, it keeps the order in its own frame.
QCoro::Task<> DeliveryOrdersDialog::_loadStep(DeliveryOrder order) {
    auto loading = m_data.inbox().deliveryCharges().loadDeliveryOrder(std::move(order), m_worker);
    co_await std::move(loading);
}

QCoro::Task<> DeliveryOrdersDialog::_load(DeliveryOrder order) {
    QPointer<DeliveryOrdersDialog> self(this);
    std::function<QCoro::Task<>()> step = [this, order] { return _loadStep(order); };
    auto running = _run(std::move(step));
    const bool loaded = co_await std::move(running);
    // `self` has to be tested before `m_closing`, which is a member. After a failed load the
    // dialog stays open with the error, and the flag, set before `reject()`, keeps a second
    // finished load from closing it again.
    if (loaded && self && !m_closing) {
        // The loaded order is now the ticket under edit: the worker goes on in the sale.
        m_closing = true;
        reject();
    }
}

// Asks for the reason before anything is changed; without one the order is left as it is.
QCoro::Task<> DeliveryOrdersDialog::_reject(DeliveryOrder order) {
    QPointer<DeliveryOrdersDialog> self(this);
    const QString title = QStringLiteral("Descartar ") + order.label();
    const QStringList reasons = {QStringLiteral("El cliente no respondió"),
                                 QStringLiteral("No llegamos a esa zona"), QStringLiteral("Producto agotado"),
                                 QStringLiteral("Pedido duplicado")};
    auto asking = _askReason(title, QStringLiteral("Descartar pedido"), reasons, order.itemCount(),
                             order.total(), QStringLiteral("motivo-pedido-enlace"));
    const std::optional<QString> reason = co_await std::move(asking);
    if (!reason || !self) {
        co_return;
    }
    const QString chosen = *reason;
    std::function<QCoro::Task<>()> step = [this, order, chosen] {
        return m_data.inbox().rejectDelivery(order, chosen, m_worker);
    };
    // Spoken by `_run` only after the step succeeds, so a failed discard shows just the error.
    std::optional<QString> done = order.label() + QStringLiteral(": descartado");
    auto running = _run(std::move(step), std::move(done));
    co_await std::move(running);
}

// The link is kept by value because a failure message needs it after the await.
QCoro::Task<> DeliveryOrdersDialog::_openLink(QString link) {
    QPointer<DeliveryOrdersDialog> self(this);
    auto opening = openExternalLink(QUrl(link));
    const bool opened = co_await std::move(opening);
    if (!opened && self) {
        _setError(QStringLiteral("No se pudo abrir: ") + link);
    }
}

} // namespace tepali
