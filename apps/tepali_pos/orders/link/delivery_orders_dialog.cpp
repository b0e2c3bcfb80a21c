/*
 * Shows a card for each waiting link order and carries out what a worker asks on it. Inbox changes
 * reach the model first, then the title and the problem notice. Card signals start coroutines;
 * marking seen, discarding and loading go through `_run`, which clears the last error, awaits the
 * step and shows the outcome. The dialog can be destroyed during an await, so a coroutine that
 * uses it afterwards checks a QPointer first.
 */
#include "apps/tepali_pos/orders/link/delivery_orders_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/delivery_charges.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/common/external_link.h"
#include "apps/tepali_pos/orders/link/chat_link.h"
#include "apps/tepali_pos/orders/link/delivery_card.h"
#include "apps/tepali_pos/orders/parts/order_cards_view.h"
#include "apps/tepali_pos/orders/parts/order_notice.h"
#include "tepali_core/release/build_settings.h"

namespace tepali {

DeliveryOrdersDialog::DeliveryOrdersDialog(QWidget* context, OrderInbox& inbox, const PosTickets& tickets,
                                           std::shared_ptr<const Clock> clock, PosWorker worker)
    : OrdersDialog(context, inbox, tickets, std::move(worker), kMaxWidth)
    , m_orders(inbox, std::move(clock)) {
    setObjectName(QStringLiteral("dialogo-pedidos-enlace"));
    QVBoxLayout* body =
        _buildBody(QStringLiteral("titulo-pedidos-enlace"), QStringLiteral("cerrar-pedidos-enlace"));
    body->addWidget(
        new OrderNotice(QStringLiteral("La ubicación, el envío y el pago se conversan por WhatsApp. "
                                       "Cuando el cliente pague, toca «Cargar para cobrar» y cóbralo "
                                       "como siempre."),
                        false));
    // Tells of the inbox's own trouble, apart from the error line, which holds the message of a
    // failed step.
    m_problem = new OrderNotice(QString(), false);
    m_problem->setObjectName(QStringLiteral("problema-pedidos-enlace"));
    body->addWidget(m_problem);
    _addError(body, QStringLiteral("error-pedidos-enlace"));
    body->addWidget(new OrderCardsView(
        m_orders, [this](int row) { return _makeCard(row); },
        [this](QWidget* card, int row) {
            // The cast holds because this view's cards come from `_makeCard`, which builds nothing
            // else.
            return static_cast<DeliveryCard*>(card)->showRow(m_orders.rowAt(row));
        }));
    _showInbox();
    // After the model, which reads the inbox first.
    connect(&inbox, &OrderInbox::changed, this, &DeliveryOrdersDialog::_showInbox);
}

bool DeliveryOrdersDialog::_inboxEmpty() const {
    return m_inbox.deliveryOrders().isEmpty();
}

// The title counts the model's rows, so the model is refreshed first.
void DeliveryOrdersDialog::_refreshOrders() {
    m_orders.refresh();
    _showInbox();
}

void DeliveryOrdersDialog::_showInbox() {
    const int count = m_orders.rowCount();
    if (count == 0 || m_closing) {
        // The dialog is closing: it keeps what it said.
        return;
    }
    // One order gives "Pedido por enlace"; three give "3 pedidos por enlace".
    _setTitle(count == 1 ? QStringLiteral("Pedido por enlace")
                         : QString::number(count) + QStringLiteral(" pedidos por enlace"));
    const std::optional<QString>& problem = m_inbox.deliveryError();
    m_problem->setText(problem ? *problem + QStringLiteral(". Se podrán atender al volver la conexión.")
                               : QString());
    m_problem->setVisible(problem.has_value());
}

// Permission to create orders enables "Visto" and "Descartar"; permission to register payments
// enables "Cargar para cobrar". The tasks the handlers start are not kept: a QCoro task begins at
// once and runs on after its handle is gone.
QWidget* DeliveryOrdersDialog::_makeCard(int row) {
    auto* card = new DeliveryCard(m_orders.rowAt(row), m_worker.can(Permission::ordersCreate),
                                  m_worker.can(Permission::paymentsRegister));
    connect(card, &DeliveryCard::seenAsked, this, [this](const DeliveryOrder& order) {
        _run([this, order] { return m_inbox.markDeliverySeen(order, m_worker); });
    });
    connect(card, &DeliveryCard::loadAsked, this, [this](const DeliveryOrder& order) { _load(order); });
    connect(card, &DeliveryCard::rejectAsked, this, [this](const DeliveryOrder& order) { _reject(order); });
    connect(card, &DeliveryCard::copyAsked, this, [this](const DeliveryOrder& order) {
        QGuiApplication::clipboard()->setText(order.phone());
        _say(QStringLiteral("Celular copiado"));
    });
    connect(card, &DeliveryCard::chatAsked, this, [this](const DeliveryOrder& order) {
        _openLink(customerChatLink(BuildSettings::chatLinkBase(), order.phone()));
    });
    // The location is dereferenced without a check, because the card offers the map only for an
    // order that has one.
    connect(card, &DeliveryCard::mapAsked, this,
            [this](const DeliveryOrder& order) { _openLink(order.location()->mapUrl()); });
    return card;
}

// `step` is taken by value, so it lives in this coroutine's frame and what it captured, such as
// the order, stays alive until the awaited task ends.
QCoro::Task<bool> DeliveryOrdersDialog::_run(std::function<QCoro::Task<>()> step,
                                             std::optional<QString> done) {
    QPointer<DeliveryOrdersDialog> self(this);
    _setError(std::nullopt);
    std::exception_ptr failure;
    try {
        auto running = step();
        co_await std::move(running);
    } catch (...) {
        // Catches a throw from calling `step` as well as one from awaiting it. The exception is
        // kept for later because the dialog must be known to exist before the message is shown.
        failure = std::current_exception();
    }
    // With the dialog gone no member may be touched, yet the caller still learns the result.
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

QCoro::Task<> DeliveryOrdersDialog::_loadStep(DeliveryOrder order) {
    auto loading = m_inbox.deliveryCharges().loadDeliveryOrder(std::move(order), m_worker);
    co_await std::move(loading);
}

QCoro::Task<> DeliveryOrdersDialog::_load(DeliveryOrder order) {
    QPointer<DeliveryOrdersDialog> self(this);
    std::function<QCoro::Task<>()> step = [this, order] { return _loadStep(order); };
    auto running = _run(std::move(step));
    const bool loaded = co_await std::move(running);
    // A failed load leaves the dialog open with the error `_run` set. If closing had already
    // begun, it isn't started again.
    if (loaded && self && !m_closing) {
        // The loaded order is now the ticket under edit: the worker goes on in the sale.
        m_closing = true;
        // `m_closing` is set first so that inbox changes during the close leave the title and
        // notice alone. This call closes the dialog; `_reject` is what discards an order.
        reject();
    }
}

QCoro::Task<> DeliveryOrdersDialog::_reject(DeliveryOrder order) {
    QPointer<DeliveryOrdersDialog> self(this);
    const QString title = QStringLiteral("Descartar ") + order.label();
    const QStringList reasons = {QStringLiteral("El cliente no respondió"),
                                 QStringLiteral("No llegamos a esa zona"), QStringLiteral("Producto agotado"),
                                 QStringLiteral("Pedido duplicado")};
    auto asking = _askReason(title, QStringLiteral("Descartar pedido"), reasons, order.itemCount(),
                             order.total(), QStringLiteral("motivo-pedido-enlace"));
    const std::optional<QString> reason = co_await std::move(asking);
    // Without a reason nothing is sent to the inbox and the order stays.
    if (!reason || !self) {
        co_return;
    }
    const QString chosen = *reason;
    std::function<QCoro::Task<>()> step = [this, order, chosen] {
        return m_inbox.rejectDelivery(order, chosen, m_worker);
    };
    std::optional<QString> done = order.label() + QStringLiteral(": descartado");
    auto running = _run(std::move(step), std::move(done));
    co_await std::move(running);
}

// `link` is taken by value because the error text needs it after the await.
QCoro::Task<> DeliveryOrdersDialog::_openLink(QString link) {
    QPointer<DeliveryOrdersDialog> self(this);
    auto opening = openExternalLink(QUrl(link));
    const bool opened = co_await std::move(opening);
    if (!opened && self) {
        _setError(QStringLiteral("No se pudo abrir: ") + link);
    }
}

} // namespace tepali
