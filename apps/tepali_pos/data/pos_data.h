#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/charge_request.h"
#include "apps/tepali_pos/data/pos_backend.h"
#include "apps/tepali_pos/data/sync_figures.h"
#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/operation_queue.h"
#include "apps/tepali_pos/data/tickets/pos_table.h"
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/events/events.h"
#include "tepali_core/events/stock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_core/staff/pin_lockout.h"

namespace tepali {

class DeviceUnlinking;
class OrderInbox;
class PosCash;
class PosCatalogue;
class PosCustomers;
class PosDocuments;
class PosPrinters;
class PosTicketLocks;

/// The one application model of the point of sale. Screens read its state, re-read it on every
/// `changed()`, and call its operations; they write only the ticket under edit and the read-only
/// reason. What differs between a linked device and the demonstration is asked of its `PosBackend`.
/// The state-changing operations run one after another in the model's queue.
class PosData : public QObject {
    Q_OBJECT

    /// The inbox and its link-order charges edit the ticket under edit, and the inbox saves in the
    /// queue, as the model's own operations do.
    friend class OrderInbox;
    friend class DeliveryCharges;
    friend class PosCustomers;
    friend class PosDocuments;
    friend class PosCatalogue;
    friend class PosPrinters;
    friend class PosCash;
    friend class DeviceUnlinking;

public:
    /// The model asking `backend`, which must outlive it.
    explicit PosData(PosBackend& backend, std::shared_ptr<const Clock> clock = Clock::system(),
                     QObject* parent = nullptr);
    ~PosData() override;

    /// Set once by `dispose`; late work tests it and drops its result.
    bool disposed() const { return m_disposed; }
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Final: the back end shuts down, notifications stop, the lock refresh timer goes, and nobody hears
    /// `changed()` or a one-time signal again. A second call does nothing.
    void dispose();

    const std::shared_ptr<const Clock>& clock() const { return m_clock; }
    /// A new UUID version 7 id; sheets take it as their source of new ids.
    QString newId() const;

    /// Records an audit entry through the queue and returns at once; nobody waits for it and a
    /// failure is dropped.
    void audit(AuditEntry entry);

    /// The incoming orders: QR orders, link orders and payment alerts. Its changes are the model's
    /// `changed()` too.
    OrderInbox& inbox() { return *m_inbox; }
    const OrderInbox& inbox() const { return *m_inbox; }
    /// The cash session, its sales and history, and the voids of receipts. Their changes are the
    /// model's `changed()` too.
    PosCash& cash() { return *m_cash; }
    const PosCash& cash() const { return *m_cash; }
    /// The business's saved customers. Their changes are the model's `changed()` too.
    PosCustomers& customers() { return *m_customers; }
    const PosCustomers& customers() const { return *m_customers; }
    /// The sales' electronic documents: issued, issued again and withdrawn after a receipt void.
    PosDocuments& documents() { return *m_documents; }
    const PosDocuments& documents() const { return *m_documents; }
    /// The edit locks of saved tickets.
    PosTicketLocks& locks() { return *m_locks; }
    const PosTicketLocks& locks() const { return *m_locks; }
    /// Stock, availability and the quick tabs. Their changes are the model's `changed()` too.
    PosCatalogue& catalogue() { return *m_catalogue; }
    const PosCatalogue& catalogue() const { return *m_catalogue; }
    /// This device's printers with the papers, kitchen reprints and cash drawer they print. Their
    /// changes are the model's `changed()` too.
    PosPrinters& printers() { return *m_printers; }
    const PosPrinters& printers() const { return *m_printers; }
    /// Taking this device out of the business: what forbids it, what it would lose, and the unlink.
    DeviceUnlinking& unlinking() { return *m_unlinking; }
    const DeviceUnlinking& unlinking() const { return *m_unlinking; }

    // What the back end answers; `PosBackend` says what each means.

