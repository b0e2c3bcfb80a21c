/*
 * Stands in for printers and the kitchen link by keeping three settings in members: the printers,
 * the receipt mode and the ids of printed documents. The store methods write them silently, while
 * the keepStored methods write and then announce, which is how a run can begin with settings
 * already in place. The getters in the header read the same members back. The other calls answer
 * with fixed or empty values, do nothing, or refuse with a PosActionException.
 */
#include "apps/tepali_pos/data/demo/demo_printing.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"

namespace tepali {

QCoro::Task<QStringList> DemoPrinting::installedWindowsPrinters() {
    throw PosActionException(QStringLiteral(
        "La demostración no usa impresoras de Windows: agrega la impresora en el equipo vinculado"));
    // Keeps this function a coroutine although the throw comes first, so the refusal travels in
    // the task and reaches the caller at its co_await.
    co_return {};
}

QCoro::Task<QList<BluetoothPrinterChoice>> DemoPrinting::pairedBluetoothPrinters() {
    throw PosActionException(
        QStringLiteral("La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"));
    co_return {};
}

QCoro::Task<> DemoPrinting::testPrinter(PrinterConfig /*printer*/) {
    throw PosActionException(
        QStringLiteral("La demostración no imprime: prueba la impresora en el equipo vinculado"));
    co_return;
}

bool DemoPrinting::supportsWindowsPrinters() const {
    return false;
}

bool DemoPrinting::supportsBluetoothPrinters() const {
    return false;
}

QCoro::Task<> DemoPrinting::retryPrints() {
    co_return;
}

int DemoPrinting::pendingPrints() const {
    return 0;
}

int DemoPrinting::failedPrints() const {
    return 0;
}

ReceiptHeader DemoPrinting::paperHeader() const {
    return ReceiptHeader(ReceiptHeader::Fields{
        .name = QStringLiteral("Restaurante Demo"),
        .legalName = QStringLiteral("Restaurante Demo SAC"),
        .ruc = QStringLiteral("20123456786"),
        .address = QStringLiteral("Av. Ejemplo 123, Lima"),
        .phone = QStringLiteral("999 000 111"),
        .footer = QStringLiteral("Gracias por su visita"),
        .logo = std::nullopt,
    });
}

QCoro::Task<PrintResult> DemoPrinting::sendPaper(PrinterConfig /*printer*/, EscPosBuilder paper) {
    co_return PrintResult::preview(paper);
}

// Replaces the whole list instead of adding to it, so the caller passes all the ids to keep. No
// announcement follows, unlike in keepStoredPrintedDocuments.
void DemoPrinting::storePrintedDocuments(QStringList ids) {
    m_storedPrintedDocuments = std::move(ids);
}

// Replaces the whole list without announcing it; whoever must hear of a change needs
// keepStoredPrinters.
QCoro::Task<> DemoPrinting::storePrinters(QList<PrinterConfig> printers) {
    m_storedPrinters = std::move(printers);
    co_return;
}

QCoro::Task<> DemoPrinting::storeReceiptMode(ReceiptPrintMode mode) {
    m_storedReceiptMode = mode;
    co_return;
}

void DemoPrinting::keepStoredPrinters(QList<PrinterConfig> printers) {
    m_storedPrinters = std::move(printers);
    // Announced after the assignment, so that a listener calling storedPrinters() from the notice
    // reads the new list and not the old one.
    m_storedPrintersChanged.announce();
}

void DemoPrinting::keepStoredPrintedDocuments(QStringList ids) {
    m_storedPrintedDocuments = std::move(ids);
    // Shares its notice with keepStoredPrinters. A listener is not told which of the two lists
    // changed and has to read both.
    m_storedPrintersChanged.announce();
}

void DemoPrinting::kitchenReprint(const KitchenOrder& /*order*/, const QList<PrinterShare>& /*split*/) {}

QCoro::Task<> DemoPrinting::sendCashDrawerPulse(PrinterConfig /*printer*/) {
    co_return;
}

QString DemoPrinting::kitchenOutput() const {
    return QStringLiteral("screen");
}

std::optional<QSet<QString>> DemoPrinting::kitchenScreenCategories() const {
    return std::nullopt;
}

KitchenConnection DemoPrinting::kitchenConnection() const {
    return {};
}

void DemoPrinting::searchKitchen() {}

QCoro::Task<> DemoPrinting::setKitchenAddress(QString text) {
    const QString trimmed = text.trimmed();
    // Only text left after trimming is parsed, so an empty address is accepted. Nothing is stored
    // either way, and kitchenConnection answers the same afterwards.
    if (!trimmed.isEmpty() && !KitchenEndpoint::tryParse(trimmed)) {
        throw PosActionException(
            QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50"));
    }
    co_return;
}

void DemoPrinting::kitchenOrdersChanged() {}

void DemoPrinting::kitchenPrint(KitchenPrintKind /*kind*/, const KitchenOrder& /*order*/,
                                const QStringList& /*itemIds*/) {}

} // namespace tepali
