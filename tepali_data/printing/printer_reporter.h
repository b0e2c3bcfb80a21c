#pragma once

#include <qcoro/qcorotask.h>

#include "tepali_core/printing/printer_report.h"

namespace tepali {

/// Where printer reports go: the backend, for the back office.
class PrinterReporter {
public:
    virtual ~PrinterReporter() = default;

    /// Completes once the backend stored the report; raises `PrinterReportRejected` when the backend
    /// refuses it and any other failure (time-out, no connection) unchanged.
    virtual QCoro::Task<> report(PrinterReport report) = 0;
};

} // namespace tepali
