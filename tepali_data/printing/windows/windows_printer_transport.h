#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"
#include "tepali_data/printing/windows/native_windows_spooler.h"

namespace tepali {

/// Printouts to printers installed in the Windows print spooler, as raw documents.
class WindowsPrinterTransport {
public:
    explicit WindowsPrinterTransport(NativeWindowsSpooler spooler = NativeWindowsSpooler());

    /// Fails with `PrinterException` without starting a worker when the printer has no Windows name.
    QCoro::Task<> send(PrinterConfig printer, QByteArray bytes) const;

private:
    NativeWindowsSpooler m_spooler;
};

} // namespace tepali
