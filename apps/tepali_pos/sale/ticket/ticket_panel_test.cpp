/*
 * Drives the ticket panel, and with it the line detail dialog and the ticket summary bar, in a
 * window, and checks what is displayed and what each control reports. A panel test builds an input
 * from the helpers, shows it, and may replace it with setInput(), settling before it reads the
 * widgets again. Widgets are found by object name, so the Spanish keys tie these tests to the
 * widgets: a key changed on one side must change on the other. Signals are gathered in local lists
 * and compared whole, so an extra one from a connected signal fails like a wrong one.
 */
#include "apps/tepali_pos/sale/ticket/ticket_panel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/testing/window_content.h"
#include "apps/tepali_pos/sale/ticket/ticket_line_detail_dialog.h"
#include "apps/tepali_pos/sale/ticket/ticket_summary_bar.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

using test::childOf;

// Makes a line whose other texts follow from its id: "s" gives the product "p-s" and the name
// "Plato s", and its widget is then looked up as "linea-s". Ids must differ within a ticket,
// because the panel keeps its line views in a hash by id. The price is in hundredths: 1250 at
// quantity 2 is 2500, shown as "S/ 25.00".
TicketItem ticketItem(const QString& id, ItemStatus status, int quantity = 1,
                      std::optional<QString> voidReason = std::nullopt) {
    return TicketItem(TicketItem::Fields{.id = id,
                                         .productId = QStringLiteral("p-") + id,
                                         .name = QStringLiteral("Plato ") + id,
                                         .unitPrice = Money(1250),
                                         .quantity = quantity,
                                         .status = status,
                                         .voidReason = std::move(voidReason)});
}

// The ticket id is the same on each call, so successive inputs stand for one ticket that changes,
// not for a switch to another.
Ticket ticketOf(QList<TicketItem> items, ServiceMode mode = ServiceMode::dineIn) {
    return Ticket(Ticket::Fields{.id = QStringLiteral("t-1"), .mode = mode, .items = std::move(items)});
}

/// A sent and a pending line for Rosa, with the close, the voids, the whole menu and the name offered.
TicketPanelInput everythingOffered() {
    // Both lines have quantity 1, so they come to 2 × 12.50 = 25.00. One line of each status is
    // needed: the sent one brings the void button and the pending one the stepper. No bottom
    // actions are set here; a test that needs them adds its own.
    return {
        .ticket = ticketOf({ticketItem(QStringLiteral("s"), ItemStatus::sent),
                            ticketItem(QStringLiteral("p"), ItemStatus::pending)})
                      .withCustomerName(QStringLiteral("Rosa")),
        .closable = true,
        .voidable = true,
        .menuActions =
            {{QStringLiteral("Mover a otra mesa"), TicketMenuIcon::swap, TicketMenuKind::moveTables},
             {QStringLiteral("Unir otra mesa"), TicketMenuIcon::link, TicketMenuKind::joinTables},
             {QStringLiteral("Reimprimir comanda"), TicketMenuIcon::print, TicketMenuKind::reprintKitchen},
             {QStringLiteral("Anular cuenta"), TicketMenuIcon::block, TicketMenuKind::voidTicket, true}},
        .namesCustomer = true};
}

// Holds one window for each test and the panel shown in it. The panel pointer stays null until
// show() runs, and text() and shown() dereference it, so neither may be called before show(), nor
// in the tests that put another widget in the window.
class TicketPanelTest : public PosThemedTest {
protected:
    // The panel gets the width of its real column, because wrapping, and with it the height of a
    // line, depends on the width.
    void show(TicketPanelInput input) {
        panel = new TicketPanel(std::move(input));
        test::showAlone(window, panel, {TicketPanel::kColumnWidth, 700});
    }

    // A label that is missing and one that is hidden both read as "<ninguno>". The panel may keep
    // an unneeded control and only hide it, so tests must not depend on which of the two happened.
    // The marker also differs from a visible label with an empty text.
    QString text(const QString& key) const {
        auto* label = panel->findChild<QLabel*>(key);
        return label != nullptr && label->isVisible() ? label->text() : QStringLiteral("<ninguno>");
    }

