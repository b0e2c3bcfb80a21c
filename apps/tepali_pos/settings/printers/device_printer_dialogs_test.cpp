/*
 * Drives the Bluetooth and Windows printer dialogs through their widgets and checks the texts they
 * show and the printer they return. Each test opens a dialog with a loader that gives a fixed
 * list, or with the demonstration's data, taps controls by their keys, and ends by reading the
 * answer that a coroutine stored in the fixture. Lists and answers may arrive through the event
 * loop, so the tests wait for them rather than read them straight away.
 */
#include "apps/tepali_pos/settings/printers/device_printer_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/testing/tap_control.h"
#include "tepali_core/base/clock.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::tapControl;
// Leaves the dialog's result in answer. The outer optional tells whether the dialog has closed,
// the inner one whether it gave a printer, so a cancelled dialog is an answer that holds nothing.
QCoro::Task<> askDevicePrinter(DevicePrinterDialog* dialog,
                               std::optional<std::optional<PrinterConfig>>* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

// The names are taken by value, so the coroutine owns them whatever becomes of the caller's list.
QCoro::Task<QStringList> installed(QStringList names) {
    co_return names;
}

QCoro::Task<QList<BluetoothPrinterChoice>> paired(QList<BluetoothPrinterChoice> devices) {
    co_return devices;
}

// The window is shown before a dialog opens because shownText counts only visible labels, and a
// child is not visible while its window is hidden.
class DevicePrinterDialogTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 1000);
        window.show();
    }

    // The previous answer is reset first, or awaitAnswer could return at once with an old one. The
    // coroutine goes on by itself after this returns and fills answer when the dialog closes.
    void open(DevicePrinterDialog* opened) {
        answer.reset();
        dialog = opened;
        askDevicePrinter(dialog, &answer);
        QCoreApplication::processEvents();
    }

    // A missing label, a hidden one and one without text all give an empty string, so waiting for
    // a non-empty result waits for the notice to be on show.
    QString shownText(const char* key) const {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(key));
        return label && label->isVisible() ? label->text() : QString();
    }

    bool cuts() const { return driver.child<QCheckBox>(QStringLiteral("corta-papel")).isChecked(); }

    // Processes pending deleteLater calls once the answer is there, so dialog may no longer be
    // valid afterwards. A timeout also returns nothing, but the expectation above has then already
    // failed the test.
    std::optional<PrinterConfig> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer.value_or(std::nullopt);
    }

    // The window comes before the driver, which is built on its address.
    QWidget window;
    test::WidgetDriver driver{&window};
    DevicePrinterDialog* dialog = nullptr;
    std::optional<std::optional<PrinterConfig>> answer;
};

// The demonstration has no Bluetooth: its list shows the refusal, and the dialog cannot save.
TEST_F(DevicePrinterDialogTest, TheDemonstrationListsNoBluetoothPrinter) {
    PosData data{std::make_unique<DemoBackend>(),
                 std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC))};
    open(new BluetoothPrinterDialog(&window, QStringLiteral("p-nueva"), std::nullopt, true,
                                    [&data] { return data.printers().pairedBluetoothPrinters(); }));
    EXPECT_TRUE(
        test::WidgetDriver::waitUntil([&] { return !shownText("aviso-impresoras-bluetooth").isEmpty(); }));
    EXPECT_EQ(shownText("aviso-impresoras-bluetooth"),
              QStringLiteral("La demostración no usa Bluetooth: agrega la impresora en el equipo vinculado"));
    saveScreenshot(&window, QStringLiteral("bluetooth-printer-demo"));
    // The name is already filled with the example, so the missing device is what stops the save.
    tapControl(driver, QStringLiteral("guardar-impresora"));
    EXPECT_EQ(shownText("error-impresora"), QStringLiteral("Elige la impresora en la lista de emparejadas"));
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

