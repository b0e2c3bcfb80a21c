// Every dialog, sheet and page the demonstration opens, at the four sizes a till is used at, with
// the first inputs a person makes there: nothing may be cut off or out of reach when it opens or
// after an input, nothing may move under the finger, and no widget may be left without a window.
//
// Screens covered (through the home shell, as a person reaches them):
//   pin, venta, abrir-caja, opciones-plato, cobro, cobro-dividido, cliente, boleta, mesas,
//   elegir-mesa, detalle-plato, anular-plato, pin-supervisor, turno, ingreso-efectivo,
//   salida-efectivo, cierre-de-caja, firma-cierre, imprimir-cierre, historial-cajas, recibos,
//   detalle-recibo, anular-recibo, configuracion, impresora-red, articulos.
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
//   - the kitchen reprint and table tickets dialogs, the new-tab dialog and the tab editor, the
//     take-away name and the stock dialogs: not reached yet by this sweep.

#include <functional>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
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
    QStringLiteral("abrir-caja/1280x800/contenido"),
    QStringLiteral("abrir-caja/1280x800/contenido:confirmar-vacio"),
    QStringLiteral("abrir-caja/1280x800/contenido:digito"),
    QStringLiteral("abrir-caja/1280x800/contenido:monto-rapido"),
    QStringLiteral("abrir-caja/360x640/contenido"),
    QStringLiteral("abrir-caja/360x640/contenido:confirmar-vacio"),
    QStringLiteral("abrir-caja/360x640/contenido:digito"),
    QStringLiteral("abrir-caja/360x640/contenido:monto-rapido"),
    QStringLiteral("abrir-caja/420x800/contenido"),
    QStringLiteral("abrir-caja/420x800/contenido:confirmar-vacio"),
    QStringLiteral("abrir-caja/420x800/contenido:digito"),
    QStringLiteral("abrir-caja/420x800/contenido:monto-rapido"),
    QStringLiteral("abrir-caja/800x600/contenido"),
    QStringLiteral("abrir-caja/800x600/contenido:confirmar-vacio"),
    QStringLiteral("abrir-caja/800x600/contenido:digito"),
    QStringLiteral("abrir-caja/800x600/contenido:monto-rapido"),
    QStringLiteral("anular-plato/1280x800/contenido"),
    QStringLiteral("anular-plato/1280x800/contenido:confirmar-vacio"),
    QStringLiteral("anular-plato/1280x800/contenido:letra"),
    QStringLiteral("anular-plato/1280x800/contenido:motivo"),
    QStringLiteral("anular-plato/1280x800/contenido:otro-motivo"),
    QStringLiteral("anular-plato/360x640/contenido"),
    QStringLiteral("anular-plato/360x640/contenido:confirmar-vacio"),
    QStringLiteral("anular-plato/360x640/contenido:letra"),
    QStringLiteral("anular-plato/360x640/contenido:motivo"),
    QStringLiteral("anular-plato/360x640/contenido:otro-motivo"),
    QStringLiteral("anular-plato/420x800/contenido"),
    QStringLiteral("anular-plato/420x800/contenido:confirmar-vacio"),
    QStringLiteral("anular-plato/420x800/contenido:letra"),
    QStringLiteral("anular-plato/420x800/contenido:motivo"),
    QStringLiteral("anular-plato/420x800/contenido:otro-motivo"),
    QStringLiteral("anular-plato/800x600/contenido"),
    QStringLiteral("anular-plato/800x600/contenido:confirmar-vacio"),
    QStringLiteral("anular-plato/800x600/contenido:letra"),
    QStringLiteral("anular-plato/800x600/contenido:motivo"),
    QStringLiteral("anular-plato/800x600/contenido:otro-motivo"),
    QStringLiteral("anular-recibo/1280x800/contenido"),
    QStringLiteral("anular-recibo/1280x800/contenido:confirmar-vacio"),
    QStringLiteral("anular-recibo/1280x800/contenido:letra"),
    QStringLiteral("anular-recibo/1280x800/contenido:motivo"),
    QStringLiteral("anular-recibo/1280x800/contenido:otro-motivo"),
    QStringLiteral("anular-recibo/360x640/contenido"),
    QStringLiteral("anular-recibo/360x640/contenido:confirmar-vacio"),
    QStringLiteral("anular-recibo/360x640/contenido:letra"),
    QStringLiteral("anular-recibo/360x640/contenido:motivo"),
    QStringLiteral("anular-recibo/360x640/contenido:otro-motivo"),
    QStringLiteral("anular-recibo/420x800/contenido"),
    QStringLiteral("anular-recibo/420x800/contenido:confirmar-vacio"),
    QStringLiteral("anular-recibo/420x800/contenido:letra"),
    QStringLiteral("anular-recibo/420x800/contenido:motivo"),
    QStringLiteral("anular-recibo/420x800/contenido:otro-motivo"),
    QStringLiteral("anular-recibo/800x600/contenido"),
    QStringLiteral("anular-recibo/800x600/contenido:confirmar-vacio"),
    QStringLiteral("anular-recibo/800x600/contenido:letra"),
    QStringLiteral("anular-recibo/800x600/contenido:motivo"),
    QStringLiteral("anular-recibo/800x600/contenido:otro-motivo"),
    QStringLiteral("articulos/1280x800/contenido"),
    QStringLiteral("articulos/1280x800/contenido:letra"),
    QStringLiteral("articulos/1280x800/quieto:letra"),
    QStringLiteral("articulos/360x640/contenido"),
    QStringLiteral("articulos/360x640/contenido:letra"),
    QStringLiteral("articulos/360x640/quieto:letra"),
    QStringLiteral("articulos/420x800/contenido"),
    QStringLiteral("articulos/420x800/contenido:letra"),
    QStringLiteral("articulos/420x800/quieto:letra"),
    QStringLiteral("articulos/800x600/contenido"),
    QStringLiteral("articulos/800x600/contenido:letra"),
    QStringLiteral("articulos/800x600/quieto:letra"),
    QStringLiteral("cierre-de-caja/1280x800/contenido"),
    QStringLiteral("cierre-de-caja/1280x800/contenido:digito"),
    QStringLiteral("cierre-de-caja/1280x800/contenido:digito-2"),
    QStringLiteral("cierre-de-caja/360x640/contenido"),
    QStringLiteral("cierre-de-caja/360x640/contenido:digito"),
    QStringLiteral("cierre-de-caja/360x640/contenido:digito-2"),
    QStringLiteral("cierre-de-caja/420x800/contenido"),
    QStringLiteral("cierre-de-caja/420x800/contenido:digito"),
    QStringLiteral("cierre-de-caja/420x800/contenido:digito-2"),
    QStringLiteral("cierre-de-caja/800x600/contenido"),
    QStringLiteral("cierre-de-caja/800x600/contenido:digito"),
    QStringLiteral("cierre-de-caja/800x600/contenido:digito-2"),
    QStringLiteral("cliente/1280x800/contenido"),
    QStringLiteral("cliente/1280x800/contenido:digito"),
    QStringLiteral("cliente/1280x800/contenido:usar-vacio"),
    QStringLiteral("cliente/360x640/contenido"),
    QStringLiteral("cliente/360x640/contenido:digito"),
    QStringLiteral("cliente/360x640/contenido:usar-vacio"),
    QStringLiteral("cliente/420x800/contenido"),
    QStringLiteral("cliente/420x800/contenido:digito"),
    QStringLiteral("cliente/420x800/contenido:usar-vacio"),
    QStringLiteral("cliente/800x600/contenido"),
    QStringLiteral("cliente/800x600/contenido:digito"),
    QStringLiteral("cliente/800x600/contenido:usar-vacio"),
    QStringLiteral("cobro-dividido/1280x800/contenido"),
    QStringLiteral("cobro-dividido/1280x800/contenido:dividir"),
    QStringLiteral("cobro-dividido/1280x800/contenido:primer-pago"),
    QStringLiteral("cobro-dividido/1280x800/contenido:tarjeta"),
    QStringLiteral("cobro-dividido/360x640/contenido"),
    QStringLiteral("cobro-dividido/360x640/contenido:dividir"),
    QStringLiteral("cobro-dividido/360x640/contenido:primer-pago"),
    QStringLiteral("cobro-dividido/360x640/contenido:tarjeta"),
    QStringLiteral("cobro-dividido/420x800/contenido"),
    QStringLiteral("cobro-dividido/420x800/contenido:dividir"),
    QStringLiteral("cobro-dividido/420x800/contenido:primer-pago"),
    QStringLiteral("cobro-dividido/420x800/contenido:tarjeta"),
    QStringLiteral("cobro-dividido/800x600/contenido"),
    QStringLiteral("cobro-dividido/800x600/contenido:dividir"),
    QStringLiteral("cobro-dividido/800x600/contenido:primer-pago"),
    QStringLiteral("cobro-dividido/800x600/contenido:tarjeta"),
    QStringLiteral("cobro/1280x800/contenido"),
    QStringLiteral("cobro/1280x800/contenido:boleta"),
    QStringLiteral("cobro/1280x800/contenido:digito"),
    QStringLiteral("cobro/1280x800/contenido:efectivo"),
    QStringLiteral("cobro/1280x800/contenido:factura"),
    QStringLiteral("cobro/1280x800/contenido:factura-rechazada"),
    QStringLiteral("cobro/1280x800/contenido:tarjeta"),
    QStringLiteral("cobro/360x640/contenido"),
    QStringLiteral("cobro/360x640/contenido:boleta"),
    QStringLiteral("cobro/360x640/contenido:digito"),
    QStringLiteral("cobro/360x640/contenido:efectivo"),
    QStringLiteral("cobro/360x640/contenido:factura"),
    QStringLiteral("cobro/360x640/contenido:factura-rechazada"),
    QStringLiteral("cobro/360x640/contenido:tarjeta"),
    QStringLiteral("cobro/420x800/contenido"),
    QStringLiteral("cobro/420x800/contenido:boleta"),
    QStringLiteral("cobro/420x800/contenido:digito"),
    QStringLiteral("cobro/420x800/contenido:efectivo"),
    QStringLiteral("cobro/420x800/contenido:factura"),
    QStringLiteral("cobro/420x800/contenido:factura-rechazada"),
    QStringLiteral("cobro/420x800/contenido:tarjeta"),
    QStringLiteral("cobro/800x600/contenido"),
    QStringLiteral("cobro/800x600/contenido:boleta"),
    QStringLiteral("cobro/800x600/contenido:digito"),
    QStringLiteral("cobro/800x600/contenido:efectivo"),
    QStringLiteral("cobro/800x600/contenido:factura"),
    QStringLiteral("cobro/800x600/contenido:factura-rechazada"),
    QStringLiteral("cobro/800x600/contenido:tarjeta"),
    QStringLiteral("configuracion/1280x800/contenido"),
    QStringLiteral("configuracion/800x600/contenido"),
    QStringLiteral("detalle-plato/1280x800/contenido"),
    QStringLiteral("detalle-plato/360x640/contenido"),
    QStringLiteral("detalle-plato/420x800/contenido"),
    QStringLiteral("detalle-plato/800x600/contenido"),
    QStringLiteral("detalle-recibo/360x640/contenido"),
    QStringLiteral("detalle-recibo/420x800/contenido"),
    QStringLiteral("elegir-mesa/1280x800/contenido"),
    QStringLiteral("elegir-mesa/360x640/contenido"),
    QStringLiteral("elegir-mesa/420x800/contenido"),
    QStringLiteral("elegir-mesa/800x600/contenido"),
    QStringLiteral("historial-cajas/360x640/contenido"),
    QStringLiteral("historial-cajas/360x640/contenido:actualizar"),
    QStringLiteral("impresora-red/1280x800/contenido"),
    QStringLiteral("impresora-red/1280x800/contenido:digito"),
    QStringLiteral("impresora-red/1280x800/contenido:guardar-vacio"),
    QStringLiteral("impresora-red/1280x800/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/360x640/contenido"),
    QStringLiteral("impresora-red/360x640/contenido:digito"),
    QStringLiteral("impresora-red/360x640/contenido:guardar-vacio"),
    QStringLiteral("impresora-red/360x640/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/420x800/contenido"),
    QStringLiteral("impresora-red/420x800/contenido:digito"),
    QStringLiteral("impresora-red/420x800/contenido:guardar-vacio"),
    QStringLiteral("impresora-red/420x800/quieto:guardar-vacio"),
    QStringLiteral("impresora-red/800x600/contenido"),
    QStringLiteral("impresora-red/800x600/contenido:digito"),
    QStringLiteral("impresora-red/800x600/contenido:guardar-vacio"),
    QStringLiteral("impresora-red/800x600/quieto:guardar-vacio"),
    QStringLiteral("imprimir-cierre/1280x800/contenido"),
    QStringLiteral("imprimir-cierre/360x640/contenido"),
    QStringLiteral("imprimir-cierre/420x800/contenido"),
    QStringLiteral("imprimir-cierre/800x600/contenido"),
    QStringLiteral("ingreso-efectivo/1280x800/contenido"),
    QStringLiteral("ingreso-efectivo/1280x800/contenido:confirmar-vacio"),
    QStringLiteral("ingreso-efectivo/1280x800/contenido:digito"),
    QStringLiteral("ingreso-efectivo/1280x800/contenido:motivo"),
    QStringLiteral("ingreso-efectivo/1280x800/contenido:otro-motivo"),
    QStringLiteral("ingreso-efectivo/360x640/contenido"),
    QStringLiteral("ingreso-efectivo/360x640/contenido:confirmar-vacio"),
    QStringLiteral("ingreso-efectivo/360x640/contenido:digito"),
    QStringLiteral("ingreso-efectivo/360x640/contenido:motivo"),
    QStringLiteral("ingreso-efectivo/360x640/contenido:otro-motivo"),
    QStringLiteral("ingreso-efectivo/420x800/contenido"),
    QStringLiteral("ingreso-efectivo/420x800/contenido:confirmar-vacio"),
    QStringLiteral("ingreso-efectivo/420x800/contenido:digito"),
    QStringLiteral("ingreso-efectivo/420x800/contenido:motivo"),
    QStringLiteral("ingreso-efectivo/420x800/contenido:otro-motivo"),
    QStringLiteral("ingreso-efectivo/800x600/contenido"),
    QStringLiteral("ingreso-efectivo/800x600/contenido:confirmar-vacio"),
    QStringLiteral("ingreso-efectivo/800x600/contenido:digito"),
    QStringLiteral("ingreso-efectivo/800x600/contenido:motivo"),
    QStringLiteral("ingreso-efectivo/800x600/contenido:otro-motivo"),
    QStringLiteral("mesas/1280x800/contenido"),
    QStringLiteral("mesas/360x640/contenido"),
    QStringLiteral("mesas/420x800/contenido"),
    QStringLiteral("mesas/800x600/contenido"),
    QStringLiteral("opciones-plato/1280x800/contenido:cantidad-2"),
    QStringLiteral("opciones-plato/1280x800/contenido:distinto"),
    QStringLiteral("opciones-plato/1280x800/quieto:confirmar-sin-termino"),
    QStringLiteral("opciones-plato/1280x800/quieto:distinto"),
    QStringLiteral("opciones-plato/1280x800/quieto:opcion"),
    QStringLiteral("opciones-plato/360x640/contenido:cantidad-2"),
    QStringLiteral("opciones-plato/360x640/contenido:distinto"),
    QStringLiteral("opciones-plato/360x640/quieto:confirmar-sin-termino"),
    QStringLiteral("opciones-plato/360x640/quieto:distinto"),
    QStringLiteral("opciones-plato/360x640/quieto:opcion"),
    QStringLiteral("opciones-plato/420x800/contenido:cantidad-2"),
    QStringLiteral("opciones-plato/420x800/contenido:distinto"),
    QStringLiteral("opciones-plato/420x800/quieto:confirmar-sin-termino"),
    QStringLiteral("opciones-plato/420x800/quieto:distinto"),
    QStringLiteral("opciones-plato/420x800/quieto:opcion"),
    QStringLiteral("opciones-plato/800x600/contenido:cantidad-2"),
    QStringLiteral("opciones-plato/800x600/contenido:distinto"),
    QStringLiteral("opciones-plato/800x600/quieto:confirmar-sin-termino"),
    QStringLiteral("opciones-plato/800x600/quieto:distinto"),
    QStringLiteral("opciones-plato/800x600/quieto:opcion"),
    QStringLiteral("pin-supervisor/1280x800/contenido"),
    QStringLiteral("pin-supervisor/1280x800/contenido:digito"),
    QStringLiteral("pin-supervisor/1280x800/contenido:pin-equivocado"),
    QStringLiteral("pin-supervisor/360x640/contenido"),
    QStringLiteral("pin-supervisor/360x640/contenido:digito"),
    QStringLiteral("pin-supervisor/360x640/contenido:pin-equivocado"),
    QStringLiteral("pin-supervisor/420x800/contenido"),
    QStringLiteral("pin-supervisor/420x800/contenido:digito"),
    QStringLiteral("pin-supervisor/420x800/contenido:pin-equivocado"),
    QStringLiteral("pin-supervisor/800x600/contenido"),
    QStringLiteral("pin-supervisor/800x600/contenido:digito"),
    QStringLiteral("pin-supervisor/800x600/contenido:pin-equivocado"),
    QStringLiteral("recibos/1280x800/contenido"),
    QStringLiteral("recibos/360x640/contenido"),
    QStringLiteral("recibos/420x800/contenido"),
    QStringLiteral("recibos/800x600/contenido"),
    QStringLiteral("salida-efectivo/1280x800/contenido"),
    QStringLiteral("salida-efectivo/1280x800/contenido:confirmar-vacio"),
    QStringLiteral("salida-efectivo/1280x800/contenido:digito"),
    QStringLiteral("salida-efectivo/1280x800/contenido:motivo"),
    QStringLiteral("salida-efectivo/1280x800/contenido:otro-motivo"),
    QStringLiteral("salida-efectivo/360x640/contenido"),
    QStringLiteral("salida-efectivo/360x640/contenido:confirmar-vacio"),
    QStringLiteral("salida-efectivo/360x640/contenido:digito"),
    QStringLiteral("salida-efectivo/360x640/contenido:motivo"),
    QStringLiteral("salida-efectivo/360x640/contenido:otro-motivo"),
    QStringLiteral("salida-efectivo/420x800/contenido"),
    QStringLiteral("salida-efectivo/420x800/contenido:confirmar-vacio"),
    QStringLiteral("salida-efectivo/420x800/contenido:digito"),
    QStringLiteral("salida-efectivo/420x800/contenido:motivo"),
    QStringLiteral("salida-efectivo/420x800/contenido:otro-motivo"),
    QStringLiteral("salida-efectivo/800x600/contenido"),
    QStringLiteral("salida-efectivo/800x600/contenido:confirmar-vacio"),
    QStringLiteral("salida-efectivo/800x600/contenido:digito"),
    QStringLiteral("salida-efectivo/800x600/contenido:motivo"),
    QStringLiteral("salida-efectivo/800x600/contenido:otro-motivo"),
    QStringLiteral("turno/1280x800/contenido"),
    QStringLiteral("turno/360x640/contenido"),
    QStringLiteral("turno/800x600/contenido"),
    QStringLiteral("venta/1280x800/contenido"),
    QStringLiteral("venta/1280x800/contenido:cantidad-2"),
    QStringLiteral("venta/1280x800/contenido:producto"),
    QStringLiteral("venta/360x640/contenido"),
    QStringLiteral("venta/360x640/contenido:cantidad-2"),
    QStringLiteral("venta/360x640/contenido:producto"),
    QStringLiteral("venta/360x640/quieto:producto"),
    QStringLiteral("venta/420x800/contenido"),
    QStringLiteral("venta/420x800/contenido:cantidad-2"),
    QStringLiteral("venta/420x800/contenido:producto"),
    QStringLiteral("venta/420x800/quieto:producto"),
    QStringLiteral("venta/800x600/contenido"),
    QStringLiteral("venta/800x600/contenido:cantidad-2"),
    QStringLiteral("venta/800x600/contenido:producto"),
};

