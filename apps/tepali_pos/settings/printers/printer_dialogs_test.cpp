/*
 * Tests the network printer dialog as a user meets it: filled fields, taps, Enter, Escape and
 * several window sizes. `open` creates the dialog and starts a coroutine that waits for it;
 * `awaitAnswer` runs events until the coroutine has stored the outcome in `answer`. Refusals are
 * read with `error` while the dialog stays open. Since the coroutine writes into the fixture, a
 * dialog has to be saved or closed, and awaited, before the next `open` or the end of the test.
 */
#include "apps/tepali_pos/settings/printers/printer_dialogs.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/keyboard.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screen_checks.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::activateAsClicked;
using test::pressKey;
using test::WidgetDriver;

// The outer optional is filled when the dialog closes and the inner one only when it was saved, so
// a cancelled dialog can be told from one still open.
QCoro::Task<> askPrinter(PrinterDialog* dialog, std::optional<std::optional<PrinterConfig>>* answer) {
    auto asked = awaitDialog(dialog);
    *answer = co_await std::move(asked);
}

// Port, paper width, character set, cutter, kitchen orders and cash drawer differ from what the
// dialog offers for a new printer, so an edit that fell back to those defaults would show.
PrinterConfig barPrinter() {
    return PrinterConfig({
        .id = QStringLiteral("p-barra"),
        .name = QStringLiteral("Barra"),
        .host = QStringLiteral("192.168.1.60"),
        .port = 9101,
        .width = PaperWidth::mm58,
        .codePage = PrinterCodePage::ascii,
        .cut = false,
        .isDefault = true,
        .categories = QStringList{QStringLiteral("bebidas")},
        .forReceipts = false,
        .cashDrawer = true,
    });
}

class PrinterDialogTest : public PosThemedTest {
protected:
    // The window must be visible for `isVisible` and `visibleRegion` to say anything about its
    // children.
    void SetUp() override {
        PosThemedTest::SetUp();
        window.resize(800, 900);
        window.show();
    }

    PrinterDialog* open(std::optional<PrinterConfig> current, bool isFirst) {
        answer.reset();
        // Copied out first, as `current` is moved into the dialog below and its id could no longer
        // be relied on.
        const QString id = current ? current->id() : QStringLiteral("p-nueva");
        dialog = new PrinterDialog(&window, id, std::move(current), isFirst);
        askPrinter(dialog, &answer);
        QCoreApplication::processEvents();
        return dialog;
    }

    QLineEdit& field(const char* key) const { return driver.find<QLineEdit>(QString::fromLatin1(key)); }

    // Replaces the whole text at once, past the key handling; `EnterSavesThroughTheSameChecks`
    // sends key clicks instead.
    void type(const char* key, const QString& text) const { field(key).setText(text); }

    // Gives an empty text while the label is hidden, even if it still holds an earlier message.
    QString error() const {
        const auto& label = driver.child<QLabel>(QStringLiteral("error-impresora"));
        return label.isVisible() ? label.text() : QString();
    }

    std::optional<PrinterConfig> awaitAnswer() {
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&] { return answer.has_value(); }));
        // Deferred deletions are not handled by `processEvents`; sending them clears away a closed
        // dialog before the next one brings widgets of the same names.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer.value_or(std::nullopt);
    }

    QWidget window;
    WidgetDriver driver{&window};
    PrinterDialog* dialog = nullptr;
    std::optional<std::optional<PrinterConfig>> answer;
};

TEST_F(PrinterDialogTest, RefusesEachWrongFieldWithItsMessage) {
    const QString nameMessage = QStringLiteral("Ponle un nombre, por ejemplo «Cocina»");
    const QString addressMessage = QStringLiteral("Escribe la dirección IP de la impresora, por ejemplo "
                                                  "192.168.1.100 (sale en su hoja de configuración)");
    const QString portMessage = QStringLiteral("El puerto casi siempre es 9100");
    const struct {
        const char* name;
        const char* host;
        const char* port;
        QString expected;
    } cases[] = {
        // The name is checked first, whatever else is wrong.
        {"   ", "300.1.1.1", "0", nameMessage},
        {"Cocina", "192.168.1.300", "9100", addressMessage},
        {"Cocina", "192.168.1", "9100", addressMessage},
        {"Cocina", "192.168.1.10.5", "9100", addressMessage},
        {"Cocina", "192.168.uno.10", "9100", addressMessage},
        {"Cocina", "", "9100", addressMessage},
        {"Cocina", "192.168.1.10", "0", portMessage},
        {"Cocina", "192.168.1.10", "65536", portMessage},
        {"Cocina", "192.168.1.10", "", portMessage},
        {"Cocina", "192.168.1.10", "91OO", portMessage},
    };
    // One dialog serves every case, as a refusal leaves it open and each case sets all three
    // fields.
    open(std::nullopt, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.host + " " + c.port);
        type("nombre-impresora", QString::fromUtf8(c.name));
        type("ip-impresora", QString::fromLatin1(c.host));
        type("puerto-impresora", QString::fromLatin1(c.port));
        driver.tap(QStringLiteral("guardar-impresora"));
        QCoreApplication::processEvents();
        EXPECT_EQ(error(), c.expected);
        EXPECT_FALSE(answer.has_value()) << "the dialog stays open";
    }
    saveScreenshot(&window, QStringLiteral("printer-dialog-error"));
    dialog->reject();
    EXPECT_EQ(awaitAnswer(), std::nullopt);
}

