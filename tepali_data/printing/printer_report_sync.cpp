/*
 * Delivers the newest printer report to the backend with at most one run at a time. A submission
 * replaces the report before it and either starts a run or asks the current one for another pass.
 * A pass skips content whose hash was already accepted or refused, otherwise sends it and stores
 * the hash. The state is shared between coroutines without a lock, so all calls belong on one
 * thread.
 */
#include "tepali_data/printing/printer_report_sync.h"

#include <utility>

#include <QPointer>
#include <QPromise>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/device/device_settings_store.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/printing/printer_reporter.h"

namespace tepali {

PrinterReportSync::PrinterReportSync(std::shared_ptr<PrinterReporter> reporter,
                                     std::shared_ptr<DeviceSettingsStore> settings, QObject* parent)
    : QObject(parent)
    , m_reporter(std::move(reporter))
    , m_settings(std::move(settings)) {}

PrinterReportSync::~PrinterReportSync() {
    close();
}

QCoro::Task<> PrinterReportSync::submit(PrinterReport report) {
    if (m_closed) {
        co_return;
    }
    m_latest = std::move(report);
    ++m_latestNumber;
    // Set before the run starts, because a run may settle the report before startRun returns and
    // its reset must come last.
    m_waiting = true;
    const QFuture<void> running = startRun();
    co_await whenFinished(running);
}

QCoro::Task<> PrinterReportSync::retryPending() {
    if (!m_waiting || m_closed) {
        co_return;
    }
    const QFuture<void> running = startRun();
    co_await whenFinished(running);
}

void PrinterReportSync::close() {
    m_closed = true;
}

// Callers that arrive during a run share its future. If report 2 is submitted while report 1 is
// being sent, the repeat flag leads to a further pass that picks up report 2, and both callers
// wait for the end of that run.
QFuture<void> PrinterReportSync::startRun() {
    if (m_running) {
        m_repeat = true;
        return *m_running;
    }
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    // Stored before the coroutine starts, which happens at once: a run that ends without
    // suspending already resets m_running, hence also the local copy that is returned.
    m_running = ended->future();
    const QFuture<void> running = *m_running;
    // The state is passed as parameters, which live in the coroutine's frame; captures would die
    // with this temporary lambda at the first suspension.
    [](QPointer<PrinterReportSync> sync, std::shared_ptr<QPromise<void>> done) -> QCoro::Task<> {
        QCoro::Task<> work = sync->run();
        co_await std::move(work);
        // Cleared before the promise finishes, so a caller woken by it can start a new run instead
        // of joining the ended one.
        if (sync) {
            sync->m_running.reset();
        }
        done->finish();
    }(this, std::move(ended));
    return running;
}

QCoro::Task<> PrinterReportSync::run() {
    const QPointer<PrinterReportSync> self(this);
    // Held here, so that a call in flight outlives an owner destroyed meanwhile.
    const auto settings = m_settings;
    const auto reporter = m_reporter;
    do {
        // Cleared at the start of the pass, so that a submission made during any of the waits
        // below is noticed at the end.
        m_repeat = false;
        if (!m_latest || m_closed) {
            co_return;
        }
        // Copied with its number, since a submission during a wait replaces m_latest.
        const PrinterReport report = *m_latest;
        const quint64 number = m_latestNumber;
        const QString hash = report.hash();
        try {
            bool known = m_refusedHash == hash;
            if (!known) {
                QCoro::Task<std::optional<QString>> reading =
                    settings->read(device_setting::printersReportHash);
                const std::optional<QString> sent = co_await std::move(reading);
                // The object may have been destroyed during any wait, so self is checked before a
                // member is touched again.
                if (!self) {
                    co_return;
                }
                known = sent == hash;
            }
            if (!known) {
                co_await reporter->report(report);
                if (!self || m_closed) {
                    co_return;
                }
                QCoro::Task<> writing = settings->write(device_setting::printersReportHash, hash);
                co_await std::move(writing);
                if (!self) {
                    co_return;
                }
            }
            // An older report that got through leaves the newer one waiting for its own pass.
            if (number == m_latestNumber) {
                m_waiting = false;
            }
        } catch (const PrinterReportRejected& refusal) {
            qCWarning(printingLog).noquote()
                << "The backend refused the printer report:" << refusal.message();
            if (!self) {
                co_return;
            }
            // Holds just the last refused hash and is lost on restart, after which the same
            // content is offered once more.
            m_refusedHash = hash;
            if (number == m_latestNumber) {
                m_waiting = false;
            }
        } catch (const std::exception& error) {
            // No connection, no session or no settings: the report waits for the next retry unless a
            // newer one was submitted meanwhile.
            qCWarning(printingLog).noquote() << "Could not send the printer report:" << failureReason(error);
            if (!self || !m_repeat) {
                co_return;
            }
        }
    } while (m_repeat);
}

} // namespace tepali
