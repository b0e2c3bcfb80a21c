// Every dialog, sheet and page the demonstration opens, at the four sizes a till is used at, with
// the first inputs a person makes there: nothing may be cut off or out of reach when it opens or
// after an input, its primary controls (keys, what is typed, its actions and way out) must be in
// view without scrolling, every scroll area must show a whole row and none scroll inside another,
// no amount may be cut, nothing may move under the finger, no widget may be left without a window
// or a layout, no band of a phone's layer may show nothing, no control may hold a focus nobody gave
// it, Enter runs the layer's main action after every input, and a digit typed after every input goes
// into the field drawn focused, replacing only what is drawn selected. A person taps through
// the window at a control's middle, and looks once the screen came to rest.
//
// Screens covered (through the home shell, as a person reaches them):
//   pin, venta, venta-caja-cerrada, abrir-caja, opciones-plato, cobro, factura-sin-cliente,
//   cobro-dividido, cobro-parte-tarjeta, cliente, cliente-boleta, boleta, mesas,
//   elegir-mesa, detalle-plato, anular-plato, pin-supervisor, pin-supervisor-recibo, turno,
//   ingreso-efectivo, salida-efectivo, cierre-de-caja, firma-cierre, imprimir-cierre, historial-cajas,
//   recibos, detalle-recibo, anular-recibo, anular-recibo-dos-metodos, configuracion, impresora-red,
//   nueva-pestana, editar-pestana,
//   nombre-para-llevar, articulos.
//
// Screens not covered, and why:
//   - start-up's link screen, loading and failure pages, recovery sheet, business choice and reset
//     of data: a linked device's start-up; the demonstration starts signed out at the PIN page.
//   - the update banner, its layer and steps dialog: only a linked device is offered an update.
//   - the unlink dialogs, the document wait and the sync section's actions: a linked device's.
//   - the order-routing dialog: the demonstration has no printer to route orders to.
//   - the kitchen display's address dialog: the demonstration's settings offer no kitchen section.
//   - the kitchen reprint dialog: the ticket's menu offers it only with a printer to send to.

#include <functional>
#include <tuple>
#include <vector>

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/data/testing/inbox_samples.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/shell/testing/demo_shell_fixture.h"
#include "apps/tepali_pos/shell/testing/swept_backend.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/signature_stroke.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/input/focus_in_view.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/nav/app_shell.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::WidgetDriver;

/// The faults of today's screens, each as "screen/size/check «control»": one control at one size
/// and check. The list must shrink to empty: a fault listed here that is gone fails the sweep
/// until its line goes, and a fault not listed fails it at once.
const QSet<QString> kKnownFaults = {};

class SweepTest;

/// One input a person makes on a screen.
struct SweepInput {
    const char* name;
    std::function<void(SweepTest&)> act;
    /// The key of the control the input acts on, which a person scrolls into view before looking
    /// and acting.
    const char* reaches = nullptr;
    /// The keys of single controls the input is there to add or take away (a payment line, the
    /// rows a search hides): they and what lies after them may move. A key that ends in "*" names
    /// the first shown control whose key starts so (one whose id the demonstration makes anew).
    QStringList adds = {};
    /// Keys as `adds` that may move only on a phone, narrower than the shell's tablet width, where
    /// no room is kept empty for what comes and goes: from that width up the room is kept, and
    /// they stay where they are.
    QStringList addsOnPhones = {};
    /// The key of the control the answer to the input names (the control a refusal asks for), which
    /// must then be in view.
    const char* names = nullptr;
    /// The key of the field the input brings, which must then hold the focus, whole in view: what
    /// the person types next goes there.
    const char* focuses = nullptr;
};

/// A screen, how a person reaches it from the signed-in home, and the first inputs made there.
struct SweepScreen {
    const char* name;
    std::function<void(SweepTest&)> open;
    std::vector<SweepInput> inputs = {};
    /// Whether the cash is open before the worker signs in.
    bool cashOpen = true;
    /// Whether the worker signs in first (by PIN), and who.
    QString pin = QStringLiteral("7539");
};

const std::vector<SweepScreen>& sweptScreens();

/// The demonstration's shell at one of the swept sizes, driven through its window as a person
/// does: taps at a control's middle, once it is scrolled into view.
class SweepTest : public DemoShellTest {
public:
    SweepTest()
        : DemoShellTest(std::make_unique<test::SweptBackend>()) {}

    test::SweptBackend& backend() { return static_cast<test::SweptBackend&>(demo); }

    /// Taps the control `key` through the window once it shows, scrolled into view.
    void tap(const QString& key) {
        QWidget& target = driver.waitShown(key);
        driver.reach(target);
        driver.tapThrough(target);
    }

    /// Types `text` into the field `key`, or into the field inside the control `key`.
    void type(const QString& key, const QString& text) {
        QWidget& shown = driver.waitShown(key);
        QWidget* field = qobject_cast<QLineEdit*>(&shown) ? &shown : shown.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << key.toStdString();
        driver.reach(*field);
        driver.tapThrough(*field);
        QTest::keyClicks(field, text);
        WidgetDriver::settle();
    }

