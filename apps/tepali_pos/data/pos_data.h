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
#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/sync_figures.h"
#include "apps/tepali_pos/data/inbox/inbox_timings.h"
#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/operation_queue.h"
#include "apps/tepali_pos/data/inbox/order_alerts.h"
#include "apps/tepali_pos/data/tickets/pos_table.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "apps/tepali_pos/data/tickets/stock_level.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_core/base/clock.h"
#include "tepali_core/base/money.h"
#include "tepali_core/cash/cash_movement.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/cash_session.h"
#include "tepali_core/cash/cash_signature.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/events/audit.h"
#include "tepali_core/events/events.h"
#include "tepali_core/events/stock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/sale/ticket.h"
#include "tepali_core/staff/pin_lockout.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/services/pos_inbox.h"

namespace tepali {

/// The one application model of the point of sale. Screens read its state, re-read it on every
/// `changed()`, and call its operations; they write only the ticket under edit and the
/// read-only reason. The back-end work goes through the virtual hooks that the linked device and the
/// demonstration supply. The state-changing operations run one after another in the model's queue.
class PosData : public QObject {
    Q_OBJECT

public:
    explicit PosData(std::shared_ptr<const Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~PosData() override;

    /// Set once by `dispose`; late work tests it and drops its result.
    bool disposed() const { return m_disposed; }
    /// Emits `changed()` unless the model was disposed.
    void notifyChanged();
    /// Final: notifications stop, the lock refresh timer goes, and nobody hears `changed()` or a
    /// one-time signal again.
    virtual void dispose();

    const std::shared_ptr<const Clock>& clock() const { return m_clock; }
    /// A new UUID version 7 id; sheets take it as their source of new ids.
    QString newId() const;

    /// Records an audit entry through the queue and returns at once; nobody waits for it and a
    /// failure is dropped.
    void audit(AuditEntry entry);

    // What the back end answers.

    /// True for the in-memory demonstration, false on a linked device.
    virtual bool isDemo() const = 0;
    virtual QString deviceId() const = 0;
    /// The name of the business device with that id; this device's own name for none.
    virtual QString deviceNameOf(const std::optional<QString>& deviceId) const = 0;
    virtual QString businessName() const = 0;
    /// The catalogue's categories in catalogue order.
    virtual QList<ProductCategory> categories() const = 0;
    /// The business's active payment methods, in the order the payment sheet offers them.
    virtual QList<PaymentMethod> paymentMethods() const = 0;
    /// The business's configured discounts.
    virtual QList<Discount> discounts() const = 0;

    // Hooks the screens call directly.

    /// The worker whose PIN this is; none when no worker has it.
    virtual QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) = 0;
    /// The floor plan's tables in the business's order.
    virtual QList<PosTable> tables() const = 0;
    /// The catalogue's products with their current stock and availability, in catalogue order.
    virtual QList<Product> products() const = 0;
    /// The name of the worker with that id; "Trabajador" when there is none.
    virtual QString workerName(const QString& id) const = 0;
    /// Reloads the business configuration.
    virtual QCoro::Task<> refresh() = 0;
    /// Some worker of the business works as a waiter (`PosWorker::waiterLike`).
    virtual bool hasActiveWaiter() const = 0;
    /// Remembers the worker who signed in and notifies.
    virtual void rememberWorker(PosWorker worker);
    /// Brings in the operations of the other devices; completes at once where there is no sync.
    virtual QCoro::Task<> syncOperationsNow();
    /// The receipt series of this device (a capital letter and two digits); none when it has none.
    virtual std::optional<QString> receiptSeries() const = 0;
    /// The letter of this device's daily order numbers.
    virtual QString orderLetter() const = 0;
    /// The documents the business issues at a charge.
    virtual DocumentSettings chargeDocuments() const = 0;
    /// The business's kitchen output: "printer" sends every kitchen order to paper, "screen" to the
    /// kitchen display, anything else splits them by the display's categories. "screen" on the base.
    virtual QString kitchenOutput() const;
    /// The categories the kitchen display shows; none (everything) on the base.
    virtual std::optional<QSet<QString>> kitchenScreenCategories() const;

    // PIN sign-in and lockout.

    /// Counts a wrong PIN typed on `screen` and answers the lockout as it now stands. While locked
    /// nothing is counted, stored or audited.
    PinLockout registerPinFailure(PinPrompt screen);
    /// Clears the lockout. Only two callers may report a success: the PIN screen once a worker signed
    /// in, and the supervisor dialog once the PIN's worker holds the permission asked for. The right
    /// PIN of a worker who lacks that permission is no success: the dialog reports nothing, so it
    /// neither clears nor counts, or a signed-in worker could guess a supervisor's PIN four times, type
    /// his own, and start again for ever.
    void registerPinSuccess();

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

    // Edit locks of saved tickets. The checks run outside the queue; two in flight both ask the back
    // end and the later answer decides.

