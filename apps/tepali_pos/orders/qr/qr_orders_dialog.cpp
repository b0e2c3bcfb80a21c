/*
 * Shows the waiting QR orders as cards and runs the worker's answers as coroutines. `m_busyId` is
 * the state they share: while it holds an order's id no card acts and that order's card is marked,
 * and once it is cleared the cards act again if the worker may create orders. An answer goes
 * through `_startAnswer`, the inbox call and `_endAnswer`, and checks after each wait that the
 * dialog still exists. The answers do not close the dialog themselves; the base class does so when
 * the inbox is empty.
 */
#include "apps/tepali_pos/orders/qr/qr_orders_dialog.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/orders/parts/order_cards_view.h"
#include "apps/tepali_pos/orders/parts/order_notice.h"
#include "apps/tepali_pos/orders/qr/qr_order_card.h"

namespace tepali {

QrOrdersDialog::QrOrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets,
                               std::shared_ptr<const Clock> clock, PosWorker worker)
    : OrdersDialog(context, inbox, tickets, std::move(worker), kMaxWidth)
    , m_orders(inbox, tickets, std::move(clock)) {
    setObjectName(QStringLiteral("dialogo-pedidos-qr"));
    // Comes first because it creates the title that `_showCount` writes to.
    QVBoxLayout* body = _buildBody(QStringLiteral("titulo-pedidos-qr"), QStringLiteral("cerrar-pedidos-qr"));
    if (!m_worker.can(Permission::ordersCreate)) {
        auto* role = new OrderNotice(
            QStringLiteral("Tu rol no permite tomar pedidos: pide a un mozo o a caja que lo responda."),
            false);
        role->setObjectName(QStringLiteral("aviso-rol-pedidos-qr"));
        body->addWidget(role);
    }
    _addError(body, QStringLiteral("error-pedidos-qr"));
    m_cards = new OrderCardsView(
        m_orders, [this](int row) { return _makeCard(row); },
        [this](QWidget* card, int row) {
            // The cast holds because the view's cards come from `_makeCard`, which builds nothing
            // but `QrOrderCard`. A false result passes on that the card cannot show this row.
            return static_cast<QrOrderCard*>(card)->showRow(m_orders.rowAt(row));
        });
    body->addWidget(m_cards);
    // The signals below report later changes only, so the orders already in the model are counted
    // here.
    _showCount();
    connect(&m_orders, &QAbstractItemModel::rowsInserted, this, &QrOrdersDialog::_showCount);
    connect(&m_orders, &QAbstractItemModel::rowsRemoved, this, &QrOrdersDialog::_showCount);
}

bool QrOrdersDialog::_inboxEmpty() const {
    return m_inbox.qrOrders().isEmpty();
}

void QrOrdersDialog::_refreshOrders() {
    m_orders.refresh();
}

void QrOrdersDialog::_showCount() {
    const int count = m_orders.rowCount();
    if (count == 0) {
        // The dialog is closing: it keeps what it said.
        return;
    }
    // One order gives "Pedido por QR", three give "3 pedidos por QR".
    _setTitle(count == 1 ? QStringLiteral("Pedido por QR")
                         : QString::number(count) + QStringLiteral(" pedidos por QR"));
}

QWidget* QrOrdersDialog::_makeCard(int row) {
    auto* card = new QrOrderCard(m_orders.rowAt(row));
    // A card may be made while an answer runs, so it takes the current state at once instead of
    // waiting for `_showAnswers`.
    card->setAnswerable(m_worker.can(Permission::ordersCreate) && !m_busyId);
    // An empty `m_busyId` equals no id, so no card is marked while nothing runs.
    card->setBusy(m_busyId == card->order().id());
    // The signal passes a reference into the card, but `_accept` and `_reject` take the order by
    // value, so the answer goes on even if the card is deleted meanwhile. The task is not kept:
    // the coroutine runs on without it.
    connect(card, &QrOrderCard::acceptAsked, this, [this](const QrOrder& order) { _accept(order); });
    connect(card, &QrOrderCard::rejectAsked, this, [this](const QrOrder& order) { _reject(order); });
    return card;
}

void QrOrdersDialog::_showAnswers() {
    const bool answerable = m_worker.can(Permission::ordersCreate) && !m_busyId;
    for (QWidget* each : m_cards->cards()) {
        auto* card = static_cast<QrOrderCard*>(each);
        card->setAnswerable(answerable);
        card->setBusy(m_busyId == card->order().id());
    }
}

void QrOrdersDialog::_startAnswer(const QString& orderId) {
    // Set before `_showAnswers`, which reads it to block the cards and mark this one.
    m_busyId = orderId;
    _showAnswers();
    _setError(std::nullopt);
}

void QrOrdersDialog::_endAnswer(std::exception_ptr failure) {
    m_busyId.reset();
    _showAnswers();
    // A null `failure` means success and clears the notice.
    _setError(failure ? std::optional<QString>(describePosError(failure)) : std::nullopt);
}

QCoro::Task<> QrOrdersDialog::_accept(QrOrder order) {
    QPointer<QrOrdersDialog> self(this);
    _startAnswer(order.id());
    // Carries the outcome past the `catch`, so success and failure both end in the one
    // `_endAnswer` call.
    std::exception_ptr failure;
    try {
        auto accepting = m_inbox.acceptQrOrder(order, m_worker);
        const Ticket ticket = co_await std::move(accepting);
        if (self) {
            QString text = QStringLiteral("Pedido de ") + order.table() + QStringLiteral(" aceptado");
            // The number is optional: for table "Mesa 4" and number 12 the message is "Pedido de
            // Mesa 4 aceptado (pedido 12): va a cocina", and without a number the brackets are
            // left out.
            if (ticket.orderNumber()) {
                text += QStringLiteral(" (pedido ") + *ticket.orderNumber() + QStringLiteral(")");
            }
            _say(text + QStringLiteral(": va a cocina"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        _endAnswer(failure);
    }
}

QCoro::Task<> QrOrdersDialog::_reject(QrOrder order) {
    QPointer<QrOrdersDialog> self(this);
    const QString title = QStringLiteral("Rechazar pedido de ") + order.table();
    const QStringList reasons = {QStringLiteral("Producto agotado"), QStringLiteral("Mesa equivocada"),
                                 QStringLiteral("Pedido duplicado")};
    auto asking = _askReason(title, QStringLiteral("Rechazar pedido"), reasons, order.itemCount(),
                             order.total(), QStringLiteral("motivo-pedido-qr"));
    const std::optional<QString> reason = co_await std::move(asking);
    // Covers a cancelled question, a closing dialog and a destroyed one; nothing has been sent to
    // the inbox yet.
    if (!reason || !self) {
        co_return;
    }
    // The order is marked only once there is a reason, so cancelling leaves the cards and an
    // earlier error as they were.
    _startAnswer(order.id());
    std::exception_ptr failure;
    try {
        auto rejecting = m_inbox.rejectQrOrder(order, *reason, m_worker);
        co_await std::move(rejecting);
        if (self) {
            _say(QStringLiteral("Pedido de ") + order.table() +
                 QStringLiteral(" rechazado: el cliente ve el motivo"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        _endAnswer(failure);
    }
}

} // namespace tepali
