#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/business/pos_table.h"
#include "apps/tepali_pos/data/charge_request.h"
#include "apps/tepali_pos/data/context/model_context.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_core/staff/permissions.h"

namespace tepali {

class DeviceUnlinking;
class OrderInbox;
class PinSignIn;
class PosBackend;
class PosBusiness;
class PosCash;
class PosCatalogue;
class PosCustomers;
class PosDocuments;
class PosKitchen;
class PosPrinters;
class PosTicketLocks;
class PosTickets;

/// The one application model of the point of sale. Screens read its state, re-read it on every
/// `changed()`, and call its operations; they change the ticket under edit through its editor
/// (`tickets().editor()`). What differs between a linked device and the demonstration is asked of its
/// `PosBackend`. The state-changing operations run one after another in the model's queue.
class PosData : public QObject {
    Q_OBJECT

public:
    /// The model owning `backend`, which it attaches once its parts are built.
    explicit PosData(std::unique_ptr<PosBackend> backend,
                     std::shared_ptr<const Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~PosData() override;

    /// Set once by `dispose`; late work tests it and drops its result.
    bool disposed() const { return m_context.disposed(); }
    /// Something outside the topics changed: what the back end answers (the business's configuration
    /// and catalogue, the link's figures and papers) or the worker who signed in. Emits the business's
    /// `changed()`, then the model's, unless the model was disposed.
    void notifyChanged();
    /// Final: the back end shuts down, notifications stop, the lock refresh timer goes, and nobody hears
    /// `changed()` or a one-time signal again. A second call does nothing.
    void dispose();

    const std::shared_ptr<const Clock>& clock() const { return m_context.clock(); }
    /// A new UUID version 7 id; sheets take it as their source of new ids.
    QString newId() const;

    /// Records an audit entry through the queue and returns at once; nobody waits for it and a
    /// failure is dropped.
    void audit(AuditEntry entry);

    /// The incoming orders: QR orders, link orders and payment alerts. Its changes are the model's
    /// `changed()` too.
    OrderInbox& inbox();
    const OrderInbox& inbox() const;
    /// The cash session, its sales and history, and the voids of receipts. Their changes are the
    /// model's `changed()` too.
    PosCash& cash();
    const PosCash& cash() const;
    /// The business's saved customers. Their changes are the model's `changed()` too.
    PosCustomers& customers();
    const PosCustomers& customers() const;
    /// The sales' electronic documents: issued, issued again and withdrawn after a receipt void.
    PosDocuments& documents();
    const PosDocuments& documents() const;
    /// The edit locks of saved tickets.
    PosTicketLocks& locks();
    const PosTicketLocks& locks() const;
    /// Stock, availability and the quick tabs. Their changes are the model's `changed()` too.
    PosCatalogue& catalogue();
    const PosCatalogue& catalogue() const;
    /// This device's printers with the papers, kitchen reprints and cash drawer they print. Their
    /// changes are the model's `changed()` too.
    PosPrinters& printers();
    const PosPrinters& printers() const;
    /// Taking this device out of the business: what forbids it, what it would lose, and the unlink.
    DeviceUnlinking& unlinking();
    const DeviceUnlinking& unlinking() const;
    /// The open tickets and their tables, their saves and voids, and the ticket under edit. Their
    /// changes are the model's `changed()` too.
    PosTickets& tickets();
    const PosTickets& tickets() const;
    /// The kitchen orders known here and the link to the kitchen display. Their changes are the model's
    /// `changed()` too.
    PosKitchen& kitchen();
    const PosKitchen& kitchen() const;

    /// What the back end answers: the business's catalogue, floor, staff and settings, the link's
    /// figures and the PIN check. Its `changed()` is the model's too.
    PosBusiness& business();
    const PosBusiness& business() const;

    // The business's answers, as `business()` gives them.

    QString deviceNameOf(const std::optional<QString>& deviceId) const;
    QString businessName() const;
    QList<ProductCategory> categories() const;

    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin);
    QList<PosTable> tables() const;
    QList<Product> products() const;
    QString workerName(const QString& id) const;
    QCoro::Task<> refresh();
    /// Remembers the worker who signed in, tells the back end and notifies.
    void rememberWorker(PosWorker worker);
    QCoro::Task<> syncOperationsNow();
    std::optional<QString> receiptSeries() const;
    DocumentSettings chargeDocuments() const;

    // The topics the model owns.

    /// The PIN lockout of the sign-in screen and the supervisor's dialog.
    PinSignIn& signIn();
    const PinSignIn& signIn() const;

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

    // Charging.

    /// Closes the ticket under edit into a sale with the next receipt number of this device, on the
    /// open cash session, sending its pending lines to the kitchen, and leaves it. Queued; for a loaded link
    /// order the slip and the registration on the server follow outside the queue before it answers.
    QCoro::Task<ClosedSale> charge(ChargeRequest request);

    // State.

    /// The worker remembered at the last sign-in.
    const std::optional<PosWorker>& worker() const { return m_worker; }

    // The queue and the gate that its parts' and its back end's operations go through too.

    /// Runs `operation` (a callable answering a `QCoro::Task`) in the model's queue, after every
    /// operation queued before it and never inside this call; answers its own result or error.
    template <typename Operation> auto _serialized(Operation operation) {
        return m_context._serialized(std::move(operation));
    }

    /// Returns when the worker holds the permission; otherwise raises `PosActionException(refusal)`.
    static void _require(const PosWorker& worker, Permission permission, const QString& refusal);

    /// Same number of lines and, position by position, the same id and status.
    static bool _sameItems(const Ticket& a, const Ticket& b);

Q_SIGNALS:
    /// Anything of the model changed: a topic's state or what the back end answers (each sub-model
    /// also says so through its own `changed()`). The shell listens to it whole; a view listens to
    /// the sub-models it shows.
    void changed();

private:
    /// The cash, the tickets and the kitchen changed together in one step (a charge, a snapshot taken
    /// over): each topic's views hear it, and the model's listeners once.
    void notifyWorkingSetChanged();

    /// The topics and the steps across them, built and destroyed in their order.
    struct Parts;

    /// What the topics share: the queue, the clock, the disposed flag, ids, the audit and the gate.
    ModelContext m_context;

    /// Set while a step that changed several topics tells each of them, so that the model's listeners
    /// hear it once.
    bool m_tellingTopics = false;
    std::optional<PosWorker> m_worker;
    /// Held apart, so that this header includes none of their headers: a change to one topic's header
    /// rebuilds only the sources that use that topic. After the context and the state they reach
    /// through the model, so that they go before them.
    std::unique_ptr<Parts> m_parts;
    /// Last of all, so that it goes first: its timers, links and late work stop before the parts they
    /// reach through the model.
    std::unique_ptr<PosBackend> m_backend;
};

} // namespace tepali