    /// The access check before an edit of the ticket under edit: a ticket never saved needs no lock,
    /// a lease held here and not about to end is trusted, otherwise the back end is asked.
    QCoro::Task<TicketAccess> ensureTicketLock(Ticket ticket, PosWorker worker);
    /// Asks the back end for the ticket's lock now; the lock of another ticket held here is released
    /// without waiting for it.
    QCoro::Task<TicketAccess> takeTicket(Ticket ticket, PosWorker worker);
    /// Gives the held lock back; completes once the release was attempted and never fails.
    QCoro::Task<> releaseTicket();
    /// The ticket under edit was just edited: keeps its lease renewing.
    void touchTicket();
    /// The ticket whose edit lock this device holds.
    const std::optional<QString>& lockedTicketId() const { return m_lockedTicketId; }
    /// The end of the held lease; the epoch when none is held.
    const QDateTime& lockUntil() const { return m_lockUntil; }
    /// The last edit or access check of the ticket under edit.
    const QDateTime& lastTouch() const { return m_lastTouch; }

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

    // Stock, availability and quick tabs.

    /// Adds to or sets a product's or option's stock; answers the new count.
    QCoro::Task<qint64> changeStock(StockChange change, PosWorker worker);
    /// Marks the product available or sold out.
    QCoro::Task<> setProductAvailable(Product product, bool available, PosWorker worker);
    /// Selects a quick tab, or the catalogue itself for none.
    QCoro::Task<> selectCatalogTab(std::optional<QString> id);
    /// The selected quick tab; none when the catalogue is selected or the tab no longer exists.
    std::optional<QString> selectedCatalogTabId() const;
    /// Keeps the normalised tabs; a failed store leaves `catalogTabs` unchanged.
    QCoro::Task<> saveCatalogTabs(QList<CatalogTab> tabs);
    /// The stored tabs and selection, once at start.
    void restoreCatalogTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selected);

    // Charging.

    /// Closes the ticket under edit into a sale with the next receipt number of this device, on the
    /// open cash session, sending its pending lines to the kitchen, and leaves it. Queued; for a loaded link
    /// order the slip and the registration on the server follow outside the queue before it answers.
    QCoro::Task<ClosedSale> charge(ChargeRequest request);

    // The cash session and its history.

