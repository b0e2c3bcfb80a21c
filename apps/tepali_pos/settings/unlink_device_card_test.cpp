/*
 * Drives the card through its real dialogs with taps and key presses, over a backend whose kitchen
 * state, failed prints and unlink answer are set by each case. The cases follow the order of the
 * flow: the local blocker, the confirmation, the PIN, a refused unlink and a completed one.
 * Dialogs open and close through the event loop, so the cases wait or settle before they check the
 * next stage.
 */
#include "apps/tepali_pos/settings/unlink_device_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/keyboard.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/signin/supervisor_pin_dialog.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_ui/testing/screenshots.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"

namespace tepali::test {
namespace {

// Shows the card alone on a page and counts the calls of its `onUnlinked` in `unlinked`.
// `linked()` dereferences a pointer that starts null and is handed over in `makeModel`, so it is
// usable only once the model is made.
class UnlinkDeviceCardTest : public CashScreenTest {
protected:
    std::unique_ptr<PosData> makeModel() override { return modelOver(m_linked); }
    PrintingBackend& linked() { return *m_linked; }
    PrintingBackend* m_linked = nullptr;
    void TearDown() override {
        // The card refers to parts of the model, so it goes before the base class tears down.
        // Deleting a null holder is harmless when a case never called `show`.
        delete holder;
        CashScreenTest::TearDown();
    }
    void show() {
        // The card sits at the top of its page, as in the device section.
        holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->addWidget(new UnlinkDeviceCard(model->business(), model->unlinking(), model->signIn(),
                                               worker(QStringLiteral("9416")), [this] { ++unlinked; }));
        column->addStretch(1);
        place(holder);
    }
    QString error() const { return shownText(QStringLiteral("error-desvincular")); }
    /// Presses the button, confirms and types `pin` in the PIN dialog.
    void unlinkWith(const QString& pin) {
        // A failed assertion below returns from this helper only, not from the test that called
        // it.
        driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
        driver.tap(driver.waitShown(QStringLiteral("confirmar-desvincular")));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<SupervisorPinDialog>(); }));
        typeDigits(&driver.find<SupervisorPinDialog>(), pin);
        WidgetDriver::settle();
    }
    // Looks for the object name that `UnlinkingDialog` gives itself.
    bool unlinkingShown() const { return driver.isShown(QStringLiteral("desvinculando")); }

    QWidget* holder = nullptr;
    int unlinked = 0;
};

TEST_F(UnlinkDeviceCardTest, AHalfBuiltTicketBlocksAtOnce) {
    model->tickets().editor().setTicket(
        takeAway(QStringLiteral("t1"), {lineOf(QStringLiteral("p-aji"), QStringLiteral("l1"))}));
    show();
    driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
    EXPECT_EQ(error(),
              QStringLiteral("Hay una cuenta a medio armar en Ventas: guárdala, cóbrala o vacíala antes de "
                             "desvincular"));
    EXPECT_FALSE(dialogShown<UnlinkConfirmDialog>()) << "nothing is asked";
    saveScreenshot(&window, QStringLiteral("unlink-blocked"));
}

TEST_F(UnlinkDeviceCardTest, TheConfirmationNamesWhatIsLost) {
    // Two waiting kitchen orders and one failed print make two losses, which the dialog joins with
    // " y " into one sentence.
    linked().kitchen.status = KitchenLinkStatus::unreachable;
    linked().kitchen.waiting = 2;
    linked().failed = 1;
    show();
    driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
    ASSERT_TRUE(dialogShown<UnlinkConfirmDialog>());
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("desvincular-perdidas")).text(),
              QStringLiteral("Ojo: se pierden 2 comandas que no llegaron a Velkora y 1 papel sin imprimir."));
    saveScreenshot(&window, QStringLiteral("unlink-confirm"));
    // Rejecting leaves the dialog's outcome empty, the same as a click on its cancel button.
    driver.find<UnlinkConfirmDialog>().reject();
    WidgetDriver::settle();
    EXPECT_FALSE(dialogShown<SupervisorPinDialog>()) << "dismissing the confirmation counts as no";
    EXPECT_EQ(error(), QString());
}

TEST_F(UnlinkDeviceCardTest, EnterConfirmsAndTheAdministratorsPinIsAsked) {
    show();
    driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
    ASSERT_TRUE(dialogShown<UnlinkConfirmDialog>());
    // The dialog has to be the active window for the key press to reach it.
    activateAsClicked(&driver.find<UnlinkConfirmDialog>());
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<SupervisorPinDialog>(); }));
    EXPECT_FALSE(dialogShown<UnlinkConfirmDialog>());
    driver.find<SupervisorPinDialog>().reject();
    WidgetDriver::settle();
}

TEST_F(UnlinkDeviceCardTest, ACancelledPinLeavesTheCardIdle) {
    show();
    driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
    driver.tap(driver.waitShown(QStringLiteral("confirmar-desvincular")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<SupervisorPinDialog>(); }));
    // The confirmation gives its title the same object name, so the text tells which dialog is up.
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("PIN del administrador"));
    saveScreenshot(&window, QStringLiteral("unlink-pin"));
    driver.find<SupervisorPinDialog>().reject();
    WidgetDriver::settle();
    EXPECT_EQ(error(), QString());
    EXPECT_TRUE(driver.find(QStringLiteral("desvincular-equipo")).isEnabled());
    // The PIN comes before the unlink, so cancelling it means the server is never asked.
    EXPECT_EQ(linked().unlinks, 0);
}

TEST_F(UnlinkDeviceCardTest, ARefusedUnlinkStaysUnderTheButton) {
    linked().unlinkRefusal = QStringLiteral("Este equipo ya no está vinculado");
    show();
    unlinkWith(QStringLiteral("7539"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !error().isEmpty(); }));
    // The text has no "No se pudo desvincular: " before it, which shows that it was handled as a
    // refusal and not as a general error.
    EXPECT_EQ(error(), QStringLiteral("Este equipo ya no está vinculado"));
    EXPECT_FALSE(unlinkingShown());
    EXPECT_TRUE(driver.find(QStringLiteral("desvincular-equipo")).isEnabled());
    // A failed unlink must not hand over to the start-up step.
    EXPECT_EQ(unlinked, 0);
    saveScreenshot(&window, QStringLiteral("unlink-refused"));

    // Pressing again clears the message first.
    driver.tap(driver.waitShown(QStringLiteral("desvincular-equipo")));
    EXPECT_EQ(error(), QString());
}

TEST_F(UnlinkDeviceCardTest, AnAdministratorsPinUnlinks) {
    // Holding the server's answer keeps the unlink running long enough to see the spinner and the
    // disabled button.
    linked().holdUnlink = true;
    show();
    unlinkWith(QStringLiteral("7539"));
    EXPECT_TRUE(unlinkingShown());
    EXPECT_FALSE(driver.find(QStringLiteral("desvincular-equipo")).isEnabled())
        << "a second start does nothing";
    saveScreenshot(&window, QStringLiteral("unlink-running"));
    linked().holdUnlink = false;
    // The callback runs after the spinner was told to finish, so a count of one also means the
    // progress dialog is on its way out.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return unlinked == 1; }));
    EXPECT_EQ(linked().unlinks, 1);
    WidgetDriver::settle();
    EXPECT_FALSE(unlinkingShown());
    EXPECT_EQ(error(), QString());
}

} // namespace
} // namespace tepali::test
