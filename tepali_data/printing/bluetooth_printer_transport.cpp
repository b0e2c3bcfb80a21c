/*
 * Checks that a Bluetooth printer has an address, then hands the bytes to the channel, whose
 * failures pass through unchanged.
 */
#include "tepali_data/printing/bluetooth_printer_transport.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/printer_text.h"

namespace tepali {

BluetoothPrinterTransport::BluetoothPrinterTransport(BluetoothPrinterChannel channel)
    : m_channel(std::move(channel)) {}

QCoro::Task<> BluetoothPrinterTransport::send(PrinterConfig printer, QByteArray bytes) const {
    // An absent address and an empty one are treated alike, both ending in the message that asks
    // to choose the printer.
    const QString address = printer.mac().value_or(QString());
    if (address.isEmpty()) {
        throw PrinterException(QStringLiteral("Elige la impresora Bluetooth de ") +
                               quotedName(printer.name()) + QStringLiteral(" en Configuración"));
    }
    co_await m_channel.printBytes(address, std::move(bytes), printer.name());
}

} // namespace tepali
