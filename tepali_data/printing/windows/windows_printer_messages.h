#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "tepali_data/printing/windows/windows_printer_state.h"

namespace tepali {

/// The Spanish sentence for a printer the spooler reports as unable to print.
class WindowsPrinterStatus {
public:
    /// The message for the record's Attributes and Status, or none when the printer may print.
    /// `label` is the name the user gave the printer, `windowsName` the spooler's name of it.
    static std::optional<QString> problem(std::uint32_t attributes, const QString& label,
                                          std::uint32_t status, const QString& windowsName);
};

/// The Spanish sentences for Windows error codes.
class WindowsPrinterErrors {
public:
    /// The message for `code` (GetLastError) raised at `step`.
    static QString message(std::uint32_t code, WindowsPrintStep step, const QString& label,
                           const QString& windowsName);

    /// The message for a failed listing of the installed printers.
    static QString listMessage(std::uint32_t code);
};

} // namespace tepali
