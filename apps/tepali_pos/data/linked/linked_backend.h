#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_config_pull.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/linked_operations_sync.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/linked/topics/linked_business_answers.h"
#include "apps/tepali_pos/data/linked/topics/linked_cash.h"
#include "apps/tepali_pos/data/linked/topics/linked_documents.h"
#include "apps/tepali_pos/data/linked/topics/linked_inbox.h"
#include "apps/tepali_pos/data/linked/topics/linked_kitchen_link.h"
#include "apps/tepali_pos/data/linked/topics/linked_printers.h"
#include "apps/tepali_pos/data/linked/topics/linked_tickets.h"
#include "apps/tepali_pos/data/linked/topics/linked_unlinking.h"
#include "apps/tepali_pos/data/pos_backend.h"
#include "apps/tepali_pos/data/pos_printing.h"
#include "tepali_data/device/device_identity.h"
#include "tepali_data/kitchen/kitchen_client.h"
#include "tepali_data/kitchen/lan_network.h"
#include "tepali_data/mirror/sync_puller.h"

namespace tepali {

class AvailabilityService;
class CashHistorySource;
class DeliveryOrdersService;
class DeviceUnlinker;
class EInvoiceService;
class OpsPullSource;
class PaymentAlertsService;
class PosInboxService;
class QrOrdersService;
class StockService;
class SyncEngine;
class TepaliLocalDatabase;
class TicketLocks;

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
/// It is made of one part per job, each answering the model's topics that job serves; the parts
/// share the device's context and ask each other through the references they were built with.
class LinkedBackend : public PosBackend {
public:
    explicit LinkedBackend(LinkedBackendParts parts);
    ~LinkedBackend() override;

    LinkedBusinessAnswers& business() override { return m_business; }
    LinkedBusinessAnswers& signIn() override { return m_business; }
    /// The model's events are stored with the operations that the uploads send.
    LinkedUploads& storing() override { return m_uploads; }
    LinkedTickets& tickets() override { return m_tickets; }
    LinkedTickets& ticketLocks() override { return m_tickets; }
    LinkedKitchenLink& kitchen() override { return m_kitchen; }
    LinkedCash& cash() override { return m_cash; }
    /// The catalogue's changes are stored in the mirrored configuration.
    LinkedConfiguration& catalogue() override { return m_configuration; }
    LinkedInbox& inbox() override { return m_inbox; }
    LinkedPrinters& printers() override { return m_printers; }
    LinkedDocuments& invoicing() override { return m_documents; }
    LinkedDocuments& customerDirectory() override { return m_documents; }
    LinkedUnlinking& unlinking() override { return m_unlinking; }

    // The parts that keep this device's copies in step with the server, for start-up and tests.

    LinkedConfiguration& configuration() { return m_configuration; }
    LinkedConfigPull& configPull() { return m_configPull; }
    LinkedOperationsSync& operationsSync() { return m_operationsSync; }
    LinkedUploads& uploads() { return m_uploads; }

    const DeviceIdentity& identity() const { return m_context.identity; }

    /// Keeps the model and builds the printing over it.
    void attach(PosData& model) override;
    /// Restores the device's state from its file and starts the timers; an error reaches the caller,
    /// which disposes the model.
    QCoro::Task<> start();
    /// Stops the timers, the kitchen link and the printing.
    void shutDown() override;
    /// Remembers the worker for the order alerts, stored as "alerts_last_worker".
    void workerSignedIn(const PosWorker& worker) override;

    /// The texts of a JSON array text; an empty list for anything else.
    static QStringList _decodeIds(const std::optional<QString>& text);

private:
    /// Reads the order counter stored under this device's letter, for the tickets to load.
    QCoro::Task<> _restoreOrderCounter();
    void stopTimers();

    // Each part is built after those it asks, except where two ask each other: the configuration
    // reaches the kitchen link, and the operations sync the configuration pull, declared after them
    // and asked only once the back end is built.
    LinkedContext m_context;
    LinkedConfiguration m_configuration;
    LinkedPrinters m_printers;
    LinkedKitchenLink m_kitchen;
    LinkedUploads m_uploads;
    LinkedDocuments m_documents;
    LinkedOperationsSync m_operationsSync;
    LinkedConfigPull m_configPull;
    LinkedBusinessAnswers m_business;
    LinkedInbox m_inbox;
    LinkedTickets m_tickets;
    LinkedCash m_cash;
    LinkedUnlinking m_unlinking;
};

} // namespace tepali
