#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/pos_printing.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/kitchen/kitchen_connection.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/printing/testing/recording_method_channel.h"
#include "tepali_data/printing/testing/recording_printer_reporter.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

/// The demonstration's content acting as a linked device whose printing hooks go to a real
/// `PosPrinting`: a temporary encrypted file holds the settings and the print queue, papers go out
/// through the real transport, reports to a recording back office and the Bluetooth bridge is a
/// recording channel. The kitchen output is "printer" until a case sets it; the kitchen link, the
/// platform, the print queue's counts and the server's unlink answer are what each settings case
/// sets. It records what the model persists.
class PrintingBackend : public DemoBackend {
public:
    PrintingBackend();
    /// Disposes the printing and the model before the database closes.
    ~PrintingBackend() override;

    /// Builds the printing over the model and starts it.
    void attach(PosData& model) override;
    bool isDemo() const override { return false; }
    QCoro::Task<> persist(PosEvent event) override;
    QString kitchenOutput() const override { return output; }
    std::optional<QSet<QString>> kitchenScreenCategories() const override { return screenCategories; }

    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    QCoro::Task<> retryPrints() override;
    /// The counts a case set, else the real queue's.
    int pendingPrints() const override;
    int failedPrints() const override;
    KitchenConnection kitchenConnection() const override { return kitchen; }
    bool supportsWindowsPrinters() const override { return windows; }
    bool supportsBluetoothPrinters() const override { return bluetooth; }
    void searchKitchen() override { ++searches; }
    QCoro::Task<> unlinkOnServer(QString workerId) override;

    /// The model calls it after a save, charge or void; cases also call it alone.
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;

    /// Runs a statement on the device's database, as a test sets up a fault.
    void execute(const QString& sql) const;
    /// Every kitchen job the print queue stored, whatever its state, oldest first.
    QList<PrintJob> storedJobs() const;

    QString output = QStringLiteral("printer");
    std::optional<QSet<QString>> screenCategories;
    /// Names the spooler of this machine lists.
    QStringList windowsPrinters;

    TemporaryDatabase folder;
    std::shared_ptr<TepaliLocalDatabase> database;
    std::shared_ptr<RecordingPrinterReporter> reporter;
    std::shared_ptr<RecordingMethodChannel> bridge;
    std::unique_ptr<PosPrinting> printing;
    QList<PosEvent> persisted;

    KitchenConnection kitchen;
    bool windows = false;
    bool bluetooth = false;
    std::optional<int> pending;
    std::optional<int> failed;
    int searches = 0;
    /// The server refuses the unlink with this message.
    std::optional<QString> unlinkRefusal;
    int unlinks = 0;
    /// While set, the server's unlink waits.
    bool holdUnlink = false;

    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;
};

} // namespace tepali::test
