/*
 * Connects the point-of-sale model to its printers: kitchen slips go through a spooler with a
 * stored queue, while other paper and cash drawer pulses go straight to the transport. Kitchen
 * orders are split by printer, turned into one job for each share and queued without the caller
 * waiting. Changes to printer settings are saved first and then submitted as a report. The
 * coroutines copy the shared parts they need before awaiting, and check a QPointer afterwards
 * before they use this object again.
 */
#include "apps/tepali_pos/data/pos_printing.h"

#include <exception>
#include <type_traits>
#include <utility>

#include <QHash>
#include <QSet>

#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/ids.h"
#include "tepali_core/base/json.h"
#include "tepali_core/printing/printer_report.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/printing/printer_report_sync.h"

namespace tepali {

namespace {

const QString kScreenOutputName = QStringLiteral("screen");

/// The screens show a printer's failure as a refusal with its message; other errors pass unchanged.
template <typename T> QCoro::Task<T> asPosAction(QCoro::Task<T> task) {
    // The co_await has to be inside the try, because that is where an exception from the awaited
    // task is thrown again.
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            co_return co_await std::move(task);
        }
    } catch (const PrinterException& failure) {
        throw PosActionException(failure.message());
    }
}

// Mind the two id lists: itemIds selects the lines of the order that the job carries, while
// printedIds becomes the job's own itemIds field. The latter names the voided lines on a void slip
// and is empty for an ordinary order.
PrintJob kitchenJob(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds,
                    QStringList printedIds, std::optional<QString> printerId, const QDateTime& now,
                    bool reprint) {
    const QSet<QString> lines(itemIds.cbegin(), itemIds.cend());
    return PrintJob(PrintJob::Fields{
        .id = newUuidV7(),
        .kind = kind,
        .order = order.only(lines),
        .itemIds = std::move(printedIds),
        .printerId = std::move(printerId),
        .createdAt = now,
        .attempts = 0,
        .lastError = std::nullopt,
        .reprint = reprint,
    });
}

} // namespace

PosPrinting::PosPrinting(PosData& model, PosPrintingParts parts, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_database(parts.database)
    , m_transport(std::move(parts.transport))
    , m_queue(std::make_shared<PrintQueueStore>(parts.database, parts.businessId, model.clock()))
    , m_settings(std::make_shared<DeviceSettingsStore>(parts.database))
    , m_printerSettings(std::make_shared<const PrinterSettingsStore>(DeviceSettingsStore(parts.database)))
    , m_reportSync(std::make_unique<PrinterReportSync>(std::move(parts.reporter), m_settings))
    , m_windows(std::move(parts.windows))
    , m_bluetooth(std::move(parts.bluetooth)) {
    // The spooler is shared with running coroutines and may outlive the model, so its callback
    // holds a guarded pointer. Once the model is gone it sees an empty list of printers.
    const QPointer<PosData> owner(&model);
    m_spooler = std::make_shared<KitchenPrintSpooler>(
        [owner] { return owner ? owner->printers().list() : QList<PrinterConfig>(); }, m_queue, m_transport,
        model.clock(), parts.spoolerTiming);
    // With this object as the context, Qt drops the connection when it is destroyed, even if a
    // coroutine still keeps the spooler alive.
    connect(m_spooler.get(), &KitchenPrintSpooler::failure, this, [this](const QString& message) {
        if (PosData* live = liveModel()) {
            live->printers().notifyPrintProblem(message);
        }
    });
    connect(m_spooler.get(), &KitchenPrintSpooler::changed, this, [this] {
        if (PosData* live = liveModel()) {
            live->notifyChanged();
        }
    });
}

// dispose closes the report sync as well, so close has to accept a second call.
PosPrinting::~PosPrinting() {
    m_reportSync->close();
}

// Gives null both when the model has been destroyed and when it is disposed but still exists. Ask
// again after each await rather than keeping the result.
PosData* PosPrinting::liveModel() const {
    return m_model && !m_model->disposed() ? m_model.data() : nullptr;
}

void PosPrinting::start() {
    m_spooler->start();
}

// The local copy keeps the spooler alive until its own dispose has finished, even if this object
// is destroyed meanwhile.
QCoro::Task<> PosPrinting::dispose() {
    m_reportSync->close();
    const auto spooler = m_spooler;
    co_await spooler->dispose();
}

// Prints directly, without the queue, so a failure reaches the caller as a refusal and nothing is
// tried again from here.
QCoro::Task<PrintResult> PosPrinting::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    const QPointer<PosPrinting> self(this);
    const auto transport = m_transport;
    const auto spooler = m_spooler;
    auto sent = asPosAction(transport->send(printer, paper.build()));
    co_await std::move(sent);
    // Reached only when the send succeeded; a failure has already left through the co_await, and
    // the spooler is not told that the printer works.
    if (self) {
        spooler->printerWorked(printer.id());
    }
    co_return PrintResult::printed(printer.name());
}

