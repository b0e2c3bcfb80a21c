/*
 * Drives the real sale screen over the demonstration model, with a clock that stands still and a
 * back end whose lock answers each case can script or hold back. A case puts a ticket into the
 * model's editor, shows the screen for a worker, taps widgets by their object names and reads back
 * messages, buttons and ticket lines. The ticket belongs to the model and not to the screen, so it
 * survives a deleted screen and must be cleared between rounds of one case. Cases that add
 * products open the cash first, because a closed cash stops the tap.
 */
#include "apps/tepali_pos/sale/sale_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/testing/backed_model.h"
#include "apps/tepali_pos/data/testing/counted_stock.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/tickets/ticket_editor.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/testing/floating_message.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/testing/ticket_menu.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/sale/ticket/ticket_summary_bar.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_data/async/signal_wait.h"
#include "tepali_data/async/task_outcome.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/test_network_printer.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"
#include "testing/event_waits.h"

namespace tepali {
namespace {

using test::awaitTask;

// Two workers with different rights: kMarta may charge, kDelia is a waiter who may not. Both may
// create orders, so both can void, move and join.
const QString kMarta = QStringLiteral("9416");
const QString kDelia = QStringLiteral("8052");

/// The demonstration whose back end answers the edit-lock requests from a list (granted once the
/// list is empty), counting them; while held, the requests wait for the release.
class LockingBackend : public DemoBackend {
public:
    // Taken from the front, one per request. With a single refusal in the list, the first request
    // is refused and the second one granted.
    QList<LockAnswer> answers;
    int asked = 0;
    /// Products whose stock is tracked, with the units left.
    QHash<QString, int> tracked;

    QList<Product> products() const override {
        return test::withCountedStock(DemoBackend::products(), tracked);
    }

    // Must be called before the tap whose request should wait; a request that has already been
    // answered is not affected.
    void hold() { m_held = true; }
    /// Lets the held requests answer, and any that comes later: on a loaded machine a request may
    /// reach the gate after the release.
    void release() {
        // The flag falls before the signal goes out: a coroutine resumed by the signal may ask for
        // a lock again, and that request must find the gate open.
        m_held = false;
        Q_EMIT m_gate.settled();
    }

    QCoro::Task<LockAnswer> lockOnServer(QString, QString) override {
        // Counted on arrival, before any wait, so a case can tell a request that is still held
        // from one that was not made.
        ++asked;
        if (m_held) {
            auto released = signalOf(&m_gate, &TaskSettled::settled);
            co_await std::move(released);
        }
        // The answer is picked after the wait, so answers set while a request is held still apply
        // to it.
        const LockAnswer answer =
            answers.isEmpty() ? LockAnswer{.state = LockState::granted} : answers.takeFirst();
        co_return answer;
    }

private:
    TaskSettled m_gate;
    bool m_held = false;
};

/// The sale screen over the demonstration, on a clock that stands still.
class SaleScreenTest : public PosThemedTest {
protected:
    PosWorker signIn(const QString& pin) { return *awaitTask(data.verifyPin(pin)); }

    void openCash() { awaitTask(data.cash().openCash(Money(5000), signIn(kMarta))); }

    // Overwrites the screen pointer without deleting the screen before it. A case that shows a
    // second screen must delete the first one itself.
    void show(const QString& pin, QSize size) {
        worker = signIn(pin);
        screen = new SaleScreen(data, *worker);
        test::showAlone(window, screen, size);
    }

    // Builds a pending line from a product of the demonstration. An unknown id marks the test as
    // failed and returns an empty line, so that the case ends with a readable message instead of a
    // crash.
    TicketItem line(const QString& productId, const QString& id) const {
        for (const Product& product : data.products()) {
            if (product.id() == productId) {
                return TicketItem::fromProduct(product, id, QStringLiteral("w-marta"));
            }
        }
        ADD_FAILURE() << productId.toStdString();
        return TicketItem(TicketItem::Fields{});
    }

    /// A ticket of Mesa 1 with a chicha, saved (its line sent) and opened again.
    Ticket savedOnTable() {
        const Ticket fresh(Ticket::Fields{.id = QStringLiteral("t-mesa-1-") + QString::number(++saves),
                                          .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-1"))},
                                          .tableIds = {QStringLiteral("t-1")}});
        return awaitTask(data.tickets().saveToTable(fresh, signIn(kMarta)));
    }

    /// The panel's buttons as "label" or "label (off)", in order.
    QStringList panelButtons() const {
        QStringList labels;
        for (QAbstractButton* button : driver.child<TicketPanel>().findChildren<QAbstractButton*>()) {
            const QString key = button->objectName();
            // The panel also holds buttons for lines, the menu and the customer name. These four
            // names keep the list to the main actions.
            const bool action = key == QStringLiteral("imprimir-precuenta") ||
                                key == QStringLiteral("cobrar") || key == QStringLiteral("guardar-en-mesa") ||
                                key == QStringLiteral("continuar-con-el-pago");
            if (action && button->isVisible()) {
                labels.append(button->text() + (button->isEnabled() ? QString() : QStringLiteral(" (off)")));
            }
        }
        return labels;
    }

    QStringList menuEntries() const {
        QStringList labels;
        for (QAction* action : driver.child<TicketPanel>().menu()->actions()) {
            labels.append(action->text());
        }
        return labels;
    }

    // Counts the labels still in the window, whether visible or not, so a notice shown twice gives
    // 2 even if the first one has faded.
    int messagesSaying(const QString& text) const {
        int count = 0;
        for (const QLabel* label : window.findChildren<QLabel*>(QStringLiteral("mensaje-flotante-texto"))) {
            count += label->text() == text ? 1 : 0;
        }
        return count;
    }

