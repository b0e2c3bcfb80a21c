/*
 * Sends queued kitchen jobs to their printers and retries them until they print or fail past a set
 * age. A kick, set off by the timer, a new job, a manual retry or a printer that worked, scans the
 * pending jobs and starts or joins one drain per printer, which prints that printer's jobs in
 * sequence. Scans take turns through m_scanChain, while drains of different printers may overlap.
 * Coroutines can outlive the spooler, so they hold a QPointer and test it before using members
 * after a suspension.
 */
#include "tepali_data/printing/kitchen_print_spooler.h"

#include <algorithm>
#include <utility>

#include <QPointer>
#include <QPromise>
#include <QTimer>

#include "tepali_core/base/errors.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/kitchen_printout.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/logging/failure_reason.h"
#include "tepali_data/logging/log_categories.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/printing/printer_text.h"
#include "tepali_data/printing/serial_printer_transport.h"

namespace tepali {

namespace {

const QString noPrinterError = QStringLiteral("No hay impresora configurada en este equipo");

// Errors of this program carry their text in message(); others only offer what().
QString errorText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const TepaliError*>(&error)) {
        return ours->message();
    }
    return QString::fromUtf8(error.what());
}

// Only a reprint passes a time to the order paper, namely the moment its job was created; a first
// print passes none.
QByteArray printoutOf(const PrintJob& job, const PrinterConfig& printer) {
    if (job.kind() == KitchenPrintKind::voided) {
        const QSet<QString> itemIds(job.itemIds().begin(), job.itemIds().end());
        return KitchenPrintout::voided(job.order(), itemIds, printer, job.createdAt()).build();
    }
    const std::optional<QDateTime> reprintAt = job.reprint() ? std::optional(job.createdAt()) : std::nullopt;
    return KitchenPrintout::order(job.order(), printer, reprintAt).build();
}

} // namespace

// The chain starts as a finished future, so the first kick has nothing to wait for.
KitchenPrintSpooler::KitchenPrintSpooler(PrinterSource printers, std::shared_ptr<PrintQueueStore> store,
                                         std::shared_ptr<SerialPrinterTransport> transport,
                                         std::shared_ptr<const Clock> clock, Timing timing, QObject* parent)
    : QObject(parent)
    , m_printers(std::move(printers))
    , m_store(std::move(store))
    , m_transport(std::move(transport))
    , m_clock(std::move(clock))
    , m_timing(timing)
    , m_scanChain(QtFuture::makeReadyFuture()) {}

KitchenPrintSpooler::~KitchenPrintSpooler() {
    // Work still suspended sees the spooler gone at its next step and ends there.
    m_disposed = true;
    if (m_timer != nullptr) {
        m_timer->stop();
    }
}

// Calling it again adds no second timer but still kicks. The direct kick matters because the timer
// first fires after a whole scanPeriod.
void KitchenPrintSpooler::start() {
    if (m_disposed) {
        return;
    }
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        m_timer->setInterval(m_timing.scanPeriod);
        connect(m_timer, &QTimer::timeout, this, [this] { kick(); });
        m_timer->start();
    }
    kick();
}

// Completes after its scan, the drains it started or joined, and the recount; enqueue and
// retryFailed await it and so take as long.
QCoro::Task<> KitchenPrintSpooler::kick() {
    if (m_disposed) {
        co_return;
    }
    const QPointer<KitchenPrintSpooler> self(this);
    // Registered until this kick ends, so that dispose can wait for it.
    QPromise<void> kicked;
    kicked.start();
    const quint64 kickId = ++m_lastKick;
    m_kicks.insert(kickId, kicked.future());
    const QFuture<void> previous = m_scanChain;
    QList<QFuture<void>> drains;
    {
        // Leaving this block in any way destroys the promise, and QPromise finishes its future on
        // destruction, which releases the next kick's scan. The chain's tail is replaced before
        // the first suspension, so no two kicks wait on the same predecessor.
        QPromise<void> scanned;
        scanned.start();
        m_scanChain = scanned.future();
        co_await whenFinished(previous);
        if (!self) {
            co_return;
        }
        try {
            drains = co_await scan();
        } catch (const std::exception& error) {
            // This scan ends and the next one starts over.
            qCWarning(printingLog).noquote()
                << "Could not read the kitchen print queue:" << failureReason(error);
        }
        if (!self) {
            co_return;
        }
    }
    // The scan turn is already given up here, so a slow printer delays this kick but not the next
    // scan.
    for (const auto& drain : drains) {
        co_await whenFinished(drain);
        if (!self) {
            co_return;
        }
    }
    co_await recount();
    if (self) {
        m_kicks.remove(kickId);
    }
}

QCoro::Task<> KitchenPrintSpooler::enqueue(PrintJob job) {
    const QPointer<KitchenPrintSpooler> self(this);
    co_await m_store->add(std::move(job));
    if (self) {
        co_await kick();
    }
}

void KitchenPrintSpooler::printerWorked(const QString& printerId) {
    forgetMisses(printerId);
    kick();
}