struct QuietAlarm : QrAlarm {
    void start() override {}
    void stop() override {}
};

class ScreenSweepTest;

/// One input a person makes on a screen.
struct SweepInput {
    const char* name;
    std::function<void(ScreenSweepTest&)> act;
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

class ScreenSweepTest : public PosThemedTest, public ::testing::WithParamInterface<std::tuple<int, QSize>> {
public:
    void tap(const QString& key) { driver.tap(driver.waitShown(key)); }

    /// Types `text` into the field `key`, or into the field inside the control `key`.
    void type(const QString& key, const QString& text) {
        QWidget& shown = driver.waitShown(key);
        QWidget* field = qobject_cast<QLineEdit*>(&shown) ? &shown : shown.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr) << key.toStdString();
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(field, text);
        WidgetDriver::settle();
    }

    void typePin(const QString& pin) {
        for (const QChar digit : pin) {
            tap(QStringLiteral("pin-tecla-") + digit);
        }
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

protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        flow = new PosFlow(data, alarm);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(flow);
        window.resize(std::get<1>(GetParam()));
        window.show();
        QApplication::setActiveWindow(&window);
        WidgetDriver::settle();
    }

    void TearDown() override {
        // The flows still awaiting a dialog end before the shell goes.
        for (QDialog* open : window.findChildren<QDialog*>()) {
            if (open->isVisible()) {
                open->reject();
            }
        }
        WidgetDriver::settle();
        PosThemedTest::TearDown();
    }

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

    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 0), QTimeZone("America/Lima")));
    PosData data{std::make_unique<DemoBackend>(), clock};
    QuietAlarm alarm;
    QWidget window;
    PosFlow* flow = nullptr;
    QStringList known;

