/*
 * Checks SupabasePrinterReporter against a fake backend: what it sends, which failures count as a
 * refusal, and how PrinterReportSync resends a report after a server error. The failure tests add
 * one fault for the function's path just before each call that should meet it. The tests share the
 * kitchenReport sample and a fixture that signs in anew for each test.
 */
#include "tepali_data/services/supabase_printer_reporter.h"

#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/printing/printer_report_sync.h"
#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::ServiceWorld;

// Faults and request counts are matched by this path, under which Supabase serves the database
// function.
const QString kPath = QStringLiteral("/rest/v1/rpc/report_device_printers");

// The mode ask is what the first test expects to be sent as "preguntar".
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
    // Must stay above reporter, whose initializer takes the client from it; members are
    // initialized in the order of declaration.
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

    // The answer takes 2000 ms against a time-out of 300 ms, so the reporter gives up first.
    services.world.server.addFault({kPath, Fault::delay(ServiceWorld::slowAnswerMs)});
    awaitError<TimeoutError>(reporter.report(kitchenReport()));
    services.world.server.addFault({kPath, Fault::drop()});
    awaitError<ConnectionLostError>(reporter.report(kitchenReport()));

    // Signing out comes last because without a session a report fails before it is sent and would
    // never meet a fault.
    awaitTask(services.world.client->auth().signOut());
    // Forgets the earlier requests, so the empty list below speaks only of the report made without
    // a session.
    services.world.server.clearRequests();
    const auto lost = awaitError<StateError>(reporter.report(kitchenReport()));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->message(), kSessionLostMessage);
    EXPECT_TRUE(services.world.server.requests().isEmpty());
}

// A refused report is not offered again until its content changes; a server that fails for a while
// must not have that effect.
TEST_F(SupabasePrinterReporterTest, OnlyA4xxAnswerIsARefusal) {
    struct Case {
        int status;
        bool refusal;
    };
    // 408 and 429 lie within the 4xx range yet are expected as plain failures, like the 5xx rows.
    const Case cases[] = {{400, true},  {403, true},  {404, true},  {409, true},  {422, true}, {408, false},
                          {429, false}, {500, false}, {502, false}, {503, false}, {504, false}};
    for (const Case& c : cases) {
        services.world.server.addFault(
            {kPath, Fault::answer(c.status, Json{{"code", "X"}, {"message", "No se pudo"}})});
        if (c.refusal) {
            EXPECT_TRUE(awaitError<PrinterReportRejected>(reporter.report(kitchenReport()))) << c.status;
        } else {
            const auto failed = awaitError<RestError>(reporter.report(kitchenReport()));
            ASSERT_TRUE(failed) << c.status;
            // The error must arrive with its own status, not merely as some RestError.
            EXPECT_EQ(failed->status(), c.status);
        }
    }
}

TEST_F(SupabasePrinterReporterTest, AReportThatMetAServerErrorIsSentAtTheNextReportTime) {
    const auto shared =
        std::make_shared<SupabasePrinterReporter>(services.world.client, ServiceWorld::timeout);
    // The sync is given a shared pointer, so this test makes its own reporter instead of using the
    // fixture's member.
    PrinterReportSync sync(shared, services.world.settings);
    // The body is an HTML page, not a JSON error, so the report must be kept even without a
    // readable error message.
    services.world.server.addFault({kPath, Fault::htmlPage(503, "<html>Service Unavailable</html>")});
    awaitTask(sync.submit(kitchenReport()));
    EXPECT_TRUE(sync.isWaiting());

    // The fault was used up by the first attempt, so this one reaches the fake function.
    awaitTask(sync.retryPending());
    EXPECT_FALSE(sync.isWaiting());
    EXPECT_EQ(services.functions.lastPrinterReport["p_printers"].dump(),
              kitchenReport().printersJson().dump());
    // One failed attempt and one retry, with no further sending in between.
    EXPECT_EQ(services.world.server.requestsTo(kPath).size(), 2);
}

} // namespace
} // namespace tepali
