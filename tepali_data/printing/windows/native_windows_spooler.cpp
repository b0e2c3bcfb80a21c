/*
 * Moves blocking spooler calls onto `QtConcurrent` workers and awaits them with a time limit.
 * `printRaw` and `installed` go through the same stages: wait, collect the result, then judge it.
 * A missed limit, an exception in the worker and a reported failure all leave as
 * `PrinterException` with a text for the user. Workers own copies of what they need, because they
 * may still run after the caller has given up.
 */
#include "tepali_data/printing/windows/native_windows_spooler.h"

#include <optional>
#include <utility>

#include <QtConcurrent>

#include "tepali_core/base/errors.h"
#include "tepali_data/async/future_within.h"
#include "tepali_data/printing/printer_text.h"
#include "tepali_data/printing/windows/windows_printer_list.h"
#include "tepali_data/printing/windows/windows_printer_messages.h"

namespace tepali {

namespace {

// Meant for outcomes other than `printed`. The step counts along with the code, since the same
// error can need another explanation when starting a document than when writing it.
QString messageOf(const native::RawPrintOutcome& outcome, const QString& label, const QString& windowsName) {
    if (outcome.kind == native::RawPrintOutcome::Kind::refusedByStatus) {
        return WindowsPrinterStatus::problem(outcome.attributes, label, outcome.status, windowsName)
            .value_or(QString());
    }
    return WindowsPrinterErrors::message(outcome.errorCode, outcome.step, label, windowsName);
}

} // namespace

NativeWindowsSpooler::NativeWindowsSpooler(std::chrono::milliseconds limit, WindowsSpoolerCalls calls)
    : m_limit(limit)
    , m_calls(std::move(calls)) {}

// The parameters are taken by value because the coroutine still reads the label and name after
// suspending, when a caller's temporaries may be gone.
QCoro::Task<> NativeWindowsSpooler::printRaw(QString windowsName, QByteArray bytes, QString label) const {
    if (bytes.isEmpty()) {
        co_return;
    }
    // The length is counted in UTF-16 units, which is what `QString::size` returns, so characters
    // outside the basic plane keep both halves.
    const std::u16string name(reinterpret_cast<const char16_t*>(windowsName.utf16()), windowsName.size());
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    // The closure holds its own function, name and bytes, and no `this`.
    auto work = [print = m_calls.printRaw, name, copy = std::move(copy)] { return print(name, copy); };
    QFuture<native::RawPrintOutcome> future = QtConcurrent::run(std::move(work));
    // The limit is checked before `result()`, which would block this thread until the worker
    // ended.
    if (!co_await finishedWithin(future, m_limit)) {
        throw PrinterException(quotedName(label) +
                               QStringLiteral(" no terminó de recibir el papel en Windows"));
    }
    std::optional<native::RawPrintOutcome> outcome;
    try {
        // An exception thrown inside the worker comes out again here.
        outcome = future.result();
    } catch (const std::exception& error) {
        throw PrinterException(QStringLiteral("No se pudo imprimir en ") + quotedName(label) +
                               QStringLiteral(" por Windows: ") + workerErrorText(error));
    }
    if (outcome->kind != native::RawPrintOutcome::Kind::printed) {
        throw PrinterException(messageOf(*outcome, label, windowsName));
    }
}

QCoro::Task<QStringList> NativeWindowsSpooler::installed() const {
    // `run` stores a copy of the function, so a late worker does not depend on this object.
    QFuture<native::PrinterListOutcome> future = QtConcurrent::run(m_calls.listPrinters);
    if (!co_await finishedWithin(future, m_limit)) {
        throw PrinterException(
            QStringLiteral("Windows no respondió con la lista de impresoras: prueba de nuevo"));
    }
    std::optional<native::PrinterListOutcome> outcome;
    try {
        outcome = future.result();
    } catch (const std::exception& error) {
        throw PrinterException(QStringLiteral("Windows no dio la lista de impresoras: ") +
                               workerErrorText(error));
    }
    if (!outcome->listed) {
        throw PrinterException(WindowsPrinterErrors::listMessage(outcome->errorCode));
    }
    QStringList names;
    for (const auto& name : outcome->names) {
        names.append(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    }
    co_return WindowsPrinterList::sorted(names);
}

} // namespace tepali
