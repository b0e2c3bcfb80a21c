#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/orders/parts/live_region.h"
#include "apps/tepali_pos/orders/qr/qr_orders_dialog.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/inbox/qr_order.h"

namespace tepali {

class OrderInbox;
class PosBusiness;
class PosTickets;
class QrAlarm;
class QrBanner;

/// The outermost layer of the signed-in flow: a red banner over `child` while QR orders wait for the
/// worker (or, on the PIN screen, for the last one who signed in), from which a signed-in worker
/// opens the orders; screen readers hear each new thing the banner says. After every change of the
/// model it starts or stops the order alarm as the model wants; it never owns the alarm.
class QrOrdersLayer : public QWidget {
    Q_OBJECT
public:
    /// Shows `inbox`'s QR orders; follows `business` too, whose answers say who the alerts are for and
    /// which of the business's switches are on. The orders open with `tickets` and `clock`.
    QrOrdersLayer(PosBusiness& business, OrderInbox& inbox, const PosTickets& tickets,
                  std::shared_ptr<const Clock> clock, QrAlarm& alarm, std::optional<PosWorker> worker,
                  QWidget* child, QWidget* parent = nullptr);
    /// Stops the alarm: without the layer nobody would stop it.
    ~QrOrdersLayer() override;

    /// A worker who signs in or out changes the banner and the alarm at once.
    void setWorker(std::optional<PosWorker> worker);

    /// The banner shown, or none.
    QrBanner* banner() const;
    /// The dialog open now, or none.
    QrOrdersDialog* dialog() const { return m_dialog; }

    /// The shown order ids and the inbox problem, joined by "|": the banner changes only with it.
    QString _signature() const;
    /// Opens the orders for the signed-in worker and waits until they are closed.
    QCoro::Task<> _open();

private:
    QList<QrOrder> _orders() const;
    void _syncAlarm();
    void _onDataChanged();
    /// Follows the back end's answers, which the orders open follow too.
    void _onBackendChanged();
    /// Shows the banner over what it says now, or hides it while nothing waits.
    void _showBanner();

    OrderInbox& m_inbox;
    const PosTickets& m_tickets;
    std::shared_ptr<const Clock> m_clock;
    QrAlarm& m_alarm;
    std::optional<PosWorker> m_worker;
    QrBanner* m_banner;
    LiveRegion m_liveRegion;
    QPointer<QrOrdersDialog> m_dialog;
    QString m_signature;
};

} // namespace tepali
