/*
 * Sets up a business on a fake server and a linked device that runs the real services against it.
 * LinkedBusiness fills the server's tables with configuration rows; LinkedPos signs in its own
 * session, registers the device and assembles the back end and model over its own database file.
 * The model can be stopped and built again while the client, session and file live on, which is
 * how a restart is played. Calls that return tasks are awaited to their end, so the helpers read
 * as plain steps. The business must outlive its devices, which hold a reference to it.
 */
#include "apps/tepali_pos/data/testing/linked_pos.h"

#include <chrono>
#include <utility>

#include <QPointer>

#include "tepali_core/base/ids.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/link/device_unlinker.h"
#include "tepali_data/mirror/pull_source.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/services/availability_service.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/services/einvoice_service.h"
#include "tepali_data/services/delivery_orders_service.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/services/pos_inbox_service.h"
#include "tepali_data/services/qr_orders_service.h"
#include "tepali_data/services/stock_service.h"
#include "tepali_data/services/supabase_printer_reporter.h"
#include "tepali_data/services/ticket_locks.h"
#include "tepali_data/sync/ops_pull_source.h"
#include "tepali_data/sync/sync_engine.h"
#include "tepali_data/sync/sync_transport.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/bcrypt_hash.h"
#include "tepali_data/testing/fake_device_link.h"
#include "tepali_data/testing/silent_kitchen_scanner.h"

namespace tepali::test {

namespace {

using namespace std::chrono_literals;

/// Waits in the queue until the gate goes.
QCoro::Task<> waitForGate(QPointer<QObject> gate) {
    // The operation may reach its turn after the gate is gone. Its `destroyed` signal would then
    // never come, so the wait is skipped and the queue moves on.
    if (gate) {
        co_await signalOf(gate.data(), &QObject::destroyed);
    }
}

/// Short enough that a test never waits on a slow answer, long enough for a loaded machine.
constexpr auto kCallTimeout = 3s;

/// The real transports; the model fills in its own file and business.
PosPrintingParts printingParts(const std::shared_ptr<BackendClient>& client) {
    // Only the reporter is set here; the other parts keep their defaults.
    PosPrintingParts parts;
    parts.reporter = std::make_shared<SupabasePrinterReporter>(client);
    return parts;
}

} // namespace

const QString LinkedBusiness::businessId = QStringLiteral("negocio-1");
const QString LinkedBusiness::tableOne = QStringLiteral("mesa-1");
const QString LinkedBusiness::tableTwo = QStringLiteral("mesa-2");
const QString LinkedBusiness::dishId = QStringLiteral("lomo");

// The server takes the clock, so the clock has to be built first; the member order in the struct
// ensures it. Rows refer to each other by id: the dish to "fondos", the tables to "salon" and the
// worker to "admin", so an id changed in one row must be changed in the others.
LinkedBusiness::LinkedBusiness()
    : clock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC)))
    , server(clock) {
    functions.install(server);
    installDeviceLinkFunctions(server);
    putRow(QStringLiteral("businesses"), Json{{"id", businessId}, {"name", "Cevichería Rosa"}});
    putRow(
        QStringLiteral("categories"),
        Json{
            {"id", "fondos"}, {"name", "Fondos"}, {"color", "#aa3300"}, {"sort_order", 1}, {"active", true}});
    // The dish has its stock counted, starting at 20 units, at 3200 cents each.
    // guestOrderAtTableTwo() repeats this name and price.
    putRow(QStringLiteral("products"), Json{
                                           {"id", dishId},
                                           {"name", "Lomo saltado"},
                                           {"category_id", "fondos"},
                                           {"price_cents", 3200},
                                           {"available", true},
                                           {"open_price", false},
                                           {"track_stock", true},
                                           {"stock_qty", 20},
                                           {"sort_order", 1},
                                           {"active", true},
                                       });
    putRow(QStringLiteral("payment_methods"),
           Json{{"id", "efectivo"}, {"code", "efectivo"}, {"name", "Efectivo"}, {"kind", "cash"}});
    putRow(QStringLiteral("dining_areas"), Json{{"id", "salon"}, {"name", "Salón"}, {"sort_order", 1}});
    putRow(QStringLiteral("dining_tables"),
           Json{{"id", tableOne}, {"label", "Mesa 1"}, {"area_id", "salon"}, {"sort_order", 1}});
    putRow(QStringLiteral("dining_tables"),
           Json{{"id", tableTwo}, {"label", "Mesa 2"}, {"area_id", "salon"}, {"sort_order", 2}});
    // These nine permissions are the ones LinkedPos::admin() lists as enum values; keep the two in
    // step, or the worker read from the configuration and the one handed to tests will differ.
    putRow(QStringLiteral("roles"),
           Json{
               {"id", "admin"},
               {"name", "Administración"},
               {"permissions", Json::array({"pedidos.crear", "pedidos.anular", "cobros.registrar", "caja.ver",
                                            "caja.abrir", "caja.cerrar", "trabajadores.administrar",
                                            "productos.disponibilidad", "impresoras.administrar"})},
               {"base_role", "admin"},
           });
    // Only a hash of the PIN goes into the row, as the worker's `pin_hash`.
    putRow(QStringLiteral("workers"), Json{
                                          {"id", "rosa"},
                                          {"name", "Rosa"},
                                          {"role_id", "admin"},
                                          {"pin_hash", bcryptHash(QStringLiteral("1234"), 4)},
                                          {"active", true},
                                      });
}

