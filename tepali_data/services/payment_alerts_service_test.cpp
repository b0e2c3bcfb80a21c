/*
 * Checks how payment alerts are listed and claimed, using a fake backend that remembers who
 * claimed what. The fixture registers one readable alert and the names of the worker and the
 * device, which the backend later returns to whoever claims too late. Tests compare the parameters
 * sent and the results read, then the errors raised when a call fails.
 */
#include "tepali_data/services/payment_alerts_service.h"

#include <gtest/gtest.h>

#include "tepali_data/services/testing/service_world.h"
#include "tepali_data/testing/await_error.h"

namespace tepali {
namespace {

using test::awaitError;
using test::awaitTask;
using test::ServiceWorld;

class PaymentAlertsServiceTest : public ::testing::Test {
protected:
    ServiceWorld services;
    SupabasePaymentAlertsService alerts{services.world.client, ServiceWorld::timeout, services.world.clock};

    void SetUp() override {
        // The second entry is a number and not an object, so the feed must leave it out.
        services.functions.alerts = {Json{{"id", "a1"}, {"monto_cents", 2500}, {"remitente", "Ana Q."}},
                                     Json(3)};
        services.functions.workerNames[QStringLiteral("w1")] = QStringLiteral("Rosa");
        // The device is registered under the user id of the client's current session, which ties
        // the name "Caja 1" to claims made through this client.
        services.functions.deviceNames[services.world.client->auth().currentSession()->userId()] =
            QStringLiteral("Caja 1");
    }

    // Answers the body of the last call to `function`, which must have been called at least once.
    Json sentTo(const QString& function) const {
        return services.world.server.requestsTo(QStringLiteral("/rest/v1/rpc/") + function).constLast().body;
    }
};

TEST_F(PaymentAlertsServiceTest, RecentAlertsAreReadFromTheFeed) {
    const PaymentAlertFeed feed = awaitTask(alerts.recent(QStringLiteral("w1")));
    EXPECT_EQ(sentTo(QStringLiteral("alert_recent")).dump(), R"({"p_worker":"w1"})");
    // Two entries were stored and one is readable, so exactly one alert is expected.
    ASSERT_EQ(feed.alerts().size(), 1);
    EXPECT_EQ(feed.alerts()[0].id(), QStringLiteral("a1"));
    EXPECT_TRUE(feed.active());
}

TEST_F(PaymentAlertsServiceTest, AClaimTellsWhoWasFirst) {
    EXPECT_TRUE(
        awaitTask(alerts.claim(QStringLiteral("a1"), QStringLiteral("t1"), QStringLiteral("w1"))).ok());
    EXPECT_EQ(sentTo(QStringLiteral("alert_claim")).dump(),
              R"({"p_alert":"a1","p_worker":"w1","p_ticket":"t1"})");

    // Another worker claims the same alert for another ticket. The refusal is a normal result
    // whose message names the first claimer, "Rosa", and the device, "Caja 1".
    const AlertClaimResult late =
        awaitTask(alerts.claim(QStringLiteral("a1"), QStringLiteral("t2"), QStringLiteral("w2")));
    EXPECT_FALSE(late.ok());
    EXPECT_EQ(late.takenMessage(), QStringLiteral("Ese Yape ya lo usó Rosa en Caja 1"));
    // Repeating the claim for "t1" succeeds even after the refused attempt, which shows that "t2"
    // did not replace the holder.
    EXPECT_TRUE(
        awaitTask(alerts.claim(QStringLiteral("a1"), QStringLiteral("t1"), QStringLiteral("w1"))).ok())
        << "the ticket that holds it claims it again";

    // A bare true is no object, so it raises an error and is not taken as a successful claim.
    services.world.server.setRpc(QStringLiteral("alert_claim"),
                                 [](test::FakeBackend&, const test::FakeCall&) { return Json(true); });
    awaitError<JsonTypeError>(alerts.claim(QStringLiteral("a1"), QStringLiteral("t1"), QStringLiteral("w1")));
}

TEST_F(PaymentAlertsServiceTest, FailuresBecomeTheAlertsMessages) {
    const QString offline = QStringLiteral("Sin internet: las alertas de pago necesitan conexión");
    // Both functions are checked because each builds its own request, while the offline text has
    // to be the same for the two.
    test::expectServiceFailures(services, {QStringLiteral("alert_claim"),
                                           [this]() -> QCoro::Task<> {
                                               QCoro::Task<AlertClaimResult> call =
                                                   alerts.claim(QStringLiteral("a1"), QStringLiteral("t1"),
                                                                QStringLiteral("w1"));
                                               co_await std::move(call);
                                           },
                                           offline});
    test::expectServiceFailures(services, {QStringLiteral("alert_recent"),
                                           [this]() -> QCoro::Task<> {
                                               QCoro::Task<PaymentAlertFeed> call =
                                                   alerts.recent(QStringLiteral("w1"));
                                               co_await std::move(call);
                                           },
                                           offline});
}

} // namespace
} // namespace tepali
