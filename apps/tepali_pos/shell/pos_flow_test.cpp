#include "apps/tepali_pos/data/signin/pin_sign_in.h"
#include "apps/tepali_pos/shell/pos_flow.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/testing/ticket_menu.h"
#include "apps/tepali_pos/shell/testing/held_action_day.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/floating_message.h"
#include "tepali_core/events/events.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::chooseInTicketMenu;
using test::HeldAction;
using test::HeldActionDay;
using test::typeDigits;

/// An alarm that only counts.
struct CountingAlarm : QrAlarm {
    void start() override { ++starts; }
    void stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

class PosFlowTest : public PosThemedTest {
protected:
    /// Saves the window once its layouts have settled, as a person would see it.
    void snap(const QString& name) {
        QApplication::processEvents();
        saveScreenshot(&window, name);
    }

    void show(QSize size = {1280, 800}) {
        flow = new PosFlow(data, alarm);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(flow);
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    PosHome* home() const { return qobject_cast<PosHome*>(flow->page()); }
    bool onPinScreen() const { return qobject_cast<PinScreen*>(flow->page()) != nullptr; }

    /// The title of the destination shown.
    QString shownDestination() const {
        // The sale screen shows no title: its page stands for it.
        if (driver.isShown(QStringLiteral("pagina-home"))) {
            return label(TepaliDestination::home);
        }
        const QString title = QStringLiteral("titulo-destino");
        return driver.isShown(title) ? driver.find<QLabel>(title).text() : QString();
    }

    // Still, so that the lockout's countdown reads the same however long a step takes.
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    PosData data{std::make_unique<DemoBackend>(), clock};
    CountingAlarm alarm;
    QWidget window;
    PosFlow* flow = nullptr;
    // The two bars carry the same keys: the driver reaches the shown one.
    test::WidgetDriver driver{&window};
};

TEST_F(PosFlowTest, SignInSwitchDestinationsAndSignInAgainAtTheSale) {
    show();
    EXPECT_TRUE(onPinScreen());
    snap(QStringLiteral("flow-pin"));

    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(data.worker());
    EXPECT_EQ(data.worker()->name(), QStringLiteral("Delia")) << "the sign-in is remembered by the model";
    EXPECT_EQ(shownDestination(), QStringLiteral("Ventas"));
    snap(QStringLiteral("home-1280x800"));

    // Every destination keeps its page while another is shown.
    QList<QPointer<QWidget>> firstPages;
    for (TepaliDestination destination : allDestinations()) {
        driver.tap(navKey(destination));
        // The settings' heading spells out what its short label abbreviates.
        EXPECT_EQ(shownDestination(), destination == TepaliDestination::settings
                                          ? QStringLiteral("Configuración")
                                          : label(destination));
        firstPages.append(&driver.find(QStringLiteral("pagina-") + navKey(destination).mid(4)));
    }
    snap(QStringLiteral("home-settings"));
    driver.tap(QStringLiteral("nav-receipts"));
    EXPECT_EQ(&driver.find(QStringLiteral("pagina-receipts")), firstPages[1]);
    driver.tap(QStringLiteral("nav-shift"));
    EXPECT_EQ(shownDestination(), QStringLiteral("Turno"));

    driver.tap(QStringLiteral("boton-trabajador"));
    EXPECT_TRUE(onPinScreen());
    driver.settle();
    for (const QPointer<QWidget>& page : firstPages) {
        EXPECT_TRUE(page.isNull()) << "switching the worker removes the home with its screens";
    }
    typeDigits(&window, QStringLiteral("9416"));
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(data.worker()->name(), QStringLiteral("Marta"));
    EXPECT_EQ(home()->destination(), TepaliDestination::home);
    EXPECT_EQ(shownDestination(), QStringLiteral("Ventas"));
    EXPECT_EQ(alarm.starts, 0);
}

TEST_F(PosFlowTest, ANarrowWindowSwitchesWorkerFromTheSettings) {
    show({599, 800});
    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_NE(home(), nullptr);
    EXPECT_FALSE(driver.isShown(QStringLiteral("boton-trabajador")));
    snap(QStringLiteral("home-599"));
    driver.tap(QStringLiteral("nav-settings"));
    snap(QStringLiteral("home-599-settings"));
    driver.tap(QStringLiteral("cambiar-trabajador"));
    EXPECT_TRUE(onPinScreen());
}

// The home is built before it joins the window: built in its wide form, the sale screen's ticket
// column set the window's minimum and widened a 420 px window to 519 px for good at sign-in.
TEST_F(PosFlowTest, ANarrowWindowKeepsItsWidthOnEveryPage) {
    show({420, 800});
    QApplication::processEvents();
    EXPECT_EQ(window.width(), 420);
    typeDigits(&window, QStringLiteral("8052"));
    ASSERT_NE(home(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), 420) << "at sign-in";
    snap(QStringLiteral("home-420"));

    window.resize(360, 800);
    for (TepaliDestination destination : allDestinations()) {
        driver.tap(navKey(destination));
        QApplication::processEvents();
        SCOPED_TRACE(navKey(destination).toStdString());
        EXPECT_LE(window.minimumSizeHint().width(), 360);
        EXPECT_EQ(window.width(), 360);
        snap(QStringLiteral("home-360-") + navKey(destination));
    }
    driver.tap(QStringLiteral("nav-settings"));
    driver.tap(QStringLiteral("cambiar-trabajador"));
    ASSERT_TRUE(onPinScreen());
    QApplication::processEvents();
    EXPECT_LE(window.minimumSizeHint().width(), 360) << "the PIN screen";
    EXPECT_EQ(window.width(), 360);
}

// The lockout belongs to the device, not to the PIN screen: a lock that a supervisor prompt ran into
// while Delia was signed in still holds on the PIN screen shown after the switch.
TEST_F(PosFlowTest, TheLockSurvivesAWorkerSwitch) {
    show();
    typeDigits(&window, QStringLiteral("8052"));
    for (int i = 0; i < 5; ++i) {
        data.signIn().registerPinFailure(PinPrompt::supervisor);
    }
    driver.tap(QStringLiteral("boton-trabajador"));
    ASSERT_TRUE(onPinScreen());
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("pin-error")).text(),
              QStringLiteral("Demasiados intentos. Espera 1 min."));
    typeDigits(&window, QStringLiteral("8052"));
    EXPECT_TRUE(onPinScreen());
    snap(QStringLiteral("flow-locked-after-switch"));
}