    // Messages can linger in the window after they were shown, so the last label stands for the
    // newest message. It leaves the message in place, unlike takeMessage.
    QString lastMessage() const {
        const QList<QLabel*> labels = window.findChildren<QLabel*>(QStringLiteral("mensaje-flotante-texto"));
        return labels.isEmpty() ? QString() : labels.last()->text();
    }

    /// The topmost dialog over the window, if any.
    QDialog* openDialog() const {
        const QList<WindowLayer*> shownLayers = WindowLayer::shownLayers(&window);
        return shownLayers.isEmpty() ? nullptr : shownLayers.last();
    }

    /// The floating message shown now, and it goes: the next check reads only what comes after.
    QString takeMessage() {
        const QString shown = test::floatingMessage(window);
        for (QWidget* message : window.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
            message->hide();
            // Hiding is not enough, as the searches by object name also find hidden widgets.
            // Without its name, an old message cannot be mistaken for the next one.
            message->setObjectName(QString());
        }
        return shown;
    }

    /// Opens the table `tableId` from the tables sheet.
    void openTable(const QString& tableId) {
        driver.tap(QStringLiteral("boton-mesas"));
        driver.tap(QStringLiteral("mesa-") + tableId);
    }

    /// Taps the ticket line `lineId` away from its buttons.
    void tapLine(const QString& lineId) { driver.tap(QStringLiteral("linea-") + lineId, QPoint(20, 20)); }

    /// Chooses the entry `key` of the panel's menu.
    void chooseInMenu(const QString& key) { test::chooseInTicketMenu(driver, key); }

    /// The lines of the ticket under edit with their quantity and status ("l-1 2 sent").
    QStringList linesShown() const {
        QStringList lines;
        for (const TicketItem& item : screen->ticket().items()) {
            lines.append(
                QStringLiteral("%1 %2 %3").arg(item.id()).arg(item.quantity()).arg(codeOf(item.status())));
        }
        return lines;
    }

    /// Voids every open ticket, so that the next case starts with free tables.
    void freeTables() {
        // The screen goes first, so that it does not react to the voids below. The editor is
        // cleared last, because the model would otherwise hand the old ticket to the next screen.
        delete screen;
        screen = nullptr;
        for (const Ticket& open : data.tickets().openTickets()) {
            awaitTask(data.tickets().voidTicket(open, signIn(QStringLiteral("7539")), signIn(kMarta),
                                                QStringLiteral("Prueba")));
        }
        data.tickets().editor().setTicket(std::nullopt);
        takeMessage();
    }

    /// The payment sheets and other adaptive sheets shown now.
    int shownSheets() const {
        int count = 0;
        for (const AdaptiveSheet* sheet : window.findChildren<AdaptiveSheet*>()) {
            // A closed sheet can remain a child of the window for a while, so visibility is what
            // counts.
            count += sheet->isVisible() ? 1 : 0;
        }
        return count;
    }

    TicketBump& totalBump() const { return driver.child<TicketBump>(SaleScreen::kPanelTarget); }

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0), QTimeZone("America/Lima")));
    test::BackedModel<LockingBackend> day{clock};
    PosData& data = day.model;
    std::optional<PosWorker> worker;
    // Members are destroyed in reverse order: the driver goes first, then the window with the
    // screen inside it, and the model they read goes after them. Moving the window above the model
    // would break that.
    QWidget window;
    SaleScreen* screen = nullptr;
    int saves = 0;
    test::WidgetDriver driver{&window};
};

TEST_F(SaleScreenTest, SixHundredPixelsPutTheTicketBesideTheCatalogue) {
    openCash();
    show(kMarta, {600, 760});
    saveScreenshot(&window, QStringLiteral("venta-600"));
    EXPECT_EQ(driver.find<TicketPanel>(QStringLiteral("panel-ticket")).width(), TicketPanel::kColumnWidth);
    EXPECT_TRUE(driver.isShown(SaleScreen::kPanelTarget)) << "the total carries the flight target";
    EXPECT_FALSE(driver.isShown(SaleScreen::kBarTarget));

    // One pixel below the limit: 600 still gives the column beside the catalogue, 599 gives the
    // bar. The ticket is empty here, so the empty box shows in place of the summary bar.
    window.resize(599, 760);
    driver.settle();
    saveScreenshot(&window, QStringLiteral("venta-599"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("panel-ticket")));
    EXPECT_TRUE(driver.isShown(SaleScreen::kBarTarget));
    EXPECT_TRUE(driver.isShown(QStringLiteral("sin-ticket")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("barra-ticket")));
}

// The bar of a ticket filled on a wide window stands in full as soon as the window narrows: the
// cross-fade belongs to a change of the ticket, not to a change of the layout.
TEST_F(SaleScreenTest, NarrowingTheWindowShowsTheTicketBarAtOnce) {
    openCash();
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("producto-p-chicha"));
    window.resize(599, 760);
    driver.settle();
    EXPECT_TRUE(driver.isShown(QStringLiteral("barra-ticket")));
    // Measured right after the resize has settled. A bar still growing in a cross-fade would be
    // shorter than its full height.
    EXPECT_EQ(driver.find(SaleScreen::kBarTarget).height(), TicketSummaryBar::kHeight + 24);
    saveScreenshot(&window, QStringLiteral("venta-estrecha-con-ticket"));
}

