/*
 * Checks how the checkout sheet proposes, lists and claims Yape alerts. The first fixture replaces
 * the feed of a fake and waits for the sheet to poll it, then reads what is shown and which claims
 * were sent. The second binds the same callbacks to the alerts service over a loopback server, so
 * a refusal travels the whole way from the backend functions to the message. In both, `answer`
 * stays empty while the sheet is open and holds the payments once a charge succeeds.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/checkout/testing/checkout_fixture.h"
#include "tepali_data/services/payment_alerts_service.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/fake_service_functions.h"
#include "tepali_data/testing/linked_world.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

class CheckoutAlertsTest : public CheckoutSheetTest {
protected:
    /// The sheet's opening time.
    QDateTime opened() const { return QDateTime(QDate(2026, 12, 14), QTime(13, 0)); }
    // The age counts backwards from the opening: 30 gives an alert that arrived at 12:59:30, and a
    // larger number an older one.
    PaymentAlert alertAt(const QString& id, qint64 cents, qint64 secondsBeforeOpening) const {
        return yapeAlert(id, Money(cents), opened().addSecs(-secondsBeforeOpening),
                         QStringLiteral("Lucía Torres"));
    }
    void feed(QList<PaymentAlert> list, std::optional<QDateTime> lastContact = std::nullopt) {
        // Without a given contact time the phone was last heard at the opening, so the silence
        // warning stays out of tests that are not about it.
        alerts->feed = PaymentAlertFeed(true, true, std::move(list), lastContact.value_or(opened()));
        awaitPolls(2);
    }
    /// Opens the sheet and waits for its first poll, however busy the machine.
    void openPolled(CheckoutSheet config) {
        alerts->polls = 0;
        open(std::move(config));
        awaitPolls(1);
    }
    void awaitPolls(int count) {
        // The target is relative to the count at the time of the call, so polls made earlier do
        // not satisfy the wait.
        const int until = alerts->polls + count;
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return alerts->polls >= until; }));
        driver.settle();
    }
    bool notice() const { return driver.isShown(QStringLiteral("aviso-yape")); }
    /// Presses the button of the Yape card with `key`.
    void useCard(const QString& key) {
        auto& use = childOf<QPushButton>(driver.find(key));
        // The card's button is given a name from its card's key so that the driver can tap it:
        // "yape-a1" becomes "usar-yape-a1".
        use.setObjectName(QStringLiteral("usar-") + key);
        driver.tap(use.objectName());
    }
    QString labelText(const QString& key) const { return driver.find<QLabel>(key).text(); }
};

// Two alerts of the same amount are ambiguous and bring no notice. Age matters just for the first
// feed: 120 s before opening is accepted and 200 s is not, yet the same 200 s alert is proposed
// when it first appears in a later feed.
TEST_F(CheckoutAlertsTest, ANoticeProposesOneNewYapeOfTheAmountDue) {
    const struct {
        const char* name;
        QList<PaymentAlert> first;
        QList<PaymentAlert> later;
        bool notice;
    } cases[] = {
        {"two of the amount due", {alertAt("a1", 3900, 10), alertAt("a2", 3900, 20)}, {}, false},
        {"arrived 200 s before opening", {alertAt("a1", 3900, 200)}, {}, false},
        {"arrived 120 s before opening", {alertAt("a1", 3900, 120)}, {}, true},
        {"first seen in a later feed", {}, {alertAt("a1", 3900, 200)}, true},
        {"another amount", {alertAt("a1", 3800, 10)}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound is counted per case, so a ring from the case before must not carry over.
        alerts->rings = 0;
        alerts->feed = PaymentAlertFeed(true, true, c.first, opened());
        openPolled(sheetFor(Money(3900)));
        if (!c.later.isEmpty()) {
            // The first feed was empty; this proves that the notice comes from the later one.
            EXPECT_FALSE(notice());
            feed(c.later);
        }
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(alerts->rings, c.notice ? 1 : 0);
        if (c.notice) {
            EXPECT_EQ(labelText(QStringLiteral("aviso-yape-titulo")),
                      QStringLiteral("Llegó un Yape de S/ 39.00"));
            saveScreenshot(&window, QStringLiteral("cobro-aviso-yape"));
        }
        sheet().reject();
        driver.settle();
    }
    // The ambiguous pair from the first case is not lost: the Yape section lists both for the
    // cashier to choose.
    alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 3900, 10), alertAt("a2", 3900, 20)}, opened());
    openPolled(sheetFor(Money(3900)));
    driver.tap(QStringLiteral("metodo-yape"));
    EXPECT_EQ(labelText(QStringLiteral("yape-encabezado")),
              QStringLiteral("Llegaron 2 Yape de este monto: elige el del cliente"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("yape-a1")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("yape-a2")));
    saveScreenshot(&window, QStringLiteral("cobro-yape-varios"));
}

TEST_F(CheckoutAlertsTest, ARejectedNoticeNeverComesBackButStaysListed) {
    alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 3900, 30)}, opened());
    openPolled(sheetFor(Money(3900)));
    ASSERT_TRUE(notice());
    driver.tap(QStringLiteral("no-es-este"));
    EXPECT_FALSE(notice());
    // The contact time moves on by one second while the alert keeps its id, so the sheet gets a
    // new feed and must still remember the rejection.
    feed({alertAt("a1", 3900, 30)}, opened().addSecs(1));
    EXPECT_FALSE(notice()) << "a fresh feed with the same alert";
    EXPECT_TRUE(alerts->claims.isEmpty()) << "rejecting sends nothing";
    driver.tap(QStringLiteral("metodo-yape"));
    // Setting an alert aside silences its notice but leaves its card usable, and the claim goes
    // out when the cashier charges.
    useCard(QStringLiteral("yape-a1"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("yape-elegido")));
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(alerts->claims, QStringList{QStringLiteral("a1")});
}

TEST_F(CheckoutAlertsTest, WhatTheCashierTypesDecidesTheNotice) {
    alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 3900, 30)}, opened());
    openPolled(sheetFor(Money(3900)));
    ASSERT_TRUE(notice());
    driver.tap(QStringLiteral("pagar-dos-metodos"));
    // The notice stands for the full S/ 39.00, so a typed 20 hides it and typing 39.00 brings it
    // back, without a second ring.
    type(QStringLiteral("monto"), QStringLiteral("20"));
    EXPECT_FALSE(notice()) << "another amount";
    type(QStringLiteral("monto"), QStringLiteral("39.00"));
    EXPECT_TRUE(notice()) << "the amount due again";
    EXPECT_EQ(alerts->rings, 1) << "one sound per alert";
    // Typing cash received shows that the customer is paying another way, which hides the notice
    // even though the amount still matches.
    type(QStringLiteral("recibido"), QStringLiteral("50"));
    EXPECT_FALSE(notice()) << "cash counted by hand";
}

TEST_F(CheckoutAlertsTest, ASilentPhoneIsWarnedAfterFifteenMinutes) {
    const struct {
        qint64 silentFor;
        QString warning;
    } cases[] = {{900, ""}, {901, "15 min"}, {3600, "1 h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentFor);
        alerts->feed = PaymentAlertFeed(true, true, {}, opened().addSecs(-c.silentFor));
        openPolled(sheetFor(Money(3900)));
        const QString above = QStringLiteral("celular-sin-senales-arriba");
        EXPECT_EQ(driver.isShown(above), !c.warning.isEmpty());
        if (driver.isShown(above)) {
            const QString warning = childOf<QLabel>(driver.find(above)).text();
            EXPECT_TRUE(warning.contains(c.warning)) << warning.toStdString();
            driver.tap(QStringLiteral("metodo-yape"));
            // The warning moves and is not repeated: once Yape is chosen it leaves the top and
            // shows inside the Yape section.
            EXPECT_FALSE(driver.isShown(above));
            EXPECT_TRUE(driver.isShown(QStringLiteral("celular-sin-senales")))
                << "in the Yape section instead";
        }
        sheet().reject();
        driver.settle();
    }
}

TEST_F(CheckoutAlertsTest, PollingRunsOnlyWhileTheSheetCanUseAlerts) {
    openPolled(sheetFor(Money(3900)));
    EXPECT_GT(alerts->polls, 0);
    driver.tap(QStringLiteral("dividir-cuenta"));
    // Counted after the split is chosen, so the comparison covers just the time in which the sheet
    // should be quiet.
    const int polls = alerts->polls;
    driver.settle();
    EXPECT_EQ(alerts->polls, polls) << "a split stops the poll on cash";
    driver.tap(QStringLiteral("metodo-yape"));
    // No wait comes before this check: the poll must start with the tap itself, not at the next
    // interval.
    EXPECT_GT(alerts->polls, polls) << "choosing Yape polls again";
    alerts->failPolls = true;
    // Failed polls count as well, which lets the test wait for two of them before it reads the
    // offline text.
    awaitPolls(2);
    EXPECT_EQ(
        labelText(QStringLiteral("yape-sin-conexion")),
        QStringLiteral("Sin conexión con las alertas de Yape: confirma el pago en el teléfono del negocio."));
}

// With the alert free, the sheet claims it and closes with a single Yape payment of the amount
// due. With the alert taken, it stays open, explains who used it and drops the notice.
TEST_F(CheckoutAlertsTest, ChargingFromTheNoticeClaimsItFirst) {
    const struct { bool taken; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        alerts->claims.clear();
        alerts->taken = c.taken ? QStringList{QStringLiteral("a1")} : QStringList{};
        alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 3900, 30)}, opened());
        openPolled(sheetFor(Money(3900)));
        driver.tap(QStringLiteral("cobrar-con-este-yape"));
        EXPECT_EQ(alerts->claims, QStringList{QStringLiteral("a1")});
        if (c.taken) {
            EXPECT_FALSE(answer.has_value());
            EXPECT_EQ(message(),
                      QStringLiteral(
                          "Ese Yape ya lo usó Rosa en Caja 2: no era de este cliente. Revisa cómo pagó."));
            EXPECT_FALSE(notice());
            // A refused claim leaves the sheet open, so this case closes it by hand before the
            // next one opens.
            sheet().reject();
            driver.settle();
        } else {
            ASSERT_TRUE(answer && *answer);
            ASSERT_EQ((*answer)->payments.size(), 1);
            EXPECT_EQ((*answer)->payments.first().method().kind(), PaymentKind::yape);
            EXPECT_EQ((*answer)->payments.first().amount(), Money(3900));
        }
        // Rejecting the sheet can leave an answer too; clearing it lets the next case start with
        // none.
        answer.reset();
    }
}

TEST_F(CheckoutAlertsTest, ANoticeWaitsForTheBoletaCustomer) {
    // 80000 cents is S/ 800.00, above the S/ 700 from which a boleta needs the customer's
    // document. The notice stays in view but its button is off until the document is given.
    alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 80000, 30)}, opened());
    openPolled(sheetFor(Money(80000)));
    driver.tap(QStringLiteral("comprobante-boleta"));
    EXPECT_EQ(labelText(QStringLiteral("aviso-yape-estado")),
              QStringLiteral(
                  "Una boleta de más de S/ 700 necesita el documento del cliente: complétalo para cobrar con "
                  "este Yape"));
    EXPECT_FALSE(driver.find(QStringLiteral("cobrar-con-este-yape")).isEnabled());
}

// Three payments of 13.00 cover the 39.00, and claims start when the third is charged. They go in
// order and stop at the first refusal, so a1 is claimed, a2 is refused and a3 is never sent.
TEST_F(CheckoutAlertsTest, ATakenClaimAtTheEndRemovesThatPaymentOnly) {
    alerts->feed = PaymentAlertFeed(
        true, true, {alertAt("a1", 1300, 30), alertAt("a2", 1300, 20), alertAt("a3", 1300, 10)}, opened());
    alerts->taken = {QStringLiteral("a2")};
    openPolled(sheetFor(Money(3900)));
    driver.tap(QStringLiteral("metodo-yape"));
    driver.tap(QStringLiteral("pagar-dos-metodos"));
    for (const char* id : {"a1", "a2", "a3"}) {
        type(QStringLiteral("monto"), QStringLiteral("13.00"));
        useCard(QStringLiteral("yape-") + QString::fromLatin1(id));
        driver.tap(QStringLiteral("cobrar"));
    }
    EXPECT_EQ(alerts->claims, (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}))
        << "the third is not sent";
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(
        message(),
        QStringLiteral("Ese Yape ya lo usó Rosa en Caja 2. Se quitó ese pago: revisa cómo pagó el cliente."));
    EXPECT_TRUE(driver.isShown(QStringLiteral("pago-1")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("pago-2")))
        << "the payment that carried the taken Yape is gone";
    // 39.00 less the 13.00 of the payment that remains. The third Yape was still the entry in
    // progress, and the field now offers all that is left.
    EXPECT_EQ(field(QStringLiteral("monto")).text(), QStringLiteral("26.00"));
    saveScreenshot(&window, QStringLiteral("cobro-yape-tomado"));
    driver.tap(QStringLiteral("cobrar"));
    // The closing payment of 26.00 carries no alert, so the second pass adds just a1. Claiming it
    // again for the same ticket must therefore succeed.
    EXPECT_EQ(alerts->claims, (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a1")}))
        << "the first is claimed again for this ticket";
    ASSERT_TRUE(answer && *answer);
    ASSERT_EQ((*answer)->payments.size(), 2);
    EXPECT_EQ((*answer)->payments.last().amount(), Money(2600));
}

TEST_F(CheckoutAlertsTest, NothingMovesWhileClaimsWait) {
    alerts->feed = PaymentAlertFeed(true, true, {alertAt("a1", 3900, 30)}, opened());
    alerts->holdClaims = true;
    openPolled(sheetFor(Money(3900)));
    driver.tap(QStringLiteral("metodo-yape"));
    useCard(QStringLiteral("yape-a1"));
    driver.tap(QStringLiteral("cobrar"));
    EXPECT_EQ(buttonLabel(), QStringLiteral("Confirmando el Yape…"));
    EXPECT_FALSE(driver.find(QStringLiteral("cobrar")).isEnabled());
    // Three ways out or around are tried while the claim is held: rejecting, Escape and another
    // method. The sheet must ignore them, or the claim could end with the payment changed or the
    // sheet gone.
    sheet().reject();
    QTest::keyClick(&sheet(), Qt::Key_Escape);
    driver.tap(QStringLiteral("metodo-efectivo"));
    driver.settle();
    EXPECT_TRUE(sheet().isVisible()) << "a busy sheet cannot be dismissed";
    EXPECT_FALSE(answer.has_value());
    // Releasing the claim lets the waiting charge finish without another tap.
    alerts->holdClaims = false;
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->payments.first().method().kind(), PaymentKind::yape)
        << "the tap on cash was ignored";
    EXPECT_EQ(alerts->claims, QStringList{QStringLiteral("a1")});
}

/// The sheet's alert callbacks bound to the backend's alert functions over loopback, as the sale
/// screen binds them for a ticket: a claim the backend refuses becomes the taken exception.
class CheckoutClaimsTest : public CheckoutSheetTest {
protected:
    void SetUp() override {
        CheckoutSheetTest::SetUp();
        // Signing in comes first because the device name below is stored under the session's user
        // id.
        awaitTask(world.client->auth().signInAnonymously());
        functions.alerts = {Json{{"id", "a1"}, {"monto_cents", 1300}, {"remitente", "Ana Q."}}};
        functions.workerNames[QStringLiteral("w-rosa")] = QStringLiteral("Rosa");
        functions.deviceNames[world.client->auth().currentSession()->userId()] = QStringLiteral("Caja 1");
        // The functions are put on the server once their alerts and names are filled in.
        functions.install(world.server);
    }

    CheckoutSheet sheetForTicket(const QString& ticketId, Money total) {
        CheckoutSheet sheet = sheetFor(total);
        // A short interval keeps the wait for the first real feed brief.
        sheet.alertPollInterval = std::chrono::milliseconds(50);
        sheet.now = world.clock;
        sheet.fetchAlerts = [this]() -> QCoro::Task<PaymentAlertFeed> {
            auto recent = service.recent(QStringLiteral("w-cajero"));
            co_return co_await std::move(recent);
        };
        // The ticket id is captured by copy because the callback outlives this method. A coroutine
        // lambda reads its captures from the closure, so the sheet must keep the callback alive
        // until the claim ends.
        sheet.claimAlert = [this, ticketId](PaymentAlert alert) -> QCoro::Task<> {
            auto claiming = service.claim(alert.id(), ticketId, QStringLiteral("w-cajero"));
            const AlertClaimResult result = co_await std::move(claiming);
            if (!result.ok()) {
                // The service reports a refusal as a result, but the sheet expects an exception;
                // without this throw a taken alert would pass as claimed.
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
    // Another ticket takes the alert before the sheet opens. The feed still lists it, so the sheet
    // learns of the refusal only when it claims.
    ASSERT_TRUE(
        awaitTask(service.claim(QStringLiteral("a1"), QStringLiteral("t-otra"), QStringLiteral("w-rosa")))
            .ok());
    open(sheetForTicket(QStringLiteral("t-mesa-4"), Money(3900)));
    driver.tap(QStringLiteral("metodo-yape"));
    driver.tap(QStringLiteral("pagar-dos-metodos"));
    type(QStringLiteral("monto"), QStringLiteral("13.00"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return driver.isShown(QStringLiteral("yape-a1")); }));
    auto& use = childOf<QPushButton>(driver.find(QStringLiteral("yape-a1")));
    use.setObjectName(QStringLiteral("usar-yape-a1"));
    driver.tap(use.objectName());
    driver.tap(QStringLiteral("cobrar"));
    // The Yape covers 13.00 of 39.00; cash for the other 26.00 completes the bill, and that is
    // what sets off the claim.
    driver.tap(QStringLiteral("metodo-efectivo"));
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return !message().isEmpty(); }));
    EXPECT_EQ(
        message(),
        QStringLiteral("Ese Yape ya lo usó Rosa en Caja 1. Se quitó ese pago: revisa cómo pagó el cliente."));
    EXPECT_FALSE(answer.has_value()) << "the sheet stays open";
    EXPECT_FALSE(driver.isShown(QStringLiteral("pago-1"))) << "the Yape payment is gone";
    // With the Yape payment removed and the cash not recorded, the whole amount is due again.
    EXPECT_EQ(field(QStringLiteral("monto")).text(), QStringLiteral("39.00"));
}

} // namespace
} // namespace tepali::test
