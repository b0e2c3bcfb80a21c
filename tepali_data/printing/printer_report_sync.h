#pragma once

#include <memory>
#include <optional>

#include <QFuture>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_report.h"

namespace tepali {

class DeviceSettingsStore;
class PrinterReporter;

/// Sends the newest printer report once: never the same content twice (the accepted hash is kept
/// in the device setting "printers_report_hash", the refused one in memory), and retries what
/// failed for another reason when asked. Destroying it closes it: a run in flight ends at its next
/// step and touches nothing of it.
class PrinterReportSync : public QObject {
    Q_OBJECT

public:
    PrinterReportSync(std::shared_ptr<PrinterReporter> reporter,
                      std::shared_ptr<DeviceSettingsStore> settings, QObject* parent = nullptr);
    ~PrinterReportSync() override;

    /// Makes `report` the newest and completes when the run that settles it ends (at once when closed).
    QCoro::Task<> submit(PrinterReport report);
    /// Runs again when a report is still waiting; completes at once otherwise.
    QCoro::Task<> retryPending();
    /// Stops every later run; a send in flight stores nothing.
    void close();

    /// A submitted report has not been settled yet.
    bool isWaiting() const { return m_waiting; }

private:
    QFuture<void> startRun();
    QCoro::Task<> run();

    std::shared_ptr<PrinterReporter> m_reporter;
    std::shared_ptr<DeviceSettingsStore> m_settings;
    std::optional<PrinterReport> m_latest;
    /// Grows with each submission, to tell whether a report is still the newest.
    quint64 m_latestNumber = 0;
    bool m_waiting = false;
    std::optional<QString> m_refusedHash;
    std::optional<QFuture<void>> m_running;
    bool m_repeat = false;
    bool m_closed = false;
};

} // namespace tepali