// Starts the write and drops its task. This is possible because writePrintedDocuments logs a
// failed write itself instead of passing it on.
void PosPrinting::storePrintedDocuments(QStringList ids) {
    writePrintedDocuments(std::move(ids));
}

QCoro::Task<> PosPrinting::writePrintedDocuments(QStringList ids) {
    const auto settings = m_settings;
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(id);
    }
    const QString text = dumpJson(list);
    // A failed write is only logged: the documents are printed by then, and no caller is waiting
    // for the outcome.
    try {
        auto written = settings->write(device_setting::printedDocuments, text);
        co_await std::move(written);
    } catch (const std::exception& error) {
        qCWarning(printingLog).noquote() << "Could not keep the printed documents:" << failureReason(error);
    }
}

// The new list is handed to the report explicitly, since the model may still hold the old one. A
// failed save throws before that, so unsaved settings are not reported.
QCoro::Task<> PosPrinting::storePrinters(QList<PrinterConfig> printers) {
    const QPointer<PosPrinting> self(this);
    const auto store = m_printerSettings;
    auto saved = store->save(printers);
    co_await std::move(saved);
    if (self) {
        reportPrinters(std::nullopt, std::move(printers));
    }
}

// Passes the new mode to the report and leaves the printers to be read from the model.
QCoro::Task<> PosPrinting::storeReceiptMode(ReceiptPrintMode mode) {
    const QPointer<PosPrinting> self(this);
    const auto store = m_printerSettings;
    auto saved = store->saveReceiptMode(mode);
    co_await std::move(saved);
    if (self) {
        reportPrinters(mode);
    }
}

// A value given here takes precedence over the model's, and an empty one is filled from it. After
// storeReceiptMode, for example, the report has the new mode beside the model's current printers.
void PosPrinting::reportPrinters(std::optional<ReceiptPrintMode> mode,
                                 std::optional<QList<PrinterConfig>> printers) {
    const PosData* model = liveModel();
    if (!model) {
        return;
    }
    QHash<QString, QString> names;
    for (const ProductCategory& category : model->categories()) {
        names.insert(category.id(), category.name());
    }
    m_reportSync->submit(PrinterReport::fromDevice(printers.value_or(model->printers().list()),
                                                   mode.value_or(model->printers().receiptPrintMode()),
                                                   names));
}

void PosPrinting::retryReport() {
    m_reportSync->retryPending();
}

QCoro::Task<> PosPrinting::purgeQueue(QDateTime before) {
    const std::shared_ptr<PrintQueueStore> queue = m_queue;
    auto purged = queue->purge(before);
    co_await std::move(purged);
}

// Splits an order among the printers and queues a job for each share. voidedItemIds matters only
// for a void, where it limits both the lines chosen and the lines named on the slip.
void PosPrinting::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                               const QStringList& voidedItemIds) {
    const PosData* model = liveModel();
    if (!model || model->kitchen().kitchenOutput() == kScreenOutputName) {
        return;
    }
    const bool isVoid = kind == KitchenPrintKind::voided;
    // An empty optional sets no limit, which is what a new order needs. An empty set would be a
    // different thing: a limit that lets no line through.
    const std::optional<QSet<QString>> only =
        isVoid ? std::optional<QSet<QString>>(QSet<QString>(voidedItemIds.cbegin(), voidedItemIds.cend()))
               : std::nullopt;
    const std::optional<QStringList> screen = model->printers().paperScreenCategories();
    const QList<PrinterConfig>& printers = model->printers().list();

    struct Target {
        std::optional<QString> printerId;
        QStringList itemIds;
    };
    QList<Target> targets;
    for (const PrinterShare& share : KitchenRouting::split(order, printers, only, screen)) {
        targets.append({share.printer.id(), share.itemIds});
    }
    // With no printers set up at all, the lines are queued as one job without a printer id, so
    // they are not lost. If printers exist but none takes a line, nothing is queued.
    if (targets.isEmpty() && printers.isEmpty()) {
        targets.append({std::nullopt, KitchenRouting::printable(order, only, screen)});
    }
    const QDateTime now = model->clock()->now();
    for (const Target& target : targets) {
        // A share without lines would print a blank slip.
        if (target.itemIds.isEmpty()) {
            continue;
        }
        QStringList printed;
        // Keeps the order of voidedItemIds but only the lines of this target. If a and c are
        // voided and this printer handles c, its slip names c alone.
        if (isVoid) {
            for (const QString& id : voidedItemIds) {
                if (target.itemIds.contains(id)) {
                    printed.append(id);
                }
            }
        }
        enqueue(kitchenJob(kind, order, target.itemIds, printed, target.printerId, now, false));
    }
}