    bool isDemo() const { return m_backend->isDemo(); }
    QString deviceId() const { return m_backend->deviceId(); }
    QString deviceNameOf(const std::optional<QString>& deviceId) const {
        return m_backend->deviceNameOf(deviceId);
    }
    QString businessName() const { return m_backend->businessName(); }
    QList<ProductCategory> categories() const { return m_backend->categories(); }
    QList<PaymentMethod> paymentMethods() const { return m_backend->paymentMethods(); }
    QList<Discount> discounts() const { return m_backend->discounts(); }

    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) {
        return m_backend->verifyPin(std::move(pin));
    }
    QList<PosTable> tables() const { return m_backend->tables(); }
    QList<Product> products() const { return m_backend->products(); }
    QString workerName(const QString& id) const { return m_backend->workerName(id); }
    QCoro::Task<> refresh() { return m_backend->refresh(); }
    bool hasActiveWaiter() const { return m_backend->hasActiveWaiter(); }
    /// Remembers the worker who signed in, tells the back end and notifies.
    void rememberWorker(PosWorker worker);
    QCoro::Task<> syncOperationsNow() { return m_backend->syncOperationsNow(); }
    std::optional<QString> receiptSeries() const { return m_backend->receiptSeries(); }
    QString orderLetter() const { return m_backend->orderLetter(); }
    DocumentSettings chargeDocuments() const { return m_backend->chargeDocuments(); }
    QString kitchenOutput() const { return m_backend->kitchenOutput(); }
    std::optional<QSet<QString>> kitchenScreenCategories() const {
        return m_backend->kitchenScreenCategories();
    }

    // The topics the model owns.

    /// The PIN lockout of the sign-in screen and the supervisor's dialog.
    PinSignIn& signIn() { return m_signIn; }
    const PinSignIn& signIn() const { return m_signIn; }

    // Tickets, tables and the kitchen.

    /// Saves the dine-in ticket on its tables, gives it its order number on the first save and sends
    /// its pending lines to the kitchen as one order; the ticket under edit is then left, as the sale
    /// screen leaves it after a save. Queued.
    QCoro::Task<Ticket> saveToTable(Ticket ticket, PosWorker worker);
    /// Moves the saved ticket to other tables or joins more tables, relabelling its kitchen orders that
    /// are not ready; answers `ticket` (with its unsaved lines) on the new tables. Queued.
    QCoro::Task<Ticket> changeTables(Ticket ticket, QStringList tableIds, PosWorker worker);
    /// Takes the next daily order number at `now` and keeps the counter.
    OrderNumber takeOrderNumber(const QDateTime& now);
    /// The saved open tickets, in the order they were first saved.
    const QList<Ticket>& openTickets() const { return m_openTickets; }
    bool isSavedTicket(const QString& ticketId) const;
    /// The first open ticket on that table.
    std::optional<Ticket> openTicketAt(const QString& tableId) const;
    QList<Ticket> openTicketsAt(const QString& tableId) const;
    /// The floor-plan name of the table; "Mesa" for an unknown id.
    QString tableName(const QString& tableId) const;
    /// The tables' names in the given order, joined with " + ".
    QString tablesLabel(const QStringList& tableIds) const;
    /// Where a ticket's kitchen orders and papers say it goes.
    QString kitchenLabel(const Ticket& ticket) const;
    /// An open take-away ticket without tables that is no link order.
    bool takesCustomerName(const Ticket& ticket) const;
    std::optional<QString> categoryIdOfProduct(const QString& productId) const;
    std::optional<ProductCategory> categoryOf(const QString& categoryId) const;
    /// The ticket's known kitchen orders, oldest first.
    QList<KitchenOrder> kitchenOrdersOf(const QString& ticketId) const;
    /// The progress of the ticket's kitchen orders as far as the kitchen display handles them; none
    /// without an order with an active line.
    std::optional<KitchenStatus> kitchenStatusOf(const QString& ticketId) const;

    // Voiding sent lines and saved accounts. Queued.

