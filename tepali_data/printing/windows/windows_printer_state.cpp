/*
 * Reduces a printer record's two bit masks to a single state. The conditions are tested one after
 * another and the first match returns, so the order of the tests is the priority among them. Bits
 * that no test looks at have no effect, and a record with only such bits counts as ready.
 */
#include "tepali_data/printing/windows/windows_printer_state.h"

namespace tepali {

namespace {

// Status and attribute bits of winspool.h, spelled out so that this file builds everywhere.
constexpr std::uint32_t statusPaused = 0x1;
constexpr std::uint32_t statusError = 0x2;
constexpr std::uint32_t statusPendingDeletion = 0x4;
constexpr std::uint32_t statusPaperJam = 0x8;
constexpr std::uint32_t statusPaperOut = 0x10;
constexpr std::uint32_t statusPaperProblem = 0x40;
constexpr std::uint32_t statusOffline = 0x80;
constexpr std::uint32_t statusNotAvailable = 0x1000;
constexpr std::uint32_t statusUserIntervention = 0x100000;
constexpr std::uint32_t statusDoorOpen = 0x400000;
constexpr std::uint32_t statusServerUnknown = 0x800000;
constexpr std::uint32_t statusServerOffline = 0x2000000;
// This bit belongs to the attributes. The same value in the status mask means printing, so the two
// masks must not be mixed or swapped.
constexpr std::uint32_t attributeWorkOffline = 0x400;

} // namespace

// With status 0x81, paused and offline at once, the result is `paused`. Moving a test changes
// which sentence the user gets.
WindowsPrinterState windowsPrinterState(std::uint32_t attributes, std::uint32_t status) {
    if (status & statusPendingDeletion) {
        return WindowsPrinterState::pendingDeletion;
    }
    if (status & statusPaused) {
        return WindowsPrinterState::paused;
    }
    if ((status & (statusOffline | statusNotAvailable | statusServerOffline | statusServerUnknown)) ||
        (attributes & attributeWorkOffline)) {
        return WindowsPrinterState::offline;
    }
    if (status & statusPaperOut) {
        return WindowsPrinterState::paperOut;
    }
    if (status & (statusPaperJam | statusPaperProblem)) {
        return WindowsPrinterState::paperJam;
    }
    if (status & statusDoorOpen) {
        return WindowsPrinterState::doorOpen;
    }
    // Comes last because it says the least: 0x400002, an error with the door open, is reported as
    // `doorOpen`.
    if (status & (statusError | statusUserIntervention)) {
        return WindowsPrinterState::error;
    }
    return WindowsPrinterState::ready;
}

} // namespace tepali
