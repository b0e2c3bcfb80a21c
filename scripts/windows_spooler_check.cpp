// Runs the real Windows spooler calls of the printer transport under Wine: built with MinGW by
// scripts/windows-spooler-check, outside the Qt build. Wine has no printers, so the listing is
// empty and opening any printer fails at the open step.
#include <cstdio>
#include <string>
#include <vector>

#include "tepali_data/printing/windows/windows_spooler_native.h"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    ok ? ++passed : ++failed;
}

} // namespace

int main() {
    using tepali::WindowsPrinterState;
    using tepali::WindowsPrintStep;
    using tepali::native::RawPrintOutcome;

    const auto listing = tepali::native::listSpoolerPrinters();
    std::printf("listing: listed=%d printers=%zu code=%u\n", listing.listed ? 1 : 0, listing.names.size(),
                static_cast<unsigned>(listing.errorCode));
    check(listing.listed, "the installed printers are listed");

    const std::vector<std::uint8_t> bytes{0x1b, 0x40, 'h', 'o', 'l', 'a', '\n'};
    const auto print = tepali::native::printRawOnSpooler(u"Tepali impresora inexistente", bytes);
    std::printf("print: kind=%d step=%d code=%u\n", static_cast<int>(print.kind),
                static_cast<int>(print.step), static_cast<unsigned>(print.errorCode));
    check(print.kind == RawPrintOutcome::Kind::failed && print.step == WindowsPrintStep::open,
          "a printer that is not installed fails at the open step");
    check(print.errorCode != 0, "the failure carries a Windows error code");

    check(tepali::windowsPrinterState(0x400, 0x10) == WindowsPrinterState::offline,
          "offline wins over paper out");
    check(tepali::windowsPrinterState(0, 0x200) == WindowsPrinterState::ready, "busy printers print");

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
