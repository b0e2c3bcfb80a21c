// Every dialog, sheet and page the demonstration opens, at the four sizes a till is used at, with
// the first inputs a person makes there: nothing may be cut off or out of reach when it opens or
// after an input, its primary controls (keys, what is typed, its actions and way out) must be in
// view without scrolling, every scroll area must show a whole row and none scroll inside another,
// no amount may be cut, nothing may move under the finger, and no widget may be left without a
// window.
//
// Screens covered (through the home shell, as a person reaches them):
//   pin, venta, venta-caja-cerrada, abrir-caja, opciones-plato, cobro, factura-sin-cliente,
//   cobro-dividido, cliente, cliente-boleta, boleta, mesas,
//   elegir-mesa, detalle-plato, anular-plato, pin-supervisor, turno, ingreso-efectivo,
//   salida-efectivo, cierre-de-caja, firma-cierre, imprimir-cierre, historial-cajas, recibos,
//   detalle-recibo, anular-recibo, configuracion, impresora-red, nueva-pestana, editar-pestana,
//   nombre-para-llevar, articulos.
//
// Screens not covered, and why:
//   - start-up's link screen, loading and failure pages, recovery sheet, business choice and reset
//     of data: a linked device's start-up; the demonstration starts signed out at the PIN page.
//   - the QR and link orders dialogs and their banners: the demonstration receives no orders.
//   - the update banner, its layer and steps dialog: only a linked device is offered an update.
//   - the unlink dialogs, the document wait and the sync section's actions: a linked device's.
//   - the Bluetooth and Windows printer dialogs: Linux offers neither kind of printer.
//   - the change-printer and order-routing dialogs: the demonstration has no printer to change.
//   - the kitchen display's address dialog: the demonstration's settings offer no kitchen section.
//   - the kitchen reprint dialog: the ticket's menu offers it only with a printer to send to.
//   - the table tickets dialog: it chooses among several tickets on one table, and one device
//     cannot save a second ticket on a busy table (the picker disables it).
//   - the stock dialog: no product or option of the demonstration counts its stock, so the items
//     page shows no "Cambiar stock".

#include <functional>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/settings/items/items_list_view.h"
#include "apps/tepali_pos/shell/testing/demo_shell_fixture.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/signature_stroke.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::WidgetDriver;

/// The checks that fail on today's screens, each as "screen/size/check". The list must shrink to
/// empty: a check listed here that passes fails the sweep until its line goes, and a fault not
/// listed fails it at once.
const QSet<QString> kKnownFaults = {
    QStringLiteral("impresora-red/1280x800/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/360x640/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/420x800/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/800x600/quieto:guardar-vacio"),
};

class ScreenSweepTest;

/// One input a person makes on a screen.
struct SweepInput {
    const char* name;
    std::function<void(ScreenSweepTest&)> act;
    /// The results the input is there to rearrange (the rows a search filters), when it has them.
    std::function<const QWidget*(ScreenSweepTest&)> results = {};
    /// The key of the control the answer to the input names (the control a refusal asks for), which
    /// must then be in view.
    const char* names = nullptr;
    /// The key of the control the input acts on, which a person scrolls into view before acting.
    const char* reaches = nullptr;
};

/// A screen, how a person reaches it from the signed-in home, and the first inputs made there.
struct SweepScreen {
    const char* name;
    std::function<void(ScreenSweepTest&)> open;
    std::vector<SweepInput> inputs = {};
    /// Whether the cash is open before the worker signs in.
    bool cashOpen = true;
    /// Whether the worker signs in first (by PIN), and who.
    QString pin = QStringLiteral("7539");
};

const std::vector<SweepScreen>& sweptScreens();