// A reader that takes "010" as octal would print on another host: the address is stored in plain
// decimal, whatever zeros and spaces were typed.
TEST_F(PrinterDialogTest, StoresTheAddressTrimmedInPlainDecimal) {
    open(std::nullopt, true);
    EXPECT_EQ(field("nombre-impresora").text(), QStringLiteral("Cocina"));
    EXPECT_EQ(field("puerto-impresora").text(), QStringLiteral("9100"));
    EXPECT_EQ(dialog->findChild<QCheckBox*>(QStringLiteral("imprime-comandas")), nullptr)
        << "the first printer is not asked for its roles";
    saveScreenshot(&window, QStringLiteral("printer-dialog-first"));
    type("nombre-impresora", QStringLiteral("  Cocina caliente "));
    type("ip-impresora", QStringLiteral(" 192.168.001.010 "));
    driver.tap(QStringLiteral("guardar-impresora"));
    const auto saved = awaitAnswer();
    ASSERT_TRUE(saved.has_value());
    // Width, character set, cutter and cash drawer are not named here, so this also holds the
    // dialog's defaults for a new printer to those of `PrinterConfig`.
    EXPECT_EQ(*saved, PrinterConfig({
                          .id = QStringLiteral("p-nueva"),
                          .name = QStringLiteral("Cocina caliente"),
                          .host = QStringLiteral("192.168.1.10"),
                          .port = 9100,
                          .isDefault = true,
                          .forReceipts = true,
                      }))
        << "the first printer takes kitchen orders and receipts";
}

TEST_F(PrinterDialogTest, EditingKeepsWhatTheDialogDoesNotShow) {
    open(barPrinter(), false);
    EXPECT_EQ(field("ip-impresora").text(), QStringLiteral("192.168.1.60"));
    EXPECT_EQ(field("puerto-impresora").text(), QStringLiteral("9101"));
    saveScreenshot(&window, QStringLiteral("printer-dialog-edit"));
    driver.tap(QStringLiteral("papel-80"));
    driver.tap(QStringLiteral("tildes-cp850"));
    driver.tap(QStringLiteral("gaveta-dinero"));
    driver.tap(QStringLiteral("guardar-impresora"));
    const auto saved = awaitAnswer();
    ASSERT_TRUE(saved.has_value());
    // Only the settings tapped above are changed; the port, the cutter and the categories have to
    // come back as they went in.
    PrinterConfig::Fields expected = barPrinter().fields();
    expected.width = PaperWidth::mm80;
    expected.codePage = PrinterCodePage::cp850;
    expected.cashDrawer = false;
    // Compared as JSON text, so a failure prints both printers in readable form.
    EXPECT_EQ(saved->toJson().dump(), PrinterConfig(expected).toJson().dump())
        << "the kitchen categories stay; the paper does not touch the cutter";
}