QCoro::Task<> KitchenPrintSpooler::testPrint(PrinterConfig printer, QString deviceName) {
    const QPointer<KitchenPrintSpooler> self(this);
    const QByteArray page = KitchenPrintout::test(printer, m_clock->now(), deviceName).build();
    // Held here, so that the send outlives a spooler destroyed while it runs.
    const auto transport = m_transport;
    co_await transport->send(printer, page);
    if (self) {
        printerWorked(printer.id());
    }
}

QCoro::Task<> KitchenPrintSpooler::retryFailed() {
    // Without clearing the waits, the scan that follows would pass over Bluetooth printers still
    // backing off.
    m_misses.clear();
    m_backoffUntil.clear();
    const QPointer<KitchenPrintSpooler> self(this);
    co_await m_store->retryFailed();
    if (self) {
        co_await kick();
    }
}

QCoro::Task<> KitchenPrintSpooler::dispose() {
    m_disposed = true;
    if (m_timer != nullptr) {
        m_timer->stop();
    }
    const QPointer<KitchenPrintSpooler> self(this);
    // The first entry is looked up anew on each turn because kicks that end during the wait remove
    // their own. Erasing it before waiting lets the loop advance, and the kick's later remove
    // simply finds nothing.
    while (self && !m_kicks.isEmpty()) {
        const QFuture<void> running = m_kicks.begin().value();
        m_kicks.erase(m_kicks.begin());
        co_await whenFinished(running);
    }
}

// A job whose printer is no longer among the order printers goes to the first of them; nullopt
// means there is none at all.
std::optional<PrinterConfig> KitchenPrintSpooler::printerFor(const PrintJob& job,
                                                             const QList<PrinterConfig>& printers) const {
    const auto orderPrinters = KitchenRouting::orderPrinters(printers);
    if (orderPrinters.isEmpty()) {
        return std::nullopt;
    }
    const auto chosen =
        std::find_if(orderPrinters.begin(), orderPrinters.end(),
                     [&](const PrinterConfig& printer) { return printer.id() == job.printerId(); });
    return chosen != orderPrinters.end() ? *chosen : orderPrinters.constFirst();
}

QCoro::Task<QList<QFuture<void>>> KitchenPrintSpooler::scan() {
    if (m_disposed) {
        co_return {};
    }
    const QPointer<KitchenPrintSpooler> self(this);
    const auto jobs = co_await m_store->pending();
    QStringList noted;
    for (const auto& job : jobs) {
        if (!self || m_disposed) {
            co_return {};
        }
        const auto printer = printerFor(job, m_printers());
        if (!printer) {
            // Final whatever the job's age, unlike a failed send, which is final only once the job
            // is old enough.
            co_await m_store->markFailed(job, noPrinterError, true);
            if (!self) {
                co_return {};
            }
            qCWarning(printingLog).noquote() << "Gave up a kitchen print job: no printer is set up";
            report(QStringLiteral("No se pudo imprimir la ") + job.description() +
                   QStringLiteral(": configura la impresora en Configuración"));
            continue;
        }
        // The job stays pending, and the first scan at or after the stored time takes it up.
        const auto backoff = m_backoffUntil.find(printer->id());
        if (backoff != m_backoffUntil.end() && m_clock->now() < *backoff) {
            continue;
        }
        // Each printer is noted once; a second runDrain for it would only request a needless extra
        // pass.
        if (!noted.contains(printer->id())) {
            noted.append(printer->id());
        }
    }
    QList<QFuture<void>> drains;
    for (const auto& printerId : noted) {
        drains.append(runDrain(printerId));
    }
    co_return drains;
}

QFuture<void> KitchenPrintSpooler::runDrain(const QString& printerId) {
    // The running drain may have read the queue before the newest job arrived, so it is asked for
    // another pass. A second drain would send to the same printer at the same time.
    if (const auto running = m_drains.find(printerId); running != m_drains.end()) {
        m_rerun.insert(printerId);
        return *running;
    }
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    const QFuture<void> future = ended->future();
    // Stored before the coroutine starts, because a QCoro task runs at once up to its first
    // suspension and may already remove this entry.
    m_drains.insert(printerId, future);
    // Everything is passed as parameters, which live in the coroutine frame; captures would die
    // with the lambda object at the end of this statement.
    [](QPointer<KitchenPrintSpooler> spooler, QString id,
       std::shared_ptr<QPromise<void>> done) -> QCoro::Task<> {
        try {
            QCoro::Task<> draining = spooler->drain(id);
            co_await std::move(draining);
        } catch (const std::exception& error) {
            // The drain ends and the next scan starts over.
            qCWarning(printingLog).noquote()
                << "Could not read the kitchen print queue of printer" << id << "-" << failureReason(error);
        }
        // Removed before the future finishes, so that a waiter who kicks again starts a new drain
        // and does not join an ended one.
        if (spooler) {
            spooler->m_drains.remove(id);
        }
        done->finish();
    }(this, printerId, std::move(ended));
    return future;
}