    /// Empties the field `key`, or the field inside the control `key`, as a person does: all of it
    /// selected, then erased.
    void empty(const QString& key) {
        QWidget& shown = driver.waitShown(key);
        QWidget* field = qobject_cast<QLineEdit*>(&shown) ? &shown : shown.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << key.toStdString();
        driver.reach(*field);
        driver.tapThrough(*field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        WidgetDriver::settle();
    }

    /// Creates the quick tab "Rápidos" with "Lomo saltado" on it, and leaves it selected.
    void createTab() {
        tap(QStringLiteral("nueva-pestana"));
        tap(QStringLiteral("crear-pestana"));
        tap(QStringLiteral("elegir-p-lomo"));
        tap(QStringLiteral("listo-platos"));
        driver.waitShown(QStringLiteral("editar-pestana"));
    }

    /// Taps a product of the catalogue and waits for it to land on the ticket.
    void addProduct(const QString& id) {
        tap(QStringLiteral("producto-") + id);
        ASSERT_TRUE(WidgetDriver::waitUntil([&] { return sale() && sale()->flights().inAir().isEmpty(); }));
        WidgetDriver::rest();
    }

    /// On a narrow window the ticket is a sheet of its own: opens it.
    void showTicket() {
        if (driver.isShown(QStringLiteral("ver-ticket"))) {
            tap(QStringLiteral("ver-ticket"));
            WidgetDriver::rest();
        }
    }

    /// Opens the payment sheet of a take-away ticket of `count` "Leche de tigre".
    void startCharge(int count = 1) {
        tap(QStringLiteral("modalidad-takeAway"));
        for (int i = 0; i < count; ++i) {
            addProduct(QStringLiteral("p-leche"));
        }
        showTicket();
        tap(QStringLiteral("continuar-con-el-pago"));
        driver.waitShown(QStringLiteral("hoja-cobro"));
    }

    /// Charges a ticket of one "Leche de tigre" in cash with a boleta, and closes its paper.
    void sellOne() {
        startCharge();
        tap(QStringLiteral("comprobante-boleta"));
        tap(QStringLiteral("cobrar"));
        tap(QStringLiteral("cerrar-papel"));
        driver.waitGone(QStringLiteral("cerrar-papel"));
    }

    /// Saves a ticket of one "Leche de tigre" on Mesa 1 and opens it again.
    void reopenMesa1() {
        addProduct(QStringLiteral("p-leche"));
        showTicket();
        tap(QStringLiteral("guardar-en-mesa"));
        tap(QStringLiteral("mesa-t-1"));
        driver.waitGone(QStringLiteral("elegir-mesa"));
        WidgetDriver::rest();
        tap(QStringLiteral("boton-mesas"));
        tap(QStringLiteral("mesa-t-1"));
        ASSERT_TRUE(WidgetDriver::waitUntil([&] { return sale() && !sale()->ticket().items().isEmpty(); }));
        WidgetDriver::rest();
        showTicket();
    }

    /// Opens the shown ticket's first line.
    void openFirstLine() {
        ASSERT_TRUE(sale() && !sale()->ticket().items().isEmpty());
        const QString key = QStringLiteral("linea-") + sale()->ticket().items().constFirst().id();
        QWidget& line = driver.waitShown(key);
        driver.reach(line);
        // Away from the buttons a ticket line holds.
        driver.tapThrough(line, QPoint(qMin(20, line.width() / 2), line.height() / 2));
    }

    /// Counts the cash and confirms, up to the signature page.
    void countCash() {
        tap(QStringLiteral("nav-shift"));
        tap(QStringLiteral("cerrar-caja"));
        tap(QStringLiteral("tecla-5"));
        tap(QStringLiteral("tecla-0"));
        tap(QStringLiteral("confirmar-monto"));
        driver.waitShown(QStringLiteral("lienzo-firma"));
    }

    void openSettingsSection(const QString& id) {
        tap(QStringLiteral("nav-settings"));
        tap(QStringLiteral("seccion-") + id);
    }

    SaleScreen* sale() const { return window.findChild<SaleScreen*>(); }

    /// The first shown key that starts with `prefix` and is none of `besides` (a key that holds an
    /// id the demonstration makes anew each run).
    QString shownKeyStarting(const QString& prefix, const QStringList& besides = {}) const {
        for (const QString& key : driver.shownKeys()) {
            if (key.startsWith(prefix) && !besides.contains(key)) {
                return key;
            }
        }
        ADD_FAILURE() << "no key starts with " << prefix.toStdString();
        return prefix;
    }

    /// Taps the first shown control whose key starts with `prefix`.
    void tapFirst(const QString& prefix, const QStringList& besides = {}) {
        tap(shownKeyStarting(prefix, besides));
    }

    /// Taps the first shown row of a list whose key starts with `prefix`.
    void tapRow(const QString& prefix) {
        ASSERT_TRUE(WidgetDriver::waitUntil([&] {
            const QStringList keys = driver.shownKeys();
            return std::any_of(keys.begin(), keys.end(),
                               [&](const QString& key) { return key.startsWith(prefix); });
        })) << prefix.toStdString();
        driver.tapThrough(driver.waitRow(shownKeyStarting(prefix)));
    }

    /// Taps the entry `key` of the menu that is open, through the menu's window.
    void tapMenuEntry(const QString& key) {
        for (QWidget* layer : driver.topLayers()) {
            auto* menu = qobject_cast<QMenu*>(layer);
            for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
                if (action->objectName() == key) {
                    driver.tapThrough(*menu, menu->actionGeometry(action).center());
                    return;
                }
            }
        }
        ADD_FAILURE() << "no open menu holds " << key.toStdString();
    }

    /// Opens the ticket's menu on Mesa 1's ticket.
    void openTicketMenu() {
        reopenMesa1();
        tap(QStringLiteral("mas-acciones-cuenta"));
        ASSERT_TRUE(WidgetDriver::waitUntil([&] {
            const QList<QWidget*> layers = driver.topLayers();
            return std::any_of(layers.begin(), layers.end(), [](const QWidget* layer) {
                return qobject_cast<const QMenu*>(layer) != nullptr;
            });
        }));
    }

    /// Sells a ticket of one "Leche de tigre" with the sale note, and opens its receipt.
    void openSaleNoteReceipt() {
        startCharge();
        tap(QStringLiteral("comprobante-nota_venta"));
        tap(QStringLiteral("cobrar"));
        if (driver.isShown(QStringLiteral("cerrar-papel"))) {
            tap(QStringLiteral("cerrar-papel"));
            driver.waitGone(QStringLiteral("cerrar-papel"));
        }
        tap(QStringLiteral("nav-receipts"));
        tapRow(QStringLiteral("recibo-"));
        driver.waitShown(QStringLiteral("emitir-comprobante"));
    }

    /// Adds the network printer "Cocina" at 192.168.1.50.
    void addPrinter() {
        openSettingsSection(QStringLiteral("printers"));
        tap(QStringLiteral("agregar-impresora-red"));
        type(QStringLiteral("ip-impresora"), QStringLiteral("192.168.1.50"));
        tap(QStringLiteral("guardar-impresora"));
        driver.waitGone(QStringLiteral("guardar-impresora"));
        // The message that says so passes over the printer's card.
        driver.waitGone(QStringLiteral("mensaje-flotante"));
    }

    /// Puts two bills on Mesa 3, as two devices without internet leave them, and opens it.
    void openTwoBills() {
        QList<Ticket> bills;
        for (const char* id : {"a", "b"}) {
            const QString bill = QString::fromLatin1(id);
            Ticket::Fields fields = test::dineIn(bill, {QStringLiteral("t-3")},
                                                 {test::lineOf(QStringLiteral("p-aji"), bill + u'1')})
                                        .fields();
            fields.needsReview = true;
            if (bill == QStringLiteral("b")) {
                fields.deviceId = QStringLiteral("caja-2");
            }
            bills.append(Ticket(fields));
        }
        data.restoreOperations(data.cash().cashSession(), std::nullopt, bills, {});
        WidgetDriver::settle();
        tap(QStringLiteral("boton-mesas"));
        tap(QStringLiteral("mesa-t-3"));
        driver.waitShown(QStringLiteral("cuenta-a"));
    }

    /// Switches the QR orders on with one order waiting.
    void seedQrOrder() {
        backend().qrOn = true;
        const QList<QrOrder> orders{test::ajiQrOrder(clock->now())};
        backend().demoQrOrders() = orders;
        data.inbox().updateQrInbox(orders);
        driver.waitShown(QStringLiteral("aviso-pedidos-qr"));
    }

