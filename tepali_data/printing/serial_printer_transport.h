#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_config.h"
#include "tepali_data/printing/printer_router.h"

namespace tepali {

/// The one entry for every printout: one lane per physical route, whose sends run strictly one
/// after another in call order, while different lanes run at the same time. A failed send never
/// blocks its lane.
class SerialPrinterTransport {
public:
    explicit SerialPrinterTransport(PrinterRouter router = PrinterRouter());

    /// Completes when the printer has taken the bytes; fails with that send's own error.
    QCoro::Task<> send(PrinterConfig printer, QByteArray bytes);

    /// "red host:port", "bluetooth" (one lane for every Bluetooth printer) or "windows name"
    /// (the trimmed, lower-cased spooler name).
    static QString laneKey(const PrinterConfig& printer);

    /// The cash drawer pulse: ESC p for pin 0, then for pin 1, each 25 on and 250 off.
    static QByteArray cashDrawerPulse();

private:
    PrinterRouter m_router;
    /// Per lane, the end of the last send queued on it, whatever its outcome.
    QHash<QString, QFuture<void>> m_lanes;
};

} // namespace tepali
