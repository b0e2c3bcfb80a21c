#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "apps/tepali_pos/data/pos_printing.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_data/database/tepali_local_database.h"
#include "tepali_data/printing/testing/recording_method_channel.h"
#include "tepali_data/printing/testing/recording_printer_reporter.h"
#include "tepali_data/testing/temporary_database.h"

namespace tepali::test {

/// The demonstration's content acting as a linked device whose printing hooks go to a real
/// `PosPrinting`: a temporary encrypted file holds the settings and the print queue, papers go out
/// through the real transport, reports to a recording back office and the Bluetooth bridge is a
/// recording channel. The kitchen output is "printer" until a case sets it.
class PrintingModel : public SaleDayModel {
public:
    explicit PrintingModel(std::shared_ptr<FixedClock> clock);
    ~PrintingModel() override;

    bool isDemo() const override { return false; }
    QString kitchenOutput() const override { return output; }
    std::optional<QSet<QString>> kitchenScreenCategories() const override { return screenCategories; }

    QCoro::Task<QStringList> installedWindowsPrinters() override;
    QCoro::Task<QList<BluetoothPrinterChoice>> pairedBluetoothPrinters() override;
    QCoro::Task<> testPrinter(PrinterConfig printer) override;
    QCoro::Task<> retryPrints() override;
    int pendingPrints() const override;
    int failedPrints() const override;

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

protected:
    QCoro::Task<PrintResult> sendPaper(PrinterConfig printer, EscPosBuilder paper) override;
    void storePrintedDocuments(QStringList ids) override;
    QCoro::Task<> storePrinters(QList<PrinterConfig> printers) override;
    QCoro::Task<> storeReceiptMode(ReceiptPrintMode mode) override;
    void kitchenReprint(const KitchenOrder& order, const QList<PrinterShare>& split) override;
    QCoro::Task<> sendCashDrawerPulse(PrinterConfig printer) override;
};

} // namespace tepali::test