    /// Switches the link orders on with one order waiting.
    void seedLinkOrder() {
        backend().actsLinked = true;
        backend().deliveryOn = true;
        const QList<DeliveryOrder> orders{test::ajiLinkOrder(clock->now())};
        backend().demoDeliveryOrders() = orders;
        data.inbox().updateDeliveryInbox(orders);
        driver.waitShown(QStringLiteral("aviso-pedidos-enlace"));
    }

    /// Opens the payment sheet and the discount dialog over it.
    void openDiscounts() {
        startCharge();
        tap(QStringLiteral("aplicar-descuento"));
        driver.waitShown(QStringLiteral("dialogo-descuento"));
    }

    /// Opens the payment sheet of a take-away ticket of one "Leche de tigre" and one "Chicha
    /// morada", split by products.
    void splitByProducts() {
        tap(QStringLiteral("modalidad-takeAway"));
        addProduct(QStringLiteral("p-leche"));
        tap(QStringLiteral("categoria-c-bebidas"));
        addProduct(QStringLiteral("p-chicha"));
        showTicket();
        tap(QStringLiteral("continuar-con-el-pago"));
        tap(QStringLiteral("comprobante-boleta"));
        tap(QStringLiteral("dividir-cuenta"));
        tap(QStringLiteral("dividir-productos"));
        driver.waitShown(shownKeyStarting(QStringLiteral("parte-linea-")));
    }

protected:
    virtual const SweepScreen& screen() const = 0;
    virtual QSize sweptSize() const = 0;
    QSize windowSize() const override { return sweptSize(); }

    /// Opens the swept screen from the signed-in home, and lets it come to rest.
    void openScreen() {
        const SweepScreen& shown = screen();
        if (shown.cashOpen) {
            const std::optional<PosWorker> nora = test::awaitTask(data.verifyPin(QStringLiteral("7539")));
            ASSERT_TRUE(nora);
            test::awaitTask(data.cash().openCash(Money(5000), *nora));
        }
        if (!shown.pin.isEmpty()) {
            test::typeDigits(&window, shown.pin);
            WidgetDriver::settle();
            ASSERT_TRUE(WidgetDriver::waitUntil([&] { return static_cast<bool>(data.worker()); }));
        }
        WidgetDriver::rest();
        shown.open(*this);
        WidgetDriver::rest();
    }

    /// Makes `input`, its control first scrolled into view, and lets the screen come to rest.
    void make(const SweepInput& input) {
        input.act(*this);
        WidgetDriver::rest();
    }

    /// The keys of the controls `input` adds or takes away, as shown before it.
    QStringList addedBy(const SweepInput& input) const {
        QStringList keys;
        const bool phone = sweptSize().width() < TepaliAppShell::kTabletWidth;
        for (const QString& key : phone ? input.adds + input.addsOnPhones : input.adds) {
            keys.append(key.endsWith(u'*') ? shownKeyStarting(key.chopped(1)) : key);
        }
        return keys;
    }

    /// Scrolls the control `input` acts on into view, as a person does before looking.
    void reachFor(const SweepInput& input) {
        if (input.reaches) {
            driver.reach(driver.waitShown(QString::fromLatin1(input.reaches)));
        }
    }

    /// Records the faults `check` found; a fault not in `kKnownFaults` fails the case.
    void judge(const QString& check, const QStringList& faults) {
        const QString prefix = QStringLiteral("%1/%2x%3/%4")
                                   .arg(QString::fromLatin1(screen().name))
                                   .arg(sweptSize().width())
                                   .arg(sweptSize().height())
                                   .arg(check);
        for (const QString& fault : faults) {
            // The control a fault names stands at its start, up to its key's end; an id the
            // demonstration makes anew each run is named by its kind.
            static const QRegularExpression madeId(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f-]{14,}"));
            const qsizetype keyEnd = fault.indexOf(u'»');
            QString control = keyEnd < 0 ? fault : fault.left(keyEnd + 1);
            control.replace(madeId, QStringLiteral("<id>"));
            const QString key = prefix + u' ' + control;
            const QString said = QStringLiteral("FAULT %1\n    %2").arg(prefix, fault);
            if (kKnownFaults.contains(key)) {
                known.append(said);
                seenKnown.insert(key);
            } else {
                ADD_FAILURE() << said.toStdString();
            }
        }
        for (const QString& listed : kKnownFaults) {
            if (listed.startsWith(prefix + u' ') && !seenKnown.contains(listed)) {
                ADD_FAILURE() << listed.toStdString() << " passes now: take it off the list of known faults";
            }
        }
    }

    /// Saves the window for review when TEPALI_SCREENSHOTS is set.
    void snap(const QString& step) {
        saveScreenshot(&window, QStringLiteral("barrido-%1-%2x%3-%4")
                                    .arg(QString::fromLatin1(screen().name))
                                    .arg(sweptSize().width())
                                    .arg(sweptSize().height())
                                    .arg(step));
    }

    /// The containment faults, and a window that a minimum size of its content holds wider or
    /// taller than the screen: on a phone the system would cut that content instead.
    QStringList containment() {
        QStringList faults = test::containmentFaults(driver);
        if (window.size() != windowSize()) {
            faults.append(QStringLiteral("the window is %1×%2 px, not the %3×%4 px of the screen")
                              .arg(window.width())
                              .arg(window.height())
                              .arg(windowSize().width())
                              .arg(windowSize().height()));
        }
        return faults;
    }

    /// What is wrong when the field `key` (or the field inside the control `key`) does not hold the
    /// focus whole in view.
    QStringList focusFaults(const QString& key) const {
        const QWidget& control = driver.child(key);
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || (focused != &control && !control.isAncestorOf(focused))) {
            const QString holder = !focused ? QStringLiteral("nothing")
                                   : focused->objectName().isEmpty()
                                       ? QString::fromLatin1(focused->metaObject()->className())
                                       : focused->objectName();
            return {QStringLiteral("«%1» does not hold the focus: %2 does").arg(key, holder)};
        }
        if (!isWholeInView(focused)) {
            return {QStringLiteral("«%1» holds the focus out of view").arg(key)};
        }
        return {};
    }

    /// Skips the case with the known faults it met, once every check passed or was known.
    void endCase() {
        if (!known.isEmpty()) {
            GTEST_SKIP() << "known faults, to be mended:\n" << known.join(u'\n').toStdString();
        }
    }

    /// Judges the layer on top after the input `step` (none when just opened), whose answer names
    /// the controls `named`.
    void judgeLayer(const QString& step, const QList<const QWidget*>& named = {}) {
        const QString after = step.isEmpty() ? QString() : u':' + step;
        judge(QStringLiteral("contenido") + after, containment());
        judge(QStringLiteral("primarios") + after, test::primaryControlFaults(driver, named));
        judge(QStringLiteral("desplazamiento") + after, test::scrollFaults(driver));
        judge(QStringLiteral("importes") + after, test::cutAmountFaults(driver));
        judge(QStringLiteral("sueltos") + after, test::strayWidgets());
        judge(QStringLiteral("foco") + after, test::strayFocusFaults(driver));
        if (sweptSize().width() < TepaliAppShell::kTabletWidth) {
            judge(QStringLiteral("vacio") + after, test::emptyBandFaults(driver));
        }
    }

    QStringList known;
    QSet<QString> seenKnown;
};