// The empty box takes no room, so that the grid reaches down to the tabs; the first line brings
// the bar in under them, and the catalogue gives way from its bottom with its cards left in place.
TEST_F(SaleScreenTest, TheFirstLineTurnsTheEmptyBoxIntoTheSummaryBar) {
    openCash();
    show(kDelia, {420, 800});
    EXPECT_TRUE(driver.isShown(QStringLiteral("sin-ticket")));
    EXPECT_EQ(driver.find(QStringLiteral("sin-ticket")).height(), 0) << "no band of nothing under the tabs";
    // The drinks stand below the fold of a narrow catalogue.
    driver.tap(QStringLiteral("categoria-c-bebidas"));
    // Mapped to window coordinates, so that the values before and after the tap can be compared
    // even though the layout around the tabs changes.
    const auto tabsTop = [this] {
        return driver.find(QStringLiteral("pestana-carta")).mapTo(&window, QPoint(0, 0)).y();
    };
    const int tabsBefore = tabsTop();
    // Created before the tap, because it compares later positions with those found now. The tabs
    // are expected to move and are named as the exception.
    const test::StillnessCheck still(driver, {QStringLiteral("pestana-carta")});
    driver.tap(QStringLiteral("producto-p-chicha"));
    // The measurements below need the end of the change from box to bar; taken earlier, they would
    // catch a height in between.
    driver.waitGone(QStringLiteral("sin-ticket"));
    EXPECT_EQ(still.moved(), QStringList()) << "the cards over the tabs stay where they were";
    // The bar takes exactly its own height from the catalogue: the tabs' new top is the old one
    // less the height of the bar.
    EXPECT_EQ(tabsTop(), tabsBefore - driver.find(SaleScreen::kBarTarget).height())
        << "the tabs rise by the bar";
    saveScreenshot(&window, QStringLiteral("venta-barra-ticket"));
    auto& bar = driver.find<TicketSummaryBar>(QStringLiteral("ver-ticket"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("barra-ticket")));
    EXPECT_EQ(bar.countLine(), QStringLiteral("1 producto"));
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("Ver ticket: 1 producto, S/ 14.00"));
    EXPECT_EQ(data.tickets().editor().ticket()->items().size(), 1) << "the model holds the ticket under edit";
}

TEST_F(SaleScreenTest, AButtonOfTheNarrowTicketSheetClosesTheSheetBeforeItActs) {
    openCash();
    show(kDelia, {420, 800});
    driver.tap(QStringLiteral("categoria-c-bebidas"));
    driver.tap(QStringLiteral("producto-p-chicha"));
    driver.tap(QStringLiteral("ver-ticket"));
    // The sheet should take 85% of the 800-pixel window, which is 680; one pixel is allowed for
    // rounding, so 679 passes.
    EXPECT_GE(driver.find<TicketPanel>(QStringLiteral("panel-ticket")).height(), qRound(800 * 0.85) - 1)
        << "the ticket opens in a sheet";
    saveScreenshot(&window, QStringLiteral("venta-hoja-ticket"));
    driver.tap(QStringLiteral("imprimir-precuenta"));
    // Printing is asynchronous and the preview comes some event turns after the tap, so the dialog
    // is waited for.
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([this] { return qobject_cast<PaperPreviewDialog*>(openDialog()); }));
    EXPECT_FALSE(driver.isShown(QStringLiteral("panel-ticket"))) << "the sheet closed first";
    auto* preview = qobject_cast<PaperPreviewDialog*>(openDialog());
    ASSERT_NE(preview, nullptr) << "then the pre-bill ran";
    EXPECT_EQ(preview->title(), QStringLiteral("Precuenta"));
    // The pre-bill's coroutine waits on this dialog. Closing it lets the coroutine end before the
    // fixture is taken down.
    preview->reject();
    driver.settle();
}

