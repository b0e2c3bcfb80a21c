#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/orders/link/delivery_orders_dialog.h"
#include "apps/tepali_pos/orders/parts/live_region.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/delivery_order.h"

class QVBoxLayout;

namespace tepali {

class DeliveryBanner;
class OrderInbox;
class PosBusiness;
class PosTickets;

/// The link-order layer, inside the QR-order layer: a banner over the page it wraps while link orders
/// wait on a linked device whose business takes them, from which a signed-in worker marks a single
/// new order seen or opens the orders. The banner's colour moves from red to the brand's as the last
/// new order is seen, and screen readers hear each new thing it says. It shows the model's
/// link-order notices as floating messages and stays in place while its page changes.
class DeliveryOrdersLayer : public QWidget {
    Q_OBJECT
public:
    /// Shows `inbox`'s link orders; follows `business` too, whose answers say whether this is the
    /// demonstration, who the alerts are for and which of the business's switches are on. The orders
    /// open with `tickets` and `clock`.
    DeliveryOrdersLayer(PosBusiness& business, OrderInbox& inbox, const PosTickets& tickets,
                        std::shared_ptr<const Clock> clock, std::optional<PosWorker> worker, QWidget* page,
                        QWidget* parent = nullptr);

    void setWorker(std::optional<PosWorker> worker);
    /// Shows `page` in place of the one shown, which is deleted once control returns to the event loop.
    void setPage(QWidget* page);
    QWidget* page() const { return m_page; }

    /// The banner shown, or none.
    DeliveryBanner* banner() const;
    /// The dialog open now, or none.
    DeliveryOrdersDialog* dialog() const { return m_dialog; }

    /// Each shown order's id and whether it is new, then the inbox problem, joined by "|".
    QString _signature() const;
    QCoro::Task<> _open();
    QCoro::Task<> _markSeen(DeliveryOrder order);

private:
    QList<DeliveryOrder> _orders() const;
    void _onDataChanged();
    /// Follows the back end's answers, which the orders open follow too.
    void _onBackendChanged();
    /// Shows the banner over what it says now, or hides it while nothing waits.
    void _showBanner();

    const PosBusiness& m_business;
    OrderInbox& m_inbox;
    const PosTickets& m_tickets;
    std::shared_ptr<const Clock> m_clock;
    std::optional<PosWorker> m_worker;
    QVBoxLayout* m_layout;
    QWidget* m_page = nullptr;
    DeliveryBanner* m_banner;
    /// The one new order that the banner's "Visto" marks seen, when only one is new.
    std::optional<DeliveryOrder> m_single;
    LiveRegion m_liveRegion;
    QPointer<DeliveryOrdersDialog> m_dialog;
    QString m_signature;
    bool m_busy = false;
};

} // namespace tepali