SweepInput tapping(const char* name, const char* key, QStringList adds = {}) {
    return {.name = name,
            .act = [key](SweepTest& t) { t.tap(QString::fromLatin1(key)); },
            .reaches = key,
            .adds = std::move(adds)};
}

/// `input` whose allowance holds only on a phone (see `SweepInput::addsOnPhones`).
SweepInput onPhones(SweepInput input) {
    input.addsOnPhones = std::move(input.adds);
    input.adds = {};
    return input;
}

/// `input`, which brings the field `key` into view with the focus.
SweepInput focusing(SweepInput input, const char* key) {
    input.focuses = key;
    return input;
}

SweepInput typing(const char* name, const char* key, const char* text) {
    return {.name = name,
            .act = [key, text](SweepTest& t) { t.type(QString::fromLatin1(key), QString::fromUtf8(text)); },
            .reaches = key};
}

/// A tap on `key` that the screen refuses, naming the control `named`.
SweepInput refusing(const char* name, const char* key, const char* named) {
    SweepInput input = tapping(name, key);
    input.names = named;
    return input;
}

/// Presses `key` on the window, as a keyboard does, for the focused control.
SweepInput pressing(const char* name, Qt::Key key) {
    return {.name = name, .act = [key](SweepTest& t) { t.driver.pressKey(key); }};
}

/// Taps the first control whose key starts with `prefix`.
SweepInput tappingFirst(const char* name, const char* prefix, QStringList adds = {}) {
    return {.name = name,
            .act = [prefix](SweepTest& t) { t.tapFirst(QString::fromLatin1(prefix)); },
            .adds = std::move(adds)};
}

/// A tap on a payment method: on a phone the received cash or the other method's note or Yape
/// section comes or goes with it, moving what follows.
SweepInput changingMethod(const char* name, const char* key) {
    return onPhones(tapping(name, key, {QStringLiteral("recibido"), QStringLiteral("otro-metodo")}));
}

/// A tap on a document kind: on a phone the customer's row comes or goes with it, moving what
/// follows.
SweepInput changingDocument(const char* name, const char* key) {
    return onPhones(tapping(name, key, {QStringLiteral("agregar-cliente")}));
}

const SweepInput kRaiseDishesToTwo{
    .name = "cantidad-2", .act = [](SweepTest& t) {
        QToolButton* plus = t.driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus();
        t.driver.reach(*plus);
        t.driver.tapThrough(*plus);
    }};

/// A name typed into `field`, then erased, then confirmed empty with `confirm` (step `refused`).
std::vector<SweepInput> naming(const char* field, const char* refused, const char* confirm) {
    return {typing("letra", field, "x"),
            {.name = "vaciar",
             .act = [field](SweepTest& t) { t.empty(QString::fromLatin1(field)); },
             .reaches = field},
            tapping(refused, confirm)};
}

/// The amount and the reason of a cash movement, the reason first refused, "Otro motivo" then left
/// empty and refused, and the movement registered.
const std::vector<SweepInput> kCashMovementInputs = {
    tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
    refusing("sin-motivo", "confirmar-monto", "motivos"), tapping("motivo", "motivo-1"),
    // On a phone the field for another reason comes in under the chips, pushing down what follows.
    onPhones(tapping("otro-motivo", "otro-motivo", {QStringLiteral("campo-motivo")})),
    refusing("otro-motivo-vacio", "confirmar-monto", "campo-motivo"), typing("letra", "campo-motivo", "x"),
    // Another reason after the free text: the field goes, and with it its focus.
    onPhones(tapping("otro-y-motivo", "motivo-1", {QStringLiteral("campo-motivo")})),
    tapping("registrar", "confirmar-monto")};