// The worker button at the widths where it changes: none under 600 (the bottom bar has no room),
// the initial alone under 1000, the name and the role from 1000.
TEST_F(PosFlowTest, WorkerButtonFollowsTheWindowWidth) {
    show();
    typeDigits(&window, QStringLiteral("8052"));
    struct Case {
        int width;
        bool button;
        bool name;
    };
    for (const Case& c : {Case{599, false, false}, Case{999, true, false}, Case{1000, true, true}}) {
        window.resize(c.width, 800);
        QApplication::processEvents();
        SCOPED_TRACE(c.width);
        ASSERT_EQ(driver.isShown(QStringLiteral("boton-trabajador")), c.button);
        snap(QStringLiteral("home-%1").arg(c.width));
        if (!c.button) {
            continue;
        }
        auto* button = &driver.find<QAbstractButton>(QStringLiteral("boton-trabajador"));
        EXPECT_EQ(button->toolTip(), QStringLiteral("Cambiar trabajador: Delia"));
        EXPECT_EQ(driver.find<QLabel>(QStringLiteral("inicial-trabajador")).text(), QStringLiteral("D"));
        EXPECT_EQ(driver.isShown(QStringLiteral("nombre-trabajador")), c.name);
        EXPECT_EQ(driver.isShown(QStringLiteral("rol-trabajador")), c.name);
        if (c.name) {
            EXPECT_EQ(driver.find<ElidedLabel>(QStringLiteral("nombre-trabajador")).text(),
                      QStringLiteral("Delia"));
            EXPECT_EQ(driver.find<ElidedLabel>(QStringLiteral("rol-trabajador")).text(),
                      QStringLiteral("Mozo"));
        }
        EXPECT_LE(button->geometry().right(), button->parentWidget()->width() - 16)
            << "the button stays inside the bar";
    }
}

