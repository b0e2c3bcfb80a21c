/*
 * Pulls the business configuration from the server into the local mirror and rebuilds the device's
 * view of it from there. Timer ticks enter through _scheduledRefresh and requests by hand through
 * refresh; both lead to _refreshConfig, which uploads pending operations, pulls all tables or just
 * the changed ones, records the time and calls _reload when there is something to take over.
 * _reload reads the mirror into locals and then replaces the members in one go. m_refreshing keeps
 * two pulls from overlapping, and since the model may vanish during a wait, it is looked for again
 * before members are used.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/documents/pos_customers.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/json_fields.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/catalog/catalog_repository.h"
#include "tepali_data/customers/customer_directory.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/mirror/mirror_store.h"
#include "tepali_data/staff/staff_repository.h"

namespace tepali {

namespace {

const QString kDevices = QStringLiteral("devices");
const QString kBusinesses = QStringLiteral("businesses");

// The business's devices as the mirror holds them.
constexpr JsonRecord kDeviceRow{"un equipo del negocio"};
constexpr WholeRange kPorts{1, 65535};

/// A device row counts as active unless it says false.
bool activeDevice(const Json& row) {
    // Only the JSON value false switches a device off; a missing field, null or the text "false"
    // leaves it active.
    const auto found = row.find("active");
    return found == row.end() || *found != Json(false);
}

bool kitchenDevice(const Json& row) {
    return exactText(row, "app") == QStringLiteral("cocina") && activeDevice(row);
}

/// A JSON value as the kitchen display's category ids hold it: a text as it is, anything else in its
/// JSON form.
QString categoryText(const Json& value) {
    // The number 7 becomes the text 7, so a 7 and a "7" in the same list end up as one category.
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// The result is either nothing or a set with at least one category, never an empty set: an absent
// field, a value that is no array and an empty array all mean that no categories were chosen.
std::optional<QSet<QString>> screenCategoriesOf(const std::optional<Json>& business) {
    if (!business) {
        return std::nullopt;
    }
    const auto found = business->find("kitchen_screen_categories");
    if (found == business->end() || !found->is_array() || found->empty()) {
        return std::nullopt;
    }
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
        // The range check has already held the value between 1 and 65535, so the cast to 16 bits
        // loses nothing.
        return port ? std::optional<quint16>(quint16(*port)) : std::nullopt;
    } catch (const TepaliError& error) {
        qCWarning(posLog).noquote() << "Se deja fuera la pantalla de cocina"
                                    << exactText(row, "id").value_or(QStringLiteral("sin id")) << "-"
                                    << failureReason(error);
        return std::nullopt;
    }
}

QList<KitchenEndpoint> endpointsOf(const QList<Json>& devices) {
    QList<KitchenEndpoint> endpoints;
    for (const Json& row : devices) {
        // The port is read only for an active kitchen display, so a switched-off one with a bad
        // port writes no warning.
        const std::optional<quint16> port = kitchenDevice(row) ? announcedPort(row) : std::nullopt;
        if (!port) {
            continue;
        }
        const auto hosts = row.find("lan_hosts");
        if (hosts == row.end() || !hosts->is_array()) {
            continue;
        }
        for (const Json& host : *hosts) {
            if (host.is_string()) {
                endpoints.append(KitchenEndpoint(QString::fromStdString(host.get<std::string>()), *port));
            }
        }
    }
    return endpoints;
}

} // namespace

QCoro::Task<> LinkedBackend::refresh() {
    auto pull = _refreshConfig();
    co_await std::move(pull);
}

QCoro::Task<> LinkedBackend::_scheduledRefresh() {
    if (m_model->disposed()) {
        co_return;
    }
    m_printing->retryReport();
    // The feed may miss some ticks before it counts as stale, and the shorter limit wins. With
    // ticks of, say, 60 and 15 seconds the limits are 180 and 120 seconds, so 120 applies. The
    // count is compared with milliseconds, so the ticks must be durations in milliseconds.
    const auto freshness = std::min(3 * m_timings.configTick, 8 * m_timings.operationsTick);
    const bool fresh = m_operationsPuller && m_changedTables && m_opsPulledAt &&
                       m_opsPulledAt->msecsTo(m_clock->now()) < freshness.count();
    try {
        // A fresh feed supplies the tables' sequences, so the pull can first ask whether anything
        // is new; otherwise the tick pulls without asking. The false leaves the operations to
        // their own timer.
        auto pull = fresh ? _refreshConfig(m_changedTables, false) : _refreshConfig();
        co_await std::move(pull);
    } catch (const std::exception&) {
        // The pull keeps its own failure in `configError`; the next tick tries again.
    }
}

// Without seqs the pull is outright; with them it goes ahead only if a table is newer or a full
// pull is due. A call made while another pull runs returns quietly. Errors from the steps before
// the pull proper reach the caller, while those of the pull itself end in m_configError.
QCoro::Task<> LinkedBackend::_refreshConfig(std::optional<ConfigSequences> seqs, bool thenOperations) {
    if (m_refreshing || m_model->disposed()) {
        co_return;
    }
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    const std::shared_ptr<SyncPuller> puller = m_configPuller;
    const QString businessId = m_identity.businessId();
    // A pull asked for outright shows as running at once, so its button cannot be pressed twice; a
    // tick's pull shows only once it knows there is something to pull.
    const bool outright = !seqs;
    if (outright) {
        m_refreshing = true;
        m_model->notifyChanged();
    }

    std::optional<QString> lastFullText;
    try {
        auto readLastFull = settings->read(device_setting::lastFullSync);
        lastFullText = co_await std::move(readLastFull);
    } catch (const std::exception&) {
        // Only an outright pull has raised the flag by now. Left up, it would make the check at
        // the top turn away later pulls.
        if (self && outright) {
            m_refreshing = false;
            m_model->notifyChanged();
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    const std::optional<QDateTime> lastFull = lastFullText ? parseIsoTime(*lastFullText) : std::nullopt;
    const QDateTime now = m_clock->now();
    // No readable time of a full pull counts as overdue. The comparison is strict: with an age of
    // 43,200 seconds, a pull exactly that old still goes on from the cursors and one of 43,201 is
    // repeated in full.
    const bool full = !lastFull || lastFull->secsTo(now) > m_timings.fullPullAge.count();

    if (seqs && !full) {
        auto asked = puller->hasChanges(*seqs);
        const bool changed = co_await std::move(asked);
        if (!self) {
            co_return;
        }
        // Nothing new on the server still leaves this device's own operations to send. The sync
        // time stays as it was, since nothing was pulled.
        if (!changed) {
            auto upload = uploadPending();
            co_await std::move(upload);
            co_return;
        }
    }
    if (!outright) {
        // A tick has not raised the flag before its waits, so another pull may have begun
        // meanwhile and has to be looked for again.
        if (m_refreshing || m_model->disposed()) {
            co_return;
        }
        m_refreshing = true;
        m_model->notifyChanged();
    }

    try {
        auto upload = uploadPending();
        co_await std::move(upload);
        // The time of the full pull is stored only after it succeeds, so one that fails after this
        // reset is tried in full again.
        if (full) {
            auto reset = puller->resetCursors();
            co_await std::move(reset);
        }
        PullReport report;
        // pullAll without the reset is no full pull: it asks for all tables but goes on from their
        // cursors. Only a tick that is not due for a full pull reads just the changed tables.
        if (full || !seqs) {
            auto pull = puller->pullAll(businessId);
            report = co_await std::move(pull);
        } else {
            auto pull = puller->pullChanged(businessId, *seqs);
            report = co_await std::move(pull);
        }
        if (!self) {
            co_return;
        }
        const QDateTime pulledAt = m_clock->now();
        m_configSyncedAt = pulledAt;
        m_configError.reset();
        auto storeSync = settings->saveLastSync(pulledAt);
        co_await std::move(storeSync);
        if (full) {
            auto storeFull = settings->write(device_setting::lastFullSync, isoUtcText(pulledAt));
            co_await std::move(storeFull);
        }
        if (self && (report.rowsStored > 0 || report.deletionsApplied > 0 || full)) {
            auto reload = _reload();
            co_await std::move(reload);
        }
    } catch (const std::exception& error) {
        // Kept and not thrown on, so that the flag below comes down whichever way the pull went.
        if (self) {
            m_configError = describeSyncError(error);
        }
    }
    if (!self) {
        co_return;
    }
    m_refreshing = false;
    m_model->notifyChanged();
    if (thenOperations) {
        auto sync = syncOperationsNow();
        co_await std::move(sync);
    }
}

QCoro::Task<> LinkedBackend::_reload() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<CatalogRepository> catalogs = m_catalogRepository;
    const std::shared_ptr<StaffRepository> staffs = m_staffRepository;
    const std::shared_ptr<MirrorStore> mirror = m_mirror;
    const std::shared_ptr<CustomerDirectory> customers = m_customerDirectory;

    auto loadCatalog = catalogs->load();
    CatalogSnapshot catalog = co_await std::move(loadCatalog);
    auto loadStaff = staffs->load();
    QList<StaffCredential> staff = co_await std::move(loadStaff);
    const QStringList tables{kDevices, kBusinesses};
    auto readRows = mirror->rowsFor(tables);
    const MirrorTables rows = co_await std::move(readRows);
    auto loadCustomers = customers->load();
    QList<Customer> customerList = co_await std::move(loadCustomers);
    if (!self) {
        co_return;
    }

    // Nothing from here to the end waits, so the model cannot be seen with half of the old
    // configuration and half of the new.
    m_catalog = std::move(catalog);
    m_staff = std::move(staff);
    // An empty staff list means that no staff has been pulled yet, not that the worker left, so
    // the id is kept until there is a list to check it against.
    if (m_alertsWorkerId && !m_staff.isEmpty() &&
        std::none_of(m_staff.cbegin(), m_staff.cend(),
                     [this](const StaffCredential& member) { return member.id() == *m_alertsWorkerId; })) {
        m_alertsWorkerId.reset();
        writeSetting(device_setting::alertsLastWorker, QString());
    }

    const QList<Json> devices = rows.rows(kDevices);
    // Emptied first, so that devices gone from the mirror lose their names here too.
    m_deviceNames.clear();
    for (const Json& row : devices) {
        const std::optional<QString> id = exactText(row, "id");
        const std::optional<QString> name = exactText(row, "name");
        if (id && name) {
            m_deviceNames.insert(*id, *name);
        }
    }

    std::optional<Json> business;
    // The mirror can hold rows of other businesses. If none has this device's business id, the
    // fields below fall back to their defaults.
    for (const Json& row : rows.rows(kBusinesses)) {
        if (exactText(row, "id") == m_identity.businessId()) {
            business = row;
        }
    }
    m_lanKey = business ? exactText(*business, "lan_key") : std::nullopt;
    m_receiptHeader =
        business ? std::optional<ReceiptHeader>(ReceiptHeader::fromBusiness(*business)) : std::nullopt;
    m_documentSettings = DocumentSettings::fromBusiness(business);
    m_model->customers().restoreCustomers(std::move(customerList));

    const std::optional<QString> output = business ? exactText(*business, "kitchen_output") : std::nullopt;
    m_kitchenOutput = output.value_or(QStringLiteral("screen"));
    m_kitchenScreenCategories = screenCategoriesOf(business);
    // Compared with the JSON value true, so the text "true" leaves QR orders off. Both flags are
    // set before the polling is updated.
    m_qrOrdersEnabled = business && business->value("qr_orders", Json()) == Json(true);
    m_deliveryEnabled = business && business->value("delivery_enabled", Json()) == Json(true);
    m_model->inbox().updateQrPolling();
    m_model->inbox().updateDeliveryPolling();

    // Independent of the endpoints: an active display without a usable port counts here though it
    // cannot be reached through the list below.
    m_hasKitchenDevice = std::any_of(devices.cbegin(), devices.cend(), kitchenDevice);
    m_otherActivePos = std::any_of(devices.cbegin(), devices.cend(), [this](const Json& row) {
        return exactText(row, "app") == QStringLiteral("pos") && activeDevice(row) &&
               exactText(row, "id") != m_identity.deviceId();
    });
    m_kitchenEndpoints = endpointsOf(devices);
    // Comes after the LAN key, the output and the endpoints have been replaced, so the link is not
    // updated from a mix of old and new values.
    _updateKitchenLink();
    m_model->notifyChanged();
}

} // namespace tepali
