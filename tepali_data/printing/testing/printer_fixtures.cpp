/*
 * Supplies printer configurations, recognisable print data and a recorder for sends that run in
 * the background. `watch` hands a send to the `record` coroutine, which writes its end into the
 * outcome the test polls.
 */
#include "tepali_data/printing/testing/printer_fixtures.h"

#include <memory>

#include "tepali_core/base/errors.h"

namespace tepali::test {

namespace {

// `outcome` looks unused, but holding it in the coroutine frame keeps `slot` valid even if the
// test drops its own pointer before the send ends.
QCoro::Task<> record(QCoro::Task<> send, std::shared_ptr<SendOutcome> outcome, std::optional<QString>* slot) {
    try {
        co_await std::move(send);
        *slot = QString();
    } catch (const TepaliError& error) {
        *slot = error.message();
    } catch (const std::exception& error) {
        *slot = QString::fromUtf8(error.what());
    }
    Q_UNUSED(outcome);
}

} // namespace

// An empty `id` falls back to the name, here and in the two builders below.
PrinterConfig networkPrinter(const QString& name, quint16 port, const QString& id) {
    return PrinterConfig(
        {.id = id.isEmpty() ? name : id, .name = name, .host = QStringLiteral("127.0.0.1"), .port = port});
}

PrinterConfig windowsPrinter(const QString& name, const std::optional<QString>& windowsName,
                             const QString& id) {
    return PrinterConfig({.id = id.isEmpty() ? name : id,
                          .name = name,
                          .connection = PrinterConnection::windows,
                          .windowsPrinter = windowsName});
}

PrinterConfig bluetoothPrinter(const QString& name, const std::optional<QString>& mac, const QString& id) {
    return PrinterConfig({.id = id.isEmpty() ? name : id,
                          .name = name,
                          .connection = PrinterConnection::bluetooth,
                          .mac = mac});
}

QByteArray printout(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        // The value wraps at 256. Seven times `i` alone would repeat every 256 bytes; the extra
        // term shifts each repeat, so with seed 0 byte 0 is 0 but byte 256 is 1, and a lost or
        // swapped block shows.
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    }
    return bytes;
}

std::shared_ptr<SendOutcome> SendOutcome::watch(QCoro::Task<> send) {
    auto outcome = std::make_shared<SendOutcome>();
    // The returned task is dropped on purpose of running on: the coroutine continues from the
    // event loop. A send that never suspends has already ended when `watch` returns.
    record(std::move(send), outcome, &outcome->m_outcome);
    return outcome;
}

} // namespace tepali::test
