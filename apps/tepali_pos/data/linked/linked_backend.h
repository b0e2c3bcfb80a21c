#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/pos_printing.h"
#include "tepali_core/base/json.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/catalog/catalog_snapshot.h"
#include "tepali_data/device/device_identity.h"
#include "tepali_data/kitchen/kitchen_client.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"
#include "tepali_data/kitchen/lan_network.h"
#include "tepali_data/mirror/sync_puller.h"
#include "tepali_data/staff/pin_verifier.h"
#include "tepali_data/staff/staff_credential.h"

namespace tepali {

class AvailabilityService;
class CashHistorySource;
class CatalogRepository;
class CustomerDirectory;
class DeliveryOrdersService;
class DeviceSettingsStore;
class DeviceUnlinker;
class EInvoiceService;
class MirrorStore;
class OperationsPuller;
class OperationsStore;
class OpsPullSource;
class OutboxRepository;
class PaymentAlertsService;
class PosInboxService;
class QrOrdersService;
class StaffRepository;
class StockService;
class SyncEngine;
class TepaliLocalDatabase;
class TicketLocks;

/// The periods and bounded waits of a linked device; tests shorten them.
struct LinkedBackendTimings {
    std::chrono::milliseconds configTick{std::chrono::seconds(60)};
    std::chrono::milliseconds operationsTick{std::chrono::seconds(15)};
    /// How old the last full configuration download may get before the next pull is a full one.
    std::chrono::seconds fullPullAge{std::chrono::hours(12)};
    /// The wait for pending uploads before unlinking, before releasing a ticket lock and before
    /// reading the cash history.
    std::chrono::milliseconds unlinkUploadWait{std::chrono::seconds(60)};
    std::chrono::milliseconds unlockUploadWait{std::chrono::seconds(10)};
    std::chrono::milliseconds historyUploadWait{std::chrono::seconds(5)};
};

/// Which printers this platform reaches.
struct PrinterPlatform {
    bool windows = false;
    bool bluetooth = false;

