#pragma once

#include <chrono>
#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "tepali_data/printing/windows/windows_spooler_native.h"

namespace tepali {

/// The blocking spooler calls a `NativeWindowsSpooler` runs on its workers: the machine's spooler
/// by default, small stand-ins in tests.
struct WindowsSpoolerCalls {
    std::function<native::RawPrintOutcome(const std::u16string&, const std::vector<std::uint8_t>&)> printRaw =
        native::printRawOnSpooler;
    std::function<native::PrinterListOutcome()> listPrinters = native::listSpoolerPrinters;
};

/// Raw prints and the list of installed printers of the Windows print spooler. Each call runs on a
/// background worker and is waited for at most the time limit; a worker past the limit runs on
/// unobserved.
class NativeWindowsSpooler {
public:
    static constexpr std::chrono::milliseconds defaultLimit = std::chrono::seconds(60);

    explicit NativeWindowsSpooler(std::chrono::milliseconds limit = defaultLimit,
                                  WindowsSpoolerCalls calls = {});

    /// Hands `bytes` to the printer `windowsName` as one raw document; no bytes succeed at once.
    /// Fails with `PrinterException` naming the printer by `label`.
    QCoro::Task<> printRaw(QString windowsName, QByteArray bytes, QString label) const;

    /// The installed printers, cleaned and sorted (`WindowsPrinterList::sorted`); fails with
    /// `PrinterException`.
    QCoro::Task<QStringList> installed() const;

private:
    std::chrono::milliseconds m_limit;
    WindowsSpoolerCalls m_calls;
};

} // namespace tepali
