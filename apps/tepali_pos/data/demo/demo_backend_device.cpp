/*
 * Stands in for a device's hardware and server: status queries give fixed values, and store, send
 * and sync calls complete without an effect. Listing Windows or Bluetooth printers and testing a
 * printer are refused instead, with a PosActionException whose text tells the worker where to do
 * it. The exceptions to fixed answers are the alerts worker and the previous sales, which are read
 * from the attached model. Because m_model starts as null, attach has to run before either of
 * those two is called.
 */
#include "apps/tepali_pos/data/demo/demo_backend.h"

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"

// The demonstration keeps everything for one run only, prints nothing, reaches no printer, kitchen
// display or server, and so answers most of what a device would store or send with nothing.

namespace tepali {

void DemoBackend::shutDown() {}

void DemoBackend::workerSignedIn(const PosWorker& /*worker*/) {}

QCoro::Task<> DemoBackend::syncOperationsNow() {
    co_return;
}

QString DemoBackend::kitchenOutput() const {
    return QStringLiteral("screen");
}

std::optional<QSet<QString>> DemoBackend::kitchenScreenCategories() const {
    return std::nullopt;
}

// Asks the model at each call instead of keeping a worker here, so there is no second copy to hold
// in step with sign-in.
std::optional<PosWorker> DemoBackend::alertsWorker() const {
    return m_model->worker();
}

bool DemoBackend::qrOrdersEnabled() const {
    return false;
}

bool DemoBackend::deliveryEnabled() const {
    return false;
}

// Rethrows the stored exception, since its type can be found only by catching it. The pointer must
// hold an exception, because rethrowing a null exception_ptr is undefined behaviour. Handlers are
// tried from top to bottom, so StateError comes first: its message stands alone, while the others
// get a prefix. A std::runtime_error saying "timeout" becomes "No se pudo sincronizar: timeout".
QString DemoBackend::describePollFailure(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& state) {
        return state.message();
    } catch (const TepaliError& other) {
        return QStringLiteral("No se pudo sincronizar: ") + other.message();
    } catch (const std::exception& other) {
        // The bytes of what() are read as UTF-8, so accented text survives only if it was thrown
        // in that encoding.
        return QStringLiteral("No se pudo sincronizar: ") + QString::fromUtf8(other.what());
    } catch (...) {
        // A thrown value that is not a std::exception has no text to read, so the bare sentence is
        // used and nothing leaves this method.
        return QStringLiteral("No se pudo sincronizar");
    }
}

QCoro::Task<QStringList> DemoBackend::installedWindowsPrinters() {
    throw PosActionException(QStringLiteral(
        "La demostración no usa impresoras de Windows: agrega la impresora en el equipo vinculado"));
    // Never reached, but the co_return makes this function a coroutine. The refusal is therefore
    // held in the task and raised when the caller awaits it; without this line it would be thrown
    // by the call itself. The next two methods rely on the same thing.
    co_return {};
}

QCoro::Task<QList<BluetoothPrinterChoice>> DemoBackend::pairedBluetoothPrinters() {
    throw PosActionException(
        QStringLiteral("La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"));
    co_return {};
}

QCoro::Task<> DemoBackend::testPrinter(PrinterConfig /*printer*/) {
    throw PosActionException(
        QStringLiteral("La demostración no imprime: prueba la impresora en el equipo vinculado"));
    co_return;
}

// Agrees with installedWindowsPrinters, which refuses: a screen that asks here first need not run
// into that refusal. The Bluetooth pair works the same way.
bool DemoBackend::supportsWindowsPrinters() const {
    return false;
}

bool DemoBackend::supportsBluetoothPrinters() const {
    return false;
}

KitchenConnection DemoBackend::kitchenConnection() const {
    return {};
}

void DemoBackend::searchKitchen() {}