const std::vector<SweepScreen>& sweptScreens() {
    static const std::vector<SweepScreen> screens{
        {.name = "pin",
         .open = [](SweepTest& t) { t.driver.waitShown(QStringLiteral("pin-tecla-1")); },
         .inputs = {tapping("digito", "pin-tecla-1"),
                    {.name = "pin-equivocado",
                     .act = [](SweepTest& t) { t.typePin(QStringLiteral("000")); }}},
         .pin = {}},
        {.name = "venta",
         .open = [](SweepTest& t) { t.driver.waitShown(QStringLiteral("producto-p-leche")); },
         // On a phone the first line brings the ticket's bar in under the tabs, which rise by its
         // height: the grid gives way from its bottom rather than keep a band of nothing for it.
         .inputs = {{.name = "producto",
                     .act = [](SweepTest& t) { t.addProduct(QStringLiteral("p-leche")); },
                     .reaches = "producto-p-leche",
                     .addsOnPhones = {QStringLiteral("pestana-carta")}},
                    {.name = "cantidad-2",
                     .act = [](SweepTest& t) { t.addProduct(QStringLiteral("p-leche")); },
                     .reaches = "producto-p-leche"},
                    tapping("categoria", "categoria-c-fondos", {QStringLiteral("producto-p-ceviche")})}},
        {.name = "pestanas",
         .open = [](SweepTest& t) { t.createTab(); },
         .inputs = {tapping("carta", "pestana-carta", {QStringLiteral("producto-p-ceviche")}),
                    {.name = "pestana",
                     .act =
                         [](SweepTest& t) {
                             t.tapFirst(QStringLiteral("pestana-"),
                                        {QStringLiteral("pestana-carta"), QStringLiteral("pestana-vacia")});
                         },
                     .adds = {QStringLiteral("producto-p-ceviche")}}}},
        {.name = "elegir-platos",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nueva-pestana"));
                 t.tap(QStringLiteral("crear-pestana"));
                 t.driver.waitShown(QStringLiteral("listo-platos"));
             },
         .inputs = {tapping("plato", "elegir-p-lomo")}},
        {.name = "venta-caja-cerrada",
         .open = [](SweepTest& t) { t.driver.waitShown(QStringLiteral("abrir-caja")); },
         .cashOpen = false},
        {.name = "abrir-caja",
         .open = [](SweepTest& t) { t.tap(QStringLiteral("abrir-caja")); },
         .inputs = {tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
                    tapping("monto-rapido", "monto-rapido-50.00")},
         .cashOpen = false},
        {.name = "opciones-plato",
         .open =
             [](SweepTest& t) {
                 // On the smallest window the dish is below the fold until its category is chosen.
                 t.tap(QStringLiteral("categoria-c-fondos"));
                 t.tap(QStringLiteral("producto-p-lomo"));
             },
         .inputs = {tapping("confirmar-sin-termino", "agregar-producto"), tapping("opcion", "opcion-o-medio"),
                    kRaiseDishesToTwo, tapping("distinto", "modo-distinto")}},
        {.name = "cobro",
         .open = [](SweepTest& t) { t.startCharge(); },
         // On a phone the received cash goes with the cash and comes back with it, and the customer's
         // row with a boleta or a factura: what lies after them follows.
         .inputs = {onPhones(tapping("boleta", "comprobante-boleta", {QStringLiteral("agregar-cliente")})),
                    tapping("imprimir", "imprimir-recibo"),
                    onPhones(tapping("tarjeta", "metodo-tarjeta", {QStringLiteral("recibido")})),
                    onPhones(tapping("efectivo", "metodo-efectivo", {QStringLiteral("recibido")})),
                    tapping("rapido", "rapido-100.00"), typing("digito", "recibido", "2"),
                    onPhones(tapping("factura", "comprobante-factura", {QStringLiteral("agregar-cliente")})),
                    tapping("factura-rechazada", "cobrar")}},
        {.name = "cobro-metodos",
         .open = [](SweepTest& t) { t.startCharge(); },
         // Every method and every document in turn: from the tablet width up the method's room stays
         // at its largest and the customer's place is kept, so that nothing moves.
         .inputs = {changingMethod("yape", "metodo-yape"), changingMethod("plin", "metodo-plin"),
                    changingMethod("tarjeta", "metodo-tarjeta"),
                    changingMethod("transferencia", "metodo-transferencia"),
                    changingMethod("efectivo", "metodo-efectivo"),
                    changingDocument("boleta", "comprobante-boleta"),
                    changingDocument("factura", "comprobante-factura"),
                    changingDocument("nota-venta", "comprobante-nota_venta")}},
        {.name = "cobro-teclado",
         .open = [](SweepTest& t) { t.startCharge(); },
         .inputs = {onPhones(tapping("boleta", "comprobante-boleta", {QStringLiteral("agregar-cliente")})),
                    pressing("uno", Qt::Key_1), pressing("cero", Qt::Key_0),
                    pressing("otro-cero", Qt::Key_0)}},
        {.name = "factura-sin-cliente",
         .open = [](SweepTest& t) { t.startCharge(); },
         .inputs = {onPhones(tapping("factura", "comprobante-factura", {QStringLiteral("agregar-cliente")})),
                    refusing("factura-rechazada", "cobrar", "agregar-cliente")}},
        {.name = "cobro-dos-metodos",
         .open =
             [](SweepTest& t) {
                 t.startCharge(2);
                 t.tap(QStringLiteral("comprobante-boleta"));
             },
         .inputs = {focusing(tapping("dos-metodos", "pagar-dos-metodos", {QStringLiteral("monto")}), "monto"),
                    {.name = "monto",
                     .act =
                         [](SweepTest& t) {
                             t.empty(QStringLiteral("monto"));
                             t.type(QStringLiteral("monto"), QStringLiteral("20"));
                         },
                     .reaches = "monto",
                     // The quick amounts follow the amount typed.
                     .adds = {QStringLiteral("rapido-*")}},
                    // More cash than the part: the change shows beside the button that takes the part.
                    typing("recibido", "recibido", "50"),
                    tapping("primer-pago", "cobrar", {QStringLiteral("quitar-pago-1")}),
                    onPhones(tapping("tarjeta", "metodo-tarjeta", {QStringLiteral("recibido")}))}},
        {.name = "cobro-parte-tarjeta",
         .open =
             [](SweepTest& t) {
                 t.startCharge(2);
                 t.tap(QStringLiteral("comprobante-boleta"));
             },
         // A part paid by card: its line comes above the amount, which the sheet writes anew.
         .inputs = {focusing(tapping("dos-metodos", "pagar-dos-metodos", {QStringLiteral("monto")}), "monto"),
                    onPhones(tapping("tarjeta", "metodo-tarjeta", {QStringLiteral("recibido")})),
                    // The main button names the part typed ("Agregar S/ 10.00 y seguir"): on a phone's
                    // bar it is as wide as that label.
                    {.name = "monto",
                     .act = [](SweepTest& t) { t.type(QStringLiteral("monto"), QStringLiteral("10")); },
                     .reaches = "monto",
                     .addsOnPhones = {QStringLiteral("cobrar")}},
                    tapping("pago-tarjeta", "cobrar", {QStringLiteral("quitar-pago-1")})}},
        {.name = "cobro-dividido",
         .open =
             [](SweepTest& t) {
                 t.startCharge(2);
                 t.tap(QStringLiteral("comprobante-boleta"));
             },
         .inputs = {tapping("dividir", "dividir-cuenta", {QStringLiteral("dividir-sin")}),
                    tapping("mas-partes", "mas-partes"),
                    onPhones(tapping("tarjeta", "metodo-tarjeta", {QStringLiteral("recibido")})),
                    tapping("primer-pago", "cobrar", {QStringLiteral("quitar-pago-1")}),
                    tapping("segundo-pago", "cobrar", {QStringLiteral("quitar-pago-2")})}},
        {.name = "por-productos",
         .open = [](SweepTest& t) { t.splitByProducts(); },
         // A line ticked gives the part an amount, and on a phone the quick amounts come under the
         // received cash.
         .inputs = {onPhones(tappingFirst("linea", "parte-linea-", {QStringLiteral("montos-rapidos")})),
                    tapping("primer-pago", "cobrar",
                            {QStringLiteral("parte-linea-*"), QStringLiteral("quitar-pago-1")})}},
        {.name = "descuento",
         .open = [](SweepTest& t) { t.openDiscounts(); },
         // On a phone the discount's lines come into the sheet's header, pushing down what follows.
         .inputs = {onPhones(tappingFirst("elegir", "descuento-", {QStringLiteral("lineas-descuento")}))}},
        {.name = "descuento-esc",
         .open = [](SweepTest& t) { t.openDiscounts(); },
         .inputs = {pressing("esc", Qt::Key_Escape)}},
        {.name = "cliente",
         .open =
             [](SweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-factura"));
                 // In sight with the customer's place, so that a person sees it when the customer comes.
                 t.driver.reach(t.driver.waitShown(QStringLiteral("imprimir-recibo")));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         // The customer takes the place of "Agregar cliente" in the sheet, and what follows it makes
         // room for the customer's box.
         .inputs = {refusing("usar-vacio", "cliente-usar", "cliente-documento"),
                    typing("digito", "cliente-documento", "2"),
                    typing("ruc", "cliente-documento", "0123456786"), tapping("buscar", "cliente-buscar"),
                    refusing("usar-sin-razon-social", "cliente-usar", "cliente-nombre"),
                    typing("razon-social", "cliente-nombre", "Tepali SAC"),
                    typing("direccion", "cliente-direccion", "Av. Jose Larco 1232, Miraflores"),
                    onPhones(tapping("usar", "cliente-usar", {QStringLiteral("agregar-cliente")}))}},
        {.name = "cliente-cancelar",
         .open =
             [](SweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-factura"));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         .inputs = {tapping("cancelar", "cancelar-dialogo")}},
        {.name = "cliente-boleta",
         .open =
             [](SweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-boleta"));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         .inputs = {refusing("usar-vacio", "cliente-usar", "cliente-documento")}},
        {.name = "boleta",
         .open =
             [](SweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-boleta"));
                 t.tap(QStringLiteral("cobrar"));
                 t.driver.waitShown(QStringLiteral("cerrar-papel"));
             }},
        {.name = "mesas",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("boton-mesas"));
                 t.driver.waitShown(QStringLiteral("hoja-mesas"));
             }},
        {.name = "elegir-mesa",
         .open =
             [](SweepTest& t) {
                 t.addProduct(QStringLiteral("p-leche"));
                 t.showTicket();
                 t.tap(QStringLiteral("guardar-en-mesa"));
                 t.driver.waitShown(QStringLiteral("elegir-mesa"));
             },
         // Saved, the ticket leaves the screen with its bar, and the tabs go down into its room.
         .inputs = {onPhones(tapping("mesa", "mesa-t-1", {QStringLiteral("pestana-carta")}))}},
        {.name = "detalle-plato",
         .open =
             [](SweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.driver.waitShown(QStringLiteral("detalle-plato"));
             }},
        {.name = "anular-plato",
         .open =
             [](SweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.tap(QStringLiteral("anular-plato"));
                 t.driver.waitShown(QStringLiteral("confirmar-anulacion"));
             },
         .inputs = {refusing("confirmar-vacio", "confirmar-anulacion", "motivos"),
                    tapping("motivo", "motivo-2"),
                    onPhones(tapping("otro-motivo", "otro-motivo", {QStringLiteral("campo-motivo")})),
                    refusing("otro-motivo-vacio", "confirmar-anulacion", "campo-motivo"),
                    typing("letra", "campo-motivo", "x"),
                    onPhones(tapping("otro-y-motivo", "motivo-2", {QStringLiteral("campo-motivo")}))}},
        {.name = "pin-supervisor",
         .open =
             [](SweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.tap(QStringLiteral("anular-plato"));
                 t.tap(QStringLiteral("motivo-2"));
                 t.tap(QStringLiteral("confirmar-anulacion"));
                 t.driver.waitShown(QStringLiteral("pin-tecla-1"));
             },
         .inputs = {tapping("digito", "pin-tecla-1"),
                    {.name = "pin-equivocado",
                     .act = [](SweepTest& t) { t.typePin(QStringLiteral("416")); }}},
         .pin = QStringLiteral("8052")},
        {.name = "pin-supervisor-recibo",
         // A cashier reprinting a receipt: a longer question, three lines on a phone, over the pad.
         .open =
             [](SweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tapThrough(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.tap(QStringLiteral("reimprimir-recibo"));
                 t.driver.waitShown(QStringLiteral("pin-tecla-1"));
             },
         .inputs = {tapping("digito", "pin-tecla-1")},
         .pin = QStringLiteral("9416")},
        {.name = "turno",
         .open = [](SweepTest& t) { t.tap(QStringLiteral("nav-shift")); },
         // The first movement adds its card under the report: the page grows past the window.
         .inputs = {{.name = "entrada",
                     .act =
                         [](SweepTest& t) {
                             t.tap(QStringLiteral("entrada-efectivo"));
                             t.tap(QStringLiteral("tecla-5"));
                             t.tap(QStringLiteral("motivo-1"));
                             t.tap(QStringLiteral("confirmar-monto"));
                             t.driver.waitShown(QStringLiteral("tarjeta-movimientos"));
                         },
                     .reaches = "entrada-efectivo",
                     .adds = {QStringLiteral("tarjeta-movimientos")}}}},
        {.name = "ingreso-efectivo",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("entrada-efectivo"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = kCashMovementInputs},
        {.name = "salida-efectivo",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("salida-efectivo"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = kCashMovementInputs},
        {.name = "cierre-de-caja",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("cerrar-caja"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = {tapping("digito", "tecla-8"), tapping("digito-2", "tecla-0")}},
        {.name = "firma-cierre",
         .open = [](SweepTest& t) { t.countCash(); },
         .inputs = {tapping("sin-firma", "firmar-cierre"),
                    {.name = "firma",
                     .act =
                         [](SweepTest& t) {
                             test::drawSignature(t.driver.find(QStringLiteral("lienzo-firma")));
                             WidgetDriver::settle();
                         }}}},
        {.name = "imprimir-cierre",
         .open =
             [](SweepTest& t) {
                 t.countCash();
                 test::drawSignature(t.driver.find(QStringLiteral("lienzo-firma")));
                 WidgetDriver::settle();
                 t.tap(QStringLiteral("firmar-cierre"));
                 t.driver.waitShown(QStringLiteral("no-imprimir-cierre"));
             }},
        {.name = "historial-cajas",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("historial-cajas"));
                 t.driver.waitShown(QStringLiteral("actualizar-historial"));
             },
         .inputs = {tapping("actualizar", "actualizar-historial")}},
        {.name = "recibos",
         .open =
             [](SweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
             }},
        {.name = "detalle-recibo",
         .open =
             [](SweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tapThrough(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.driver.waitShown(QStringLiteral("anular-recibo"));
             }},
        {.name = "anular-recibo",
         .open =
             [](SweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tapThrough(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.tap(QStringLiteral("anular-recibo"));
                 t.driver.waitShown(QStringLiteral("confirmar-anulacion"));
             },
         .inputs = {refusing("confirmar-vacio", "confirmar-anulacion", "motivos"),
                    tapping("motivo", "motivo-1"),
                    onPhones(tapping("otro-motivo", "otro-motivo", {QStringLiteral("campo-motivo")})),
                    typing("letra", "campo-motivo", "x"),
                    onPhones(tapping("otro-y-motivo", "motivo-1", {QStringLiteral("campo-motivo")}))}},
        {.name = "anular-recibo-dos-metodos",
         // The refund names both methods, each on a line of its own, and says how each goes back.
         .open =
             [](SweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("pagar-dos-metodos"));
                 t.type(QStringLiteral("monto"), QStringLiteral("10"));
                 t.tap(QStringLiteral("cobrar"));
                 t.tap(QStringLiteral("metodo-tarjeta"));
                 t.tap(QStringLiteral("cobrar"));
                 if (t.driver.isShown(QStringLiteral("cerrar-papel"))) {
                     t.tap(QStringLiteral("cerrar-papel"));
                     t.driver.waitGone(QStringLiteral("cerrar-papel"));
                 }
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tapThrough(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.tap(QStringLiteral("anular-recibo"));
                 t.driver.waitShown(QStringLiteral("confirmar-anulacion"));
             },
         .inputs = {refusing("confirmar-vacio", "confirmar-anulacion", "motivos")}},
        {.name = "configuracion", .open = [](SweepTest& t) { t.tap(QStringLiteral("nav-settings")); }},
        {.name = "impresoras",
         .open = [](SweepTest& t) { t.openSettingsSection(QStringLiteral("printers")); }},
        {.name = "cambiar-impresora",
         .open =
             [](SweepTest& t) {
                 t.addPrinter();
                 t.tapFirst(QStringLiteral("cambiar-"), {QStringLiteral("cambiar-trabajador")});
                 t.driver.waitShown(QStringLiteral("guardar-impresora"));
             },
         // The printer's card tells what was changed: its line of details may grow.
         .inputs = {tapping("cortador", "corta-papel"),
                    tapping("guardar", "guardar-impresora", {QStringLiteral("detalle-de-*")})}},
        {.name = "impresora-bluetooth",
         .open =
             [](SweepTest& t) {
                 t.openSettingsSection(QStringLiteral("printers"));
                 t.tap(QStringLiteral("agregar-impresora-bluetooth"));
                 t.driver.waitShown(QStringLiteral("guardar-impresora"));
             },
         .inputs = {tapping("guardar-sin-impresora", "guardar-impresora"),
                    tapping("cortador", "corta-papel")}},
        {.name = "impresora-windows",
         .open =
             [](SweepTest& t) {
                 t.backend().actsLinked = true;
                 t.openSettingsSection(QStringLiteral("printers"));
                 t.tap(QStringLiteral("agregar-impresora-windows"));
                 t.driver.waitShown(QStringLiteral("guardar-impresora"));
             },
         .inputs = {tapping("guardar-sin-impresora", "guardar-impresora"),
                    tapping("cortador", "corta-papel")}},
        {.name = "stock",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-items"));
                 t.tap(QStringLiteral("cambiar-stock-p-chicha"));
                 t.driver.waitShown(QStringLiteral("guardar-stock"));
             },
         .inputs = {tappingFirst("modo", "modo-stock-"), tapping("guardar", "guardar-stock")}},
        {.name = "informe-caja",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("historial-cajas"));
                 t.tapFirst(QStringLiteral("caja-"));
                 t.driver.waitShown(QStringLiteral("reporte-de-caja"));
             }},
        {.name = "emitir-comprobante",
         .open =
             [](SweepTest& t) {
                 t.openSaleNoteReceipt();
                 t.tap(QStringLiteral("emitir-comprobante"));
                 t.driver.waitShown(QStringLiteral("emitir-confirmar"));
             },
         .inputs = {tappingFirst("boleta", "emitir-b")}},
        {.name = "anulacion-fiscal",
         .open =
             [](SweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tapThrough(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.tap(QStringLiteral("anular-recibo"));
                 t.tap(QStringLiteral("motivo-1"));
                 t.tap(QStringLiteral("confirmar-anulacion"));
                 t.driver.waitShown(QStringLiteral("anulacion-fiscal"));
             }},
        {.name = "eliminar-pestana",
         .open =
             [](SweepTest& t) {
                 t.createTab();
                 t.tap(QStringLiteral("editar-pestana"));
                 t.tap(QStringLiteral("eliminar-pestana"));
                 t.driver.waitShown(QStringLiteral("confirmar-eliminar-pestana"));
             }},
        {.name = "ticket",
         .open =
             [](SweepTest& t) {
                 t.addProduct(QStringLiteral("p-leche"));
                 t.showTicket();
             },
         .inputs = {tapping("cantidad-2", "cantidad-mas")}},
        {.name = "menu-cuenta",
         .open = [](SweepTest& t) { t.openTicketMenu(); },
         .inputs = {{.name = "mover",
                     .act = [](SweepTest& t) { t.tapMenuEntry(QStringLiteral("mover-mesa")); }}}},
        {.name = "mover-mesa",
         .open =
             [](SweepTest& t) {
                 t.openTicketMenu();
                 t.tapMenuEntry(QStringLiteral("mover-mesa"));
                 t.driver.waitShown(QStringLiteral("elegir-mesa"));
             },
         .inputs = {tapping("mesa", "mesa-t-2")}},
        {.name = "unir-mesa",
         .open =
             [](SweepTest& t) {
                 t.openTicketMenu();
                 t.tapMenuEntry(QStringLiteral("unir-mesa"));
                 t.driver.waitShown(QStringLiteral("elegir-mesa"));
             },
         .inputs = {tapping("mesa", "mesa-t-2")}},
        {.name = "cuentas-mesa",
         .open = [](SweepTest& t) { t.openTwoBills(); },
         // The bill opened brings the ticket's bar, and the tabs rise over it.
         .inputs = {onPhones(tapping("cuenta", "cuenta-b", {QStringLiteral("pestana-carta")}))}},
        {.name = "caja-cerrada",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("producto-p-leche"));
                 t.driver.waitShown(QStringLiteral("alerta-caja"));
             },
         .cashOpen = false,
         .pin = QStringLiteral("8052")},
        {.name = "buscar",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("buscar-producto"));
                 t.driver.waitShown(QStringLiteral("buscar-venta"));
             },
         .inputs = {{.name = "letra",
                     .act =
                         [](SweepTest& t) { t.type(QStringLiteral("buscar-venta"), QStringLiteral("lo")); },
                     .reaches = "buscar-venta",
                     .adds = {QStringLiteral("producto-p-ceviche")}}}},
        {.name = "pedidos-qr",
         .open = [](SweepTest& t) { t.seedQrOrder(); },
         .inputs = {tapping("ver", "aviso-pedidos-qr-ver")},
         .pin = QStringLiteral("8052")},
        {.name = "pedidos-enlace",
         .open = [](SweepTest& t) { t.seedLinkOrder(); },
         .inputs = {tapping("ver", "aviso-pedidos-enlace-ver")}},
        {.name = "impresora-red",
         .open =
             [](SweepTest& t) {
                 t.openSettingsSection(QStringLiteral("printers"));
                 t.tap(QStringLiteral("agregar-impresora-red"));
                 t.driver.waitShown(QStringLiteral("guardar-impresora"));
             },
         .inputs = {tapping("guardar-vacio", "guardar-impresora"), typing("digito", "ip-impresora", "1"),
                    tapping("cortador", "corta-papel")}},
        {.name = "nueva-pestana",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("nueva-pestana"));
                 t.driver.waitShown(QStringLiteral("crear-pestana"));
             },
         .inputs = naming("nombre-nueva-pestana", "crear-vacio", "crear-pestana")},
        {.name = "editar-pestana",
         .open =
             [](SweepTest& t) {
                 t.createTab();
                 t.tap(QStringLiteral("editar-pestana"));
                 t.driver.waitShown(QStringLiteral("guardar-pestana"));
             },
         .inputs = naming("nombre-pestana", "guardar-vacio", "guardar-pestana")},
        {.name = "nombre-para-llevar",
         .open =
             [](SweepTest& t) {
                 t.tap(QStringLiteral("modalidad-takeAway"));
                 t.addProduct(QStringLiteral("p-leche"));
                 t.showTicket();
                 t.tap(QStringLiteral("nombre-cliente-llevar"));
                 t.driver.waitShown(QStringLiteral("guardar-nombre-cliente"));
             },
         .inputs = {typing("letra", "campo-nombre-cliente", "x")}},
        {.name = "articulos",
         .open = [](SweepTest& t) { t.tap(QStringLiteral("nav-items")); },
         .inputs = {{.name = "letra",
                     .act =
                         [](SweepTest& t) { t.type(QStringLiteral("buscar-articulo"), QStringLiteral("a")); },
                     .reaches = "buscar-articulo",
                     .adds = {QStringLiteral("disponible-p-leche")}}}},
    };
    return screens;
}

