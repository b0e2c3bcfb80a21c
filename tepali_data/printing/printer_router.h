#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"
#include "tepali_data/printing/bluetooth_printer_transport.h"
#include "tepali_data/printing/network_printer_transport.h"
#include "tepali_data/printing/windows/windows_printer_transport.h"

namespace tepali {

/// Picks the transport of a printer's connection.
class PrinterRouter {
public:
    /// The transports of this platform with their usual limits.
    PrinterRouter();
    PrinterRouter(NetworkPrinterTransport network, BluetoothPrinterTransport bluetooth,
                  WindowsPrinterTransport windows);

    /// Completes when the printer has taken the bytes; fails with `PrinterException`.
    QCoro::Task<> send(PrinterConfig printer, QByteArray bytes) const;

private:
    NetworkPrinterTransport m_network;
    BluetoothPrinterTransport m_bluetooth;
    WindowsPrinterTransport m_windows;
};

} // namespace tepali