TEST_F(SaleScreenTest, ThePanelButtonsFollowTheTicketAndTheWorker) {
    // One row for each combination worth telling apart. The ticket is a function so that a saved
    // one is stored in its own round, when Mesa 1 has been freed by the round before.
    struct Case {
        const char* name;
        QString pin;
        std::function<Ticket()> ticket;
        bool readOnly;
        QStringList buttons;
        QStringList menu;
        std::optional<QString> hint;
    };
    const QString hint = QStringLiteral("Tu rol no cobra: pide a caja que cobre esta cuenta.");
    const QList<Case> cases{
        {"empty",
         kMarta,
         [] { return Ticket(Ticket::Fields{.id = QStringLiteral("t-new")}); },
         false,
         {QStringLiteral("Guardar en mesa (off)")},
         {},
         std::nullopt},
        {"with lines",
         kMarta,
         [this] {
             return Ticket(
                 Ticket::Fields{.id = QStringLiteral("t-new"),
                                .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-1"))}});
         },
         false,
         {QStringLiteral("Imprimir precuenta"), QStringLiteral("Guardar en mesa")},
         {},
         std::nullopt},
        {"saved without pending",
         kMarta,
         [this] { return savedOnTable(); },
         false,
         {QStringLiteral("Imprimir precuenta"), QStringLiteral("Cobrar S/ 14.00")},
         {QStringLiteral("Mover a otra mesa"), QStringLiteral("Unir otra mesa"),
          QStringLiteral("Anular cuenta")},
         std::nullopt},
        {"saved, for a waiter",
         kDelia,
         [this] { return savedOnTable(); },
         false,
         {QStringLiteral("Imprimir precuenta")},
         {QStringLiteral("Mover a otra mesa"), QStringLiteral("Unir otra mesa"),
          QStringLiteral("Anular cuenta")},
         hint},
        {"take-away for a waiter",
         kDelia,
         [this] {
             return Ticket(
                 Ticket::Fields{.id = QStringLiteral("t-new"),
                                .mode = ServiceMode::takeAway,
                                .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-1"))}});
         },
         false,
         {QStringLiteral("Imprimir precuenta"), QStringLiteral("Continuar con el pago (off)")},
         {},
         hint},
        {"read-only", kMarta, [this] { return savedOnTable(); }, true, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.tickets().editor().setTicket(c.ticket());
        // Set before the screen is built, so that the first panel already shows the notice and no
        // buttons.
        data.tickets().editor().setReadOnlyReason(
            c.readOnly ? std::optional(QStringLiteral("Delia edita esta mesa en Caja 2")) : std::nullopt);
        show(c.pin, {1000, 760});
        saveScreenshot(&window,
                       QStringLiteral("venta-botones-") + QString::fromUtf8(c.name).replace(' ', '-'));
        EXPECT_EQ(panelButtons(), c.buttons);
        EXPECT_EQ(menuEntries(), c.menu);
        auto& hintLabel = driver.child<QLabel>(QStringLiteral("pista-ticket"));
        // A hidden label counts as no hint, so leftover text in it cannot make the case fail.
        EXPECT_EQ(hintLabel.isVisible() ? std::optional(hintLabel.text()) : std::nullopt, c.hint);
        auto* notice = screen->findChild<QLabel*>(QStringLiteral("texto-aviso-ticket"));
        EXPECT_EQ(notice != nullptr, c.readOnly);
        // The line's own void follows canVoidItems: the ticket must be saved and not read-only.
        // The rows with unsaved tickets therefore expect no such button on l-1.
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("anular-l-1")) != nullptr,
                  !c.readOnly && data.tickets().isSavedTicket(data.tickets().editor().ticket()->id()))
            << "a sent line offers its void only while voids are allowed";
        delete screen;
        screen = nullptr;
        data.tickets().editor().setReadOnlyReason(std::nullopt);
        // Frees Mesa 1 for the next row, whose savedOnTable uses the same table again.
        for (const Ticket& open : data.tickets().openTickets()) {
            awaitTask(data.tickets().voidTicket(open, signIn(QStringLiteral("7539")), signIn(kMarta),
                                                QStringLiteral("Prueba")));
        }
    }
}

TEST_F(SaleScreenTest, AProductFliesToTheTotalWhichPulsesOncePerLanding) {
    openCash();
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("producto-p-chicha"));
    // The tap adds the line and launches the flight at once; the pulse comes later, when the
    // picture lands.
    EXPECT_EQ(screen->flights().inAir().size(), 1);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
    saveScreenshot(&window, QStringLiteral("venta-vuelo"));
    EXPECT_TRUE(test::WidgetDriver::waitUntil([this] { return screen->flights().inAir().isEmpty(); }));
    driver.settle();
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
    EXPECT_EQ(totalBump().pulses(), 1);

    // Both taps land before any event runs: a tap that let them run could see the first flight land
    // on a slow machine.
    QTest::mouseClick(&driver.find(QStringLiteral("producto-p-limonada")), Qt::LeftButton);
    QTest::mouseClick(&driver.find(QStringLiteral("producto-p-suspiro")), Qt::LeftButton);
    EXPECT_EQ(screen->flights().inAir().size(), 2);
    // One pulse from the first flight and two from this pair make 3. Landings merged into one
    // pulse would stop at 2.
    EXPECT_TRUE(test::WidgetDriver::waitUntil([this] { return totalBump().pulses() == 3; }))
        << "each landing pulses the total once more";
    EXPECT_EQ(screen->ticket().items().size(), 3);
}

TEST_F(SaleScreenTest, LeavingMidFlightDropsTheChipWithoutAPulse) {
    openCash();
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("producto-p-chicha"));
    ASSERT_EQ(screen->flights().inAir().size(), 1);
    // Hiding stands for going to another destination. The flight must go with the screen, not land
    // on a total that nobody sees.
    screen->hide();
    driver.settle();
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
    // Waits as long as a whole flight lasts, so that a landing that was not cancelled would have
    // pulsed by now. Checking at once would pass without proving anything.
    ASSERT_TRUE(test::waitTimerTurns(std::chrono::milliseconds(TicketFlights::kDurationMs), 1));
    EXPECT_EQ(totalBump().pulses(), 0);

    screen->show();
    driver.tap(QStringLiteral("producto-p-chicha"));
    // The second way out of a flight: the screen is deleted instead of hidden, and the flight's
    // callbacks must not reach it.
    delete screen;
    screen = nullptr;
    driver.settle();
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("vuelo-al-ticket")), nullptr);
}

