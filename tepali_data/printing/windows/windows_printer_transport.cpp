/*
 * Checks that the printer has a Windows name, then hands the bytes to the spooler as a raw print;
 * the user's own name for the printer goes along for messages.
 */
#include "tepali_data/printing/windows/windows_printer_transport.h"

#include <utility>

#include "tepali_core/base/errors.h"
#include "tepali_data/printing/printer_text.h"

namespace tepali {

WindowsPrinterTransport::WindowsPrinterTransport(NativeWindowsSpooler spooler)
    : m_spooler(std::move(spooler)) {}

// The parameters are taken by value so that the coroutine owns them while it is suspended;
// references could outlive the caller's objects.
QCoro::Task<> WindowsPrinterTransport::send(PrinterConfig printer, QByteArray bytes) const {
    const auto windowsName = printer.windowsName();
    if (!windowsName) {
        throw PrinterException(QStringLiteral("Elige la impresora de Windows de ") +
                               quotedName(printer.name()) + QStringLiteral(" en Configuración"));
    }
    co_await m_spooler.printRaw(*windowsName, std::move(bytes), printer.name());
}

} // namespace tepali
