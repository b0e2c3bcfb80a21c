/*
 * Tests reading the payment alert feed and claiming an alert through the order inbox. The first
 * three cases run on a small back end whose answers each test sets and which records the claims it
 * gets, so they check messages, permission order and the stored active flag. The last two use the
 * scripted demonstration back end and check its own rules for roles and repeated claims. All run
 * on a clock fixed at noon.
 */
#include <memory>
#include <optional>

#include <QStringList>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/testing/scripted_backend.h"
#include "tepali_core/base/errors.h"
#include "tepali_data/testing/await_error.h"
#include "tepali_data/testing/await_task.h"

namespace tepali {
namespace {

using namespace test;

/// A linked device's alert service as the demonstration's content sees it: it answers the feed and
/// the claim each case gives and records the claims it received.
class AlertsBackend : public DemoBackend {
public:
    Json feedAnswer = Json::object();
    // Left unset, a claim is granted; a test sets it only to refuse one.
    std::optional<AlertClaimResult> claimAnswer;
    QStringList claims;

    // Parses the JSON on each call, so a test can change feedAnswer between two reads of the same
    // model.
    QCoro::Task<PaymentAlertFeed> fetchPaymentAlerts(QString /*workerId*/) override {
        co_return PaymentAlertFeed::fromJson(feedAnswer, *m_model->clock());
    }
    QCoro::Task<AlertClaimResult> claimPaymentAlertOnServer(QString alertId, QString ticketId,
                                                            QString workerId) override {
        // The claim is recorded before it is answered, so refused ones count as well.
        claims.append(alertId + QStringLiteral(" ") + ticketId + QStringLiteral(" ") + workerId);
        co_return claimAnswer.value_or(AlertClaimResult(true, std::nullopt, std::nullopt));
    }
};

PaymentAlert alertOf(const char* id) {
    return PaymentAlert({.id = QString::fromUtf8(id),
                         .app = QStringLiteral("yape"),
                         .amount = Money(2500),
                         .date = limaAt(12)});
}

class PaymentAlertsTest : public ::testing::Test {
protected:
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(limaAt(12));
};

TEST_F(PaymentAlertsTest, AnAlertUsedElsewhereSaysWhoUsedIt) {
    BackedModel<AlertsBackend> alerts{clock};
    PosData& model = alerts.model;
    // The message grows with what the refusal tells: neither name, the device alone, or worker and
    // device together.
    const struct {
        std::optional<QString> worker;
        std::optional<QString> device;
        const char* message;
    } cases[] = {
        {std::nullopt, std::nullopt, "Ese Yape ya se usó en otro cobro"},
        {std::nullopt, QStringLiteral("Caja 2"), "Ese Yape ya lo usó en Caja 2"},
        {QStringLiteral("Rosa"), QStringLiteral("Caja 2"), "Ese Yape ya lo usó Rosa en Caja 2"},
    };
    for (const auto& each : cases) {
        alerts.backend.claimAnswer = AlertClaimResult(false, each.worker, each.device);
        const auto taken = awaitError<PaymentAlertTakenException>(
            model.inbox().claimPaymentAlert(alertOf("a-1"), QStringLiteral("ticket-1"), marta()));
        ASSERT_TRUE(taken) << each.message;
        EXPECT_EQ(taken->message(), QString::fromUtf8(each.message));
    }
    EXPECT_EQ(alerts.backend.claims.size(), 3);
}

TEST_F(PaymentAlertsTest, TheChargePermissionIsCheckedBeforeTheAlertsOneAndBeforeAnyCall) {
    BackedModel<AlertsBackend> alerts{clock};
    PosData& model = alerts.model;
    // The worker with no permissions proves the order: lacking both, he gets the charge refusal,
    // so that check runs first. The other two each lack one and show that neither check stands in
    // for the other.
    const PosWorker nothing(QStringLiteral("w-x"), QStringLiteral("Lucho"), QStringLiteral("Apoyo"), {},
                            std::nullopt);
    const PosWorker chargesOnly(QStringLiteral("w-y"), QStringLiteral("Lucho"), QStringLiteral("Caja"),
                                {Permission::paymentsRegister}, std::nullopt);
    const PosWorker alertsOnly(QStringLiteral("w-z"), QStringLiteral("Lucho"), QStringLiteral("Apoyo"),
                               {Permission::paymentAlertsView}, std::nullopt);
    const struct {
        PosWorker worker;
        const char* refusal;
    } cases[] = {
        {nothing, "Tu rol no permite cobrar"},
        {alertsOnly, "Tu rol no permite cobrar"},
        {chargesOnly, "Tu rol no permite usar las alertas de pago"},
    };
    for (const auto& each : cases) {
        // The permission check throws inside the coroutine, so the refusal arrives when the task
        // is awaited, not at the call.
        const auto refusal = awaitError<PosActionException>(
            model.inbox().claimPaymentAlert(alertOf("a-1"), QStringLiteral("ticket-1"), each.worker));
        ASSERT_TRUE(refusal) << each.refusal;
        EXPECT_EQ(refusal->message(), QString::fromUtf8(each.refusal));
    }
    // No claim was recorded for any of the workers, so both checks come before the back end is
    // asked.
    EXPECT_TRUE(alerts.backend.claims.isEmpty());
}

TEST_F(PaymentAlertsTest, AFeedWithoutPermissionKeyIsPermittedAndItsActiveFlagIsKept) {
    BackedModel<AlertsBackend> alerts{clock};
    PosData& model = alerts.model;
    // Before the first read the flag is empty, which keeps "not known yet" apart from inactive.
    EXPECT_EQ(model.inbox().paymentAlertsActive(), std::nullopt);
    alerts.backend.feedAnswer = Json{
        {"activo", true},
        {"alertas", Json::array({Json{{"id", "a-1"}, {"monto_cents", 2500}}})},
    };
    const PaymentAlertFeed feed = awaitTask(model.inbox().paymentAlerts(marta()));
    EXPECT_TRUE(feed.allowed());
    EXPECT_EQ(feed.alerts().size(), 1);
    EXPECT_EQ(model.inbox().paymentAlertsActive(), true);

    // Here permiso is given as false: the feed is refused, yet its active flag still replaces the
    // stored one, because paymentAlerts keeps the flag without looking at permission.
    alerts.backend.feedAnswer = Json{{"activo", false}, {"permiso", false}};
    EXPECT_FALSE(awaitTask(model.inbox().paymentAlerts(marta())).allowed());
    EXPECT_EQ(model.inbox().paymentAlertsActive(), false);
}

TEST_F(PaymentAlertsTest, TheDemonstrationFeedIsInactiveAndPermittedByRole) {
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
    const struct {
        const char* workerId;
        bool allowed;
    } cases[] = {
        {"w-marta", true},
        {"w-nora", true},
        {"w-delia", false},
        {"w-desconocido", false},
    };
    // The back end is asked directly here, without the inbox; an id it does not know gets a feed
    // that is not allowed instead of an error.
    for (const auto& each : cases) {
        const PaymentAlertFeed feed =
            awaitTask(day.backend.fetchPaymentAlerts(QString::fromUtf8(each.workerId)));
        EXPECT_FALSE(feed.active()) << each.workerId;
        EXPECT_EQ(feed.allowed(), each.allowed) << each.workerId;
        EXPECT_TRUE(feed.alerts().isEmpty()) << each.workerId;
        EXPECT_EQ(feed.lastContact(), std::nullopt) << each.workerId;
    }
    awaitTask(model.inbox().paymentAlerts(nora()));
    EXPECT_EQ(model.inbox().paymentAlertsActive(), false);
}

TEST_F(PaymentAlertsTest, TheDemonstrationLetsOnlyTheClaimingTicketClaimAgain) {
    BackedModel<ScriptedBackend> day{clock};
    PosData& model = day.model;
    awaitTask(model.inbox().claimPaymentAlert(alertOf("a-1"), QStringLiteral("ticket-1"), nora()));
    // The same ticket may claim the same alert again, so a repeated attempt to charge is not
    // refused.
    awaitTask(model.inbox().claimPaymentAlert(alertOf("a-1"), QStringLiteral("ticket-1"), nora()));
    const auto taken = awaitError<PaymentAlertTakenException>(
        model.inbox().claimPaymentAlert(alertOf("a-1"), QStringLiteral("ticket-2"), nora()));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->message(), QStringLiteral("Ese Yape ya se usó en otro cobro"));
    // The refusal for a-1 does not bind ticket-2 as a whole: a-2 is still free for it.
    awaitTask(model.inbox().claimPaymentAlert(alertOf("a-2"), QStringLiteral("ticket-2"), nora()));
}

} // namespace
} // namespace tepali
