/*
 * Answers the model's calls that would otherwise touch a device's storage, printers, kitchen link
 * or server. The replies take three forms: a fixed or empty value, a task that completes without
 * waiting for anything, or a refusal thrown as a PosActionException with a text for the user. Real
 * work is done in describePollFailure, which words an error, in setKitchenAddress, which checks
 * its text, and in fetchPreviousSales, which filters what cash() holds. No body here assigns a
 * member, so these methods need no order among themselves.
 */
#include "apps/tepali_pos/data/demo/demo_pos_data.h"

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"

// The demonstration keeps everything for one run only, prints nothing, reaches no printer, kitchen
// display or server, and so answers most of what a device would store or send with nothing.

namespace tepali {

void DemoPosData::shutDown() {}

void DemoPosData::workerSignedIn(const PosWorker& /*worker*/) {}

QCoro::Task<> DemoPosData::syncOperationsNow() {
    co_return;
}

QString DemoPosData::kitchenOutput() const {
    return QStringLiteral("screen");
}

std::optional<QSet<QString>> DemoPosData::kitchenScreenCategories() const {
    return std::nullopt;
}

std::optional<PosWorker> DemoPosData::alertsWorker() const {
    return worker();
}

bool DemoPosData::qrOrdersEnabled() const {
    return false;
}

bool DemoPosData::deliveryEnabled() const {
    return false;
}

// Finds the wording by rethrowing the stored exception and letting the handlers below, tried from
// top to bottom, sort it by type. `error` must hold an exception, since rethrowing a null pointer
// is undefined behaviour.
QString DemoPosData::describePollFailure(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& state) {
        // This message is shown alone, without the prefix that the later handlers add, so this
        // handler has to stay ahead of the wider ones.
        return state.message();
    } catch (const TepaliError& other) {
        return QStringLiteral("No se pudo sincronizar: ") + other.message();
    } catch (const std::exception& other) {
        return QStringLiteral("No se pudo sincronizar: ") + QString::fromUtf8(other.what());
    } catch (...) {
        // Something thrown that is no std::exception carries no text to read, so the prefix stands
        // by itself, without its colon.
        return QStringLiteral("No se pudo sincronizar");
    }
}

QCoro::Task<QStringList> DemoPosData::installedWindowsPrinters() {
    throw PosActionException(QStringLiteral(
        "La demostración no usa impresoras de Windows: agrega la impresora en el equipo vinculado"));
    // The throw above means this is not reached, yet its presence makes the function a coroutine:
    // the exception is kept in the task and comes out where the caller awaits it. Without a
    // co_return the throw would leave the call itself.
    co_return {};
}

QCoro::Task<QList<BluetoothPrinterChoice>> DemoPosData::pairedBluetoothPrinters() {
    throw PosActionException(
        QStringLiteral("La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"));
    co_return {};
}

QCoro::Task<> DemoPosData::testPrinter(PrinterConfig /*printer*/) {
    throw PosActionException(
        QStringLiteral("La demostración no imprime: prueba la impresora en el equipo vinculado"));
    co_return;
}

bool DemoPosData::supportsWindowsPrinters() const {
    return false;
}

bool DemoPosData::supportsBluetoothPrinters() const {
    return false;
}

KitchenConnection DemoPosData::kitchenConnection() const {
    return {};
}

void DemoPosData::searchKitchen() {}

