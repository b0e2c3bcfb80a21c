/*
 * Brings a linked device from its local file to a running state. start() first restores the stored
 * settings and the order counter, reloads, and hands the saved operations to the model; then come
 * the upload counts, printers, PIN lockout and catalogue tabs. Only when all of that is in place
 * does it purge and start printing, tell the model's listeners, and set the timers for later
 * refreshes and syncs. The model may be destroyed or disposed during a wait, so results are kept
 * in locals until it has been looked for again.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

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

// A stored empty text and a missing setting come out the same, as nullopt, so callers need to test
// for only one kind of "none".
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

QCoro::Task<> LinkedBackend::start() {
    // Every wait below may outlive the model: each run of reads lands in locals, and the model is
    // looked for before they are taken over.
    const QPointer<PosData> self(m_model);
    // Copies of the shared pointers live in the coroutine itself, so a read in progress keeps its
    // store even if the model and this back end go meanwhile. Between a wait and the next check of
    // self only these locals may be used, never a member.
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    const std::shared_ptr<OperationsStore> operations = m_operations;
    const std::shared_ptr<TepaliLocalDatabase> database = m_database;

    auto lastSync = settings->lastSync();
    const std::optional<QDateTime> syncedAt = co_await std::move(lastSync);
    auto manual = settings->read(device_setting::kitchenManualAddress);
    const std::optional<QString> manualAddress = co_await std::move(manual);
    auto alerts = settings->read(device_setting::alertsLastWorker);
    const std::optional<QString> alertsWorker = co_await std::move(alerts);
    // QPointer turns null when the model is destroyed. Returning here leaves every member
    // untouched; the check must stay between the last wait and the first assignment.
    if (!self) {
        co_return;
    }
    m_configSyncedAt = syncedAt;
    m_manualKitchenAddress = nonEmpty(manualAddress);
    m_alertsWorkerId = nonEmpty(alertsWorker);
    auto counter = _restoreOrderCounter();
    co_await std::move(counter);
    if (!self) {
        co_return;
    }
    auto reload = _reload();
    co_await std::move(reload);

    // There is no check after the reload because this step needs only the local store. The model
    // is looked for once the snapshot is there and before it is handed over.
    auto load = operations->load();
    OperationsSnapshot snapshot = co_await std::move(load);
    if (!self) {
        co_return;
    }
    m_model->restoreOperations(snapshot.session, snapshot.lastReceipt, snapshot.openTickets, snapshot.sales,
                               snapshot.kitchenOrders);
    auto counts = _refreshUploadCounts();
    co_await std::move(counts);
    if (!self) {
        co_return;
    }
    auto waiting = _refreshWaiting();
    co_await std::move(waiting);

    // Built on the local database pointer for the same reason: the wait just above has not been
    // followed by a check.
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
    // One check serves the whole run of reads above, since their results sit in locals. Everything
    // from here to the purge runs without a wait in between, so it stays valid until then.
    if (!self) {
        co_return;
    }
    m_model->printers().restorePrinters(printerList);
    m_model->printers().restoreReceiptMode(receiptMode);
    m_model->printers().restorePrintedDocuments(_decodeIds(printedText));
    // With no stored lockout, or no value from parsing it, the lockout is built from a null Json.
    // The present time goes in too, as the stored state is judged against it.
    const std::optional<Json> lockoutJson = lockoutText ? parseJson(*lockoutText) : std::nullopt;
    m_model->signIn().restorePinLockout(PinLockout::fromJson(lockoutJson.value_or(Json()), m_clock->now()));
    m_model->catalogue().restoreCatalogTabs(CatalogTab::decodeList(tabsText.value_or(QString())),
                                            selectedText);

    // The limit is 172,800 seconds back: started on the 14th at 17:00, it falls on the 12th at
    // 17:00. The purge is finished before printing starts, so the two do not work on the queue
    // together.
    auto purge = m_printing->purgeQueue(m_clock->now().addSecs(-kPrintQueueKeepSeconds));
    co_await std::move(purge);
    // A model can be disposed and still exist, so self alone is not enough here: printing and
    // timers must not be started for one that has been closed.
    if (!self || m_model->disposed()) {
        co_return;
    }
    m_printing->start();
    m_model->notifyChanged();

    // The timers are this back end's own: they go with it, and their ticks with them.
    m_configTimer = std::make_unique<QTimer>();
    m_configTimer->setInterval(m_timings.configTick);
    QObject::connect(m_configTimer.get(), &QTimer::timeout, m_configTimer.get(),
                     [this] { _scheduledRefresh(); });
    m_configTimer->start();
    // Without a puller there is nothing to sync, and the timer for operations is not created.
    if (m_operationsPuller) {
        m_operationsTimer = std::make_unique<QTimer>();
        m_operationsTimer->setInterval(m_timings.operationsTick);
        QObject::connect(m_operationsTimer.get(), &QTimer::timeout, m_operationsTimer.get(),
                         [this] { _scheduledOperations(); });
        m_operationsTimer->start();
    }
    m_printing->reportPrinters();
}

// Puts the stored order counter back so that numbering goes on after a restart: once A-1 has been
// given out, the next is A-2. With nothing stored the model's counter is left as it is. It looks
// for the model itself, because the check in start() comes only after this has ended.
QCoro::Task<> LinkedBackend::_restoreOrderCounter() {
    const QPointer<PosData> self(m_model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_settings;
    auto read = settings->read(device_setting::orderCounter);
    const std::optional<QString> stored = co_await std::move(read);
    if (stored && self && !m_model->disposed()) {
        m_model->tickets().restoreOrderCounter(OrderNumberCounter::restore(stored, orderLetter()));
    }
}

} // namespace tepali
