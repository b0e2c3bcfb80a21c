#pragma once

#include <chrono>

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"

namespace tepali {

/// Raw ESC/POS over TCP to a network printer: one connection per printout, nothing read back.
class NetworkPrinterTransport {
public:
    static constexpr std::chrono::milliseconds defaultLimit = std::chrono::seconds(5);

    /// `limit` applies separately to connecting, to flushing the bytes and to closing.
    explicit NetworkPrinterTransport(std::chrono::milliseconds limit = defaultLimit);

    /// Completes once the bytes are flushed and the connection closed; fails with `PrinterException`.
    QCoro::Task<> send(PrinterConfig printer, QByteArray bytes) const;

private:
    std::chrono::milliseconds m_limit;
};

} // namespace tepali
