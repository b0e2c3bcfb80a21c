/*
 * Builds the till's view of the business configuration from the local mirror and writes the
 * catalogue's own edits back through it. A full reload awaits its reads first and assigns the
 * fields after the last of them, then prompts the order inbox, the kitchen link and the model.
 * Stock and availability edits go to their service first, then to the mirrored row, then through a
 * catalogue reload that notifies the model. Catalogue loads may overlap, so they are numbered and
 * an overtaken one is dropped. The coroutines copy the shared pointers they need and check the
 * model's QPointer after a wait before they touch members again.
 */
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/topics/linked_kitchen_link.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/services/availability_service.h"
#include "tepali_data/services/stock_service.h"
#include "tepali_data/staff/staff_repository.h"

namespace tepali {

namespace {

const QString kDevices = QStringLiteral("devices");
const QString kBusinesses = QStringLiteral("businesses");

// The business's devices as the mirror holds them.
constexpr JsonRecord kDeviceRow{"un equipo del negocio"};
// Zero is refused as a port, and the upper end is the largest quint16, so a number that passes
// this range narrows without loss in announcedPort.
constexpr WholeRange kPorts{1, 65535};

/// A device row counts as active unless it says false.
bool activeDevice(const Json& row) {
    const auto found = row.find("active");
    // Only the JSON boolean false turns a device off: a missing field, a null, a 0 or the text
    // "false" leaves it active.
    return found == row.end() || *found != Json(false);
}

bool kitchenDevice(const Json& row) {
    return exactText(row, "app") == QStringLiteral("cocina") && activeDevice(row);
}

/// A JSON value as the kitchen display's category ids hold it: a text as it is, anything else in its
/// JSON form.
QString categoryText(const Json& value) {
    // The number 7 becomes "7", the same entry as the text "7", so ids match whichever way the row
    // wrote them.
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// A missing business, a missing field, a value that is no array and an empty array give the same
// nullopt, so a set that is returned holds at least one category.
std::optional<QSet<QString>> screenCategoriesOf(const std::optional<Json>& business) {
    if (!business) {
        return std::nullopt;
    }
    const auto found = business->find("kitchen_screen_categories");
    if (found == business->end() || !found->is_array() || found->empty()) {
        return std::nullopt;
    }
    // Repeats collapse once converted: ["a", "a", 7] gives the two entries "a" and "7".
    QSet<QString> categories;
    for (const Json& element : *found) {
        categories.insert(categoryText(element));
    }
    return categories;
}

/// The port a kitchen display announced; none when it announced none. A value that is no port (a
/// fraction, a text, out of 1 to 65535) leaves the display out with a warning line rather than being
/// cut into another port.
std::optional<quint16> announcedPort(const Json& row) {
    try {
        const std::optional<qint64> port =
            JsonFields(row, kDeviceRow).number("lan_port", kPorts, Fraction::refused);
        return port ? std::optional<quint16>(quint16(*port)) : std::nullopt;
    } catch (const TepaliError& error) {
        qCWarning(posLog).noquote() << "Se deja fuera la pantalla de cocina"
                                    << exactText(row, "id").value_or(QStringLiteral("sin id")) << "-"
                                    << failureReason(error);
        // Looks to endpointsOf like a display that announced no port, so one bad row costs that
        // display alone and not the whole reload.
        return std::nullopt;
    }
}

// Gives one endpoint for each text host of an active kitchen display, all with the port of their
// row: a row with two hosts and one port yields two endpoints. Row and host order are kept.
QList<KitchenEndpoint> endpointsOf(const QList<Json>& devices) {
    QList<KitchenEndpoint> endpoints;
    for (const Json& row : devices) {
        // The port is read only for active kitchen displays, so a bad port on another kind of
        // device logs no warning.
        const std::optional<quint16> port = kitchenDevice(row) ? announcedPort(row) : std::nullopt;
        if (!port) {
            continue;
        }
        const auto hosts = row.find("lan_hosts");
        if (hosts == row.end() || !hosts->is_array()) {
            continue;
        }
        for (const Json& host : *hosts) {
            // Reading a non-text value as a string would throw, so such a host is skipped alone
            // and its neighbours in the list still count.
            if (host.is_string()) {
                endpoints.append(KitchenEndpoint(QString::fromStdString(host.get<std::string>()), *port));
            }
        }
    }
    return endpoints;
}

StockChanges changesOf(const QList<StockCount>& counts) {
    StockChanges changes;
    changes.reserve(counts.size());
    for (const StockCount& count : counts) {
        changes.append({count.id, count.units});
    }
    return changes;
}

} // namespace

// The two repositories read through MirrorStore objects of their own over the context's database,
// while row reads and patches go through the context's mirror. The context and the kitchen link
// are held by reference and must outlive this object.
LinkedConfiguration::LinkedConfiguration(LinkedContext& context, LinkedKitchenLink& kitchen,
                                         std::shared_ptr<StockService> stock,
                                         std::shared_ptr<AvailabilityService> availability)
    : m_context(context)
    , m_kitchen(kitchen)
    , m_stock(std::move(stock))
    , m_availability(std::move(availability))
    , m_catalogRepository(
          std::make_shared<CatalogRepository>(std::make_shared<MirrorStore>(context.database)))
    , m_staffRepository(std::make_shared<StaffRepository>(std::make_shared<MirrorStore>(context.database))) {}

QString LinkedConfiguration::businessName() const {
    return m_catalog.businessName().isEmpty() ? m_context.identity.businessName() : m_catalog.businessName();
}

PosWorker LinkedConfiguration::_posWorker(const StaffCredential& credential) {
    return PosWorker(credential.id(), credential.name(), credential.role().name(),
                     credential.role().permissions(), credential.baseRole());
}

// An exception from one of the reads leaves before any assignment, so the previous configuration
// stays whole and the caller receives the error.
QCoro::Task<> LinkedConfiguration::_reload() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<CatalogRepository> catalogs = m_catalogRepository;
    const std::shared_ptr<StaffRepository> staffs = m_staffRepository;
    const std::shared_ptr<MirrorStore> mirror = m_context.mirror;
    const std::shared_ptr<CustomerDirectory> customers = m_context.customerDirectory;

