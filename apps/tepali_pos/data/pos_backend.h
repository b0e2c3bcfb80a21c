#pragma once

#include <exception>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "apps/tepali_pos/data/sync_figures.h"
#include "apps/tepali_pos/data/tickets/pos_table.h"
#include "apps/tepali_pos/data/tickets/ticket_lock.h"
#include "tepali_core/cash/cash_report.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/catalog/catalog.h"
#include "tepali_core/catalog/catalog_tab.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/events/events.h"
#include "tepali_core/events/stock.h"
#include "tepali_core/inbox/delivery_order.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/inbox/qr_order.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_core/sale/closed_sale.h"
#include "tepali_core/sale/discount.h"
#include "tepali_core/sale/numbering.h"
#include "tepali_core/staff/pin_lockout.h"
#include "tepali_data/services/pos_inbox.h"

namespace tepali {

class PosData;

/// What differs between a device linked to a business and the in-memory demonstration: where the
/// business's configuration comes from, how the model's decisions are stored, and what the server,
/// the printers and the kitchen link answer. `PosData` keeps the state, the queue and the refusals,
/// and asks its back end for everything else; the back end decides nothing the model decides.
class PosBackend {
public:
    virtual ~PosBackend() = default;
    /// Called once, at the end of the constructor of the model that owns this back end: the back end
    /// keeps the model to read its state and to run the steps it brings in.
    virtual void attach(PosData& model) = 0;
    /// Stops the back end's timers, links and late work; the model calls it once, when it is
    /// disposed, before it goes quiet.
    virtual void shutDown() = 0;
    /// Keeps what the back end remembers of the worker who signed in: a linked device stores him for
    /// the order alerts of its next run.
    virtual void workerSignedIn(const PosWorker& worker) = 0;

    // The business, its catalogue and its staff, as this device knows them.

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
    /// The worker whose PIN this is; none when no worker has it.
    virtual QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) = 0;
    /// The floor plan's tables in the business's order.
    virtual QList<PosTable> tables() const = 0;
    /// The catalogue's products with their current stock and availability, in catalogue order.
    virtual QList<Product> products() const = 0;
    /// The name of the worker with that id; "Trabajador" when there is none.
    virtual QString workerName(const QString& id) const = 0;

    // Bringing other devices' work in.

    /// Reloads the business configuration.
    virtual QCoro::Task<> refresh() = 0;
    /// Some worker of the business works as a waiter (`PosWorker::waiterLike`).
    virtual bool hasActiveWaiter() const = 0;
    /// Brings in the operations of the other devices; completes at once where there is no sync.
    virtual QCoro::Task<> syncOperationsNow() = 0;

    // This device's numbering, documents and kitchen output.

    /// The receipt series of this device (a capital letter and two digits); none when it has none.
    virtual std::optional<QString> receiptSeries() const = 0;
    /// The letter of this device's daily order numbers.
    virtual QString orderLetter() const = 0;
    /// The documents the business issues at a charge.
    virtual DocumentSettings chargeDocuments() const = 0;
    /// The business's kitchen output: "printer" sends every kitchen order to paper, "screen" to the
    /// kitchen display, anything else splits them by the display's categories. "screen" in the demonstration.
    virtual QString kitchenOutput() const = 0;
    /// The categories the kitchen display shows; none (everything) in the demonstration.
    virtual std::optional<QSet<QString>> kitchenScreenCategories() const = 0;

    // The cash history beyond this run.

