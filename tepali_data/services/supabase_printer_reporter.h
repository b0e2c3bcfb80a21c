#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "tepali_data/backend/backend_client.h"
#include "tepali_data/printing/printer_reporter.h"

namespace tepali {

/// Printer reports over the backend's function "report_device_printers". Only a refusal (a 4xx
/// answer other than 408 and 429) becomes `PrinterReportRejected`: every other failure (a server
/// error, a time-out, a lost connection) is raised as it came, so that the report is sent again later.
class SupabasePrinterReporter : public PrinterReporter {
public:
    explicit SupabasePrinterReporter(std::shared_ptr<BackendClient> client,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(15));

    QCoro::Task<> report(PrinterReport report) override;

private:
    std::shared_ptr<BackendClient> m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace tepali