// `userId` ties the row to the backend session that the device signed in with.
void LinkedBusiness::addDeviceRow(const QString& deviceId, const QString& name, const QString& userId) {
    putRow(QStringLiteral("devices"), Json{
                                          {"id", deviceId},
                                          {"name", name},
                                          {"app", "pos"},
                                          {"active", true},
                                          {"user_id", userId},
                                      });
}

// Both stamps are written over whatever the caller put in the row. Taking a new sequence at each
// call makes a replaced row count as a later change than anything put before it, so a device that
// has already pulled can notice it.
void LinkedBusiness::putRow(const QString& table, Json row) {
    row["business_id"] = businessId;
    row["sync_seq"] = server.tables().nextSyncSeq();
    server.tables().put(table, std::move(row));
}

// The row id is fixed, so announcing again with another port replaces the display instead of
// adding a second one.
void LinkedBusiness::announceKitchenDisplay(quint16 port) {
    putRow(QStringLiteral("devices"), Json{
                                          {"id", "cocina-1"},
                                          {"name", "Cocina"},
                                          {"app", "cocina"},
                                          {"active", true},
                                          {"lan_hosts", Json::array({"127.0.0.1"})},
                                          {"lan_port", port},
                                      });
}

// The total follows from the line: 2 x 3200 = 6400 cents. The order's time is two minutes before
// the business's fixed clock, so its age is the same in every run.
Json LinkedBusiness::guestOrderAtTableTwo() {
    return Json{
        {"id", "q1"},
        {"mesa_id", tableTwo},
        {"mesa", "Mesa 2"},
        {"productos", Json::array({Json{
                          {"producto_id", dishId},
                          {"nombre", "Lomo saltado"},
                          {"cantidad", 2},
                          {"precio_cents", 3200},
                      }})},
        {"total_cents", 6400},
        {"fecha", "2026-12-14T16:58:00.000Z"},
    };
}