TEST_F(SaleScreenTest, TheTicketOutlivesTheScreenAndAReplacementShowsItsNoticeOnce) {
    openCash();
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("producto-p-chicha"));
    // Hidden and shown again, the same screen keeps its ticket; further down, a second screen has
    // to find the ticket in the model.
    screen->hide();
    screen->show();
    driver.settle();
    EXPECT_EQ(screen->ticket().items().size(), 1) << "another destination and back keeps the ticket";
    delete screen;
    show(kDelia, {1000, 760});
    EXPECT_EQ(screen->ticket().items().size(), 1) << "a new screen starts from the model's ticket";

    const Ticket saved = savedOnTable();
    data.tickets().editor().setTicket(saved);
    // Stands for news from other devices in which the list of open tickets is empty. The saved
    // ticket under edit is no longer among them, so the editor drops it and the screen has to say
    // so.
    data.applyRemoteOperations(data.cash().cashSession(), {}, std::nullopt, {}, data.cash().sales());
    driver.settle();
    const QString notice = QStringLiteral("La cuenta A-1 se cobró o se anuló en otro equipo");
    EXPECT_EQ(messagesSaying(notice), 1);
    // A second showing would replace the message shown, deleting it.
    QPointer<QWidget> shown;
    for (QWidget* message : window.findChildren<QWidget*>(QStringLiteral("mensaje-flotante"))) {
        const auto* text = message->findChild<QLabel*>(QStringLiteral("mensaje-flotante-texto"));
        if (text != nullptr && text->text() == notice) {
            shown = message;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(screen->ticket().id(), saved.id()) << "the dropped ticket was left for a new one";
    EXPECT_TRUE(screen->ticket().items().isEmpty());
    EXPECT_EQ(screen->ticket().mode(), ServiceMode::dineIn);
    // Two more changes of the model make the screen refresh again. A notice tied to the refresh
    // and not to the loss of the ticket would come back here.
    data.notifyChanged();
    data.notifyChanged();
    driver.settle();
    EXPECT_TRUE(shown && shown->isVisible()) << "the notice shows once";
    EXPECT_EQ(messagesSaying(notice), 1);
}

TEST_F(SaleScreenTest, ARefusedLockMakesTheTableReadOnlyUntilALaterRequestIsGranted) {
    openCash();
    data.tickets().editor().setTicket(savedOnTable());
    // One refusal only: the first tap meets it, and the second finds the list empty and is
    // granted.
    day.backend.answers = {LockAnswer{.state = LockState::heldByOther,
                                      .deviceName = QStringLiteral("Caja 2"),
                                      .workerName = QStringLiteral("Nora")}};
    show(kMarta, {1000, 760});
    driver.tap(QStringLiteral("producto-p-limonada"));
    const QString refusal = lastMessage();
    EXPECT_FALSE(refusal.isEmpty());
    // The refusal shown as a message is also kept as the editor's read-only reason, which empties
    // the button list and fills the panel's notice.
    EXPECT_EQ(data.tickets().editor().readOnlyReason(), std::optional(refusal));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("texto-aviso-ticket")).text(), refusal);
    EXPECT_TRUE(panelButtons().isEmpty());
    EXPECT_EQ(screen->ticket().items().size(), 1) << "nothing was added";
    saveScreenshot(&window, QStringLiteral("venta-solo-lectura"));

    driver.tap(QStringLiteral("producto-p-limonada"));
    // The read-only state must not block the question itself: each tap asks anew, so the table
    // opens up as soon as the other device lets go.
    EXPECT_EQ(day.backend.asked, 2) << "the next tap asked the back end again";
    EXPECT_EQ(data.tickets().editor().readOnlyReason(), std::nullopt);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("texto-aviso-ticket")), nullptr);
    EXPECT_EQ(screen->ticket().items().size(), 2);
    // The saved ticket now has a pending line, so it is offered for saving, without pre-bill or
    // charge.
    EXPECT_EQ(panelButtons(), QStringList{QStringLiteral("Guardar en mesa")});
}

// A double tap on "Cobrar" while the table's lock is asked opened two payment sheets; the one left
// underneath could claim a Yape alert for a ticket already charged.
TEST_F(SaleScreenTest, ASecondPressWhileTheChargeStartsOpensNoSecondSheet) {
    openCash();
    data.tickets().editor().setTicket(savedOnTable());
    show(kMarta, {1000, 760});
    // Keeps the first press waiting for the lock, the moment in which a second press could start
    // another charge.
    day.backend.hold();
    driver.tap(QStringLiteral("cobrar"));
    driver.tap(QStringLiteral("cobrar"));
    day.backend.release();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return shownSheets() > 0; }));
    driver.settle();
    EXPECT_EQ(shownSheets(), 1);
    // startCharge returns on m_charging before it asks for the lock, so the second press does not
    // even reach the back end.
    EXPECT_EQ(day.backend.asked, 1) << "the second press did nothing";

    // Closing the sheet ends the charge, which clears m_charging. Without that reset the next
    // press would do nothing.
    driver.find<AdaptiveSheet>().reject();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return shownSheets() == 0; }));
    driver.settle();
    driver.tap(QStringLiteral("cobrar"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return shownSheets() == 1; }))
        << "once the road ended, a press charges again";
    driver.find<AdaptiveSheet>().reject();
    driver.settle();
}

TEST_F(SaleScreenTest, AProductTapStopsAtEachRefusalInOrder) {
    // The cash stays closed here, so that the order of the checks becomes visible: the sold-out
    // dish must be refused without any dialog, and the available one must stop at the cash.
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("producto-p-causa"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Causa limeña está agotado o inactivo"))
        << "before the cash check";
    EXPECT_EQ(openDialog(), nullptr);

    driver.tap(QStringLiteral("producto-p-chicha"));
    QDialog* alert = openDialog();
    ASSERT_NE(alert, nullptr) << "a waiter meets the closed cash";
    // Turning the alert down ends the tap: no line is added and nothing flies.
    alert->reject();
    driver.settle();
    EXPECT_TRUE(screen->ticket().items().isEmpty());
    EXPECT_TRUE(screen->flights().inAir().isEmpty());
}

TEST_F(SaleScreenTest, SavingATicketOnItsTableSendsItAndStartsANewOne) {
    openCash();
    // The ticket already has its table, so saving goes straight ahead without the table picker.
    data.tickets().editor().setTicket(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-new"),
                              .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-1"))},
                              .tableIds = {QStringLiteral("t-1")}}));
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("guardar-en-mesa"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Guardado en Mesa 1 · Pedido A-1"));
    ASSERT_EQ(data.tickets().openTickets().size(), 1);
    // Saving sends the pending line to the kitchen, and the stored account carries the new status.
    EXPECT_EQ(data.tickets().openTickets().first().items().first().status(), ItemStatus::sent);
    // The editor left the saved ticket for a fresh one: another id, no lines, no table, and the
    // save button off because there is nothing to save.
    EXPECT_NE(screen->ticket().id(), QStringLiteral("t-new"));
    EXPECT_TRUE(screen->ticket().items().isEmpty());
    EXPECT_TRUE(screen->ticket().tableIds().isEmpty());
    EXPECT_EQ(panelButtons(), QStringList{QStringLiteral("Guardar en mesa (off)")});
}

