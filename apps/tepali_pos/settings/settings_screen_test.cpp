/*
 * Drives the settings screen as a user would, by tapping widgets found through their object names,
 * and checks the texts and tiles that result. One fixture shows the screen over the demonstration
 * model; the other swaps in a PrintingBackend whose fields the tests set directly. After such a
 * change a test calls notifyChanged() and settles the window before it reads anything, since
 * assigning a field tells the screen nothing. Screenshots are saved along the way at the main
 * states.
 */
#include "apps/tepali_pos/settings/settings_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/settings/kitchen_address_dialog.h"
#include "apps/tepali_pos/cash/testing/cash_fixture.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/settings/printers/device_printer_dialogs.h"
#include "apps/tepali_pos/data/testing/printing_backend.h"
#include "apps/tepali_pos/data/testing/sale_day.h"
#include "tepali_data/printing/testing/printer_fixtures.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali::test {
namespace {

// Owns the screen under test and offers readers for what is visible in it. The window, driver,
// model and workers come from CashScreenTest.
class SettingsScreenTest : public CashScreenTest {
protected:
    void TearDown() override {
        // The screen refers to the model, so it has to go before the base class tears its own
        // state down.
        delete screen;
        CashScreenTest::TearDown();
    }
    // Does not delete an earlier screen: a test that calls it twice must delete the first one
    // itself. The default size is wide, with the 320 pixel menu, and without `onUnlinked` no
    // unlink card is offered.
    void show(const QString& pin, QSize size = {1280, 800}, std::function<void()> onUnlinked = {}) {
        screen = new SettingsScreen(
            *model, worker(pin), [this] { ++switches; }, std::move(onUnlinked));
        place(screen, size);
    }
    void resize(QSize size) {
        // Resizes the window and not the screen, so the new width reaches resizeEvent() through
        // the layout as it does in use.
        window.resize(size);
        WidgetDriver::settle();
    }
    QString textOf(const QString& key) const { return shownText(key); }
    /// The status a menu tile shows.
    QString tileStatus(const QString& code) const {
        // The status is read from the accessible name, so a match also covers what a screen reader
        // is told. A tile that is not shown gives an empty string, the same as an empty status.
        const QString key = QStringLiteral("estado-") + code;
        return driver.isShown(key) ? driver.find(key).accessibleName() : QString();
    }
    /// The title of the section shown in the detail pane; empty without one.
    QString shownSection() const { return textOf(QStringLiteral("titulo-seccion")); }
    bool menuShown() const { return driver.isShown(QStringLiteral("menu-configuracion")); }
    /// Whether some visible label reads exactly `text`.
    bool showsText(const QString& text) const {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // Pages being replaced are hidden before they are deleted, so the visibility check
            // keeps their old labels from matching.
            if (label->isVisible() && label->text() == text) {
                return true;
            }
        }
        return false;
    }

    // Null while no screen exists; deleting null in TearDown() is harmless, so a test may delete
    // the screen early if it resets this.
    SettingsScreen* screen = nullptr;
    int switches = 0;
};