// The order matters: the client is initialized before it signs in, and the sign-in yields the user
// id that both registrations need. The model is not built here, so a test can still adjust
// `timings` and `kitchenTimings` before start() or build().
LinkedPos::LinkedPos(LinkedBusiness& owner, QString device, QString receiptSeries, QString orderLetter)
    : business(owner)
    , deviceId(std::move(device))
    , series(std::move(receiptSeries))
    , letter(std::move(orderLetter)) {
    client =
        std::make_shared<BackendClient>(business.server.settings(kCallTimeout), sessions, business.clock);
    awaitTask(client->initialize());
    const AuthSession session = awaitTask(client->auth().signInAnonymously());
    // The device is registered twice under one id and user: with the sync server, and as a row in
    // the devices table.
    business.sync.addDevice(deviceId, LinkedBusiness::businessId, session.userId());
    business.addDeviceRow(deviceId, QStringLiteral("Caja ") + letter, session.userId());
    // Shortened waits, so a test that has to sit one out takes seconds at most. build() copies
    // them, so later changes affect only the next model.
    timings.unlinkUploadWait = 3s;
    timings.unlockUploadWait = 1s;
    timings.historyUploadWait = 1s;
    kitchenTimings.firstSearchWait = 50ms;
    kitchenTimings.longestSearchWait = 200ms;
    kitchenTimings.afterConnectionWait = 50ms;
    kitchenTimings.resendInterval = 200ms;
    kitchenTimings.stepTimeout = 2s;
}

// The model works on the database, so it has to be gone before the file is closed.
LinkedPos::~LinkedPos() {
    stop();
    awaitTask(database->close());
}

// References from an earlier start(), build(), model() or backend() dangle after this call,
// because build() destroys the model they point into.
PosData& LinkedPos::start() {
    awaitTask(build().start());
    return m_device->model;
}

// Stopping first keeps two models from working on the same file at once. The services are made
// anew for each model, while the database, client and clock are shared with the earlier ones; what
// was stored in the file is therefore there for the next model.
LinkedBackend& LinkedPos::build() {
    stop();
    auto outbox = std::make_shared<OutboxRepository>(
        database, [] { return newUuidV7(); }, business.clock);
    // Captured by value in `hasSession`, so the callback keeps the client alive by itself and does
    // not depend on this object.
    const std::shared_ptr<BackendClient> backend = client;
    // Designated initializers must follow the order in which the struct declares its fields.
    LinkedBackendParts parts{
        .database = database,
        .identity = DeviceIdentity(LinkedBusiness::businessId, QStringLiteral("Cevichería Rosa"), deviceId,
                                   QStringLiteral("pos"), QStringLiteral("Caja ") + letter, series, letter),
        .configPuller = std::make_shared<SyncPuller>(
            database, std::make_shared<SupabasePullSource>(client, kCallTimeout)),
        .syncEngine = std::make_shared<SyncEngine>(
            outbox, std::make_shared<SupabaseSyncTransport>(client, kCallTimeout), deviceId, business.clock),
        .opsPullSource = std::make_shared<SupabaseOpsPullSource>(client, kCallTimeout),
        .ticketLocks = std::make_shared<SupabaseTicketLocks>(client, kCallTimeout),
        .availability = std::make_shared<SupabaseAvailabilityService>(client, kCallTimeout),
        .stock = std::make_shared<SupabaseStockService>(client, kCallTimeout),
        .invoicing = std::make_shared<SupabaseEInvoiceService>(
            client, LinkedBusiness::businessId, EInvoiceTimeouts{kCallTimeout, kCallTimeout, kCallTimeout}),
        .cashHistory =
            std::make_shared<SupabaseCashHistorySource>(client, LinkedBusiness::businessId, kCallTimeout),
        .unlinker = std::make_shared<SupabaseDeviceUnlinker>(
            client, UnlinkTimeouts{kCallTimeout, kCallTimeout, kCallTimeout}),
        .paymentAlerts = std::make_shared<SupabasePaymentAlertsService>(client, kCallTimeout, business.clock),
        .inbox = std::make_shared<SupabasePosInboxService>(client, kCallTimeout, business.clock),
        .qrOrders = std::make_shared<SupabaseQrOrdersService>(client, kCallTimeout, business.clock),
        .deliveryOrders =
            std::make_shared<SupabaseDeliveryOrdersService>(client, kCallTimeout, business.clock),
        .hasSession = [backend] { return backend->hasSession(); },
        .photoUrl = [](const QString& path) { return QStringLiteral("https://fotos.invalid/") + path; },
        .printing = printingParts(client),
        .printerPlatform = {},
        .timings = timings,
        .kitchenScanner = silentKitchenScanner(),
        .kitchenTimings = kitchenTimings,
        .clock = business.clock,
    };
    // The clock is passed both to the model and inside the parts, so the two agree on the time.
    m_device = std::make_unique<BackedModel<LinkedBackend>>(business.clock, std::move(parts));
    return m_device->backend;
}

