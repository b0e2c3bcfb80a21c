/*
 * Hands each printout to the network, Bluetooth or Windows transport, according to the printer's
 * connection. The router keeps no state between sends, and a transport's failure reaches the
 * caller unchanged.
 */
#include "tepali_data/printing/printer_router.h"

#include <utility>

namespace tepali {

PrinterRouter::PrinterRouter()
    : PrinterRouter(NetworkPrinterTransport(),
                    BluetoothPrinterTransport(BluetoothPrinterChannel(platformBluetoothChannel())),
                    WindowsPrinterTransport()) {}

PrinterRouter::PrinterRouter(NetworkPrinterTransport network, BluetoothPrinterTransport bluetooth,
                             WindowsPrinterTransport windows)
    : m_network(std::move(network))
    , m_bluetooth(std::move(bluetooth))
    , m_windows(std::move(windows)) {}

// A new kind of connection needs its own case here; without one, the send would complete with
// nothing sent.
QCoro::Task<> PrinterRouter::send(PrinterConfig printer, QByteArray bytes) const {
    switch (printer.connection()) {
    case PrinterConnection::windows:
        co_await m_windows.send(std::move(printer), std::move(bytes));
        break;
    case PrinterConnection::bluetooth:
        co_await m_bluetooth.send(std::move(printer), std::move(bytes));
        break;
    case PrinterConnection::network:
        co_await m_network.send(std::move(printer), std::move(bytes));
        break;
    }
}

} // namespace tepali
