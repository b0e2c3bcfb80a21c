/*
 * Runs the invoicing service and the cash history source against a fake backend server. The tests
 * fix what each request carries, how answers of different shapes are read and what the user is
 * told when a call fails. The two differ in that last point: invoicing turns dropped and slow
 * calls into one offline message, while the cash history lets the original exception types
 * through.
 */
#include <gtest/gtest.h>

#include "tepali_data/backend/backend_errors.h"
#include "tepali_data/link/require_session.h"
#include "tepali_data/services/cash_history_source.h"
#include "tepali_data/services/einvoice_service.h"
#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::Fault;
using test::ServiceWorld;

const QString kFunctionPath = QStringLiteral("/functions/v1/facturacion");
// The three limits are the same short one, so a delay of slowAnswerMs runs past whichever call is
// tested.
const EInvoiceTimeouts kInvoicingShortTimeouts{ServiceWorld::timeout, ServiceWorld::timeout,
                                               ServiceWorld::timeout};

class InvoicingHistoryServicesTest : public ::testing::Test {
protected:
    // Declared first because both services take their client from it.
    ServiceWorld services;
    SupabaseEInvoiceService invoicing{services.world.client, QStringLiteral("b1"), kInvoicingShortTimeouts};
    SupabaseCashHistorySource history{services.world.client, QStringLiteral("b1"), ServiceWorld::timeout};

    Json lastBody(const QString& path) const {
        // Gives the latest request to this path. There must have been one, since constLast() needs
        // a list that is not empty.
        return services.world.server.requestsTo(path).constLast().body;
    }

    void answerInvoicingWith(Json answer) {
        services.world.server.setFunction(
            QStringLiteral("facturacion"),
            [answer](test::FakeBackend&, const test::FakeCall&) { return answer; });
    }

    DocumentLookup lookup() {
        // The spaces around and inside the number are there to be removed by the normalisation.
        return awaitTask(invoicing.lookup(CustomerDocType::dni, QStringLiteral(" 4567 8912 ")));
    }
};

TEST_F(InvoicingHistoryServicesTest, ProcessingSendsTheReceiptOnlyWhenGiven) {
    // Two documents of different receipts, so that asking for "r2" has something to leave out and
    // asking without a receipt has both to return.
    services.functions.documents = {Json{{"id", "doc-1"}, {"receipt_id", "r1"}},
                                    Json{{"id", "doc-2"}, {"receipt_id", "r2"}}};
    const QList<Json> one = awaitTask(invoicing.process(QStringLiteral("r2")));
    EXPECT_EQ(lastBody(kFunctionPath).dump(),
              R"({"action":"procesar","business_id":"b1","receipt_id":"r2"})");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0]["id"], "doc-2");

    EXPECT_EQ(awaitTask(invoicing.process(std::nullopt)).size(), 2);
    // Comparing the whole text shows that the receipt key is absent, not merely null.
    EXPECT_EQ(lastBody(kFunctionPath).dump(), R"({"action":"procesar","business_id":"b1"})");
}

TEST_F(InvoicingHistoryServicesTest, TheFunctionsAnswerIsReadAsAnObjectWhereverItCan) {
    // A text instead of an object, with leading spaces that must be trimmed before the "{" is
    // seen. The 3 in the list is no object and is skipped, which leaves one row.
    answerInvoicingWith(Json("  {\"documents\": [{\"id\": \"doc-1\"}, 3]}"));
    EXPECT_EQ(awaitTask(invoicing.process(std::nullopt)).size(), 1);
    // A text that holds no object is read as an empty one, so there are no documents and no error.
    answerInvoicingWith(Json("procesado"));
    EXPECT_TRUE(awaitTask(invoicing.process(std::nullopt)).isEmpty());
    // Here the key exists but is not a list. That is raised, unlike a missing key.
    answerInvoicingWith(Json{{"documents", "ninguno"}});
    awaitError<JsonTypeError>(invoicing.process(std::nullopt));
}

