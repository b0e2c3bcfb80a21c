#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tepali_data/printing/windows/windows_printer_state.h"

// Qt-free: the blocking calls to the Windows print spooler, run on a background worker. On other
// systems a stand-in answers as a machine without Windows printers.
namespace tepali::native {

/// How one raw print ended on the spooler.
struct RawPrintOutcome {
    enum class Kind {
        printed,         ///< the spooler accepted the whole document
        refusedByStatus, ///< the printer record says it cannot print; nothing was started
        failed,          ///< a spooler call failed at `step` with `errorCode`
    };
    Kind kind = Kind::printed;
    std::uint32_t attributes = 0; ///< refusedByStatus: the record's Attributes
    std::uint32_t status = 0;     ///< refusedByStatus: the record's Status
    WindowsPrintStep step = WindowsPrintStep::open;
    std::uint32_t errorCode = 0; ///< failed: GetLastError right after the failing call
};

/// How one listing of the installed printers ended.
struct PrinterListOutcome {
    bool listed = true;
    std::vector<std::u16string> names; ///< listed: the names in the spooler's order
    std::uint32_t errorCode = 0;       ///< not listed: the code of the last failure (0: gave up)
};

/// Opens the printer by its spooler name, checks its status and hands `bytes` to the spooler as one
/// raw document named "Tepali"; a failed document is aborted. Throws only when the spooler library
/// cannot be used at all.
RawPrintOutcome printRawOnSpooler(const std::u16string& printerName, const std::vector<std::uint8_t>& bytes);

/// The names of the local and connected printers of the spooler.
PrinterListOutcome listSpoolerPrinters();

} // namespace tepali::native
