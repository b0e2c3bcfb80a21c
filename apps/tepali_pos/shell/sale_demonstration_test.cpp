// The demonstration's sale from the first sign-in to the printed boleta, driven through the home
// shell as the workers at the counter drive it.

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/shell/pos_home.h"
#include "apps/tepali_pos/shell/testing/demo_shell_fixture.h"
#include "apps/tepali_pos/data/kitchen/pos_kitchen.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/testing/floating_message.h"
#include "apps/tepali_pos/testing/gated_pin_backend.h"
#include "apps/tepali_pos/testing/signature_stroke.h"
#include "apps/tepali_pos/common/paper_preview.h"
#include "apps/tepali_pos/sale/ticket/fly_to_ticket.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

using test::typeDigits;

// Plays one day at the till through the home shell's window, with key-named controls tapped and
// PINs typed, then checks both what the worker reads and what the data model holds. The helpers
// wait for a control or a message before going on, since the window answers after a tap and not
// within it. Cash, tickets, order numbers and receipts build up from step to step, so the steps of
// the scenario cannot be reordered or dropped without changing the numbers expected further down.
// Pictures are saved along the way and do not decide the result.
class SaleDemonstrationTest : public DemoShellTest {
protected:
    /// Saves the window as the worker sees it, and at the narrowest wide width and the widest narrow
    /// one when `widths` is set.
    void snap(const QString& name, bool widths = false) {
        driver.settle();
        saveScreenshot(&window, QStringLiteral("demo-") + name);
        if (!widths) {
            return;
        }
        // The size is kept because the scenario goes on in this same window: without putting it
        // back, the next taps would run in the 599 px layout.
        const QSize size = window.size();
        for (const int width : {600, 599}) {
            window.resize(width, size.height());
            driver.settle();
            saveScreenshot(&window, QStringLiteral("demo-%1-%2").arg(name).arg(width));
        }
        window.resize(size);
        driver.settle();
    }

    /// Taps `key` once it shows, away from the buttons a ticket line holds.
    void tap(const QString& key) {
        QWidget& target = driver.waitShown(key);
        driver.tap(key, QPoint(qMin(20, target.width() / 2), target.height() / 2));
    }

    /// The text of the floating message shown last, empty without one.
    QString message() const { return test::floatingMessage(window); }

    // The outcome of the wait is dropped on purpose. On a timeout the caller gets the message
    // really shown, so its EXPECT_EQ prints that text instead of a bare false.
    QString waitForMessage(const QString& expected) const {
        (void)test::WidgetDriver::waitUntil([&] { return message() == expected; });
        return message();
    }

    // Looked up at each call, so no reference to the screen is held across a change of worker.
    SaleScreen& sale() const { return test::childOf<SaleScreen>(window); }

    QString worker() const { return data.worker() ? data.worker()->name() : QString(); }

    // Does not check that the PIN was accepted: callers compare `worker()` afterwards.
    void signIn(const QString& pin) {
        typeDigits(&window, pin);
        driver.settle();
    }

    void switchWorker(const QString& pin) {
        tap(QStringLiteral("boton-trabajador"));
        signIn(pin);
    }

    /// Signs the close's pad and confirms.
    void signClose() {
        // The stroke is drawn and settled before the confirming tap, so that the close is
        // confirmed with a signature on the pad.
        test::drawSignature(driver.waitShown(QStringLiteral("lienzo-firma")));
        driver.settle();
        tap(QStringLiteral("firmar-cierre"));
    }

    // Finds the id by the dish's displayed name, since control keys such as "linea-" are completed
    // with the id. The first match wins when a dish has several lines, and the answer is empty
    // when none has it, which the caller must rule out before building a key.
    QString lineOf(const QString& name) const {
        for (const TicketItem& item : sale().ticket().items()) {
            if (item.name() == name) {
                return item.id();
            }
        }
        return {};
    }
};

