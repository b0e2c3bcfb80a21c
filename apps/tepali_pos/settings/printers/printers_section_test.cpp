/*
 * Drives the printers section on screen and judges it by what the user gets: texts, enabled or
 * missing buttons, and messages. A case sets what the back end holds, calls show() to place a
 * fresh section, then taps widgets and reads the outcome. The base fixture runs over the
 * demonstration and the derived one over `PrintingBackend`, whose fields a case may also change
 * later, followed by notifyChanged() to have the section redrawn. Saving, testing and removing end
 * after the tap returns, so cases wait for a message, a widget or the model before they check.
 */
#include "apps/tepali_pos/settings/printers/printers_section.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/settings/printers/order_routing_dialog.h"
#include "apps/tepali_pos/settings/printers/printer_dialogs.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_data/testing/test_network_printer.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali::test {
namespace {

// Describes a network printer with a known `id`, so that cases can build object names such as
// `probar-p1` from it. Leaving `categories` out makes the printer a catch-all, the kind that
// prints whatever no other printer lists; a list limits it to those category ids.
PrinterConfig sectionPrinter(const QString& id, const QString& name, bool orders,
                             std::optional<QStringList> categories = std::nullopt) {
    return networkPrinter(name, 9100, id)
        .copyWith(std::nullopt, std::nullopt, orders)
        .withOrderCategories(categories);
}

// Holds the section in a scroll area over the fixture's model. What a case stores in the back end
// before show() is there at the first drawing; later changes need notifyChanged().
class PrintersSectionTest : public CashScreenTest {
protected:
    void TearDown() override {
        // The section keeps plain references to parts of the model, so it goes before the base
        // fixture cleans up. A case that ended before show() leaves a null pointer, which delete
        // accepts.
        delete scroll;
        CashScreenTest::TearDown();
    }
    void show(const QString& pin) {
        // The scroll area takes ownership of the section through setWidget(), so deleting the area
        // is enough. The pin picks the worker, and with it whether the section offers changes or
        // only shows.
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(
            new PrintersSection(model->business(), model->printers(), model->kitchen(), worker(pin)));
        place(scroll);
    }
    QString textOf(const QString& key) const { return shownText(key); }
    /// Fills the shown network printer dialog and saves it.
    void addNetworkPrinter(const QString& name, const QString& host, bool orders) {
        driver.tap(driver.waitShown(QStringLiteral("agregar-impresora-red")));
        const auto& dialog = driver.find<PrinterDialog>();
        driver.find<QLineEdit>(QStringLiteral("nombre-impresora")).setText(name);
        driver.find<QLineEdit>(QStringLiteral("ip-impresora")).setText(host);
        // The box is looked up without a demand: a dialog that has none leaves `orders` unused.
        // setChecked() sets the wanted state whatever the box starts with, where a tap would only
        // flip it.
        if (auto* box = dialog.findChild<QAbstractButton*>(QStringLiteral("imprime-comandas"))) {
            box->setChecked(orders);
        }
        // Saving ends after the tap, so the message is awaited. A wait that runs out is not
        // reported here; it shows in the caller's own checks on message().
        driver.tap(driver.waitShown(QStringLiteral("guardar-impresora")));
        (void)test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); });
    }

    /// The demonstration, whose stored printers a case sets; none under another back end.
    std::unique_ptr<PosData> makeModel() override { return modelOver(demo); }

    // Null until show() runs; TearDown() deletes it.
    QScrollArea* scroll = nullptr;
    // Filled by modelOver() while the model is made and only borrowed here. It stays null in a
    // fixture that overrides makeModel(), so cases that use it belong to this one.
    DemoBackend* demo = nullptr;
};

