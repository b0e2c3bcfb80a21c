/*
 * Stacks the link-order banner above the current page and opens the orders dialog from it.
 * Business and inbox changes lead to a text signature of the orders and the problem, and the
 * banner is redone only when that text changes. A change of worker or of the busy mark redoes it
 * directly, because the signature holds neither. `m_single` keeps the one new order between
 * updates, so that a tap on "Visto" knows which order it means.
 */
#include "apps/tepali_pos/orders/link/delivery_orders_layer.h"

#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/orders/link/delivery_banner.h"
#include "apps/tepali_pos/common/pos_message.h"

namespace tepali {

DeliveryOrdersLayer::DeliveryOrdersLayer(PosBusiness& business, OrderInbox& inbox, const PosTickets& tickets,
                                         std::shared_ptr<const Clock> clock, std::optional<PosWorker> worker,
                                         QWidget* page, QWidget* parent)
    : QWidget(parent)
    , m_business(business)
    , m_inbox(inbox)
    , m_tickets(tickets)
    , m_clock(std::move(clock))
    , m_worker(std::move(worker))
    , m_layout(new QVBoxLayout(this))
    , m_banner(new DeliveryBanner) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_banner, 0);
    m_banner->hide();
    connect(m_banner, &DeliveryBanner::openAsked, this, [this] { _open(); });
    connect(m_banner, &DeliveryBanner::seenAsked, this, [this] {
        if (m_single) {
            _markSeen(*m_single);
        }
    });
    connect(&business, &PosBusiness::changed, this, &DeliveryOrdersLayer::_onBackendChanged);
    connect(&m_inbox, &OrderInbox::changed, this, &DeliveryOrdersLayer::_onDataChanged);
    connect(&m_inbox, &OrderInbox::deliveryNotice, this,
            [this](const QString& text) { showPosMessage(this, text); });
    // Taken along with the first banner, so a later change signal that alters nothing here doesn't
    // redo it.
    m_signature = _signature();
    _showBanner();
    setPage(page);
}

// The worker decides both which orders `_orders` returns and which buttons the banner offers, so
// the banner is redone even when the orders stay the same.
void DeliveryOrdersLayer::setWorker(std::optional<PosWorker> worker) {
    m_worker = std::move(worker);
    m_signature = _signature();
    _showBanner();
}

// Null leaves the banner alone in the layer. `page` must not be the page already shown, since that
// one is hidden and scheduled for deletion.
void DeliveryOrdersLayer::setPage(QWidget* page) {
    if (m_page) {
        // The old page may be the caller (a sign-in or a switch started from inside it).
        m_layout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (page) {
        m_layout->addWidget(page, 1);
        // At once, not when the layout gets round to it: the page is what the worker sees next.
        page->show();
    }
}

// `isHidden` tells whether the banner itself was hidden, so it counts as shown even before its
// window appears.
DeliveryBanner* DeliveryOrdersLayer::banner() const {
    return m_banner->isHidden() ? nullptr : m_banner;
}

// Demo mode, deliveries turned off and a worker whose alerts leave them out all give an empty
// list, for which `_showBanner` hides the banner.
QList<DeliveryOrder> DeliveryOrdersLayer::_orders() const {
    if (m_business.isDemo() || !m_inbox.deliveryEnabled() || !m_inbox.alertsFor(m_worker).delivery) {
        return {};
    }
    return m_inbox.deliveryOrders();
}

// An unseen order a, a seen order b and no problem give "a:true|b:false|"; marking a as seen gives
// "a:false|b:false|", and the difference redoes the banner.
QString DeliveryOrdersLayer::_signature() const {
    QStringList parts;
    for (const DeliveryOrder& order : _orders()) {
        parts.append(order.id() +
                     (m_inbox.deliveryUnseen(order) ? QStringLiteral(":true") : QStringLiteral(":false")));
    }
    parts.append(m_inbox.deliveryError().value_or(QString()));
    return parts.join(QLatin1Char('|'));
}

void DeliveryOrdersLayer::_onDataChanged() {
    const QString signature = _signature();
    if (signature != m_signature) {
        m_signature = signature;
        _showBanner();
    }
}

// An open dialog is refreshed even when the signature is unchanged.
void DeliveryOrdersLayer::_onBackendChanged() {
    _onDataChanged();
    if (m_dialog) {
        m_dialog->refresh();
    }
}

void DeliveryOrdersLayer::_showBanner() {
    DeliveryBannerState state;
    state.orders = _orders();
    if (state.orders.isEmpty()) {
        m_single.reset();
        m_banner->hide();
        m_liveRegion.follow(nullptr);
        return;
    }
    for (const DeliveryOrder& order : state.orders) {
        if (m_inbox.deliveryUnseen(order)) {
            state.fresh.append(order);
        }
    }
    state.problem = m_inbox.deliveryError();
    state.signedIn = m_worker.has_value();
    state.canAnswer = m_worker && m_worker->can(Permission::ordersCreate);
    state.busy = m_busy;
    m_single = state.fresh.size() == 1 ? std::optional<DeliveryOrder>(state.fresh.first()) : std::nullopt;
    // The state goes in before `show`, so a banner that was hidden takes its colour at once
    // instead of fading from an old one.
    m_banner->setState(state);
    m_banner->show();
    m_liveRegion.follow(m_banner);
}

// One mark at a time: `m_busy` disables the button and turns away a second call until the first
// ends. It is cleared after a failure too, since the exception is caught here and shown as a
// message.
QCoro::Task<> DeliveryOrdersLayer::_markSeen(DeliveryOrder order) {
    if (!m_worker || m_busy) {
        co_return;
    }
    QPointer<DeliveryOrdersLayer> self(this);
    m_busy = true;
    _showBanner();
    try {
        auto marking = m_inbox.markDeliverySeen(order, *m_worker);
        co_await std::move(marking);
    } catch (...) {
        if (self) {
            showPosMessage(this, describePosError(std::current_exception()));
        }
    }
    if (self) {
        m_busy = false;
        _showBanner();
    }
}

// Needs a signed-in worker; while a dialog is open, a second tap does nothing.
QCoro::Task<> DeliveryOrdersLayer::_open() {
    if (!m_worker || m_dialog) {
        co_return;
    }
    m_dialog = new DeliveryOrdersDialog(this, m_inbox, m_tickets, m_clock, *m_worker);
    auto shown = OrdersDialog::showUntilClosed(m_dialog.data());
    co_await std::move(shown);
}

} // namespace tepali
