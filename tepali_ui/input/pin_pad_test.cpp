#include "tepali_ui/input/pin_pad.h"

#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

class PinPadTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        pad = new TepaliPinPad;
        (new QVBoxLayout(&window))->addWidget(pad);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void tap(const QString& key) { QTest::mouseClick(window.findChild<QPushButton*>(key), Qt::LeftButton); }

    void type(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
        const QString text =
            key >= Qt::Key_0 && key <= Qt::Key_9 ? QString::number(key - Qt::Key_0) : QString();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
    }

    /// What the row of dots announces.
    QString countText() const {
        for (QWidget* child : pad->findChildren<QWidget*>()) {
            if (child->accessibleName().startsWith(QStringLiteral("PIN: "))) {
                return child->accessibleName();
            }
        }
        return QString();
    }

    QWidget window;
    TepaliPinPad* pad = nullptr;
};

TEST_F(PinPadTest, FourthDigitHandsThePinOverAndEmptiesTheDots) {
    QSignalSpy completed(pad, &TepaliPinPad::completed);
    tap(QStringLiteral("pin-tecla-1"));
    tap(QStringLiteral("pin-tecla-9"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 2 de 4 dígitos"));
    pad->setError(QStringLiteral("PIN incorrecto"));
    saveScreenshot(&window, QStringLiteral("pin-pad-two-digits"));
    tap(QStringLiteral("pin-borrar"));
    tap(QStringLiteral("pin-tecla-0"));
    tap(QStringLiteral("pin-tecla-5"));
    EXPECT_TRUE(completed.isEmpty());
    tap(QStringLiteral("pin-tecla-7"));
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), QStringLiteral("1057"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));

    // The numeric pad of a keyboard signs in exactly as the keys do.
    for (int key : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8}) {
        type(&window, key);
    }
    ASSERT_EQ(completed.size(), 2);
    EXPECT_EQ(completed.at(1).at(0).toString(), QStringLiteral("2468"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));
}

TEST_F(PinPadTest, DisabledPadIgnoresDigitsButItsDeleteKeyStillDeletes) {
    QSignalSpy completed(pad, &TepaliPinPad::completed);
    tap(QStringLiteral("pin-tecla-1"));
    tap(QStringLiteral("pin-tecla-2"));
    tap(QStringLiteral("pin-tecla-3"));
    pad->setInputEnabled(false);
    tap(QStringLiteral("pin-tecla-4"));
    type(&window, Qt::Key_4);
    EXPECT_EQ(countText(), QStringLiteral("PIN: 3 de 4 dígitos"));
    type(&window, Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(countText(), QStringLiteral("PIN: 3 de 4 dígitos"))
        << "the keyboard is switched off with the pad";
    tap(QStringLiteral("pin-borrar"));
    EXPECT_EQ(countText(), QStringLiteral("PIN: 2 de 4 dígitos"));
    EXPECT_TRUE(completed.isEmpty());
}

// A message that wraps under the dots must not push the keys away from the finger tapping them.
TEST_F(PinPadTest, TheKeysStayPutWhateverTheErrorLineShows) {
    window.resize(420, 700);
    QApplication::processEvents();
    const auto placeOf = [this](const QString& key) {
        return window.findChild<QPushButton*>(key)->mapTo(&window, QPoint(0, 0));
    };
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
    const auto* line = window.findChild<QLabel*>(QStringLiteral("pin-error"));
    pad->setError(cases[1].error);
    QApplication::processEvents();
    EXPECT_GT(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width())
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
        std::unique_ptr<QDialog> dialog(c.make(&window));
        auto* supervisorPad = new TepaliPinPad;
        (new QVBoxLayout(dialog.get()))->addWidget(supervisorPad);
        QSignalSpy supervisor(supervisorPad, &TepaliPinPad::completed);
        QSignalSpy underneath(pad, &TepaliPinPad::completed);
        dialog->open();
        QApplication::setActiveWindow(dialog->window());
        for (int key : {Qt::Key_1, Qt::Key_1, Qt::Key_2, Qt::Key_2}) {
            type(dialog.get(), key);
        }
        EXPECT_EQ(supervisor.size(), 1);
        EXPECT_TRUE(underneath.isEmpty());
        EXPECT_EQ(countText(), QStringLiteral("PIN: 0 de 4 dígitos"));
        dialog->close();
    }
}

} // namespace
} // namespace tepali