// Follows one device from no printers to two and back to none. The steps build on each other: the
// second printer is asked about only because the first already takes kitchen orders, and the later
// edits and removals use the ids stored on the way.
TEST_F(PrintersSectionTest, ASecondKitchenPrinterIsAskedForItsOrdersRightAway) {
    show(QStringLiteral("7539"));
    EXPECT_EQ(textOf(QStringLiteral("sin-impresoras")),
              QStringLiteral(
                  "Aún no hay impresoras en este equipo: agrega una de red (wifi o cable) o Bluetooth."));
    // The host is typed with blanks at both ends and zero-padded parts, and must be stored with
    // neither: 001 becomes 1 and 010 becomes 10, so the parts are read as decimal, not octal.
    addNetworkPrinter(QStringLiteral("Cocina"), QStringLiteral(" 192.168.001.010 "), true);
    EXPECT_EQ(message(), QStringLiteral("Impresora «Cocina» guardada. Prueba que imprima."));
    // An assertion, not an expectation, because the lines below index the list.
    ASSERT_EQ(model->printers().list().size(), 1);
    EXPECT_EQ(model->printers().list()[0].host(), QStringLiteral("192.168.1.10"));
    // Gives a question the time to open; without this the check below could pass merely because it
    // ran too early.
    WidgetDriver::settle();
    EXPECT_FALSE(dialogShown<OrderRoutingDialog>()) << "the first printer takes every order without asking";
    // The id is given when the printer is saved, so it is read back to name the widgets of its
    // card.
    const QString cocina = model->printers().list()[0].id();
    EXPECT_EQ(driver.find(QStringLiteral("comandas-de-") + cocina).accessibleName(),
              QStringLiteral("Todas las comandas"));
    EXPECT_TRUE(driver.isShown(QStringLiteral("estado-gaveta")));

    addNetworkPrinter(QStringLiteral("Barra"), QStringLiteral("192.168.1.11"), true);
    EXPECT_EQ(message(), QStringLiteral("Impresora «Barra» guardada. Prueba que imprima."));
    // The question follows the save message, so the dialog is waited for after that message has
    // been checked; the answer to the dialog replaces it.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return dialogShown<OrderRoutingDialog>(); }));
    EXPECT_EQ(driver.find<QLabel>(QStringLiteral("titulo-dialogo")).text(),
              QStringLiteral("Comandas en «Barra»"));
    saveScreenshot(&window, QStringLiteral("printers-second-kitchen-routing"));
    driver.tap(driver.waitShown(QStringLiteral("comandas-solo")));
    driver.tap(driver.waitShown(QStringLiteral("categoria-c-bebidas")));
    driver.tap(driver.waitShown(QStringLiteral("guardar-comandas")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("«Barra» imprime solo: Bebidas"); }));
    const QString barra = model->printers().list()[1].id();
    EXPECT_EQ(driver.find(QStringLiteral("comandas-de-") + barra).accessibleName(),
              QStringLiteral("Comandas: Bebidas"));
    // Cocina itself was not edited, yet its label changes, because it is worded from the whole
    // list: alone it prints all orders, and once Barra takes Bebidas it prints everything else.
    EXPECT_EQ(driver.find(QStringLiteral("comandas-de-") + cocina).accessibleName(),
              QStringLiteral("Comandas: todo lo demás"));
    saveScreenshot(&window, QStringLiteral("printers-two"));

    // Barra is still the second kitchen printer here, so saving it unchanged shows that the
    // question depends on the printer being new and not on how many there are.
    driver.tap(driver.waitShown(QStringLiteral("cambiar-") + barra));
    ASSERT_TRUE(dialogShown<PrinterDialog>());
    driver.tap(driver.waitShown(QStringLiteral("guardar-impresora")));
    // The text equals that of Barra's first save, but the routing message has replaced it in
    // between, so an old message cannot satisfy this wait.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Impresora «Barra» guardada. Prueba que imprima."); }));
    WidgetDriver::settle();
    EXPECT_FALSE(dialogShown<OrderRoutingDialog>()) << "editing a printer asks nothing more";

    driver.tap(driver.waitShown(QStringLiteral("quitar-") + barra));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return message() == QStringLiteral("Se quitó «Barra» de este equipo"); }));
    // The last removal is recognised by the return of the empty card, which also proves that the
    // list was drawn again.
    driver.tap(driver.waitShown(QStringLiteral("quitar-") + cocina));
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return driver.isShown(QStringLiteral("sin-impresoras")); }));
    EXPECT_FALSE(driver.isShown(QStringLiteral("estado-gaveta")));
}

