/*
 * Assembles the parts of a linked device's back end. One shared client goes to the Supabase
 * services, the pull sources, the upload transport and the printer reporter, while the
 * configuration puller and the outbox share the one open database. The function only constructs
 * and bundles: it awaits nothing, and it passes the caller's clock, timings and kitchen settings
 * on with the parts.
 */
#include "apps/tepali_pos/data/linked/linked_device_parts.h"

#include <utility>

#include "tepali_core/base/ids.h"
#include "tepali_data/backend/backend_client.h"
#include "tepali_data/link/device_unlinker.h"
#include "tepali_data/mirror/pull_source.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/services/availability_service.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/services/delivery_orders_service.h"
#include "tepali_data/services/einvoice_service.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/services/qr_orders_service.h"
#include "tepali_data/services/stock_service.h"
#include "tepali_data/services/supabase_printer_reporter.h"
#include "tepali_data/services/ticket_locks.h"
#include "tepali_data/sync/ops_pull_source.h"
#include "tepali_data/sync/sync_engine.h"
#include "tepali_data/sync/sync_transport.h"

namespace tepali {

LinkedBackendParts linkedDeviceParts(const std::shared_ptr<BackendClient>& client,
                                     std::shared_ptr<TepaliLocalDatabase> database, DeviceIdentity identity,
                                     LinkedDeviceOptions options) {
    // This outbox is handed to the sync engine alone and is no field of the returned parts. It
    // works over the same database as they do, and each id it asks for is a fresh version 7 UUID.
    auto outbox = std::make_shared<OutboxRepository>(
        database, [] { return newUuidV7(); }, options.clock);
    // Both ids are read before `identity` is moved into the parts below; read afterwards, they
    // would come from a moved-from object.
    const QString deviceId = identity.deviceId();
    const QString businessId = identity.businessId();
    // Designated initializers run from top to bottom, so `database` is copied rather than moved:
    // the configuration puller a few lines down still needs it.
    LinkedBackendParts parts{
        .database = database,
        .identity = std::move(identity),
        .configPuller = std::make_shared<SyncPuller>(database, std::make_shared<SupabasePullSource>(client)),
        .syncEngine = std::make_shared<SyncEngine>(outbox, std::make_shared<SupabaseSyncTransport>(client),
                                                   deviceId, options.clock),
        .opsPullSource = std::make_shared<SupabaseOpsPullSource>(client),
        .ticketLocks = std::make_shared<SupabaseTicketLocks>(client),
        .availability = std::make_shared<SupabaseAvailabilityService>(client),
        .stock = std::make_shared<SupabaseStockService>(client),
        .invoicing = std::make_shared<SupabaseEInvoiceService>(client, businessId),
        .cashHistory = std::make_shared<SupabaseCashHistorySource>(client, businessId),
        .unlinker = std::make_shared<SupabaseDeviceUnlinker>(client),
        .paymentAlerts =
            std::make_shared<SupabasePaymentAlertsService>(client, std::chrono::seconds(15), options.clock),
        .inbox = std::make_shared<SupabasePosInboxService>(client, std::chrono::seconds(15), options.clock),
        .qrOrders =
            std::make_shared<SupabaseQrOrdersService>(client, std::chrono::seconds(15), options.clock),
        .deliveryOrders =
            std::make_shared<SupabaseDeliveryOrdersService>(client, std::chrono::seconds(15), options.clock),
        .hasSession = [client] { return client->hasSession(); },
        .photoUrl =
            [client](const QString& path) {
                // FullyEncoded keeps the address percent-encoded, so a space in a photo's path
                // stays "%20" in the string.
                return client->publicStorageUrl(QStringLiteral("carta"), path).toString(QUrl::FullyEncoded);
            },
        .printing = {},
        .printerPlatform = options.printerPlatform,
        .timings = options.timings,
        .kitchenScanner = std::move(options.kitchenScanner),
        .kitchenTimings = options.kitchenTimings,
        .clock = options.clock,
    };
    // The reporter is the one printing part set here.
    parts.printing.reporter = std::make_shared<SupabasePrinterReporter>(client);
    return parts;
}

} // namespace tepali