    /// The reports of sessions opened before `before` (all without it), newest first.
    virtual QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) = 0;

    // Order alerts and inboxes.

    /// The worker who last signed in on this device: in the demonstration, the model's `worker`.
    virtual std::optional<PosWorker> alertsWorker() const = 0;
    /// Whether the business takes QR orders and link orders; neither in the demonstration.
    virtual bool qrOrdersEnabled() const = 0;
    virtual bool deliveryEnabled() const = 0;
    /// The link orders a poll takes straight into the inbox, whatever the business's switch says:
    /// the demonstration's own, which no server lists; none on a linked device, which polls its server.
    virtual std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const = 0;

    // Printers and the kitchen-display link.

    /// The printers installed in the Windows spooler, for the printer dialog. The demonstration uses
    /// no real printer: it refuses, and so do the two below.
    virtual QCoro::Task<QStringList> installedWindowsPrinters() = 0;
    /// The paired Bluetooth printers, in the bridge's order.
    virtual QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() = 0;
    /// Prints the test page on the printer.
    virtual QCoro::Task<> testPrinter(PrinterConfig printer) = 0;
    /// Whether this platform reaches the printers of the Windows spooler; never in the demonstration.
    virtual bool supportsWindowsPrinters() const = 0;
    /// Whether this platform reaches paired Bluetooth printers; never in the demonstration.
    virtual bool supportsBluetoothPrinters() const = 0;
    /// The link as the settings show it; not used in the demonstration.
    virtual KitchenConnection kitchenConnection() const = 0;
    /// Asks the kitchen-display client to look for the display now. Nothing in the demonstration.
    virtual void searchKitchen() = 0;
    /// Keeps the display address typed on this device, a blank text clearing it. A text that is no
    /// address is refused and changes nothing; the demonstration keeps nothing.
    virtual QCoro::Task<> setKitchenAddress(QString text) = 0;

    // Kitchen papers on their way.

    /// Retries the kitchen papers that failed. Nothing in the demonstration.
    virtual QCoro::Task<> retryPrints() = 0;
    /// The kitchen papers waiting to print and those that failed; 0 in the demonstration.
    virtual int pendingPrints() const = 0;
    virtual int failedPrints() const = 0;

    // The link with the backend.

    /// Whether the device still holds its backend session; always in the demonstration. Without one nothing
    /// of this device can reach the server again.
    virtual bool hasBackendSession() const = 0;
    /// How a linked device's copies stand against the backend; none in the demonstration, which has
    /// no backend.
    virtual std::optional<SyncFigures> syncFigures() const = 0;
    /// The public address of `product`'s photo; none for a product without one, and in the
    /// demonstration, which keeps no photos.
    virtual std::optional<QString> photoUrl(const Product& product) const = 0;

    // Storing what the model's operations decided.

    /// Stores the event (linked device) or applies its stock change (demonstration).
    virtual QCoro::Task<> persist(PosEvent event) = 0;
    /// Stores a stock change and answers the new count.
    virtual QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) = 0;
    virtual QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) = 0;

    // Unlinking this device.

    /// Gives pending work its chance to reach the server before unlinking. Nothing in the demonstration.
    virtual QCoro::Task<> prepareUnlink() = 0;
    /// What the server still lacks of this device; none in the demonstration.
    virtual std::optional<QString> unlinkUploadBlocker() const = 0;
    /// What unlinking now would lose of the changes stored here, beyond what the model itself lists: a
    /// linked device without its backend session names the changes that will never reach the server.
    /// None in the demonstration.
    virtual QStringList uploadLosses() const = 0;
    virtual QCoro::Task<> unlinkOnServer(QString workerId) = 0;
    /// Whether the server already has this device as unlinked.
    virtual QCoro::Task<bool> unlinkedOnServer() = 0;

    // Customers and electronic documents.

    /// The back end's lookup of a DNI or RUC that no saved customer has.
    virtual QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) = 0;
    /// Stores the customer in the business's directory and answers it as stored; the demonstration answers
    /// it unchanged.
    virtual QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) = 0;
    /// Asks the back end for the sale's documents and answers its document list. The demonstration invents
    /// its document when the sale has none yet.
    virtual QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) = 0;
    /// Asks the back end to issue the sale's document again and answers its new document list. The
    /// demonstration invents it, refusing the same kind and customer as the current printable document.
    virtual QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                                  std::optional<CustomerSnapshot> customer,
                                                                  SaleDocumentKind kind,
                                                                  PosWorker worker) = 0;
    /// Asks the back end to withdraw the voided sale's electronic document; answers the sale's new
    /// document list, or none when there is nothing to withdraw. The demonstration invents the withdrawal.
    virtual QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) = 0;

    // Payment alerts.

    /// The recent payment alerts of the business as the worker may see them.
    virtual QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) = 0;
    /// Claims the alert for the ticket on the back end; answers who used it when it was taken.
    virtual QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                                    QString workerId) = 0;

    // Device settings, locks on the server and the kitchen side of a send.

    /// Stores the lockout as the device setting; nothing in the demonstration.
    virtual void savePinLockout(const PinLockout& lockout) = 0;
    /// Stores the order counter as the device setting; nothing in the demonstration.
    virtual void saveOrderCounter(const OrderNumberCounter& counter) = 0;
    /// The kitchen orders changed: a linked device recounts what waits for the kitchen display and
    /// delivers it, without waiting. Nothing in the demonstration.
    virtual void kitchenOrdersChanged() = 0;
    /// Queues the kitchen papers of an order (the voided lines `itemIds` for a void paper), without
    /// waiting. Nothing in the demonstration.
    virtual void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                              const QStringList& itemIds) = 0;
    /// Asks the back end for the ticket's edit lock. Granted at once in the demonstration.
    virtual QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) = 0;
    /// Gives the ticket's edit lock back. Nothing in the demonstration.
    virtual QCoro::Task<> unlockOnServer(QString ticketId) = 0;
    /// Stores this device's quick tabs. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) = 0;
    /// Stores the selected quick tab. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) = 0;

    // Earlier sessions' sales.

    /// The earlier sessions' sales since `since`, leaving out `currentSessionId`: in the demonstration,
    /// those of the sessions that ended during this run.
    virtual QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                     QDateTime since) = 0;

    // Papers and the cash drawer.

    /// What tops the printed papers.
    virtual ReceiptHeader paperHeader() const = 0;
    /// Sends a paper to the printer. The demonstration prints nothing and answers the paper's
    /// preview.
    virtual QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) = 0;
    /// Stores the printed documents' ids, without waiting. Kept in memory only in the demonstration.
    virtual void storePrintedDocuments(QStringList ids) = 0;
    /// Stores this device's printer list and receipt print mode. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storePrinters(QList<PrinterConfig> printers) = 0;
    virtual QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) = 0;
    /// Queues the reprint of each printer's lines, without waiting. Nothing in the demonstration.
    virtual void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) = 0;
    /// Pulses the cash drawer connected to the printer. Nothing in the demonstration.
    virtual QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) = 0;

    // The order inboxes on the server.

    /// Both inboxes in one call; raises `UnsupportedError` where the back end has no such call.
    virtual QCoro::Task<PosInbox> fetchOrderInbox() = 0;
    virtual QCoro::Task<QList<QrOrder>> fetchQrInbox() = 0;
    virtual QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() = 0;
    /// The inbox error shown for a failed poll: a state error's own message (the services word lost
    /// connections so), else "No se pudo sincronizar: " and the error's text.
    virtual QString describePollFailure(std::exception_ptr error) const = 0;
    /// Accepts (with the ticket the lines go to) or rejects (with the reason) the order on the back end.
    virtual QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                                    std::optional<QString> reason,
                                                    std::optional<QString> ticketId) = 0;
    virtual QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                             QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) = 0;
    virtual QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                               QString workerId) = 0;
};

} // namespace tepali
