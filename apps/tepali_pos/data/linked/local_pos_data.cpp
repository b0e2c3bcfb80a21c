/*
 * Holds the model of a linked device over its local database. The constructor takes over the
 * injected parts and builds the stores and repositories on that one database; the getters then
 * answer at once from fields held in memory, with a fallback where a name or letter is missing.
 * Timers and the kitchen link are stopped both by `shutDown` and by the destructor, so stopping
 * has to bear being repeated. Settings are written in the background, and a failed write never
 * reaches the caller.
 */
#include "apps/tepali_pos/data/linked/local_pos_data.h"

#include <utility>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/base/json.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/outbox/outbox_repository.h"
#include "tepali_data/staff/staff_repository.h"
#include "tepali_data/sync/operations_puller.h"

namespace tepali {

namespace {

// Whatever database and business the given parts name is overwritten, so that printing works on
// the same file and business as the rest of the model.
PosPrintingParts printingOf(PosPrintingParts parts, const std::shared_ptr<TepaliLocalDatabase>& database,
                            const QString& businessId) {
    parts.database = database;
    parts.businessId = businessId;
    return parts;
}

} // namespace

// The choice is made when the program is built, by Qt's platform macros. Systems other than
// Windows and Android get the struct's own defaults.
PrinterPlatform PrinterPlatform::current() {
#if defined(Q_OS_WIN)
    return {.windows = true, .bluetooth = false};
#elif defined(Q_OS_ANDROID)
    return {.windows = false, .bluetooth = true};
#else
    return {};
#endif
}

// Members are initialized in the order the class declares them, not in the order of this list.
// Those built from `m_database`, `m_identity`, `m_settings`, `m_mirror` or `m_outbox` must
// therefore be declared after them. The base class receives `*this` before any of these members
// exists, so its constructor may keep the reference but must not call through it.
LocalPosData::LocalPosData(LocalPosDataParts parts, QObject* parent)
    : PosData(*this, parts.clock, parent)
    , m_identity(std::move(parts.identity))
    , m_database(std::move(parts.database))
    , m_configPuller(std::move(parts.configPuller))
    , m_syncEngine(std::move(parts.syncEngine))
    , m_ticketLocks(std::move(parts.ticketLocks))
    , m_availability(std::move(parts.availability))
    , m_stock(std::move(parts.stock))
    , m_invoicing(std::move(parts.invoicing))
    , m_cashHistory(std::move(parts.cashHistory))
    , m_unlinker(std::move(parts.unlinker))
    , m_paymentAlerts(std::move(parts.paymentAlerts))
    , m_inbox(std::move(parts.inbox))
    , m_qrOrders(std::move(parts.qrOrders))
    , m_deliveryOrders(std::move(parts.deliveryOrders))
    , m_hasSession(std::move(parts.hasSession))
    , m_photoUrl(std::move(parts.photoUrl))
    , m_printerPlatform(parts.printerPlatform)
    , m_timings(parts.timings)
    , m_kitchenScanner(std::move(parts.kitchenScanner))
    , m_kitchenTimings(parts.kitchenTimings)
    , m_settings(std::make_shared<DeviceSettingsStore>(m_database))
    , m_mirror(std::make_shared<MirrorStore>(m_database))
    , m_catalogRepository(std::make_shared<CatalogRepository>(std::make_shared<MirrorStore>(m_database)))
    , m_staffRepository(std::make_shared<StaffRepository>(std::make_shared<MirrorStore>(m_database)))
    , m_outbox(std::make_shared<OutboxRepository>(
          m_database, [] { return newUuidV7(); }, clock()))
    , m_customerDirectory(std::make_shared<CustomerDirectory>(m_identity.businessId(), m_database, m_mirror,
                                                              m_outbox, clock()))
    , m_operations(std::make_shared<OperationsStore>(m_identity.businessId(), m_database,
                                                     m_identity.deviceId(), clock()))
    , m_printing(std::make_unique<PosPrinting>(
          *this, printingOf(std::move(parts.printing), m_database, m_identity.businessId()))) {
    // Without a source there is no operations puller, and `start` then creates no operations timer
    // either.
    if (parts.opsPullSource) {
        m_operationsPuller = std::make_shared<OperationsPuller>(m_operations, m_identity.businessId(),
                                                                m_settings, std::move(parts.opsPullSource));
    }
}

// Repeats the stops of `shutDown`, for a model that is destroyed without it.
LocalPosData::~LocalPosData() {
    stopTimers();
    _stopKitchen();
}

// The timers are created only at the end of `start`, so there may be nothing to delete yet;
// deleting a null pointer does nothing.
void LocalPosData::stopTimers() {
    delete m_configTimer.data();
    delete m_operationsTimer.data();
}

// The timers go first, so that no further tick starts work while the kitchen link and the printing
// are being closed.
void LocalPosData::shutDown() {
    stopTimers();
    _stopKitchen();
    // The spooler's last job may still be on its printer: it stops by itself, nobody waits for it.
    m_printing->dispose();
}

QString LocalPosData::deviceId() const {
    return m_identity.deviceId();
}

// No id means this device itself, as does its own id. An id that is not among the known devices
// gets a general label instead of an empty name.
QString LocalPosData::deviceNameOf(const std::optional<QString>& id) const {
    if (!id || *id == m_identity.deviceId()) {
        return m_identity.deviceName();
    }
    return m_deviceNames.value(*id, QStringLiteral("otro equipo"));
}

// The catalogue's name wins once it has one; until then the name stored with the device's identity
// stands in.
QString LocalPosData::businessName() const {
    return m_catalog.businessName().isEmpty() ? m_identity.businessName() : m_catalog.businessName();
}

QList<ProductCategory> LocalPosData::categories() const {
    return m_catalog.categories();
}

// Unwraps the catalogue's business records into the plain methods, in the catalogue's order.
QList<PaymentMethod> LocalPosData::paymentMethods() const {
    QList<PaymentMethod> methods;
    methods.reserve(m_catalog.paymentMethods().size());
    for (const BusinessPaymentMethod& method : m_catalog.paymentMethods()) {
        methods.append(method.method());
    }
    return methods;
}

QList<Discount> LocalPosData::discounts() const {
    return m_catalog.discounts();
}

QList<PosTable> LocalPosData::tables() const {
    QList<PosTable> tables;
    tables.reserve(m_catalog.tables().size());
    for (const TableSpot& spot : m_catalog.tables()) {
        tables.append(PosTable{spot.id(), spot.label(), spot.areaName()});
    }
    return tables;
}

QList<Product> LocalPosData::products() const {
    return m_catalog.products();
}

// Searches the staff held in memory one by one. An id that is not among them still gets a label,
// so callers never have to handle a missing name.
QString LocalPosData::workerName(const QString& id) const {
    for (const StaffCredential& member : m_staff) {
        if (member.id() == id) {
            return member.name();
        }
    }
    return QStringLiteral("Trabajador");
}

// Both the base role and the role's permissions decide who counts as a waiter. An empty staff list
// gives false.
bool LocalPosData::hasActiveWaiter() const {
    return std::any_of(m_staff.cbegin(), m_staff.cend(), [](const StaffCredential& member) {
        return PosWorker::waiterLike(member.baseRole(), member.role().permissions());
    });
}

std::optional<QString> LocalPosData::receiptSeries() const {
    return m_identity.receiptSeries();
}

// A device without a letter of its own numbers its orders under "A"; `_restoreOrderCounter` passes
// this same letter when it restores the counter.
QString LocalPosData::orderLetter() const {
    return m_identity.orderLetter().value_or(QStringLiteral("A"));
}

DocumentSettings LocalPosData::chargeDocuments() const {
    return m_documentSettings;
}

QString LocalPosData::kitchenOutput() const {
    return m_kitchenOutput;
}

std::optional<QSet<QString>> LocalPosData::kitchenScreenCategories() const {
    return m_kitchenScreenCategories;
}

bool LocalPosData::supportsWindowsPrinters() const {
    return m_printerPlatform.windows;
}

bool LocalPosData::supportsBluetoothPrinters() const {
    return m_printerPlatform.bluetooth;
}

// There is no address when the product has no path, when the path is empty or when no address
// function was injected; calling an empty std::function would throw.
std::optional<QString> LocalPosData::photoUrl(const Product& product) const {
    if (!product.imagePath() || product.imagePath()->isEmpty() || !m_photoUrl) {
        return std::nullopt;
    }
    return m_photoUrl(*product.imagePath());
}

// This model always returns a value. The figures are copied at the time of the call and do not
// follow later changes.
std::optional<SyncFigures> LocalPosData::syncFigures() const {
    return SyncFigures{
        .refreshing = m_refreshing,
        .configSyncedAt = m_configSyncedAt,
        .configError = m_configError,
        .opsPulledAt = m_opsPulledAt,
        .opsError = m_opsError,
        .uploadedAt = m_uploadedAt,
        .uploadError = m_uploadError,
        .pendingUploads = m_pendingUploads,
        .rejectedUploads = m_rejectedUploads,
        .lastRejection = m_lastRejection,
        .qrOrdersEnabled = qrOrdersEnabled(),
        .qrError = inbox().qrError(),
    };
}

PosWorker LocalPosData::_posWorker(const StaffCredential& credential) {
    return PosWorker(credential.id(), credential.name(), credential.role().name(),
                     credential.role().permissions(), credential.baseRole());
}

// Reads a JSON array of strings leniently, since the text comes from a stored setting. `["a", 3,
// "b"]` gives a and b, while missing text, text that does not parse and `{"a": 1}` all give an
// empty list.
QStringList LocalPosData::_decodeIds(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        return {};
    }
    const std::optional<Json> json = parseJson(*text);
    if (!json || !json->is_array()) {
        return {};
    }
    QStringList ids;
    for (const Json& element : *json) {
        if (element.is_string()) {
            ids.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return ids;
}

void LocalPosData::writeSetting(const QString& name, const QString& value) {
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine's frame while captures would die with the lambda when this method
    // returns. The shared pointer keeps the store alive until the write ends, even if the model is
    // gone by then.
    auto write = [](std::shared_ptr<DeviceSettingsStore> settings, QString key,
                    QString text) -> QCoro::Task<> {
        try {
            auto stored = settings->write(key, text);
            co_await std::move(stored);
        } catch (const std::exception& error) {
            // Nobody awaits the task, so an exception has to end here; the log line is the only
            // trace of a failed write.
            qCWarning(databaseLog) << "No se guardó el ajuste" << key << failureReason(error);
        }
    };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Two writes of the same name are therefore not made to wait for each other here.
    write(m_settings, name, value);
}

} // namespace tepali
