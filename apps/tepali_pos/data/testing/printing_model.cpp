/*
 * Joins the model and its printing in one object: the constructor builds a `PosPrinting` over the
 * model itself, and the overridden hooks forward to it. A save or charge thus travels from the
 * model's logic through a hook into the printing, which uses the database, reporter and channel
 * held here. The printing refers back to the model, so construction and teardown follow a strict
 * order. `execute` and `storedJobs` reach the database without passing through the printing.
 */
#include "apps/tepali_pos/data/testing/printing_model.h"

#include <chrono>
#include <utility>

#include "tepali_core/base/json.h"
#include "tepali_data/database/transaction.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/testing/await_task.h"

namespace tepali::test {

namespace {

using namespace std::chrono_literals;

PosPrintingParts partsOf(const std::shared_ptr<TepaliLocalDatabase>& database,
                         const std::shared_ptr<RecordingPrinterReporter>& reporter,
                         const std::shared_ptr<RecordingMethodChannel>& bridge,
                         const QStringList* windowsPrinters) {
    WindowsSpoolerCalls calls;
    // Captures the pointer, not the names, so each listing reflects what `windowsPrinters` holds
    // at that moment. The parts stay usable only as long as that list exists.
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

// Members are initialized in the order of their declaration, so the folder, database, reporter,
// channel and printer list all exist before `partsOf` uses them. Moving `printing` above them in
// the class would break this.
PrintingModel::PrintingModel(std::shared_ptr<FixedClock> clock)
    : SaleDayModel(std::move(clock))
    , database(folder.open())
    , reporter(std::make_shared<RecordingPrinterReporter>())
    , bridge(std::make_shared<RecordingMethodChannel>())
    , printing(std::make_unique<PosPrinting>(*this, partsOf(database, reporter, bridge, &windowsPrinters))) {
    // Started in the body, when every member is ready. A hook called back from here already
    // reaches this class's overrides, but not those of a class derived from it.
    printing->start();
}

// `dispose()` runs here rather than being left to a base destructor, while this class's overrides
// and `printing` are still there to serve a hook. The printing is destroyed next, and the database
// closes last because the printing was built on it.
PrintingModel::~PrintingModel() {
    awaitTask(printing->dispose());
    dispose();
    printing.reset();
    awaitTask(database->close());
}

void PrintingModel::execute(const QString& sql) const {
    // The statement is captured by value, so the transaction body does not depend on the caller's
    // string.
    auto body = [sql](Transaction& transaction) { transaction.execute(sql); };
    awaitTask(database->transaction(std::move(body)));
}

// Selects by the print queue's entity name with no condition on state, then decodes each payload
// into a job. Two jobs created at the same instant come out in id order.
QList<PrintJob> PrintingModel::storedJobs() const {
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

QCoro::Task<QStringList> PrintingModel::installedWindowsPrinters() {
    return printing->installedWindowsPrinters();
}

QCoro::Task<QList<BluetoothPrinterChoice>> PrintingModel::pairedBluetoothPrinters() {
    return printing->pairedBluetoothPrinters();
}

QCoro::Task<> PrintingModel::testPrinter(PrinterConfig printer) {
    return printing->testPrinter(std::move(printer));
}

QCoro::Task<> PrintingModel::retryPrints() {
    return printing->retryPrints();
}

// Reads the queue's live count; a case changes it by changing the queue, not by setting a field.
int PrintingModel::pendingPrints() const {
    return printing->pendingPrints();
}

int PrintingModel::failedPrints() const {
    return printing->failedPrints();
}

QCoro::Task<PrintResult> PrintingModel::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    return printing->sendPaper(std::move(printer), std::move(paper));
}

void PrintingModel::storePrintedDocuments(QStringList ids) {
    printing->storePrintedDocuments(std::move(ids));
}

QCoro::Task<> PrintingModel::storePrinters(QList<PrinterConfig> printers) {
    return printing->storePrinters(std::move(printers));
}

QCoro::Task<> PrintingModel::storeReceiptMode(ReceiptPrintMode mode) {
    return printing->storeReceiptMode(mode);
}

void PrintingModel::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                 const QStringList& itemIds) {
    printing->kitchenPrint(kind, order, itemIds);
}

void PrintingModel::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    printing->kitchenReprint(order, split);
}

QCoro::Task<> PrintingModel::sendCashDrawerPulse(PrinterConfig printer) {
    return printing->sendCashDrawerPulse(std::move(printer));
}

} // namespace tepali::test
