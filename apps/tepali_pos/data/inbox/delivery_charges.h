#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/inbox/inbox_backend.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_data/async/task_outcome.h"

namespace tepali {

class OrderInbox;
class BusinessBackend;
class ModelContext;
class PosCash;
class PosPrinters;
class PosTicketLocks;
class PosTickets;

/// The link orders charged on this device: loaded into the ticket under edit, charged there, their
/// slip printed and their registration on the server carried on until it is answered. A part of the
/// inbox that lists them: it runs its server steps under the inbox's busy marks, tells the cashier
/// through the inbox's notices, and is handed the rest of the model it reads, as the inbox is. Its
/// coroutines outlive their calls, so each checks the inbox, which owns it, after every wait.
class DeliveryCharges {
public:
    /// The charges of `inbox`, in `context`, asking `backend`; all of them outlive them.
    DeliveryCharges(OrderInbox& inbox, ModelContext& context, BusinessBackend& business,
                    InboxBackend& backend, PosCash& cash, PosTickets& tickets, PosTicketLocks& locks,
                    PosPrinters& printers);

    /// Loads the order into a new take-away ticket under edit, to charge it when the payment arrives;
    /// answers the ticket under edit.
    QCoro::Task<Ticket> loadDeliveryOrder(DeliveryOrder order, PosWorker worker);
    /// The order is loaded into a ticket on this device.
    bool deliveryLoadedHere(const DeliveryOrder& order) const;
    /// The link order the sale charged on this device.
    std::optional<DeliveryOrder> deliveryOrderForSale(const ClosedSale& sale) const;
    /// In the charge's queued step: when the ticket held a loaded link order, remembers and audits it.
    void deliveryCharged(const QString& ticketId, const ClosedSale& sale, const PosWorker& worker);
    /// After the charge's queued step: prints the link order's slip and registers it on the server.
    /// Never fails.
    QCoro::Task<> printAndRegisterDelivery(DeliveryOrder order, ClosedSale sale, QString workerId);
    /// The sale of this cash session that charged the order: same order number, made after the order
    /// or less than 30 minutes before it on the same day.
    std::optional<ClosedSale> deliverySale(const DeliveryOrder& order) const;
    /// Of `orders`, those a sale of this cash session charged, by order id, with that sale.
    QHash<QString, ClosedSale> chargedSales(const QList<DeliveryOrder>& orders) const;
    /// Registers the link orders charged here before unlinking, waiting for them a bounded time;
    /// never fails.
    QCoro::Task<> registerDeliveriesNow();
    /// What forbids unlinking while link orders charged here are not registered on the server.
    std::optional<QString> deliveryUnlinkBlocker() const;

    // What the inbox tells its charges.

    /// The inbox took `orders` fresh from the server: registers again those charged here that no
    /// server step holds, and those charged here that left the inbox. Nobody waits for them and they
    /// report their own failures.
    void retryRegistrations(const QList<DeliveryOrder>& orders);
    /// The order was discarded: it is no longer loaded here, and an unsaved ticket under edit holding
    /// it is dropped.
    void dropRejected(const DeliveryOrder& order);

private:
    /// The sales of this cash session that carry the order number of one of `orders`, by that number,
    /// newest first; what the checks of a whole inbox look the sales up in.
    QHash<QString, QList<ClosedSale>> _salesByOrderNumber(const QList<DeliveryOrder>& orders) const;
    /// Of `sales`, newest first and all with the order's number, the one that charged the order.
    static std::optional<ClosedSale> _chargeOf(const DeliveryOrder& order, const QList<ClosedSale>& sales);
    /// The registration of the order under way, or a new one.
    QCoro::Task<> _registerDelivery(DeliveryOrder order, QString ticketId, QString workerId);
    /// One registration attempt; never fails.
    QCoro::Task<> _takeDelivery(DeliveryOrder order, QString ticketId, QString workerId);
    QCoro::Task<> trackRegistration(QString orderId, QCoro::Task<> attempt,
                                    std::shared_ptr<TaskOutcome<void>> outcome);
    /// The listed orders not forgotten that a sale with this device's receipt series charged.
    QList<std::pair<DeliveryOrder, ClosedSale>> _deliveryChargedHere() const;

    /// A link order charged here and not yet registered on the server.
    struct PendingDeliveryRegistration {
        DeliveryOrder order;
        QString ticketId;
        QString workerId;
    };

    OrderInbox& m_inbox;
    ModelContext& m_context;
    BusinessBackend& m_business;
    PosCash& m_cash;
    PosTickets& m_tickets;
    PosTicketLocks& m_locks;
    PosPrinters& m_printers;
    InboxBackend& m_backend;

    /// The orders loaded into a ticket here, by ticket id, until charged or discarded.
    QHash<QString, DeliveryOrder> m_deliveryLoaded;
    QHash<QString, DeliveryOrder> m_deliveryBySale;
    QHash<QString, PendingDeliveryRegistration> m_deliveryPending;
    /// The orders whose failed registration was told to the cashier already.
    QSet<QString> m_deliveryTaken;
    QHash<QString, std::shared_ptr<TaskOutcome<void>>> m_deliveryRegistrations;
};

} // namespace tepali