// Covers the two ways a right is withheld: buttons that change printers are absent, while the
// receipt modes stay visible but disabled, so the worker can still read the current setting.
TEST_F(PrintersSectionTest, AWorkerWhoMayNotManageOnlyLooksAndTests) {
    demo->keepStoredPrinters({sectionPrinter(QStringLiteral("p1"), QStringLiteral("Cocina"), true)});
    show(QStringLiteral("9416"));
    for (const char* key : {"agregar-impresora-red", "agregar-impresora-bluetooth", "comandas-p1",
                            "cambiar-p1", "quitar-p1", "usar-para-recibos-p1"}) {
        EXPECT_FALSE(driver.isShown(QString::fromUtf8(key))) << key;
    }
    for (const char* key : {"modo-recibo-siempre", "modo-recibo-preguntar", "modo-recibo-nunca"}) {
        // Asserted first, since the next line needs the widget to exist.
        ASSERT_TRUE(driver.isShown(QString::fromUtf8(key))) << key;
        EXPECT_FALSE(driver.find(QString::fromUtf8(key)).isEnabled()) << key;
    }
    saveScreenshot(&window, QStringLiteral("printers-marta"));
    // The test page needs no right to manage. The demonstration answers it with an explanation
    // instead of printing, so any message ends the wait and its text is checked afterwards.
    driver.tap(driver.waitShown(QStringLiteral("probar-p1")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(),
              QStringLiteral("La demostración no imprime: prueba la impresora en el equipo vinculado"));
}

TEST_F(PrintersSectionTest, TheReceiptModeIsChosenByAManager) {
    show(QStringLiteral("7539"));
    driver.tap(driver.waitShown(QStringLiteral("modo-recibo-nunca")));
    // Waits on the model, which changes before the section does; settling afterwards lets the
    // explanation be redrawn from the new mode.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return model->printers().receiptPrintMode() == ReceiptPrintMode::never; }));
    WidgetDriver::settle();
    EXPECT_EQ(textOf(QStringLiteral("explicacion-modo-recibo")),
              QStringLiteral("No se imprime al cobrar; se puede reimprimir desde Recibos."));
}

// Reuses the tools of the base fixture over another back end. `demo` stays null here, so these
// cases reach their back end through linked(), which is valid only once makeModel() has run.
class LinkedPrintersSectionTest : public PrintersSectionTest {
protected:
    std::unique_ptr<PosData> makeModel() override { return modelOver(m_linked); }
    PrintingBackend& linked() { return *m_linked; }
    PrintingBackend* m_linked = nullptr;
};

TEST_F(LinkedPrintersSectionTest, WithoutPrintersTheKitchenLineIsRed) {
    // Set before show(), as it decides what the first drawing offers: the printer installed in
    // Windows takes the place of Bluetooth, both in the sentence and among the buttons, while the
    // network printer stays.
    linked().windows = true;
    show(QStringLiteral("7539"));
    EXPECT_EQ(textOf(QStringLiteral("estado-comandas-texto")),
              QStringLiteral("El negocio imprime las comandas: agrega aquí la impresora de cocina"));
    EXPECT_EQ(textOf(QStringLiteral("estado-recibos-texto")),
              QStringLiteral("Para imprimir precuentas y recibos, agrega una impresora"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("estado-gaveta")));
    EXPECT_EQ(textOf(QStringLiteral("sin-impresoras")),
              QStringLiteral(
                  "Aún no hay impresoras en este equipo: agrega la ticketera instalada en Windows (USB) o "
                  "una de red (wifi o cable)."));
    EXPECT_TRUE(driver.isShown(QStringLiteral("agregar-impresora-windows")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("agregar-impresora-red")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("agregar-impresora-bluetooth")));
    saveScreenshot(&window, QStringLiteral("printers-linked-empty-windows"));
}

TEST_F(LinkedPrintersSectionTest, TheQueueBannerCountsWhatWaitsAndWhatFailed) {
    struct Case {
        int pending;
        int failed;
        const char* text;
    };
    // A zero part is left out and two parts are joined by a dot: 3 pending and 2 failed give both,
    // 3 and 0 only the queue. Null text means no banner. The empty case comes last, so it also
    // proves that a banner already on screen goes away.
    const Case cases[] = {
        {0, 2, "Sin imprimir: 2"},
        {3, 0, "En cola: 3"},
        {3, 2, "En cola: 3 · Sin imprimir: 2"},
        {0, 0, nullptr},
    };
    show(QStringLiteral("9416"));
    for (const Case& c : cases) {
        linked().pending = c.pending;
        linked().failed = c.failed;
        // Writing the fields tells the section nothing; this call makes it draw again, and
        // settling lets that finish before the banner is looked up anew.
        model->notifyChanged();
        WidgetDriver::settle();
        const QString queue = QStringLiteral("cola-impresion");
        if (!c.text) {
            EXPECT_FALSE(driver.isShown(queue));
            continue;
        }
        QStringList texts;
        // The banner may hold several labels, so their texts are gathered and one of them has to
        // match exactly.
        for (QLabel* label : driver.find(queue).findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(driver.find(QStringLiteral("reintentar-impresion")).isEnabled()) << "anyone may retry";
    }
}

TEST_F(LinkedPrintersSectionTest, TheTestPageReachesThePrinter) {
    // Listens on a port of its own, which the stored printer is given. networkPrinter() already
    // takes kitchen orders by default, as the sentence checked below shows.
    TestNetworkPrinter cocina;
    linked().keepStoredPrinters(
        {networkPrinter(QStringLiteral("Cocina"), cocina.port(), QStringLiteral("p1"))});
    show(QStringLiteral("9416"));
    EXPECT_EQ(textOf(QStringLiteral("estado-comandas-texto")),
              QStringLiteral("Todas las comandas de este equipo se imprimen en «Cocina»"));
    driver.tap(driver.waitShown(QStringLiteral("probar-p1")));
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); }));
    EXPECT_EQ(message(), QStringLiteral("Se envió la hoja de prueba a «Cocina»"));
    // The message only tells that the page was sent; this checks that one job arrived.
    EXPECT_TRUE(cocina.waitForJobs(1));
}