    // The number is taken before the load starts, so it orders catalogues by when their reading
    // began and not by when it ended.
    const quint64 read = ++m_catalogReads;
    auto loadCatalog = catalogs->load();
    CatalogSnapshot catalog = co_await std::move(loadCatalog);
    auto loadStaff = staffs->load();
    QList<StaffCredential> staff = co_await std::move(loadStaff);
    const QStringList tables{kDevices, kBusinesses};
    auto readRows = mirror->rowsFor(tables);
    const MirrorTables rows = co_await std::move(readRows);
    auto loadCustomers = customers->load();
    QList<Customer> customerList = co_await std::move(loadCustomers);
    // The model may have been destroyed during the waits above; members are touched only past this
    // check.
    if (!self) {
        co_return;
    }

    // The answer is ignored on purpose: when a newer catalogue is already kept, this one is
    // dropped but the staff, devices and business below are still applied.
    keepCatalog(read, std::move(catalog));
    m_staff = std::move(staff);
    // An empty staff list does not count as the worker having left, so the alerts worker survives
    // a reload that finds no staff. When he is dropped, the stored setting is blanked along with
    // the field.
    if (m_alertsWorkerId && !m_staff.isEmpty() &&
        std::none_of(m_staff.cbegin(), m_staff.cend(),
                     [this](const StaffCredential& member) { return member.id() == *m_alertsWorkerId; })) {
        m_alertsWorkerId.reset();
        m_context.writeSetting(device_setting::alertsLastWorker, QString());
    }

