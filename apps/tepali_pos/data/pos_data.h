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
#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/sync_figures.h"
#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/operation_queue.h"
#include "apps/tepali_pos/data/tickets/pos_table.h"
#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "apps/tepali_pos/data/tickets/stock_level.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "apps/tepali_pos/data/void_request.h"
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

namespace tepali {

class OrderInbox;
class PosCustomers;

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
    /// The business's saved customers. Their changes are the model's `changed()` too.
    PosCustomers& customers() { return *m_customers; }
    const PosCustomers& customers() const { return *m_customers; }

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
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) {
        return m_backend->cashHistory(std::move(before), std::move(worker));
    }
    /// The reports of the open session and of those closed here during this run, opened before
    /// `before` (all without it), newest first.
    CashHistoryPage historyOfThisRun(const std::optional<QDateTime>& before) const;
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

    /// Voids the request's sale with its reason, giving one refund per payment method out of the session
    /// open now, whichever session the sale was charged on. A sale of an earlier session first waits,
    /// outside the queue, at most 5 s for the other devices' operations. Answers the voided sale. Queued.
    QCoro::Task<ClosedSale> voidReceipt(VoidRequest request);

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
    QCoro::Task<QStringList> installedWindowsPrinters() { return m_backend->installedWindowsPrinters(); }
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() {
        return m_backend->pairedBluetoothPrinters();
    }
    QCoro::Task<> testPrinter(PrinterConfig printer) { return m_backend->testPrinter(std::move(printer)); }
    bool supportsWindowsPrinters() const { return m_backend->supportsWindowsPrinters(); }
    bool supportsBluetoothPrinters() const { return m_backend->supportsBluetoothPrinters(); }

    // The kitchen-display link.

    KitchenConnection kitchenConnection() const { return m_backend->kitchenConnection(); }
    void searchKitchen() { return m_backend->searchKitchen(); }
    QCoro::Task<> setKitchenAddress(QString text) { return m_backend->setKitchenAddress(std::move(text)); }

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
    QStringList unlinkLosses() const;

    // Kitchen papers and the cash drawer.

    /// A linked device whose kitchen orders go to paper at all, with an order printer.
    bool canReprintKitchen() const;
    /// The display's categories as kitchen routing takes them: none when every order goes to paper.
    std::optional<QStringList> paperScreenCategories() const;
    /// Prints the order's active lines again on the printers that print them.
    QCoro::Task<> reprintKitchenOrder(KitchenOrder order, PosWorker worker);
    QCoro::Task<> retryPrints() { return m_backend->retryPrints(); }
    int pendingPrints() const { return m_backend->pendingPrints(); }
    int failedPrints() const { return m_backend->failedPrints(); }
    /// Pulses the drawer and answers the text to show.
    QCoro::Task<QString> openCashDrawer(PosWorker worker);
    /// Emits `printProblem(text)` and notifies.
    void notifyPrintProblem(const QString& text);

    // What a linked device restores at start, and whether it can still reach the server.

    /// Takes the stored order counter over.
    void restoreOrderCounter(OrderNumberCounter counter);
    /// Takes the stored receipt print mode over.
    void restoreReceiptMode(ReceiptPrintMode mode);
    bool hasBackendSession() const { return m_backend->hasBackendSession(); }
    std::optional<SyncFigures> syncFigures() const { return m_backend->syncFigures(); }
    std::optional<QString> photoUrl(const Product& product) const { return m_backend->photoUrl(product); }

    // State.

    const QHash<QString, KitchenOrder>& kitchenOrders() const { return m_kitchenOrders; }
    const QList<PrinterConfig>& printers() const { return m_printers; }
    ReceiptPrintMode receiptPrintMode() const { return m_receiptPrintMode; }
    const QList<CatalogTab>& catalogTabs() const { return m_catalogTabs; }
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
    /// A kitchen paper, a link order's slip or the cash drawer failed (`notifyPrintProblem`).
    void printProblem(const QString& text);
    /// The model put a link order on the ticket under edit: the sale destination comes to the front.
    void goHomeAsked();
    /// The model replaced or dropped the ticket under edit, as `currentTicket` now holds it, with the
    /// message that goes with the change when there is one.
    void currentTicketReplaced(const std::optional<QString>& notice);

protected:
    // Hooks the model's own operations call.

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
    QCoro::Task<std::optional<Ticket>> runVoidItem(Ticket ticket, QString itemId, PosWorker authorizer,
                                                   PosWorker worker, QString reason);
    QCoro::Task<Ticket> runVoidTicket(Ticket ticket, PosWorker authorizer, PosWorker worker, QString reason);
    QCoro::Task<CashSession> runOpenCash(Money amount, PosWorker worker);
    QCoro::Task<> runAddCashMovement(Money amount, CashMovementKind kind, QString reason, PosWorker worker);
    QCoro::Task<CashSession> runCloseCash(Money countedCash, std::optional<CashSignature> signature,
                                          PosWorker worker);
    QCoro::Task<ClosedSale> runVoidReceipt(VoidRequest request);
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

    PosBackend* m_backend;
    std::shared_ptr<const Clock> m_clock;
    OperationQueue m_queue;
    PinSignIn m_signIn;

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
    std::optional<PosWorker> m_worker;
    /// Last, so that they go before the queue and the state they reach through the model.
    std::unique_ptr<PosCustomers> m_customers;
    std::unique_ptr<OrderInbox> m_inbox;
};

} // namespace tepali