QCoro::Task<> DemoPosData::setKitchenAddress(QString text) {
    const QString trimmed = text.trimmed();
    // Blank text passes, so clearing the field is no error; "  " is trimmed to an empty string and
    // never parsed. Other text must be readable as a KitchenEndpoint. The parsed result is
    // dropped, as the check is the whole effect.
    if (!trimmed.isEmpty() && !KitchenEndpoint::tryParse(trimmed)) {
        throw PosActionException(
            QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50"));
    }
    co_return;
}

QCoro::Task<> DemoPosData::retryPrints() {
    co_return;
}

int DemoPosData::pendingPrints() const {
    return 0;
}

int DemoPosData::failedPrints() const {
    return 0;
}

bool DemoPosData::hasBackendSession() const {
    return true;
}

std::optional<SyncFigures> DemoPosData::syncFigures() const {
    return std::nullopt;
}

std::optional<QString> DemoPosData::photoUrl(const Product&) const {
    return std::nullopt;
}

QCoro::Task<> DemoPosData::prepareUnlink() {
    co_return;
}

std::optional<QString> DemoPosData::unlinkUploadBlocker() const {
    return std::nullopt;
}

QStringList DemoPosData::uploadLosses() const {
    return {};
}

QCoro::Task<Customer> DemoPosData::storeCustomer(Customer customer, PosWorker /*worker*/) {
    co_return customer;
}

void DemoPosData::savePinLockout(const PinLockout& /*lockout*/) {}

void DemoPosData::saveOrderCounter(const OrderNumberCounter& /*counter*/) {}

void DemoPosData::kitchenOrdersChanged() {}

void DemoPosData::kitchenPrint(KitchenPrintKind /*kind*/, const KitchenOrder& /*order*/,
                               const QStringList& /*itemIds*/) {}

// Grants the lock to whoever asks, for any ticket, and notes no holder. That is why unlockOnServer
// has nothing to release.
QCoro::Task<LockAnswer> DemoPosData::lockOnServer(QString /*ticketId*/, QString /*workerId*/) {
    co_return LockAnswer{.state = LockState::granted};
}

QCoro::Task<> DemoPosData::unlockOnServer(QString /*ticketId*/) {
    co_return;
}

QCoro::Task<> DemoPosData::storeCatalogTabs(QList<CatalogTab> /*tabs*/) {
    co_return;
}

QCoro::Task<> DemoPosData::storeSelectedCatalogTab(std::optional<QString> /*id*/) {
    co_return;
}

// Builds the list from the sessions in cash().leftSales() instead of asking a server. The result
// keeps their order.
QCoro::Task<QList<PreviousCashSales>> DemoPosData::fetchPreviousSales(std::optional<QString> currentSessionId,
                                                                      QDateTime since) {
    QList<PreviousCashSales> found;
    for (const PreviousCashSales& entry : cash().leftSales()) {
        // Leaves out the caller's own session. Without a currentSessionId no session is skipped.
        if (currentSessionId && entry.sessionId == *currentSessionId) {
            continue;
        }
        // Copies the session's id and times but starts with no sales, so that just the ones
        // passing the date test are added. A session where none passes is still returned, with an
        // empty list.
        PreviousCashSales chosen{entry.sessionId, entry.openedAt, entry.closedAt, {}};
        for (const ClosedSale& sale : entry.sales) {
            // The limit is inclusive: with `since` at 10:00, a sale created at 10:00 is kept and
            // one at 09:59 is not.
            if (sale.receipt().createdAt() >= since) {
                // Prefers the sale that cash() gives for this receipt id and falls back to the
                // session's own copy when it gives none.
                chosen.sales.append(cash().saleOf(sale.receipt().id()).value_or(sale));
            }
        }
        found.append(chosen);
    }
    co_return found;
}

// The printer is ignored: the same paper gives its preview whichever one is chosen.
QCoro::Task<PrintResult> DemoPosData::sendPaper(PrinterConfig /*printer*/, EscPosBuilder paper) {
    co_return PrintResult::preview(paper);
}

void DemoPosData::storePrintedDocuments(QStringList /*ids*/) {}

QCoro::Task<> DemoPosData::storePrinters(QList<PrinterConfig> /*printers*/) {
    co_return;
}

QCoro::Task<> DemoPosData::storeReceiptMode(ReceiptPrintMode /*mode*/) {
    co_return;
}

void DemoPosData::kitchenReprint(const KitchenOrder& /*order*/, const QList<PrinterShare>& /*split*/) {}

QCoro::Task<> DemoPosData::sendCashDrawerPulse(PrinterConfig /*printer*/) {
    co_return;
}

} // namespace tepali
