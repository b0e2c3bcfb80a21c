#include "apps/tepali_pos/data/linked/linked_backend.h"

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

PosPrintingParts printingOf(PosPrintingParts parts, const std::shared_ptr<TepaliLocalDatabase>& database,
                            const QString& businessId) {
    parts.database = database;
    parts.businessId = businessId;
    return parts;
}

} // namespace

PrinterPlatform PrinterPlatform::current() {
#if defined(Q_OS_WIN)
    return {.windows = true, .bluetooth = false};
#elif defined(Q_OS_ANDROID)
    return {.windows = false, .bluetooth = true};
#else
    return {};
#endif
}

LinkedBackend::LinkedBackend(LinkedBackendParts parts)
    : m_clock(std::move(parts.clock))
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
          m_database, [] { return newUuidV7(); }, m_clock))
    , m_customerDirectory(std::make_shared<CustomerDirectory>(m_identity.businessId(), m_database, m_mirror,
                                                              m_outbox, m_clock))
    , m_operations(std::make_shared<OperationsStore>(m_identity.businessId(), m_database,
                                                     m_identity.deviceId(), m_clock))
    , m_printingParts(printingOf(std::move(parts.printing), m_database, m_identity.businessId())) {
    if (parts.opsPullSource) {
        m_operationsPuller = std::make_shared<OperationsPuller>(m_operations, m_identity.businessId(),
                                                                m_settings, std::move(parts.opsPullSource));
    }
}

void LinkedBackend::attach(PosData& model) {
    m_model = &model;
    m_printing = std::make_unique<PosPrinting>(model, std::move(m_printingParts));
}

LinkedBackend::~LinkedBackend() {
    stopTimers();
    _stopKitchen();
}

void LinkedBackend::stopTimers() {
    m_configTimer.reset();
    m_operationsTimer.reset();
}

void LinkedBackend::shutDown() {
    stopTimers();
    _stopKitchen();
    // The spooler's last job may still be on its printer: it stops by itself, nobody waits for it.
    m_printing->dispose();
}

QString LinkedBackend::deviceId() const {
    return m_identity.deviceId();
}

QString LinkedBackend::deviceNameOf(const std::optional<QString>& id) const {
    if (!id || *id == m_identity.deviceId()) {
        return m_identity.deviceName();
    }
    return m_deviceNames.value(*id, QStringLiteral("otro equipo"));
}

QString LinkedBackend::businessName() const {
    return m_catalog.businessName().isEmpty() ? m_identity.businessName() : m_catalog.businessName();
}

QList<ProductCategory> LinkedBackend::categories() const {
    return m_catalog.categories();
}

QList<PaymentMethod> LinkedBackend::paymentMethods() const {
    QList<PaymentMethod> methods;
    methods.reserve(m_catalog.paymentMethods().size());
    for (const BusinessPaymentMethod& method : m_catalog.paymentMethods()) {
        methods.append(method.method());
    }
    return methods;
}

QList<Discount> LinkedBackend::discounts() const {
    return m_catalog.discounts();
}

QList<PosTable> LinkedBackend::tables() const {
    QList<PosTable> tables;
    tables.reserve(m_catalog.tables().size());
    for (const TableSpot& spot : m_catalog.tables()) {
        tables.append(PosTable{spot.id(), spot.label(), spot.areaName()});
    }
    return tables;
}

QList<Product> LinkedBackend::products() const {
    return m_catalog.products();
}

QString LinkedBackend::workerName(const QString& id) const {
    for (const StaffCredential& member : m_staff) {
        if (member.id() == id) {
            return member.name();
        }
    }
    return QStringLiteral("Trabajador");
}

bool LinkedBackend::hasActiveWaiter() const {
    return std::any_of(m_staff.cbegin(), m_staff.cend(), [](const StaffCredential& member) {
        return PosWorker::waiterLike(member.baseRole(), member.role().permissions());
    });
}

std::optional<QString> LinkedBackend::receiptSeries() const {
    return m_identity.receiptSeries();
}

QString LinkedBackend::orderLetter() const {
    return m_identity.orderLetter().value_or(QStringLiteral("A"));
}

DocumentSettings LinkedBackend::chargeDocuments() const {
    return m_documentSettings;
}

QString LinkedBackend::kitchenOutput() const {
    return m_kitchenOutput;
}

std::optional<QSet<QString>> LinkedBackend::kitchenScreenCategories() const {
    return m_kitchenScreenCategories;
}

bool LinkedBackend::supportsWindowsPrinters() const {
    return m_printerPlatform.windows;
}

bool LinkedBackend::supportsBluetoothPrinters() const {
    return m_printerPlatform.bluetooth;
}

std::optional<QString> LinkedBackend::photoUrl(const Product& product) const {
    if (!product.imagePath() || product.imagePath()->isEmpty() || !m_photoUrl) {
        return std::nullopt;
    }
    return m_photoUrl(*product.imagePath());
}

std::optional<SyncFigures> LinkedBackend::syncFigures() const {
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
        .qrError = m_model->inbox().qrError(),
    };
}

PosWorker LinkedBackend::_posWorker(const StaffCredential& credential) {
    return PosWorker(credential.id(), credential.name(), credential.role().name(),
                     credential.role().permissions(), credential.baseRole());
}

QStringList LinkedBackend::_decodeIds(const std::optional<QString>& text) {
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

void LinkedBackend::writeSetting(const QString& name, const QString& value) {
    auto write = [](std::shared_ptr<DeviceSettingsStore> settings, QString key,
                    QString text) -> QCoro::Task<> {
        try {
            auto stored = settings->write(key, text);
            co_await std::move(stored);
        } catch (const std::exception& error) {
            qCWarning(databaseLog) << "No se guardó el ajuste" << key << failureReason(error);
        }
    };
    write(m_settings, name, value);
}

} // namespace tepali
