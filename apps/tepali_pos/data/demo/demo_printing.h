#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/kitchen/kitchen_backend.h"
#include "apps/tepali_pos/data/printing/printers_backend.h"

namespace tepali {

/// The demonstration's printers and kitchen link: it prints nothing and reaches no printer or kitchen
/// display, so it previews each paper, keeps its settings in memory for the run and shows the kitchen
/// orders on the screen.
class DemoPrinting : public PrintersBackend, public KitchenBackend {
public:
    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    bool supportsWindowsPrinters() const override;
    bool supportsBluetoothPrinters() const override;
    QCoro::Task<> retryPrints() override;
    int pendingPrints() const override;
    int failedPrints() const override;
    /// "Restaurante Demo" with its legal name, RUC, address, phone and footer, without a logo.
    ReceiptHeader paperHeader() const override;
    /// Prints nothing and answers the paper's preview.
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;
    /// What was stored in this run.
    QList<PrinterConfig> storedPrinters() const override { return m_storedPrinters; }
    ReceiptPrintMode storedReceiptMode() const override { return m_storedReceiptMode; }
    QStringList storedPrintedDocuments() const override { return m_storedPrintedDocuments; }
    const ChangeNotice& storedPrintersChanged() const override { return m_storedPrintersChanged; }
    /// Keeps the printers, or the printed documents' ids, as stored and announces them, as a linked
    /// device's start does with what it read: a run that starts from stored settings.
    void keepStoredPrinters(QList<PrinterConfig> printers);
    void keepStoredPrintedDocuments(QStringList ids);

    /// "screen".
    QString kitchenOutput() const override;
    std::optional<QSet<QString>> kitchenScreenCategories() const override;
    KitchenConnection kitchenConnection() const override;
    void searchKitchen() override;
    /// Checks the address and keeps nothing.
    QCoro::Task<> setKitchenAddress(QString text) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;

private:
    QList<PrinterConfig> m_storedPrinters;
    ReceiptPrintMode m_storedReceiptMode = ReceiptPrintMode::ask;
    QStringList m_storedPrintedDocuments;
    ChangeNotice m_storedPrintersChanged;
};

} // namespace tepali
