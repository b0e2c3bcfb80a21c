#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/inbox/inbox_timings.h"
#include "apps/tepali_pos/data/inbox/order_alerts.h"
#include "apps/tepali_pos/data/inbox/inbox_backend.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

class DeliveryCharges;
class BusinessBackend;
class ModelContext;
class PosCash;
class PosTicketLocks;
class PosPrinters;
class PosTickets;

/// The orders that reach the point of sale from outside: QR orders placed at the tables, link orders
/// placed through the chat link, and the payment alerts of the business's alerts phone. It keeps
/// their inboxes, polls them and answers them; the link orders loaded and charged here are its
/// `deliveryCharges()`. What it needs of the rest of the model (tickets, sales, the queue, audit) it
/// is handed in its constructor, and what differs between a linked device and the
/// demonstration of the model's back end (`InboxBackend`).
class OrderInbox : public QObject {
    Q_OBJECT

public:
    /// The inbox in `context`, asking `backend`; all of them outlive it.
    OrderInbox(ModelContext& context, BusinessBackend& business, InboxBackend& backend, PosCash& cash,
               PosTickets& tickets, PosTicketLocks& locks, PosPrinters& printers);
    ~OrderInbox() override;

    // Order alerts and inbox polling. The polls run on the event loop outside the queue, change the
    // inbox state directly and never fail their callers.

    /// Which incoming orders ring for `worker`, or for the worker who last signed in on this device
    /// when none is given; both ring when there is nobody.
    OrderAlerts alertsFor(const std::optional<PosWorker>& worker = std::nullopt) const;
    /// Whether the order alarm should sound now: a visible QR order for a worker who takes table
    /// orders, else an unseen link order for one who handles them.
    bool wantsAlarmFor(const std::optional<PosWorker>& worker = std::nullopt) const;
    bool qrOrdersEnabled() const { return m_backend.qrOrdersEnabled(); }
    bool deliveryEnabled() const { return m_backend.deliveryEnabled(); }
    /// Polls the QR inbox now, sharing the poll under way.
    QCoro::Task<> pollQrOrders();
    /// Polls the link-order inbox now, sharing the poll under way; takes the back end's own link
    /// orders straight in when it has them.
    QCoro::Task<> pollDeliveryOrders();
    bool qrPolling() const { return m_qrPolling; }
    /// Why the last poll of that inbox failed; none after a good poll.
    const std::optional<QString>& qrError() const { return m_qrError; }
    const std::optional<QString>& deliveryError() const { return m_deliveryError; }
    /// The back end has no combined inbox: the two inboxes are polled apart for the rest of the run.
    bool combinedInboxUnsupported() const { return m_combinedInboxUnsupported; }
    bool inboxTimerRunning() const;
    const InboxTimings& inboxTimings() const { return m_inboxTimings; }
    void setInboxTimings(InboxTimings timings) { m_inboxTimings = timings; }
    /// Turns the polling of that inbox on (polling it at once) or off (emptying it and its error)
    /// as the business's switch says, and keeps the inbox timer in step.
    void updateQrPolling();
    void updateDeliveryPolling();
    /// One inbox tick: polls what is due unless the last poll is more recent than the period (one
    /// tick with the cash open, four without) minus half a tick.
    void tick();
    /// Stops the inbox timer for good once the model is disposed.
    void stopInboxTimer();

    // QR orders placed by guests at their tables.

    /// The QR orders to show now: those of the last inbox placed at most 21 minutes ago, then those
    /// being answered here.
    QList<QrOrder> qrOrders() const;
    /// Takes a fresh inbox; notifies only when the ids or their order changed.
    void updateQrInbox(QList<QrOrder> orders);
    /// The ticket the order would join: the table's saved open ticket, else the unsaved ticket under
    /// edit on that table.
    std::optional<Ticket> qrTargetTicket(const QrOrder& order) const;
    /// Accepts the order on the back end and saves its lines on the table's ticket, sent to the
    /// kitchen, in the model's queue; answers the saved ticket. An accept this device got answered ok
    /// whose save failed is saved at the next try even though the back end then says it was already
    /// accepted.
    QCoro::Task<Ticket> acceptQrOrder(QrOrder order, PosWorker worker);
    /// Rejects the order with the reason (at most 120 characters once trimmed).
    QCoro::Task<> rejectQrOrder(QrOrder order, QString reason, PosWorker worker);

