#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/base/clock.h"
#include "tepali_core/printing/printer_config.h"
#include "tepali_data/printing/print_job.h"

class QTimer;

namespace tepali {

class PrintQueueStore;
class SerialPrinterTransport;

/// The periods and limits of the kitchen print queue.
struct KitchenSpoolerTiming {
    std::chrono::milliseconds scanPeriod = std::chrono::seconds(15);
    std::chrono::seconds bluetoothBackoffStart = std::chrono::seconds(15);
    std::chrono::seconds bluetoothBackoffCeiling = std::chrono::seconds(60);
    /// A job older than this when a print fails gives up.
    std::chrono::seconds finalAge = std::chrono::seconds(1800);
};

/// Prints the stored kitchen jobs printer by printer, in creation order, and retries them: a drain
/// per printer stops at its first failure and leaves the rest for a later scan; a job older than
/// 30 minutes gives up at its next failure; a failing Bluetooth printer is skipped for a while.
/// Failure messages go to `failure` once on a job's first failure and once when it gives up.
class KitchenPrintSpooler : public QObject {
    Q_OBJECT
public:
    /// The device's current printer list, asked again at every use.
    using PrinterSource = std::function<QList<PrinterConfig>()>;

    using Timing = KitchenSpoolerTiming;

    KitchenPrintSpooler(PrinterSource printers, std::shared_ptr<PrintQueueStore> store,
                        std::shared_ptr<SerialPrinterTransport> transport,
                        std::shared_ptr<const Clock> clock = Clock::system(), Timing timing = {},
                        QObject* parent = nullptr);
    ~KitchenPrintSpooler() override;

    /// Starts the periodic scan unless started, and scans once at once.
    void start();
    /// One scan, waiting for the drains it started or joined, then a recount.
    QCoro::Task<> kick();
    /// Stores the job, then scans.
    QCoro::Task<> enqueue(PrintJob job);
    /// Forgets the printer's failures and back-off and scans, without waiting.
    void printerWorked(const QString& printerId);
    /// Prints the test page through the printer's lane; its failure reaches the caller unchanged.
    QCoro::Task<> testPrint(PrinterConfig printer, QString deviceName);
    /// Forgets every back-off, deletes failed jobs older than three hours, sets the others pending
    /// and scans.
    QCoro::Task<> retryFailed();
    /// Stops the timer; every scan, drain and recount stops at its next check and no signal follows.
    /// Completes once the work in flight has stopped, after which the spooler may be destroyed.
    QCoro::Task<> dispose();

    /// The last counted pending and failed jobs, 0 before the first count.
    int pendingCount() const { return m_pendingCount; }
    int failedCount() const { return m_failedCount; }

signals:
    /// A Spanish sentence about a kitchen paper that did not print, for the user.
    void failure(const QString& message);
    /// The counts changed.
    void changed();

private:
    std::optional<PrinterConfig> printerFor(const PrintJob& job, const QList<PrinterConfig>& printers) const;
    QCoro::Task<QList<QFuture<void>>> scan();
    QFuture<void> runDrain(const QString& printerId);
    QCoro::Task<> drain(QString printerId);
    QCoro::Task<bool> print(PrintJob job, PrinterConfig printer);
    QCoro::Task<> recount();
    void noteMiss(const PrinterConfig& printer);
    void forgetMisses(const QString& printerId);
    void report(const QString& message);

    PrinterSource m_printers;
    std::shared_ptr<PrintQueueStore> m_store;
    std::shared_ptr<SerialPrinterTransport> m_transport;
    std::shared_ptr<const Clock> m_clock;
    Timing m_timing;
    bool m_disposed = false;
    int m_pendingCount = 0;
    int m_failedCount = 0;
    QFuture<void> m_scanChain;
    /// The kicks in flight.
    QHash<quint64, QFuture<void>> m_kicks;
    quint64 m_lastKick = 0;
    QHash<QString, QFuture<void>> m_drains;
    QSet<QString> m_rerun;
    QHash<QString, int> m_misses;
    QHash<QString, QDateTime> m_backoffUntil;
    QTimer* m_timer = nullptr;
};

} // namespace tepali
