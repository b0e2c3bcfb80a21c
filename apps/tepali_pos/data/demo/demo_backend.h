#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "apps/tepali_pos/data/pos_backend.h"

namespace tepali {

/// The back end of the demonstration: the fixed `DemoData` with everything kept in memory for one
/// run. Availability and stock set in the run lie over the fixed products; nothing else is stored,
/// since tickets, sales, the cash session and kitchen orders live in the model's own state, which
/// it reads through the model it is attached to.
class DemoBackend : public PosBackend,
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

    /// Keeps the model for the cash, the clock, the worker and the inbox it reads.
    void attach(PosData& model) override { m_model = &model; }
    bool isDemo() const override { return true; }
    /// "equipo-demo".
    QString deviceId() const override;
    /// "Equipo de demostración" for none or this device, else "otro equipo".
    QString deviceNameOf(const std::optional<QString>& deviceId) const override;
    /// "Restaurante Demo".
    QString businessName() const override;
    QList<ProductCategory> categories() const override;
    /// The five built-in methods.
    QList<PaymentMethod> paymentMethods() const override;
    QList<Discount> discounts() const override;

    QCoro::Task<std::optional<PosWorker>> verifyPin(QString pin) override;
    QList<PosTable> tables() const override;
    /// The fixed products with the run's availability and stock over them.
    QList<Product> products() const override;
    QString workerName(const QString& id) const override;
    /// Nothing to reload: completes at once.
    QCoro::Task<> refresh() override;
    bool hasActiveWaiter() const override;
    /// "P01".
    std::optional<QString> receiptSeries() const override;
    /// "A".
    QString orderLetter() const override;
    /// Boletas and facturas, with the nota de venta preselected.
    DocumentSettings chargeDocuments() const override;
    /// The base page, then two invented closes of the two days before today.
    QCoro::Task<CashHistoryPage> cashHistory(std::optional<QDateTime> before, PosWorker worker) override;

    // What a device stores, prints or sends: kept for the run, previewed, or nothing.