    const QList<Json> devices = rows.rows(kDevices);
    // Emptied first so that a device gone from the mirror loses its name. Inactive devices keep
    // theirs, and a row lacking an id or a name adds nothing.
    m_deviceNames.clear();
    for (const Json& row : devices) {
        const std::optional<QString> id = exactText(row, "id");
        const std::optional<QString> name = exactText(row, "name");
        if (id && name) {
            m_deviceNames.insert(*id, *name);
        }
    }

    // Without a row for this identity the business stays empty and the fields below fall back: no
    // LAN key, no receipt header, kitchen output "screen", and QR orders and delivery off.
    std::optional<Json> business;
    for (const Json& row : rows.rows(kBusinesses)) {
        if (exactText(row, "id") == m_context.identity.businessId()) {
            business = row;
        }
    }
    m_lanKey = business ? exactText(*business, "lan_key") : std::nullopt;
    m_receiptHeader =
        business ? std::optional<ReceiptHeader>(ReceiptHeader::fromBusiness(*business)) : std::nullopt;
    m_documentSettings = DocumentSettings::fromBusiness(business);
    m_customers = std::move(customerList);
    m_customersChanged.announce();

    const std::optional<QString> output = business ? exactText(*business, "kitchen_output") : std::nullopt;
    m_kitchenOutput = output.value_or(QStringLiteral("screen"));
    m_kitchenScreenCategories = screenCategoriesOf(business);
    // Only the JSON boolean true switches these on; a missing field, a null, a 1 or the text
    // "true" leaves them off. Both are set before the inbox is asked to update its polling.
    m_qrOrdersEnabled = business && business->value("qr_orders", Json()) == Json(true);
    m_deliveryEnabled = business && business->value("delivery_enabled", Json()) == Json(true);
    m_context.model->inbox().updateQrPolling();
    m_context.model->inbox().updateDeliveryPolling();

    m_hasKitchenDevice = std::any_of(devices.cbegin(), devices.cend(), kitchenDevice);
    // This device's own row is left out, or a lone till would count itself as another one.
    // LinkedOperationsSync uses the result to choose how often it syncs.
    m_otherActivePos = std::any_of(devices.cbegin(), devices.cend(), [this](const Json& row) {
        return exactText(row, "app") == QStringLiteral("pos") && activeDevice(row) &&
               exactText(row, "id") != m_context.identity.deviceId();
    });
    m_kitchenEndpoints = endpointsOf(devices);
    // Comes after the LAN key, the screen categories and the endpoints are assigned, so the link
    // is updated against the new values; the model is notified last, with the whole state in
    // place.
    m_kitchen._updateKitchenLink();
    m_context.model->notifyChanged();
}

// Swallows its failures because LinkedUploads::persist awaits it after the event is stored, where
// an exception would make the operation look failed and its retry store the event twice.
QCoro::Task<> LinkedConfiguration::applyStock(StockDelta delta) {
    if (delta.isEmpty()) {
        co_return;
    }
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<MirrorStore> mirror = m_context.mirror;
    try {
        const StockChanges productChanges = changesOf(delta.products());
        const StockChanges optionChanges = changesOf(delta.options());
        auto products = mirror->addStock(QStringLiteral("products"), productChanges);
        const bool productsChanged = co_await std::move(products);
        auto options = mirror->addStock(QStringLiteral("modifier_options"), optionChanges);
        const bool optionsChanged = co_await std::move(options);
        // Both tables are written before the single reload, so a sale that touches products and
        // options rebuilds the catalogue once, and one that changed no mirrored row skips it.
        if ((productsChanged || optionsChanged) && self) {
            auto reloaded = reloadCatalog();
            co_await std::move(reloaded);
        }
    } catch (const std::exception& error) {
        // The event is stored; the catalogue keeps its counts until the next pull.
        qCWarning(databaseLog) << "No se aplicó el cambio de stock" << failureReason(error);
    }
}

QCoro::Task<> LinkedConfiguration::reloadCatalog() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<CatalogRepository> repository = m_catalogRepository;
    const quint64 read = ++m_catalogReads;
    auto load = repository->load();
    CatalogSnapshot catalog = co_await std::move(load);
    // An overtaken load stays silent: whichever load was kept in its place notifies the model
    // itself.
    if (self && keepCatalog(read, std::move(catalog))) {
        m_context.model->notifyChanged();
    }
}

