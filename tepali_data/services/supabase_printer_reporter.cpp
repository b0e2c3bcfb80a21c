#include "tepali_data/services/supabase_printer_reporter.h"

#include <exception>
#include <utility>

#include "tepali_core/base/enum_table.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/service_call.h"

namespace tepali {

namespace {

// A 4xx answer is the backend refusing this report; the two that ask the caller to come back later
// are not. A 5xx is the backend failing, which the next report time tries again.
bool refusesTheReport(int status) {
    return status >= 400 && status <= 499 && status != 408 && status != 429;
}

} // namespace

SupabasePrinterReporter::SupabasePrinterReporter(std::shared_ptr<BackendClient> client,
                                                 std::chrono::milliseconds timeout)
    : m_client(std::move(client))
    , m_timeout(timeout) {}

QCoro::Task<> SupabasePrinterReporter::report(PrinterReport report) {
    _requireSession(*m_client);
    const Json params{{"p_printers", report.printersJson()}, {"p_receipt_mode", codeOf(report.mode())}};
    QString refusal;
    try {
        QCoro::Task<Json> call =
            timedRpc(*m_client, QStringLiteral("report_device_printers"), params, m_timeout);
        co_await std::move(call);
        co_return;
    } catch (const RestError& error) {
        if (!refusesTheReport(error.status())) {
            throw;
        }
        refusal = error.message();
    }
    throw PrinterReportRejected(refusal);
}

} // namespace tepali