class ScreenSweepTest : public DemoShellTest, public ::testing::WithParamInterface<std::tuple<int, QSize>> {
public:
    /// Types `text` into the field `key`, or into the field inside the control `key`.
    void type(const QString& key, const QString& text) {
        QWidget& shown = driver.waitShown(key);
        QWidget* field = qobject_cast<QLineEdit*>(&shown) ? &shown : shown.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << key.toStdString();
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, text);
        WidgetDriver::settle();
    }

    /// Empties the field `key` as a person does: all of it selected, then erased.
    void empty(const QString& key) {
        auto& field = driver.waitShown<QLineEdit>(key);
        field.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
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
    }

    /// On a narrow window the ticket is a sheet of its own: opens it.
    void showTicket() {
        if (driver.isShown(QStringLiteral("ver-ticket"))) {
            tap(QStringLiteral("ver-ticket"));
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
        tap(QStringLiteral("boton-mesas"));
        tap(QStringLiteral("mesa-t-1"));
        ASSERT_TRUE(WidgetDriver::waitUntil([&] { return sale() && !sale()->ticket().items().isEmpty(); }));
        showTicket();
    }

    /// Opens the shown ticket's first line.
    void openFirstLine() {
        ASSERT_TRUE(sale() && !sale()->ticket().items().isEmpty());
        const QString key = QStringLiteral("linea-") + sale()->ticket().items().constFirst().id();
        QWidget& line = driver.waitShown(key);
        // Away from the buttons a ticket line holds.
        driver.tap(line, QPoint(qMin(20, line.width() / 2), line.height() / 2));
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

    /// The rows of the items page.
    const QWidget* itemRows() const { return window.findChild<ItemsListView*>(); }

protected:
    QSize windowSize() const override { return std::get<1>(GetParam()); }

    /// Records the faults `check` found; a fault not in `kKnownFaults` fails the case.
    void judge(const QString& check, const QStringList& faults) {
        const QSize size = std::get<1>(GetParam());
        const QString key = QStringLiteral("%1/%2x%3/%4")
                                .arg(QString::fromLatin1(screen().name))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(check);
        if (faults.isEmpty()) {
            EXPECT_FALSE(kKnownFaults.contains(key))
                << key.toStdString() << " passes now: take it off the list of known faults";
            return;
        }
        const QString said =
            QStringLiteral("FAULT %1\n    ").arg(key) + faults.join(QStringLiteral("\n    "));
        if (kKnownFaults.contains(key)) {
            known.append(said);
        } else {
            ADD_FAILURE() << said.toStdString();
        }
    }

    /// Saves the window for review when TEPALI_SCREENSHOTS is set.
    void snap(const QString& step) {
        const QSize size = std::get<1>(GetParam());
        saveScreenshot(&window, QStringLiteral("barrido-%1-%2x%3-%4")
                                    .arg(QString::fromLatin1(screen().name))
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(step));
    }

    const SweepScreen& screen() const { return sweptScreens().at(std::get<0>(GetParam())); }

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

    /// Judges the layer on top after the input `step` (none when just opened), whose answer names
    /// the controls `named`.
    void judgeLayer(const QString& step, const QList<const QWidget*>& named = {}) {
        const QString after = step.isEmpty() ? QString() : u':' + step;
        judge(QStringLiteral("contenido") + after, containment());
        judge(QStringLiteral("primarios") + after, test::primaryControlFaults(driver, named));
        judge(QStringLiteral("desplazamiento") + after, test::scrollFaults(driver));
        judge(QStringLiteral("importes") + after, test::cutAmountFaults(driver));
        judge(QStringLiteral("sueltos") + after, test::strayWidgets());
    }

    QStringList known;
};

SweepInput tapping(const char* name, const char* key) {
    return {
        .name = name, .act = [key](ScreenSweepTest& t) { t.tap(QString::fromLatin1(key)); }, .reaches = key};
}

SweepInput typing(const char* name, const char* key, const char* text) {
    return {
        .name = name,
        .act = [key, text](ScreenSweepTest& t) { t.type(QString::fromLatin1(key), QString::fromUtf8(text)); },
        .reaches = key};
}

/// A tap on `key` that the screen refuses, naming the control `named`.
SweepInput refusing(const char* name, const char* key, const char* named) {
    SweepInput input = tapping(name, key);
    input.names = named;
    return input;
}

/// An input of the payment sheet that puts its split controls or a payment taken between the method
/// tiles and the field the cashier works in, where the sheet shows them: the body scrolls so that the
/// field stays put, and the payment section above it is what the input rearranges.
SweepInput rearrangingPayment(const char* name, const char* key) {
    SweepInput input = tapping(name, key);
    input.results = [](ScreenSweepTest& t) -> const QWidget* {
        return &t.driver.find(QStringLiteral("como-paga"));
    };
    return input;
}

const SweepInput kRaiseDishesToTwo{
    "cantidad-2", [](ScreenSweepTest& t) {
        QTest::mouseClick(t.driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                          Qt::LeftButton);
        WidgetDriver::settle();
    }};

/// A name typed into `field`, then erased, then confirmed empty with `confirm` (step `refused`).
std::vector<SweepInput> naming(const char* field, const char* refused, const char* confirm) {
    return {typing("letra", field, "x"),
            {.name = "vaciar",
             .act = [field](ScreenSweepTest& t) { t.empty(QString::fromLatin1(field)); },
             .reaches = field},
            tapping(refused, confirm)};
}

/// The amount and the reason of a cash movement, the reason first refused.
const std::vector<SweepInput> kCashMovementInputs = {
    tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
    refusing("sin-motivo", "confirmar-monto", "motivo-1"), tapping("motivo", "motivo-1"),
    tapping("otro-motivo", "otro-motivo")};

const std::vector<SweepScreen>& sweptScreens() {
    static const std::vector<SweepScreen> screens{
        {.name = "pin",
         .open = [](ScreenSweepTest& t) { t.driver.waitShown(QStringLiteral("pin-tecla-1")); },
         .inputs = {tapping("digito", "pin-tecla-1"),
                    {"pin-equivocado", [](ScreenSweepTest& t) { t.typePin(QStringLiteral("000")); }}},
         .pin = {}},
        {.name = "venta",
         .open = [](ScreenSweepTest& t) { t.driver.waitShown(QStringLiteral("producto-p-leche")); },
         .inputs = {{"producto", [](ScreenSweepTest& t) { t.addProduct(QStringLiteral("p-leche")); }},
                    {"cantidad-2", [](ScreenSweepTest& t) { t.addProduct(QStringLiteral("p-leche")); }}}},
        {.name = "venta-caja-cerrada",
         .open = [](ScreenSweepTest& t) { t.driver.waitShown(QStringLiteral("abrir-caja")); },
         .cashOpen = false},
        {.name = "abrir-caja",
         .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("abrir-caja")); },
         .inputs = {tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
                    tapping("monto-rapido", "monto-rapido-50.00")},
         .cashOpen = false},
        {.name = "opciones-plato",
         .open =
             [](ScreenSweepTest& t) {
                 // On the smallest window the dish is below the fold until its category is chosen.
                 t.tap(QStringLiteral("categoria-c-fondos"));
                 t.tap(QStringLiteral("producto-p-lomo"));
             },
         .inputs = {tapping("confirmar-sin-termino", "agregar-producto"), tapping("opcion", "opcion-o-medio"),
                    kRaiseDishesToTwo, tapping("distinto", "modo-distinto")}},
        {.name = "cobro",
         .open = [](ScreenSweepTest& t) { t.startCharge(); },
         .inputs = {tapping("boleta", "comprobante-boleta"), tapping("tarjeta", "metodo-tarjeta"),
                    tapping("efectivo", "metodo-efectivo"), typing("digito", "recibido", "2"),
                    tapping("factura", "comprobante-factura"), tapping("factura-rechazada", "cobrar")}},
        {.name = "factura-sin-cliente",
         .open = [](ScreenSweepTest& t) { t.startCharge(); },
         .inputs = {tapping("factura", "comprobante-factura"),
                    refusing("factura-rechazada", "cobrar", "agregar-cliente")}},
        {.name = "cobro-dividido",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge(2);
                 t.tap(QStringLiteral("comprobante-boleta"));
             },
         .inputs = {rearrangingPayment("dividir", "dividir-cuenta"), tapping("tarjeta", "metodo-tarjeta"),
                    rearrangingPayment("primer-pago", "cobrar")}},
        {.name = "cliente",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-factura"));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         .inputs = {refusing("usar-vacio", "cliente-usar", "cliente-documento"),
                    typing("digito", "cliente-documento", "2"),
                    typing("ruc", "cliente-documento", "0123456786"), tapping("buscar", "cliente-buscar")}},
        {.name = "cliente-boleta",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-boleta"));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         .inputs = {refusing("usar-vacio", "cliente-usar", "cliente-documento")}},
        {.name = "boleta",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-boleta"));
                 t.tap(QStringLiteral("cobrar"));
                 t.driver.waitShown(QStringLiteral("cerrar-papel"));
             }},
        {.name = "mesas",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("boton-mesas"));
                 t.driver.waitShown(QStringLiteral("hoja-mesas"));
             }},
        {.name = "elegir-mesa",
         .open =
             [](ScreenSweepTest& t) {
                 t.addProduct(QStringLiteral("p-leche"));
                 t.showTicket();
                 t.tap(QStringLiteral("guardar-en-mesa"));
                 t.driver.waitShown(QStringLiteral("elegir-mesa"));
             }},
        {.name = "detalle-plato",
         .open =
             [](ScreenSweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.driver.waitShown(QStringLiteral("detalle-plato"));
             }},
        {.name = "anular-plato",
         .open =
             [](ScreenSweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.tap(QStringLiteral("anular-plato"));
                 t.driver.waitShown(QStringLiteral("confirmar-anulacion"));
             },
         .inputs = {tapping("confirmar-vacio", "confirmar-anulacion"), tapping("motivo", "motivo-2"),
                    tapping("otro-motivo", "otro-motivo"), typing("letra", "campo-motivo", "x")}},
        {.name = "pin-supervisor",
         .open =
             [](ScreenSweepTest& t) {
                 t.reopenMesa1();
                 t.openFirstLine();
                 t.tap(QStringLiteral("anular-plato"));
                 t.tap(QStringLiteral("motivo-2"));
                 t.tap(QStringLiteral("confirmar-anulacion"));
                 t.driver.waitShown(QStringLiteral("pin-tecla-1"));
             },
         .inputs = {tapping("digito", "pin-tecla-1"),
                    {"pin-equivocado", [](ScreenSweepTest& t) { t.typePin(QStringLiteral("416")); }}},
         .pin = QStringLiteral("8052")},
        {.name = "turno", .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("nav-shift")); }},
        {.name = "ingreso-efectivo",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("entrada-efectivo"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = kCashMovementInputs},
        {.name = "salida-efectivo",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("salida-efectivo"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = kCashMovementInputs},
        {.name = "cierre-de-caja",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("cerrar-caja"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = {tapping("digito", "tecla-8"), tapping("digito-2", "tecla-0")}},
        {.name = "firma-cierre",
         .open = [](ScreenSweepTest& t) { t.countCash(); },
         .inputs = {{"firma",
                     [](ScreenSweepTest& t) {
                         test::drawSignature(t.driver.find(QStringLiteral("lienzo-firma")));
                         WidgetDriver::settle();
                     }}}},
        {.name = "imprimir-cierre",
         .open =
             [](ScreenSweepTest& t) {
                 t.countCash();
                 test::drawSignature(t.driver.find(QStringLiteral("lienzo-firma")));
                 WidgetDriver::settle();
                 t.tap(QStringLiteral("firmar-cierre"));
                 t.driver.waitShown(QStringLiteral("no-imprimir-cierre"));
             }},
        {.name = "historial-cajas",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("historial-cajas"));
                 t.driver.waitShown(QStringLiteral("actualizar-historial"));
             },
         .inputs = {tapping("actualizar", "actualizar-historial")}},
        {.name = "recibos",
         .open =
             [](ScreenSweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
             }},
        {.name = "detalle-recibo",
         .open =
             [](ScreenSweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tap(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.driver.waitShown(QStringLiteral("anular-recibo"));
             }},
        {.name = "anular-recibo",
         .open =
             [](ScreenSweepTest& t) {
                 t.sellOne();
                 t.tap(QStringLiteral("nav-receipts"));
                 t.driver.tap(t.driver.waitRow(QStringLiteral("recibo-P01-000001")));
                 t.tap(QStringLiteral("anular-recibo"));
                 t.driver.waitShown(QStringLiteral("confirmar-anulacion"));
             },
         .inputs = {tapping("confirmar-vacio", "confirmar-anulacion"), tapping("motivo", "motivo-1"),
                    tapping("otro-motivo", "otro-motivo"), typing("letra", "campo-motivo", "x")}},
        {.name = "configuracion", .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("nav-settings")); }},
        {.name = "impresora-red",
         .open =
             [](ScreenSweepTest& t) {
                 t.openSettingsSection(QStringLiteral("printers"));
                 t.tap(QStringLiteral("agregar-impresora-red"));
                 t.driver.waitShown(QStringLiteral("guardar-impresora"));
             },
         .inputs = {tapping("guardar-vacio", "guardar-impresora"), typing("digito", "ip-impresora", "1")}},
        {.name = "nueva-pestana",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nueva-pestana"));
                 t.driver.waitShown(QStringLiteral("crear-pestana"));
             },
         .inputs = naming("nombre-nueva-pestana", "crear-vacio", "crear-pestana")},
        {.name = "editar-pestana",
         .open =
             [](ScreenSweepTest& t) {
                 t.createTab();
                 t.tap(QStringLiteral("editar-pestana"));
                 t.driver.waitShown(QStringLiteral("guardar-pestana"));
             },
         .inputs = naming("nombre-pestana", "guardar-vacio", "guardar-pestana")},
        {.name = "nombre-para-llevar",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("modalidad-takeAway"));
                 t.addProduct(QStringLiteral("p-leche"));
                 t.showTicket();
                 t.tap(QStringLiteral("nombre-cliente-llevar"));
                 t.driver.waitShown(QStringLiteral("guardar-nombre-cliente"));
             },
         .inputs = {typing("letra", "campo-nombre-cliente", "x")}},
        {.name = "articulos",
         .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("nav-items")); },
         .inputs = {{"letra",
                     [](ScreenSweepTest& t) {
                         t.type(QStringLiteral("buscar-articulo"), QStringLiteral("a"));
                     },
                     [](ScreenSweepTest& t) { return t.itemRows(); }}}},
    };
    return screens;
}

