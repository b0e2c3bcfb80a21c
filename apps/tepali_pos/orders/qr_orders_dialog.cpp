/*
 * Shows the waiting QR orders as cards and sends the worker's answers to the inbox. `_rebuild`
 * draws the whole body from the inbox, the worker's permission and `m_busyId`. `_accept` and
 * `_reject` are coroutines that mark the order busy with `_startAnswer`, wait for the inbox and
 * finish with `_endAnswer`, which releases the cards and shows the error or clears it. The dialog
 * may be destroyed while they wait, so they look at a guarded pointer before touching it again.
 */
#include "apps/tepali_pos/orders/qr_orders_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/pos_error.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/common/button_row.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "apps/tepali_pos/orders/order_card_parts.h"
#include "apps/tepali_pos/orders/order_notice.h"
#include "apps/tepali_pos/orders/order_texts.h"
#include "apps/tepali_pos/common/pos_message.h"
#include "tepali_ui/widgets/progress_ring.h"

namespace tepali {

namespace {

QPushButton* cardButton(const QString& text, const QString& key, ButtonVariant variant, bool enabled) {
    QPushButton* button = PosDialog::button(text, key, variant);
    button->setMinimumHeight(48);
    button->setEnabled(enabled);
    return button;
}

} // namespace

QrOrdersDialog::QrOrdersDialog(QWidget* context, PosData& model, PosWorker worker)
    : OrdersDialog(context, model, std::move(worker), kMaxWidth) {
    setObjectName(QStringLiteral("dialogo-pedidos-qr"));
    _rebuild();
}

// There are three outcomes: no target ticket, so accepting opens a new one; a target not saved
// yet, which is the one being built; or a saved one, named by all its tables, since it may cover
// more than the order's own.
QString QrOrdersDialog::_destination(const PosData& model, const QrOrder& order) {
    const std::optional<Ticket> target = model.inbox().qrTargetTicket(order);
    if (!target) {
        return QStringLiteral("Al aceptarlo se abre una cuenta en ") + order.table() + QStringLiteral(".");
    }
    if (!model.tickets().isSavedTicket(target->id())) {
        return QStringLiteral("Se suma a la cuenta de ") + order.table() +
               QStringLiteral(" que estás armando.");
    }
    QString text =
        QStringLiteral("Se suma a la cuenta abierta de ") + model.tickets().tablesLabel(target->tableIds());
    if (target->orderNumber()) {
        text += QStringLiteral(" (pedido ") + *target->orderNumber() + QStringLiteral(")");
    }
    return text + QStringLiteral(".");
}

bool QrOrdersDialog::_inboxEmpty() const {
    return m_data.inbox().qrOrders().isEmpty();
}

void QrOrdersDialog::_rebuild() {
    const QList<QrOrder> orders = m_data.inbox().qrOrders();
    const bool canAnswer = m_worker.can(Permission::ordersCreate);
    // The singular is for exactly one order; every other count, zero included, is written with its
    // number.
    QVBoxLayout* body =
        _startBody(orders.size() == 1 ? QStringLiteral("Pedido por QR")
                                      : QString::number(orders.size()) + QStringLiteral(" pedidos por QR"),
                   QStringLiteral("titulo-pedidos-qr"), QStringLiteral("cerrar-pedidos-qr"));
    if (!canAnswer) {
        auto* role = new OrderNotice(
            QStringLiteral("Tu rol no permite tomar pedidos: pide a un mozo o a caja que lo responda."),
            false);
        role->setObjectName(QStringLiteral("aviso-rol-pedidos-qr"));
        body->addWidget(role);
    }
    _addError(body, QStringLiteral("error-pedidos-qr"));
    // Read once, so that the cards of one rebuild measure their ages from the same moment.
    const QDateTime now = m_data.clock()->now();
    for (const QrOrder& order : orders) {
        const bool busy = m_busyId == order.id();
        // One answer under way disables all the cards, while `busy` marks just its own: with q1
        // being answered, q1 shows the ring and q2 is merely disabled.
        const bool enabled = canAnswer && !m_busyId;
        auto* card = new QWidget;
        QVBoxLayout* cardColumn = orderCard(card, QStringLiteral("pedido-qr-") + order.id());
        addOrderHeader(cardColumn, order.place(), qrOrderAgo(order.date(), now));
        if (order.customer() && !order.customer()->isEmpty()) {
            cardColumn->addWidget(orderText(QStringLiteral("A nombre de ") + *order.customer(), 14,
                                            QFont::Normal, true, QStringLiteral("cliente-pedido")));
        }
        addOrderLines(cardColumn, order.lines());
        if (order.note() && !order.note()->isEmpty()) {
            addCustomerNote(cardColumn, *order.note());
        }
        addOrderTotal(cardColumn, QStringLiteral("Total"), order.total());
        cardColumn->addWidget(orderText(_destination(m_data, order), 14, QFont::Normal, true,
                                        QStringLiteral("destino-pedido")));
        QPushButton* reject = cardButton(QStringLiteral("Rechazar"), QStringLiteral("rechazar-") + order.id(),
                                         ButtonVariant::outlined, enabled);
        // The order is captured by value, because the list it comes from ends with this method and
        // the click comes later.
        connect(reject, &QPushButton::clicked, this, [this, order] { _reject(order); });
        QPushButton* accept =
            cardButton(busy ? QString() : QStringLiteral("Aceptar y enviar a cocina"),
                       QStringLiteral("aceptar-") + order.id(), ButtonVariant::filled, enabled);
        // While the ring replaces the text, the button would have no name for a screen reader, so
        // the name is set apart from the text.
        accept->setAccessibleName(QStringLiteral("Aceptar y enviar a cocina"));
        if (busy) {
            auto* ring = new ProgressRing(20, accept);
            ring->setObjectName(QStringLiteral("progreso-pedido-qr"));
            auto* centre = new QHBoxLayout(accept);
            centre->addWidget(ring, 0, Qt::AlignCenter);
            // Without its text the button could shrink towards the 20 pixels of the ring.
            accept->setMinimumWidth(120);
        }
        connect(accept, &QPushButton::clicked, this, [this, order] { _accept(order); });
        cardColumn->addWidget(new ButtonRow({reject, accept}));
        body->addWidget(card);
    }
    _finishBody();
}

void QrOrdersDialog::_startAnswer(const QString& orderId) {
    // Set before the error is cleared, so that a redraw caused by `_setError` already finds the
    // order busy.
    m_busyId = orderId;
    _setError(std::nullopt);
}

void QrOrdersDialog::_endAnswer(std::exception_ptr failure) {
    m_busyId.reset();
    // A null failure means success and clears the error; otherwise the exception becomes a text
    // for the worker.
    _setError(failure ? std::optional<QString>(describePosError(failure)) : std::nullopt);
}

// Takes the order by value: the coroutine keeps its own copy while it waits, even if the card and
// the lambda that started it are gone by then.
QCoro::Task<> QrOrdersDialog::_accept(QrOrder order) {
    QPointer<QrOrdersDialog> self(this);
    _startAnswer(order.id());
    std::exception_ptr failure;
    try {
        auto accepting = m_data.inbox().acceptQrOrder(order, m_worker);
        const Ticket ticket = co_await std::move(accepting);
        // If the dialog has gone meanwhile, the order is still accepted, but `_say` would be
        // called on a destroyed object.
        if (self) {
            QString text = QStringLiteral("Pedido de ") + order.table() + QStringLiteral(" aceptado");
            if (ticket.orderNumber()) {
                text += QStringLiteral(" (pedido ") + *ticket.orderNumber() + QStringLiteral(")");
            }
            _say(text + QStringLiteral(": va a cocina"));
        }
    } catch (...) {
        // Kept for after the handler, so that success and failure both end in the same
        // `_endAnswer`, which unlocks the cards.
        failure = std::current_exception();
    }
    if (self) {
        _endAnswer(failure);
    }
}

// Asks for the reason first and marks the order busy once there is one, so backing out leaves
// nothing to undo.
QCoro::Task<> QrOrdersDialog::_reject(QrOrder order) {
    QPointer<QrOrdersDialog> self(this);
    const QString title = QStringLiteral("Rechazar pedido de ") + order.table();
    const QStringList reasons = {QStringLiteral("Producto agotado"), QStringLiteral("Mesa equivocada"),
                                 QStringLiteral("Pedido duplicado")};
    auto asking = _askReason(title, QStringLiteral("Rechazar pedido"), reasons, order.itemCount(),
                             order.total(), QStringLiteral("motivo-pedido-qr"));
    const std::optional<QString> reason = co_await std::move(asking);
    // No reason means the worker backed out. The dialog may also have closed while the question
    // was open, so this check must come before `_startAnswer` touches its members.
    if (!reason || !self) {
        co_return;
    }
    _startAnswer(order.id());
    std::exception_ptr failure;
    try {
        auto rejecting = m_data.inbox().rejectQrOrder(order, *reason, m_worker);
        co_await std::move(rejecting);
        if (self) {
            _say(QStringLiteral("Pedido de ") + order.table() +
                 QStringLiteral(" rechazado: el cliente ve el motivo"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike; without it a failed rejection would leave
    // `m_busyId` set and every card disabled.
    if (self) {
        _endAnswer(failure);
    }
}

} // namespace tepali