const QSize kSweptSizes[] = {{360, 640}, {420, 800}, {800, 600}, {1280, 800}};

QString sizeName(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString screenName(int index) {
    QString name = QString::fromLatin1(sweptScreens().at(index).name);
    name.replace(u'-', u'_');
    return name;
}

/// Every screen at every size: its look when opened and after each input.
class ScreenSweepTest : public SweepTest, public ::testing::WithParamInterface<std::tuple<int, QSize>> {
protected:
    const SweepScreen& screen() const override { return sweptScreens().at(std::get<0>(GetParam())); }
    QSize sweptSize() const override { return std::get<1>(GetParam()); }
};

TEST_P(ScreenSweepTest, NothingIsCutOffMovesOrIsLeftBehind) {
    openScreen();
    if (HasFatalFailure()) {
        return;
    }
    snap(QStringLiteral("0"));
    judgeLayer(QString());
    for (const SweepInput& input : screen().inputs) {
        const QString step = QString::fromLatin1(input.name);
        reachFor(input);
        const test::StillnessCheck still(driver, addedBy(input));
        const QWidget* focusBefore = QApplication::focusWidget();
        make(input);
        if (HasFatalFailure()) {
            return;
        }
        snap(step);
        QList<const QWidget*> named;
        if (input.names) {
            named.append(&driver.child(QString::fromLatin1(input.names)));
            // The sentence that says why is read with what it names: red marks alone do not say it.
            const QWidget& layer = driver.topLayer();
            for (const QString& key : driver.shownKeys()) {
                const auto* said = key.startsWith(QStringLiteral("error-"))
                                       ? qobject_cast<const QLabel*>(&driver.child(key))
                                       : nullptr;
                if (said && !said->text().isEmpty() && layer.isAncestorOf(said)) {
                    named.append(said);
                }
            }
        }
        // A field the input opened and gave the focus is shown to the person as well.
        QList<const QWidget*> opened = named;
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            field && field != focusBefore) {
            opened.append(field);
        }
        judge(QStringLiteral("quieto:") + step, still.moved(opened));
        if (input.focuses) {
            judge(QStringLiteral("foco:") + step, focusFaults(QString::fromLatin1(input.focuses)));
        }
        judgeLayer(step, named);
    }
    endCase();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenSweepTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(sweptScreens().size())),
                                            ::testing::ValuesIn(kSweptSizes)),
                         [](const ::testing::TestParamInfo<std::tuple<int, QSize>>& swept) {
                             return QStringLiteral("%1_%2")
                                 .arg(screenName(std::get<0>(swept.param)),
                                      sizeName(std::get<1>(swept.param)))
                                 .toStdString();
                         });

