/*
 * Passes printing calls on to m_printing, moving along the arguments it owns; only the header for
 * the papers is worked out here. The methods that give a task return the one they receive instead
 * of awaiting it, so its result or error reaches the caller directly.
 */
#include "apps/tepali_pos/data/linked/linked_backend.h"

#include <utility>

namespace tepali {

// Without a receipt header the paper carries the business's name alone, and the other fields keep
// their defaults.
ReceiptHeader LinkedBackend::paperHeader() const {
    return m_receiptHeader ? *m_receiptHeader : ReceiptHeader(ReceiptHeader::Fields{.name = businessName()});
}

QCoro::Task<PrintResult> LinkedBackend::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    return m_printing->sendPaper(std::move(printer), std::move(paper));
}

// Gives the caller nothing to wait on, unlike storePrinters(), so a caller must not take the ids
// as stored when this returns.
void LinkedBackend::storePrintedDocuments(QStringList ids) {
    m_printing->storePrintedDocuments(std::move(ids));
}

QCoro::Task<> LinkedBackend::storePrinters(QList<PrinterConfig> printers) {
    return m_printing->storePrinters(std::move(printers));
}

QCoro::Task<> LinkedBackend::storeReceiptMode(ReceiptPrintMode mode) {
    return m_printing->storeReceiptMode(mode);
}

void LinkedBackend::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                 const QStringList& itemIds) {
    m_printing->kitchenPrint(kind, order, itemIds);
}

void LinkedBackend::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    m_printing->kitchenReprint(order, split);
}

QCoro::Task<> LinkedBackend::sendCashDrawerPulse(PrinterConfig printer) {
    return m_printing->sendCashDrawerPulse(std::move(printer));
}

QCoro::Task<QStringList> LinkedBackend::installedWindowsPrinters() {
    return m_printing->installedWindowsPrinters();
}

QCoro::Task<QList<BluetoothPrinterChoice>> LinkedBackend::pairedBluetoothPrinters() {
    return m_printing->pairedBluetoothPrinters();
}

QCoro::Task<> LinkedBackend::testPrinter(PrinterConfig printer) {
    return m_printing->testPrinter(std::move(printer));
}

QCoro::Task<> LinkedBackend::retryPrints() {
    return m_printing->retryPrints();
}

int LinkedBackend::pendingPrints() const {
    return m_printing->pendingPrints();
}

int LinkedBackend::failedPrints() const {
    return m_printing->failedPrints();
}

} // namespace tepali