TEST_F(LinkedPrintersSectionTest, TheRoutingWarnsOfGapsAndRepeats) {
    const QStringList bebidas{QStringLiteral("c-bebidas")};
    struct Case {
        QString name;
        QList<PrinterConfig> printers;
        QString key;
        QString warning;
    };
    // Each list leads to one kind of warning. Two printers without categories both print the rest.
    // In the second list Cocina covers the rest, so only Bebidas, listed by Barra and Terraza, is
    // at fault. In the third nobody covers the rest: Entradas and Fondos are listed nowhere and
    // come out at Barra, the first of the two.
    const QList<Case> cases{
        {QStringLiteral("two catch-all printers"),
         {sectionPrinter(QStringLiteral("a"), QStringLiteral("Cocina"), true),
          sectionPrinter(QStringLiteral("b"), QStringLiteral("Parrilla"), true)},
         QStringLiteral("aviso-todo-lo-demas"),
         QStringLiteral("«Cocina» y «Parrilla» imprimen todo lo demás: lo que no tenga otra impresora sale "
                        "repetido. Elige las categorías de una de ellas en «Comandas».")},
        {QStringLiteral("one category listed twice"),
         {sectionPrinter(QStringLiteral("a"), QStringLiteral("Cocina"), true),
          sectionPrinter(QStringLiteral("b"), QStringLiteral("Barra"), true, bebidas),
          sectionPrinter(QStringLiteral("c"), QStringLiteral("Terraza"), true, bebidas)},
         QStringLiteral("aviso-repetidas"),
         QStringLiteral("Bebidas sale en «Barra» y «Terraza»: sale repetido, un papel en cada una. Si no lo "
                        "quieres así, quítala de una en «Comandas».")},
        {QStringLiteral("categories without a printer"),
         {sectionPrinter(QStringLiteral("b"), QStringLiteral("Barra"), true, bebidas),
          sectionPrinter(QStringLiteral("c"), QStringLiteral("Postres"), true,
                         QStringList{QStringLiteral("c-postres")})},
         QStringLiteral("aviso-sin-impresora"),
         QStringLiteral(
             "Entradas, Fondos no tienen impresora: salen en «Barra». Márcalas en una impresora o deja "
             "una con «Todo lo demás».")},
    };
    show(QStringLiteral("7539"));
    // One section serves all the cases, so each pass also shows that the new list replaces the
    // previous warning's printers.
    for (const Case& c : cases) {
        linked().keepStoredPrinters(c.printers);
        model->notifyChanged();
        WidgetDriver::settle();
        EXPECT_EQ(textOf(QStringLiteral("estado-comandas-texto")),
                  QStringLiteral("Las comandas se reparten por categoría:"))
            << c.name.toStdString();
        EXPECT_EQ(textOf(c.key + QStringLiteral("-texto")), c.warning) << c.name.toStdString();
        // The key also names the screenshot, so it has to differ between cases.
        saveScreenshot(&window, QStringLiteral("printers-warning-") + c.key);
    }
}

TEST_F(LinkedPrintersSectionTest, TheDisplayRouteFollowsTheKitchenLine) {
    // All three settings precede the first drawing. Cocina has no categories and would print
    // everything, but with mixed output Fondos goes to the screen, so the sentence has to name the
    // exception.
    linked().output = QStringLiteral("mixed");
    linked().screenCategories = QSet<QString>{QStringLiteral("c-fondos")};
    linked().keepStoredPrinters({sectionPrinter(QStringLiteral("a"), QStringLiteral("Cocina"), true)});
    show(QStringLiteral("7539"));
    EXPECT_EQ(
        textOf(QStringLiteral("estado-comandas-texto")),
        QStringLiteral("Las comandas se imprimen en «Cocina», menos lo que muestra la pantalla de cocina:"));
    // The back end was given only the id `c-fondos`; the route shows the category's name.
    EXPECT_EQ(driver.find(QStringLiteral("reparto-pantalla")).accessibleName(),
              QStringLiteral("Pantalla de cocina: Fondos (no se imprime)"));
}

} // namespace
} // namespace tepali::test
