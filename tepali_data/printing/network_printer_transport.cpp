#include "tepali_data/printing/network_printer_transport.h"

#include <functional>

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <qcoro/qcorosignal.h>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/printer_text.h"
#include "tepali_data/printing/socket_watch.h"

namespace tepali {

namespace {

/// Why waiting for the socket ended.
enum class Wait { reached, failed, timedOut };

/// Waits until `reached` holds, the socket reports an error, or `limit` passes.
QCoro::Task<Wait> waitFor(SocketWatch& watch, std::chrono::milliseconds limit,
                          std::function<bool()> reached) {
    const QDeadlineTimer deadline(limit);
    while (true) {
        if (watch.failed()) {
            co_return Wait::failed;
        }
        if (reached()) {
            co_return Wait::reached;
        }
        if (deadline.hasExpired()) {
            co_return Wait::timedOut;
        }
        co_await qCoro(&watch, &SocketWatch::changed, std::chrono::milliseconds(deadline.remainingTime()));
    }
}

} // namespace

NetworkPrinterTransport::NetworkPrinterTransport(std::chrono::milliseconds limit)
    : m_limit(limit) {}

QCoro::Task<> NetworkPrinterTransport::send(PrinterConfig printer, QByteArray bytes) const {
    QTcpSocket socket;
    SocketWatch watch(socket);
    socket.connectToHost(printer.host(), static_cast<quint16>(printer.port()));
    const auto connected =
        co_await waitFor(watch, m_limit, [&] { return socket.state() == QAbstractSocket::ConnectedState; });
    if (connected != Wait::reached) {
        throw PrinterException(quotedName(printer.name()) + QStringLiteral(" no responde en ") +
                               printer.address() +
                               QStringLiteral(": revisa que esté encendida y en el wifi"));
    }

    socket.write(bytes);
    auto sent = co_await waitFor(watch, m_limit, [&] { return socket.bytesToWrite() == 0; });
    if (sent == Wait::reached) {
        socket.disconnectFromHost();
        sent = co_await waitFor(watch, m_limit,
                                [&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
    socket.abort();
    if (sent == Wait::timedOut) {
        throw PrinterException(quotedName(printer.name()) +
                               QStringLiteral(" no terminó de recibir el papel"));
    }
    if (sent == Wait::failed) {
        throw PrinterException(QStringLiteral("Se cortó la conexión con ") + quotedName(printer.name()));
    }
}

} // namespace tepali