public:
    WidgetDriver driver{&window};
};

SweepInput tapping(const char* name, const char* key) {
    return {name, [key](ScreenSweepTest& t) { t.tap(QString::fromLatin1(key)); }};
}

SweepInput typing(const char* name, const char* key, const char* text) {
    return {name,
            [key, text](ScreenSweepTest& t) { t.type(QString::fromLatin1(key), QString::fromUtf8(text)); }};
}

const SweepInput kRaiseDishesToTwo{
    "cantidad-2", [](ScreenSweepTest& t) {
        QTest::mouseClick(t.driver.find<QuantityStepper>(QStringLiteral("cantidad-producto")).plus(),
                          Qt::LeftButton);
        WidgetDriver::settle();
    }};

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
        {.name = "abrir-caja",
         .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("abrir-caja")); },
         .inputs = {tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
                    tapping("monto-rapido", "monto-rapido-50.00")},
         .cashOpen = false},
        {.name = "opciones-plato",
         .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("producto-p-lomo")); },
         .inputs = {tapping("confirmar-sin-termino", "agregar-producto"), tapping("opcion", "opcion-o-medio"),
                    kRaiseDishesToTwo, tapping("distinto", "modo-distinto")}},
        {.name = "cobro",
         .open = [](ScreenSweepTest& t) { t.startCharge(); },
         .inputs = {tapping("boleta", "comprobante-boleta"), tapping("tarjeta", "metodo-tarjeta"),
                    tapping("efectivo", "metodo-efectivo"), typing("digito", "recibido", "2"),
                    tapping("factura", "comprobante-factura"), tapping("factura-rechazada", "cobrar")}},
        {.name = "cobro-dividido",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge(2);
                 t.tap(QStringLiteral("comprobante-boleta"));
             },
         .inputs = {tapping("dividir", "dividir-cuenta"), tapping("tarjeta", "metodo-tarjeta"),
                    tapping("primer-pago", "cobrar")}},
        {.name = "cliente",
         .open =
             [](ScreenSweepTest& t) {
                 t.startCharge();
                 t.tap(QStringLiteral("comprobante-factura"));
                 t.tap(QStringLiteral("agregar-cliente"));
                 t.driver.waitShown(QStringLiteral("cliente-usar"));
             },
         .inputs = {tapping("usar-vacio", "cliente-usar"), typing("digito", "cliente-documento", "2")}},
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
         .inputs = {tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
                    tapping("motivo", "motivo-1"), tapping("otro-motivo", "otro-motivo")}},
        {.name = "salida-efectivo",
         .open =
             [](ScreenSweepTest& t) {
                 t.tap(QStringLiteral("nav-shift"));
                 t.tap(QStringLiteral("salida-efectivo"));
                 t.driver.waitShown(QStringLiteral("confirmar-monto"));
             },
         .inputs = {tapping("confirmar-vacio", "confirmar-monto"), tapping("digito", "tecla-5"),
                    tapping("motivo", "motivo-1"), tapping("otro-motivo", "otro-motivo")}},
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
        {.name = "articulos",
         .open = [](ScreenSweepTest& t) { t.tap(QStringLiteral("nav-items")); },
         .inputs = {typing("letra", "buscar-articulo", "a")}},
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
    judge(QStringLiteral("contenido"), test::containmentFaults(driver));
    judge(QStringLiteral("sueltos"), test::strayWidgets());
    for (const SweepInput& input : shown.inputs) {
        const QString step = QString::fromLatin1(input.name);
        const test::StillnessCheck still(driver);
        input.act(*this);
        WidgetDriver::settle();
        if (HasFatalFailure()) {
            return;
        }
        snap(step);
        judge(QStringLiteral("quieto:") + step, still.moved());
        judge(QStringLiteral("contenido:") + step, test::containmentFaults(driver));
        judge(QStringLiteral("sueltos:") + step, test::strayWidgets());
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