TEST_F(InvoicingHistoryServicesTest, AFailingFunctionSaysWhatItAnswered) {
    services.world.server.addFault({kFunctionPath, Fault::answer(500, Json{{"error", "SUNAT no responde"}})});
    // The lambda drops the rows to give the Task<> passed on here. It is a temporary that lives
    // until the statement ends, so the task that uses its captured `this` must be finished within
    // the call.
    EXPECT_EQ(test::stateMessage([this]() -> QCoro::Task<> { co_await invoicing.process(std::nullopt); }()),
              QStringLiteral("SUNAT no responde"));
    // Without an "error" key the function's text is not shown; the status number stands in the
    // message instead.
    services.world.server.addFault({kFunctionPath, Fault::answer(500, Json{{"message", "boom"}})});
    EXPECT_EQ(test::stateMessage([this]() -> QCoro::Task<> { co_await invoicing.process(std::nullopt); }()),
              QStringLiteral("La facturación no respondió (500)"));
    const QString offline = QStringLiteral("Sin internet: el comprobante se emite cuando vuelva la conexión");
    // A dropped connection and an answer that comes too late must read the same to the user.
    for (const Fault& fault : {Fault::drop(), Fault::delay(ServiceWorld::slowAnswerMs)}) {
        services.world.server.addFault({kFunctionPath, fault});
        EXPECT_EQ(
            test::stateMessage([this]() -> QCoro::Task<> { co_await invoicing.process(std::nullopt); }()),
            offline);
    }
}

TEST_F(InvoicingHistoryServicesTest, ALookupSendsTheNormalisedNumberAndTurnsFailuresIntoNotFound) {
    // Stored under the number without spaces, so the person is found only if the lookup normalised
    // what it was given.
    services.functions.people[QStringLiteral("45678912")] =
        Json{{"found", true},
             {"person", Json{{"doc_type", "1"}, {"doc_number", "45678912"}, {"name", "ANA QUISPE"}}}};
    const DocumentLookup found = lookup();
    EXPECT_EQ(lastBody(kFunctionPath).dump(),
              R"({"action":"consultar","business_id":"b1","doc_type":"1","number":"45678912"})");
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.person()->name(), QStringLiteral("ANA QUISPE"));

    services.world.server.addFault({kFunctionPath, Fault::drop()});
    // The lookup's own offline text, not the one about issuing that _invoke() raises.
    EXPECT_EQ(lookup().message(), QStringLiteral("Sin internet: escribe los datos a mano"));
    // The function answered this time, so its own words become the not-found message.
    services.world.server.addFault(
        {kFunctionPath, Fault::answer(400, Json{{"error", "Sin cupo de consultas"}})});
    EXPECT_EQ(lookup().message(), QStringLiteral("Sin cupo de consultas"));

    // Only a failure to ask becomes an answer: an answer that cannot be read is raised.
    answerInvoicingWith(Json{{"found", true}, {"person", "ANA"}});
    awaitError<JsonTypeError>(invoicing.lookup(CustomerDocType::dni, QStringLiteral("45678912")));

    awaitTask(services.world.client->auth().signOut());
    // Cleared after signing out, so that the empty list checked at the end speaks of the lookup
    // alone.
    services.world.server.clearRequests();
    const DocumentLookup lost = lookup();
    EXPECT_FALSE(lost.found());
    // The session check throws a StateError inside lookup()'s try block, so it too comes back as a
    // not-found answer, and no request leaves.
    EXPECT_EQ(lost.message(), kSessionLostMessage);
    EXPECT_TRUE(services.world.server.requests().isEmpty());
}

TEST_F(InvoicingHistoryServicesTest, AReissueSendsTheCustomerOrNull) {
    const CustomerSnapshot customer(CustomerDocType::ruc, QStringLiteral("20123456789"),
                                    QStringLiteral("Pollería SAC"), std::nullopt, std::nullopt);
    const Json row = awaitTask(
        invoicing.reissue(customer, SaleDocumentKind::factura, QStringLiteral("r1"), QStringLiteral("w1")));
    EXPECT_EQ(row["receipt_id"], "r1");
    const QString path = QStringLiteral("/rest/v1/rpc/einvoice_reissue");
    // The texts are compared, so the parameters are listed here in the same order as in reissue().
    EXPECT_EQ(lastBody(path).dump(), Json({
                                              {"p_receipt", "r1"},
                                              {"p_kind", "factura"},
                                              {"p_customer", customer.toJson()},
                                              {"p_worker", "w1"},
                                          })
                                         .dump());

    awaitTask(invoicing.reissue(std::nullopt, SaleDocumentKind::boleta, QStringLiteral("r1"),
                                QStringLiteral("w1")));
    EXPECT_TRUE(lastBody(path)["p_customer"].is_null());

    test::expectServiceFailures(
        services, {QStringLiteral("einvoice_reissue"),
                   [this]() -> QCoro::Task<> {
                       // The row is awaited and dropped, because the shared check is given a task
                       // without a result.
                       QCoro::Task<Json> call = invoicing.reissue(std::nullopt, SaleDocumentKind::boleta,
                                                                  QStringLiteral("r1"), QStringLiteral("w1"));
                       co_await std::move(call);
                   },
                   QStringLiteral("Sin internet: el comprobante se emite cuando vuelva la conexión")});
}