    /// Voids a sent line of the saved account with the reason, on the authority of `authorizer` (the
    /// worker himself or a supervisor). Answers the caller's ticket with the line voided, which
    /// becomes the ticket under edit, or none when the caller's ticket had no active line left and
    /// the whole account was voided (the ticket under edit is then left).
    QCoro::Task<std::optional<Ticket>> voidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                PosWorker worker, QString reason);
    /// Voids the whole saved account: sent lines become voided, unsent ones are dropped, its tables
    /// become free; the ticket under edit is left. Answers the voided ticket.
    QCoro::Task<Ticket> voidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);

    // The working set rebuilt from the stored operations.

    /// Takes a stored snapshot over; known kitchen orders are merged, not replaced.
    void restoreOperations(std::optional<CashSession> session, std::optional<ReceiptNumber> lastReceipt,
                           QList<Ticket> openTickets, QList<ClosedSale> sales,
                           const QList<KitchenOrder>& kitchenOrders = {});
    /// Takes over the snapshot loaded after a sync pulled other devices' operations, and replaces or
    /// drops the ticket under edit when it changed elsewhere. Called inside the queue.
    void applyRemoteOperations(std::optional<CashSession> session, const QList<KitchenOrder>& kitchenOrders,
                               std::optional<ReceiptNumber> lastReceipt, QList<Ticket> openTickets,
                               QList<ClosedSale> sales);
    /// Merges kitchen orders changed elsewhere (the kitchen display, other devices) into
    /// `kitchenOrders`, with a notice when an order sent from here became ready.
    void applyKitchenOrders(const QList<KitchenOrder>& orders);

    // Charging.

    /// Closes the ticket under edit into a sale with the next receipt number of this device, on the
    /// open cash session, sending its pending lines to the kitchen, and leaves it. Queued; for a loaded link
    /// order the slip and the registration on the server follow outside the queue before it answers.
    QCoro::Task<ClosedSale> charge(ChargeRequest request);

    // The kitchen-display link.

    KitchenConnection kitchenConnection() const { return m_backend->kitchenConnection(); }
    void searchKitchen() { return m_backend->searchKitchen(); }
    QCoro::Task<> setKitchenAddress(QString text) { return m_backend->setKitchenAddress(std::move(text)); }

    // What a linked device restores at start, and whether it can still reach the server.

    /// Takes the stored order counter over.
    void restoreOrderCounter(OrderNumberCounter counter);
    bool hasBackendSession() const { return m_backend->hasBackendSession(); }
    std::optional<SyncFigures> syncFigures() const { return m_backend->syncFigures(); }
    std::optional<QString> photoUrl(const Product& product) const { return m_backend->photoUrl(product); }

    // State.

    const QHash<QString, KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }
    /// The worker remembered at the last sign-in.
    const std::optional<PosWorker>& worker() const { return m_worker; }

    // Written by the sale screen.

    const std::optional<Ticket>& currentTicket() const { return m_currentTicket; }
    void setCurrentTicket(std::optional<Ticket> ticket);
    /// Why the open saved ticket may not be edited here.
    const std::optional<QString>& readOnlyReason() const { return m_readOnlyReason; }
    void setReadOnlyReason(std::optional<QString> reason);

Q_SIGNALS:
    /// The model's one change notification.
    void changed();

    // One-time events. Each is emitted inside the model step that raised it, before that step's
    // `changed()`, and never once the model was disposed; nothing keeps it for a later listener.

    /// A kitchen order sent from this device became ready.
    void kitchenNotice(const QString& text);
    /// The model put a link order on the ticket under edit: the sale destination comes to the front.
    void goHomeAsked();
    /// The model replaced or dropped the ticket under edit, as `currentTicket` now holds it, with the
    /// message that goes with the change when there is one.
    void currentTicketReplaced(const std::optional<QString>& notice);