// Checks the form of the address and then drops it, so kitchenConnection answers the same
// afterwards.
QCoro::Task<> DemoBackend::setKitchenAddress(QString text) {
    const QString trimmed = text.trimmed();
    // Blank text is accepted without parsing: three spaces trim to nothing, and the first test
    // ends the condition. Other text must parse as a kitchen endpoint or the worker is told how to
    // write it.
    if (!trimmed.isEmpty() && !KitchenEndpoint::tryParse(trimmed)) {
        throw PosActionException(
            QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50"));
    }
    co_return;
}

QCoro::Task<> DemoBackend::retryPrints() {
    co_return;
}

int DemoBackend::pendingPrints() const {
    return 0;
}

int DemoBackend::failedPrints() const {
    return 0;
}

bool DemoBackend::hasBackendSession() const {
    return true;
}

std::optional<SyncFigures> DemoBackend::syncFigures() const {
    return std::nullopt;
}

std::optional<QString> DemoBackend::photoUrl(const Product&) const {
    return std::nullopt;
}

QCoro::Task<> DemoBackend::prepareUnlink() {
    co_return;
}

// Nothing here waits to be uploaded, so unlinking has no blocker, and uploadLosses has nothing to
// list.
std::optional<QString> DemoBackend::unlinkUploadBlocker() const {
    return std::nullopt;
}

QStringList DemoBackend::uploadLosses() const {
    return {};
}

// Hands back the same customer without keeping it, so the caller goes on with exactly the record
// it passed in.
QCoro::Task<Customer> DemoBackend::storeCustomer(Customer customer, PosWorker /*worker*/) {
    co_return customer;
}

void DemoBackend::savePinLockout(const PinLockout& /*lockout*/) {}

void DemoBackend::saveOrderCounter(const OrderNumberCounter& /*counter*/) {}

void DemoBackend::kitchenOrdersChanged() {}

void DemoBackend::kitchenPrint(KitchenPrintKind /*kind*/, const KitchenOrder& /*order*/,
                               const QStringList& /*itemIds*/) {}

// Grants each request without recording who holds the ticket, so asking twice, or for two workers,
// succeeds as well, and unlockOnServer has nothing to release.
QCoro::Task<LockAnswer> DemoBackend::lockOnServer(QString /*ticketId*/, QString /*workerId*/) {
    co_return LockAnswer{.state = LockState::granted};
}

QCoro::Task<> DemoBackend::unlockOnServer(QString /*ticketId*/) {
    co_return;
}

QCoro::Task<> DemoBackend::storeCatalogTabs(QList<CatalogTab> /*tabs*/) {
    co_return;
}

QCoro::Task<> DemoBackend::storeSelectedCatalogTab(std::optional<QString> /*id*/) {
    co_return;
}

// Copies the sessions that the model's cash has left behind, without the current one, and cuts
// each one's sales to those created at or after `since`. With `since` at 10:00, a sale of 9:59 is
// dropped and one of 10:00 is kept. Without a current session id no session is skipped.
QCoro::Task<QList<PreviousCashSales>> DemoBackend::fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                      QDateTime since) {
    QList<PreviousCashSales> found;
    for (const PreviousCashSales& entry : m_model->cash().leftSales()) {
        if (currentSessionId && entry.sessionId == *currentSessionId) {
            continue;
        }
        // Starts from the session's id and times with an empty list of sales, so that only sales
        // passing the date test get in.
        PreviousCashSales chosen{entry.sessionId, entry.openedAt, entry.closedAt, {}};
        for (const ClosedSale& sale : entry.sales) {
            if (sale.receipt().createdAt() >= since) {
                // Prefers what the cash now returns for this receipt over the copy kept with the
                // session, and falls back on that copy when the cash has none.
                chosen.sales.append(m_model->cash().saleOf(sale.receipt().id()).value_or(sale));
            }
        }
        // Stands outside the loop over sales, so a session without a recent enough sale is still
        // returned, with an empty list.
        found.append(chosen);
    }
    co_return found;
}

// The paper comes back as a preview result, which lets the caller show what would have been
// printed; the printer's settings play no part.
QCoro::Task<PrintResult> DemoBackend::sendPaper(PrinterConfig /*printer*/, EscPosBuilder paper) {
    co_return PrintResult::preview(paper);
}

void DemoBackend::storePrintedDocuments(QStringList /*ids*/) {}

QCoro::Task<> DemoBackend::storePrinters(QList<PrinterConfig> /*printers*/) {
    co_return;
}

QCoro::Task<> DemoBackend::storeReceiptMode(ReceiptPrintMode /*mode*/) {
    co_return;
}

void DemoBackend::kitchenReprint(const KitchenOrder& /*order*/, const QList<PrinterShare>& /*split*/) {}

QCoro::Task<> DemoBackend::sendCashDrawerPulse(PrinterConfig /*printer*/) {
    co_return;
}

} // namespace tepali