QCoro::Task<> KitchenPrintSpooler::drain(QString printerId) {
    const QPointer<KitchenPrintSpooler> self(this);
    do {
        // Cleared before the read: a request made during the read or the printing survives and
        // brings another pass.
        m_rerun.remove(printerId);
        QList<PrintJob> mine;
        QCoro::Task<QList<PrintJob>> reading = m_store->pending();
        const QList<PrintJob> pending = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        for (const auto& job : pending) {
            const auto printer = printerFor(job, m_printers());
            if (printer && printer->id() == printerId) {
                mine.append(job);
            }
        }
        for (const auto& job : mine) {
            if (m_disposed) {
                co_return;
            }
            // The configuration may have changed while earlier jobs printed; a job that now
            // belongs elsewhere stays pending for a later scan.
            const auto printer = printerFor(job, m_printers());
            if (!printer || printer->id() != printerId) {
                continue;
            }
            const bool printed = co_await print(job, *printer);
            // One failure ends the drain and leaves the remaining jobs pending, so a dead printer
            // is not tried once for each of them.
            if (!printed || !self) {
                co_return;
            }
        }
    } while (m_rerun.contains(printerId) && !m_disposed);
}

QCoro::Task<bool> KitchenPrintSpooler::print(PrintJob job, PrinterConfig printer) {
    // Measured before sending, with a strict comparison: if finalAge were 600 s, a job aged 600 s
    // would still be retried and one aged 601 s would not.
    const bool final = job.createdAt().secsTo(m_clock->now()) > m_timing.finalAge.count();
    const QPointer<KitchenPrintSpooler> self(this);
    // Held here, so that a send in flight outlives a spooler destroyed meanwhile.
    const auto transport = m_transport;
    const auto store = m_store;
    // Carries the text out of the handler, because C++ forbids co_await inside a catch block.
    QString failureText;
    try {
        const QByteArray printout = printoutOf(job, printer);
        co_await transport->send(printer, printout);
        co_await store->markPrinted(job);
        if (self) {
            forgetMisses(printer.id());
        }
        co_return true;
    } catch (const std::exception& error) {
        failureText = errorText(error);
    }
    const PrintJob updated = co_await store->markFailed(job, failureText, final);
    if (!self) {
        co_return false;
    }
    if (final) {
        qCWarning(printingLog).noquote()
            << "Gave up a kitchen print job after" << updated.attempts() << "attempts:" << failureText;
    }
    // The user hears of the first failure and the last, not those between. A job that fails three
    // times, the third past finalAge, is reported on attempts 1 and 3.
    if (updated.attempts() == 1 || final) {
        report(QStringLiteral("No se pudo imprimir la ") + job.description() + QStringLiteral(" en ") +
               quotedName(printer.name()) + QStringLiteral(": ") + failureText + QStringLiteral(". ") +
               (final ? QStringLiteral("Reinténtalo desde Configuración.")
                      : QStringLiteral("Se reintentará sola.")));
    }
    noteMiss(printer);
    co_return false;
}

QCoro::Task<> KitchenPrintSpooler::recount() {
    if (m_disposed) {
        co_return;
    }
    const QPointer<KitchenPrintSpooler> self(this);
    const auto store = m_store;
    try {
        QCoro::Task<QList<PrintJob>> readFailed = store->failed();
        const auto failed = static_cast<int>((co_await std::move(readFailed)).size());
        QCoro::Task<QList<PrintJob>> readPending = store->pending();
        const auto pending = static_cast<int>((co_await std::move(readPending)).size());
        // Compared only after both reads succeeded, so changed() is never emitted for half-updated
        // or equal counts.
        if (self && !m_disposed && (failed != m_failedCount || pending != m_pendingCount)) {
            m_failedCount = failed;
            m_pendingCount = pending;
            emit changed();
        }
    } catch (const std::exception& error) {
        // The counts stay as they were until the next recount.
        qCWarning(printingLog).noquote()
            << "Could not count the kitchen print queue:" << failureReason(error);
    }
}

void KitchenPrintSpooler::noteMiss(const PrinterConfig& printer) {
    // Other connections get no waiting time and are tried again on each scan.
    if (printer.connection() != PrinterConnection::bluetooth) {
        return;
    }
    const int misses = m_misses.value(printer.id(), 0);
    m_misses.insert(printer.id(), misses + 1);
    // Doubles with each miss in a row up to the ceiling: a start of 5 s and a ceiling of 60 s
    // would give 5, 10, 20, 40, 60. Capping the shift at 16 keeps it bounded however many misses
    // pile up.
    const auto wait = std::min<qint64>(m_timing.bluetoothBackoffStart.count() << std::min(misses, 16),
                                       m_timing.bluetoothBackoffCeiling.count());
    m_backoffUntil.insert(printer.id(), m_clock->now().addSecs(wait));
}

void KitchenPrintSpooler::forgetMisses(const QString& printerId) {
    m_misses.remove(printerId);
    m_backoffUntil.remove(printerId);
}

void KitchenPrintSpooler::report(const QString& message) {
    if (!m_disposed) {
        emit failure(message);
    }
}

} // namespace tepali