// The paper starts at 58 mm with the cutter off; 80 turns it on and 58 off again. The tap then
// turns it on by hand, and going to 80 and back to 58 leaves it on, where an untouched switch
// would end up off.
TEST_F(DevicePrinterDialogTest, ANewBluetoothPrinterCutsAsItsPaperUntilTheSwitchIsTouched) {
    const QList<BluetoothPrinterChoice> devices{
        {QStringLiteral("MTP-II"), QStringLiteral("66:22:B3:01:02:03")}};
    open(new BluetoothPrinterDialog(&window, QStringLiteral("p-nueva"), std::nullopt, false,
                                    [devices] { return paired(devices); }));
    EXPECT_FALSE(cuts());
    tapControl(driver, QStringLiteral("papel-80"));
    EXPECT_TRUE(cuts());
    tapControl(driver, QStringLiteral("papel-58"));
    EXPECT_FALSE(cuts());
    tapControl(driver, QStringLiteral("corta-papel"));
    tapControl(driver, QStringLiteral("papel-80"));
    tapControl(driver, QStringLiteral("papel-58"));
    EXPECT_TRUE(cuts()) << "once touched, the cutter stays as set";
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return dialog->findChild<QPushButton*>(QStringLiteral("bluetooth-66:22:B3:01:02:03")); }));
    tapControl(driver, QStringLiteral("bluetooth-66:22:B3:01:02:03"));
    EXPECT_EQ(shownText("impresora-elegida"), QStringLiteral("Elegida: MTP-II"));
    saveScreenshot(&window, QStringLiteral("bluetooth-printer-chosen"));
    tapControl(driver, QStringLiteral("guardar-impresora"));
    // The name is the example the dialog filled in. The fields left out stand at PrinterConfig's
    // defaults, which the untouched options have to match; isFirst is false, so the printer is
    // neither the default nor for receipts.
    EXPECT_EQ(awaitAnswer(), PrinterConfig({
                                 .id = QStringLiteral("p-nueva"),
                                 .name = QStringLiteral("Cocina"),
                                 .connection = PrinterConnection::bluetooth,
                                 .mac = QStringLiteral("66:22:B3:01:02:03"),
                                 .deviceName = QStringLiteral("MTP-II"),
                                 .width = PaperWidth::mm58,
                                 .cut = true,
                             }));
}

// The loader answers with POS-80 alone, so the stored printer has no row to check. Saving without
// a new choice must still give back the same printer, field by field, and not the starting values
// of a new one.
TEST_F(DevicePrinterDialogTest, AnUninstalledWindowsPrinterStaysChosen) {
    const PrinterConfig caja({
        .id = QStringLiteral("p-caja"),
        .name = QStringLiteral("Caja"),
        .connection = PrinterConnection::windows,
        .forReceipts = true,
        .windowsPrinter = QStringLiteral("EPSON TM-T20"),
    });
    open(new WindowsPrinterDialog(&window, caja.id(), caja, false,
                                  [] { return installed({QStringLiteral("POS-80")}); }));
    EXPECT_TRUE(
        test::WidgetDriver::waitUntil([&] { return !shownText("aviso-impresoras-windows").isEmpty(); }));
    EXPECT_EQ(
        shownText("aviso-impresoras-windows"),
        QStringLiteral("«EPSON TM-T20» ya no aparece en Windows: elige otra o revisa que siga instalada."));
    saveScreenshot(&window, QStringLiteral("windows-printer-uninstalled"));
    tapControl(driver, QStringLiteral("guardar-impresora"));
    EXPECT_EQ(awaitAnswer(), caja);
}

// The dialog opens with nothing focused, so Enter saves the printer chosen in the list.
TEST_F(DevicePrinterDialogTest, EnterSavesTheChosenPrinter) {
    open(new WindowsPrinterDialog(&window, QStringLiteral("p-nueva"), std::nullopt, false,
                                  [] { return installed({QStringLiteral("POS-80")}); }));
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return dialog->findChild<QPushButton*>(QStringLiteral("windows-POS-80")) != nullptr; }));
    test::activateAsClicked(dialog);
    test::pressKey(Qt::Key_Return);
    // The name is filled in from the start, so this first Enter gets past it and stops at the
    // missing device.
    EXPECT_EQ(shownText("error-impresora"), QStringLiteral("Elige la impresora en la lista de Windows"));
    tapControl(driver, QStringLiteral("windows-POS-80"));
    // The tap took the focus off the row again, so this Enter reaches the save instead of pressing
    // the row.
    test::pressKey(Qt::Key_Return);
    const auto saved = awaitAnswer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->windowsPrinter(), QStringLiteral("POS-80"));
}

TEST_F(DevicePrinterDialogTest, AnEmptyWindowsListSaysWhatToInstall) {
    open(new WindowsPrinterDialog(&window, QStringLiteral("p-nueva"), std::nullopt, false,
                                  [] { return installed({}); }));
    EXPECT_TRUE(
        test::WidgetDriver::waitUntil([&] { return !shownText("aviso-impresoras-windows").isEmpty(); }));
    EXPECT_EQ(shownText("aviso-impresoras-windows"),
              QStringLiteral(
                  "No hay impresoras instaladas en Windows: instala el driver de tu ticketera y vuelve."));
    // Two spaces trim to an empty name. No device is chosen either, but the name is checked first,
    // so its message is the one expected.
    driver.find<QLineEdit>(QStringLiteral("nombre-impresora")).setText(QStringLiteral("  "));
    tapControl(driver, QStringLiteral("guardar-impresora"));
    EXPECT_EQ(shownText("error-impresora"), QStringLiteral("Ponle un nombre, por ejemplo «Caja»"));
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

} // namespace
} // namespace tepali