    // isVisible() is true only when the ancestors are visible too, so a control inside a hidden
    // box counts as not shown.
    bool shown(const QString& key) const {
        auto* widget = panel->findChild<QWidget*>(key);
        return widget != nullptr && widget->isVisible();
    }

    // Declared before the driver, which is given its address; members are built in this order and
    // destroyed in reverse.
    QWidget window;
    test::WidgetDriver driver{&window};
    TicketPanel* panel = nullptr;
};

// Walks the title through its three sources on one panel: a dine-in ticket without tables reads
// "Ticket", a take-away one reads its mode, and a tables label takes the title's place. The
// separate mode label is hidden only when the title already says the same.
TEST_F(TicketPanelTest, AnEmptyTicketNamesItsModeAndInvitesATap) {
    show({.ticket = ticketOf({})});
    EXPECT_EQ(text(QStringLiteral("titulo-ticket")), QStringLiteral("Ticket"));
    EXPECT_EQ(text(QStringLiteral("subtitulo-ticket")), QStringLiteral("<ninguno>"));
    EXPECT_EQ(text(QStringLiteral("ticket-vacio")), QStringLiteral("Toca un producto para agregarlo"));
    EXPECT_EQ(text(QStringLiteral("total-ticket")), QStringLiteral("S/ 0.00"));
    EXPECT_TRUE(shown(QStringLiteral("modalidad-ticket"))) << "\"Comer Aquí\" differs from the title";

    panel->setInput({.ticket = ticketOf({}, ServiceMode::takeAway)});
    test::WidgetDriver::settle();
    EXPECT_EQ(text(QStringLiteral("titulo-ticket")), QStringLiteral("Para Llevar"));
    EXPECT_FALSE(shown(QStringLiteral("modalidad-ticket"))) << "a take-away ticket never says it twice";

    // Each input is complete in itself: the mode left out here falls back to dine-in instead of
    // keeping the take-away of the input before.
    panel->setInput({.ticket = ticketOf({}), .tablesLabel = QStringLiteral("Mesa 1 + Mesa 2")});
    test::WidgetDriver::settle();
    EXPECT_EQ(text(QStringLiteral("titulo-ticket")), QStringLiteral("Mesa 1 + Mesa 2"));
    EXPECT_TRUE(shown(QStringLiteral("modalidad-ticket")));
}

// A voided line keeps its own amount but adds nothing to the total or to the product count: line
// "a" shows 2 × 12.50 = 25.00 struck out while the total stays at 0.00. Line "b" has no reason and
// quantity 1, which covers a void with the least data.
TEST_F(TicketPanelTest, VoidedLinesStayUnderTheKitchenHeadingWithTheirStruckAmount) {
    show({.ticket =
              ticketOf({ticketItem(QStringLiteral("a"), ItemStatus::voided, 2, QStringLiteral("Se cayó")),
                        ticketItem(QStringLiteral("b"), ItemStatus::voided)})});
    saveScreenshot(&window, QStringLiteral("panel-anulados"));
    EXPECT_TRUE(shown(QStringLiteral("grupo-ya-en-cocina")));
    EXPECT_FALSE(shown(QStringLiteral("grupo-por-enviar")));
    EXPECT_EQ(text(QStringLiteral("subtitulo-ticket")), QStringLiteral("<ninguno>")) << "no product counts";
    EXPECT_EQ(text(QStringLiteral("total-ticket")), QStringLiteral("S/ 0.00"));
    const QWidget& line = driver.find(QStringLiteral("linea-a"));
    const auto& amount = childOf<QLabel>(line, QStringLiteral("monto-linea"));
    EXPECT_EQ(amount.text(), QStringLiteral("S/ 25.00"));
    EXPECT_TRUE(amount.font().strikeOut());
    EXPECT_EQ(childOf<QLabel>(line, QStringLiteral("motivo-linea")).text(),
              QStringLiteral("Anulado: Se cayó"));
    EXPECT_EQ(childOf<QLabel>(line, QStringLiteral("detalle-linea")).text(), QStringLiteral("2 ×"));
}