// The worker button stays active while the sale screen saves, charges or voids; a switch removes the
// screen before the action ends. The next worker must find what the action left, not the copy taken
// before it: a saved ticket whose lines would go to the kitchen twice, a charged table that could be
// saved again into a phantom account, or a voided line that could still be charged.
TEST_F(PosFlowTest, AWorkerSwitchMidActionLeavesNoStaleTicket) {
    const struct {
        const char* name;
        HeldAction action;
        /// The lines of the ticket the next worker finds, with their status.
        QStringList lines;
    } cases[] = {
        {"mid-save", HeldAction::save, {}},
        {"mid-charge", HeldAction::charge, {}},
        {"mid-void", HeldAction::voidLine, {"l-1 sent", "l-2 voided"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(c.action));
        SaleScreen* screen = day.letGoAndSignIn();
        ASSERT_NE(screen, nullptr);
        QStringList found;
        for (const TicketItem& item : screen->ticket().items()) {
            found.append(item.id() + QLatin1Char(' ') + codeOf(item.status()));
        }
        EXPECT_EQ(found, c.lines);
        saveScreenshot(&day.host, QStringLiteral("flow-switch-") + QString::fromLatin1(c.name));
    }
}

// A move or join of tables that ended after a worker switch left the next worker the account on its
// old tables, and his save put it back there.
TEST_F(PosFlowTest, ATableChangeEndedAfterAWorkerSwitchStaysWhereItWent) {
    const struct {
        const char* name;
        HeldAction action;
        QStringList tables;
    } cases[] = {
        {"move", HeldAction::move, {QStringLiteral("t-2")}},
        {"join", HeldAction::join, {QStringLiteral("t-1"), QStringLiteral("t-2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(c.action));
        SaleScreen* screen = day.letGoAndSignIn();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->ticket().tableIds(), c.tables);

        day.on.tap(day.on.waitShown(QStringLiteral("producto-p-leche")));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return screen->ticket().items().size() == 3; }));
        day.on.tap(QStringLiteral("guardar-en-mesa"));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
            const QList<Ticket>& open = day.model().tickets().openTickets();
            return open.size() == 1 && open.constFirst().items().size() == 3;
        }));
        EXPECT_EQ(day.model().tickets().openTickets().constFirst().tableIds(), c.tables);
    }
}

// Lines the next worker added while the action the last one started still waited in the store were
// replaced by that action's older result when it ended.
TEST_F(PosFlowTest, LinesAddedWhileAnEarlierActionWaitsOutliveIt) {
    const struct {
        const char* name;
        HeldAction action;
        /// The lines of the ticket under edit after the action, by product and status.
        QStringList lines;
        QStringList tables;
        /// The account was closed: the added line stays on a new ticket.
        bool newTicket;
    } cases[] = {
        {"save", HeldAction::save, {"p-chicha sent", "p-limonada sent", "p-leche pending"}, {"t-1"}, false},
        {"move", HeldAction::move, {"p-chicha sent", "p-limonada sent", "p-leche pending"}, {"t-2"}, false},
        {"line void",
         HeldAction::voidLine,
         {"p-chicha sent", "p-limonada voided", "p-leche pending"},
         {"t-1"},
         false},
        {"charge", HeldAction::charge, {"p-leche pending"}, {"t-1"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(c.action));
        SaleScreen* screen = day.signInAgain();
        ASSERT_NE(screen, nullptr);
        day.on.tap(day.on.waitShown(QStringLiteral("producto-p-leche")));
        ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return screen->ticket().items().size() == 3; }));
        ASSERT_NO_FATAL_FAILURE(day.letGo());

        const std::optional<Ticket>& underEdit = day.model().tickets().editor().ticket();
        ASSERT_TRUE(underEdit);
        EXPECT_EQ(HeldActionDay::linesOf(*underEdit), c.lines);
        EXPECT_EQ(underEdit->tableIds(), c.tables);
        EXPECT_EQ(underEdit->id() != day.mesa1.id(), c.newTicket);
        EXPECT_EQ(screen->ticket(), *underEdit) << "the screen shows it";
    }
}