TEST_F(SettingsScreenTest, TheDemonstrationShowsTheDeviceAndItsPrinters) {
    // The unlink step is passed in, so the missing unlink button below is due to the demonstration
    // and not to a missing callback.
    show(QStringLiteral("7539"), {1280, 800}, [] {});
    EXPECT_TRUE(driver.isShown(QStringLiteral("seccion-device")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("seccion-printers")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("seccion-sync")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("seccion-kitchen")));
    EXPECT_EQ(tileStatus(QStringLiteral("device")), QStringLiteral("Equipo de demostración · P01"));
    EXPECT_EQ(tileStatus(QStringLiteral("printers")), QStringLiteral("Sin impresoras"));
    // No tile has been tapped yet: the device page comes from the fallback in rebuild().
    EXPECT_EQ(shownSection(), QStringLiteral("Este equipo")) << "a wide window shows the device at first";
    EXPECT_TRUE(showsText(QStringLiteral("Restaurante Demo")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("aviso-demostracion")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("desvincular-equipo"))) << "the demonstration never unlinks";
    EXPECT_EQ(textOf(QStringLiteral("inicial-trabajador")), QStringLiteral("N"));
    saveScreenshot(&window, QStringLiteral("settings-demo-device"));

    driver.tap(driver.waitShown(QStringLiteral("seccion-printers")));
    EXPECT_EQ(shownSection(), QStringLiteral("Impresoras"));
    EXPECT_EQ(
        textOf(QStringLiteral("estado-comandas-texto")),
        QStringLiteral("El negocio usa la pantalla de cocina: las comandas no se imprimen (se cambia en el "
                       "Back Office)"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("cola-impresion")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("agregar-impresora-windows")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("agregar-impresora-red")));
    saveScreenshot(&window, QStringLiteral("settings-demo-printers"));

    driver.tap(driver.waitShown(QStringLiteral("agregar-impresora-bluetooth")));
    driver.waitShown(QStringLiteral("aviso-impresoras-bluetooth"));
    EXPECT_EQ(textOf(QStringLiteral("aviso-impresoras-bluetooth")),
              QStringLiteral("La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"));
    saveScreenshot(&window, QStringLiteral("settings-demo-bluetooth"));

    // The dialog is closed before the worker card behind it is tapped.
    driver.find<BluetoothPrinterDialog>().reject();
    WidgetDriver::settle();
    driver.tap(driver.waitShown(QStringLiteral("cambiar-trabajador")));
    EXPECT_EQ(switches, 1);
}

// Walks both sides of the 680 pixel breakpoint: 679 shows either the menu or a section, 680 shows
// both.
TEST_F(SettingsScreenTest, ANarrowWindowShowsTheMenuThenTheSection) {
    show(QStringLiteral("9416"), {679, 800});
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(shownSection(), QString()) << "679 px: the menu alone";
    saveScreenshot(&window, QStringLiteral("settings-679-menu"));

    driver.tap(driver.waitShown(QStringLiteral("seccion-printers")));
    // On a narrow window opening a section hides the menu, so exactly one of the two is visible at
    // each step.
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(shownSection(), QStringLiteral("Impresoras"));
    saveScreenshot(&window, QStringLiteral("settings-679-printers"));
    driver.tap(driver.waitShown(QStringLiteral("volver-configuracion")));
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(shownSection(), QString());

    driver.tap(driver.waitShown(QStringLiteral("seccion-device")));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the screen, so the result does not depend on which widget has the focus.
    QApplication::sendEvent(screen, &back);
    WidgetDriver::settle();
    EXPECT_TRUE(menuShown()) << "the back action returns to the menu";

    // Escape has cleared the selection, so the device page at 680 is the wide default and not the
    // section opened before.
    resize({680, 800});
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(shownSection(), QStringLiteral("Este equipo")) << "680 px: side by side";
    EXPECT_FALSE(driver.isShown(QStringLiteral("volver-configuracion")));
    driver.tap(driver.waitShown(QStringLiteral("seccion-printers")));
    // Here printers was tapped and is still selected, so narrowing keeps it open; with only the
    // default shown, the menu would have come back.
    resize({600, 800});
    EXPECT_EQ(shownSection(), QStringLiteral("Impresoras")) << "the open section stays open when narrowed";
    EXPECT_FALSE(menuShown());
}