/// A screen at a size with the first `inputs` of its inputs made.
struct SweepStep {
    int screen;
    QSize size;
    int inputs;
};

/// Every screen at every size opened afresh for each of its inputs, judged once the input is made
/// by a check that acts (a key pressed, with all it does), so each input has a screen of its own.
class StepSweepTest : public SweepTest, public ::testing::WithParamInterface<SweepStep> {
protected:
    const SweepScreen& screen() const override { return sweptScreens().at(GetParam().screen); }
    QSize sweptSize() const override { return GetParam().size; }

    /// Opens the screen and makes its first inputs; answers the step's name, empty when a step failed.
    QString makeInputs() {
        openScreen();
        if (HasFatalFailure()) {
            return {};
        }
        const int made = GetParam().inputs;
        for (int i = 0; i < made; ++i) {
            const SweepInput& input = screen().inputs.at(i);
            reachFor(input);
            make(input);
            if (HasFatalFailure()) {
                return {};
            }
        }
        return made == 0 ? QStringLiteral("0") : QString::fromLatin1(screen().inputs.at(made - 1).name);
    }
};

/// After the input, Enter runs the main action of the layer on top, wherever the input put the focus.
class EnterSweepTest : public StepSweepTest {};

TEST_P(EnterSweepTest, EnterRunsTheMainAction) {
    const QString step = makeInputs();
    if (step.isEmpty()) {
        return;
    }
    judge(QStringLiteral("enter:") + step, test::enterFaults(driver));
    endCase();
}