// The model is disposed while its back end still exists, and only then are both destroyed. Without
// a model this does nothing, so build() and the destructor can call it at any time.
void LinkedPos::stop() {
    if (m_device) {
        m_device->model.dispose();
        m_device.reset();
    }
}

// The id "rosa" is that of the worker row, so work done under this worker matches the
// configuration.
PosWorker LinkedPos::admin() {
    return PosWorker(QStringLiteral("rosa"), QStringLiteral("Rosa"), QStringLiteral("Administración"),
                     PermissionSet{Permission::ordersCreate, Permission::ordersVoid,
                                   Permission::paymentsRegister, Permission::cashView, Permission::cashOpen,
                                   Permission::cashClose, Permission::workersManage,
                                   Permission::productsAvailability, Permission::printersManage},
                     BaseRole::admin);
}

// The running model is not told: its `hasSession` callback asks the client each time and so meets
// the change at its next question.
void LinkedPos::signOut() {
    awaitTask(client->auth().signOut());
}

// Uses a repository of its own over the same database, so it also answers while no model is built.
qint64 LinkedPos::pendingInFile() const {
    const OutboxRepository outbox(database, [] { return newUuidV7(); });
    return awaitTask(outbox.pendingCount());
}

// Needs a built model. The caller must keep the returned object: dropping it releases the queue at
// once. The pointer is passed by value into the coroutine, which keeps its own copy for as long as
// it waits.
std::unique_ptr<QObject> LinkedPos::holdQueue() {
    auto gate = std::make_unique<QObject>();
    const QPointer<QObject> watched(gate.get());
    m_device->model._serialized([watched] { return waitForGate(watched); });
    return gate;
}

// The statement is copied into the body, which then does not rely on the caller's string while the
// transaction runs.
void LinkedPos::execute(const QString& sql) const {
    auto body = [sql](Transaction& transaction) { transaction.execute(sql); };
    awaitTask(database->transaction(std::move(body)));
}

// The query must return at least one row and name its column, as in "SELECT COUNT(*) AS n FROM
// ..."; constFirst() may not be called on an empty result.
qint64 LinkedPos::count(const QString& sql) const {
    auto body = [sql](Transaction& transaction) {
        return transaction.select(sql).constFirst().integer(QStringLiteral("n"));
    };
    return awaitTask(database->transaction(std::move(body)));
}

// Reads the file, not the model, so it shows what a restart would find.
std::optional<QString> LinkedPos::setting(const QString& name) const {
    const DeviceSettingsStore settings(database);
    return awaitTask(settings.read(name));
}

// Takes the first product of the model, so the model must be built and its products loaded. The
// line id derives from the ticket id: "t1" gives "t1-l1", which keeps lines of different tickets
// apart.
Ticket LinkedPos::ticketOn(const QString& id, const QString& tableId, int quantity) const {
    const TicketItem line =
        TicketItem::fromProduct(m_device->model.products().constFirst(), id + QStringLiteral("-l1"),
                                QStringLiteral("rosa"), std::nullopt, quantity);
    return Ticket(
        Ticket::Fields{.id = id, .mode = ServiceMode::dineIn, .items = {line}, .tableIds = {tableId}});
}

} // namespace tepali::test
