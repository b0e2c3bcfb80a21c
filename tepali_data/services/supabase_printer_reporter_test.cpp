#include "tepali_data/services/supabase_printer_reporter.h"

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::ServiceWorld;

const QString kPath = QStringLiteral("/rest/v1/rpc/report_device_printers");

PrinterReport kitchenReport() {
    ReportedPrinter::Fields cocina;
    cocina.name = QStringLiteral("Cocina");
    cocina.host = QStringLiteral("192.168.1.50");
    cocina.port = 9100;
    cocina.orders = true;
    return PrinterReport(ReceiptPrintMode::ask, {ReportedPrinter(cocina)});
}

class SupabasePrinterReporterTest : public ::testing::Test {
protected:
    ServiceWorld services;
    SupabasePrinterReporter reporter{services.world.client, ServiceWorld::timeout};
};

TEST_F(SupabasePrinterReporterTest, TheReportCarriesThePrintersAndTheReceiptMode) {
    const PrinterReport report = kitchenReport();
    awaitTask(reporter.report(report));
    EXPECT_EQ(services.functions.lastPrinterReport.dump(),
              Json({{"p_printers", report.printersJson()}, {"p_receipt_mode", "preguntar"}}).dump());
}

// The uploader sends a refused report never again and an unsent one later: the two must not mix.
TEST_F(SupabasePrinterReporterTest, OnlyARefusalIsRejectedOtherFailuresComeAsTheyAre) {
    services.world.server.addFault(
        {kPath, Fault::answer(400, Json{{"code", "P0001"}, {"message", "Equipo inactivo"}})});
    const auto rejected = awaitError<PrinterReportRejected>(reporter.report(kitchenReport()));
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->message(), QStringLiteral("Equipo inactivo"));

    services.world.server.addFault({kPath, Fault::delay(ServiceWorld::slowAnswerMs)});
    awaitError<TimeoutError>(reporter.report(kitchenReport()));
    services.world.server.addFault({kPath, Fault::drop()});
    awaitError<ConnectionLostError>(reporter.report(kitchenReport()));

    awaitTask(services.world.client->auth().signOut());
    services.world.server.clearRequests();
    const auto lost = awaitError<StateError>(reporter.report(kitchenReport()));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->message(), kSessionLostMessage);
    EXPECT_TRUE(services.world.server.requests().isEmpty());
}

} // namespace
} // namespace tepali