// Uses the split as the caller made it, with no routing and no check for screen output, and marks
// the jobs as reprints.
void PosPrinting::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    const PosData* model = liveModel();
    if (!model) {
        return;
    }
    const QDateTime now = model->clock()->now();
    for (const PrinterShare& share : split) {
        enqueue(kitchenJob(KitchenPrintKind::order, order, share.itemIds, {}, share.printer.id(), now, true));
    }
}

// The callers drop the returned task, so an exception that escaped would reach nobody. Whatever
// goes wrong is caught here and shown as a print problem.
QCoro::Task<> PosPrinting::enqueue(PrintJob job) {
    const QPointer<PosPrinting> self(this);
    const auto spooler = m_spooler;
    // Taken before the job is moved into the spooler, as the message below still needs it.
    const QString description = job.description();
    std::exception_ptr failure;
    try {
        auto queued = spooler->enqueue(std::move(job));
        co_await std::move(queued);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guard must be checked before liveModel, which reads a member of this object.
    if (!failure || !self) {
        co_return;
    }
    if (PosData* model = liveModel()) {
        model->printers().notifyPrintProblem(QStringLiteral("No se pudo imprimir la ") + description +
                                             QStringLiteral(": ") + describePosError(failure));
    }
}

QCoro::Task<> PosPrinting::retryPrints() {
    const auto spooler = m_spooler;
    co_await spooler->retryFailed();
}

int PosPrinting::pendingPrints() const {
    return m_spooler->pendingCount();
}

int PosPrinting::failedPrints() const {
    return m_spooler->failedCount();
}

// Goes straight to the transport like sendPaper, and a pulse that gets through likewise counts as
// proof that the printer works.
QCoro::Task<> PosPrinting::sendCashDrawerPulse(PrinterConfig printer) {
    const QPointer<PosPrinting> self(this);
    const auto transport = m_transport;
    const auto spooler = m_spooler;
    auto sent = asPosAction(transport->send(printer, SerialPrinterTransport::cashDrawerPulse()));
    co_await std::move(sent);
    if (self) {
        spooler->printerWorked(printer.id());
    }
}

// The local copy keeps the spooler handle in the coroutine's own frame, so the call does not
// depend on this object while it waits.
QCoro::Task<QStringList> PosPrinting::installedWindowsPrinters() {
    const NativeWindowsSpooler windows = m_windows;
    auto installed = asPosAction(windows.installed());
    co_return co_await std::move(installed);
}

QCoro::Task<QList<BluetoothPrinterChoice>> PosPrinting::pairedBluetoothPrinters() {
    const BluetoothPrinterChannel bluetooth = m_bluetooth;
    auto paired = asPosAction(bluetooth.paired());
    const QList<PairedPrinter> devices = co_await std::move(paired);
    QList<BluetoothPrinterChoice> choices;
    for (const PairedPrinter& device : devices) {
        choices.append({device.name(), device.address()});
    }
    co_return choices;
}

QCoro::Task<> PosPrinting::testPrinter(PrinterConfig printer) {
    const PosData* model = liveModel();
    // Read before the await, while the model is known to be there. Without a live model the test
    // page gets an empty device name.
    const QString deviceName = model ? model->deviceNameOf(std::nullopt) : QString();
    const auto spooler = m_spooler;
    auto printed = asPosAction(spooler->testPrint(std::move(printer), deviceName));
    co_await std::move(printed);
}

} // namespace tepali