    // Link orders placed through the chat link.

    /// The listed link orders: pending, not forgotten here and not charged in this cash session.
    QList<DeliveryOrder> deliveryOrders() const;
    /// Neither the server nor this device has marked it seen.
    bool deliveryUnseen(const DeliveryOrder& order) const;
    /// Some listed order is unseen.
    bool deliveryAlarm() const;
    /// A server step on the order runs here.
    bool deliveryBusy(const DeliveryOrder& order) const;
    /// Takes a fresh inbox, notifies when what the screens show changed, and registers the orders
    /// charged here that the server has not registered yet.
    void updateDeliveryInbox(QList<DeliveryOrder> orders);
    /// Marks the order seen on the server; nothing when it is seen already.
    QCoro::Task<> markDeliverySeen(DeliveryOrder order, PosWorker worker);
    /// Discards the order with the reason (at most 120 characters once trimmed); an unsaved ticket
    /// under edit holding it is dropped.
    QCoro::Task<> rejectDelivery(DeliveryOrder order, QString reason, PosWorker worker);
    /// Emits `deliveryNotice(text)`, which the link-order layer shows once, and notifies.
    void raiseDeliveryNotice(const QString& text);
    /// The link orders loaded, charged and registered on this device.
    DeliveryCharges& deliveryCharges() { return *m_deliveryCharges; }
    const DeliveryCharges& deliveryCharges() const { return *m_deliveryCharges; }

    // What the charges do to the link-order inbox: they load an order through its guarded server
    // step, take the same busy marks and forget from the list what the server registered.

    /// Runs one server step on the order under its busy mark; a refused step forgets the order (unless
    /// it is being charged elsewhere) and raises `DeliveryMovedException`.
    QCoro::Task<DeliveryAnswer> _deliveryCall(DeliveryOrder order,
                                              std::function<QCoro::Task<DeliveryAnswer>()> step);
    /// Keeps the signature of what the screens show and notifies.
    void _deliveryChanged();
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// The orders of the last inbox, as the server listed them.
    const QList<DeliveryOrder>& deliveryInbox() const { return m_deliveryInbox; }
    /// The order was loaded here: it counts as seen on this device whatever the server says.
    void markSeenHere(const QString& orderId) { m_deliverySeen.insert(orderId); }
    /// Puts a server step's busy mark on the order, unheard by the screens until `releaseBusy`; false,
    /// and nothing changed, when a step holds the mark already.
    bool takeBusy(const QString& orderId);
    /// Takes the order's busy mark off and tells what the screens show.
    void releaseBusy(const QString& orderId);
    /// The server registered the order: it stays off the list for as long as the server lists it.
    void forgetRegistered(const QString& orderId) { m_deliveryForgotten.insert(orderId); }
    bool deliveryForgotten(const QString& orderId) const { return m_deliveryForgotten.contains(orderId); }

    // Payment alerts relayed by the business's alerts phone.