bool LinkedConfiguration::keepCatalog(quint64 read, CatalogSnapshot catalog) {
    // If a reload takes number 5 and a second one takes 6 and finishes first, 6 is kept; when 5
    // arrives, 5 < 6 drops it. Numbers start at 1, so the first catalogue passes the initial 0.
    if (read < m_catalogKept) {
        return false;
    }
    m_catalogKept = read;
    m_catalog = std::move(catalog);
    return true;
}

// The service goes first, so if it throws the mirror keeps its old count and the caller gets the
// error. The count it answers, not the requested change, is what is mirrored and returned, even
// when the model has gone and the patch is skipped.
QCoro::Task<qint64> LinkedConfiguration::saveStock(StockChange change, PosWorker worker) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<StockService> stock = m_stock;
    auto set = stock->setStock(change, worker.id());
    const qint64 count = co_await std::move(set);
    const QString table = change.target() == StockTarget::product ? QStringLiteral("products")
                                                                  : QStringLiteral("modifier_options");
    const Json fields{{"stock_qty", count}};
    if (self) {
        auto patch = patchMirror(table, change.id(), fields);
        co_await std::move(patch);
    }
    co_return count;
}

// Follows the order of saveStock, except that the mirror takes the requested flag, as no answer of
// the service is used.
QCoro::Task<> LinkedConfiguration::saveAvailability(Product product, bool available, PosWorker worker) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<AvailabilityService> availability = m_availability;
    auto set = availability->setAvailable(product.id(), available, worker.id());
    co_await std::move(set);
    const Json fields{{"available", available}};
    if (self) {
        auto patch = patchMirror(QStringLiteral("products"), product.id(), fields);
        co_await std::move(patch);
    }
}

// Reads the context at once, so callers check that the model is alive before calling. The
// parameters are taken by value so that they last across the waits.
QCoro::Task<> LinkedConfiguration::patchMirror(QString table, QString id, Json fields) {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<MirrorStore> mirror = m_context.mirror;
    auto patch = mirror->patch(table, id, fields);
    co_await std::move(patch);
    if (self) {
        auto reload = reloadCatalog();
        co_await std::move(reload);
    }
}

// Sets both values before announcing, so a listener finds the tabs and the selection from the same
// read. Nothing is written to the device settings here.
void LinkedConfiguration::keepStoredCatalogTabs(QList<CatalogTab> tabs, std::optional<QString> selected) {
    m_storedTabs = std::move(tabs);
    m_storedSelectedTab = std::move(selected);
    m_storedTabsChanged.announce();
}

// A failed write reaches the caller, unlike in storeSelectedCatalogTab. The tabs kept in memory
// are not changed by it.
QCoro::Task<> LinkedConfiguration::storeCatalogTabs(QList<CatalogTab> tabs) {
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    auto write = settings->write(device_setting::catalogTabs, CatalogTab::encodeList(tabs));
    co_await std::move(write);
}

QCoro::Task<> LinkedConfiguration::storeSelectedCatalogTab(std::optional<QString> id) {
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    try {
        // No selection is written as an empty text.
        auto write = settings->write(device_setting::catalogTabSelected, id.value_or(QString()));
        co_await std::move(write);
    } catch (const std::exception& error) {
        // The selection holds for this run; the next start opens the tab stored before.
        qCWarning(posLog).noquote() << "No se guardó la pestaña elegida:" << failureReason(error);
    }
}

} // namespace tepali