// ASSERT stops the scenario where a later step would use what is missing, such as an empty
// optional or the first item of an empty list. EXPECT lets it run on where only the value itself
// is in question.
TEST_F(SaleDemonstrationTest, MartaOpensDeliaSavesNoraAuthorisesTheVoidAndMartaCharges) {
    snap(QStringLiteral("01-pin"));
    signIn(QStringLiteral("9416"));
    ASSERT_EQ(worker(), QStringLiteral("Marta"));
    // From here on `sale()` relies on this screen being in the window.
    ASSERT_NE(window.findChild<SaleScreen*>(), nullptr);
    snap(QStringLiteral("02-caja-cerrada"), true);

    tap(QStringLiteral("abrir-caja"));
    tap(QStringLiteral("monto-rapido-50.00"));
    snap(QStringLiteral("03-abrir-caja"));
    tap(QStringLiteral("confirmar-monto"));
    EXPECT_EQ(waitForMessage(QStringLiteral("Caja abierta con S/ 50.00")),
              QStringLiteral("Caja abierta con S/ 50.00"));
    snap(QStringLiteral("04-caja-abierta"));

    switchWorker(QStringLiteral("8052"));
    ASSERT_EQ(worker(), QStringLiteral("Delia"));
    tap(QStringLiteral("producto-p-lomo"));
    tap(QStringLiteral("opcion-o-medio"));
    tap(QStringLiteral("opcion-o-huevo"));
    // The button shows the price with both chosen options, S/ 39.00, which stays the price of this
    // line through to the charge.
    EXPECT_EQ(driver.waitShown<QAbstractButton>(QStringLiteral("agregar-producto")).text(),
              QStringLiteral("Agregar · S/ 39.00"));
    snap(QStringLiteral("05-opciones-lomo"));
    tap(QStringLiteral("agregar-producto"));
    tap(QStringLiteral("producto-p-chicha"));
    // A product tapped flies to the ticket. The picture and the counts wait until nothing is in
    // the air.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return sale().flights().inAir().isEmpty(); }));
    ASSERT_EQ(sale().ticket().items().size(), 2);
    // Money is given in cents: 3900 for the lomo with its options and 1400 for the chicha make
    // 5300.
    EXPECT_EQ(sale().ticket().total(), Money(5300));
    snap(QStringLiteral("06-ticket-delia"), true);

    tap(QStringLiteral("guardar-en-mesa"));
    auto* picker = &driver.waitShown<QDialog>(QStringLiteral("elegir-mesa"));
    EXPECT_NE(picker->findChild<QLabel*>(), nullptr);
    // The question may stand on whichever label of the dialog, so the loop accepts it from one of
    // them.
    bool titled = false;
    for (const QLabel* label : picker->findChildren<QLabel*>()) {
        titled = titled || label->text() == QStringLiteral("¿En qué mesa?");
    }
    EXPECT_TRUE(titled);
    snap(QStringLiteral("07-en-que-mesa"));
    tap(QStringLiteral("mesa-t-1"));
    EXPECT_EQ(waitForMessage(QStringLiteral("Guardado en Mesa 1 · Pedido A-1")),
              QStringLiteral("Guardado en Mesa 1 · Pedido A-1"));
    // Saving hands the ticket over to the table: the sale screen starts empty, and the order is
    // now found among the open tickets by its table.
    EXPECT_TRUE(sale().ticket().items().isEmpty());
    ASSERT_TRUE(data.tickets().openTicketAt(QStringLiteral("t-1")));
    const QList<KitchenOrder> sent =
        data.kitchen().kitchenOrdersOf(data.tickets().openTicketAt(QStringLiteral("t-1"))->id());
    ASSERT_EQ(sent.size(), 1) << "saving at the table sends its lines to the kitchen";
    EXPECT_EQ(sent.constFirst().items().size(), 2);
    snap(QStringLiteral("08-guardado"));

    tap(QStringLiteral("boton-mesas"));
    driver.waitShown(QStringLiteral("hoja-mesas"));
    snap(QStringLiteral("09-mesas"));
    tap(QStringLiteral("mesa-t-1"));
    // The table's ticket arrives some time after the tap, so its order number is awaited before
    // the lines are read.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return sale().ticket().orderNumber() == QStringLiteral("A-1"); }));
    snap(QStringLiteral("10-mesa-1"), true);

    const QString chicha = lineOf(QStringLiteral("Chicha morada 1 L"));
    ASSERT_FALSE(chicha.isEmpty());
    tap(QStringLiteral("linea-") + chicha);
    driver.waitShown(QStringLiteral("detalle-plato"));
    snap(QStringLiteral("11-detalle-chicha"));
    tap(QStringLiteral("anular-plato"));
    tap(QStringLiteral("motivo-2"));
    snap(QStringLiteral("12-motivo"));
    tap(QStringLiteral("confirmar-anulacion"));
    // Delia is signed in and needs someone else's permission. Marta's PIN is known but not enough,
    // and the pad stays open after the refusal, so Nora's is typed into it without repeating the
    // reason.
    typePin(QStringLiteral("9416"));
    EXPECT_EQ(driver.waitShown<QLabel>(QStringLiteral("pin-error")).text().trimmed(),
              QStringLiteral("Marta tampoco tiene permiso para anular productos"));
    snap(QStringLiteral("13-pin-marta"));
    typePin(QStringLiteral("7539"));
    EXPECT_EQ(waitForMessage(QStringLiteral("Chicha morada 1 L anulado · Autorizó Nora")),
              QStringLiteral("Chicha morada 1 L anulado · Autorizó Nora"));
    snap(QStringLiteral("14-anulado"), true);
    ASSERT_TRUE(data.tickets().openTicketAt(QStringLiteral("t-1")));
    // The voided chicha no longer counts: 5300 - 1400 = 3900. Its line stays on the ticket, as the
    // closed sale shows later.
    EXPECT_EQ(data.tickets().openTicketAt(QStringLiteral("t-1"))->total(), Money(3900));

    switchWorker(QStringLiteral("9416"));
    ASSERT_EQ(worker(), QStringLiteral("Marta"));
    ASSERT_EQ(sale().ticket().orderNumber(), QStringLiteral("A-1")) << "Marta finds Mesa 1 open";
    EXPECT_EQ(driver.waitShown<QAbstractButton>(QStringLiteral("cobrar")).text(),
              QStringLiteral("Cobrar S/ 39.00"));
    snap(QStringLiteral("15-mesa-1-marta"), true);
    // The key "cobrar" is tapped twice in this sale: here it opens the payment, and after the
    // document and the cash are chosen it takes the money.
    tap(QStringLiteral("cobrar"));
    tap(QStringLiteral("comprobante-boleta"));
    tap(QStringLiteral("rapido-50.00"));
    snap(QStringLiteral("16-cobro"));
    tap(QStringLiteral("cobrar"));
    // The paper must be the topmost layer and not merely exist. The list is tested for being empty
    // first because `last()` needs an element, and the cast gives null for a layer of another
    // type.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] {
        const QList<WindowLayer*> layers = WindowLayer::shownLayers(&window);
        return !layers.isEmpty() && qobject_cast<PaperPreviewDialog*>(layers.last()) != nullptr;
    }));
    // S/ 50.00 received for S/ 39.00 leaves S/ 11.00 of change.
    const QString sold = QStringLiteral("Pedido A-1 cobrado · Boleta B001-1 · Vuelto S/ 11.00");
    EXPECT_EQ(waitForMessage(sold), sold);
    // Valid only while the paper is open: the pointer is not used after "cerrar-papel" is tapped.
    auto* preview = &driver.find<PaperPreviewDialog>();
    EXPECT_EQ(preview->title(), QStringLiteral("Boleta B001-1"));
    bool noted = false;
    for (const QLabel* label : preview->findChildren<QLabel*>()) {
        noted = noted ||
                label->text() ==
                    QStringLiteral("La demostración no imprime: así saldría en una impresora de 57/58 mm.");
    }
    EXPECT_TRUE(noted);
    snap(QStringLiteral("17-boleta"));
    tap(QStringLiteral("cerrar-papel"));
    snap(QStringLiteral("18-venta-cerrada"), true);

    ASSERT_EQ(data.cash().sales().size(), 1);
    const ClosedSale& closed = data.cash().sales().constFirst();
    EXPECT_EQ(closed.ticket().orderNumber(), QStringLiteral("A-1"));
    EXPECT_EQ(closed.receipt().total(), Money(3900));
    EXPECT_EQ(closed.receipt().workerId(), QStringLiteral("w-marta"));
    EXPECT_EQ(closed.change(), Money(1100));
    ASSERT_TRUE(closed.currentDocument());
    EXPECT_EQ(closed.currentDocument()->number(), QStringLiteral("B001-1"));
    const QList<TicketItem>& items = closed.ticket().items();
    // Both lines are kept, the voided one with its status and reason, though the receipt's total
    // covers only the first.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].status(), ItemStatus::voided);
    EXPECT_EQ(items[1].voidReason(), QStringLiteral("El cliente lo canceló"));
    ASSERT_TRUE(data.cash().cashSession());
    EXPECT_TRUE(data.cash().cashSession()->isOpen());
    EXPECT_EQ(data.cash().cashSession()->openingCash(), Money(5000));
    // Cash sales count what the sale cost, 3900, and not the 5000 handed over, because the change
    // went back out of the drawer.
    EXPECT_EQ(data.cash().cashSession()->cashSales(), Money(3900));
    EXPECT_TRUE(data.tickets().openTickets().isEmpty());
    EXPECT_FALSE(data.tickets().openTicketAt(QStringLiteral("t-1")));
    EXPECT_TRUE(sale().ticket().items().isEmpty());
    EXPECT_TRUE(sale().ticket().tableIds().isEmpty());

    // A take-away of two dishes paid in two equal parts, by card and in cash, with a boleta.
    tap(QStringLiteral("modalidad-takeAway"));
    tap(QStringLiteral("producto-p-leche"));
    tap(QStringLiteral("producto-p-aji"));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return sale().flights().inAir().isEmpty(); }));
    ASSERT_EQ(sale().ticket().total(), Money(4600));
    tap(QStringLiteral("continuar-con-el-pago"));
    tap(QStringLiteral("comprobante-boleta"));
    tap(QStringLiteral("dividir-cuenta"));
    tap(QStringLiteral("metodo-tarjeta"));
    snap(QStringLiteral("19-dividir"));
    // Charges the first half, 4600 / 2 = 2300, by card. The sheet then stays open for the second
    // half, whose method is chosen anew.
    tap(QStringLiteral("cobrar"));
    tap(QStringLiteral("metodo-efectivo"));
    tap(QStringLiteral("rapido-50.00"));
    snap(QStringLiteral("20-segunda-parte"));
    tap(QStringLiteral("cobrar"));
    // Only the second half is paid in cash, so the change is 50.00 - 23.00 = 27.00 and not 4.00.
    const QString split = QStringLiteral("Pedido A-2 cobrado · Boleta B001-2 · Vuelto S/ 27.00");
    EXPECT_EQ(waitForMessage(split), split);
    tap(QStringLiteral("cerrar-papel"));
    ASSERT_EQ(data.cash().sales().size(), 2);
    // A copy, unlike `closed` above: it keeps the sale as it was charged while the steps below
    // void its receipt.
    const ClosedSale takeAway = data.cash().sales().constFirst();
    ASSERT_EQ(takeAway.ticket().orderNumber(), QStringLiteral("A-2")) << "the newest sale comes first";
    ASSERT_EQ(takeAway.payments().size(), 2);
    EXPECT_EQ(takeAway.payments()[0].amount(), Money(2300));
    EXPECT_EQ(takeAway.payments()[1].amount(), Money(2300));
    EXPECT_EQ(takeAway.change(), Money(2700));

    // Nora authorises the void of the take-away's receipt.
    tap(QStringLiteral("nav-receipts"));
    const QString receiptKey = QStringLiteral("recibo-") + takeAway.receipt().number().format();
    // The receipt is a row of a list, so it is reached with `waitRow` and not with the key-based
    // `tap` helper.
    driver.tap(driver.waitRow(receiptKey));
    snap(QStringLiteral("21-recibo"));
    tap(QStringLiteral("anular-recibo"));
    tap(QStringLiteral("motivo-1"));
    tap(QStringLiteral("confirmar-anulacion"));
    // The receipt carries a boleta, so a further question about that document comes between the
    // reason and the PIN.
    driver.waitShown(QStringLiteral("anulacion-fiscal"));
    snap(QStringLiteral("22-boleta-llevada"));
    tap(QStringLiteral("no-se-la-llevo"));
    typePin(QStringLiteral("7539"));
    // Waits for one word and compares the whole sentence next, so a wrong amount or name shows up
    // as a readable difference rather than a timeout.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return message().contains(QStringLiteral("anulado")); }));
    // Of the 4600 paid, only the cash half is named as given back in cash.
    EXPECT_EQ(message(),
              QStringLiteral("Recibo P01-000002 anulado · La boleta B001-2 se da de baja · Devuelve "
                             "S/ 23.00 en efectivo · Autorizó Nora"));
    snap(QStringLiteral("23-recibo-anulado"));
    // Read again from the model by receipt id, because the copy in `takeAway` cannot show the new
    // status.
    EXPECT_EQ(data.cash().saleOf(takeAway.receipt().id())->receipt().status(), ReceiptStatus::voided);

    // Marta counts S/ 89.00: S/ 50.00 opened, S/ 39.00 of Mesa 1, and the S/ 23.00 taken and given back.
    tap(QStringLiteral("nav-shift"));
    tap(QStringLiteral("cerrar-caja"));
    // The count is keyed digit by digit on the pad: "tecla-8", then "tecla-9" stand for S/ 89.00.
    for (const QChar digit : QStringLiteral("89")) {
        tap(QStringLiteral("tecla-") + digit);
    }
    snap(QStringLiteral("24-cierre"));
    tap(QStringLiteral("confirmar-monto"));
    signClose();
    EXPECT_EQ(waitForMessage(QStringLiteral("Caja cerrada · Cuadra")),
              QStringLiteral("Caja cerrada · Cuadra"));
    snap(QStringLiteral("25-caja-cerrada"), true);
    // The closed session can still be read, which lets the expected cash be checked after the
    // close.
    ASSERT_TRUE(data.cash().cashSession());
    EXPECT_FALSE(data.cash().cashSession()->isOpen());
    // 5000 of opening cash and 3900 of cash sales make 8900. The 2300 paid by card is no part of
    // the drawer.
    EXPECT_EQ(data.cash().cashSession()->expectedCash(), Money(8900));
}

} // namespace
} // namespace tepali