    /// The recent alerts as the worker may see them; keeps whether the feed is active. Fails with a
    /// `PosActionException` when the back end cannot be reached.
    QCoro::Task<PaymentAlertFeed> paymentAlerts(PosWorker worker);
    /// Claims the alert for the ticket so that no other sale uses it; fails with
    /// `PaymentAlertTakenException` when another sale already did.
    QCoro::Task<> claimPaymentAlert(PaymentAlert alert, QString ticketId, PosWorker worker);
    /// Whether the payment-alert feed was active at the last fetch; none before the first.
    const std::optional<bool>& paymentAlertsActive() const { return m_paymentAlertsActive; }

Q_SIGNALS:
    /// The inbox state changed; silent once the model is disposed.
    void changed();
    /// What the link-order layer tells the cashier about a link order charged here, once; silent once
    /// the model is disposed.
    void deliveryNotice(const QString& text);

private:
    // Polling.
    /// Runs the inbox timer while some inbox is polled and the model is not disposed.
    void _updateInboxTimer();
    /// The combined poll of both inboxes, sharing the one under way.
    QCoro::Task<> _pollBoth();
    /// The poll of that kind under way, shared by every caller; forgotten when it ends.
    QCoro::Task<> _sharedPoll(std::shared_ptr<TaskOutcome<void>> OrderInbox::*slot,
                              QCoro::Task<> (OrderInbox::*run)());
    QCoro::Task<> trackPoll(std::shared_ptr<TaskOutcome<void>> OrderInbox::*slot,
                            QCoro::Task<> (OrderInbox::*run)(), std::shared_ptr<TaskOutcome<void>> outcome);
    QCoro::Task<> _runBoth();
    QCoro::Task<> _pollQr();
    QCoro::Task<> _pollDelivery();
    /// One poll of a single inbox: what its failure's log line says, its switch, polling flag, error,
    /// fetch hook, update and listed orders.
    template <typename Order>
    QCoro::Task<>
    _pollOne(QString failed, bool (OrderInbox::*enabled)() const, bool OrderInbox::*polling,
             std::optional<QString> OrderInbox::*error, std::function<QCoro::Task<QList<Order>>()> fetch,
             void (OrderInbox::*update)(QList<Order>), QList<Order> (OrderInbox::*listed)() const);

    // QR orders.
    /// In the queue: the accepted QR order's lines on its ticket as it stands now; refused when the
    /// ticket it was accepted for, saved or not, closed meanwhile.
    Ticket qrTicketToSave(const QString& orderId, const QString& table, const Ticket& base,
                          const QList<TicketItem>& lines);
    /// Drops the order from the kept, ticket and accepted-here memories and from the inbox; notifies.
    void _forgetQrOrder(const QString& id);

    // Link orders: the inbox's bookkeeping.
    void _forgetDelivery(const QString& id);
    /// For each listed order: id, status, unseen, loaded time, busy and loaded here; then the inbox
    /// error.
    QString _deliveryState() const;

    ModelContext& m_context;
    BusinessBackend& m_business;
    PosCash& m_cash;
    PosTickets& m_tickets;
    InboxBackend& m_backend;

    // Order alerts and inbox polling.
    InboxTimings m_inboxTimings;
    bool m_qrPolling = false;
    bool m_deliveryPolling = false;
    std::optional<QString> m_qrError;
    std::optional<QString> m_deliveryError;
    bool m_combinedInboxUnsupported = false;
    QPointer<QTimer> m_inboxTimer;
    std::optional<QDateTime> m_inboxPolledAt;
    std::shared_ptr<TaskOutcome<void>> m_qrPoll;
    std::shared_ptr<TaskOutcome<void>> m_deliveryPoll;
    std::shared_ptr<TaskOutcome<void>> m_bothPoll;

    // QR orders.
    QList<QrOrder> m_qrInbox;
    QHash<QString, QrOrder> m_qrKept;
    QHash<QString, QString> m_qrTickets;
    QSet<QString> m_qrAnswered;
    /// The orders whose accept this device got answered ok and whose save has not succeeded yet.
    QSet<QString> m_qrAcceptedHere;

    // Link orders.
    QList<DeliveryOrder> m_deliveryInbox;
    QString m_deliverySignature;
    QSet<QString> m_deliveryBusy;
    QSet<QString> m_deliverySeen;
    QSet<QString> m_deliveryForgotten;

    // Payment alerts.
    std::optional<bool> m_paymentAlertsActive;

    /// Last, so that they go before the inbox state they reach.
    std::unique_ptr<DeliveryCharges> m_deliveryCharges;
};

} // namespace tepali