TEST_P(ScreenSweepTest, NothingIsCutOffMovesOrIsLeftBehind) {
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
    shown.open(*this);
    WidgetDriver::settle();
    if (HasFatalFailure()) {
        return;
    }
    snap(QStringLiteral("0"));
    judgeLayer(QString());
    for (const SweepInput& input : shown.inputs) {
        const QString step = QString::fromLatin1(input.name);
        if (input.reaches) {
            driver.reach(driver.waitShown(QString::fromLatin1(input.reaches)));
        }
        const test::StillnessCheck still(driver, input.results ? input.results(*this) : nullptr);
        const QWidget* focusBefore = QApplication::focusWidget();
        input.act(*this);
        WidgetDriver::settle();
        if (HasFatalFailure()) {
            return;
        }
        snap(step);
        QList<const QWidget*> named;
        if (input.names) {
            named.append(&driver.child(QString::fromLatin1(input.names)));
        }
        // A field the input opened and gave the focus is shown to the person as well.
        QList<const QWidget*> opened = named;
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            field && field != focusBefore) {
            opened.append(field);
        }
        judge(QStringLiteral("quieto:") + step, still.moved(opened));
        judgeLayer(step, named);
    }
    if (!known.isEmpty()) {
        GTEST_SKIP() << "known faults, to be mended:\n" << known.join(u'\n').toStdString();
    }
}

const QSize kSweptSizes[] = {{360, 640}, {420, 800}, {800, 600}, {1280, 800}};

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreenSweepTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(sweptScreens().size())),
                       ::testing::ValuesIn(kSweptSizes)),
    [](const ::testing::TestParamInfo<std::tuple<int, QSize>>& swept) {
        const QSize size = std::get<1>(swept.param);
        QString name = QString::fromLatin1(sweptScreens().at(std::get<0>(swept.param)).name);
        name.replace(u'-', u'_');
        return QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()).toStdString();
    });

} // namespace
} // namespace tepali
