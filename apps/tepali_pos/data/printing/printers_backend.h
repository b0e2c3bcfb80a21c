#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_data/async/change_notice.h"

namespace tepali {

/// This device's printers: which ones the platform reaches, the papers and the cash drawer sent to
/// them, the kitchen papers on their way, and where the printer settings are stored.
class PrintersBackend {
public:
    virtual ~PrintersBackend() = default;

    /// The printers installed in the Windows spooler, for the printer dialog. The demonstration uses
    /// no real printer: it refuses, and so do the two below.
    virtual QCoro::Task<QStringList> installedWindowsPrinters() = 0;
    /// The paired Bluetooth printers, in the bridge's order.
    virtual QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() = 0;
    /// Prints the test page on the printer.
    virtual QCoro::Task<> testPrinter(PrinterConfig printer) = 0;
    /// Whether this platform reaches the printers of the Windows spooler; never in the demonstration.
    virtual bool supportsWindowsPrinters() const = 0;
    /// Whether this platform reaches paired Bluetooth printers; never in the demonstration.
    virtual bool supportsBluetoothPrinters() const = 0;
    /// Retries the kitchen papers that failed. Nothing in the demonstration.
    virtual QCoro::Task<> retryPrints() = 0;
    /// The kitchen papers waiting to print and those that failed; 0 in the demonstration.
    virtual int pendingPrints() const = 0;
    virtual int failedPrints() const = 0;
    /// What tops the printed papers.
    virtual ReceiptHeader paperHeader() const = 0;
    /// Sends a paper to the printer. The demonstration prints nothing and answers the paper's
    /// preview.
    virtual QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) = 0;
    /// Stores the printed documents' ids, without waiting. Kept in memory only in the demonstration.
    virtual void storePrintedDocuments(QStringList ids) = 0;
    /// Stores this device's printer list and receipt print mode. Kept in memory only in the demonstration.
    virtual QCoro::Task<> storePrinters(QList<PrinterConfig> printers) = 0;
    virtual QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) = 0;
    /// The printer list, receipt print mode and printed documents' ids as the back end last read them
    /// from where it stores them, nothing, "ask" and none before it read them; the demonstration, which
    /// reads nothing, answers what it was given in the run.
    virtual QList<PrinterConfig> storedPrinters() const = 0;
    virtual ReceiptPrintMode storedReceiptMode() const = 0;
    virtual QStringList storedPrintedDocuments() const = 0;
    /// Announced once the three above were read again; the printers load them.
    virtual const ChangeNotice& storedPrintersChanged() const = 0;
    /// Queues the reprint of each printer's lines, without waiting. Nothing in the demonstration.
    virtual void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) = 0;
    /// Pulses the cash drawer connected to the printer. Nothing in the demonstration.
    virtual QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) = 0;
};

} // namespace tepali
