/*
 * Sends one printout over its own TCP connection in three waits: connect, flush, close. Each wait
 * watches the socket through a `SocketWatch` and has the full limit to itself. An error or a
 * timeout in any of them becomes a `PrinterException` with a Spanish sentence for the user.
 */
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
                          const std::function<bool()>& reached) {
    // The deadline is set once for the whole wait, so socket changes do not extend it: with a
    // limit of 5000 ms, a change after 3000 ms leaves 2000.
    const QDeadlineTimer deadline(limit);
    while (true) {
        // The error is checked before the condition, so a socket that failed does not count as
        // having arrived. Checking both before the first wait also catches a change that came
        // earlier.
        if (watch.failed()) {
            co_return Wait::failed;
        }
        if (reached()) {
            co_return Wait::reached;
        }
        if (deadline.hasExpired()) {
            co_return Wait::timedOut;
        }
        const std::chrono::milliseconds left(deadline.remainingTime());
        // The result is ignored: after a signal or a timeout the loop looks again, so a condition
        // met at the last moment still counts.
        co_await qCoro(&watch, &SocketWatch::changed, left);
    }
}

} // namespace

NetworkPrinterTransport::NetworkPrinterTransport(std::chrono::milliseconds limit)
    : m_limit(limit) {}

// The parameters are taken by value because the coroutine outlives the call expression and needs
// its own copies.
QCoro::Task<> NetworkPrinterTransport::send(PrinterConfig printer, QByteArray bytes) const {
    QTcpSocket socket;
    SocketWatch watch(socket);
    socket.connectToHost(printer.host(), static_cast<quint16>(printer.port()));
    // Each condition is a named local and each wait a task made before it is awaited: g++ 12
    // destroys a temporary built inside a co_await expression twice.
    const std::function<bool()> isConnected = [&] {
        return socket.state() == QAbstractSocket::ConnectedState;
    };
    const std::function<bool()> isWritten = [&] { return socket.bytesToWrite() == 0; };
    const std::function<bool()> isClosed = [&] {
        return socket.state() == QAbstractSocket::UnconnectedState;
    };
    QCoro::Task<Wait> connecting = waitFor(watch, m_limit, isConnected);
    const auto connected = co_await std::move(connecting);
    if (connected != Wait::reached) {
        throw PrinterException(quotedName(printer.name()) + QStringLiteral(" no responde en ") +
                               printer.address() +
                               QStringLiteral(": revisa que esté encendida y en el wifi"));
    }

    socket.write(bytes);
    QCoro::Task<Wait> writing = waitFor(watch, m_limit, isWritten);
    auto sent = co_await std::move(writing);
    // Closing starts only once Qt's write buffer is empty; its outcome then replaces that of the
    // flush, so a failed close also fails the send.
    if (sent == Wait::reached) {
        socket.disconnectFromHost();
        QCoro::Task<Wait> closing = waitFor(watch, m_limit, isClosed);
        sent = co_await std::move(closing);
    }
    // Runs for each outcome after connecting, and drops the connection and any unsent bytes before
    // an error is thrown.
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
