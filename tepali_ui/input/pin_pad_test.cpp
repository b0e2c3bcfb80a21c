/*
 * Drives a PIN pad in a window by taps and key presses and checks the PINs it signals, the count
 * its dots announce and the place of its keys. The fixture gives each test a new window holding
 * one new pad. Key presses go to the window or dialog by name and not to the pad, so they also
 * check that digits typed around it reach it. The last test puts a second pad in a dialog above
 * the first and tells their signals apart.
 */
#include "tepali_ui/input/pin_pad.h"

#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

class PinPadTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        // The layout makes the window its parent, so the window deletes the pad and the fixture
        // must not.
        pad = new TepaliPinPad;
        window.setObjectName(QStringLiteral("ventana"));
        (new QVBoxLayout(&window))->addWidget(pad);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    /// What the row of dots announces.
    QString countText() const {
        // The dots are known by the start of their accessible name. Without a match the empty
        // result fails the comparisons with a full count text.
        for (QWidget* child : pad->findChildren<QWidget*>()) {
            if (child->accessibleName().startsWith(QStringLiteral("PIN: "))) {
                return child->accessibleName();
            }
        }
        return QString();
    }

    QWidget window;
    TepaliPinPad* pad = nullptr;
    test::WidgetDriver driver{&window};
};

TEST_F(PinPadTest, FourthDigitHandsThePinOverAndEmptiesTheDots) {
    QSignalSpy completed(pad, &TepaliPinPad::completed);
    driver.tap(QStringLiteral("pin-tecla-1"));
    driver.tap(QStringLiteral("pin-tecla-9"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 2 de 4 dígitos"));
    pad->setError(QStringLiteral("PIN incorrecto"));
    saveScreenshot(&window, QStringLiteral("pin-pad-two-digits"));
    // Drops the 9 and leaves the 1, so 0 and 5 bring the count to three and the 7 completes 1057.
    driver.tap(QStringLiteral("pin-borrar"));
    driver.tap(QStringLiteral("pin-tecla-0"));
    driver.tap(QStringLiteral("pin-tecla-5"));
    EXPECT_TRUE(completed.isEmpty());
    driver.tap(QStringLiteral("pin-tecla-7"));
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), QStringLiteral("1057"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));

    // The numeric pad of a keyboard signs in exactly as the keys do.
    for (Qt::Key key : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8}) {
        // Nothing resets the pad before this second PIN: a digit left from 1057 would shift it and
        // break 2468.
        driver.press(QStringLiteral("ventana"), key, Qt::KeypadModifier);
    }
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed.at(1).at(0).toString(), QStringLiteral("2468"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));
}

TEST_F(PinPadTest, DisabledPadIgnoresDigitsButItsDeleteKeyStillDeletes) {
    QSignalSpy completed(pad, &TepaliPinPad::completed);
    driver.tap(QStringLiteral("pin-tecla-1"));
    driver.tap(QStringLiteral("pin-tecla-2"));
    driver.tap(QStringLiteral("pin-tecla-3"));
    // Switched off one digit short: a fourth digit let through by tap or key would emit the signal
    // and announce 0 instead of 3.
    pad->setInputEnabled(false);
    driver.tap(QStringLiteral("pin-tecla-4"));
    driver.press(QStringLiteral("ventana"), Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(countText(), QStringLiteral("PIN: 3 de 4 dígitos"));
    driver.press(QStringLiteral("ventana"), Qt::Key_Backspace);
    EXPECT_EQ(countText(), QStringLiteral("PIN: 3 de 4 dígitos"))
        << "the keyboard is switched off with the pad";
    driver.tap(QStringLiteral("pin-borrar"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 2 de 4 dígitos"));
    EXPECT_TRUE(completed.isEmpty());
}

// A message that wraps under the dots must not push the keys away from the finger tapping them.
TEST_F(PinPadTest, TheKeysStayPutWhateverTheErrorLineShows) {
    window.resize(420, 700);
    QApplication::processEvents();
    const auto placeOf = [this](const QString& key) {
        return driver.find<QPushButton>(key).mapTo(&window, QPoint(0, 0));
    };
    // Measured in window coordinates, so a shift of the whole pad shows as well as a shift inside
    // it.
    const QPoint one = placeOf(QStringLiteral("pin-tecla-1"));
    const QPoint erase = placeOf(QStringLiteral("pin-borrar"));
    const struct {
        const char* name;
        std::optional<QString> error;
    } cases[] = {
        {"one line", QStringLiteral("PIN incorrecto")},
        {"two lines", QStringLiteral("Marta tampoco tiene permiso para anular productos")},
        {"none again", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad->setError(c.error);
        QApplication::processEvents();
        EXPECT_EQ(placeOf(QStringLiteral("pin-tecla-1")), one);
        EXPECT_EQ(placeOf(QStringLiteral("pin-borrar")), erase);
        saveScreenshot(&window,
                       QStringLiteral("pin-pad-error-") + QString::fromUtf8(c.name).replace(u' ', u'-'));
    }
    // The last case cleared the error, so the long one is set again. Its text must be wider on one
    // line than the label, or the two-line case would prove nothing about wrapping.
    pad->setError(cases[1].error);
    QApplication::processEvents();
    const auto& line = driver.find<QLabel>(QStringLiteral("pin-error"));
    EXPECT_GT(line.fontMetrics().horizontalAdvance(line.text()), line.contentsRect().width())
        << "the long message does wrap";
}

TEST_F(PinPadTest, KeyboardDigitsReachOnlyTheDialogAbove) {
    const struct {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
    } cases[] = {
        {"a dialog window", [](QWidget* page) { return new QDialog(page); }},
        {"a layer of the window", [](QWidget* page) { return new WindowLayer(page); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleted at the end of each turn, before the window that is its parent, so the second
        // case starts without the first dialog.
        std::unique_ptr<QDialog> dialog(c.make(&window));
        dialog->setObjectName(QStringLiteral("dialogo-supervisor"));
        auto* supervisorPad = new TepaliPinPad;
        (new QVBoxLayout(dialog.get()))->addWidget(supervisorPad);
        QSignalSpy supervisor(supervisorPad, &TepaliPinPad::completed);
        QSignalSpy underneath(pad, &TepaliPinPad::completed);
        dialog->open();
        // For a dialog with a window of its own this is the dialog itself; for one embedded as a
        // child it is the window around it.
        QApplication::setActiveWindow(dialog->window());
        // Four presses make exactly one PIN: a lost press would give no signal, and each press
        // arriving twice would give two.
        for (Qt::Key key : {Qt::Key_1, Qt::Key_1, Qt::Key_2, Qt::Key_2}) {
            driver.press(QStringLiteral("dialogo-supervisor"), key, Qt::KeypadModifier);
        }
        EXPECT_EQ(supervisor.size(), 1);
        EXPECT_TRUE(underneath.isEmpty());
        // Up to three stray digits would emit no signal underneath, so the count is checked too.
        EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));
        dialog->close();
    }
}

} // namespace
} // namespace tepali