TEST_F(InvoicingHistoryServicesTest, CashHistoryComesInPagesBeforeAGivenTime) {
    // Thirteen sessions, newest first. Session s9 opens on the 9th at 23:00Z and closes on the
    // 10th at 04:00Z, so each one crosses midnight in UTC; the padding turns day 9 into "09".
    for (int day = 13; day >= 1; --day) {
        services.functions.cashSessions.append(Json{
            {"id", QStringLiteral("s%1").arg(day)},
            {"status", "closed"},
            {"opened_at", QStringLiteral("2026-12-%1T23:00:00.000Z").arg(day, 2, 10, QLatin1Char('0'))},
            {"closed_at", QStringLiteral("2026-12-%1T04:00:00.000Z").arg(day + 1, 2, 10, QLatin1Char('0'))},
        });
    }
    const QString path = QStringLiteral("/rest/v1/rpc/pos_cash_history");
    const CashHistoryPage newest = awaitTask(history.fetch(std::nullopt));
    // The key order counts as well: "p_business" stands before "p_before" because fetch() lists
    // them so.
    EXPECT_EQ(lastBody(path).dump(), R"({"p_business":"b1","p_before":null,"p_limit":20})");
    // Thirteen sessions fit into a page of 20, so the first page holds them all and nothing more
    // is announced.
    EXPECT_EQ(newest.sessions.size(), 13);
    EXPECT_FALSE(newest.hasMore);

    // A local time is sent as UTC; the page holds the sessions opened before it.
    const QDateTime before(QDate(2026, 12, 10), QTime(18, 0), Qt::LocalTime);
    const CashHistoryPage older = awaitTask(history.fetch(before));
    // 18:00 becomes 23:00Z only where local time is five hours behind UTC, so the test needs to
    // run in such a time zone.
    EXPECT_EQ(lastBody(path)["p_before"], "2026-12-10T23:00:00.000Z");
    // The limit is the very moment s10 opens, which leaves s10 out. The sessions s9 down to s1
    // remain, nine in all.
    ASSERT_EQ(older.sessions.size(), 9);
    EXPECT_EQ(older.sessions[0].id(), QStringLiteral("s9"));
}

TEST_F(InvoicingHistoryServicesTest, CashHistoryFailuresArePassedOnAsTheyCame) {
    const QString path = QStringLiteral("/rest/v1/rpc/pos_cash_history");
    // A list is valid JSON but not the object that fetch() asks for.
    services.world.server.setRpc(QStringLiteral("pos_cash_history"),
                                 [](test::FakeBackend&, const test::FakeCall&) { return Json::array(); });
    EXPECT_EQ(test::stateMessage([this]() -> QCoro::Task<> { co_await history.fetch(std::nullopt); }()),
              QStringLiteral("El servidor no devolvió el historial de cajas"));

    services.world.server.addFault(
        {path, Fault::answer(403, Json{{"code", "42501"}, {"message", "permiso denegado"}})});
    // The refusal arrives as the RestError itself, with the server's message still in it, because
    // fetch() does not translate it.
    const auto refusal = awaitError<RestError>(history.fetch(std::nullopt));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message(), QStringLiteral("permiso denegado"));
    services.world.server.addFault({path, Fault::drop()});
    // The caller can tell a lost connection from a late answer by the type, which the invoicing
    // calls do not allow.
    awaitError<ConnectionLostError>(history.fetch(std::nullopt));
    services.world.server.addFault({path, Fault::delay(ServiceWorld::slowAnswerMs)});
    awaitError<TimeoutError>(history.fetch(std::nullopt));

    awaitTask(services.world.client->auth().signOut());
    // Signed out, fetch() stops at its session check with the same message that the lookup passes
    // on.
    EXPECT_EQ(test::stateMessage([this]() -> QCoro::Task<> { co_await history.fetch(std::nullopt); }()),
              kSessionLostMessage);
}

} // namespace
} // namespace tepali