    void shutDown() override;
    void workerSignedIn(const PosWorker& worker) override;
    /// Completes at once: no other device shares the demonstration.
    QCoro::Task<> syncOperationsNow() override;
    /// "screen".
    QString kitchenOutput() const override;
    std::optional<QSet<QString>> kitchenScreenCategories() const override;
    /// The model's `worker`.
    std::optional<PosWorker> alertsWorker() const override;
    bool qrOrdersEnabled() const override;
    bool deliveryEnabled() const override;
    /// The demonstration's own link orders.
    std::optional<QList<DeliveryOrder>> ownDeliveryOrders() const override;
    QString describePollFailure(std::exception_ptr error) const override;
    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    bool supportsWindowsPrinters() const override;
    bool supportsBluetoothPrinters() const override;
    KitchenConnection kitchenConnection() const override;
    void searchKitchen() override;
    /// Checks the address and keeps nothing.
    QCoro::Task<> setKitchenAddress(QString text) override;
    QCoro::Task<> retryPrints() override;
    int pendingPrints() const override;
    int failedPrints() const override;
    bool hasBackendSession() const override;
    std::optional<SyncFigures> syncFigures() const override;
    std::optional<QString> photoUrl(const Product& product) const override;
    QCoro::Task<> prepareUnlink() override;
    std::optional<QString> unlinkUploadBlocker() const override;
    QStringList uploadLosses() const override;
    QCoro::Task<Customer> storeCustomer(Customer customer, PosWorker worker) override;
    /// Invents the document when the sale has none yet.
    QCoro::Task<QList<ElectronicDocument>> requestDocuments(ClosedSale sale) override;
    /// Invents the new document, refusing the same kind and customer as the current printable one.
    QCoro::Task<QList<ElectronicDocument>> requestReissue(ClosedSale sale,
                                                          std::optional<CustomerSnapshot> customer,
                                                          SaleDocumentKind kind, PosWorker worker) override;
    /// Invents the withdrawal.
    QCoro::Task<std::optional<QList<ElectronicDocument>>> requestVoidDocuments(ClosedSale sale) override;
    void savePinLockout(const PinLockout& lockout) override;
    void saveOrderCounter(const OrderNumberCounter& counter) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;
    /// Granted at once.
    QCoro::Task<LockAnswer> lockOnServer(QString ticketId, QString workerId) override;
    QCoro::Task<> unlockOnServer(QString ticketId) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
    /// Those of the sessions that ended during this run.
    QCoro::Task<QList<PreviousCashSales>> fetchPreviousSales(std::optional<QString> currentSessionId,
                                                             QDateTime since) override;
    /// Prints nothing and answers the paper's preview.
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;
    /// "Restaurante Demo" with its legal name, RUC, address, phone and footer, without a logo.
    ReceiptHeader paperHeader() const override;
    /// Applies the event's stock change to the products and options that count stock.
    QCoro::Task<> persist(PosEvent event) override;
    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    /// Only notes the request: the model never unlinks the demonstration.
    QCoro::Task<> unlinkOnServer(QString workerId) override;
    QCoro::Task<bool> unlinkedOnServer() override;
    /// Two fixed samples, a RUC and a DNI; any other number is not found.
    QCoro::Task<DocumentLookup> lookupDocumentOnline(CustomerDocType docType, QString number) override;
    /// An inactive feed without alerts; permitted when the demonstration worker's role sees alerts.
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString workerId) override;
    /// Refuses an alert already claimed for another ticket; otherwise records the claim.
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override;

    // The demonstration's order inboxes: its own QR and link-order lists, which start empty and to
    // which nothing adds, so it shows no incoming orders.

    QCoro::Task<PosInbox> fetchOrderInbox() override;
    QCoro::Task<QList<QrOrder>> fetchQrInbox() override;
    QCoro::Task<QList<DeliveryOrder>> fetchDeliveryInbox() override;
    /// Answers ok, drops the order from its own list and shows what is left.
    QCoro::Task<QrAnswer> respondQrOnServer(QString orderId, bool accept, QString workerId,
                                            std::optional<QString> reason,
                                            std::optional<QString> ticketId) override;
    /// A second take of an order already taken answers ok again with the new ticket.
    QCoro::Task<DeliveryAnswer> takeDeliveryOnServer(QString orderId, QString ticketId,
                                                     QString workerId) override;
    /// Marks the order seen by the worker on this device where no mark is set yet.
    QCoro::Task<DeliveryAnswer> seenDeliveryOnServer(QString orderId, QString workerId) override;
    /// Marks the order seen and loaded by the worker on this device.
    QCoro::Task<DeliveryAnswer> loadDeliveryOnServer(QString orderId, QString workerId) override;
    QCoro::Task<DeliveryAnswer> rejectDeliveryOnServer(QString orderId, QString reason,
                                                       QString workerId) override;
    /// The demonstration's own lists, open to the tests that play a back end.
    QList<QrOrder>& demoQrOrders() { return m_qrOrders; }
    QList<DeliveryOrder>& demoDeliveryOrders() { return m_deliveryOrders; }
    /// The ticket each taken link order was charged on, by order id.
    const QHash<QString, QString>& demoTakenOrders() const { return m_takenOrders; }

    /// A demonstration document for the sale: a factura accepted at once, else a boleta ready to send,
    /// numbered by the demonstration's own counters.
    ElectronicDocument _demoDocument(const ClosedSale& sale, SaleDocumentKind kind,
                                     const std::optional<CustomerSnapshot>& customer);
    /// A copy of the demonstration document with another status, void mode and void state, replaced
    /// by `replacedBy` when given; the QR text and the void message stay behind.
    static ElectronicDocument _demoCopy(const ElectronicDocument& document, ElectronicDocumentStatus status,
                                        std::optional<FiscalVoidMode> voidMode,
                                        std::optional<QString> voidState,
                                        std::optional<QString> replacedBy = std::nullopt);

protected:
    /// The model this back end is attached to.
    PosData* m_model = nullptr;

private:
    /// Applies `change` to the listed order with that id: none removes it, an order replaces it.
    /// Answers ok with the new order's status, or `state` when the order went; "expired" when the
    /// order is not listed.
    DeliveryAnswer
    _deliveryChange(const QString& id, const QString& state,
                    const std::function<std::optional<DeliveryOrder>(const DeliveryOrder&)>& change);
    /// The order with the seen marks of the worker on this device set where still empty, and the
    /// loaded marks when `loaded`.
    DeliveryOrder _withMarks(const DeliveryOrder& order, const QString& workerId, bool loaded) const;

    /// The product with the run's availability, product stock and option stock over it.
    Product _current(const Product& product) const;

    QHash<QString, bool> m_availability;
    QHash<QString, int> m_productStock;
    QHash<QString, int> m_optionStock;
    QList<QString> m_unlinkRequests;
    bool m_unlinked = false;
    /// The alert id claimed and the ticket that claimed it.
    QHash<QString, QString> m_claimedAlerts;
    /// The demonstration receives no alerts: the list stays empty.
    QList<PaymentAlert> m_alerts;
    QList<QrOrder> m_qrOrders;
    QList<DeliveryOrder> m_deliveryOrders;
    QHash<QString, QString> m_takenOrders;
    int m_demoFacturaCount = 0;
    int m_demoBoletaCount = 0;
};

} // namespace tepali