/// After the input, the field the screen draws focused and selected is the one a digit typed then
/// goes into and replaces (`nextKeyFaults`).
class DigitSweepTest : public StepSweepTest {};

TEST_P(DigitSweepTest, TheScreenShowsWhereADigitGoes) {
    const QString step = makeInputs();
    if (step.isEmpty()) {
        return;
    }
    judge(QStringLiteral("digito:") + step, test::nextKeyFaults(driver));
    endCase();
}

std::vector<SweepStep> sweepSteps() {
    std::vector<SweepStep> steps;
    for (int screen = 0; screen < static_cast<int>(sweptScreens().size()); ++screen) {
        for (const QSize size : kSweptSizes) {
            for (int made = 0; made <= static_cast<int>(sweptScreens().at(screen).inputs.size()); ++made) {
                steps.push_back({screen, size, made});
            }
        }
    }
    return steps;
}

std::string stepName(const ::testing::TestParamInfo<SweepStep>& step) {
    return QStringLiteral("%1_%2_%3")
        .arg(screenName(step.param.screen), sizeName(step.param.size))
        .arg(step.param.inputs)
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryInput, EnterSweepTest, ::testing::ValuesIn(sweepSteps()), stepName);
INSTANTIATE_TEST_SUITE_P(EveryInput, DigitSweepTest, ::testing::ValuesIn(sweepSteps()), stepName);

} // namespace
} // namespace tepali