TEST_F(SaleScreenTest, ASentLineOpensItsDetailAndAPendingOneItsOptions) {
    openCash();
    data.tickets().editor().setTicket(savedOnTable());
    show(kMarta, {1000, 760});
    // The line was sent by the save, so the tap leads to its detail. The void is offered because
    // the ticket is saved, editable and the worker may create orders.
    tapLine(QStringLiteral("l-1"));
    QDialog* detail = openDialog();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->objectName(), QStringLiteral("detalle-plato"));
    EXPECT_NE(detail->findChild<QWidget*>(QStringLiteral("anular-plato")), nullptr) << "voids are allowed";
    saveScreenshot(&window, QStringLiteral("venta-detalle-plato"));
    driver.tap(QStringLiteral("cerrar-detalle"));
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(SaleScreenTest, ATakeAwayTicketTakesAndDropsItsCustomerName) {
    // An empty take-away ticket is enough: the name does not depend on lines, and the cash can
    // stay closed because no product is tapped.
    data.tickets().editor().setTicket(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-new"), .mode = ServiceMode::takeAway}));
    show(kDelia, {1000, 760});
    driver.tap(QStringLiteral("nombre-cliente-llevar"));
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Typed with spaces around it; the ticket must hold the bare name.
    driver.type(QStringLiteral("campo-nombre-cliente"), QStringLiteral("  Rosa "));
    driver.tap(QStringLiteral("guardar-nombre-cliente"));
    EXPECT_EQ(screen->ticket().customerName(), std::optional(QStringLiteral("Rosa")));
    // Read from the model as well, since the screen shows the editor's ticket and must not keep a
    // name of its own.
    EXPECT_EQ(data.tickets().editor().ticket()->customerName(), std::optional(QStringLiteral("Rosa")));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("para-cliente")).text(), QStringLiteral("Para: Rosa"));
    driver.tap(QStringLiteral("quitar-nombre-cliente"));
    EXPECT_EQ(screen->ticket().customerName(), std::nullopt);
    EXPECT_TRUE(driver.isShown(QStringLiteral("nombre-cliente-llevar")));
}

// The payment sheet sits on the window, and a worker switch that removes the screen leaves it open:
// the take-away name typed there then went through the screen that was gone.
TEST_F(SaleScreenTest, ANameTypedInAPaymentSheetThatOutlivedTheScreenReachesTheTicket) {
    openCash();
    data.tickets().editor().setTicket(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-llevar"),
                              .mode = ServiceMode::takeAway,
                              .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-1"))}}));
    show(kMarta, {1000, 760});
    driver.tap(QStringLiteral("continuar-con-el-pago"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return shownSheets() == 1; }));
    // Deleted while the charge still waits on its sheet. The name can arrive all the same because
    // the charge's hook holds the model's editor and not the screen.
    delete screen;
    screen = nullptr;
    driver.tap(driver.waitShown(QStringLiteral("nombre-comanda-cobro")));
    driver.type(QStringLiteral("campo-nombre-cliente"), QStringLiteral("Rosa"));
    driver.tap(QStringLiteral("guardar-nombre-cliente"));
    EXPECT_EQ(data.tickets().editor().ticket()->customerName(), std::optional(QStringLiteral("Rosa")));
    // Closing the sheet lets the waiting charge finish, with the screen already gone, before the
    // fixture is taken down.
    driver.find<AdaptiveSheet>().reject();
    driver.settle();
}

// The tables sheet opens a table for the ticket under edit: an unsaved ticket moves onto a free
// table, one with unsaved work stays where it is, and the ticket's own table changes nothing.
TEST_F(SaleScreenTest, OpeningATableCarriesLeavesOrKeepsTheTicketUnderEdit) {
    const QString busyTicket = QStringLiteral("Guarda o vacía el ticket actual antes de abrir otra mesa");
    const Ticket fresh(Ticket::Fields{.id = QStringLiteral("t-nuevo"),
                                      .mode = ServiceMode::takeAway,
                                      .items = {line(QStringLiteral("p-chicha"), QStringLiteral("l-9"))}});
    const struct {
        const char* name;
        std::function<Ticket()> ticket;
        QString table;
        QString message;
        /// Whether the ticket under edit is still the one given, else a new empty one.
        bool same;
        ServiceMode mode;
        QStringList tables;
    } cases[] = {
        {"an unsaved ticket, carried to a free table",
         [&] { return fresh; },
         QStringLiteral("t-2"),
         QString(),
         true,
         ServiceMode::dineIn,
         {QStringLiteral("t-2")}},
        {"a saved ticket with unsaved lines, to a free table",
         [this] { return savedOnTable().addItem(line(QStringLiteral("p-limonada"), QStringLiteral("l-2"))); },
         QStringLiteral("t-2"),
         busyTicket,
         true,
         ServiceMode::dineIn,
         {QStringLiteral("t-1")}},
        {"unsaved lines, to a table with its account",
         [&] {
             // Called for its effect alone: Mesa 1 needs an account of its own, so that the tap
             // means opening another ticket and is refused because of the unsaved lines.
             savedOnTable();
             return fresh;
         },
         QStringLiteral("t-1"),
         busyTicket,
         true,
         ServiceMode::takeAway,
         {}},
        {"the table that holds the ticket under edit",
         [this] { return savedOnTable(); },
         QStringLiteral("t-1"),
         QString(),
         true,
         ServiceMode::dineIn,
         {QStringLiteral("t-1")}},
        {"a saved ticket without unsaved lines, to a free table",
         [this] { return savedOnTable(); },
         QStringLiteral("t-2"),
         QString(),
         false,
         ServiceMode::dineIn,
         {QStringLiteral("t-2")}},
    };
    openCash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticket before = c.ticket();
        data.tickets().editor().setTicket(before);
        show(kMarta, {1000, 760});
        // Taken after the screen is shown and before the table is tapped, so the comparison covers
        // the tap alone.
        const int asked = day.backend.asked;
        openTable(c.table);
        EXPECT_EQ(takeMessage(), c.message);
        EXPECT_EQ(screen->ticket().id() == before.id(), c.same);
        // Where the ticket is kept, its lines must all be there; where a new one starts, it must
        // be empty.
        EXPECT_EQ(screen->ticket().items().size(), c.same ? before.items().size() : 0);
        EXPECT_EQ(screen->ticket().mode(), c.mode);
        EXPECT_EQ(screen->ticket().tableIds(), c.tables);
        EXPECT_EQ(day.backend.asked, asked) << "no table was opened, so no lock was asked";
        freeTables();
    }
}