    /// The business's current session, or the last one known here once it closed; none before the first.
    const std::optional<CashSession>& cashSession() const { return m_cashSession; }
    /// `cashSession` while it is open.
    std::optional<CashSession> openCashSession() const;
    /// The sales of the current (or just closed) session, newest first.
    const QList<ClosedSale>& sales() const { return m_sales; }
    /// Opens the business's cash with `amount`; `CashAlreadyOpenException` when a session is open.
    /// Waits up to 8 s for an operations sync first, outside the queue. Queued.
    QCoro::Task<CashSession> openCash(Money amount, PosWorker worker);
    /// Puts cash in or takes it out of the open session. Queued.
    QCoro::Task<> addCashMovement(Money amount, CashMovementKind kind, QString reason, PosWorker worker);
    /// Closes the open session with the counted cash; the sales stay in `sales` until the next opening.
    /// Waits up to 8 s for an operations sync first, outside the queue. Queued.
    QCoro::Task<CashSession> closeCash(Money countedCash, std::optional<CashSignature> signature,
                                       PosWorker worker);
    /// The report of a session, counting its receipts among `sales`.
    CashReport reportOf(const CashSession& session) const;
    /// The display name of a payment method id: the business's, else the built-in one, else the id.
    QString paymentMethodName(const QString& id) const;
    /// The reports of sessions opened before `before` (all without it), newest first.
    virtual QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker);
    /// Loads the sales of earlier sessions of the last 30 days; callers during a load share it. Queued.
    QCoro::Task<> loadPreviousSales();
    /// The earlier sessions' sales as last loaded, newest session first.
    const QList<PreviousCashSales>& previousCashSales() const { return m_previousSales; }
    bool previousSalesLoaded() const { return m_previousLoaded; }
    /// The sale with that receipt id among `sales`, else among `previousCashSales`.
    std::optional<ClosedSale> saleOf(const QString& receiptId) const;
    /// The earlier session that holds the sale; none for a sale of the latest session.
    std::optional<PreviousCashSales> previousCashOf(const ClosedSale& sale) const;

    // Electronic documents. Outside the queue: each puts the answered list on the sale in one step.

    /// Asks for the boleta or factura the sale was charged with and answers the sale with its
    /// documents; a nota de venta comes back unchanged.
    QCoro::Task<ClosedSale> issueDocuments(ClosedSale sale);
    /// Issues the sale's document again as `kind` for `customer` (a boleta may go without one); the
    /// document it replaces stays on the sale marked as replaced. Answers the sale with its new
    /// documents.
    QCoro::Task<ClosedSale> reissueDocument(ClosedSale sale, std::optional<CustomerSnapshot> customer,
                                            SaleDocumentKind kind, PosWorker worker);

    // Voiding receipts.

    /// Voids the charged sale with the reason, on the authority of `authoriser` (the worker himself or a
    /// supervisor), giving one refund per payment method out of the session open now, whichever
    /// session the sale was charged on; `mode` is how its electronic document is undone (none: a
    /// credit note for a boleta or factura). A sale of an earlier session first waits, outside the
    /// queue, at most 5 s for the other devices' operations. Answers the voided sale. Queued.
    QCoro::Task<ClosedSale> voidReceipt(ClosedSale sale, PosWorker authoriser,
                                        std::optional<FiscalVoidMode> mode, PosWorker worker, QString reason);

    // Customers.

    /// Takes the business's saved customers over, sorted by name.
    void restoreCustomers(QList<Customer> customers);
    /// Looks a typed document number up: among the saved customers first, then online for a DNI or
    /// RUC. Never fails: an invalid number or a failed online lookup answers not found with the text
    /// the dialog shows.
    QCoro::Task<DocumentLookup> lookupCustomer(CustomerDocType docType, QString number);
    /// Saving the snapshot would add a customer or change the saved one; an address or e-mail the
    /// snapshot lacks is no change.
    bool customerChanged(const CustomerSnapshot& customer) const;
    /// Adds the snapshot's customer to the business's customers, or updates the one saved under its
    /// document, keeping the saved address, e-mail and phone the snapshot lacks. Queued.
    QCoro::Task<Customer> saveCustomer(CustomerSnapshot customer, PosWorker worker);

    // Payment alerts relayed by the business's alerts phone.

    /// The recent alerts as the worker may see them; keeps whether the feed is active. Fails with a
    /// `PosActionException` when the back end cannot be reached.
    QCoro::Task<PaymentAlertFeed> paymentAlerts(PosWorker worker);
    /// Claims the alert for the ticket so that no other sale uses it; fails with
    /// `PaymentAlertTakenException` when another sale already did.
    QCoro::Task<> claimPaymentAlert(PaymentAlert alert, QString ticketId, PosWorker worker);

    // Order alerts and inbox polling. The polls run on the event loop outside the queue, change the
    // inbox state directly and never fail their callers.

    /// Which incoming orders ring for `worker`, or for the worker who last signed in on this device
    /// when none is given; both ring when there is nobody.
    OrderAlerts alertsFor(const std::optional<PosWorker>& worker = std::nullopt) const;
    /// Whether the order alarm should sound now: a visible QR order for a worker who takes table
    /// orders, else an unseen link order for one who handles them.
    bool wantsAlarmFor(const std::optional<PosWorker>& worker = std::nullopt) const;
    /// The worker who last signed in on this device; `worker` on the base.
    virtual std::optional<PosWorker> alertsWorker() const;
    /// Whether the business takes QR orders and link orders; neither on the base.
    virtual bool qrOrdersEnabled() const;
    virtual bool deliveryEnabled() const;
    /// Polls the QR inbox now, sharing the poll under way.
    QCoro::Task<> pollQrOrders();
    /// Polls the link-order inbox now, sharing the poll under way.
    virtual QCoro::Task<> pollDeliveryOrders();
    bool qrPolling() const { return m_qrPolling; }
    /// Why the last poll of that inbox failed; none after a good poll.
    const std::optional<QString>& qrError() const { return m_qrError; }
    const std::optional<QString>& deliveryError() const { return m_deliveryError; }
    /// The back end has no combined inbox: the two inboxes are polled apart for the rest of the run.
    bool combinedInboxUnsupported() const { return m_combinedInboxUnsupported; }
    bool inboxTimerRunning() const;
    const InboxTimings& inboxTimings() const { return m_inboxTimings; }
    void setInboxTimings(InboxTimings timings) { m_inboxTimings = timings; }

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
    /// kitchen; answers the saved ticket. An accept this device got answered ok whose save failed is
    /// saved at the next try even though the back end then says it was already accepted.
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
    /// The order is loaded into a ticket on this device.
    bool deliveryLoadedHere(const DeliveryOrder& order) const;
    /// Takes a fresh inbox, notifies when what the screens show changed, and registers the orders
    /// charged here that the server has not registered yet.
    void updateDeliveryInbox(QList<DeliveryOrder> orders);
    /// Marks the order seen on the server; nothing when it is seen already.
    QCoro::Task<> markDeliverySeen(DeliveryOrder order, PosWorker worker);
    /// Discards the order with the reason (at most 120 characters once trimmed); an unsaved ticket
    /// under edit holding it is dropped.
    QCoro::Task<> rejectDelivery(DeliveryOrder order, QString reason, PosWorker worker);

    // Link orders loaded, charged and registered here.

    /// Loads the order into a new take-away ticket under edit, to charge it when the payment arrives;
    /// answers the ticket under edit.
    QCoro::Task<Ticket> loadDeliveryOrder(DeliveryOrder order, PosWorker worker);
    /// The link order the sale charged on this device.
    std::optional<DeliveryOrder> deliveryOrderForSale(const ClosedSale& sale) const;

    // Papers on this device's receipt printer, printed outside the queue; the papers of one printer
    // come out in the order they were sent.

    /// Prints the sale's receipt and remembers its electronic document as printed.
    QCoro::Task<PrintResult> printReceipt(ClosedSale sale);
    /// Prints the receipt again marked as a copy, on the authority of `authoriser` (the worker himself
    /// or a supervisor), and audits the reprint once the paper went out.
    QCoro::Task<PrintResult> reprintReceipt(ClosedSale sale, PosWorker authoriser, PosWorker worker);
    /// Prints the pre-bill of an open ticket; the waiter is its opener, else `worker`.
    QCoro::Task<PrintResult> printPreBill(Ticket ticket, PosWorker worker);
    /// Prints the slip of a link order charged as `sale`.
    QCoro::Task<PrintResult> printDeliverySlip(DeliveryOrder order, ClosedSale sale);
    QCoro::Task<PrintResult> printCashReport(CashReport report, PosWorker worker);
    /// Why the sale's electronic document cannot be printed yet.
    QString unprintableReason(const ClosedSale& sale) const;
    /// The place line of a pre-bill: the ticket's kitchen label when it has tables or is a loaded link
    /// order, else "PARA LLEVAR" or "SIN MESA".
    QString preBillPlace(const Ticket& ticket) const;
    /// Whether the sale's current electronic document was printed on this device.
    bool documentPrinted(const ClosedSale& sale) const;
    /// The ids of the electronic documents printed here, oldest first.
    const QStringList& printedDocumentIds() const { return m_printedDocumentIds; }
    /// Takes the stored ids over at start.
    void restorePrintedDocuments(const QStringList& ids);

    // This device's printers and their roles.

    /// The first printer flagged for receipts, else `kitchenPrinter`.
    std::optional<PrinterConfig> receiptPrinter() const;
    /// The first order printer without a category limit, else the first order printer.
    std::optional<PrinterConfig> kitchenPrinter() const;
    /// The printers that take kitchen orders: those marked, else the first printer.
    QList<PrinterConfig> orderPrinters() const;
    /// A linked device needs a receipt printer; the demonstration previews every paper.
    bool canPrintReceipts() const;
    /// The receipt printer when it has the cash drawer, else the first printer with one.
    std::optional<PrinterConfig> drawerPrinter() const;
    bool hasCashDrawer() const;
    bool canOpenCashDrawer(const PosWorker& worker) const;

    // Printer settings, run outside the queue one at a time; each refuses without `printersManage`.

    /// Adds the printer, or replaces the one with its id. A receipt or cash-drawer flag moves to it.
    QCoro::Task<> savePrinter(PrinterConfig printer, PosWorker worker);
    QCoro::Task<> removePrinter(QString printerId, PosWorker worker);
    /// Whether the printer takes kitchen orders, and of which categories (none: every category).
    QCoro::Task<> setPrinterOrders(QString printerId, std::optional<QStringList> categories, bool takesOrders,
                                   PosWorker worker);
    /// Flags that printer alone for receipts; an unknown id clears every flag.
    QCoro::Task<> setReceiptPrinter(QString printerId, PosWorker worker);
    QCoro::Task<> setReceiptPrintMode(ReceiptPrintMode mode, PosWorker worker);
    /// Takes a printer list over, normalised.
    void restorePrinters(const QList<PrinterConfig>& printers);
    /// The printers installed in the Windows spooler, for the printer dialog. The base answers as the
    /// demonstration, which uses no real printer: it refuses, and so do the two below.
    virtual QCoro::Task<QStringList> installedWindowsPrinters();
    /// The paired Bluetooth printers, in the bridge's order.
    virtual QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters();
    /// Prints the test page on the printer.
    virtual QCoro::Task<> testPrinter(PrinterConfig printer);
    /// Whether this platform reaches the printers of the Windows spooler; never on the base.
    virtual bool supportsWindowsPrinters() const;
    /// Whether this platform reaches paired Bluetooth printers; never on the base.
    virtual bool supportsBluetoothPrinters() const;

    // The kitchen-display link.

    /// The link as the settings show it; not used on the base.
    virtual KitchenConnection kitchenConnection() const;
    /// Asks the kitchen-display client to look for the display now. Nothing on the base.
    virtual void searchKitchen();
    /// Keeps the display address typed on this device, a blank text clearing it. A text that is no
    /// address is refused and changes nothing; the base keeps nothing.
    virtual QCoro::Task<> setKitchenAddress(QString text);

    // Unlinking this device from the business.

    /// Takes this device out of the business on the authority of `authoriser`, once nothing would be
    /// lost: the local blocker refuses at once; the upload blocker is taken after pending work was
    /// given its chance to reach the server, and holds unless the server already unlinked the device.
    QCoro::Task<> unlinkDevice(PosWorker authoriser);
    /// `unlinkLocalBlocker`, else the upload blocker.
    std::optional<QString> unlinkBlocker() const;
    /// What on this device forbids unlinking now: a half-built ticket, or kitchen orders on their way to
    /// the display.
    std::optional<QString> unlinkLocalBlocker() const;
    /// What unlinking now would lose, in the order the settings list it.
    virtual QStringList unlinkLosses() const;

    // Kitchen papers and the cash drawer.

    /// A linked device whose kitchen orders go to paper at all, with an order printer.
    bool canReprintKitchen() const;
    /// The display's categories as kitchen routing takes them: none when every order goes to paper.
    std::optional<QStringList> paperScreenCategories() const;
    /// Prints the order's active lines again on the printers that print them.
    QCoro::Task<> reprintKitchenOrder(KitchenOrder order, PosWorker worker);
    /// Retries the kitchen papers that failed. Nothing on the base.
    virtual QCoro::Task<> retryPrints();
    /// The kitchen papers waiting to print and those that failed; 0 on the base.
    virtual int pendingPrints() const;
    virtual int failedPrints() const;
    /// Pulses the drawer and answers the text to show.
    QCoro::Task<QString> openCashDrawer(PosWorker worker);
    /// Emits `printProblem(text)` and notifies.
    void notifyPrintProblem(const QString& text);

    // What a linked device restores at start, and whether it can still reach the server.

    /// Takes the stored lockout over.
    void restorePinLockout(PinLockout lockout);
    /// Takes the stored order counter over.
    void restoreOrderCounter(OrderNumberCounter counter);
    /// Takes the stored receipt print mode over.
    void restoreReceiptMode(ReceiptPrintMode mode);
    /// Whether the device still holds its backend session; always on the base. Without one nothing
    /// of this device can reach the server again.
    virtual bool hasBackendSession() const;
    /// How a linked device's copies stand against the backend; none in the demonstration, which has
    /// no backend.
    virtual std::optional<SyncFigures> syncFigures() const;
    /// The public address of `product`'s photo; none for a product without one, and in the
    /// demonstration, which keeps no photos.
    virtual std::optional<QString> photoUrl(const Product& product) const;

    // State.

    const QHash<QString, KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }
    const QList<PrinterConfig>& printers() const { return m_printers; }
    ReceiptPrintMode receiptPrintMode() const { return m_receiptPrintMode; }
    const QList<CatalogTab>& catalogTabs() const { return m_catalogTabs; }
    const PinLockout& pinLockout() const { return m_pinLockout; }
    /// The worker remembered at the last sign-in.
    const std::optional<PosWorker>& worker() const { return m_worker; }
    /// Whether the payment-alert feed was active at the last fetch; none before the first.
    const std::optional<bool>& paymentAlertsActive() const { return m_paymentAlertsActive; }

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
    /// A kitchen paper, a link order's slip or the cash drawer failed (`notifyPrintProblem`).
    void printProblem(const QString& text);
    /// What the link-order layer tells the cashier about a link order charged here.
    void deliveryNotice(const QString& text);
    /// The model put a link order on the ticket under edit: the sale destination comes to the front.
    void goHomeAsked();
    /// The model replaced or dropped the ticket under edit, as `currentTicket` now holds it, with the
    /// message that goes with the change when there is one.
    void currentTicketReplaced(const std::optional<QString>& notice);

