#ifndef _WIN32

#include "tepali_data/printing/windows/windows_spooler_native.h"

namespace tepali::native {

namespace {
constexpr std::uint32_t errorInvalidPrinterName = 1801;
} // namespace

// Without a Windows spooler no printer name can be opened, as on a Windows machine without printers.
RawPrintOutcome printRawOnSpooler(const std::u16string&, const std::vector<std::uint8_t>&) {
    return {.kind = RawPrintOutcome::Kind::failed,
            .step = WindowsPrintStep::open,
            .errorCode = errorInvalidPrinterName};
}

PrinterListOutcome listSpoolerPrinters() {
    return {};
}

} // namespace tepali::native

#endif