// Runs the same screen over a linked device whose kitchen link is down with two orders waiting.
class LinkedSettingsScreenTest : public SettingsScreenTest {
protected:
    std::unique_ptr<PosData> makeModel() override {
        // modelOver() has to fill m_linked before the next lines use it. The pointer does not own
        // the backend.
        auto made = modelOver(m_linked);
        m_linked->kitchen.status = KitchenLinkStatus::unreachable;
        m_linked->kitchen.endpoint = QStringLiteral("192.168.1.50:45800");
        m_linked->kitchen.waiting = 2;
        return made;
    }
    // Valid only once makeModel() has run. Writing to a field through it emits nothing, so an open
    // screen needs notifyChanged() afterwards.
    PrintingBackend& linked() { return *m_linked; }
    PrintingBackend* m_linked = nullptr;
    /// Types `address` in the kitchen address dialog and saves it.
    void writeAddress(const QString& address) {
        driver.tap(driver.waitShown(QStringLiteral("escribir-direccion")));
        auto* field = qobject_cast<QLineEdit*>(&driver.waitShown(QStringLiteral("direccion-cocina")));
        // ASSERT_NE returns from this helper only, which is why it returns void; the test that
        // called it goes on.
        ASSERT_NE(field, nullptr);
        field->setText(address);
        driver.tap(driver.waitShown(QStringLiteral("guardar-direccion-cocina")));
        (void)test::WidgetDriver::waitUntil([&] { return !message().isEmpty(); });
    }
};

// Follows one open kitchen page through its status, a search, three typed addresses and finally
// the loss of the section itself.
TEST_F(LinkedSettingsScreenTest, TheKitchenSectionTellsHowTheLinkStands) {
    show(QStringLiteral("7539"));
    EXPECT_EQ(tileStatus(QStringLiteral("kitchen")), QStringLiteral("Sin conexión"));
    driver.tap(driver.waitShown(QStringLiteral("seccion-kitchen")));
    EXPECT_EQ(shownSection(), QStringLiteral("Velkora"));
    EXPECT_TRUE(
        showsText(QStringLiteral("Sin conexión: las comandas esperan en este equipo y se envían solas")));
    EXPECT_TRUE(showsText(QStringLiteral("192.168.1.50:45800")));
    EXPECT_TRUE(showsText(QStringLiteral("Todo")));
    saveScreenshot(&window, QStringLiteral("settings-kitchen"));

    driver.tap(driver.waitShown(QStringLiteral("buscar-cocina")));
    EXPECT_EQ(linked().searches, 1);

    // 300 is above 255, the highest value of an IPv4 part, so a refusal is expected and not the
    // search message.
    writeAddress(QStringLiteral("300.1.1.1"));
    EXPECT_EQ(message(),
              QStringLiteral("Escribe la dirección como aparece en Velkora, por ejemplo 192.168.1.50"));
    writeAddress(QStringLiteral("192.168.1.50"));
    EXPECT_EQ(message(), QStringLiteral("Buscando Velkora en 192.168.1.50"));
    // Two spaces count as no address: the text trims to empty, which selects the wifi message.
    writeAddress(QStringLiteral("  "));
    EXPECT_EQ(message(), QStringLiteral("Se buscará Velkora en el wifi"));

    // The business turns to kitchen printers while the section is open: it leaves the menu.
    linked().kitchen = {};
    model->notifyChanged();
    WidgetDriver::settle();
    EXPECT_FALSE(driver.isShown(QStringLiteral("seccion-kitchen")));
    EXPECT_EQ(shownSection(), QStringLiteral("Este equipo"));
}

// The same worker and size are used twice, so the callback is the only difference between the two
// screens.
TEST_F(LinkedSettingsScreenTest, TheUnlinkCardNeedsStartUpsStep) {
    show(QStringLiteral("9416"));
    EXPECT_FALSE(driver.isShown(QStringLiteral("desvincular-equipo")));
    delete screen;
    // Reset so that TearDown() cannot delete the same screen twice should the next show() stop
    // early.
    screen = nullptr;
    show(QStringLiteral("9416"), {1280, 800}, [] {});
    EXPECT_TRUE(driver.isShown(QStringLiteral("desvincular-equipo")));
    EXPECT_FALSE(driver.isShown(QStringLiteral("aviso-demostracion")));
    saveScreenshot(&window, QStringLiteral("settings-linked-device"));
}

