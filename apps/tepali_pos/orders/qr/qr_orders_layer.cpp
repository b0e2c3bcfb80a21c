/*
 * Puts the banner above the page and keeps banner, alarm and dialog in step with the inbox. Inbox
 * and business changes both pass through `_onDataChanged`, which sets the alarm every time but
 * redraws the banner only when the signature differs from the last one. A change of worker redraws
 * it without comparing. A tap on the banner opens the dialog, one at a time and only with a
 * worker.
 */
#include "apps/tepali_pos/orders/qr/qr_orders_layer.h"

#include <QStringList>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/orders/qr/qr_banner.h"
#include "apps/tepali_pos/orders/qr/qr_orders_dialog.h"

namespace tepali {

QrOrdersLayer::QrOrdersLayer(PosBusiness& business, OrderInbox& inbox, const PosTickets& tickets,
                             std::shared_ptr<const Clock> clock, QrAlarm& alarm,
                             std::optional<PosWorker> worker, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_inbox(inbox)
    , m_tickets(tickets)
    , m_clock(std::move(clock))
    , m_alarm(alarm)
    , m_worker(std::move(worker))
    , m_banner(new QrBanner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner, 0);
    layout->addWidget(child, 1);
    m_banner->hide();
    connect(m_banner, &QrBanner::openAsked, this, [this] { _open(); });
    connect(&business, &PosBusiness::changed, this, &QrOrdersLayer::_onBackendChanged);
    connect(&m_inbox, &OrderInbox::changed, this, &QrOrdersLayer::_onDataChanged);
    m_signature = _signature();
    _showBanner();
    _syncAlarm();
}

QrOrdersLayer::~QrOrdersLayer() {
    // The alarm is not owned here and can outlive the layer, so it would go on ringing.
    m_alarm.stop();
}

void QrOrdersLayer::setWorker(std::optional<PosWorker> worker) {
    m_worker = std::move(worker);
    m_signature = _signature();
    // Not left to the signature, which holds no worker: signing in changes the banner's second
    // line and button even when the orders stay the same.
    _showBanner();
    _syncAlarm();
}

QrBanner* QrOrdersLayer::banner() const {
    // `isHidden` looks at the banner's own flag, so a banner that was shown counts even before the
    // window is on screen.
    return m_banner->isHidden() ? nullptr : m_banner;
}

QList<QrOrder> QrOrdersLayer::_orders() const {
    if (!m_inbox.alertsFor(m_worker).tables) {
        return {};
    }
    return m_inbox.qrOrders();
}

// Joins the order ids and the inbox error, whose place is kept when there is none: orders a1 and
// b2 give "a1|b2|", and with the error "x" they give "a1|b2|x".
QString QrOrdersLayer::_signature() const {
    QStringList parts;
    for (const QrOrder& order : _orders()) {
        parts.append(order.id());
    }
    parts.append(m_inbox.qrError().value_or(QString()));
    return parts.join(QLatin1Char('|'));
}

void QrOrdersLayer::_syncAlarm() {
    if (m_inbox.wantsAlarmFor(m_worker)) {
        m_alarm.start();
    } else {
        m_alarm.stop();
    }
}

void QrOrdersLayer::_onDataChanged() {
    // Stays outside the comparison, since whether the alarm is wanted is the inbox's own answer
    // and not part of the signature.
    _syncAlarm();
    const QString signature = _signature();
    if (signature != m_signature) {
        m_signature = signature;
        _showBanner();
    }
}

void QrOrdersLayer::_onBackendChanged() {
    _onDataChanged();
    if (m_dialog) {
        m_dialog->refresh();
    }
}

void QrOrdersLayer::_showBanner() {
    const QList<QrOrder> orders = _orders();
    if (orders.isEmpty()) {
        m_banner->hide();
        m_liveRegion.follow(nullptr);
        return;
    }
    // The list is not empty here, as `setState` requires, and the texts are set before the banner
    // appears.
    m_banner->setState(orders, m_inbox.qrError(), m_worker.has_value());
    m_banner->show();
    m_liveRegion.follow(m_banner);
}

QCoro::Task<> QrOrdersLayer::_open() {
    if (!m_worker || m_dialog) {
        co_return;
    }
    // Assigned before the first wait, so a second tap finds `m_dialog` set and returns.
    m_dialog = new QrOrdersDialog(this, m_inbox, m_tickets, m_clock, *m_worker);
    auto shown = OrdersDialog::showUntilClosed(m_dialog.data());
    co_await std::move(shown);
}

} // namespace tepali