    /// Windows printers on Windows, Bluetooth ones on Android, neither elsewhere.
    static PrinterPlatform current();
};

/// What a linked device's back end is built from: start-up gives the backend's services over the
/// device's session; tests give the same services over the test backend on loopback.
struct LinkedBackendParts {
    std::shared_ptr<TepaliLocalDatabase> database;
    DeviceIdentity identity;
    /// The configuration pull and the upload of pending operations.
    std::shared_ptr<SyncPuller> configPuller;
    std::shared_ptr<SyncEngine> syncEngine;
    /// The other devices' operations; without it the back end runs no operations sync.
    std::shared_ptr<OpsPullSource> opsPullSource;
    std::shared_ptr<TicketLocks> ticketLocks;
    std::shared_ptr<AvailabilityService> availability;
    std::shared_ptr<StockService> stock;
    std::shared_ptr<EInvoiceService> invoicing;
    std::shared_ptr<CashHistorySource> cashHistory;
    std::shared_ptr<DeviceUnlinker> unlinker;
    std::shared_ptr<PaymentAlertsService> paymentAlerts;
    /// The order inboxes: both in one call, and each apart with the answers to its orders.
    std::shared_ptr<PosInboxService> inbox;
    std::shared_ptr<QrOrdersService> qrOrders;
    std::shared_ptr<DeliveryOrdersService> deliveryOrders;
    /// Whether the device still holds its backend session (`BackendClient::hasSession`); without it
    /// the device counts as holding one.
    std::function<bool()> hasSession;
    /// The public address of a product photo from its image path.
    std::function<QString(const QString&)> photoUrl;
    /// The printer transports, the report's destination and the spooler's timing; the back end sets the
    /// database and the business.
    PosPrintingParts printing{};
    PrinterPlatform printerPlatform = PrinterPlatform::current();
    LinkedBackendTimings timings{};
    /// How the kitchen-display client looks for the display on the network, and its waits.
    KitchenScanner kitchenScanner = KitchenScanner::standard();
    KitchenClientTimings kitchenTimings{};
    std::shared_ptr<const Clock> clock = Clock::system();
};

/// The back end of a device linked to a business: the model's state lives in the encrypted local
/// database, the business configuration comes from the mirror that the configuration pull fills,
/// every change is stored with its operations for the server and uploaded, and the other devices'
/// operations come in through the operations sync. It lives and dies with the model that owns it.
class LinkedBackend : public PosBackend,
                      public BusinessBackend,
                      public StoringBackend,
                      public TicketsBackend,
                      public TicketLocksBackend,
                      public KitchenBackend,
                      public CashBackend,
                      public CatalogueBackend,
                      public InboxBackend,
                      public PrintersBackend,
                      public InvoicingBackend,
                      public CustomerDirectoryBackend,
                      public DeviceUnlinkingBackend {
public:
    explicit LinkedBackend(LinkedBackendParts parts);
    ~LinkedBackend() override;

    // Every part is this one back end.

    BusinessBackend& business() override { return *this; }
    StoringBackend& storing() override { return *this; }
    TicketsBackend& tickets() override { return *this; }
    TicketLocksBackend& ticketLocks() override { return *this; }
    KitchenBackend& kitchen() override { return *this; }
    CashBackend& cash() override { return *this; }
    CatalogueBackend& catalogue() override { return *this; }
    InboxBackend& inbox() override { return *this; }
    PrintersBackend& printers() override { return *this; }
    InvoicingBackend& invoicing() override { return *this; }
    CustomerDirectoryBackend& customerDirectory() override { return *this; }
    DeviceUnlinkingBackend& unlinking() override { return *this; }

    /// Keeps the model and builds the printing over it.
    void attach(PosData& model) override;
    /// Restores the device's state from its file and starts the timers; an error reaches the caller,
    /// which disposes the model.
    QCoro::Task<> start();
    /// Stops the timers, the kitchen link and the printing.
    void shutDown() override;

    // The business configuration, from the mirror.

    bool isDemo() const override { return false; }
    QString deviceId() const override;
    QString deviceNameOf(const std::optional<QString>& deviceId) const override;
    /// The catalogue's business name, else the identity's.
    QString businessName() const override;
    QList<ProductCategory> categories() const override;
    QList<PaymentMethod> paymentMethods() const override;
    QList<Discount> discounts() const override;
    QList<PosTable> tables() const override;
    QList<Product> products() const override;
    QString workerName(const QString& id) const override;
    bool hasActiveWaiter() const override;
    std::optional<QString> receiptSeries() const override;
    /// The identity's letter; "A" when it has none.
    QString orderLetter() const override;
    DocumentSettings chargeDocuments() const override;
    QString kitchenOutput() const override;
    std::optional<QSet<QString>> kitchenScreenCategories() const override;
    bool supportsWindowsPrinters() const override;
    bool supportsBluetoothPrinters() const override;

    const DeviceIdentity& identity() const { return m_identity; }
    /// Some worker can sign in; start-up waits for a first configuration pull while there is none.
    bool hasStaff() const { return !m_staff.isEmpty(); }
    const std::optional<ReceiptHeader>& receiptHeader() const { return m_receiptHeader; }
    const std::optional<QString>& lanKey() const { return m_lanKey; }
    bool otherActivePos() const { return m_otherActivePos; }
    bool hasKitchenDevice() const { return m_hasKitchenDevice; }
    const QList<KitchenEndpoint>& kitchenEndpoints() const { return m_kitchenEndpoints; }
    const std::optional<QString>& alertsWorkerId() const { return m_alertsWorkerId; }
    bool qrOrdersEnabled() const override { return m_qrOrdersEnabled; }
    bool deliveryEnabled() const override { return m_deliveryEnabled; }
    /// None: the link orders come from the server's inbox.
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override { return std::nullopt; }
    /// The staff member stored as the last to sign in here; none when he left the staff.
    std::optional<PosWorker> alertsWorker() const override;
    std::optional<QString> photoUrl(const Product& product) const override;
    std::optional<SyncFigures> syncFigures() const override;

    // The configuration pull.

    /// A configuration pull now, followed by an operations sync.
    QCoro::Task<> refresh() override;
    /// A configuration pull: only the tables announced above their cursors when `seqs` is given and
    /// no full pull is due, every table otherwise. Dropped while one runs.
    QCoro::Task<> _refreshConfig(std::optional<ConfigSequences> seqs = std::nullopt,
                                 bool thenOperations = true);
    /// Rebuilds the configuration state from the mirror.
    QCoro::Task<> _reload();
    /// The configuration timer's tick, which nobody waits for; tests call it and wait for its pull.
    QCoro::Task<> _scheduledRefresh();
    bool refreshing() const { return m_refreshing; }
    const std::optional<QDateTime>& configSyncedAt() const { return m_configSyncedAt; }
    const std::optional<QString>& configError() const { return m_configError; }

    // Uploading the operations stored here.

    /// Starts an upload, or joins the one running (which then runs once more); completes when it
    /// ended and never fails: a failure ends in `uploadError`.
    QCoro::Task<> uploadPending();
    /// The texts of an upload's and of a sync's failure.
    static QString describeUploadError(const std::exception& error);
    static QString describeSyncError(const std::exception& error);
    /// Re-reads the pending and refused counts.
    QCoro::Task<> _refreshUploadCounts();
    qint64 pendingUploads() const { return m_pendingUploads; }
    qint64 rejectedUploads() const { return m_rejectedUploads; }
    const std::optional<QString>& lastRejection() const { return m_lastRejection; }
    const std::optional<QString>& uploadError() const { return m_uploadError; }
    const std::optional<QDateTime>& uploadedAt() const { return m_uploadedAt; }

    // The operations sync.

    /// Starts an operations sync, or joins the one running.
    QCoro::Task<> syncOperationsNow() override;
    /// The operations timer's tick, which nobody waits for; tests call it and wait for its sync.
    QCoro::Task<> _scheduledOperations();
    const std::optional<QDateTime>& opsSyncStartedAt() const { return m_opsSyncStartedAt; }
    const std::optional<QDateTime>& opsPulledAt() const { return m_opsPulledAt; }
    const std::optional<QString>& opsError() const { return m_opsError; }
    const std::optional<ConfigSequences>& changedTables() const { return m_changedTables; }

    // The kitchen-display link.

    KitchenConnection kitchenConnection() const override;
    void searchKitchen() override;
    /// Stores the trimmed address with its host in plain decimal, rebuilds the link and searches now.
    QCoro::Task<> setKitchenAddress(QString text) override;
    /// This device's kitchen orders of the last three hours still waiting for the display.
    int kitchenWaiting() const { return m_kitchenWaiting; }
    /// The running client; none while the link is not used.
    const KitchenClient* kitchenClient() const { return m_kitchenClient.get(); }
    /// Builds, keeps or stops the client as the key, the kitchen devices, the typed address and the
    /// kitchen output say.
    void _updateKitchenLink();
    void _stopKitchen();
    /// The addresses the client tries first: the typed one, the last that answered, the announced ones.
    QCoro::Task<QList<KitchenEndpoint>> _kitchenEndpoints();
    /// Stores the display's versions and merges them into the model.
    QCoro::Task<> _onKitchenOrders(QList<KitchenOrder> orders);
    /// Recounts `kitchenWaiting`; a failure keeps the old count.
    QCoro::Task<> _refreshWaiting();

    // Unlinking.

    /// Without a backend session, the operations that will never reach the server.
    QStringList uploadLosses() const override;
    bool hasBackendSession() const override;

    // Linked bodies the screens call.

    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;
    /// Remembers the worker for the order alerts, stored as "alerts_last_worker".
    void workerSignedIn(const PosWorker& worker) override;
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) override;
    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    QCoro::Task<> retryPrints() override;
    int pendingPrints() const override;
    int failedPrints() const override;
    /// The last call of the invoicing function's processing made here.
    const std::optional<QDateTime>& documentsNudgedAt() const { return m_documentsNudgedAt; }
    /// After each operations sync: asks the back end to process the business's pending documents
    /// when some are on their way or it is time again; failures are dropped.
    QCoro::Task<> _processDocuments();

