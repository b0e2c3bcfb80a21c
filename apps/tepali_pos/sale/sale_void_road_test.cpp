/*
 * Drives both void roads through real dialogs in a test window and checks the outcome, the model's
 * tickets and the busy flag. A test starts a road with `voidLine` or `voidAll`, which return while
 * the road still waits at its first dialog; it then gives a reason, types a PIN where one is
 * asked, and waits for `outcome` to be filled. The window, the model and the `busy` record come
 * from the base fixture and are shared by the roads a test runs one after another.
 */
#include "apps/tepali_pos/sale/sale_void_road.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/sale/testing/sale_road_fixture.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "apps/tepali_pos/common/void_reason_dialog.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

class VoidRoadTest : public SaleRoadTest {
protected:
    void SetUp() override {
        SaleRoadTest::SetUp();
        // Opens the cash on the model the test starts with; a test that makes a new model opens it
        // again for that one.
        openCash();
    }

    void voidLine(const Ticket& ticket, const QString& itemId, const QString& pin,
                  bool kitchenScreen = false) {
        VoidRoadHooks hooks = voidHooks();
        hooks.kitchenScreen = kitchenScreen;
        // Cleared before the road starts, so that `waitForOutcome` cannot be satisfied by the
        // answer of an earlier road in the same test.
        outcome.reset();
        keepAnswer(voidTicketLine(&window, *model, ticket, itemId, worker(pin), std::move(hooks)), &outcome);
        WidgetDriver::settle();
    }
    void voidAll(const Ticket& ticket, const QString& pin, bool kitchenScreen = false) {
        VoidRoadHooks hooks = voidHooks();
        hooks.kitchenScreen = kitchenScreen;
        outcome.reset();
        keepAnswer(voidWholeTicket(&window, *model, ticket, worker(pin), std::move(hooks)), &outcome);
        WidgetDriver::settle();
    }
    void waitForOutcome() {
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return outcome.has_value(); }));
    }

    /// The rows of the shown reason dialog, each as "label: value".
    QStringList summary() const {
        QStringList rows;
        const QString box = QStringLiteral("resumen-anulacion");
        if (!driver.isShown(box)) {
            return rows;
        }
        const QList<QLabel*> labels = driver.find(box).findChildren<QLabel*>();
        // The labels are taken in pairs, a row's label and then its value, so four labels give two
        // rows. The `i + 1` bound leaves out a last label without a partner.
        for (qsizetype i = 0; i + 1 < labels.size(); i += 2) {
            rows.append(labels[i]->text() + QStringLiteral(": ") + labels[i + 1]->text());
        }
        return rows;
    }
    /// Whether the shown dialog holds a label with exactly `text`.
    bool shows(const QString& text) const {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // Hidden labels are passed over, so text left in the window by something no longer
            // shown does not count.
            if (label->isVisible() && label->text() == text) {
                return true;
            }
        }
        return false;
    }
    // None once the account is no longer open, which is how the tests recognise a voided one.
    std::optional<Ticket> savedVersion(const QString& id) const {
        for (const Ticket& open : model->tickets().openTickets()) {
            if (open.id() == id) {
                return open;
            }
        }
        return std::nullopt;
    }

    // Empty while the road is still waiting for an answer.
    std::optional<VoidOutcome> outcome;
};

