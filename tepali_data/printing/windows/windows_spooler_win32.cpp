/*
 * Runs the blocking spooler calls through functions looked up in the system libraries at run time.
 * A print opens the printer, checks its status, writes one raw document and closes the printer; a
 * listing repeats its query with a larger buffer until the records fit. Each call builds its own
 * `Spooler`, so calls share no state here. Failed spooler calls come back as outcomes with a code,
 * while a library or function that cannot be loaded throws.
 */
#ifdef _WIN32

#include "tepali_data/printing/windows/windows_spooler_native.h"

#include <optional>
#include <stdexcept>

#include <windows.h>
#include <winspool.h>

namespace tepali::native {

namespace {

using OpenPrinterFn = BOOL(WINAPI*)(LPWSTR, LPHANDLE, LPPRINTER_DEFAULTSW);
using GetPrinterFn = BOOL(WINAPI*)(HANDLE, DWORD, LPBYTE, DWORD, LPDWORD);
using StartDocPrinterFn = DWORD(WINAPI*)(HANDLE, DWORD, LPBYTE);
using HandleCallFn = BOOL(WINAPI*)(HANDLE);
using WritePrinterFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);
using EnumPrintersFn = BOOL(WINAPI*)(DWORD, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD);
using GetLastErrorFn = DWORD(WINAPI*)();

constexpr DWORD enumLocalAndConnections = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
// Bounds the retries in `listSpoolerPrinters`: one call to learn the size and up to three with a
// buffer.
constexpr int listingCalls = 4;

/// A library loaded for one call and released when the call ends.
class Library {
public:
    explicit Library(const wchar_t* name)
        : m_handle(LoadLibraryW(name)) {
        // When the constructor throws, the destructor does not run, so `FreeLibrary` is not called
        // with a null handle.
        if (m_handle == nullptr) {
            throw std::runtime_error("no se pudo cargar la biblioteca de impresión de Windows");
        }
    }
    ~Library() { FreeLibrary(m_handle); }
    // A copy would release the same handle twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Nothing checks `Function` against the real export: the alias passed in must match its
    // signature and calling convention. The pointer is valid only while this `Library` lives.
    template <typename Function> Function function(const char* name) const {
        const auto address = GetProcAddress(m_handle, name);
        if (address == nullptr) {
            throw std::runtime_error(std::string("Windows no tiene la función ") + name);
        }
        return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    }

private:
    HMODULE m_handle;
};

/// The eleven spooler functions, looked up by name on each use.
struct Spooler {
    // Members are initialized in the order of declaration, so both libraries must stay above the
    // pointers taken from them. If a lookup throws, the libraries already loaded are released.
    Library winspool{L"winspool.drv"};
    Library kernel{L"kernel32.dll"};
    OpenPrinterFn openPrinter = winspool.function<OpenPrinterFn>("OpenPrinterW");
    GetPrinterFn getPrinter = winspool.function<GetPrinterFn>("GetPrinterW");
    StartDocPrinterFn startDoc = winspool.function<StartDocPrinterFn>("StartDocPrinterW");
    HandleCallFn startPage = winspool.function<HandleCallFn>("StartPagePrinter");
    WritePrinterFn write = winspool.function<WritePrinterFn>("WritePrinter");
    HandleCallFn endPage = winspool.function<HandleCallFn>("EndPagePrinter");
    HandleCallFn endDoc = winspool.function<HandleCallFn>("EndDocPrinter");
    HandleCallFn abort = winspool.function<HandleCallFn>("AbortPrinter");
    HandleCallFn close = winspool.function<HandleCallFn>("ClosePrinter");
    EnumPrintersFn enumPrinters = winspool.function<EnumPrintersFn>("EnumPrintersW");
    GetLastErrorFn lastError = kernel.function<GetLastErrorFn>("GetLastError");
};

RawPrintOutcome failedAt(WindowsPrintStep step, DWORD code) {
    return {.kind = RawPrintOutcome::Kind::failed, .step = step, .errorCode = code};
}

/// Records the spooler answers in 8-byte cells, so that the records inside are aligned.
std::vector<std::uint64_t> recordBuffer(DWORD bytes) {
    // Rounds up to whole cells: 20 bytes give (20 + 7) / 8 = 3 cells, or 24 bytes.
    return std::vector<std::uint64_t>((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
}

/// A status that cannot be read never stops printing.
std::optional<RawPrintOutcome> statusProblem(const Spooler& spooler, HANDLE printer) {
    DWORD needed = 0;
    // With no buffer this call is expected to fail; it serves to fill `needed`. The size covers
    // the record and the strings it points to, so it is larger than the struct alone.
    spooler.getPrinter(printer, 2, nullptr, 0, &needed);
    // `needed` stays 0 when the query fails for another reason, and then the print goes ahead
    // without a status.
    if (needed < sizeof(PRINTER_INFO_2W)) {
        return std::nullopt;
    }
    auto buffer = recordBuffer(needed);
    if (!spooler.getPrinter(printer, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) {
        return std::nullopt;
    }
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    if (windowsPrinterState(info->Attributes, info->Status) == WindowsPrinterState::ready) {
        return std::nullopt;
    }
    // The two numbers are copied out because `info` points into `buffer`, which ends with this
    // function.
    return RawPrintOutcome{.kind = RawPrintOutcome::Kind::refusedByStatus,
                           .attributes = info->Attributes,
                           .status = info->Status};
}

// The spooler needs this order: start document, start page, write, end page, end document. After a
// successful start, every failure aborts the document so that no partial receipt stays queued as a
// finished one.
RawPrintOutcome rawDocument(const Spooler& spooler, HANDLE printer, const std::vector<std::uint8_t>& bytes) {
    // The Windows structures take pointers to non-const text, hence these local strings, which
    // must outlive the `startDoc` call. "RAW" asks for the bytes to reach the printer without
    // being rendered.
    std::wstring documentName = L"Tepali";
    std::wstring dataType = L"RAW";
    DOC_INFO_1W description{documentName.data(), nullptr, dataType.data()};
    std::vector<BYTE> copy(bytes.begin(), bytes.end());

    // Returns a job number, with 0 for failure. No document exists at that point, so there is
    // nothing to abort.
    if (spooler.startDoc(printer, 1, reinterpret_cast<LPBYTE>(&description)) == 0) {
        return failedAt(WindowsPrintStep::start, spooler.lastError());
    }
    const auto abortWith = [&](WindowsPrintStep step) {
        // The code is read before `abort`, which may overwrite the thread's last error.
        const DWORD code = spooler.lastError();
        spooler.abort(printer);
        return failedAt(step, code);
    };
    try {
        if (!spooler.startPage(printer)) {
            return abortWith(WindowsPrintStep::start);
        }
        std::size_t written = 0;
        // One call may take fewer bytes than offered: if 600 of 1000 are accepted, the next call
        // offers the remaining 400 from offset 600. With no bytes the loop is skipped and an empty
        // document is ended normally.
        while (written < copy.size()) {
            DWORD count = 0;
            const auto rest = static_cast<DWORD>(copy.size() - written);
            // A call that succeeds but takes nothing counts as a failure, since the loop would
            // otherwise never end.
            if (!spooler.write(printer, copy.data() + written, rest, &count) || count == 0) {
                return abortWith(WindowsPrintStep::write);
            }
            written += count;
        }
        // If ending the page fails, `endDoc` is not called and the document is aborted. Both calls
        // are reported as the `write` step.
        if (!spooler.endPage(printer) || !spooler.endDoc(printer)) {
            return abortWith(WindowsPrintStep::write);
        }
    } catch (...) {
        spooler.abort(printer);
        throw;
    }
    return {};
}

} // namespace

RawPrintOutcome printRawOnSpooler(const std::u16string& printerName, const std::vector<std::uint8_t>& bytes) {
    const Spooler spooler;
    // Copying unit by unit is enough because `wchar_t` holds UTF-16 on Windows, as `char16_t`
    // does.
    std::wstring name(printerName.begin(), printerName.end());
    HANDLE printer = nullptr;
    // On failure there is no handle to close, so this return may skip the cleanup below.
    if (!spooler.openPrinter(name.data(), &printer, nullptr)) {
        return failedAt(WindowsPrintStep::open, spooler.lastError());
    }
    RawPrintOutcome outcome;
    try {
        // The status is checked before any document is started, so a refused printer gets nothing
        // in its queue.
        if (auto problem = statusProblem(spooler, printer)) {
            outcome = *problem;
        } else {
            outcome = rawDocument(spooler, printer, bytes);
        }
    } catch (...) {
        // The handle has no owner that closes it, so it is closed here for exceptions and below
        // for normal results.
        spooler.close(printer);
        throw;
    }
    spooler.close(printer);
    return outcome;
}

PrinterListOutcome listSpoolerPrinters() {
    const Spooler spooler;
    std::vector<std::uint64_t> buffer;
    DWORD size = 0;
    // The first call passes no buffer and learns the size; it succeeds at once when there are no
    // printers. The list can grow between two calls, so a later call may again ask for more.
    for (int call = 0; call < listingCalls; ++call) {
        DWORD needed = 0;
        DWORD returned = 0;
        auto* cells = size == 0 ? nullptr : reinterpret_cast<LPBYTE>(buffer.data());
        // Level 4 must match the `PRINTER_INFO_4W` used to read the records.
        if (spooler.enumPrinters(enumLocalAndConnections, nullptr, 4, cells, size, &needed, &returned)) {
            PrinterListOutcome outcome;
            const auto* records = reinterpret_cast<const PRINTER_INFO_4W*>(cells);
            for (DWORD i = 0; i < returned; ++i) {
                if (const wchar_t* name = records[i].pPrinterName) {
                    // The name is copied because the record's pointer leads into `buffer`.
                    outcome.names.emplace_back(name, name + wcslen(name));
                }
            }
            return outcome;
        }
        const DWORD code = spooler.lastError();
        // The buffer was large enough, so the failure has another cause and a larger one would not
        // help.
        if (needed <= size) {
            return {.listed = false, .names = {}, .errorCode = code};
        }
        buffer = recordBuffer(needed);
        size = needed;
    }
    // Each attempt asked for more room. Code 0 makes `listMessage` show the sentence without an
    // error number.
    return {.listed = false, .names = {}, .errorCode = 0};
}

} // namespace tepali::native

#endif
