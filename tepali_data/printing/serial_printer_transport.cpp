/*
 * Queues printouts so that two of them never use the same route at once. Each send takes the end
 * of the lane's previous send, leaves its own in its place, waits, and then passes the bytes to
 * the router.
 */
#include "tepali_data/printing/serial_printer_transport.h"

#include <utility>

#include <QPromise>

#include "tepali_data/async/future_within.h"

namespace tepali {

SerialPrinterTransport::SerialPrinterTransport(PrinterRouter router)
    : m_router(std::move(router)) {}

QString SerialPrinterTransport::laneKey(const PrinterConfig& printer) {
    switch (printer.connection()) {
    case PrinterConnection::bluetooth:
        return QStringLiteral("bluetooth");
    case PrinterConnection::windows:
        // "EPSON " and "epson" give the same key and so share a lane.
        return QStringLiteral("windows ") + printer.windowsPrinter().value_or(QString()).trimmed().toLower();
    case PrinterConnection::network:
        break;
    }
    return QStringLiteral("red %1:%2").arg(printer.host()).arg(printer.port());
}

QByteArray SerialPrinterTransport::cashDrawerPulse() {
    // The length is given because the data contains a zero byte, which would otherwise end the
    // text early.
    return QByteArray("\x1b\x70\x00\x19\xfa\x1b\x70\x01\x19\xfa", 10);
}

QCoro::Task<> SerialPrinterTransport::send(PrinterConfig printer, QByteArray bytes) {
    const QString key = laneKey(printer);
    const QFuture<void> previous = m_lanes.value(key, QtFuture::makeReadyFuture());
    // Whichever way this send ends, the promise ends with it and lets the next send of the lane go.
    QPromise<void> ended;
    ended.start();
    // Registered before the first wait, so the next call for this lane queues behind this send.
    m_lanes.insert(key, ended.future());
    co_await whenFinished(previous);
    co_await m_router.send(std::move(printer), std::move(bytes));
}

} // namespace tepali
