/*
 * Brings a linked device's model up from what the device has stored. `start` reads settings,
 * restores the order counter, reloads, restores the operations, refreshes the counts and then
 * restores printers, sign-in lockout and catalogue tabs. Only after that do printing and the
 * timers begin, so no tick can meet a half-restored model. Every step waits for the one before it,
 * and a step that throws ends the start there, with the later ones not run.
 */
#include "apps/tepali_pos/data/linked/local_pos_data.h"

#include <utility>

#include "apps/tepali_pos/data/catalog/pos_catalogue.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "tepali_core/base/json.h"
#include "tepali_core/base/time_text.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/operations/operations_snapshot.h"
#include "tepali_data/operations/operations_store.h"
#include "tepali_data/printing/printer_settings_store.h"

namespace tepali {

namespace {

/// How far back the kitchen print queue keeps finished jobs.
constexpr qint64 kPrintQueueKeepSeconds = 48 * 60 * 60;

// Treats a setting stored as empty text like one that was never stored.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

QCoro::Task<> LocalPosData::start() {
    // Every wait below may outlive the model: each run of reads lands in locals, and the model is
    // looked for before they are taken over.
    const QPointer<LocalPosData> self(this);
    // These copies keep the stores and the database alive through the waits, and let the reads go
    // on without touching the model's members.
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    const std::shared_ptr<OperationsStore> operations = m_operations;
    const std::shared_ptr<TepaliLocalDatabase> database = m_database;

    auto lastSync = settings->lastSync();
    const std::optional<QDateTime> syncedAt = co_await std::move(lastSync);
    auto manual = settings->read(device_setting::kitchenManualAddress);
    const std::optional<QString> manualAddress = co_await std::move(manual);
    auto alerts = settings->read(device_setting::alertsLastWorker);
    const std::optional<QString> alertsWorker = co_await std::move(alerts);
    if (!self) {
        co_return;
    }
    m_configSyncedAt = syncedAt;
    m_manualKitchenAddress = nonEmpty(manualAddress);
    m_alertsWorkerId = nonEmpty(alertsWorker);
    // `_restoreOrderCounter` guards its own waits, but it may return because the model is gone, so
    // the check has to be repeated here.
    auto counter = _restoreOrderCounter();
    co_await std::move(counter);
    if (!self) {
        co_return;
    }
    auto reload = _reload();
    co_await std::move(reload);

    // No check is needed between the reload and this load, since the load uses only the local
    // `operations`; the check comes before the model is touched again.
    auto load = operations->load();
    OperationsSnapshot snapshot = co_await std::move(load);
    if (!self) {
        co_return;
    }
    restoreOperations(snapshot.session, snapshot.lastReceipt, snapshot.openTickets, snapshot.sales,
                      snapshot.kitchenOrders);
    auto counts = _refreshUploadCounts();
    co_await std::move(counts);
    if (!self) {
        co_return;
    }
    auto waiting = _refreshWaiting();
    co_await std::move(waiting);

    // From here down to the next check only locals are used, so one check covers the whole run of
    // reads.
    const PrinterSettingsStore printerSettings{DeviceSettingsStore(database)};
    auto storedPrinters = printerSettings.load();
    const QList<PrinterConfig> printerList = co_await std::move(storedPrinters);
    auto mode = printerSettings.loadReceiptMode();
    const ReceiptPrintMode receiptMode = co_await std::move(mode);
    auto printed = settings->read(device_setting::printedDocuments);
    const std::optional<QString> printedText = co_await std::move(printed);
    auto lockout = settings->read(device_setting::pinLockout);
    const std::optional<QString> lockoutText = co_await std::move(lockout);
    auto tabs = settings->read(device_setting::catalogTabs);
    const std::optional<QString> tabsText = co_await std::move(tabs);
    auto selected = settings->read(device_setting::catalogTabSelected);
    const std::optional<QString> selectedText = co_await std::move(selected);
    if (!self) {
        co_return;
    }
    printers().restorePrinters(printerList);
    printers().restoreReceiptMode(receiptMode);
    // A damaged or missing list decodes to an empty one and does not stop the start.
    printers().restorePrintedDocuments(_decodeIds(printedText));
    // Missing text and text that does not parse both end as a null Json, so `fromJson` is called
    // in every case, with the current time beside it.
    const std::optional<Json> lockoutJson = lockoutText ? parseJson(*lockoutText) : std::nullopt;
    signIn().restorePinLockout(PinLockout::fromJson(lockoutJson.value_or(Json()), clock()->now()));
    catalogue().restoreCatalogTabs(CatalogTab::decodeList(tabsText.value_or(QString())), selectedText);

    // The cutoff lies 48 hours back: a start on Wednesday at noon passes Monday at noon. The purge
    // is awaited before printing starts, so the two do not overlap.
    auto purge = m_printing->purgeQueue(clock()->now().addSecs(-kPrintQueueKeepSeconds));
    co_await std::move(purge);
    // Disposal is checked as well as existence, because a disposed model that still exists must
    // not start printing or gain new timers.
    if (!self || disposed()) {
        co_return;
    }
    m_printing->start();
    notifyChanged();

    // The timers are children of the model and are created only now, so their first tick comes one
    // full period after the start.
    m_configTimer = new QTimer(this);
    m_configTimer->setInterval(m_timings.configTick);
    connect(m_configTimer, &QTimer::timeout, this, [this] { _scheduledRefresh(); });
    m_configTimer->start();
    // A device without an operations puller has nothing for this timer to do.
    if (m_operationsPuller) {
        m_operationsTimer = new QTimer(this);
        m_operationsTimer->setInterval(m_timings.operationsTick);
        connect(m_operationsTimer, &QTimer::timeout, this, [this] { _scheduledOperations(); });
        m_operationsTimer->start();
    }
    m_printing->reportPrinters();
}

QCoro::Task<> LocalPosData::_restoreOrderCounter() {
    const QPointer<LocalPosData> self(this);
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    auto read = settings->read(device_setting::orderCounter);
    const std::optional<QString> stored = co_await std::move(read);
    // Without a stored counter the one in `tickets()` stays as it is. The model is checked after
    // the wait, since `orderLetter` and `tickets` are its members.
    if (stored && self && !disposed()) {
        tickets().restoreOrderCounter(OrderNumberCounter::restore(stored, orderLetter()));
    }
}

} // namespace tepali