// A pending line is edited in the dish options sheet only while its dish is on the menu and the line
// is still pending when the sheet closes.
TEST_F(SaleScreenTest, EditingAPendingLineIsRefusedWhenItsDishOrItsLineMovedOn) {
    openCash();
    // A line whose product is not among those of the demonstration, as when a dish leaves the menu
    // while it is still on a ticket. The tap must be refused before an options sheet is built for
    // it.
    const TicketItem old(TicketItem::Fields{.id = QStringLiteral("l-viejo"),
                                            .productId = QStringLiteral("p-retirado"),
                                            .name = QStringLiteral("Plato viejo"),
                                            .unitPrice = Money(1500),
                                            .quantity = 1});
    data.tickets().editor().setTicket(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-nuevo"), .items = {old}}));
    show(kMarta, {1000, 760});
    tapLine(QStringLiteral("l-viejo"));
    EXPECT_EQ(takeMessage(),
              QStringLiteral("Plato viejo ya no está en la carta: cambia la cantidad con − y +"));
    EXPECT_EQ(shownSheets(), 0);
    freeTables();

    // Another device sends the line while its options are open here.
    std::optional<Product> lomo = [this]() -> std::optional<Product> {
        for (const Product& product : data.products()) {
            if (product.id() == QStringLiteral("p-lomo")) {
                return product;
            }
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(lomo.has_value());
    const Ticket saved = savedOnTable();
    // The saved chicha is sent and this lomo is pending, so the same ticket can later prove that
    // the refusal leaves both lines alone.
    const Ticket withLomo = saved.addItem(
        TicketItem::fromProduct(*lomo, QStringLiteral("l-lomo"), QStringLiteral("w-marta"), std::nullopt, 1,
                                {{QStringLiteral("m-termino"), {QStringLiteral("o-medio")}}}));
    data.tickets().editor().setTicket(withLomo);
    show(kMarta, {1000, 760});
    tapLine(QStringLiteral("l-lomo"));
    ASSERT_EQ(shownSheets(), 1);
    // The remote ticket is the same one with the lomo marked as sent. It arrives while the options
    // sheet is open, so the sheet now edits a line that can no longer change.
    data.applyRemoteOperations(data.cash().cashSession(), {}, std::nullopt,
                               {withLomo.markPendingAsSent(clock->now())}, data.cash().sales());
    driver.settle();
    // Drops whatever the remote change may have shown, so that the next message read is the answer
    // to the save.
    takeMessage();
    driver.tap(QStringLiteral("guardar-plato"));
    EXPECT_EQ(takeMessage(),
              QStringLiteral("Lomo saltado ya se envió a cocina: no se guardaron los cambios"));
    EXPECT_EQ(linesShown(), (QStringList{QStringLiteral("l-1 1 sent"), QStringLiteral("l-lomo 1 sent")}))
        << "the ticket stays";
}

TEST_F(SaleScreenTest, ATapWhileATableOpensAddsNothing) {
    openCash();
    const Ticket saved = savedOnTable();
    show(kMarta, {1000, 760});
    // Held before the table is tapped, so that its lock stays unanswered and the screen stays in
    // the opening state for as long as the case needs.
    day.backend.hold();
    openTable(QStringLiteral("t-1"));
    EXPECT_EQ(screen->ticket().id(), saved.id()) << "its lines show while its lock is asked";
    driver.tap(QStringLiteral("producto-p-limonada"));
    EXPECT_EQ(takeMessage(), QStringLiteral("Abriendo la mesa, un momento…"));
    // The tap is refused and not put off: the line count stays at one, and the limonada does not
    // turn up after the release either.
    EXPECT_EQ(linesShown(), QStringList{QStringLiteral("l-1 1 sent")});
    day.backend.release();
    ASSERT_TRUE(test::WidgetDriver::waitUntil([this] { return !screen->busy(); }));
    driver.tap(QStringLiteral("producto-p-limonada"));
    EXPECT_EQ(screen->ticket().items().size(), 2) << "once open, the table takes dishes";
}

// The stepper meets the stock rule only on the way up; the mode of a ticket already in the kitchen
// stays.
TEST_F(SaleScreenTest, TheStepperStopsAtTheStockAndASentTicketKeepsItsMode) {
    openCash();
    day.backend.tracked = {{QStringLiteral("p-chicha"), 2}};
    // The ticket already holds the 2 units in stock, so the next step up would need a third and is
    // refused.
    TicketItem chicha = line(QStringLiteral("p-chicha"), QStringLiteral("l-9")).copyWith({.quantity = 2});
    data.tickets().editor().setTicket(
        Ticket(Ticket::Fields{.id = QStringLiteral("t-nuevo"), .items = {chicha}}));
    show(kMarta, {1000, 760});
    auto* stepper = &test::childOf<QuantityStepper>(driver.find(QStringLiteral("linea-l-9")));
    QTest::mouseClick(stepper->plus(), Qt::LeftButton);
    driver.settle();
    EXPECT_EQ(takeMessage(), QStringLiteral("Solo quedan 2 de Chicha morada 1 L"));
    EXPECT_EQ(linesShown(), QStringList{QStringLiteral("l-9 2 pending")});
    // Looked up again, since a refresh may have rebuilt the line and left the earlier pointer
    // dangling.
    stepper = &test::childOf<QuantityStepper>(driver.find(QStringLiteral("linea-l-9")));
    EXPECT_EQ(stepper->value(), 2) << "the stepper shows the quantity kept";
    QTest::mouseClick(stepper->minus(), Qt::LeftButton);
    driver.settle();
    EXPECT_EQ(linesShown(), QStringList{QStringLiteral("l-9 1 pending")}) << "down needs no stock";
    freeTables();

    data.tickets().editor().setTicket(savedOnTable());
    show(kMarta, {1000, 760});
    // The second half uses a ticket with a sent line. A change of mode would separate the account
    // from its table, so both must stay as they were.
    driver.tap(QStringLiteral("modalidad-takeAway"));
    EXPECT_EQ(takeMessage(), QStringLiteral("No se cambia la modalidad de un pedido ya enviado a cocina"));
    EXPECT_EQ(screen->ticket().mode(), ServiceMode::dineIn);
    EXPECT_EQ(screen->ticket().tableIds(), QStringList{QStringLiteral("t-1")});
}

TEST_F(SaleScreenTest, MovingAndJoiningTablesTellWhereTheAccountIs) {
    openCash();
    data.tickets().editor().setTicket(savedOnTable());
    show(kMarta, {1000, 760});
    chooseInMenu(QStringLiteral("mover-mesa"));
    driver.tap(QStringLiteral("mesa-t-2"));
    EXPECT_EQ(takeMessage(), QStringLiteral("Cuenta movida a Mesa 2"));
    EXPECT_EQ(screen->ticket().tableIds(), QStringList{QStringLiteral("t-2")});
    // The join starts from Mesa 2, where the move has just left the account. Tapping Mesa 3 alone
    // must give both tables, with the first one kept.
    chooseInMenu(QStringLiteral("unir-mesa"));
    driver.tap(QStringLiteral("mesa-t-3"));
    EXPECT_EQ(takeMessage(), QStringLiteral("Mesas unidas: Mesa 2 + Mesa 3"));
    EXPECT_EQ(screen->ticket().tableIds(), (QStringList{QStringLiteral("t-2"), QStringLiteral("t-3")}));
    // The stored account must agree with the ticket on the screen, or other readers of the open
    // tickets would still find it at the old table.
    EXPECT_EQ(data.tickets().openTickets().constFirst().tableIds(), screen->ticket().tableIds());
}

// A device whose kitchen orders go to paper prints a saved table's order again from the panel's menu.
TEST_F(SaleScreenTest, AKitchenOrderIsSentToPrintAgain) {
    // Uses a model of its own, because the fixture's back end has no stored kitchen printer, and
    // without one the menu has no reprint entry.
    test::TestNetworkPrinter cocina;
    test::BackedModel<test::PrintingBackend> printingDay{std::make_shared<FixedClock>(test::limaAt(13))};
    PosData& printing = printingDay.model;
    printingDay.backend.keepStoredPrinters(
        {test::networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("cocina"))});
    const Ticket saved = awaitTask(
        printing.tickets().saveToTable(test::dineIn(QStringLiteral("cuenta"), {QStringLiteral("t-1")},
                                                    {test::lineOf(QStringLiteral("p-aji"), "l1")}),
                                       test::delia()));
    // Saving prints the order for the first time. That job has to arrive before the reprint, so
    // that the second job can only come from the menu.
    ASSERT_TRUE(cocina.waitForJobs(1));
    printing.tickets().editor().setTicket(saved);
    // Built directly, since show() is bound to the fixture's own model.
    screen = new SaleScreen(printing, test::delia());
    test::showAlone(window, screen, {1000, 760});
    chooseInMenu(QStringLiteral("reimprimir-comanda"));
    driver.tap(QStringLiteral("reimprimir-") +
               printing.kitchen().kitchenOrdersOf(saved.id()).constFirst().id());
    EXPECT_EQ(takeMessage(), QStringLiteral("Comanda enviada otra vez a imprimir"));
    EXPECT_TRUE(cocina.waitForJobs(2)) << "the order came out again";
    // The model is a local of this test and ends with it, while the window belongs to the fixture
    // and lives longer. A screen left in the window would outlast the model it reads.
    delete screen;
    screen = nullptr;
}

TEST_F(SaleScreenTest, ReplacingAPendingLineKeepsThePlaceOfEveryOtherLine) {
    auto pending = [this](const QString& id) { return line(QStringLiteral("p-chicha"), id); };
    const TicketItem sent =
        line(QStringLiteral("p-chicha"), QStringLiteral("s")).copyWith({.status = ItemStatus::sent});
    const Ticket ticket(
        Ticket::Fields{.id = QStringLiteral("t"),
                       .items = {pending(QStringLiteral("1")), sent, pending(QStringLiteral("2")),
                                 pending(QStringLiteral("3")), pending(QStringLiteral("4"))}});
    const Ticket replaced = TicketEditor::replacePending(
        ticket, QStringLiteral("2"), {pending(QStringLiteral("x")), pending(QStringLiteral("y"))});
    QStringList ids;
    for (const TicketItem& item : replaced.items()) {
        ids.append(item.id());
    }
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("s"), QStringLiteral("x"),
                                QStringLiteral("y"), QStringLiteral("3"), QStringLiteral("4")}));
}

} // namespace
} // namespace tepali
