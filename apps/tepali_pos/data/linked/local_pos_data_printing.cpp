/*
 * Passes the model's printing calls on to `m_printing`, which does the work and counts the pending
 * and failed prints. The methods that return a task are not coroutines themselves: they hand back
 * the printing part's own task, so its result and its exceptions reach the caller unchanged.
 */
#include "apps/tepali_pos/data/linked/local_pos_data.h"

#include <utility>

namespace tepali {

// Without a stored receipt header the paper carries the business name alone, which itself falls
// back from the catalogue's name to the identity's.
ReceiptHeader LocalPosData::paperHeader() const {
    return m_receiptHeader ? *m_receiptHeader : ReceiptHeader(ReceiptHeader::Fields{.name = businessName()});
}

// Printer and paper are taken by value and moved on, so the caller's own objects need not outlive
// the wait.
QCoro::Task<PrintResult> LocalPosData::sendPaper(PrinterConfig printer, EscPosBuilder paper) {
    return m_printing->sendPaper(std::move(printer), std::move(paper));
}

void LocalPosData::storePrintedDocuments(QStringList ids) {
    m_printing->storePrintedDocuments(std::move(ids));
}

QCoro::Task<> LocalPosData::storePrinters(QList<PrinterConfig> printers) {
    return m_printing->storePrinters(std::move(printers));
}

QCoro::Task<> LocalPosData::storeReceiptMode(ReceiptPrintMode mode) {
    return m_printing->storeReceiptMode(mode);
}

void LocalPosData::kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order,
                                const QStringList& itemIds) {
    m_printing->kitchenPrint(kind, order, itemIds);
}

void LocalPosData::kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) {
    m_printing->kitchenReprint(order, split);
}

QCoro::Task<> LocalPosData::sendCashDrawerPulse(PrinterConfig printer) {
    return m_printing->sendCashDrawerPulse(std::move(printer));
}

QCoro::Task<QStringList> LocalPosData::installedWindowsPrinters() {
    return m_printing->installedWindowsPrinters();
}

QCoro::Task<QList<BluetoothPrinterChoice>> LocalPosData::pairedBluetoothPrinters() {
    return m_printing->pairedBluetoothPrinters();
}

QCoro::Task<> LocalPosData::testPrinter(PrinterConfig printer) {
    return m_printing->testPrinter(std::move(printer));
}

QCoro::Task<> LocalPosData::retryPrints() {
    return m_printing->retryPrints();
}

int LocalPosData::pendingPrints() const {
    return m_printing->pendingPrints();
}

int LocalPosData::failedPrints() const {
    return m_printing->failedPrints();
}

} // namespace tepali
