#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/printing/bluetooth_printer_choice.h"
#include "apps/tepali_pos/data/printing/print_result.h"
#include "tepali_core/kitchen/kitchen.h"
#include "tepali_core/escpos/escpos_builder.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/printing/bluetooth_printer_channel.h"
#include "tepali_data/printing/kitchen_print_spooler.h"
#include "tepali_data/printing/print_job.h"
#include "tepali_data/printing/printer_settings_store.h"
#include "tepali_data/printing/serial_printer_transport.h"
#include "tepali_data/printing/windows/native_windows_spooler.h"

namespace tepali {

class PosData;
class PrinterReporter;
class PrinterReportSync;
class PrintQueueStore;
class TepaliLocalDatabase;

/// What a linked device's printing is built from.
struct PosPrintingParts {
    std::shared_ptr<TepaliLocalDatabase> database;
    QString businessId;
    /// Where the printer reports go.
    std::shared_ptr<PrinterReporter> reporter;
    std::shared_ptr<SerialPrinterTransport> transport = std::make_shared<SerialPrinterTransport>();
    NativeWindowsSpooler windows{};
    BluetoothPrinterChannel bluetooth{platformBluetoothChannel()};
    KitchenSpoolerTiming spoolerTiming{};
};

/// The printing of a linked device's model: papers and drawer pulses through the serial printer
/// transport, kitchen papers through the print queue and its spooler, and the printer settings in
/// the device settings, reported to the back office. The model owns it and hands its printing
/// hooks to it; a printer's failure reaches the screens as a `PosActionException` with the
/// printer's message, and the spooler's failures as the model's print problems.
class PosPrinting : public QObject {
    Q_OBJECT

public:
    PosPrinting(PosData& model, PosPrintingParts parts, QObject* parent = nullptr);
    ~PosPrinting() override;

    /// Starts the kitchen print spooler.
    void start();
    /// Stops the spooler and the report uploads; completes once the spooler's work has stopped.
    QCoro::Task<> dispose();

    /// Sends the paper's bytes on the printer's lane and answers the printer's name.
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper);
    /// Writes the ids as the device setting "printed_documents", without waiting; a failure is only
    /// logged.
    void storePrintedDocuments(QStringList ids);
    /// Stores the list, then reports it.
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers);
    /// Stores the mode, then reports it.
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode);
    /// Hands the printer report of the given (else the model's) printers and mode to the upload,
    /// which sends it only when its content changed.
    void reportPrinters(std::optional<ReceiptPrintMode> mode = std::nullopt,
                        std::optional<QList<PrinterConfig>> printers = std::nullopt);

    /// Sends again a printer report that has not reached the back office yet, without waiting.
    void retryReport();
    /// Deletes the kitchen jobs finished before `before` and the failed ones older than three hours.
    QCoro::Task<> purgeQueue(QDateTime before);

    /// Queues the kitchen papers of the order by the business's kitchen output, each printer's lines
    /// on one job; a void paper carries the voided lines of its printer. Without waiting.
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& voidedItemIds);
    /// Queues a reprint job for each printer's lines, without waiting.
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split);
    /// Retries the failed kitchen papers.
    QCoro::Task<> retryPrints();
    int pendingPrints() const;
    int failedPrints() const;

    /// Sends the cash drawer pulse on the printer's lane.
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer);
    QCoro::Task<QStringList> installedWindowsPrinters();
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters();
    /// Prints the test page through the spooler, which then counts the printer as working.
    QCoro::Task<> testPrinter(PrinterConfig printer);

private:
    /// Stores the job and lets the spooler print it; a job that could not be stored becomes a print
    /// problem, since nothing else would ever tell of it.
    QCoro::Task<> enqueue(PrintJob job);
    QCoro::Task<> writePrintedDocuments(QStringList ids);
    /// The model while it is there and not disposed.
    PosData* liveModel() const;

    QPointer<PosData> m_model;
    std::shared_ptr<TepaliLocalDatabase> m_database;
    std::shared_ptr<SerialPrinterTransport> m_transport;
    std::shared_ptr<PrintQueueStore> m_queue;
    std::shared_ptr<KitchenPrintSpooler> m_spooler;
    std::shared_ptr<DeviceSettingsStore> m_settings;
    std::shared_ptr<const PrinterSettingsStore> m_printerSettings;
    std::unique_ptr<PrinterReportSync> m_reportSync;
    NativeWindowsSpooler m_windows;
    BluetoothPrinterChannel m_bluetooth;
};

} // namespace tepali