    /// The `PosWorker` of a staff credential.
    static PosWorker _posWorker(const StaffCredential& credential);
    /// The texts of a JSON array text; an empty list for anything else.
    static QStringList _decodeIds(const std::optional<QString>& text);

    QCoro::Task<> persist(PosEvent event) override;
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    QCoro::Task<> prepareUnlink() override;
    std::optional<QString> unlinkUploadBlocker() const override;
    QCoro::Task<> unlinkOnServer(QString workerId) override;
    QCoro::Task<bool> unlinkedOnServer() override;
    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override;
    QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) override;
    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override;
    QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                          std::optional<CustomerSnapshot> customer,
                                                          SaleDocumentKind kind, PosWorker worker) override;
    QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) override;
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) override;
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override;
    QCoro::Task<PosInbox> fetchOrderInbox() override;
    QCoro::Task<QList<QrOrder>> fetchQrInbox() override;
    QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() override;
    /// A service's own sentence as it is; any other failure in the sync's wording.
    QString describePollFailure(std::exception_ptr error) const override;
    QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                            std::optional<QString> reason,
                                            std::optional<QString> ticketId) override;
    QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                     QString workerId) override;
    QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                       QString workerId) override;
    void savePinLockout(const PinLockout& lockout) override;
    void saveOrderCounter(const OrderNumberCounter& counter) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;
    ReceiptHeader paperHeader() const override;
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;

