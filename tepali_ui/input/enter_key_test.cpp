#include "tepali_ui/input/enter_key.h"

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/testing/enter_presses.h"
#include "tepali_ui/testing/theme_fixture.h"
#include "tepali_ui/widgets/tepali_switch.h"
#include "tepali_ui/widgets/window_layer.h"

namespace tepali {
namespace {

/// The theme presses the focused control on Enter for the whole application.
using EnterKeyTest = ThemedTest;

/// A control that paints itself, as a method tile or a quick amount does.
class Tile : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawText(rect(), text()); }
};

// Enter on a control reached with Tab is that control's, as Space is: the button, the chip, the tile,
// the switch or the box does its own work, and the layer's main action does not run. From a field, the
// layer's Enter runs its main action. A held Enter presses once; with Control held Enter is no press.
TEST_F(EnterKeyTest, EnterOnAFocusedControlPressesIt) {
    QWidget window;
    window.resize(400, 600);
    WindowLayer layer(&window);
    auto* column = new QVBoxLayout(&layer);
    auto* charge = new QPushButton(QStringLiteral("Cobrar"));
    setMainAction(charge);
    // The layer's own Enter, heard from the whole application as the sheets hear it.
    new test::EnterPresses(&layer, charge);
    auto* close = new QToolButton;
    auto* chip = new QPushButton(QStringLiteral("Boleta"));
    chip->setCheckable(true);
    chip->setAutoDefault(false);
    auto* tile = new Tile;
    tile->setText(QStringLiteral("Tarjeta"));
    tile->setFocusPolicy(Qt::TabFocus);
    auto* print = new TepaliSwitch;
    auto* box = new QCheckBox(QStringLiteral("Ceviche"));
    auto* field = new QLineEdit;
    for (QWidget* part :
         {static_cast<QWidget*>(close), static_cast<QWidget*>(chip), static_cast<QWidget*>(tile),
          static_cast<QWidget*>(print), static_cast<QWidget*>(box), static_cast<QWidget*>(field),
          static_cast<QWidget*>(charge)}) {
        column->addWidget(part);
    }
    window.show();
    layer.open();
    QApplication::processEvents();

    const struct {
        const char* name;
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        QAbstractButton* pressed;
    } cases[] = {
        {"the close button", close, Qt::Key_Return, Qt::NoModifier, false, close},
        {"a chip", chip, Qt::Key_Return, Qt::NoModifier, false, chip},
        {"a tile, the keypad's Enter", tile, Qt::Key_Enter, Qt::KeypadModifier, false, tile},
        {"the switch", print, Qt::Key_Return, Qt::NoModifier, false, print},
        {"a check box", box, Qt::Key_Return, Qt::NoModifier, false, box},
        {"the main action itself", charge, Qt::Key_Return, Qt::NoModifier, false, charge},
        {"a field", field, Qt::Key_Return, Qt::NoModifier, false, charge},
        {"a tile, held Enter", tile, Qt::Key_Return, Qt::NoModifier, true, nullptr},
        {"a chip with Control", chip, Qt::Key_Return, Qt::ControlModifier, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.focus->hasFocus());
        QList<QAbstractButton*> buttons{close, chip, tile, print, box, charge};
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QAbstractButton* button : buttons) {
            spies.append(std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked));
        }
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), c.repeat);
        QApplication::sendEvent(c.focus, &press);
        QApplication::processEvents();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(spies[i]->count(), buttons[i] == c.pressed ? 1 : 0)
                << buttons[i]->metaObject()->className() << " " << buttons[i]->text().toStdString();
        }
        EXPECT_TRUE(layer.isVisible());
    }
}

} // namespace
} // namespace tepali