protected:
    // Hooks the model's own operations call.

    /// Stores the event (linked device) or applies its stock change (demonstration).
    virtual QCoro::Task<> persist(PosEvent event) = 0;
    /// Stores a stock change and answers the new count.
    virtual QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) = 0;
    virtual QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) = 0;
    /// Gives pending work its chance to reach the server before unlinking. Nothing on the base.
    virtual QCoro::Task<> _prepareUnlink();
    /// What the server still lacks of this device; none on the base.
    virtual std::optional<QString> _unlinkUploadBlocker() const;
    virtual QCoro::Task<> unlinkOnServer(QString workerId) = 0;
    /// Whether the server already has this device as unlinked.
    virtual QCoro::Task<bool> unlinkedOnServer() = 0;
    /// The back end's lookup of a DNI or RUC that no saved customer has.
    virtual QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) = 0;
    /// Stores the customer in the business's directory and answers it as stored; the base answers it
    /// unchanged.
    virtual QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker);
    /// Asks the back end for the sale's documents and answers its document list. The base invents the
    /// demonstration's document when the sale has none yet.
    virtual QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale);
    /// Asks the back end to issue the sale's document again and answers its new document list. The
    /// base invents it, refusing the same kind and customer as the current printable document.
    virtual QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                                  std::optional<CustomerSnapshot> customer,
                                                                  SaleDocumentKind kind, PosWorker worker);
    /// A demonstration document for the sale: a factura accepted at once, else a boleta ready to send,
    /// numbered by the demonstration's own counters.
    ElectronicDocument _demoDocument(const ClosedSale& sale, SaleDocumentKind kind,
                                     const std::optional<CustomerSnapshot>& customer);
    /// Asks the back end to withdraw the voided sale's electronic document; answers the sale's new
    /// document list, or none when there is nothing to withdraw. The base invents the withdrawal.
    virtual QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale);
    /// The withdrawal of a voided sale's document, started without waiting after the void was stored:
    /// its answer replaces the sale's documents and any failure is dropped, since the documents' nudge
    /// keeps the back end working on it.
    QCoro::Task<> _sendFiscalVoid(ClosedSale sale);
    /// Puts the document list on the sale, wherever it is kept (today's sales or an earlier session's),
    /// notifies and answers the updated sale.
    ClosedSale _replaceDocuments(const ClosedSale& sale, const QList<ElectronicDocument>& documents);
    /// Replaces the sale with that receipt id in the earlier sessions that hold it; a sale is replaced,
    /// never changed in place.
    void _replacePreviousSale(const ClosedSale& sale);
    /// A copy of the demonstration document with another status, void mode and void state, replaced
    /// by `replacedBy` when given; the QR text and the void message stay behind.
    static ElectronicDocument _demoCopy(const ElectronicDocument& document, ElectronicDocumentStatus status,
                                        std::optional<FiscalVoidMode> voidMode,
                                        std::optional<QString> voidState,
                                        std::optional<QString> replacedBy = std::nullopt);

    /// The recent payment alerts of the business as the worker may see them.
    virtual QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) = 0;
    /// Claims the alert for the ticket on the back end; answers who used it when it was taken.
    virtual QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                    QString workerId) = 0;
    /// The business's saved customers, sorted by name.
    const QList<Customer>& customers() const { return m_customers; }

    /// Stores the lockout as the device setting; nothing on the base.
    virtual void savePinLockout(const PinLockout& lockout);
    /// Stores the order counter as the device setting; nothing on the base.
    virtual void saveOrderCounter(const OrderNumberCounter& counter);
    /// The kitchen orders changed: a linked device recounts what waits for the kitchen display and
    /// delivers it, without waiting. Nothing on the base.
    virtual void kitchenOrdersChanged();
    /// Queues the kitchen papers of an order (the voided lines `itemIds` for a void paper), without
    /// waiting. Nothing on the base.
    virtual void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds);
    /// Asks the back end for the ticket's edit lock. Granted at once on the base.
    virtual QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId);
    /// Gives the ticket's edit lock back. Nothing on the base.
    virtual QCoro::Task<> unlockOnServer(QString ticketId);
    /// Stores this device's quick tabs. Kept in memory only on the base.
    virtual QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs);
    /// Stores the selected quick tab. Kept in memory only on the base.
    virtual QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id);
    /// The earlier sessions' sales since `since`, leaving out `currentSessionId`: on the base, those of
    /// the sessions that ended during this run.
    virtual QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                     QDateTime since);

    /// What tops the printed papers: a header holding only `businessName` on the base.
    virtual ReceiptHeader paperHeader() const;
    /// Sends a paper to the printer. The base prints nothing and answers the paper's preview.
    virtual QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper);
    /// Stores the printed documents' ids, without waiting. Kept in memory only on the base.
    virtual void storePrintedDocuments(QStringList ids);
    /// Stores this device's printer list and receipt print mode. Kept in memory only on the base.
    virtual QCoro::Task<> storePrinters(QList<PrinterConfig> printers);
    virtual QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode);
    /// Queues the reprint of each printer's lines, without waiting. Nothing on the base.
    virtual void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split);
    /// Pulses the cash drawer connected to the printer. Nothing on the base.
    virtual QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer);

    /// The preview printer of the demonstration: 58 mm, code page 850, no cutter and no role.
    static PrinterConfig previewPrinter();
    /// The printer for papers; the demonstration previews on `previewPrinter` when it has none.
    PrinterConfig _paperPrinter() const;
    /// The receipt paper of the sale: the nota de venta, or the copy of its printable electronic
    /// document; raises the `unprintableReason` otherwise.
    EscPosBuilder _receiptPaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy = false,
                                const std::optional<QString>& copyBy = std::nullopt) const;
    EscPosBuilder _saleNotePaper(const ClosedSale& sale, const PrinterConfig& printer, bool copy = false,
                                 const std::optional<QString>& copyBy = std::nullopt) const;
    /// Adds the sale's electronic document to the printed ones, the oldest leaving after 500.
    void _rememberPrinted(const ClosedSale& sale);
    /// The list with its order printer and category limits set right; the order never changes.
    static QList<PrinterConfig> _normalized(const QList<PrinterConfig>& printers);
    /// After a sale with a cash payment, pulses the drawer without waiting.
    void _openDrawerAfterSale(const ClosedSale& sale);
    /// Pulses the drawer; a failure becomes a print problem.
    QCoro::Task<> _pulseAfterSale(PrinterConfig printer);

    // Order alerts and inbox polling: the switches a configuration reload calls, the tick, and what
    // the back end answers.

    /// Turns the polling of that inbox on (polling it at once) or off (emptying it and its error)
    /// as the business's switch says, and keeps the inbox timer in step.
    void _updateQrPolling();
    void _updateDeliveryPolling();
    /// Runs the inbox timer while some inbox is polled and the model is not disposed.
    void _updateInboxTimer();
    /// One inbox tick: polls what is due unless the last poll is more recent than the period (one
    /// tick with the cash open, four without) minus half a tick.
    void _scheduledInbox();
    /// The combined poll of both inboxes, sharing the one under way.
    QCoro::Task<> _pollBoth();
    /// Both inboxes in one call; raises `UnsupportedError` where the back end has no such call.
    virtual QCoro::Task<PosInbox> fetchOrderInbox() = 0;
    virtual QCoro::Task<QList<QrOrder>> fetchQrInbox() = 0;
    virtual QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() = 0;
    /// The inbox error shown for a failed poll: a state error's own message (the services word lost
    /// connections so), else "No se pudo sincronizar: " and the error's text.
    virtual QString describePollFailure(std::exception_ptr error) const;

    // QR orders: the back end's answer and the order's forgetting.

    /// Accepts (with the ticket the lines go to) or rejects (with the reason) the order on the back end.
    virtual QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                    std::optional<QString> reason,
                                                    std::optional<QString> ticketId) = 0;
    /// Drops the order from the kept, ticket and accepted-here memories and from the inbox; notifies.
    void _forgetQrOrder(const QString& id);

    // Link orders: the guarded server steps and the inbox's bookkeeping.

    virtual QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                             QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                               QString workerId) = 0;
    /// Runs one server step on the order under its busy mark; a refused step forgets the order (unless
    /// it is being charged elsewhere) and raises `DeliveryMovedException`.
    QCoro::Task<DeliveryAnswer> _deliveryCall(DeliveryOrder order,
                                              std::function<QCoro::Task<DeliveryAnswer>()> step);
    void _forgetDelivery(const QString& id);
    /// Keeps the signature of what the screens show and notifies.
    void _deliveryChanged();
    /// Emits `deliveryNotice(text)` and notifies.
    void _deliveryNotice(const QString& text);
    /// For each listed order: id, status, unseen, loaded time, busy and loaded here; then the inbox
    /// error.
    QString _deliveryState() const;

    // Link orders charged here: the charge's part and the registration on the server.

    /// In the charge's queued step, once it closed a loaded link order: remembers and audits it.
    void _deliveryCharged(const DeliveryOrder& order, const ClosedSale& sale, const PosWorker& worker);
    /// After the charge's queued step: prints the link order's slip and registers it on the server.
    /// Never fails.
    QCoro::Task<> _printAndRegisterDelivery(DeliveryOrder order, ClosedSale sale, QString workerId);
    /// The sale of this cash session that charged the order: same order number, made after the order
    /// or less than 30 minutes before it on the same day.
    std::optional<ClosedSale> _deliverySale(const DeliveryOrder& order) const;
    /// The sales of this cash session that carry the order number of one of `orders`, by that number,
    /// newest first; what the checks of a whole inbox look the sales up in.
    QHash<QString, QList<ClosedSale>> _salesByOrderNumber(const QList<DeliveryOrder>& orders) const;
    /// Of `sales`, newest first and all with the order's number, the one that charged the order.
    static std::optional<ClosedSale> _chargeOf(const DeliveryOrder& order, const QList<ClosedSale>& sales);
    /// The registration of the order under way, or a new one.
    QCoro::Task<> _registerDelivery(DeliveryOrder order, QString ticketId, QString workerId);
    /// One registration attempt; never fails.
    QCoro::Task<> _takeDelivery(DeliveryOrder order, QString ticketId, QString workerId);
    /// The listed orders not forgotten that a sale with this device's receipt series charged.
    QList<std::pair<DeliveryOrder, ClosedSale>> _deliveryChargedHere() const;
    /// Registers the link orders charged here before unlinking, waiting for them a bounded time;
    /// never fails.
    QCoro::Task<> _registerDeliveriesNow();
    /// What forbids unlinking while link orders charged here are not registered on the server.
    std::optional<QString> _deliveryUnlinkBlocker() const;

    /// Runs `operation` (a callable answering a `QCoro::Task`) in the model's queue, after every
    /// operation queued before it and never inside this call; answers its own result or error.
    template <typename Operation> auto _serialized(Operation operation) {
        return m_queue.run(std::move(operation));
    }

    /// Returns when the worker holds the permission; otherwise raises `PosActionException(refusal)`.
    static void _require(const PosWorker& worker, Permission permission, const QString& refusal);

    /// Stores each order under its id, merged with the version already known.
    void _rememberKitchen(const QList<KitchenOrder>& orders);
    /// Keeps the sales of a session that ends as the newest earlier session of this run (at most 20).
    void _leaveSales(const std::optional<CashSession>& session, const QList<ClosedSale>& sales);
    /// Keeps the report of a session closed here as the newest (at most 50).
    void _rememberClosed(const CashSession& session);
    /// Of two last receipt numbers, the one to keep: `b` replaces `a` only when `a` is none, or when
    /// both are of one series and `b` is further on.
    static std::optional<ReceiptNumber> _newerReceipt(const std::optional<ReceiptNumber>& a,
                                                      const std::optional<ReceiptNumber>& b);
    /// One tick of the lease renewal: renews while the ticket was touched within the lease, else
    /// stops the timer and lets the lease run out.
    QCoro::Task<> renewLock(QString ticketId, QString workerId);
    /// Whether the renewal timer runs.
    bool lockRenewing() const;
    const TicketLockTimings& lockTimings() const { return m_lockTimings; }
    void setLockTimings(TicketLockTimings timings) { m_lockTimings = timings; }

    /// Same number of lines and, position by position, the same id and status.
    static bool _sameItems(const Ticket& a, const Ticket& b);
    /// The lines of `after` that were sent in `before`.
    static QList<TicketItem> _newlyVoided(const Ticket& before, const Ticket& after);
    /// The ticket's kitchen orders that change when these lines are voided, oldest first.
    QList<KitchenOrder> _voidInKitchen(const QString& ticketId, const QStringList& itemIds) const;
    /// Remembers the orders a void changed, tells the kitchen side and queues the void papers.
    void _afterKitchenVoid(const QList<KitchenOrder>& orders, const QStringList& itemIds);
    /// The present stock of the product or option the change names; none when not found.
    std::optional<StockLevel> _stockNow(const StockChange& change) const;

    /// The earlier session in `previousCashSales` that holds a sale with that receipt id.
    std::optional<PreviousCashSales> _previousCashWith(const QString& receiptId) const;

    /// The sessions whose sales left `sales` when a new session opened during this run, newest first.
    const QList<PreviousCashSales>& leftSales() const { return m_leftSales; }
    /// The reports of the sessions closed here during this run, newest first.
    const QList<CashReport>& closedReports() const { return m_closedReports; }
    const std::optional<ReceiptNumber>& lastReceipt() const { return m_lastReceipt; }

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
    /// In the queue: the accepted QR order's lines on its ticket as it stands now; refused when the
    /// saved ticket it was accepted for is no longer open.
    Ticket qrTicketToSave(const QString& orderId, const QString& table, const Ticket& base, bool baseSaved,
                          const QList<TicketItem>& lines);
    QCoro::Task<std::optional<Ticket>> runVoidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                   PosWorker worker, QString reason);
    QCoro::Task<Ticket> runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);
    QCoro::Task<CashSession> runOpenCash(Money amount, PosWorker worker);
    QCoro::Task<> runAddCashMovement(Money amount, CashMovementKind kind, QString reason, PosWorker worker);
    QCoro::Task<CashSession> runCloseCash(Money countedCash, std::optional<CashSignature> signature,
                                          PosWorker worker);
    QCoro::Task<ClosedSale> runVoidReceipt(ClosedSale sale, PosWorker authoriser,
                                           std::optional<FiscalVoidMode> mode, PosWorker worker,
                                           QString reason);
    QCoro::Task<Customer> runSaveCustomer(CustomerSnapshot customer, PosWorker worker);
    QCoro::Task<> _readPreviousSales();
    /// Stores the list normalised, then takes it over and notifies; a failed store changes nothing.
    QCoro::Task<> keepPrinters(QList<PrinterConfig> printers);

    /// Keeps the outcome of the queued load in `load` and forgets the load once it ended.
    QCoro::Task<> trackPreviousLoad(QCoro::Task<> read, std::shared_ptr<TaskOutcome<void>> load);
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

    /// Without a connection only the device that owns the ticket may edit it.
    TicketAccess _offlineAccess(const Ticket& ticket) const;
    /// Starts a new lease of the ticket's lock, renewed by a timer where the back end holds locks.
    void _holdLock(const QString& ticketId, const QString& workerId);
    /// Forgets the held lock without telling the back end; `lastTouch` stays.
    void _dropLockState();
    void stopLockTimer();

    // Order alerts and inbox polling.
    /// The poll of that kind under way, shared by every caller; forgotten when it ends.
    QCoro::Task<> _sharedPoll(std::shared_ptr<TaskOutcome<void>> PosData::*slot,
                              QCoro::Task<> (PosData::*run)());
    QCoro::Task<> trackPoll(std::shared_ptr<TaskOutcome<void>> PosData::*slot,
                            QCoro::Task<> (PosData::*run)(), std::shared_ptr<TaskOutcome<void>> outcome);
    QCoro::Task<> _runBoth();
    QCoro::Task<> _pollQr();
    QCoro::Task<> _pollDelivery();
    /// One poll of a single inbox: what its failure's log line says, its switch, polling flag, error,
    /// fetch hook, update and listed orders.
    template <typename Order>
    QCoro::Task<> _pollOne(QString failed, bool (PosData::*enabled)() const, bool PosData::*polling,
                           std::optional<QString> PosData::*error,
                           QCoro::Task<QList<Order>> (PosData::*fetch)(),
                           void (PosData::*update)(QList<Order>), QList<Order> (PosData::*listed)() const);
    void stopInboxTimer();

    // Link orders: the registration under way.
    QCoro::Task<> trackRegistration(QString orderId, QCoro::Task<> attempt,
                                    std::shared_ptr<TaskOutcome<void>> outcome);

    /// A link order charged here and not yet registered on the server.
    struct PendingDeliveryRegistration {
        DeliveryOrder order;
        QString ticketId;
        QString workerId;
    };

    std::shared_ptr<const Clock> m_clock;
    OperationQueue m_queue;

    bool m_disposed = false;
    QHash<QString, KitchenOrder> m_kitchenOrders;
    QList<PrinterConfig> m_printers;
    ReceiptPrintMode m_receiptPrintMode = ReceiptPrintMode::ask;
    /// Oldest first.
    QStringList m_printedDocumentIds;
    QList<CatalogTab> m_catalogTabs;
    std::optional<QString> m_selectedTabId;
    std::optional<QString> m_lockedTicketId;
    QPointer<QTimer> m_lockTimer;
    TicketLockTimings m_lockTimings;
    QDateTime m_lockUntil = QDateTime::fromMSecsSinceEpoch(0);
    QDateTime m_lastTouch = QDateTime::fromMSecsSinceEpoch(0);
    PinLockout m_pinLockout;
    std::optional<OrderNumberCounter> m_orderCounter;
    std::optional<CashSession> m_cashSession;
    QList<Ticket> m_openTickets;
    /// Newest first.
    QList<ClosedSale> m_sales;
    std::optional<ReceiptNumber> m_lastReceipt;
    std::optional<Ticket> m_currentTicket;
    std::optional<QString> m_readOnlyReason;
    QList<CashReport> m_closedReports;
    QList<PreviousCashSales> m_previousSales;
    bool m_previousLoaded = false;
    std::shared_ptr<TaskOutcome<void>> m_previousLoad;
    QList<PreviousCashSales> m_leftSales;
    QList<QrOrder> m_qrInbox;
    QHash<QString, QrOrder> m_qrKept;
    QHash<QString, QString> m_qrTickets;
    QSet<QString> m_qrAnswered;
    QList<DeliveryOrder> m_deliveryInbox;
    QString m_deliverySignature;
    QSet<QString> m_deliveryBusy;
    QSet<QString> m_deliverySeen;
    QSet<QString> m_deliveryForgotten;
    QHash<QString, DeliveryOrder> m_deliveryLoaded;
    QHash<QString, DeliveryOrder> m_deliveryBySale;
    QHash<QString, PendingDeliveryRegistration> m_deliveryPending;
    QSet<QString> m_deliveryTaken;
    QHash<QString, QString> m_deliveryPlaces;
    std::optional<PosWorker> m_worker;
    QHash<QString, std::shared_ptr<TaskOutcome<void>>> m_deliveryRegistrations;
    QList<Customer> m_customers;
    int m_demoFacturaCount = 0;
    int m_demoBoletaCount = 0;
    std::optional<bool> m_paymentAlertsActive;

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
    /// The orders whose accept this device got answered ok and whose save has not succeeded yet.
    QSet<QString> m_qrAcceptedHere;
};

} // namespace tepali
