/*
 * Drives the ticket chooser from the outside: two tickets of one table go in, a button is tapped,
 * and the coroutine's answer is checked. The fixture starts the coroutine without waiting for it,
 * so the dialog stays open while each test reads its labels and taps. The answer lands in a member
 * once the dialog closes.
 */
#include "apps/tepali_pos/sale/tables/table_tickets_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::WidgetDriver;

/// Mesa 3 opened on this device and on another one while both were without internet.
class TableTicketsDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        Ticket::Fields here = test::dineIn(QStringLiteral("a"), {QStringLiteral("t-3")},
                                           {test::lineOf(QStringLiteral("p-aji"), QStringLiteral("a1"))})
                                  .fields();
        // Only this ticket gets an order number; the other keeps none, which brings out the dash
        // in its option's text.
        here.orderNumber = QStringLiteral("A-3");
        here.needsReview = true;
        Ticket::Fields there =
            test::dineIn(QStringLiteral("b"), {QStringLiteral("t-3")},
                         {test::lineOf(QStringLiteral("p-chicha"), QStringLiteral("b1"), 2)})
                .fields();
        // A device other than the demo one, which the chooser shows as "otro equipo".
        there.deviceId = QStringLiteral("caja-2");
        there.needsReview = true;
        tickets = {Ticket(here), Ticket(there)};
        window.resize(1024, 768);
        window.show();
        QApplication::setActiveWindow(&window);
        // A QCoro task starts at once and runs up to its first real wait, so this call returns
        // with the dialog opened and the coroutine suspended. The task is dropped, yet the
        // coroutine goes on when the dialog closes.
        run();
        WidgetDriver::settle();
        dialog = &test::childOf<TableTicketsDialog>(window);
    }

    QCoro::Task<> run() {
        auto asked =
            chooseTableTicket(&window, data.business(), data.tickets(), QStringLiteral("t-3"), tickets);
        answer = co_await std::move(asked);
    }

    // Declared before the window, so it is destroyed after it and outlasts the widgets.
    PosData data{std::make_unique<DemoBackend>(), std::make_shared<FixedClock>(test::limaAt(20, 0))};
    QWidget window;
    test::WidgetDriver driver{&window};
    QList<Ticket> tickets;
    TableTicketsDialog* dialog = nullptr;
    // The outer optional tells whether the coroutine has finished, the inner one whether a ticket
    // was chosen. A cancelled dialog is therefore a filled outer value holding an empty inner one.
    std::optional<std::optional<Ticket>> answer;
};

TEST_F(TableTicketsDialogTest, NamesEachBillAndAnswersTheChosenOne) {
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("Mesa 3 tiene 2 cuentas"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-cuenta-a")).text(),
              QStringLiteral("Pedido A-3 · S/ 28.00 · Equipo de demostración"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-cuenta-b")).text(),
              QStringLiteral("Pedido — · S/ 28.00 · otro equipo"));
    saveScreenshot(&window, QStringLiteral("mesa-dos-cuentas"));
    driver.tap(QStringLiteral("cuenta-b"));
    // The outer level is checked first: an empty one means the tap did not close the dialog, and
    // reading through it would be undefined.
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->id(), QStringLiteral("b"));
}

TEST_F(TableTicketsDialogTest, CancelAnswersNothing) {
    driver.tap(QStringLiteral("cancelar-dialogo"));
    ASSERT_TRUE(answer.has_value());
    // Compares the inner optional, so this passes only for a finished dialog without a choice.
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace
} // namespace tepali