TEST_F(LinkedSettingsScreenTest, EveryoneSearchesButOnlyAManagerTypesTheAddress) {
    show(QStringLiteral("9416"));
    driver.tap(driver.waitShown(QStringLiteral("seccion-kitchen")));
    EXPECT_TRUE(driver.isShown(QStringLiteral("buscar-cocina")));
    // The search button above proves the page is open, so this absence is about the worker; the
    // worker of the kitchen test does get the button.
    EXPECT_FALSE(driver.isShown(QStringLiteral("escribir-direccion")));
}

TEST_F(LinkedSettingsScreenTest, TheDisplaysCategoriesAndWhereTheRestGoes) {
    linked().output = QStringLiteral("mixed");
    // A QSet has no order, so the "Entradas, Fondos" expected below has to come from an ordering
    // made by the code and not from this list.
    linked().screenCategories = QSet<QString>{QStringLiteral("c-fondos"), QStringLiteral("c-entradas")};
    show(QStringLiteral("7539"));
    driver.tap(driver.waitShown(QStringLiteral("seccion-kitchen")));
    EXPECT_TRUE(showsText(QStringLiteral("Entradas, Fondos")));
    EXPECT_TRUE(showsText(
        QStringLiteral("Lo demás sale en las impresoras de comandas (Configuración → Impresoras).")));

    linked().output = QStringLiteral("screen");
    // An id that matches no category of the menu: the section has to say so, where listing names
    // would leave the line blank.
    linked().screenCategories = QSet<QString>{QStringLiteral("c-gone")};
    // The kitchen page stays open through this, and rebuild() then refreshes only its header. The
    // new texts must reach the existing section, not a newly built one.
    model->notifyChanged();
    WidgetDriver::settle();
    EXPECT_TRUE(showsText(QStringLiteral("Categorías que ya no están en la carta")));
    EXPECT_TRUE(
        showsText(QStringLiteral("Lo demás no sale en la cocina ni se imprime: queda solo en la cuenta del "
                                 "POS (por ejemplo, las bebidas que sirve la caja).")));
}

// Checks which fact wins on the tile. Failed jobs come before queued ones: 3 pending with 2 failed
// reads "2 sin imprimir", while 3 pending with 0 failed reads "3 en cola". Without counts the
// number of printers is told, in singular or plural, and with no printer the text depends on
// whether the business prints its kitchen orders.
TEST_F(LinkedSettingsScreenTest, ThePrintersTileSaysWhatNeedsAttention) {
    struct Case {
        const char* output;
        int printers;
        // Empty means no count is given, which the cases keep apart from a count of 0.
        std::optional<int> pending;
        std::optional<int> failed;
        const char* status;
    };
    const Case cases[] = {
        {"printer", 0, std::nullopt, std::nullopt, "Falta la de cocina"},
        {"screen", 0, std::nullopt, std::nullopt, "Sin impresoras"},
        {"printer", 1, 3, 0, "3 en cola"},
        {"printer", 2, 3, 2, "2 sin imprimir"},
        {"printer", 1, std::nullopt, std::nullopt, "1 impresora"},
        {"printer", 2, std::nullopt, std::nullopt, "2 impresoras"},
    };
    // One screen serves the whole table, so each case also proves that the tile drops the status
    // of the case before.
    show(QStringLiteral("7539"));
    for (const Case& c : cases) {
        linked().output = QString::fromUtf8(c.output);
        QList<PrinterConfig> printers;
        for (int i = 0; i < c.printers; ++i) {
            // The index goes into the arguments so that two printers differ: i = 0 gives "P0" and
            // "p0", i = 1 gives "P1" and "p1".
            printers.append(networkPrinter(QStringLiteral("P%1").arg(i), 9100, QStringLiteral("p%1").arg(i)));
        }
        linked().keepStoredPrinters(printers);
        linked().pending = c.pending;
        linked().failed = c.failed;
        model->notifyChanged();
        WidgetDriver::settle();
        // The expected status is added to the failure message to tell which row of the table
        // failed.
        EXPECT_EQ(tileStatus(QStringLiteral("printers")), QString::fromUtf8(c.status)) << c.status;
    }
}

} // namespace
} // namespace tepali::test
