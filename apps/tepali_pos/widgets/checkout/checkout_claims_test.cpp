/*
 * Plays a sale split between Yape and cash in which another worker has already claimed the Yape
 * alert. The checkout sheet's callbacks go through the real alerts service to fake backend
 * functions, so the refusal travels the whole way: claim result, exception, message on the sheet,
 * payment removed.
 */
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/widgets/checkout/testing/checkout_fixture.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_service_functions.h"
#include "tepali_data/testing/linked_world.h"

namespace tepali::test {
namespace {

/// The sheet's alert callbacks bound to the backend's alert functions over loopback, as the sale
/// screen binds them for a ticket: a claim the backend refuses becomes the taken exception.
class CheckoutClaimsTest : public CheckoutSheetTest {
protected:
    void SetUp() override {
        CheckoutSheetTest::SetUp();
        // Signing in comes first, because the device name below is stored under the session's user
        // id.
        awaitTask(world.client->auth().signInAnonymously());
        functions.alerts = {Json{{"id", "a1"}, {"monto_cents", 1300}, {"remitente", "Ana Q."}}};
        functions.workerNames[QStringLiteral("w-rosa")] = QStringLiteral("Rosa");
        functions.deviceNames[world.client->auth().currentSession()->userId()] = QStringLiteral("Caja 1");
        functions.install(world.server);
    }

    CheckoutSheet sheetForTicket(const QString& ticketId, Money total) {
        CheckoutSheet sheet = sheetFor(total);
        // Polls every 50 ms, so the alert shows well within the test's waits of 3 seconds.
        sheet.alertPollInterval = std::chrono::milliseconds(50);
        sheet.now = world.clock;
        sheet.fetchAlerts = [this]() -> QCoro::Task<PaymentAlertFeed> {
            auto recent = service.recent(QStringLiteral("w-cajero"));
            co_return co_await std::move(recent);
        };
        // The ticket id is captured by value, as the callback runs long after this method has
        // returned.
        sheet.claimAlert = [this, ticketId](PaymentAlert alert) -> QCoro::Task<> {
            auto claiming = service.claim(alert.id(), ticketId, QStringLiteral("w-cajero"));
            const AlertClaimResult result = co_await std::move(claiming);
            if (!result.ok()) {
                throw PaymentAlertTakenException(result.takenMessage());
            }
        };
        return sheet;
    }

    // Declared before the service, which is built from its client and clock.
    LinkedWorld world;
    FakeServiceFunctions functions;
    SupabasePaymentAlertsService service{world.client, std::chrono::seconds(5), world.clock};
};

TEST_F(CheckoutClaimsTest, AYapeClaimedForAnotherTicketTakesItsPaymentAway) {
    // Rosa takes the alert before the sheet opens. The sheet still lists it, and the refusal comes
    // only when this ticket tries to claim it.
    ASSERT_TRUE(awaitTask(service.claim(QStringLiteral("a1"), QStringLiteral("t-otra"), QStringLiteral("w-rosa"))).ok());
    open(sheetForTicket(QStringLiteral("t-mesa-4"), Money(3900)));
    click(QStringLiteral("metodo-yape"));
    click(QStringLiteral("pagar-dos-metodos"));
    // The same amount as the alert's 1300 cents, which leaves 26.00 of the 39.00 for cash.
    type(QStringLiteral("monto"), QStringLiteral("13.00"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible(QStringLiteral("yape-a1")) != nullptr; }, 3000));
    auto* use = visible(QStringLiteral("yape-a1"))->findChild<QPushButton*>();
    // click() finds controls by object name, so the button in the alert's row is given one.
    use->setObjectName(QStringLiteral("usar-yape-a1"));
    click(use->objectName());
    click(QStringLiteral("cobrar"));
    click(QStringLiteral("metodo-efectivo"));
    click(QStringLiteral("cobrar"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !message().isEmpty(); }, 3000));
    EXPECT_EQ(message(), QStringLiteral("Ese Yape ya lo usó Rosa en Caja 1. Se quitó ese pago: revisa cómo pagó el cliente."));
    EXPECT_FALSE(answer.has_value()) << "the sheet stays open";
    EXPECT_EQ(visible(QStringLiteral("pago-1")), nullptr) << "the Yape payment is gone";
    // With the 13.00 taken off, the whole total is due again; had the payment stayed, 26.00 would
    // be left.
    EXPECT_EQ(field(QStringLiteral("monto"))->text(), QStringLiteral("39.00"));
}

} // namespace
} // namespace tepali::test