// A second action built from a copy taken before the first one ended (the next worker sees the lines
// still unsent, and the new screen is not busy) sent the same dishes to the kitchen again under a new
// order number, or brought back a pending line the next worker had removed.
TEST_F(PosFlowTest, EveryDishReachesTheKitchenOnceWhateverCopyTheNextWorkerActsOn) {
    const auto removeLine = [](HeldActionDay& day, const QString& lineId) {
        day.on.tap(test::childOf<QAbstractButton>(day.on.find(QStringLiteral("linea-") + lineId),
                                                  QStringLiteral("cantidad-menos")));
    };
    const struct {
        const char* name;
        HeldAction first;
        QStringList pendingFirst;
        /// What the next worker does while the first action waits in the store.
        std::function<void(HeldActionDay&)> second;
        /// The lines of the ticket under edit once both ended, by dish and status.
        QStringList lines;
        QStringList tables;
    } cases[] = {
        {"save, save again",
         HeldAction::save,
         {},
         [](HeldActionDay& day) { day.on.tap(QStringLiteral("guardar-en-mesa")); },
         {},
         {}},
        {"save, add a dish and move",
         HeldAction::save,
         {QStringLiteral("p-leche")},
         [&](HeldActionDay& day) {
             day.tapDish(QStringLiteral("p-suspiro"));
             chooseInTicketMenu(day.on, QStringLiteral("mover-mesa"));
             day.on.tap(day.on.waitShown(QStringLiteral("mesa-t-2")));
         },
         {"p-chicha sent", "p-limonada sent", "p-leche sent", "p-suspiro pending"},
         {QStringLiteral("t-2")}},
        {"save, add a dish and charge",
         HeldAction::save,
         {},
         [&](HeldActionDay& day) {
             day.tapDish(QStringLiteral("p-leche"));
             day.on.tap(QStringLiteral("modalidad-takeAway"));
             day.on.tap(QStringLiteral("continuar-con-el-pago"));
             ASSERT_TRUE(test::WidgetDriver::waitUntil(
                 [&] { return day.host.findChild<AdaptiveSheet*>() != nullptr; }));
             day.on.tap(day.on.waitShown(QStringLiteral("cobrar")));
         },
         // The account went to the kitchen as Mesa 1: the charge as take-away is refused.
         {"p-chicha sent", "p-limonada sent", "p-leche pending"},
         {QStringLiteral("t-1")}},
        {"move, remove a pending line",
         HeldAction::move,
         {QStringLiteral("p-leche")},
         [&](HeldActionDay& day) { removeLine(day, QStringLiteral("l-3")); },
         {"p-chicha sent", "p-limonada sent"},
         {QStringLiteral("t-2")}},
        {"line void, remove a pending line",
         HeldAction::voidLine,
         {QStringLiteral("p-leche")},
         [&](HeldActionDay& day) { removeLine(day, QStringLiteral("l-3")); },
         {"p-chicha sent", "p-limonada voided"},
         {QStringLiteral("t-1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(c.first, c.pendingFirst));
        SaleScreen* screen = day.signInAgain();
        ASSERT_NE(screen, nullptr);
        ASSERT_NO_FATAL_FAILURE(c.second(day));
        ASSERT_NO_FATAL_FAILURE(day.letGo());
        day.waitForTheQueue();

        const auto [kitchen, account] = day.kitchenAndAccount();
        EXPECT_EQ(kitchen, account) << "every dish of the account reached the kitchen once";
        ASSERT_TRUE(day.account());
        EXPECT_EQ(day.account()->orderNumber(), QStringLiteral("A-1")) << "the account keeps its number";
        const std::optional<Ticket>& underEdit = day.model().tickets().editor().ticket();
        EXPECT_EQ(underEdit ? HeldActionDay::linesOf(*underEdit) : QStringList(), c.lines);
        if (!c.tables.isEmpty()) {
            ASSERT_TRUE(underEdit);
            EXPECT_EQ(underEdit->id(), day.mesa1.id());
            EXPECT_EQ(underEdit->tableIds(), c.tables);
        }
        EXPECT_EQ(underEdit, std::optional(screen->ticket())) << "the screen shows it";

        if (underEdit && underEdit->hasPendingItems()) {
            day.on.tap(QStringLiteral("guardar-en-mesa"));
            day.waitForTheQueue();
            const auto [kitchenAfter, accountAfter] = day.kitchenAndAccount();
            EXPECT_EQ(kitchenAfter, accountAfter) << "the next save sends only what is new";
        }
    }
}

// A charge that ended after the worker switched closed the sale, but the road stopped with the screen:
// the receipt the payment sheet asked for was never printed and nobody was told the sale went through.
TEST_F(PosFlowTest, AChargeEndedAfterAWorkerSwitchPrintsWhatWasAskedAndSaysSoOnTheWindow) {
    const struct {
        const char* name;
        bool printAsked;
        int papers;
        QString told;
    } cases[] = {
        {"print asked", true, 1,
         QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001 · impreso en «Caja»")},
        {"no print", false, 0, QStringLiteral("Pedido A-1 cobrado · Recibo P01-000001")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldActionDay day(clock, alarm);
        day.printAsked = c.printAsked;
        ASSERT_NO_FATAL_FAILURE(day.startAndSwitch(HeldAction::charge));
        ASSERT_NO_FATAL_FAILURE(day.letGo());
        day.waitForTheQueue();
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return test::floatingMessage(day.host) == c.told; }))
            << test::floatingMessage(day.host).toStdString();
        EXPECT_EQ(day.backend().papers, c.papers);
        EXPECT_EQ(day.model().cash().sales().size(), 1);
        saveScreenshot(&day.host, QStringLiteral("flow-switch-charge-") + QString::fromLatin1(c.name));
    }
}

} // namespace
} // namespace tepali
