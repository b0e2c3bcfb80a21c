#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"
#include "tepali_data/printing/bluetooth_printer_channel.h"

namespace tepali {

/// Printouts to Bluetooth printers, through the native bridge.
class BluetoothPrinterTransport {
public:
    explicit BluetoothPrinterTransport(BluetoothPrinterChannel channel);

    /// Fails with `PrinterException` without calling the bridge when the printer has no address.
    QCoro::Task<> send(PrinterConfig printer, QByteArray bytes) const;

private:
    BluetoothPrinterChannel m_channel;
};

} // namespace tepali