// The quantities add up over both groups: 3 sent, 3 pending and 1 pending make the "7 productos"
// of the subtitle. The quantity of a line is written in one place only, so a pending line without
// a note has no details label at all, which is why the lookup expects null.
TEST_F(TicketPanelTest, APendingLineShowsItsQuantityInTheStepperAndASentOneInItsDetails) {
    QList<std::pair<QString, int>> changes;
    QStringList voids;
    show({.ticket = ticketOf({ticketItem(QStringLiteral("s"), ItemStatus::sent, 3),
                              ticketItem(QStringLiteral("p"), ItemStatus::pending, 3),
                              ticketItem(QStringLiteral("q"), ItemStatus::pending, 1)}),
          .voidable = true});
    QObject::connect(panel, &TicketPanel::quantityChanged, [&changes](const QString& id, int quantity) {
        changes.append({id, quantity});
    });
    QObject::connect(panel, &TicketPanel::voidAsked, [&voids](const QString& id) { voids.append(id); });
    EXPECT_EQ(text(QStringLiteral("grupo-ya-en-cocina")), QStringLiteral("Ya en cocina"));
    EXPECT_EQ(text(QStringLiteral("grupo-por-enviar")), QStringLiteral("Por enviar"));
    const QWidget& sent = driver.find(QStringLiteral("linea-s"));
    EXPECT_TRUE(
        childOf<QLabel>(sent, QStringLiteral("detalle-linea")).text().startsWith(QStringLiteral("3 ×")));
    const QWidget& pending = driver.find(QStringLiteral("linea-p"));
    EXPECT_EQ(pending.findChild<QLabel*>(QStringLiteral("detalle-linea")), nullptr);
    EXPECT_EQ(childOf<QuantityStepper>(pending).value(), 3);
    EXPECT_EQ(text(QStringLiteral("subtitulo-ticket")), QStringLiteral("7 productos"));

    // Line "q" stands at 1, so one press of minus asks for 0. The panel reports that 0 and leaves
    // the line alone; taking it off the ticket is up to whoever listens.
    QTest::mouseClick(childOf<QuantityStepper>(driver.find(QStringLiteral("linea-q"))).minus(),
                      Qt::LeftButton);
    EXPECT_EQ(changes, (QList<std::pair<QString, int>>{{QStringLiteral("q"), 0}})) << "the screen removes it";
    driver.tap(QStringLiteral("anular-s"));
    EXPECT_EQ(voids, QStringList{QStringLiteral("s")});

    // Leaving out voidable sets it back to false, so the same sent line loses its void button.
    panel->setInput({.ticket = ticketOf({ticketItem(QStringLiteral("s"), ItemStatus::sent, 3)})});
    test::WidgetDriver::settle();
    EXPECT_FALSE(shown(QStringLiteral("anular-s"))) << "without a void action a sent line offers none";
}