TEST_F(VoidRoadTest, ASentLineIsVoidedOnTheAuthorityOfWhoMayVoid) {
    // An empty `supervisor` means that no PIN dialog may appear, because the worker has the right
    // to void.
    const struct {
        const char* name;
        QString pin;
        QString supervisor;
        QString message;
    } cases[] = {
        {"the waiter asks a supervisor", "8052", "7539", "Chicha morada 1 L anulado · Autorizó Nora"},
        {"the administrator voids alone", "7539", "", "Chicha morada 1 L anulado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The void of the previous case changed the account, so each case gets its own model and
        // an empty busy record.
        model = makeModel();
        openCash();
        busy.clear();
        const Ticket saved = savedOnMesa1();
        voidLine(saved, QStringLiteral("l-chicha"), c.pin);
        ASSERT_TRUE(dialogShown<VoidReasonDialog>());
        EXPECT_TRUE(shows(QStringLiteral("Anular producto")));
        EXPECT_EQ(summary(), (QStringList{"Producto: 1 × Chicha morada 1 L", "Monto: S/ 14.00",
                                          "Mesa: Mesa 1", "Pedido: A-1"}));
        EXPECT_TRUE(shows(QStringLiteral("Ya se envió a cocina: avisa a cocina que se anuló.")));
        saveScreenshot(&window, QStringLiteral("sale-void-line-reason"));
        // Reasons are counted from one: the second is "El cliente lo canceló", which is checked on
        // the voided line below.
        giveReason(2);
        EXPECT_EQ(dialogShown<SupervisorPinDialog>(), !c.supervisor.isEmpty());
        if (!c.supervisor.isEmpty()) {
            saveScreenshot(&window, QStringLiteral("sale-void-line-pin"));
            typePin(c.supervisor);
        }
        waitForOutcome();
        EXPECT_EQ(outcome->message, c.message);
        ASSERT_EQ(outcome->next, VoidOutcome::Next::replace);
        EXPECT_EQ(outcome->ticket->items()[1].status(), ItemStatus::voided);
        EXPECT_EQ(outcome->ticket->items()[1].voidReason(), QStringLiteral("El cliente lo canceló"));
        // Amounts are in cents: the account of S/ 53.00 loses the line of S/ 14.00, 5300 - 1400 =
        // 3900.
        EXPECT_EQ(savedVersion(saved.id())->total(), Money(3900));
        // Exactly one rise and one fall: the flag is not raised while the dialogs are open.
        EXPECT_EQ(busy, (QList<bool>{true, false}));
    }
}

TEST_F(VoidRoadTest, ASupervisorWithoutTheRightIsToldAndTheNextPinMayAuthorise) {
    const Ticket saved = savedOnMesa1();
    voidLine(saved, QStringLiteral("l-chicha"), QStringLiteral("8052"));
    giveReason(1);
    typePin(QStringLiteral("9416"));
    EXPECT_EQ(pinError(), QStringLiteral("Marta tampoco tiene permiso para anular productos"));
    // The PIN of a worker without the right does not end the road: there is no outcome yet and the
    // line is still sent, so the next PIN can still authorise the same void.
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(savedVersion(saved.id())->items()[1].status(), ItemStatus::sent);
    typePin(QStringLiteral("7539"));
    waitForOutcome();
    EXPECT_EQ(outcome->message, QStringLiteral("Chicha morada 1 L anulado · Autorizó Nora"));
}

TEST_F(VoidRoadTest, CancellingTheReasonOrThePinChangesNothing) {
    const Ticket saved = savedOnMesa1();
    // Both rounds use the same saved ticket, which works because a cancelled road leaves it
    // unchanged.
    for (const bool atPin : {false, true}) {
        SCOPED_TRACE(atPin ? "at the PIN" : "at the reason");
        voidLine(saved, QStringLiteral("l-chicha"), QStringLiteral("8052"));
        if (atPin) {
            giveReason(1);
        }
        // Both dialogs name their cancel button alike, so one tap serves for either stage.
        driver.tap(driver.waitShown(QStringLiteral("cancelar-dialogo")));
        waitForOutcome();
        EXPECT_EQ(outcome->next, VoidOutcome::Next::keep);
        EXPECT_EQ(outcome->message, std::nullopt);
        EXPECT_EQ(savedVersion(saved.id()), saved);
        // The busy hook was not called at all, since both cancellations come before the call to
        // the model.
        EXPECT_TRUE(busy.isEmpty());
    }
}

TEST_F(VoidRoadTest, VoidingTheLastSentLineVoidsTheAccountAndFreesTheTable) {
    const Ticket saved = savedOnMesa1();
    // Voids the other line directly in the model, without dialogs, so that the drink is the last
    // one left. The answer holds a ticket here because that line remains.
    const Ticket withoutLomo = *awaitTask(model->tickets().voidItem(
        saved, QStringLiteral("l-lomo"), nora(), nora(), QStringLiteral("Demora en cocina")));
    voidLine(withoutLomo, QStringLiteral("l-chicha"), QStringLiteral("7539"), true);
    EXPECT_TRUE(shows(QStringLiteral("Ya se envió a cocina: Velkora lo mostrará tachado.")));
    giveReason(4);
    waitForOutcome();
    // The model answers without a ticket, and the road turns that into leaving the account rather
    // than replacing it.
    EXPECT_EQ(outcome->next, VoidOutcome::Next::leave);
    EXPECT_EQ(outcome->message,
              QStringLiteral("Cuenta anulada: no le quedan productos · Mesa 1 quedó libre"));
    EXPECT_EQ(savedVersion(saved.id()), std::nullopt);
    EXPECT_EQ(model->tickets().openTicketAt(QStringLiteral("t-1")), std::nullopt);
}

TEST_F(VoidRoadTest, ARefusalOfTheModelKeepsTheTicket) {
    const Ticket saved = savedOnMesa1();
    // The whole account was voided meanwhile: the void of its line says so.
    awaitTask(model->tickets().voidTicket(saved, nora(), nora(), QStringLiteral("Cuenta duplicada")));
    voidLine(saved, QStringLiteral("l-chicha"), QStringLiteral("7539"));
    giveReason(1);
    waitForOutcome();
    EXPECT_EQ(outcome->next, VoidOutcome::Next::keep);
    EXPECT_EQ(outcome->message, QStringLiteral("La cuenta A-1 ya se anuló"));
    // A refusal lowers the flag too, so the screen does not stay busy.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
}

TEST_F(VoidRoadTest, AScreenThatGoesWhileTheReasonIsAskedVoidsNothing) {
    const Ticket saved = savedOnMesa1();
    // A screen of its own inside the window, so that it can be deleted while the window and its
    // driver live on.
    auto* screen = new QWidget(&window);
    screen->show();
    keepAnswer(voidTicketLine(screen, *model, saved, QStringLiteral("l-chicha"), nora(), voidHooks()),
               &outcome);
    WidgetDriver::settle();
    delete screen;
    // Nora may void without a PIN, so no second dialog would hold the road up here: it is the
    // check of the screen after the reason that keeps the line from being voided.
    giveReason(1);
    waitForOutcome();
    EXPECT_EQ(outcome->next, VoidOutcome::Next::keep);
    EXPECT_EQ(outcome->message, std::nullopt);
    EXPECT_TRUE(busy.isEmpty());
    EXPECT_EQ(savedVersion(saved.id()), saved);
}

TEST_F(VoidRoadTest, NothingHappensWithoutTheLineOrTheSavedAccount) {
    const Ticket saved = savedOnMesa1();
    // The id is not on the ticket, so the road ends before it creates a dialog, and without a
    // message.
    voidLine(saved, QStringLiteral("l-otra"), QStringLiteral("7539"));
    waitForOutcome();
    EXPECT_EQ(outcome->message, std::nullopt);
    EXPECT_FALSE(dialogShown<VoidReasonDialog>());

    // Here the ticket itself is unknown to the model's open ones, which ends the road just as
    // early.
    voidAll(takeAwayTicket(), QStringLiteral("7539"));
    waitForOutcome();
    EXPECT_EQ(outcome->message, std::nullopt);
    EXPECT_FALSE(dialogShown<VoidReasonDialog>());
}

TEST_F(VoidRoadTest, TheAccountVoidShowsTheSavedVersionAndFreesTheTable) {
    const Ticket saved = savedOnMesa1();
    // `addItem` gives a new ticket and the model is not told of it: the saved version keeps two
    // products, while the ticket under edit has a third that is still pending.
    const Ticket withPending =
        saved.addItem(lineOf(QStringLiteral("p-suspiro"), QStringLiteral("l-suspiro")));
    const struct {
        const char* name;
        bool kitchenScreen;
        QString note;
    } notes[] = {
        {"without the kitchen display", false,
         "Se anulan todos los productos enviados y la mesa queda libre. Avisa a cocina. Lo que aún no se "
         "guardó se descarta."},
        {"with the kitchen display", true,
         "Se anulan todos los productos enviados y la mesa queda libre. Velkora mostrará la comanda anulada. "
         "Lo que aún no se guardó se descarta."},
    };
    // Each round is cancelled at the reason, so the account stays open for the next note and for
    // the real void after the loop.
    for (const auto& c : notes) {
        SCOPED_TRACE(c.name);
        voidAll(withPending, QStringLiteral("8052"), c.kitchenScreen);
        EXPECT_TRUE(shows(QStringLiteral("Anular cuenta")));
        EXPECT_EQ(summary(),
                  (QStringList{"Mesa: Mesa 1", "Pedido: A-1", "Productos enviados: 2", "Total: S/ 53.00"}));
        EXPECT_TRUE(shows(c.note));
        saveScreenshot(&window, QStringLiteral("sale-void-ticket-reason"));
        driver.tap(driver.waitShown(QStringLiteral("cancelar-dialogo")));
        waitForOutcome();
    }

    // The waiter's void now runs to its end; it needs the supervisor's PIN, hence the name at the
    // end of the message.
    voidAll(withPending, QStringLiteral("8052"));
    giveReason(3);
    typePin(QStringLiteral("7539"));
    waitForOutcome();
    EXPECT_EQ(outcome->next, VoidOutcome::Next::leave);
    EXPECT_EQ(outcome->message, QStringLiteral("Cuenta A-1 anulada · Mesa 1 quedó libre · Autorizó Nora"));
    EXPECT_EQ(savedVersion(saved.id()), std::nullopt);
    EXPECT_EQ(model->tickets().openTicketAt(QStringLiteral("t-1")), std::nullopt);
}

} // namespace
} // namespace tepali::test
