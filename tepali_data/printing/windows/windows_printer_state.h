#pragma once

#include <cstdint>

// Qt-free: shared by the spooler worker that runs the native calls and by the messages.
namespace tepali {

/// The spooler step at which a raw print failed.
enum class WindowsPrintStep {
    open,  ///< opening the printer
    start, ///< starting the document or its page
    write, ///< writing the bytes, ending the page or ending the document
};

/// What the spooler's printer record says about a printer's ability to print, the first matching
/// condition in order of severity.
enum class WindowsPrinterState {
    ready,
    pendingDeletion,
    paused,
    offline,
    paperOut,
    paperJam,
    doorOpen,
    error,
};

/// Reads the Attributes and Status of a PRINTER_INFO_2 record. Bits that do not stop a receipt
/// (busy, printing, warming up, toner low, ...) count as ready.
WindowsPrinterState windowsPrinterState(std::uint32_t attributes, std::uint32_t status);

} // namespace tepali