// A dish added to a long ticket must cost its own line only: the other lines, the header and the
// action buttons keep their widgets (and so the scroll and the focus), and a line only gets a new
// view when its status moves it to another group.
TEST_F(TicketPanelTest, TheLinesHeaderAndButtonsKeepTheirWidgetsAcrossInputs) {
    const TicketItem sent = ticketItem(QStringLiteral("s"), ItemStatus::sent);
    show({.ticket = ticketOf({sent, ticketItem(QStringLiteral("p"), ItemStatus::pending)}),
          .actions = {{QStringLiteral("Cobrar S/ 25.00"), TicketActionKind::charge, true}},
          .voidable = true});
    QWidget* sentLine = &driver.find(QStringLiteral("linea-s"));
    // A QPointer turns null when its widget is destroyed, which the last step needs to tell a
    // deleted view from a hidden one. The other three pointers are plain because their widgets are
    // expected to outlive the inputs they are compared across.
    QPointer<QWidget> pendingLine = &driver.find(QStringLiteral("linea-p"));
    auto* title = &driver.find<QLabel>(QStringLiteral("titulo-ticket"));
    auto* charge = &driver.find<QAbstractButton>(QStringLiteral("cobrar"));

    // Changes the quantity of "p", adds "n" and relabels the charge button in one input. The
    // button can still be found because its key leaves out the amount: both labels give "cobrar".
    // The count becomes 1 + 2 + 1 = 4 products.
    panel->setInput({.ticket = ticketOf({sent, ticketItem(QStringLiteral("p"), ItemStatus::pending, 2),
                                         ticketItem(QStringLiteral("n"), ItemStatus::pending)}),
                     .actions = {{QStringLiteral("Cobrar S/ 50.00"), TicketActionKind::charge, true}},
                     .voidable = true});
    test::WidgetDriver::settle();
    EXPECT_EQ(&driver.find(QStringLiteral("linea-s")), sentLine);
    EXPECT_EQ(&driver.find(QStringLiteral("linea-p")), pendingLine.data())
        << "a new quantity is shown, not built";
    EXPECT_EQ(childOf<QuantityStepper>(*pendingLine).value(), 2);
    EXPECT_EQ(childOf<QLabel>(*pendingLine, QStringLiteral("monto-linea")).text(),
              QStringLiteral("S/ 25.00"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("linea-n")));
    EXPECT_EQ(&driver.find<QLabel>(QStringLiteral("titulo-ticket")), title);
    EXPECT_EQ(text(QStringLiteral("subtitulo-ticket")), QStringLiteral("4 productos"));
    EXPECT_EQ(&driver.find<QAbstractButton>(QStringLiteral("cobrar")), charge);
    EXPECT_EQ(charge->text(), QStringLiteral("Cobrar S/ 50.00"));

    // Three removals in one input: "p" turns from pending to sent and so needs another view, "n"
    // is gone from the ticket, and with no actions given the charge button goes too.
    panel->setInput(
        {.ticket = ticketOf({sent, ticketItem(QStringLiteral("p"), ItemStatus::sent, 2)}), .voidable = true});
    test::WidgetDriver::settle();
    EXPECT_TRUE(pendingLine.isNull()) << "a sent line is another view, with the void in place of the stepper";
    EXPECT_TRUE(driver.isShown(QStringLiteral("anular-p")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("linea-n")));
    EXPECT_FALSE(shown(QStringLiteral("cobrar")));
}

// A line remembers how high it measured only until it changes: a note that wraps must make it as tall
// as the same line shown afresh, or its texts overlap the next line.
TEST_F(TicketPanelTest, ALineGrowsWithANoteThatWraps) {
    // Builds the same line with or without a note, under one id and with the status left at its
    // default, so that the second input updates the existing view and does not create one.
    const auto itemWith = [](std::optional<QString> note) {
        return TicketItem(TicketItem::Fields{.id = QStringLiteral("p"),
                                             .productId = QStringLiteral("p-p"),
                                             .name = QStringLiteral("Lomo saltado"),
                                             .unitPrice = Money(3600),
                                             .quantity = 1,
                                             .note = std::move(note)});
    };
    const QString note =
        QStringLiteral("Sin cebolla, con poca sal, el arroz aparte y las papas bien doradas");
    show({.ticket = ticketOf({itemWith(std::nullopt)})});
    const int plainHeight = driver.find(QStringLiteral("linea-p")).height();

    panel->setInput({.ticket = ticketOf({itemWith(note)})});
    test::WidgetDriver::settle();
    // The reference is a second panel in its own window, given the noted line from the start.
    // Equal heights show that the updated line kept nothing of its old measure; the check against
    // the plain height alone would also pass for a line that grew too little.
    QWidget afreshWindow;
    auto* afresh = new TicketPanel({.ticket = ticketOf({itemWith(note)})});
    test::showAlone(afreshWindow, afresh, {TicketPanel::kColumnWidth, 700});
    const int notedHeight = driver.find(QStringLiteral("linea-p")).height();
    EXPECT_GT(notedHeight, plainHeight + 20) << "the note wraps over two lines at least";
    EXPECT_EQ(notedHeight, childOf<QWidget>(*afresh, QStringLiteral("linea-p")).height());
}

// A worker taps these with a finger: "Anular cuenta" sat in a menu row 27 pixels high.
TEST_F(TicketPanelTest, MenuRowsAndIconButtonsAreAsHighAsTheKitsControls) {
    show(everythingOffered());
    const QList<QToolButton*> buttons = panel->findChildren<QToolButton*>();
    // The exact count keeps the loop from passing on an empty list and makes a new icon button
    // show up here. findChildren() also returns hidden buttons, so one that is kept but not
    // offered would be counted as well.
    EXPECT_EQ(buttons.size(), 7) << "menu, close, name edit and removal, line void, the stepper's two";
    for (const QToolButton* button : buttons) {
        EXPECT_GE(button->height(), 48)
            << button->objectName().toStdString() << " " << button->toolTip().toStdString();
    }
    saveScreenshot(&window, QStringLiteral("panel-botones-tactiles"));
    // Measured as laid out for its popup, which the offscreen platform cannot show.
    QMenu* menu = panel->menu();
    // The rows have no geometry to rely on until the menu has been laid out, so this comes before
    // actionGeometry().
    menu->adjustSize();
    for (QAction* action : menu->actions()) {
        EXPECT_GE(menu->actionGeometry(action).height(), 48) << action->text().toStdString();
    }
}

