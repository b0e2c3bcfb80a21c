#include "tepali_data/printing/printer_report_sync.h"

#include <utility>

#include <QPromise>

#include "tepali_core/base/errors.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/printing/printer_reporter.h"

namespace tepali {

PrinterReportSync::PrinterReportSync(std::shared_ptr<PrinterReporter> reporter,
                                     std::shared_ptr<DeviceSettingsStore> settings)
    : m_reporter(std::move(reporter))
    , m_settings(std::move(settings)) {}

QCoro::Task<> PrinterReportSync::submit(PrinterReport report) {
    if (m_closed) {
        co_return;
    }
    m_latest = std::move(report);
    ++m_latestNumber;
    m_waiting = true;
    co_await whenFinished(startRun());
}

QCoro::Task<> PrinterReportSync::retryPending() {
    if (!m_waiting || m_closed) {
        co_return;
    }
    co_await whenFinished(startRun());
}

void PrinterReportSync::close() {
    m_closed = true;
}

QFuture<void> PrinterReportSync::startRun() {
    if (m_running) {
        m_repeat = true;
        return *m_running;
    }
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    m_running = ended->future();
    const QFuture<void> running = *m_running;
    [](PrinterReportSync* sync, std::shared_ptr<QPromise<void>> done) -> QCoro::Task<> {
        co_await sync->run();
        sync->m_running.reset();
        done->finish();
    }(this, std::move(ended));
    return running;
}

QCoro::Task<> PrinterReportSync::run() {
    do {
        m_repeat = false;
        if (!m_latest || m_closed) {
            co_return;
        }
        const PrinterReport report = *m_latest;
        const quint64 number = m_latestNumber;
        const QString hash = report.hash();
        try {
            bool known = m_refusedHash == hash;
            if (!known) {
                known = co_await m_settings->read(device_setting::printersReportHash) == hash;
            }
            if (!known) {
                co_await m_reporter->report(report);
                if (m_closed) {
                    co_return;
                }
                co_await m_settings->write(device_setting::printersReportHash, hash);
            }
            if (number == m_latestNumber) {
                m_waiting = false;
            }
        } catch (const PrinterReportRejected&) {
            m_refusedHash = hash;
            if (number == m_latestNumber) {
                m_waiting = false;
            }
        } catch (const std::exception&) {
            // No connection, no session or no settings: the report waits for the next retry unless a
            // newer one was submitted meanwhile.
            if (!m_repeat) {
                co_return;
            }
        }
    } while (m_repeat);
}

} // namespace tepali
