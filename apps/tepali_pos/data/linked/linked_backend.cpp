/*
 * Builds the back end of a linked device from its services and, at start-up, brings the stored
 * state back into the model. The constructor only wires the parts to one shared context and to
 * each other; attach must then supply the model, because start reads it from that context. start
 * is one coroutine: it reads settings and stored operations, hands the results to the parts that
 * serve them, purges old print jobs, and only then starts the spooler and the timers. The model
 * can vanish during a wait, so a guarded pointer is checked before members are touched again.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

#include "apps/tepali_pos/data/pos_data.h"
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

// Clearing the alerts worker stores an empty text, so an empty setting has to read back as absent
// here, not as a worker with an empty id.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

// Members are built in the order the class declares them, whatever the order written here.
// parts.configPuller serves two parts: the operations sync is built first and gets it without a
// move, and the configuration pull, built later, moves it. Swapping those two declarations would
// leave the operations sync with an emptied pointer.
LinkedBackend::LinkedBackend(LinkedBackendParts parts)
    : m_context(std::move(parts.database), std::move(parts.identity), std::move(parts.clock), parts.timings)
    , m_configuration(m_context, m_kitchen, std::move(parts.stock), std::move(parts.availability))
    , m_printers(m_context, m_configuration, std::move(parts.printing), parts.printerPlatform)
    , m_kitchen(m_context, m_configuration, m_printers, std::move(parts.kitchenScanner), parts.kitchenTimings)
    , m_uploads(m_context, m_configuration, std::move(parts.syncEngine))
    , m_documents(m_context, m_configuration, m_uploads, std::move(parts.invoicing))
    , m_operationsSync(m_context, m_configPull, m_configuration, m_kitchen, m_uploads, m_documents,
                       parts.configPuller, std::move(parts.opsPullSource))
    , m_configPull(m_context, m_configuration, m_uploads, m_operationsSync, m_printers,
                   std::move(parts.configPuller))
    , m_business(m_context, m_configuration, m_configPull, m_operationsSync, m_uploads,
                 std::move(parts.photoUrl))
    , m_inbox(m_configuration, std::move(parts.paymentAlerts), std::move(parts.inbox),
              std::move(parts.qrOrders), std::move(parts.deliveryOrders))
    , m_tickets(m_context, m_uploads, std::move(parts.ticketLocks))
    , m_cash(m_context, m_uploads, std::move(parts.cashHistory))
    , m_unlinking(m_context, m_uploads, std::move(parts.unlinker), std::move(parts.hasSession)) {}

// Has to run before start: without a model in the context, start gives up after its first reads
// and restores nothing.
void LinkedBackend::attach(PosData& model) {
    m_context.model = &model;
    m_printers.attach(model);
}

// Covers a back end destroyed without shutDown. After a shutDown these stops run a second time, so
// stopTimer and _stopKitchen must bear being called twice.
LinkedBackend::~LinkedBackend() {
    stopTimers();
    m_kitchen._stopKitchen();
}

void LinkedBackend::stopTimers() {
    m_configPull.stopTimer();
    m_operationsSync.stopTimer();
}

void LinkedBackend::shutDown() {
    stopTimers();
    m_kitchen._stopKitchen();
    // The spooler's last job may still be on its printer: it stops by itself, nobody waits for it.
    m_printers.printing().dispose();
}

// The id is kept twice: in the configuration for use now, and in the settings, where start finds
// it after a restart.
void LinkedBackend::workerSignedIn(const PosWorker& worker) {
    m_configuration.setAlertsWorkerId(worker.id());
    m_context.writeSetting(device_setting::alertsLastWorker, worker.id());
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
    // Elements that are no text are skipped and do not spoil the rest: ["a", 7, "b"] gives a and
    // b.
    for (const Json& element : *json) {
        if (element.is_string()) {
            ids.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return ids;
}

QCoro::Task<> LinkedBackend::start() {
    // Every wait below may outlive the model: each run of reads lands in locals, and the model is
    // looked for before they are taken over.
    const QPointer<PosData> self(m_context.model);
    // These copies live in the coroutine's frame, so the stores outlast a back end that is
    // destroyed during a wait.
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    const std::shared_ptr<OperationsStore> operations = m_context.operations;
    const std::shared_ptr<TepaliLocalDatabase> database = m_context.database;

    auto lastSync = settings->lastSync();
    const std::optional<QDateTime> syncedAt = co_await std::move(lastSync);
    auto manual = settings->read(device_setting::kitchenManualAddress);
    const std::optional<QString> manualAddress = co_await std::move(manual);
    auto alerts = settings->read(device_setting::alertsLastWorker);
    const std::optional<QString> alertsWorker = co_await std::move(alerts);
    if (!self) {
        co_return;
    }
    m_configPull.restoreSyncedAt(syncedAt);
    m_kitchen.restoreManualAddress(nonEmpty(manualAddress));
    // Must be set before the reload below, which forgets a worker id that a known staff list no
    // longer contains.
    m_configuration.setAlertsWorkerId(nonEmpty(alertsWorker));
    auto counter = _restoreOrderCounter();
    co_await std::move(counter);
    if (!self) {
        co_return;
    }
    auto reload = m_configuration._reload();
    co_await std::move(reload);

    auto load = operations->load();
    OperationsSnapshot snapshot = co_await std::move(load);
    if (!self) {
        co_return;
    }
    m_context.model->restoreOperations(snapshot.session, snapshot.lastReceipt, snapshot.openTickets,
                                       snapshot.sales, snapshot.kitchenOrders);
    auto counts = m_uploads._refreshUploadCounts();
    co_await std::move(counts);
    if (!self) {
        co_return;
    }
    auto waiting = m_kitchen._refreshWaiting();
    co_await std::move(waiting);

    // Built on the local database pointer, not on a member, so this run of reads stays valid with
    // the model gone; the check for it can wait until the last read.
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
    // Each part announces what it read, and the topic it serves loads it, in this order.
    m_printers.keepStoredPrinters(printerList, receiptMode, _decodeIds(printedText));
    // A missing or unreadable lockout text becomes a null JSON value, so fromJson is called in
    // either case.
    const std::optional<Json> lockoutJson = lockoutText ? parseJson(*lockoutText) : std::nullopt;
    m_business.keepStoredPinLockout(
        PinLockout::fromJson(lockoutJson.value_or(Json()), m_context.clock->now()));
    m_configuration.keepStoredCatalogTabs(CatalogTab::decodeList(tabsText.value_or(QString())), selectedText);

    // The cut-off is 172,800 seconds back, the same time of day two days earlier. The purge is
    // awaited before the spooler starts, so the two do not work on the queue at once.
    auto purge = m_printers.printing().purgeQueue(m_context.clock->now().addSecs(-kPrintQueueKeepSeconds));
    co_await std::move(purge);
    // A disposed model can still exist, so the pointer alone is not enough: going on would start
    // the spooler and the timers for a model that has already ended.
    if (!self || m_context.model->disposed()) {
        co_return;
    }
    m_printers.printing().start();
    m_context.model->notifyChanged();

    // The timers are the parts' own: they go with them, and their ticks with them.
    m_configPull.startTimer();
    m_operationsSync.startTimer();
    m_printers.printing().reportPrinters();
}

QCoro::Task<> LinkedBackend::_restoreOrderCounter() {
    const QPointer<PosData> self(m_context.model);
    const std::shared_ptr<DeviceSettingsStore> settings = m_context.settings;
    auto read = settings->read(device_setting::orderCounter);
    const std::optional<QString> stored = co_await std::move(read);
    // With no stored counter the tickets keep the one they already have. The letter goes along
    // because the stored counter belongs to this device's letter.
    if (stored && self && !m_context.model->disposed()) {
        m_tickets.keepStoredOrderCounter(OrderNumberCounter::restore(stored, m_tickets.orderLetter()));
    }
}

} // namespace tepali