// The sale screen acts on what the panel says: a control that named another action would charge
// instead of printing the pre-bill, or move the table instead of voiding it.
TEST_F(TicketPanelTest, EachControlSaysWhatItAsksForAndADisabledActionSaysNothing) {
    // The disabled action is also a primary one, so being drawn as the main button must not make
    // it answer.
    TicketPanelInput input = everythingOffered();
    input.actions = {{QStringLiteral("Imprimir precuenta"), TicketActionKind::preBill},
                     {QStringLiteral("Guardar en mesa"), TicketActionKind::saveToTable, true, false},
                     {QStringLiteral("Cobrar S/ 25.00"), TicketActionKind::charge, true}};
    show(std::move(input));
    // One list hears every signal connected below, so a control that sends the wrong signal, or
    // two at once, leaves a list that differs from the expected single entry. The word before the
    // number is needed because both enums start at 0: preBill gives "acción 0" and moveTables
    // gives "menú 0".
    QStringList heard;
    QObject::connect(panel, &TicketPanel::actionChosen, [&heard](TicketActionKind kind) {
        heard.append(QStringLiteral("acción %1").arg(static_cast<int>(kind)));
    });
    QObject::connect(panel, &TicketPanel::menuActionChosen, [&heard](TicketMenuKind kind) {
        heard.append(QStringLiteral("menú %1").arg(static_cast<int>(kind)));
    });
    QObject::connect(panel, &TicketPanel::closeAsked, [&heard] { heard.append(QStringLiteral("salir")); });
    QObject::connect(panel, &TicketPanel::customerNameEditAsked,
                     [&heard] { heard.append(QStringLiteral("editar nombre")); });
    QObject::connect(panel, &TicketPanel::customerNameRemoveAsked,
                     [&heard] { heard.append(QStringLiteral("quitar nombre")); });
    QObject::connect(panel, &TicketPanel::voidAsked,
                     [&heard](const QString& id) { heard.append(QStringLiteral("anular ") + id); });
    QObject::connect(panel, &TicketPanel::lineTapped,
                     [&heard](const QString& id) { heard.append(QStringLiteral("línea ") + id); });

    // Bottom buttons take their key from the label, so "Imprimir precuenta" is found as
    // "imprimir-precuenta". The menu keys do not follow that rule: "Mover a otra mesa" is found as
    // "mover-mesa".
    const struct {
        const char* key;
        bool inMenu;
        QString heard;
    } cases[] = {
        {"imprimir-precuenta", false,
         QStringLiteral("acción %1").arg(static_cast<int>(TicketActionKind::preBill))},
        {"cobrar", false, QStringLiteral("acción %1").arg(static_cast<int>(TicketActionKind::charge))},
        {"mover-mesa", true, QStringLiteral("menú %1").arg(static_cast<int>(TicketMenuKind::moveTables))},
        {"unir-mesa", true, QStringLiteral("menú %1").arg(static_cast<int>(TicketMenuKind::joinTables))},
        {"reimprimir-comanda", true,
         QStringLiteral("menú %1").arg(static_cast<int>(TicketMenuKind::reprintKitchen))},
        {"anular-cuenta", true, QStringLiteral("menú %1").arg(static_cast<int>(TicketMenuKind::voidTicket))},
        {"salir-de-la-mesa", false, QStringLiteral("salir")},
        {"editar-nombre-cliente", false, QStringLiteral("editar nombre")},
        {"quitar-nombre-cliente", false, QStringLiteral("quitar nombre")},
        {"anular-s", false, QStringLiteral("anular s")},
        {"linea-p", false, QStringLiteral("línea p")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        heard.clear();
        const QString key = QString::fromLatin1(c.key);
        if (c.inMenu) {
            // Menu entries are actions, not widgets, so they are looked up by type under the menu
            // and triggered directly; the popup never has to open. A missing entry ends the whole
            // test, since going on would dereference null.
            QAction* entry = panel->menu()->findChild<QAction*>(key);
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        } else {
            driver.tap(key);
        }
        EXPECT_EQ(heard, QStringList{c.heard});
    }

    heard.clear();
    // The button is first shown to exist and to be disabled, so the silence after the click comes
    // from its state and not from a failed lookup. Qt does not turn a mouse click on a disabled
    // button into clicked().
    auto& save = driver.find<QAbstractButton>(QStringLiteral("guardar-en-mesa"));
    EXPECT_FALSE(save.isEnabled());
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(heard, QStringList{}) << "a disabled action asks for nothing";
}

// Covers a void stored without a reason: the dialog must fill the row with "Sin motivo" instead of
// leaving it blank. The sent note and the void button must be absent, not just hidden, because the
// lookups expect null. Closing gives an outcome of false, which differs from an optional without a
// value.
TEST_F(TicketPanelTest, TheDetailOfAVoidedLineWithoutReasonSaysSo) {
    QWidget host;
    test::showAlone(window, &host, {600, 700});
    auto* dialog = new TicketLineDetailDialog(&window, ticketItem(QStringLiteral("v"), ItemStatus::voided),
                                              std::nullopt, std::nullopt, false);
    dialog->open();
    test::WidgetDriver::settle();
    saveScreenshot(&window, QStringLiteral("detalle-plato-anulado"));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("valor-Motivo de anulación")).text(),
              QStringLiteral("Sin motivo"));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("nota-enviado")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("anular-plato")), nullptr) << "only \"Cerrar\"";
    driver.tap(QStringLiteral("cerrar-detalle"));
    EXPECT_EQ(dialog->outcome(), std::optional(false));
    delete dialog;
    host.setParent(nullptr);
}