// At 1280 × 800 "Guardar" lay below the fold and the address error far under the switches, so a tap
// meant for "Guardar" switched on the cash drawer.
// The error of a refused "Guardar" shows over the buttons, under the content, in room kept for the
// longest message: the buttons, the field at fault and every other control stay where they were.
TEST_F(PrinterDialogTest, TheErrorShowsOverTheButtonsAndMovesNothing) {
    // Wholly drawn: neither the card's edge nor the scrolling cuts it.
    const auto inSight = [](const QWidget* widget) {
        // The visible region leaves out what a parent clips, so it equals the full rectangle only
        // when the widget is entirely in sight.
        return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
    };
    for (const QSize size : {QSize(420, 800), QSize(800, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        window.resize(size);
        open(std::nullopt, false);
        auto* save = &driver.child<QPushButton>(QStringLiteral("guardar-impresora"));
        auto* cancel = &driver.child<QPushButton>(QStringLiteral("cancelar-dialogo"));
        EXPECT_TRUE(inSight(save));
        EXPECT_TRUE(inSight(cancel));
        saveScreenshot(&window, QStringLiteral("printer-dialog-%1x%2").arg(size.width()).arg(size.height()));

        type("ip-impresora", QStringLiteral("192.168.1"));
        // Made after the text is set and before the tap, so that only what the refusal itself
        // moves is counted.
        const test::StillnessCheck still(driver);
        driver.tap(QStringLiteral("guardar-impresora"));
        QCoreApplication::processEvents();
        auto* message = &driver.child<QLabel>(QStringLiteral("error-impresora"));
        EXPECT_TRUE(inSight(message));
        EXPECT_TRUE(inSight(&field("ip-impresora")));
        // Both edges are mapped to the screen because the label and the button need not share a
        // parent. The bottom of the message may touch the top of the button but not pass it.
        EXPECT_LE(message->mapToGlobal(QPoint(0, message->height())).y(), save->mapToGlobal(QPoint(0, 0)).y())
            << "the error stands over the buttons";
        EXPECT_THAT(still.moved(), testing::IsEmpty());
        saveScreenshot(&window,
                       QStringLiteral("printer-dialog-error-%1x%2").arg(size.width()).arg(size.height()));
        dialog->reject();
        EXPECT_EQ(awaitAnswer(), std::nullopt);
    }
}

// The character set's labels are wider than a narrow dialog: they shrink to fit, the switches'
// names wrap, and the fields and switches stay whole, also once the address is refused.
TEST_F(PrinterDialogTest, NothingIsCutOffOnTheSides) {
    // Keeps only the faults of width; others the check may report are not this test's matter.
    const auto cutOff = [this] {
        return test::containmentFaults(driver).filter(QRegularExpression(QStringLiteral("cut off|sideways")));
    };
    for (const bool editing : {false, true}) {
        // A width of 360 is narrower than the dialog's `kWidth` of 420, 420 equals it, and 1280
        // leaves room to spare.
        for (const QSize size : {QSize(360, 640), QSize(420, 800), QSize(1280, 800)}) {
            SCOPED_TRACE(testing::Message() << (editing ? "change" : "add") << ", " << size.width() << " px");
            window.resize(size);
            open(editing ? std::optional(barPrinter()) : std::nullopt, false);
            EXPECT_THAT(cutOff(), testing::IsEmpty());
            type("ip-impresora", QStringLiteral("192.168.1"));
            driver.tap(QStringLiteral("guardar-impresora"));
            // Without a shown error the second check would only repeat the first.
            ASSERT_FALSE(error().isEmpty());
            EXPECT_THAT(cutOff(), testing::IsEmpty());
            dialog->reject();
            EXPECT_EQ(awaitAnswer(), std::nullopt);
        }
    }
}

TEST_F(PrinterDialogTest, EnterSavesThroughTheSameChecks) {
    open(std::nullopt, false);
    // `focusWidget` gives nothing unless a window of the application is active.
    activateAsClicked(dialog);
    ASSERT_EQ(QApplication::focusWidget(), &field("nombre-impresora"));
    // The name is already filled with "Cocina", so the first check to fail is that of the empty
    // address.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(error(),
              QStringLiteral("Escribe la dirección IP de la impresora, por ejemplo 192.168.1.100 (sale "
                             "en su hoja de configuración)"));
    EXPECT_FALSE(answer.has_value()) << "the dialog stays open";
    field("ip-impresora").setFocus();
    QTest::keyClicks(&field("ip-impresora"), QStringLiteral("192.168.1.70"));
    pressKey(Qt::Key_Return);
    const auto saved = awaitAnswer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->host(), QStringLiteral("192.168.1.70"));
}

TEST_F(PrinterDialogTest, ClosingAnyOtherWayAnswersNothing) {
    using Act = std::function<void(PrinterDialog*)>;
    // The last one clicks near the corner, outside the card, where `closesOnBarrier` makes a click
    // close the dialog.
    const Act acts[] = {
        [](PrinterDialog* d) { WidgetDriver(d).tap(QStringLiteral("cancelar-dialogo")); },
        [](PrinterDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](PrinterDialog* d) { QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(4, 4)); },
    };
    for (const Act& act : acts) {
        open(barPrinter(), false);
        // A valid address, so saving would have succeeded: closing has to drop the change.
        type("ip-impresora", QStringLiteral("192.168.1.61"));
        act(dialog);
        EXPECT_EQ(awaitAnswer(), std::nullopt);
    }
}

} // namespace
} // namespace tepali