private:
    /// Adds the event's stock change to the mirrored rows and reloads the catalogue; failures drop.
    QCoro::Task<> _applyStock(StockDelta delta);
    /// Re-reads `pendingUploads` after a change was stored; a failure keeps the last count.
    QCoro::Task<> recountPending();
    /// One upload run, repeated while asked again.
    QCoro::Task<> _runUploads();
    QCoro::Task<> _syncOperations();
    /// The queued step after a pull that applied operations: the stored working set taken over.
    QCoro::Task<> applyPulledOperations();
    /// Starts `body` as the run kept in `slot` until it ends; its callers wait with `settledOf`.
    std::shared_ptr<TaskOutcome<void>> startShared(std::shared_ptr<TaskOutcome<void>> LinkedBackend::*slot,
                                                   QCoro::Task<> (LinkedBackend::*body)());
    /// Waits for the end of a shared run; none is already over.
    static QCoro::Task<> settledOf(std::shared_ptr<TaskOutcome<void>> outcome);
    /// Sets the fields on a mirrored row and reloads the catalogue from the mirror.
    QCoro::Task<> patchMirror(QString table, QString id, Json fields);
    /// The upload, waited for at most `limit`.
    QCoro::Task<> uploadWithin(std::chrono::milliseconds limit);
    /// Reloads the catalogue from the mirror and notifies.
    QCoro::Task<> reloadCatalog();
    /// Reads the order counter stored under this device's letter.
    QCoro::Task<> _restoreOrderCounter();
    /// Writes a device setting without waiting; a failure is only logged.
    void writeSetting(const QString& name, const QString& value);
    void stopTimers();

    /// The model that owns this back end, from `attach` on; a body looks for it after each wait, since
    /// this back end goes with it.
    PosData* m_model = nullptr;
    std::shared_ptr<const Clock> m_clock;
    DeviceIdentity m_identity;
    std::shared_ptr<TepaliLocalDatabase> m_database;
    std::shared_ptr<SyncPuller> m_configPuller;
    std::shared_ptr<SyncEngine> m_syncEngine;
    std::shared_ptr<TicketLocks> m_ticketLocks;
    std::shared_ptr<AvailabilityService> m_availability;
    std::shared_ptr<StockService> m_stock;
    std::shared_ptr<EInvoiceService> m_invoicing;
    std::shared_ptr<CashHistorySource> m_cashHistory;
    std::shared_ptr<DeviceUnlinker> m_unlinker;
    std::shared_ptr<PaymentAlertsService> m_paymentAlerts;
    std::shared_ptr<PosInboxService> m_inbox;
    std::shared_ptr<QrOrdersService> m_qrOrders;
    std::shared_ptr<DeliveryOrdersService> m_deliveryOrders;
    std::function<bool()> m_hasSession;
    std::function<QString(const QString&)> m_photoUrl;
    PrinterPlatform m_printerPlatform;
    LinkedBackendTimings m_timings;
    KitchenScanner m_kitchenScanner;
    KitchenClientTimings m_kitchenTimings;

    std::shared_ptr<DeviceSettingsStore> m_settings;
    std::shared_ptr<MirrorStore> m_mirror;
    std::shared_ptr<CatalogRepository> m_catalogRepository;
    std::shared_ptr<StaffRepository> m_staffRepository;
    std::shared_ptr<OutboxRepository> m_outbox;
    std::shared_ptr<CustomerDirectory> m_customerDirectory;
    std::shared_ptr<OperationsStore> m_operations;
    std::shared_ptr<OperationsPuller> m_operationsPuller;
    /// Built over the model once it is attached.
    std::unique_ptr<PosPrinting> m_printing;
    PosPrintingParts m_printingParts;
    PinVerifier m_pinVerifier;

    std::unique_ptr<QTimer> m_configTimer;
    std::unique_ptr<QTimer> m_operationsTimer;

    CatalogSnapshot m_catalog{CatalogSnapshot::Fields{}};
    QList<StaffCredential> m_staff;
    DocumentSettings m_documentSettings = DocumentSettings::fromBusiness(std::nullopt);
    std::optional<ReceiptHeader> m_receiptHeader;
    QHash<QString, QString> m_deviceNames;
    std::optional<QString> m_lanKey;
    QString m_kitchenOutput = QStringLiteral("screen");
    std::optional<QSet<QString>> m_kitchenScreenCategories;
    bool m_otherActivePos = false;
    bool m_hasKitchenDevice = false;
    QList<KitchenEndpoint> m_kitchenEndpoints;
    std::optional<QString> m_manualKitchenAddress;
    std::optional<QString> m_alertsWorkerId;
    /// The worker whose PIN matched last; tried first at the next check.
    std::optional<QString> m_lastWorkerId;
    bool m_qrOrdersEnabled = false;
    bool m_deliveryEnabled = false;
    bool m_refreshing = false;
    std::optional<QDateTime> m_configSyncedAt;
    std::optional<QString> m_configError;

    qint64 m_pendingUploads = 0;
    qint64 m_rejectedUploads = 0;
    std::optional<QString> m_lastRejection;
    std::optional<QString> m_uploadError;
    std::optional<QDateTime> m_uploadedAt;
    std::shared_ptr<TaskOutcome<void>> m_upload;
    bool m_uploadAgain = false;

    std::optional<QDateTime> m_opsSyncStartedAt;
    std::optional<QDateTime> m_opsPulledAt;
    std::optional<QString> m_opsError;
    std::optional<ConfigSequences> m_changedTables;
    std::shared_ptr<TaskOutcome<void>> m_opsSync;

    std::optional<QDateTime> m_documentsNudgedAt;

    std::unique_ptr<KitchenClient> m_kitchenClient;
    /// The LAN key the running client was built with.
    std::optional<QString> m_kitchenClientKey;
    int m_kitchenWaiting = 0;
};

} // namespace tepali
