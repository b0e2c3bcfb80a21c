#include "tepali_data/printing/kitchen_print_spooler.h"

#include <algorithm>
#include <utility>

#include <QPromise>
#include <QTimer>

#include "tepali_core/base/errors.h"
#include "tepali_core/printing/kitchen_routing.h"
#include "tepali_core/printing/papers/kitchen_printout.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/printing/print_queue_store.h"
#include "tepali_data/printing/printer_text.h"
#include "tepali_data/printing/serial_printer_transport.h"

namespace tepali {

namespace {

const QString noPrinterError = QStringLiteral("No hay impresora configurada en este equipo");

QString errorText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const TepaliError*>(&error)) {
        return ours->message();
    }
    return QString::fromUtf8(error.what());
}

QByteArray printoutOf(const PrintJob& job, const PrinterConfig& printer) {
    if (job.kind() == KitchenPrintKind::voided) {
        const QSet<QString> itemIds(job.itemIds().begin(), job.itemIds().end());
        return KitchenPrintout::voided(job.order(), itemIds, printer, job.createdAt()).build();
    }
    const std::optional<QDateTime> reprintAt = job.reprint() ? std::optional(job.createdAt()) : std::nullopt;
    return KitchenPrintout::order(job.order(), printer, reprintAt).build();
}

} // namespace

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

KitchenPrintSpooler::~KitchenPrintSpooler() = default;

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

QCoro::Task<> KitchenPrintSpooler::kick() {
    if (m_disposed) {
        co_return;
    }
    // Registered until this kick ends, so that dispose can wait for it.
    QPromise<void> kicked;
    kicked.start();
    const quint64 kickId = ++m_lastKick;
    m_kicks.insert(kickId, kicked.future());
    const QFuture<void> previous = m_scanChain;
    QList<QFuture<void>> drains;
    {
        QPromise<void> scanned;
        scanned.start();
        m_scanChain = scanned.future();
        co_await whenFinished(previous);
        try {
            drains = co_await scan();
        } catch (const std::exception&) {
            // The store failed: this scan ends and the next one starts over.
        }
    }
    for (const auto& drain : drains) {
        co_await whenFinished(drain);
    }
    co_await recount();
    m_kicks.remove(kickId);
}

QCoro::Task<> KitchenPrintSpooler::enqueue(PrintJob job) {
    co_await m_store->add(std::move(job));
    co_await kick();
}

void KitchenPrintSpooler::printerWorked(const QString& printerId) {
    forgetMisses(printerId);
    kick();
}

QCoro::Task<> KitchenPrintSpooler::testPrint(PrinterConfig printer, QString deviceName) {
    const QByteArray page = KitchenPrintout::test(printer, m_clock->now(), deviceName).build();
    co_await m_transport->send(printer, page);
    printerWorked(printer.id());
}

QCoro::Task<> KitchenPrintSpooler::retryFailed() {
    m_misses.clear();
    m_backoffUntil.clear();
    co_await m_store->retryFailed();
    co_await kick();
}

QCoro::Task<> KitchenPrintSpooler::dispose() {
    m_disposed = true;
    if (m_timer != nullptr) {
        m_timer->stop();
    }
    while (!m_kicks.isEmpty()) {
        const QFuture<void> running = m_kicks.begin().value();
        m_kicks.erase(m_kicks.begin());
        co_await whenFinished(running);
    }
}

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
    const auto jobs = co_await m_store->pending();
    QStringList noted;
    for (const auto& job : jobs) {
        if (m_disposed) {
            co_return {};
        }
        const auto printer = printerFor(job, m_printers());
        if (!printer) {
            co_await m_store->markFailed(job, noPrinterError, true);
            report(QStringLiteral("No se pudo imprimir la ") + job.description() +
                   QStringLiteral(": configura la impresora en Configuración"));
            continue;
        }
        const auto backoff = m_backoffUntil.find(printer->id());
        if (backoff != m_backoffUntil.end() && m_clock->now() < *backoff) {
            continue;
        }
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
    if (const auto running = m_drains.find(printerId); running != m_drains.end()) {
        m_rerun.insert(printerId);
        return *running;
    }
    auto ended = std::make_shared<QPromise<void>>();
    ended->start();
    const QFuture<void> future = ended->future();
    m_drains.insert(printerId, future);
    [](KitchenPrintSpooler* spooler, QString id, std::shared_ptr<QPromise<void>> done) -> QCoro::Task<> {
        try {
            co_await spooler->drain(id);
        } catch (const std::exception&) {
            // The queue could not be read: the drain ends and the next scan starts over.
        }
        spooler->m_drains.remove(id);
        done->finish();
    }(this, printerId, std::move(ended));
    return future;
}

QCoro::Task<> KitchenPrintSpooler::drain(QString printerId) {
    do {
        m_rerun.remove(printerId);
        QList<PrintJob> mine;
        for (const auto& job : co_await m_store->pending()) {
            const auto printer = printerFor(job, m_printers());
            if (printer && printer->id() == printerId) {
                mine.append(job);
            }
        }
        for (const auto& job : mine) {
            if (m_disposed) {
                co_return;
            }
            const auto printer = printerFor(job, m_printers());
            if (!printer || printer->id() != printerId) {
                continue;
            }
            if (!co_await print(job, *printer)) {
                co_return;
            }
        }
    } while (m_rerun.contains(printerId) && !m_disposed);
}

QCoro::Task<bool> KitchenPrintSpooler::print(PrintJob job, PrinterConfig printer) {
    const bool final = job.createdAt().secsTo(m_clock->now()) > m_timing.finalAge.count();
    QString failureText;
    try {
        co_await m_transport->send(printer, printoutOf(job, printer));
        co_await m_store->markPrinted(job);
        forgetMisses(printer.id());
        co_return true;
    } catch (const std::exception& error) {
        failureText = errorText(error);
    }
    const PrintJob updated = co_await m_store->markFailed(job, failureText, final);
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
    try {
        const auto failed = static_cast<int>((co_await m_store->failed()).size());
        const auto pending = static_cast<int>((co_await m_store->pending()).size());
        if (!m_disposed && (failed != m_failedCount || pending != m_pendingCount)) {
            m_failedCount = failed;
            m_pendingCount = pending;
            emit changed();
        }
    } catch (const std::exception&) {
        // The counts stay as they were until the next recount.
    }
}

void KitchenPrintSpooler::noteMiss(const PrinterConfig& printer) {
    if (printer.connection() != PrinterConnection::bluetooth) {
        return;
    }
    const int misses = m_misses.value(printer.id(), 0);
    m_misses.insert(printer.id(), misses + 1);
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
