/*
 * Connects a model's printing hooks to a `PosPrinting` that runs on a temporary database, a
 * recording reporter and a recording Bluetooth channel. `attach` creates that object, so it has to
 * run before a forwarding hook, a print count or the destructor uses `printing`. From then on the
 * hooks pass their arguments straight through, while the unlink is scripted by the fields a case
 * sets. `execute` and `storedJobs` go around the printing and reach the same database directly, to
 * prepare a state or to check what was queued.
 */
#include "apps/tepali_pos/data/testing/printing_backend.h"

#include <chrono>
#include <utility>

#include <qcoro/qcorotimer.h>

#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_core/base/errors.h"
#include "tepali_core/base/json.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

namespace {

using namespace std::chrono_literals;

// The list of Windows printers comes in as a pointer and is read at each listing, so names a case
// adds after `attach` show up in the next one. The list must therefore outlive the printing built
// from these parts.
PosPrintingParts partsOf(const std::shared_ptr<TepaliLocalDatabase>& database,
                         const std::shared_ptr<RecordingPrinterReporter>& reporter,
                         const std::shared_ptr<RecordingMethodChannel>& bridge,
                         const QStringList* windowsPrinters) {
    WindowsSpoolerCalls calls;
    calls.listPrinters = [windowsPrinters] {
        native::PrinterListOutcome outcome;
        for (const QString& name : *windowsPrinters) {
            outcome.names.push_back(name.toStdU16String());
        }
        return outcome;
    };
    return PosPrintingParts{
        .database = database,
        .businessId = QStringLiteral("negocio-demo"),
        .reporter = reporter,
        .transport = std::make_shared<SerialPrinterTransport>(PrinterRouter(
            NetworkPrinterTransport(1s), BluetoothPrinterTransport(BluetoothPrinterChannel(bridge)),
            WindowsPrinterTransport())),
        .windows = NativeWindowsSpooler(1s, calls),
        .bluetooth = BluetoothPrinterChannel(bridge, 1s),
        .spoolerTiming = {},
    };
}

} // namespace

// `folder` is declared before `database` in the class, so it is already constructed when `open()`
// runs here, and it is destroyed after the database handle.
PrintingBackend::PrintingBackend()
    : database(folder.open())
    , reporter(std::make_shared<RecordingPrinterReporter>())
    , bridge(std::make_shared<RecordingMethodChannel>()) {}

// The model is disposed while `printing` still exists, because the hooks dereference it.
// `printing` is then destroyed before the close, so no object built on the database outlives its
// open state.
PrintingBackend::~PrintingBackend() {
    awaitTask(printing->dispose());
    m_model->dispose();
    printing.reset();
    awaitTask(database->close());
}

// The base attaches first, so the model is connected to its backend before the printing is built
// over it and started.
void PrintingBackend::attach(PosData& model) {
    DemoBackend::attach(model);
    printing = std::make_unique<PosPrinting>(model, partsOf(database, reporter, bridge, &windowsPrinters));
    printing->start();
}

QCoro::Task<> PrintingBackend::persist(PosEvent event) {
    // The copy is taken before the event is moved into the base call, so `persisted` also holds an
    // event whose storing then fails.
    persisted.append(event);
    auto applied = DemoBackend::persist(std::move(event));
    co_await std::move(applied);
}

void PrintingBackend::execute(const QString& sql) const {
    auto body = [sql](Transaction& transaction) { transaction.execute(sql); };
    awaitTask(database->transaction(std::move(body)));
}

// Reads the queue's rows from the local records and decodes each payload. Jobs with the same
// `created_at` are ordered by id, which keeps the result repeatable.
QList<PrintJob> PrintingBackend::storedJobs() const {
    auto body = [database = database](Transaction& transaction) {
        return database->localRecords().select(transaction,
                                               QStringLiteral("WHERE entity = ? ORDER BY created_at, id"),
                                               {QString::fromLatin1(PrintQueueStore::entity)});
    };
    QList<PrintJob> jobs;
    for (const auto& record : awaitTask(database->transaction(std::move(body)))) {
        jobs.append(PrintJob::fromJson(parseJson(record.payload()).value()));
    }
    return jobs;
}

// Returns the printing's own task rather than awaiting it here, so the caller receives its result
// or its failure directly. The other forwarding hooks that return a task do the same.
QCoro::Task<QStringList> PrintingBackend::installedWindowsPrinters() {
    return printing->installedWindowsPrinters();
}

QCoro::Task<QList<BluetoothPrinterChoice>> PrintingBackend::pairedBluetoothPrinters() {
    return printing->pairedBluetoothPrinters();
}

QCoro::Task<> PrintingBackend::testPrinter(PrinterConfig printer) {
    return printing->testPrinter(std::move(printer));
}

QCoro::Task<> PrintingBackend::retryPrints() {
    return printing->retryPrints();
}

int PrintingBackend::pendingPrints() const {
    // `value_or` evaluates its argument even when a count is set, so `printing` must exist in both
    // cases. With `pending` at 3 and an empty queue the answer is 3.
    return pending.value_or(printing->pendingPrints());
}

int PrintingBackend::failedPrints() const {
    return failed.value_or(printing->failedPrints());
}

QCoro::Task<> PrintingBackend::unlinkOnServer(QString /*workerId*/) {
    // Counted on entry, so a held or refused unlink counts too.
    ++unlinks;
    // Sleeping between checks gives control back to the event loop, which lets a case clear
    // `holdUnlink`. The refusal is read only afterwards, so it can still be set or removed during
    // the wait.
    while (holdUnlink) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    if (unlinkRefusal) {
        throw PosActionException(*unlinkRefusal);
    }
}

QCoro::Task<PrintResult> PrintingBackend::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    return printing->sendPaper(std::move(printer), std::move(paper));
}

void PrintingBackend::storePrintedDocuments(QStringList ids) {
    printing->storePrintedDocuments(std::move(ids));
}

QCoro::Task<> PrintingBackend::storePrinters(QList<PrinterConfig> printers) {
    return printing->storePrinters(std::move(printers));
}

QCoro::Task<> PrintingBackend::storeReceiptMode(ReceiptPrintMode mode) {
    return printing->storeReceiptMode(mode);
}

void PrintingBackend::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                   const QStringList& itemIds) {
    printing->kitchenPrint(kind, order, itemIds);
}

void PrintingBackend::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    printing->kitchenReprint(order, split);
}

QCoro::Task<> PrintingBackend::sendCashDrawerPulse(PrinterConfig printer) {
    return printing->sendCashDrawerPulse(std::move(printer));
}

} // namespace tepali::test