TEST_F(TicketPanelTest, TheSummaryBarCountsTheProductsAndPopsItsBadgeOnAChange) {
    // One line of quantity 2 shows that the bar counts units, not lines: "2 productos", at 2 ×
    // 12.50 = 25.00.
    auto ticket = Ticket(Ticket::Fields{.id = QStringLiteral("t-1"),
                                        .items = {ticketItem(QStringLiteral("a"), ItemStatus::pending, 2)},
                                        .tableIds = {QStringLiteral("t-1"), QStringLiteral("t-2")}});
    int opened = 0;
    auto* bar = new TicketSummaryBar(ticket, QStringLiteral("Mesa 1 + Mesa 2"));
    QObject::connect(bar, &QAbstractButton::clicked, [&opened] { ++opened; });
    test::showAlone(window, bar, {420, 100});
    saveScreenshot(&window, QStringLiteral("barra-ticket-dos-mesas"));
    EXPECT_EQ(bar->countLine(), QStringLiteral("2 productos · Mesa 1 + Mesa 2"));
    EXPECT_NE(bar->findChild<QWidget*>(QStringLiteral("cantidad-2")), nullptr);
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("Ver ticket: 2 productos, S/ 25.00, Mesa 1 + Mesa 2"));
    // The first count pops too: wait for its pop to end.
    (void)test::WidgetDriver::waitUntil(
        [&] { return childOf<QVariantAnimation>(*bar).state() == QAbstractAnimation::Stopped; });
    // The badge must be back at its resting scale of 1 here; otherwise the check for a scale above
    // 1 further down could be met by the tail of the first pop and prove nothing about the change.
    EXPECT_DOUBLE_EQ(bar->badgeScale(), 1);
    bar->setTicket(ticket.addItem(ticketItem(QStringLiteral("b"), ItemStatus::pending)),
                   QStringLiteral("Mesa 1 + Mesa 2"));
    // The badge's key carries its count, so 2 + 1 products are looked up as "cantidad-3".
    EXPECT_NE(bar->findChild<QWidget*>(QStringLiteral("cantidad-3")), nullptr);
    EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return bar->badgeScale() > 1; }))
        << "the count pops again";
    QTest::mouseClick(bar, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace tepali
