#pragma once

#include <memory>

#include <QList>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/pos_printing.h"
#include "apps/tepali_pos/data/printing/printers_backend.h"

namespace tepali {

class LinkedConfiguration;
struct LinkedContext;

/// Which printers this platform reaches.
struct PrinterPlatform {
    bool windows = false;
    bool bluetooth = false;

    /// Windows printers on Windows, Bluetooth ones on Android, neither elsewhere.
    static PrinterPlatform current();
};

/// This device's printers: the printing built over the model once it is attached, with its kitchen
/// print queue and spooler, and the papers' header from the business configuration.
class LinkedPrinters : public PrintersBackend {
public:
    /// `parts` are the printer transports, the report's destination and the spooler's timing; the
    /// database and the business are the device's.
    LinkedPrinters(const LinkedContext& context, const LinkedConfiguration& configuration,
                   PosPrintingParts parts, PrinterPlatform platform);

    /// Builds the printing over the model.
    void attach(PosData& model);
    /// The printing built at `attach`.
    PosPrinting& printing() { return *m_printing; }

    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    bool supportsWindowsPrinters() const override;
    bool supportsBluetoothPrinters() const override;
    QCoro::Task<> retryPrints() override;
    int pendingPrints() const override;
    int failedPrints() const override;
    ReceiptHeader paperHeader() const override;
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;
    QList<PrinterConfig> storedPrinters() const override { return m_storedPrinters; }
    ReceiptPrintMode storedReceiptMode() const override { return m_storedReceiptMode; }
    QStringList storedPrintedDocuments() const override { return m_storedPrintedDocuments; }
    const ChangeNotice& storedPrintersChanged() const override { return m_storedPrintersChanged; }
    /// Keeps the printer settings and printed documents read at start and announces them.
    void keepStoredPrinters(QList<PrinterConfig> printers, ReceiptPrintMode mode,
                            QStringList printedDocuments);

private:
    const LinkedConfiguration& m_configuration;
    const PrinterPlatform m_platform;
    PosPrintingParts m_parts;
    std::unique_ptr<PosPrinting> m_printing;
    QList<PrinterConfig> m_storedPrinters;
    ReceiptPrintMode m_storedReceiptMode = ReceiptPrintMode::ask;
    QStringList m_storedPrintedDocuments;
    ChangeNotice m_storedPrintersChanged;
};

} // namespace tepali