protected:
    // Hooks the model's own operations call.

    /// Runs `operation` (a callable answering a `QCoro::Task`) in the model's queue, after every
    /// operation queued before it and never inside this call; answers its own result or error.
    template <typename Operation> auto _serialized(Operation operation) {
        return m_queue.run(std::move(operation));
    }

    /// Returns when the worker holds the permission; otherwise raises `PosActionException(refusal)`.
    static void _require(const PosWorker& worker, Permission permission, const QString& refusal);

    /// Stores each order under its id, merged with the version already known.
    void _rememberKitchen(const QList<KitchenOrder>& orders);

    /// Same number of lines and, position by position, the same id and status.
    static bool _sameItems(const Ticket& a, const Ticket& b);
    /// The lines of `after` that were sent in `before`.
    static QList<TicketItem> _newlyVoided(const Ticket& before, const Ticket& after);
    /// The ticket's kitchen orders that change when these lines are voided, oldest first.
    QList<KitchenOrder> _voidInKitchen(const QString& ticketId, const QStringList& itemIds) const;
    /// Remembers the orders a void changed, tells the kitchen side and queues the void papers.
    void _afterKitchenVoid(const QList<KitchenOrder>& orders, const QStringList& itemIds);

private:
    /// The save of `saveToTable` without leaving the ticket under edit: a QR order joins the ticket,
    /// whose unsaved lines stay.
    QCoro::Task<Ticket> _saveQueued(Ticket ticket, PosWorker worker);
    /// The save, charge or void of the ticket `ticketId` went through. While that ticket is still the
    /// one under edit it becomes `next` (a line void's answer) or, without one, is left as the sale
    /// screen leaves it: lock released, read-only reason cleared, no current ticket. A worker switch
    /// may have removed the screen while the action ran, and the next screen must not start from the
    /// copy taken before it.
    void _afterTicketAction(const QString& ticketId, std::optional<Ticket> next);

    // The bodies of the queued operations.
    QCoro::Task<Ticket> runSaveToTable(Ticket ticket, PosWorker worker);
    QCoro::Task<Ticket> runChangeTables(Ticket ticket, QStringList tableIds, PosWorker worker);
    QCoro::Task<ClosedSale> runCharge(ChargeRequest request);
    QCoro::Task<std::optional<Ticket>> runVoidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                   PosWorker worker, QString reason);
    QCoro::Task<Ticket> runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);

    /// The operations sync before an operation that decides on other devices' work, given up after
    /// `limit`; raises a state error when the model went away meanwhile.
    QCoro::Task<> syncFirst(std::chrono::milliseconds limit);
    /// The kitchen order of one send, `sent` being the lines this send moved to the kitchen.
    std::optional<KitchenOrder> kitchenSend(const Ticket& ticket, const QList<TicketItem>& sent,
                                            bool isAddition, const PosWorker& worker,
                                            const QDateTime& now) const;
    /// Remembers a sent order, tells the kitchen side and queues its papers.
    void afterKitchenSend(const std::optional<KitchenOrder>& order);
    /// Raises "<Mesa> ya tiene una cuenta abierta" for the first of `tableIds` that another open
    /// ticket holds.
    void ensureTablesFree(const QString& ticketId, const QStringList& tableIds) const;
    /// The saved open ticket with that id; raises `PosActionException(refusal)` when there is none.
    Ticket savedVersionOf(const QString& ticketId, const QString& refusal) const;

    PosBackend* m_backend;
    std::shared_ptr<const Clock> m_clock;
    OperationQueue m_queue;
    PinSignIn m_signIn;

    bool m_disposed = false;
    QHash<QString, KitchenOrder> m_kitchenOrders;
    std::optional<OrderNumberCounter> m_orderCounter;
    QList<Ticket> m_openTickets;
    std::optional<Ticket> m_currentTicket;
    std::optional<QString> m_readOnlyReason;
    std::optional<PosWorker> m_worker;
    /// Last, so that they go before the queue and the state they reach through the model.
    std::unique_ptr<PosCash> m_cash;
    std::unique_ptr<PosCustomers> m_customers;
    std::unique_ptr<PosDocuments> m_documents;
    std::unique_ptr<OrderInbox> m_inbox;
    std::unique_ptr<PosTicketLocks> m_locks;
    std::unique_ptr<PosCatalogue> m_catalogue;
    std::unique_ptr<PosPrinters> m_printers;
    std::unique_ptr<DeviceUnlinking> m_unlinking;
};

} // namespace tepali
